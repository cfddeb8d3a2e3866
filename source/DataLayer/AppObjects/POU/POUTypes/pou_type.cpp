#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"

#include "runtime/base/list.h"
#include "runtime/base/pstring.h"
#include "runtime/system/host/permission_manager.h"
#include "runtime/system/scheduler/scheduler.h"
#include "source/DataLayer/AppObjects/POU/Base/model_callbacks.h"
#include "source/DataLayer/AppObjects/POU/Base/model_state.h"
#include "source/DataLayer/AppObjects/POU/CodeBlocks/code_block.h"
#include "source/DataLayer/AppObjects/POU/CompilerData/type_compiler_data.h"
#include "source/DataLayer/AppObjects/POU/Instances/obj_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/variable.h"
#include "source/DataLayer/AppObjects/POU/Types/member_find.h"
#include "source/DataLayer/AppObjects/POU/Types/member_index.h"

#include <algorithm>
#include <cstring>

namespace {

// Where FindMember looks, in order.
constexpr MemberList kFindOrder[] = {
    MemberList::Programs,        MemberList::CMInsts,     MemberList::DiagramInsts,
    MemberList::FBInsts,         MemberList::Parameters,  MemberList::ExternalVariables,
    MemberList::GlobalVariables, MemberList::Variables,   MemberList::CommunicationVariables,
    MemberList::SysGenVars,      MemberList::ProjGenVars, MemberList::ExtensibleParameters,
};

// The linear part of FindMemberEx, with the list numbers it reports.
struct NumberedList {
    MemberList list;
    int32_t number;
};
constexpr NumberedList kFindExOrder[] = {
    {MemberList::Variables, 8},
    {MemberList::Parameters, 4},
    {MemberList::SysGenVars, 10},
    {MemberList::ExternalVariables, 6},
    {MemberList::GlobalVariables, 7},
    {MemberList::ExtensibleParameters, 12},
    {MemberList::CommunicationVariables, 5},
};

// The lists the member index holds, with their numbers.
constexpr NumberedList kIndexOrder[] = {
    {MemberList::ExternalVariables, 6},
    {MemberList::Parameters, 4},
    {MemberList::GlobalVariables, 7},
    {MemberList::Variables, 8},
    {MemberList::SysGenVars, 10},
    {MemberList::ExtensibleParameters, 12},
    {MemberList::CommunicationVariables, 5},
};

// The lists whose members count towards the member index.
constexpr MemberList kIndexCountLists[] = {
    MemberList::ExternalVariables, MemberList::Parameters, MemberList::GlobalVariables,
    MemberList::Variables,         MemberList::SysGenVars, MemberList::CommunicationVariables,
    MemberList::FBInsts,           MemberList::Programs,   MemberList::ExtensibleParameters,
};

constexpr MemberList kUsesOrder[] = {
    MemberList::Programs,        MemberList::CMInsts,     MemberList::FBInsts,
    MemberList::DiagramInsts,    MemberList::Parameters,  MemberList::ExternalVariables,
    MemberList::GlobalVariables, MemberList::Variables,   MemberList::CommunicationVariables,
    MemberList::SysGenVars,      MemberList::ProjGenVars, MemberList::ExtensibleParameters,
};

constexpr MemberList kReplaceOrder[] = {
    MemberList::Programs,
    MemberList::CMInsts,
    MemberList::FBInsts,
    MemberList::DiagramInsts,
    MemberList::Parameters,
    MemberList::ExternalVariables,
    MemberList::GlobalVariables,
    MemberList::Variables,
    MemberList::CommunicationVariables,
    MemberList::ExtensibleParameters,
};

POUTypeCompilerData* POUData(POUType* type) {
    return static_cast<POUTypeCompilerData*>(type->GetCompilerData());
}

} // namespace

POUType::POUType(const char* ident, uint32_t lists) : ObjType(ident), listMask_(lists) {}

POUType::POUType(const POUType& other)
    : ObjType(other), Reservable(other), listMask_(other.listMask_), pouFlags_(other.pouFlags_),
      subKind_(other.subKind_), valueA_(other.valueA_), valueB_(other.valueB_),
      simulation_(other.simulation_), pouSpare_(other.pouSpare_) {
    if (other.thirdText_ != nullptr)
        thirdText_ = DuplicateString(0, other.thirdText_);
    void* copies = CopyObjectList(other.codeBlocks_);
    AdoptCodeBlocks(&copies);
    if (other.initValues_ != nullptr)
        initValues_ = InitValueServices().CopyCollection(this, other.initValues_);
}

POUType::~POUType() {
    DeleteObjectList(&codeBlocks_);
    if (auto* data = static_cast<POUTypeCompilerData*>(PeekCompilerData()))
        data->ReleaseCompiledCode();
    InitValueServices().DeleteCollection(initValues_);
    initValues_ = nullptr;
    DeleteString(&thirdText_);
    while (void* e = First(lists_[static_cast<int32_t>(MemberList::ProjGenVars)])) {
        TakeOut(e);
        delete static_cast<ObjInst*>(e);
    }
    FreeSeqRefs();
    DisposeList(&auxItems_);
    // The classes delete their own lists first; whatever is left goes here.
    for (void*& list : lists_)
        DeleteObjectList(&list);
}

void** POUType::ListSlot(MemberList list) {
    return (listMask_ & ListBit(list)) != 0 ? &lists_[static_cast<int32_t>(list)] : nullptr;
}

void POUType::CopyMembersFrom(const POUType& other, std::initializer_list<MemberList> lists) {
    for (MemberList list : lists) {
        void* copies = CopyObjectList(const_cast<POUType&>(other).ListHead(list));
        AdoptMemberList(list, &copies);
        DeleteObjectList(&copies); // a class without the list leaves the copies here
    }
}

void POUType::CreateInitValues() {
    initValues_ = InitValueServices().CreateCollection(this);
}

POUType* POUType::HolderOfSingleInstance() const {
    ObjInst* single = GetSingleInstance();
    ObjType* holder = single != nullptr ? single->GetHoldingType() : nullptr;
    return holder != nullptr && holder->IsPOUType() ? static_cast<POUType*>(holder) : nullptr;
}

ObjInst* POUType::FindMember(const char* ident) const {
    for (MemberList list : kFindOrder)
        if (ObjInst* member = FindInListByIdent(const_cast<POUType*>(this)->ListHead(list), ident))
            return member;
    return nullptr;
}

ObjInst* POUType::FindMemberByText(const char* text) const {
    for (MemberList list : kFindOrder)
        if (ObjInst* member = FindInListByText(const_cast<POUType*>(this)->ListHead(list), text))
            return member;
    return nullptr;
}

ObjInst* POUType::FindMemberEx(const char* name, int32_t* kind) const {
    if (IsBlankName(name))
        return nullptr;
    const size_t length = std::strlen(name);
    if (memberIndex_ != nullptr) {
        if (const MemberIndexEntry* entry = memberIndex_->Find(LowerCaseName(name, length))) {
            if (kind != nullptr)
                *kind = entry->listNumber;
            return entry->member;
        }
    }
    // A name in angle brackets is how a system-generated variable is shown, not its identifier.
    if (name[0] == '<') {
        ObjInst* member = FindSysGenVarByDisplayName(name);
        if (member != nullptr && kind != nullptr)
            *kind = 10;
        return member;
    }
    if (length > static_cast<size_t>(kIdentLength))
        return nullptr;
    for (const NumberedList& entry : kFindExOrder) {
        if (ObjInst* member = FindInListByText(const_cast<POUType*>(this)->ListHead(entry.list), name)) {
            if (kind != nullptr)
                *kind = entry.number;
            return member;
        }
    }
    return nullptr;
}

ObjInst* POUType::FindSysGenVarByDisplayName(const char* name) const {
    // One character more than the name, so that a display name cut to the buffer never matches.
    const size_t length = std::strlen(name);
    if (length >= 0xFFFE)
        return nullptr;
    pStringHolder text(static_cast<int>(std::max<size_t>(length + 1, 4 * kIdentLength + 8)));
    for (ObjInst* member = FirstSysGenVar(); member != nullptr; member = static_cast<ObjInst*>(SuccElem(member))) {
        member->GetNameString(text);
        if (CString(StringTextPtr(text.Get()), StringLength(text.Get())).CompareNoCase(name) == 0)
            return member;
    }
    return nullptr;
}

bool POUType::UsesType(const ObjType* type) {
    if (MarkVisiting(true))
        return this == type;
    bool uses = false;
    for (MemberList list : kUsesOrder)
        if ((uses = ListUsesType(ListHead(list), type)))
            break;
    MarkVisiting(false);
    return uses;
}

void POUType::BuildMemberIndex() {
    const int32_t minimum = SymTableMinLimit();
    if (minimum == 0)
        return;
    int64_t members = 0;
    for (MemberList list : kIndexCountLists)
        members += CountMembers(list);
    if (members < minimum) {
        ClearCache();
        return;
    }
    EnsureMemberIndex();
    for (const NumberedList& entry : kIndexOrder)
        IndexList(ListHead(entry.list), entry.number);
}

bool POUType::GetLayoutFlag() {
    return POUData(this)->layoutFlag != 0;
}

void POUType::DeleteProjGenVars() {
    while (void* e = FirstMember(MemberList::ProjGenVars)) {
        TakeOut(e);
        delete static_cast<ObjInst*>(e);
    }
    void** slot = ListSlot(MemberList::ProjGenVars);
    if (slot != nullptr)
        DisposeList(slot);
    ResetCodeBlocks();
}

void POUType::CollectMessages(MessageBucket& bucket) {
    GetMessages().CopyInto(bucket);
    for (void* e = First(codeBlocks_); e != nullptr; e = SuccElem(e))
        static_cast<CodeBlockType*>(e)->CollectMessages(bucket);
    bucket.DeleteUpToLevel(0);
}

int32_t POUType::ReplaceRecursiveTypes() {
    int32_t count = 0;
    for (MemberList list : kReplaceOrder)
        count += ReplaceRecursiveInList(ListHead(list));
    return count;
}

ObjTypeCompilerData* POUType::CreateCompilerData() {
    return new POUTypeCompilerData(this);
}

void POUType::GetReservationName(CString& name) const {
    name = GetName();
}

bool POUType::HasOwnReservation() const {
    return IsSeparatelyReservable() && GetShown();
}

Reservable* POUType::GetReservationOwner() {
    if (HasOwnReservation())
        return this;
    SourceCodeUnit* unit = GetSourceCodeUnit();
    if (unit == nullptr || ModelUnitServices().IsSystemLibrary(unit))
        return nullptr;
    return ModelUnitServices().GetReservable(unit);
}

bool POUType::HasPermission(int32_t operation) {
    if (HasOwnReservation())
        return CPermissionManager::Instance()->HasPermission(GUIDRef(), operation);
    SourceCodeUnit* unit = GetSourceCodeUnit();
    Reservable* unitPart = unit != nullptr ? ModelUnitServices().GetReservable(unit) : nullptr;
    // Without a unit there is no identity to ask for: refused, as for the null GUID.
    return unitPart != nullptr && unitPart->HasPermission(operation);
}

bool POUType::UnresolveCodeBlocks() {
    for (void* e = First(codeBlocks_); e != nullptr; e = SuccElem(e))
        static_cast<CodeBlockType*>(e)->Unresolve();
    return true;
}

bool POUType::ResolveCodeBlocks() {
    if (!HasSubKind())
        return true;
    for (void* e = First(codeBlocks_); e != nullptr; e = SuccElem(e)) {
        auto* block = static_cast<CodeBlockType*>(e);
        if (block->IsStructuredText())
            block->Resolve();
    }
    return true;
}

void POUType::ResetCodeBlocks() {
    for (void* e = First(codeBlocks_); e != nullptr; e = SuccElem(e))
        static_cast<CodeBlockType*>(e)->ResetState();
}

CodeBlockType* POUType::FirstCodeBlock() const {
    return static_cast<CodeBlockType*>(First(codeBlocks_));
}

int32_t POUType::CountCodeBlocks() const {
    return static_cast<int32_t>(Cardinality(codeBlocks_));
}

void POUType::AppendCodeBlock(CodeBlockType* block) {
    if (block == nullptr)
        return;
    TakeOut(block);
    block->SetOwner(static_cast<ObjType*>(this));
    TakeOut(block); // a new owner may have linked it somewhere
    AppendToList(&codeBlocks_, block);
}

void POUType::AdoptCodeBlocks(void** list) {
    if (list == nullptr || *list == nullptr)
        return;
    while (void* e = First(*list))
        AppendCodeBlock(static_cast<CodeBlockType*>(e));
    DisposeList(list);
}

void POUType::DeleteSysGenVars() {
    while (void* e = FirstMember(MemberList::SysGenVars)) {
        TakeOut(e);
        ServiceScheduler();
        void* previous = GetObjectUnderOperation();
        SetObjectUnderOperation(e);
        delete static_cast<ObjInst*>(e);
        SetObjectUnderOperation(previous);
    }
}

void* POUType::FirstCodeItem() {
    return POUData(this)->FirstCodeItem();
}

void* POUType::LastCodeItem() {
    return POUData(this)->LastCodeItem();
}

uint16_t POUType::GetRootWord() {
    return POUData(this)->GetRootWord();
}

void POUType::SetRootWord(uint16_t word) {
    POUData(this)->SetRootWord(word);
}

uint16_t POUType::GetPOUWord() {
    return POUData(this)->GetPOUWord();
}

void POUType::SetPOUWord(uint16_t word) {
    POUData(this)->SetPOUWord(word);
}

void* POUType::FirstSeqRef() const {
    return First(seqRefs_);
}

void* POUType::LastSeqRef() const {
    return Last(seqRefs_);
}

void POUType::AddSeqRef(void* reference) {
    if (reference != nullptr && HasSeqRefList())
        AppendToList(&seqRefs_, reference);
}

void POUType::ClearSeqRefs() {
    if (HasSeqRefList())
        FreeSeqRefs();
}

void POUType::FreeSeqRefs() {
    DisposeList(&seqRefs_);
}

void* POUType::FirstAuxItem() const {
    return First(auxItems_);
}

void* POUType::LastAuxItem() const {
    return Last(auxItems_);
}

bool POUType::HasExtensibleParameters() const {
    return false;
}

void POUType::SetThirdText(const CountedString* text) {
    DeleteString(&thirdText_);
    if (text != nullptr)
        thirdText_ = DuplicateString(0, text);
}

void POUType::SetInitValues(ISDataCollection* collection) {
    if (collection == initValues_)
        return;
    InitValueServices().DeleteCollection(initValues_);
    initValues_ = collection;
}

POUType* CastToPOUType(ObjType* type) {
    return static_cast<POUType*>(type);
}
