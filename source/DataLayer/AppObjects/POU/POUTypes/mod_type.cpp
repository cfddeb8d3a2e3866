#include "source/DataLayer/AppObjects/POU/POUTypes/mod_type.h"

#include "source/DataLayer/AppObjects/POU/CompilerData/type_compiler_data.h"
#include "source/DataLayer/AppObjects/POU/Types/member_find.h"

ModType::ModType(const char* ident, uint32_t lists) : POUType(ident, lists) {
    SetPOUFlags(GetPOUFlags() | 0x3);
}

ModType::ModType(const ModType& other) : POUType(other), moduleObject_(CopyHeapObject(other.moduleObject_)) {
    CopyMembersFrom(other, {MemberList::CMInsts, MemberList::FBInsts, MemberList::Parameters,
                            MemberList::ExternalVariables, MemberList::Variables});
}

ModType::~ModType() {
    DeleteMembers({MemberList::CMInsts});
    DeleteHeapObject(moduleObject_);
    moduleObject_ = nullptr;
    DeleteMembers({MemberList::FBInsts, MemberList::Parameters, MemberList::ExternalVariables,
                   MemberList::Variables, MemberList::SysGenVars, MemberList::ExtensibleParameters});
    FreeSeqRefs();
}

void ModType::VisitMemberLists(IPOUVisitor& visitor) {
    for (MemberList list :
         {MemberList::SysGenVars, MemberList::Variables, MemberList::FBInsts, MemberList::CMInsts})
        VisitList(visitor, ListHead(list));
}

ObjTypeCompilerData* ModType::CreateCompilerData() {
    return new ModTypeCompilerData(this);
}
