#include "source/DataLayer/AppObjects/POU/POUTypes/diagram_type.h"

#include "source/DataLayer/AppObjects/POU/Base/pou_visitor.h"
#include "source/DataLayer/AppObjects/POU/CodeBlocks/code_block.h"
#include "source/DataLayer/AppObjects/POU/Types/member_find.h"

#include <cstring>

DiagramType::DiagramType(const char* ident, uint32_t extraLists)
    : ModType(ident, kModTypeLists | ListBit(MemberList::DiagramInsts) | extraLists) {
    char name[kIdentLength];
    TextToIdent(name, "Code");
    AppendCodeBlock(new FunctionDiagramType(name, std::u16string()));
}

DiagramType::DiagramType(const DiagramType& other) : ModType(other) {
    CopyMembersFrom(other, {MemberList::DiagramInsts});
}

DiagramType::~DiagramType() {
    DeleteMembers({MemberList::DiagramInsts});
}

void DiagramType::VisitMemberLists(IPOUVisitor& visitor) {
    for (MemberList list : {MemberList::DiagramInsts, MemberList::SysGenVars, MemberList::Variables,
                            MemberList::FBInsts, MemberList::CMInsts})
        VisitList(visitor, ListHead(list));
}

ObjType* ReusableDiagramType::Clone() const {
    return new ReusableDiagramType(*this);
}

void* ReusableDiagramType::Accept(IPOUVisitor& visitor) {
    return visitor.VisitReusableDiagramType(this);
}

void ReusableDiagramType::VisitMemberLists(IPOUVisitor& visitor) {
    VisitList(visitor, ListHead(MemberList::Parameters));
    DiagramType::VisitMemberLists(visitor);
}

const char* ReusableDiagramType::GetKindAbbreviation() const {
    return "rdt";
}

SingleDiagramType::SingleDiagramType(const char* ident) : DiagramType(ident, kSingleTypeLists) {
    CreateInitValues();
}

SingleDiagramType::SingleDiagramType(const SingleDiagramType& other) : DiagramType(other) {
    CopyMembersFrom(other, {MemberList::CommunicationVariables, MemberList::Signals});
}

SingleDiagramType::~SingleDiagramType() {
    DeleteMembers({MemberList::CommunicationVariables, MemberList::Signals});
}

ObjType* SingleDiagramType::Clone() const {
    return new SingleDiagramType(*this);
}

void* SingleDiagramType::Accept(IPOUVisitor& visitor) {
    return visitor.VisitSingleDiagramType(this);
}

void SingleDiagramType::VisitMemberLists(IPOUVisitor& visitor) {
    VisitList(visitor, ListHead(MemberList::CommunicationVariables));
    VisitList(visitor, ListHead(MemberList::Signals));
    DiagramType::VisitMemberLists(visitor);
}

const char* SingleDiagramType::GetKindAbbreviation() const {
    return "sdt";
}
