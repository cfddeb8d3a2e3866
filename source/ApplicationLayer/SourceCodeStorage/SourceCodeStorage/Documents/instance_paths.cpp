#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/instance_paths.h"

#include "runtime/base/ident.h"
#include "runtime/base/list.h"
#include "source/DataLayer/AppObjects/POU/Instances/obj_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

namespace {

// The path's first item, taken off the path with its full stop.
CString TakeFirstPathItem(CString& path) {
    const int dot = path.Find('.');
    if (dot < 0) {
        CString item = path;
        path.Empty();
        return item;
    }
    CString item = path.Left(dot);
    path = path.Mid(dot + 1);
    return item;
}

CString Joined(const CString& unitPart, const CString& typePart) {
    return typePart.IsEmpty() ? unitPart : unitPart + "." + typePart;
}

} // namespace

namespace SCUtility {

CString GetFullTypePath(const ObjType* type, bool versionedApplications) {
    if (type == nullptr)
        return CString();
    SourceCodeUnit* unit = type->GetSourceCodeUnit();
    if (unit == nullptr)
        return CString();
    CString typePart;
    if (!type->IsRootModType())
        type->GetFullName(nullptr, &typePart);
    if (unit == GetSystemLib())
        return unit->GetName() + "." + typePart;
    if (unit->IsLibraryUnit() || versionedApplications)
        return Joined(unit->GetNamedVersion(), typePart);
    return Joined(unit->GetName(), typePart);
}

CString GetFullInstancePath(const ObjInst* instance, bool versionedApplications) {
    if (instance == nullptr || instance->GetHoldingType() == nullptr)
        return CString();
    return GetFullTypePath(instance->GetHoldingType(), versionedApplications) + "." + instance->GetName();
}

} // namespace SCUtility

ObjType* ResolveSingleInstancePath(SourceCodeUnit* application, CString& path) {
    if (application == nullptr || !application->IsApplicationUnit())
        return nullptr;
    ObjType* root = static_cast<ApplicationUnit*>(application)->GetRootModType();
    if (root == nullptr || path.IsEmpty())
        return root;
    const CString rest = path;
    const CString item = TakeFirstPathItem(path);
    char ident[kIdentLength];
    CStringToIdent(item, ident);
    ObjInst* member = root->FindMember(ident);
    if (member != nullptr && member->GetSingleType() != nullptr)
        return member->GetSingleType();
    path = rest;
    return root;
}

ObjType* ResolveApplicationInstancePath(CString& path) {
    if (CurrentProject == nullptr)
        return nullptr;
    const CString name = TakeFirstPathItem(path);
    for (ApplicationUnit* application = CurrentProject->FirstApplication(); application != nullptr;
         application = static_cast<ApplicationUnit*>(application->NextInList()))
        if (application->GetName().CompareNoCase(name.GetString()) == 0)
            return ResolveSingleInstancePath(application, path);
    return nullptr;
}
