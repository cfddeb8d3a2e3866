// Refresh and find again: a refresh may replace a model object, so the caller hands in what it holds
// and gets back the object that stands in its place afterwards, found by identity, or null.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/source_storage_core.h"

#include "runtime/base/list.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_unit_lookup.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/unit_document_records.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/diagram_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/mod_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

namespace TavSourceCodeStorage {

namespace {

constexpr int32_t kFindCMTypes = 1;
constexpr int32_t kFindDiagramTypes = 2;
constexpr int32_t kFindFBTypes = 3;

} // namespace

// The type's library or application is refreshed; the type is found there again by identity.
ObjType* SourceStorageCore::RefreshAndFindType(ObjType* type, int32_t idClass) {
    if (type == nullptr)
        return nullptr;
    SourceCodeUnit* unit = type->GetSourceCodeUnit();
    if (unit == nullptr)
        return nullptr;
    const GUID guid = type->GUIDRef();
    RefreshSourceCodeUnit(unit);
    return unit->FindObjTypeByGUID(guid, idClass);
}

DiagramInst* SourceStorageCore::RefreshAndFindDiagram(DiagramInst* diagram) {
    if (diagram == nullptr || diagram->GetSingleType() == nullptr)
        return nullptr;
    SourceCodeUnit* unit = diagram->GetSingleType()->GetSourceCodeUnit();
    if (unit == nullptr || !unit->IsApplicationUnit())
        return nullptr;
    auto* application = static_cast<ApplicationUnit*>(unit);
    const GUID guid = diagram->GetSingleType()->GUIDRef();
    const CString name = diagram->GetName();
    RefreshApplication(application);
    DiagramInst* found = application->FindDiagram(name.GetString());
    if (found == nullptr || found->GetSingleType() == nullptr || !(found->GetSingleType()->GUIDRef() == guid))
        return nullptr;
    return found;
}

// The controller (for a top unit) or the parent unit is refreshed; a unit at the same path of the
// controller's hardware counts only when it is still the same unit.
CCO_HWUnit* SourceStorageCore::RefreshAndFindHWUnit(CCO_HWUnit* unit) {
    if (unit == nullptr)
        return nullptr;
    ControlSystem* controller = unit->GetControlSystem();
    if (controller == nullptr)
        return nullptr;
    const GUID guid = unit->GetHWUnitGuid();
    const CString path = GetHWUnitPath(*unit);
    CC_Objects::IHWUnit* parent = nullptr;
    unit->GetParentUnit(&parent);
    if (parent == nullptr)
        RefreshController(controller, false);
    else
        RefreshHWUnit(static_cast<CCO_HWUnit*>(parent));
    CCO_HWConfiguration* configuration = controller->GetHWConfiguration();
    CC_Objects::IHWUnit* top = configuration != nullptr ? configuration->GetTopHWUnit() : nullptr;
    CCO_HWUnit* found = top != nullptr ? FindHWUnitAtPath(static_cast<CCO_HWUnit*>(top), path) : nullptr;
    return found != nullptr && found->GetHWUnitGuid() == guid ? found : nullptr;
}

// The owner type is refreshed; its module of the same name counts only when it is the same instance.
CMInst* SourceStorageCore::RefreshAndFindSubModule(CMInst* module) {
    if (module == nullptr)
        return nullptr;
    ObjType* owner = module->GetHoldingType();
    if (owner == nullptr || !owner->IsModType())
        return nullptr;
    const GUID guid = module->GetInstGUID();
    const CString name = module->GetName();
    // A root module type is refreshed with its application, which may give it a new object.
    ApplicationUnit* application = ApplicationOfRoot(owner);
    RefreshPOUType(owner);
    if (application != nullptr)
        owner = application->GetRootModType();
    if (owner == nullptr)
        return nullptr;
    for (CMInst* found = static_cast<ModType*>(owner)->FirstCMInst(); found != nullptr;
         found = static_cast<CMInst*>(SuccElem(found)))
        if (found->GetName() == name)
            return found->GetInstGUID() == guid ? found : nullptr;
    return nullptr;
}

FBType* SourceStorageCore::RefreshAndFindFBType(FBType* type) {
    return static_cast<FBType*>(RefreshAndFindType(type, kFindFBTypes));
}

DiagramType* SourceStorageCore::RefreshAndFindDiagramType(DiagramType* type) {
    return static_cast<DiagramType*>(RefreshAndFindType(type, kFindDiagramTypes));
}

CMType* SourceStorageCore::RefreshAndFindCMType(CMType* type) {
    return static_cast<CMType*>(RefreshAndFindType(type, kFindCMTypes));
}

// The whole project is refreshed; the unit is found again in it by identity.
ControlSystem* SourceStorageCore::RefreshAndFindController(ControlSystem* controller) {
    if (controller == nullptr || CurrentProject == nullptr)
        return nullptr;
    const GUID guid = controller->GetIdentityGUID();
    RefreshProject(CurrentProject, false, false);
    return CurrentProject->FindControlSystemByGUID(guid);
}

ApplicationUnit* SourceStorageCore::RefreshAndFindApplication(ApplicationUnit* application) {
    if (application == nullptr || CurrentProject == nullptr)
        return nullptr;
    const GUID guid = application->GetIdentityGUID();
    RefreshProject(CurrentProject, false, false);
    return CurrentProject->FindApplicationByGUID(guid);
}

HWLibraryUnit* SourceStorageCore::RefreshAndFindHWLibrary(HWLibraryUnit* library) {
    if (library == nullptr || CurrentProject == nullptr)
        return nullptr;
    const GUID guid = library->GetIdentityGUID();
    RefreshProject(CurrentProject, false, false);
    return CurrentProject->FindHWLibraryByGUID(guid);
}

LibraryUnit* SourceStorageCore::RefreshAndFindLibrary(LibraryUnit* library) {
    if (library == nullptr || CurrentProject == nullptr)
        return nullptr;
    const GUID guid = library->GetIdentityGUID();
    RefreshProject(CurrentProject, false, false);
    return CurrentProject->FindLibraryByGUID(guid);
}

} // namespace TavSourceCodeStorage
