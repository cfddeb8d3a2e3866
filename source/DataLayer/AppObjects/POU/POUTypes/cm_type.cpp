#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"

#include "runtime/base/list.h"
#include "source/DataLayer/AppObjects/POU/Base/model_callbacks.h"
#include "source/DataLayer/AppObjects/POU/Base/pou_visitor.h"
#include "source/DataLayer/AppObjects/POU/CompilerData/type_compiler_data.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Types/member_find.h"

CMType::CMType(const CMType& other) : ModType(other) {
    for (CMInst* instance = FirstCMInst(); instance != nullptr;
         instance = static_cast<CMInst*>(SuccElem(instance)))
        RegisterSingleModType(instance);
    picture_ = CopyHeapObject(other.picture_);
    DeleteSysGenVars();
    if (picture_ != nullptr)
        ModelPictureServices().AttachPicture(picture_, static_cast<ObjType*>(this));
}

CMType::~CMType() {
    DeleteObjectList(&singleModTypes_);
    DeleteHeapObject(picture_);
    picture_ = nullptr;
}

void CMType::VisitMemberLists(IPOUVisitor& visitor) {
    for (MemberList list : {MemberList::Parameters, MemberList::ExternalVariables, MemberList::SysGenVars,
                            MemberList::Variables, MemberList::FBInsts, MemberList::CMInsts})
        VisitList(visitor, ListHead(list));
}

ObjType* CMType::FindSingleModTypeByGUID(const GUID& guid) const {
    for (void* e = First(singleModTypes_); e != nullptr; e = SuccElem(e))
        if (static_cast<ObjType*>(e)->GUIDRef() == guid)
            return static_cast<ObjType*>(e);
    return nullptr;
}

void CMType::BeforeLinkMember(MemberList list, void* element) {
    if (list == MemberList::CMInsts)
        RegisterSingleModType(static_cast<ObjInst*>(element));
}

void CMType::RegisterSingleModType(ObjInst* instance) {
    ObjType* single = instance->GetSingleType();
    if (single == nullptr || !single->IsSingleModType() ||
        FindSingleModTypeByGUID(single->GUIDRef()) != nullptr)
        return;
    TakeOut(single);
    AppendToList(&singleModTypes_, single);
}

ObjType* ReusableModType::Clone() const {
    return new ReusableModType(*this);
}

void* ReusableModType::Accept(IPOUVisitor& visitor) {
    return visitor.VisitReusableModType(this);
}

const char* ReusableModType::GetKindAbbreviation() const {
    return "cmt";
}

ObjTypeCompilerData* ReusableModType::CreateCompilerData() {
    return new ReusableModTypeCompilerData(this);
}

SingleModType::SingleModType(const char* ident) : SingleModType(ident, kModTypeLists | kSingleTypeLists) {}

SingleModType::SingleModType(const char* ident, uint32_t lists) : CMType(ident, lists) {
    CreateInitValues();
}

SingleModType::SingleModType(const SingleModType& other) : CMType(other) {
    CopyMembersFrom(other, {MemberList::CommunicationVariables, MemberList::Signals});
}

SingleModType::~SingleModType() {
    TakeOut(this);
    DeleteMembers({MemberList::CommunicationVariables, MemberList::Signals});
}

ObjType* SingleModType::Clone() const {
    return new SingleModType(*this);
}

void* SingleModType::Accept(IPOUVisitor& visitor) {
    return visitor.VisitSingleModType(this);
}

void SingleModType::VisitMemberLists(IPOUVisitor& visitor) {
    VisitList(visitor, ListHead(MemberList::CommunicationVariables));
    VisitList(visitor, ListHead(MemberList::Signals));
    CMType::VisitMemberLists(visitor);
}

CString SingleModType::GetStorageBaseName() const {
    return CString("SM_") + GuidToString(GUIDRef()).c_str();
}

const char* SingleModType::GetKindAbbreviation() const {
    return "smt";
}

bool SingleModType::IsProtected() const {
    const POUType* holder = HolderOfSingleInstance();
    return holder != nullptr ? holder->IsProtected() : CMType::IsProtected();
}

Reservable* SingleModType::GetReservationOwner() {
    POUType* holder = HolderOfSingleInstance();
    return holder != nullptr ? holder->GetReservationOwner() : nullptr;
}

void* SingleModType::GetCommunicationVariableList() {
    return ListHead(MemberList::CommunicationVariables);
}

ObjTypeCompilerData* SingleModType::CreateCompilerData() {
    return new SingleModTypeCompilerData(this);
}
