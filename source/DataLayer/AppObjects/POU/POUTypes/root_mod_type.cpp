#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"

#include "runtime/base/list.h"
#include "source/DataLayer/AppObjects/POU/Base/model_callbacks.h"
#include "source/DataLayer/AppObjects/POU/Base/placeholder_table.h"
#include "source/DataLayer/AppObjects/POU/Base/pou_visitor.h"
#include "source/DataLayer/AppObjects/POU/CompilerData/type_compiler_data.h"
#include "source/DataLayer/AppObjects/POU/Instances/obj_inst.h"
#include "source/DataLayer/AppObjects/POU/Types/member_find.h"

namespace {

constexpr uint32_t kRootLists = kModTypeLists | ListBit(MemberList::Signals) | ListBit(MemberList::Programs) |
                                ListBit(MemberList::GlobalVariables) | ListBit(MemberList::DiagramInsts);

// A revision change on the type of every member of the list, except on undefined placeholders.
void ReportOnMemberTypes(const void* list) {
    for (void* e = First(list); e != nullptr; e = SuccElem(e)) {
        ObjType* type = static_cast<ObjInst*>(e)->GetType();
        if (type != nullptr && !IsUndefinedPlaceholder(type))
            type->ReportChange(false);
    }
}

} // namespace

RootModType::RootModType(const char* ident) : SingleModType(ident, kRootLists) {}

RootModType::RootModType(const RootModType& other) : SingleModType(other), rootWord_(other.rootWord_) {
    CopyMembersFrom(other, {MemberList::Programs, MemberList::GlobalVariables, MemberList::DiagramInsts});
}

RootModType::~RootModType() {
    DeleteMembers({MemberList::Programs, MemberList::GlobalVariables, MemberList::DiagramInsts});
}

ObjType* RootModType::Clone() const {
    return new RootModType(*this);
}

void* RootModType::Accept(IPOUVisitor& visitor) {
    return visitor.VisitRootModType(this);
}

void RootModType::VisitMemberLists(IPOUVisitor& visitor) {
    VisitList(visitor, ListHead(MemberList::GlobalVariables));
    VisitList(visitor, ListHead(MemberList::Programs));
    VisitList(visitor, ListHead(MemberList::DiagramInsts));
    SingleModType::VisitMemberLists(visitor);
}

CString RootModType::GetStorageBaseName() const {
    return GetOwningUnit() != nullptr ? ModelUnitServices().GetFileName(GetOwningUnit()) : CString();
}

const char* RootModType::GetKindAbbreviation() const {
    return ModelUnitServices().GetApplicationFileExtension();
}

Reservable* RootModType::GetReservationOwner() {
    SourceCodeUnit* unit = GetOwningUnit();
    if (unit == nullptr || ModelUnitServices().IsSystemLibrary(unit))
        return nullptr;
    return ModelUnitServices().GetReservable(unit);
}

void RootModType::ReportChange(bool structural) {
    SingleModType::ReportChange(structural);
    ReportOnMemberTypes(ListHead(MemberList::Programs));
    ReportOnMemberTypes(ListHead(MemberList::DiagramInsts));
    for (void* e = First(GetSingleModTypeList()); e != nullptr; e = SuccElem(e)) {
        auto* type = static_cast<ObjType*>(e);
        if (!IsUndefinedPlaceholder(type))
            type->ReportChange(false);
    }
}

ObjTypeCompilerData* RootModType::CreateCompilerData() {
    return new RootModTypeCompilerData(this);
}
