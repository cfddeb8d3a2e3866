#include "source/DataLayer/AppObjects/POU/POUTypes/mod_type.h"

#include "runtime/base/ident.h"
#include "runtime/base/list.h"
#include "source/DataLayer/AppObjects/POU/Base/ident_equal.h"
#include "source/DataLayer/AppObjects/POU/CompilerData/type_compiler_data.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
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

CMInst* ModType::FindSubModule(const char* ident) const {
    for (CMInst* i = FirstCMInst(); i != nullptr; i = static_cast<CMInst*>(SuccElem(i)))
        if (IdentEqual(i->OwnIdent(), ident))
            return i;
    return nullptr;
}

CMInst* ModType::FindSubModuleByText(const CString& text) const {
    // A longer text would be cut to a different, possibly existing name.
    if (text.GetLength() > kIdentLength)
        return nullptr;
    char ident[kIdentLength];
    CStringToIdent(text, ident);
    return FindSubModule(ident);
}
