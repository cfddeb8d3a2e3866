#include "source/DataLayer/AppObjects/POU/POUTypes/prog_type.h"

#include "source/DataLayer/AppObjects/POU/Base/pou_visitor.h"
#include "source/DataLayer/AppObjects/POU/CompilerData/type_compiler_data.h"
#include "source/DataLayer/AppObjects/POU/Types/member_find.h"

ProgType::ProgType(const char* ident, uint32_t extraLists) : FBType(ident, extraLists) {
    SetPOUFlags(GetPOUFlags() | 0x1);
}

void ProgType::VisitMemberLists(IPOUVisitor& visitor) {
    for (MemberList list : {MemberList::Parameters, MemberList::Variables, MemberList::SysGenVars,
                            MemberList::FBInsts, MemberList::ExternalVariables, MemberList::CMInsts})
        VisitList(visitor, ListHead(list));
}

ObjTypeCompilerData* ProgType::CreateCompilerData() {
    return new ProgTypeCompilerData(this);
}

ObjType* ReusableProgType::Clone() const {
    return new ReusableProgType(*this);
}

void* ReusableProgType::Accept(IPOUVisitor& visitor) {
    return visitor.VisitReusableProgType(this);
}

const char* ReusableProgType::GetKindAbbreviation() const {
    return "";
}

SingleProgType::SingleProgType(const char* ident) : ProgType(ident, kSingleTypeLists) {
    CreateInitValues();
}

SingleProgType::SingleProgType(const SingleProgType& other) : ProgType(other) {
    CopyMembersFrom(other, {MemberList::CommunicationVariables, MemberList::Signals});
}

SingleProgType::~SingleProgType() {
    DeleteMembers({MemberList::CommunicationVariables, MemberList::Signals});
}

ObjType* SingleProgType::Clone() const {
    return new SingleProgType(*this);
}

void* SingleProgType::Accept(IPOUVisitor& visitor) {
    return visitor.VisitSingleProgType(this);
}

void SingleProgType::VisitMemberLists(IPOUVisitor& visitor) {
    VisitList(visitor, ListHead(MemberList::CommunicationVariables));
    VisitList(visitor, ListHead(MemberList::Signals));
    ProgType::VisitMemberLists(visitor);
}

const char* SingleProgType::GetKindAbbreviation() const {
    return "spr";
}

ObjTypeCompilerData* SingleProgType::CreateCompilerData() {
    return new SingleProgTypeCompilerData(this);
}
