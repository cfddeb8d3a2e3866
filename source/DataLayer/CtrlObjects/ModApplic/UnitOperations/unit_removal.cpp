// Removing units from the project and clearing it: every view and list that names a unit lets go of
// it before the unit goes, so that nothing is left pointing at a deleted unit.

#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

#include "runtime/base/list.h"
#include "runtime/system/clock/utc.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Constants/project_constant.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_lists.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_callbacks.h"
#include "source/DataLayer/CtrlObjects/ModApplic/States/active_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/UnitOperations/reference_maintenance.h"
#include "source/DataLayer/CtrlObjects/ModApplic/UnitOperations/unit_operation_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_folder.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/controller_hardware.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"

#include <vector>

namespace {

bool IsInList(const void* element, const void* list) {
    for (void* e = First(list); e != nullptr; e = SuccElem(e))
        if (e == element)
            return true;
    return false;
}

// A valid date-and-time pair: day number at most 1000000000, milliseconds below a day.
bool IsValidTimePair(const TimeValue& time) {
    return time.day <= 1000000000u && time.ms < 86400000u;
}

TimeValue NowTimeValue() {
    TimeValue now{};
    UTChandl::Instance()->GetUTCNow(now);
    return now;
}

void ResetProtectionMembers(FileOrganizationUnit& unit) {
    unit.SetProtectionOverridden(0);
    unit.SetVerified(false);
    unit.SetWrongEntries(0);
}

// The steps of destroying a controller that clearing the project shares: editors let go, the
// controller leaves the list and the export-communication configurations, its distribution object
// goes. Applications lose their back references to it, which would point at a deleted controller.
void DetachController(Project& project, ControlSystem& controller) {
    IUnitNeighbourServices& neighbours = UnitNeighbourServices();
    neighbours.NotifyHardwareEditors(controller);
    neighbours.CloseAccessVariableEditors(controller);
    TakeOut(&controller);
    neighbours.DropDistributionObject(controller);
    neighbours.RemoveFromExportConfigurations(project, controller.GetName());
    for (ApplicationUnit* application = project.FirstApplication(); application != nullptr;
         application = static_cast<ApplicationUnit*>(application->NextInList()))
        while (FOURef* back =
                   application->FindTargetSystemRef(controller.GetName(), controller.GetVersion())) {
            if (back->GetTarget() != &controller)
                break;
            TakeOut(back);
            delete back;
        }
}

} // namespace

void DeleteUnit(FileOrganizationUnit*& unit) {
    if (unit == nullptr)
        return;
    TakeOut(unit);
    delete unit;
    unit = nullptr;
}

void DestroyUnitList(void*& list) {
    if (list == nullptr)
        return;
    while (void* e = First(list)) {
        auto* unit = static_cast<FileOrganizationUnit*>(e);
        DeleteUnit(unit);
    }
    DisposeList(&list);
    list = nullptr;
}

void DeleteAndReportChange(void* owner, void*& object) {
    if (object == nullptr)
        return;
    DeleteHeapObject(object);
    object = nullptr;
    ProjectViewServices().ReportChange(owner);
}

void MarkProjectChanged() {
    if (CurrentProject != nullptr)
        CurrentProject->MarkChanged();
}

HRESULT Project::DeleteApplication(ApplicationUnit*& application) {
    if (application == nullptr)
        return 0;
    IUnitStorageServices& storage = UnitStorageServices();
    storage.CreateTransaction();
    HRESULT result = 0;
    std::vector<ControlSystem*> targets;
    for (FOURef* back = application->FirstTargetSystemRef(); back != nullptr;
         back = static_cast<FOURef*>(SuccElem(back)))
        if (back->GetTarget() != nullptr && back->GetTarget()->IsControlSystem())
            targets.push_back(static_cast<ControlSystem*>(back->GetTarget()));
    for (ControlSystem* controller : targets) {
        if (result < 0)
            break;
        if (controller->UserAllowed(0)) {
            controller->RemoveApplicationRef(controller->FindApplicationRef(application));
            result = storage.StoreController(*controller);
        }
        controller->MarkChanged();
    }
    if (result >= 0) {
        result = storage.DeleteApplication(*application);
        if (result >= 0)
            DestroyApplication(application);
    }
    storage.CommitOrCancelTransaction(result);
    return result;
}

void Project::DestroyApplication(ApplicationUnit*& application) {
    if (application == nullptr)
        return;
    IUnitNeighbourServices& neighbours = UnitNeighbourServices();
    neighbours.DropSearchEntries(*application);
    if (application->GetContentsShown())
        neighbours.ClearGraphicsSelection();
    neighbours.EmptyScratchModuleTypes();
    neighbours.CloseLegacyWindows(*application);
    neighbours.RemoveApplicationFromTasks(application->GetName());
    ControllerServices().RemoveApplication(application->GetName());
    DropApplicationFromAllControllers(*this, *application);
    if (IsInList(application, applications_)) {
        TakeOut(application);
        if (ApplicationFolder* folder = application->GetFolder())
            folder->RemoveItem(application);
    }
    if (activeUnit_ == application)
        SetActiveProgramUnitAndInstance(nullptr);
    delete application;
    application = nullptr;
}

HRESULT Project::DeleteController(ControlSystem*& controller) {
    if (controller == nullptr)
        return 0;
    IUnitStorageServices& storage = UnitStorageServices();
    controller->SetStorageFlag(true);
    storage.CreateTransaction();
    const HRESULT result = storage.DeleteController(*controller);
    if (result >= 0) {
        if (IsHighIntegrityController(*controller)) {
            controller->RemoveVMTTest(false);
            controller->ReleaseCompilerTestApplication(false);
        }
        DestroyController(controller);
    } else {
        controller->SetStorageFlag(false);
    }
    storage.CommitOrCancelTransaction(result);
    return result;
}

void Project::DestroyController(ControlSystem*& controller) {
    if (controller == nullptr)
        return;
    if (IsInList(controller, controllers_))
        DetachController(*this, *controller);
    delete controller;
    controller = nullptr;
}

HRESULT Project::DeleteLibrary(LibraryUnit*& library) {
    if (library == nullptr)
        return 0;
    const HRESULT result = UnitStorageServices().RemoveLibrary(*library);
    DestroyLibrary(library);
    return result;
}

void Project::DestroyLibrary(LibraryUnit*& library) {
    if (library == nullptr)
        return;
    UnitNeighbourServices().DropSearchEntries(*library);
    library->UnbindDependants();
    if (constants_ != nullptr)
        constants_->ResetValues(library);
    if (IsInList(library, libraries_))
        TakeOut(library);
    delete library;
    library = nullptr;
}

void Project::DestroyAllLibraries() {
    while (LibraryUnit* library = FirstLibrary())
        DestroyLibrary(library);
}

void Project::DeleteTakenOutHWLibraries() {
    while (void* e = First(hwOutOfUse_)) {
        auto* library = static_cast<FileOrganizationUnit*>(e);
        DeleteUnit(library);
    }
}

void Project::DeleteTakenOutHWLibrary(HWLibraryUnit* library) {
    if (library == nullptr || !IsInList(library, hwOutOfUse_))
        return;
    FileOrganizationUnit* unit = library;
    DeleteUnit(unit);
}

void Project::SetAsideLibraries() {
    DestroyUnitList(setAside_);
    if (First(libraries_) == nullptr)
        return;
    setAside_ = libraries_;
    libraries_ = nullptr;
    __NewList(0, &libraries_);
}

void Project::SetAsideLibrary(const GUID& guid) {
    FileOrganizationUnit* library = FindFOUByGUIDInList(guid, libraries_);
    if (library == nullptr)
        return;
    if (setAside_ == nullptr)
        __NewList(0, &setAside_);
    TakeOut(library);
    Into(library, setAside_);
}

namespace {

// The libraries still set aside give up their bindings to the one about to go.
void UnbindSetAsideReferencesTo(const void* setAside, LibraryUnit& library) {
    for (void* e = First(setAside); e != nullptr; e = SuccElem(e)) {
        LibraryRef* reference = static_cast<LibraryUnit*>(e)->FindLibraryRefByNameAndVersion(
            library.GetName(), library.GetVersion());
        if (reference != nullptr && reference->GetTarget() == &library)
            reference->Unbind();
    }
}

} // namespace

void Project::DeleteSetAsideLibraries() {
    while (void* e = First(setAside_)) {
        auto* library = static_cast<LibraryUnit*>(e);
        TakeOut(library);
        UnbindSetAsideReferencesTo(setAside_, *library);
        DestroyLibrary(library);
    }
    if (setAside_ != nullptr)
        DisposeList(&setAside_);
    setAside_ = nullptr;
}

void Project::DeleteSetAsideLibrary(LibraryUnit* library) {
    if (library == nullptr || !IsInList(library, setAside_))
        return;
    TakeOut(library);
    UnbindSetAsideReferencesTo(setAside_, *library);
    DestroyLibrary(library);
}

void Project::Clear() {
    IUnitNeighbourServices& neighbours = UnitNeighbourServices();
    neighbours.ClearProjectExplorer();
    neighbours.ClearHardwareControllerList();

    while (ControlSystem* controller = FirstControlSystem()) {
        neighbours.DropSearchEntries(*controller);
        neighbours.CloseControllerDialog(*controller);
        DetachController(*this, *controller);
        delete controller;
    }
    while (ApplicationUnit* application = FirstApplication())
        DestroyApplication(application);
    if (rootFolder_ != nullptr)
        rootFolder_->DeleteSubFolders();

    while (HWLibraryUnit* library = FirstHWLibrary()) {
        TakeOut(library);
        ResetProtectionMembers(*library);
        library->SetStorageFlag(false);
        if (hwOutOfUse_ == nullptr)
            __NewList(0, &hwOutOfUse_);
        Into(library, hwOutOfUse_);
    }

    if (!UnitStorageServices().ClearDestroysLibraries()) {
        for (LibraryUnit* library = FirstLibrary(); library != nullptr;
             library = static_cast<LibraryUnit*>(library->NextInList())) {
            const bool overridden = library->GetOverriddenState() != 0;
            ResetProtectionMembers(*library);
            if (overridden)
                library->ResetCompiledCache();
            const TimeValue compiled = library->GetCompiledTime();
            const bool compiledCurrent = library->IsClosedOrReleased() && IsValidTimePair(compiled) &&
                                         IsValidTimePair(library->GetTimeValue()) &&
                                         compiled == library->GetTimeValue();
            if (!compiledCurrent)
                neighbours.DropSearchEntries(*library);
        }
    } else {
        DestroyAllLibraries();
    }

    if (constants_ != nullptr) {
        constants_->PurgeConstantsWithoutLibraryValues();
        constants_->ClearOverrides(GetSystemLib());
    }
    neighbours.EmptyScratchModuleTypes();
    UnitStorageServices().ReleaseReservation(*this);

    SetName(CString());
    SetDirectory(CString());
    SetIdentityGUID(GUID{});
    SetActiveProgramUnitAndInstance(nullptr);
    activeUnit_ = nullptr;

    neighbours.BroadcastLegacyEvent(21, 2);
    neighbours.RestoreColourDefaults();
    const TimeValue now = NowTimeValue();
    SetTimeValue(now);
    secondaryTime_ = now;
}
