#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"

#include "source/DataLayer/AppObjects/POU/Base/pou_visitor.h"
#include "source/DataLayer/AppObjects/POU/CompilerData/type_compiler_data.h"
#include "source/DataLayer/AppObjects/POU/Types/member_find.h"

namespace {

constexpr uint32_t kFBFlags = 0x3;

} // namespace

FBType::FBType(const char* ident) : FBType(ident, 0) {}

FBType::FBType(const char* ident, uint32_t extraLists) : POUType(ident, kFBTypeLists | extraLists) {
    SetPOUFlags(GetPOUFlags() | kFBFlags);
}

FBType::FBType(const FBType& other) : POUType(other) {
    CopyMembersFrom(other,
                    {MemberList::CMInsts, MemberList::FBInsts, MemberList::Parameters,
                     MemberList::ExternalVariables, MemberList::Variables, MemberList::ExtensibleParameters});
}

FBType::~FBType() {
    DeleteMembers({MemberList::CMInsts, MemberList::FBInsts, MemberList::Parameters,
                   MemberList::ExternalVariables, MemberList::Variables, MemberList::SysGenVars,
                   MemberList::ExtensibleParameters});
    FreeSeqRefs();
}

ObjType* FBType::Clone() const {
    return new FBType(*this);
}

void* FBType::Accept(IPOUVisitor& visitor) {
    return visitor.VisitFBType(this);
}

void FBType::VisitMemberLists(IPOUVisitor& visitor) {
    for (MemberList list : {MemberList::Parameters, MemberList::Variables, MemberList::SysGenVars,
                            MemberList::ExtensibleParameters, MemberList::FBInsts,
                            MemberList::ExternalVariables, MemberList::CMInsts})
        VisitList(visitor, ListHead(list));
}

const char* FBType::GetKindAbbreviation() const {
    return "fbt";
}

bool FBType::HasExtensibleParameters() const {
    return FirstExtensibleParameter() != nullptr;
}

ObjTypeCompilerData* FBType::CreateCompilerData() {
    return new FBTypeCompilerData(this);
}
