#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"

#include "platform/os/guid_source.h"
#include "runtime/base/list.h"
#include "runtime/base/super_str.h"
#include "runtime/system/objects/invalidation.h"
#include "source/DataLayer/AppObjects/POU/Base/change_report.h"
#include "source/DataLayer/AppObjects/POU/Base/kind_words.h"
#include "source/DataLayer/AppObjects/POU/Base/model_callbacks.h"
#include "source/DataLayer/AppObjects/POU/Base/model_objects.h"
#include "source/DataLayer/AppObjects/POU/Base/model_state.h"
#include "source/DataLayer/AppObjects/POU/Base/placeholder_table.h"
#include "source/DataLayer/AppObjects/POU/CompilerData/type_compiler_data.h"
#include "source/DataLayer/AppObjects/POU/Instances/obj_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/signal.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/AppObjects/POU/Types/member_index.h"

#include <cstring>

namespace {

// A holding chain deeper than this is broken; walks stop there instead of running forever.
constexpr int32_t kMaxHoldingDepth = 10000;

} // namespace

ObjType::ObjType(const char* ident) {
    CopyIdent(ident, name_);
    StartIdentity();
}

ObjType::ObjType(const ObjType& other)
    : HeapObj(), protected_(other.protected_), silLevel_(other.silLevel_), spareFlag_(other.spareFlag_),
      unit_(other.unit_), public_(other.public_), shown_(other.shown_), typeId_(other.typeId_),
      productMask_(other.productMask_), loadState_(other.loadState_) {
    CopyIdent(other.name_, name_);
    description_ = other.DuplicateDescription();
    storageValues_[0] = other.storageValues_[0];
    storageValues_[1] = other.storageValues_[1];
    StartIdentity();
}

// A new or copied type carries the newest revision in fresh stamps and an identity of its own.
void ObjType::StartIdentity() {
    CommitPendingRevision();
    declarationStamp_.SetNow();
    interfaceStamp_.SetNow();
    BumpTypePopulation();
    guid_ = platform::os::NewGuid();
}

ObjType::~ObjType() {
    if (container_ != nullptr)
        container_->Forget(this);
    TakeOut(this);
    InvalidationObj::NotifyProgUnitDeleted(this);
    if (lastInstance_ != nullptr && lastInstance_->singleType_ == this) {
        ObjInst* single = lastInstance_;
        std::memset(single->typeName_, ' ', kIdentLength);
        single->singleType_ = nullptr;
        single->SetType(nullptr);
    }
    // The instances stay alive; their owners take care of them.
    while (lastInstance_ != nullptr)
        ChainRemove(lastInstance_);
    DisposeSuperString(&description_);
    unit_ = nullptr;
    delete memberIndex_;
    memberIndex_ = nullptr;
    BumpTypePopulation();
    DeleteString(&secondText_);
    delete compilerData_;
    compilerData_ = nullptr;
}

void ObjType::ChainAppend(ObjInst* instance) {
    instance->prev_ = lastInstance_;
    instance->next_ = nullptr;
    if (lastInstance_ != nullptr)
        lastInstance_->next_ = instance;
    else
        firstInstance_ = instance;
    lastInstance_ = instance;
    ++instanceCount_;
    instance->type_ = this;
}

void ObjType::ChainRemove(ObjInst* instance) {
    if (instance->prev_ != nullptr)
        instance->prev_->next_ = instance->next_;
    else
        firstInstance_ = instance->next_;
    if (instance->next_ != nullptr)
        instance->next_->prev_ = instance->prev_;
    else
        lastInstance_ = instance->prev_;
    instance->prev_ = nullptr;
    instance->next_ = nullptr;
    instance->type_ = nullptr;
    --instanceCount_;
}

bool ObjType::IsBuiltInType() const {
    return typeId_ >= kFirstBuiltInTypeId && typeId_ <= kLastBuiltInTypeId;
}

CString ObjType::GetName() const {
    if (IsReusable()) {
        CString name;
        IdentToCString(name_, name);
        return name;
    }
    return firstInstance_ != nullptr ? firstInstance_->GetName() : CString();
}

void ObjType::GetIdent(char* ident) const {
    if (IsReusable())
        CopyIdent(name_, ident);
    else if (firstInstance_ != nullptr)
        firstInstance_->GetIdent(ident);
    else
        std::memset(ident, ' ', kIdentLength);
}

void ObjType::SetIdent(const char* ident) {
    char old[kIdentLength];
    CopyIdent(name_, old);
    CopyIdent(ident, name_);
    if (container_ != nullptr)
        container_->Renamed(this, old);
}

void ObjType::GetNameString(pString text) const {
    char ident[kIdentLength];
    GetIdent(ident);
    IdentToStr(ident, text);
    AppendKindWords(*this, text);
}

CString ObjType::GetQualifiedName() const {
    if (!IsReusable()) {
        if (firstInstance_ == nullptr)
            return CString();
        const ObjType* holder = firstInstance_->GetHoldingType();
        if (holder == nullptr)
            return firstInstance_->GetName();
        return holder->GetQualifiedName() + "." + firstInstance_->GetName();
    }
    if (unit_ == nullptr)
        return GetName();
    return ModelUnitServices().GetQualifier(unit_) + "." + GetName();
}

void ObjType::GetFullName(CString* unitText, CString* name) const {
    if (unitText != nullptr) {
        SourceCodeUnit* unit = GetSourceCodeUnit();
        IModelUnitServices& units = ModelUnitServices();
        *unitText = unit != nullptr && !units.IsSystemLibrary(unit) ? units.GetName(unit) : CString();
    }
    if (name == nullptr)
        return;
    *name = GetName();
    if (IsReusable())
        return;
    // A nested single type is named by the owners on the way out, up to a reusable type or the root.
    const ObjInst* single = firstInstance_;
    for (int32_t depth = 0; single != nullptr && depth < kMaxHoldingDepth; ++depth) {
        const ObjType* owner = single->GetHoldingType();
        if (owner == nullptr || owner->IsRootModType())
            break;
        *name = owner->GetName() + "." + *name;
        if (owner->IsReusable())
            break;
        single = owner->firstInstance_;
    }
}

CString ObjType::GetStorageBaseName() const {
    return GetName();
}

CString ObjType::GetStorageName() const {
    return GetStorageBaseName() + "." + GetKindAbbreviation();
}

SourceCodeUnit* ObjType::GetSourceCodeUnit() const {
    const ObjType* type = this;
    for (int32_t depth = 0; type != nullptr && depth < kMaxHoldingDepth; ++depth) {
        if (type->unit_ != nullptr)
            return type->unit_;
        if (type->IsReusable() || type->firstInstance_ == nullptr)
            return nullptr;
        type = type->firstInstance_->GetHoldingType();
    }
    return nullptr;
}

CString ObjType::GetUnitSourceCodePath() const {
    SourceCodeUnit* unit = GetSourceCodeUnit();
    return unit != nullptr ? ModelUnitServices().GetSourceCodePath(unit) : CString();
}

CString ObjType::GetUnitPrefixedFileName() const {
    SourceCodeUnit* unit = GetSourceCodeUnit();
    return unit != nullptr ? ModelUnitServices().GetPrefixedFileName(unit) : CString();
}

void ObjType::GetGUID(GUID& guid) const {
    guid = guid_;
}

void ObjType::NewGUID() {
    guid_ = platform::os::NewGuid();
}

void ObjType::SetDescription(void* text) {
    if (text == description_)
        return;
    DisposeSuperString(&description_);
    description_ = text;
}

void* ObjType::DuplicateDescription() const {
    void* copy = nullptr;
    if (description_ != nullptr)
        DuplicateSuperString(description_, &copy);
    return copy;
}

bool ObjType::HasSecondText() const {
    if (secondText_ == nullptr)
        return false;
    const char* text = StringTextPtr(secondText_);
    for (uint16_t i = 0; i < StringLength(secondText_); ++i)
        if (text[i] != ' ')
            return true;
    return false;
}

void ObjType::SetSecondText(const char* text) {
    DeleteString(&secondText_);
    if (text != nullptr)
        secondText_ = __CreateString(0, text);
}

ObjTypeCompilerData* ObjType::GetCompilerData() {
    if (compilerData_ == nullptr)
        compilerData_ = CreateCompilerData();
    return compilerData_;
}

void ObjType::ReportVariableTableMessage(int32_t number, int32_t first, int32_t second) {
    CString pouName;
    GetFullName(nullptr, &pouName);
    CString firstText;
    CString secondText;
    firstText.Format("%d", static_cast<int>(first));
    secondText.Format("%d", static_cast<int>(second));
    ModelMessageServices().AddVariableTableMessage(messages_, GetUnitSourceCodePath(), pouName, number,
                                                   firstText, secondText);
}

void ObjType::CollectMessages(MessageBucket& bucket) {
    messages_.CopyInto(bucket);
    bucket.DeleteUpToLevel(0);
}

void ObjType::ReportChange(bool structural) {
    ::ReportChange(this, structural ? kChangeStructural : kChangeStructuralRevision);
}

void ObjType::ClearCache() {
    delete memberIndex_;
    memberIndex_ = nullptr;
}

ObjInst* ObjType::FindMember(const char*) const {
    return nullptr;
}

ObjInst* ObjType::FindMemberByText(const char*) const {
    return nullptr;
}

ObjInst* ObjType::FindMemberEx(const char*, int32_t*) const {
    return nullptr;
}

bool ObjType::UsesType(const ObjType*) {
    return false;
}

bool ObjType::MarkVisiting(bool on) {
    bool was = visiting_;
    visiting_ = on;
    return was;
}

bool ObjType::ListUsesType(const void* list, const ObjType* type) const {
    for (void* e = First(list); e != nullptr; e = SuccElem(e)) {
        ObjType* memberType = static_cast<ObjInst*>(e)->GetType();
        if (memberType != nullptr && (memberType == type || memberType->UsesType(type)))
            return true;
    }
    return false;
}

MemberIndex* ObjType::EnsureMemberIndex() {
    if (memberIndex_ == nullptr)
        memberIndex_ = new MemberIndex();
    return memberIndex_;
}

void ObjType::IndexList(const void* list, int32_t listNumber) {
    for (void* e = First(list); e != nullptr; e = SuccElem(e)) {
        ObjInst* member = static_cast<ObjInst*>(e);
        const CString name = member->GetIndexName();
        if (name.IsEmpty())
            continue;
        memberIndex_->Enter(LowerCaseName(name.GetString(), static_cast<size_t>(name.GetLength())), member,
                            listNumber);
    }
}

int32_t ObjType::RunReplaceRecursiveTypesOnce() {
    const uint32_t pass = CurrentReplacePass();
    if (replacePass_ == pass)
        return 0;
    replacePass_ = pass;
    replaceBusy_ = true;
    int32_t count = ReplaceRecursiveTypes();
    replaceBusy_ = false;
    return count;
}

int32_t ObjType::ReplaceRecursiveInList(const void* list) {
    const uint32_t pass = CurrentReplacePass();
    int32_t count = 0;
    for (void* e = First(list); e != nullptr; e = SuccElem(e)) {
        ObjInst* member = static_cast<ObjInst*>(e);
        ObjType* type = member->GetType();
        if (type == nullptr)
            continue;
        if (type->replacePass_ != pass) {
            type->replacePass_ = pass;
            type->replaceBusy_ = true;
            count += type->ReplaceRecursiveTypes();
            type->replaceBusy_ = false;
        }
        // A type still on the walk's path contains itself through this member.
        if (type->replaceBusy_ && type->IsReusable()) {
            member->SetType(GetRecursivePlaceholder(member->GetIdClass()));
            member->ResetAllocation();
            ++count;
        }
    }
    return count;
}

void ObjType::SetHoldingType(MemberList list, void* element) {
    if (list == MemberList::Signals) {
        static_cast<Signal*>(element)->SetHoldingType(this);
        return;
    }
    // A member linked again may change its list, and with it the list number its index entry holds.
    auto* member = static_cast<ObjInst*>(element);
    ForgetIndexedMember(member);
    member->SetHoldingType(this);
}

void* ObjType::FirstMember(MemberList list) const {
    void** slot = const_cast<ObjType*>(this)->ListSlot(list);
    return slot != nullptr ? First(*slot) : nullptr;
}

void* ObjType::LastMember(MemberList list) const {
    void** slot = const_cast<ObjType*>(this)->ListSlot(list);
    return slot != nullptr ? Last(*slot) : nullptr;
}

int32_t ObjType::CountMembers(MemberList list) const {
    void** slot = const_cast<ObjType*>(this)->ListSlot(list);
    return slot != nullptr ? static_cast<int32_t>(Cardinality(*slot)) : 0;
}

void ObjType::LinkMember(MemberList list, void* element, bool atFront) {
    void** slot = ListSlot(list);
    if (slot == nullptr || element == nullptr)
        return;
    SetHoldingType(list, element);
    TakeOut(element);
    BeforeLinkMember(list, element);
    if (atFront)
        PrependToList(slot, element);
    else
        AppendToList(slot, element);
}

void ObjType::LinkMemberAfter(MemberList list, void* element, void* predecessor) {
    void** slot = ListSlot(list);
    if (slot == nullptr || element == nullptr)
        return;
    if (predecessor == nullptr || *slot == nullptr || predecessor == element ||
        ListHeadOf(predecessor) != *slot) {
        LinkMember(list, element, predecessor == nullptr);
        return;
    }
    SetHoldingType(list, element);
    TakeOut(element);
    BeforeLinkMember(list, element);
    IntoAfter(element, predecessor);
}

void ObjType::AdoptMemberList(MemberList list, void** from) {
    void** slot = ListSlot(list);
    if (slot == nullptr || from == nullptr || *from == nullptr)
        return;
    for (void* e = First(*from); e != nullptr; e = SuccElem(e)) {
        SetHoldingType(list, e);
        BeforeLinkMember(list, e);
    }
    MoveListInto(slot, from);
}

void ObjType::DeleteMembers(std::initializer_list<MemberList> lists) {
    for (MemberList list : lists)
        if (void** slot = ListSlot(list))
            DeleteObjectList(slot);
}

ProjGenVar* ObjType::FirstProjGenVar() const {
    return static_cast<ProjGenVar*>(FirstMember(MemberList::ProjGenVars));
}

ProjGenVar* ObjType::LastProjGenVar() const {
    return static_cast<ProjGenVar*>(LastMember(MemberList::ProjGenVars));
}

int32_t ObjType::CountProjGenVars() const {
    return CountMembers(MemberList::ProjGenVars);
}

void ObjType::AppendProjGenVar(ProjGenVar* variable) {
    AppendMember(MemberList::ProjGenVars, variable);
}

void ObjType::PrependProjGenVar(ProjGenVar* variable) {
    PrependMember(MemberList::ProjGenVars, variable);
}

void ObjType::AdoptProjGenVarList(void** list) {
    AdoptMemberList(MemberList::ProjGenVars, list);
}
