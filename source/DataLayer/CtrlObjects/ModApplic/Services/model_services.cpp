#include "source/DataLayer/CtrlObjects/ModApplic/Services/model_services.h"

#include "runtime/base/ident.h"
#include "runtime/base/list.h"
#include "source/DataLayer/AppObjects/POU/Base/model_callbacks.h"
#include "source/DataLayer/AppObjects/POU/Binding/member_placement.h"
#include "source/DataLayer/AppObjects/POU/Binding/module_content.h"
#include "source/DataLayer/AppObjects/POU/Operations/operation_services.h"
#include "source/DataLayer/AppObjects/POU/Queries/type_lock.h"
#include "source/DataLayer/AppObjects/POU/Resolve/resolve_services.h"
#include "source/DataLayer/AppObjects/POU/SFC/sfc_viewer_declarations.h"
#include "source/DataLayer/AppObjects/POU/Traversal/object_type_collector.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Constants/viewer_project_constants.h"
#include "source/DataLayer/CtrlObjects/ModApplic/InitValues/is_data_collection.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/model_unit_context.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/resolve_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/States/active_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/unit_contents.h"

namespace {

ObjType* FindDataTypeIn(const SourceCodeUnit* unit, const char* ident) {
    if (unit == nullptr || unit->GetTypeDefs() == nullptr)
        return nullptr;
    for (ObjType* type = unit->GetTypeDefs()->FirstOfKind(kIdClassData); type != nullptr;
         type = static_cast<ObjType*>(SuccElem(type)))
        if (IdentsEqual(type->OwnIdent(), ident, false))
            return type;
    return nullptr;
}

class UnitServices final : public IModelUnitServices {
public:
    CString GetName(const SourceCodeUnit* unit) override { return unit->GetName(); }
    CString GetSourceCodePath(const SourceCodeUnit* unit) override { return unit->GetSourceCodePath(); }
    CString GetPrefixedFileName(const SourceCodeUnit* unit) override { return unit->GetPrefixedFileName(); }
    CString GetFileName(const SourceCodeUnit* unit) override { return unit->GetFileName(); }
    CString GetQualifier(const SourceCodeUnit* unit) override {
        return unit->IsLibraryUnit() && !IsSystemLib(unit) ? unit->GetNamedVersion() : unit->GetName();
    }
    Reservable* GetReservable(SourceCodeUnit* unit) override { return unit; }
    bool IsSystemLibrary(const SourceCodeUnit* unit) override { return IsSystemLib(unit); }
    bool HasSystemLibrary() override { return GetSystemLib() != nullptr; }
    void MarkChanged(SourceCodeUnit* unit) override { unit->MarkChanged(); }
    const char* GetApplicationFileExtension() override { return FileExtensions().application.GetString(); }
    ObjType* FindDataTypeInScope(const char* ident) override {
        SourceCodeUnit* active = GetActiveProgramUnit();
        if (active == nullptr || !active->IsApplicationUnit())
            return FindDataTypeIn(GetSystemLib(), ident);
        if (ObjType* type = FindDataTypeIn(GetSystemLib(), ident))
            return type;
        if (ObjType* type = FindDataTypeIn(active, ident))
            return type;
        for (LibraryRef* ref = active->FirstLibraryReference(); ref != nullptr;
             ref = static_cast<LibraryRef*>(SuccElem(ref)))
            if (ObjType* type = FindDataTypeIn(ref->GetTarget(), ident))
                return type;
        return nullptr;
    }
};

class InitValues final : public IInitValueServices {
public:
    ISDataCollection* CreateCollection(POUType* owner) override { return new ISDataCollection(owner); }
    ISDataCollection* CopyCollection(POUType* owner, const ISDataCollection* source) override {
        return source != nullptr ? new ISDataCollection(owner, *source) : new ISDataCollection(owner);
    }
    void DeleteCollection(ISDataCollection* collection) override { delete collection; }
};

UnitServices gUnits;
InitValues gInitValues;

} // namespace

void RegisterProjectModelServices() {
    SetModelUnitServices(&gUnits);
    SetInitValueServices(&gInitValues);
    RegisterProjectResolveServices();
    SetInstanceTypeLookup(&LookUpTypeForPlacement);
    RegisterViewerProjectServices();
    RegisterModelUnitContext();
    SetUnitPasswordQuery(
        [](const SourceCodeUnit* unit) { return unit != nullptr && unit->GetOverriddenState() == 1; });
}

void UnregisterProjectModelServices() {
    SetModelUnitServices(nullptr);
    SetInitValueServices(nullptr);
    SetModelResolveServices(nullptr);
    SetUnitIsApplication(nullptr);
    SetInstanceTypeLookup(nullptr);
    SetViewerProjectServices(nullptr);
    SetModelUnitContext(nullptr);
    SetTypeLockServices(nullptr);
    SetUnitPasswordQuery(nullptr);
}
