#include "source/ApplicationLayer/OpenInterface/Units/oi_library_operations.h"

#include "runtime/base/guid.h"
#include "runtime/base/list.h"
#include "runtime/system/files/file_utility.h"
#include "runtime/system/logs/settings.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component_classes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_name_checks.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_project_model.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Paths/oi_paths.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_helpers.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_lookups.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_storage.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_texts.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

#include <string>
#include <vector>

namespace {

// The project must be reserved by the user where the project asks for reservations.
HRESULT CheckProject(OIComponent& component) {
    if (!IsProjectLoaded())
        return FailUnitOperation(component, kOIMsgNoObject, E_POINTER);
    if (component.IsSourceCodeForm())
        return S_OK;
    const HRESULT result = component.CheckReserved(GetOIProjectModel().GetReservable(CurrentProject));
    return FAILED(result) ? OI_E_RESERVATION : S_OK;
}

// The unit may be changed, the project passes its check, and the unit is reserved.
HRESULT CheckUnitAndProject(OIComponent& component, FileOrganizationUnit* unit) {
    HRESULT result = component.CheckUnitModifiable(unit, false);
    if (SUCCEEDED(result))
        result = CheckProject(component);
    if (SUCCEEDED(result))
        result = component.CheckReserved(GetOIProjectModel().GetReservable(unit));
    return result;
}

bool CentralCheckDue(const OIComponent& component) {
    return component.GetScope() == nullptr || !GetOIUnitStorage().IsWithoutTransactions();
}

bool AnyApplicationNamed(const CString& name) {
    for (void* e = First(CurrentProject->GetApplicationList()); e != nullptr; e = SuccElem(e))
        if (static_cast<FileOrganizationUnit*>(e)->GetName().CompareNoCase(name) == 0)
            return true;
    return false;
}

// The name test of a new or renamed unit and the central storage's test.
HRESULT CheckNameFree(OIComponent& component, const CString& text, const CString& plainName, bool hardware) {
    const bool free = hardware ? IsHWLibraryNameFree(text) : IsLibraryNameFree(text);
    if (!free)
        return FailUnitOperation(
            component, AnyApplicationNamed(plainName) ? kOIMsgApplicationExists : kOIMsgLibraryExists,
            OI_E_ALREADYEXIST);
    if (CentralCheckDue(component)) {
        bool exists = false;
        CString error;
        const HRESULT asked = GetOIUnitStorage().LibraryNameExists(plainName, exists, error);
        if (FAILED(asked))
            return FailUnitStorage(component, asked, error);
        if (exists)
            return FailUnitOperation(component, kOIMsgLibraryExists, OI_E_ALREADYEXIST);
    }
    return S_OK;
}

HRESULT CreateUnit(OIComponent& component, const CString& text, const CString& guidText, bool hardware) {
    if (!component.IsSourceCodeForm()) {
        const HRESULT permitted = component.CheckProjectPermission();
        if (FAILED(permitted))
            return permitted;
    }
    HRESULT result = CheckProject(component);
    if (FAILED(result))
        return result;
    CString name = text;
    CVersion version(1, 0, 0);
    if (IsVersionedName(text)) {
        version = SplitVersionedName(name);
        if (!IsValidVersion(version))
            return FailUnitOperation(component, kOIMsgBadVersion, OI_E_VERSION);
    }
    if (!IsValidObjectName(name, true))
        return FailUnitOperation(component, hardware ? kOIMsgBadHWLibraryName : kOIMsgBadLibraryName,
                                 OI_E_NAME);
    result = CheckNameFree(component, text, name, hardware);
    if (FAILED(result))
        return result;
    const CString folder = hardware ? FileUtility::mergePaths(GetEnvRef("HWLibraries"), "\\")
                                    : FileUtility::mergePaths(GetEnvRef("BL_DEF_DIR"), "Libraries");
    CString error;
    GUID guid{};
    ParseGuidText(guidText, guid);
    const HRESULT created = GetOIUnitStorage().CreateLibrary(name, folder, guid, version, hardware, error);
    return FAILED(created) ? FailUnitStorage(component, created, error) : S_OK;
}

// Every application's and library's reference to the library (by name exactly and version), or
// every controller's hardware-library reference, moved to the other version.
void MoveReferences(FileOrganizationUnit& unit, const CVersion& from, const CVersion& to) {
    const CString& name = unit.GetName();
    if (unit.IsHWLibraryUnit()) {
        for (void* c = First(CurrentProject->GetControlSystemList()); c != nullptr; c = SuccElem(c))
            for (HWLibraryRef* ref = static_cast<ControlSystem*>(c)->FirstHWLibraryRef(); ref != nullptr;
                 ref = static_cast<HWLibraryRef*>(SuccElem(ref)))
                if (ref->GetName() == name && ref->GetVersion() == from)
                    ref->SetVersion(to, true);
        return;
    }
    for (void* list : {CurrentProject->GetApplicationList(), CurrentProject->GetLibraryList()})
        for (void* e = First(list); e != nullptr; e = SuccElem(e))
            for (LibraryRef* ref = static_cast<SourceCodeUnit*>(e)->FirstLibraryReference(); ref != nullptr;
                 ref = static_cast<LibraryRef*>(SuccElem(ref)))
                if (ref->GetName() == name && ref->GetVersion() == from)
                    ref->SetVersion(to, true);
}

void CollectUsers(const CString& name, const CVersion& version, std::vector<SourceCodeUnit*>& users) {
    for (void* list : {CurrentProject->GetApplicationList(), CurrentProject->GetLibraryList()})
        for (void* e = First(list); e != nullptr; e = SuccElem(e)) {
            auto* unit = static_cast<SourceCodeUnit*>(e);
            for (LibraryRef* ref = unit->FirstLibraryReference(); ref != nullptr;
                 ref = static_cast<LibraryRef*>(SuccElem(ref)))
                if (ref->GetName() == name && ref->GetVersion() == version) {
                    bool known = false;
                    for (SourceCodeUnit* user : users)
                        known = known || user == unit;
                    if (!known)
                        users.push_back(unit);
                    break;
                }
        }
}

// The model's rename of a library or hardware library: the unit and the references bound to it take
// the new name, and the project's list is sorted again.
void RenameInModel(FileOrganizationUnit& unit, const CString& newName) {
    unit.SetName(newName);
    if (unit.IsHWLibraryUnit()) {
        for (void* c = First(CurrentProject->GetControlSystemList()); c != nullptr; c = SuccElem(c))
            for (HWLibraryRef* ref = static_cast<ControlSystem*>(c)->FirstHWLibraryRef(); ref != nullptr;
                 ref = static_cast<HWLibraryRef*>(SuccElem(ref)))
                if (ref->GetTarget() == &unit)
                    ref->SetName(newName);
        CurrentProject->SortHWLibraries();
        return;
    }
    for (void* list : {CurrentProject->GetApplicationList(), CurrentProject->GetLibraryList()})
        for (void* e = First(list); e != nullptr; e = SuccElem(e))
            for (LibraryRef* ref = static_cast<SourceCodeUnit*>(e)->FirstLibraryReference(); ref != nullptr;
                 ref = static_cast<LibraryRef*>(SuccElem(ref)))
                if (ref->GetTarget() == &unit)
                    ref->SetName(newName);
    CurrentProject->SortLibraries();
}

HRESULT RenameUnit(OIComponent& component, FileOrganizationUnit* unit, const CString& newName,
                   bool hardware) {
    if (unit == nullptr)
        return FailUnitOperation(component, hardware ? kOIMsgNoHWLibrary : kOIMsgNoLibrary, OI_E_DOESNTEXIST);
    HRESULT result = CheckUnitAndProject(component, unit);
    if (FAILED(result))
        return result;
    const uint32_t badName = hardware ? kOIMsgBadHWLibraryName : kOIMsgBadLibraryName;
    if (IsVersionedName(newName))
        return FailUnitOperation(component, badName, OI_E_VERSION);
    OIUnitStorage& storage = GetOIUnitStorage();
    CString error;
    bool answer = false;
    HRESULT asked = storage.HasSeveralVersions(unit->GetName(), hardware, answer, error);
    if (FAILED(asked))
        return FailUnitStorage(component, asked, error);
    if (answer)
        return FailUnitOperation(component, kOIMsgSeveralVersions, OI_E_INUSE);
    asked = storage.TypesInUse(unit, answer, error);
    if (FAILED(asked))
        return FailUnitStorage(component, asked, error);
    if (answer)
        return FailUnitOperation(component, kOIMsgLibraryInUse, OI_E_INUSE);
    if (!IsValidObjectName(newName, true))
        return FailUnitOperation(component, badName, OI_E_NAME);
    if (newName.CompareNoCase(unit->GetName()) != 0) {
        result = CheckNameFree(component, newName, newName, hardware);
        if (FAILED(result))
            return result;
    }
    if (hardware)
        for (void* c = First(CurrentProject->GetControlSystemList()); c != nullptr; c = SuccElem(c)) {
            auto* controller = static_cast<ControlSystem*>(c);
            if (controller->FindHWLibraryRef(unit->GetName(), unit->GetVersion()) == nullptr)
                continue;
            result = component.CheckReserved(GetOIProjectModel().GetReservable(controller));
            if (FAILED(result))
                return result;
        }
    const CString oldName = unit->GetName();
    OIProjectModel& model = GetOIProjectModel();
    model.SetAutomationCallActive(true);
    model.ClearSystemOperationError();
    RenameInModel(*unit, newName);
    const bool suppressed = model.HasSystemOperationError();
    model.SetAutomationCallActive(false);
    if (suppressed)
        return FailUnitOperation(component, kOIMsgLibraryNotRenamed, OI_E_SAVE);
    const HRESULT renamed = storage.RenameUnitDocuments(unit, oldName, unit->GetVersion(), error);
    if (FAILED(renamed)) {
        // A hardware library takes its old name again; a library keeps the new one.
        if (hardware)
            RenameInModel(*unit, oldName);
        return FailUnitStorage(component, renamed, error);
    }
    return S_OK;
}

HRESULT SetUnitState(OIComponent& component, FileOrganizationUnit* unit, const CString& state,
                     bool hardware) {
    if (unit == nullptr)
        return FailUnitOperation(component, hardware ? kOIMsgNoHWLibrary : kOIMsgNoLibrary, OI_E_DOESNTEXIST);
    OpenIF* scope = component.GetScope();
    if (scope != nullptr)
        scope->SetUnitInWork(unit);
    if (!component.IsSourceCodeForm() && GetOIProjectModel().IsProtectionLocked(unit))
        return FailUnitOperation(component, hardware ? kOIMsgHWLibraryProtected : kOIMsgUnitProtectedRead,
                                 E_ACCESSDENIED);
    HRESULT result = component.CheckProjectPermission();
    if (SUCCEEDED(result))
        result = component.CheckReserved(GetOIProjectModel().GetReservable(unit));
    if (FAILED(result))
        return result;
    if (!component.IsSourceCodeForm()) {
        CString text;
        result = ReserveUnitForChange(unit, text);
        if (FAILED(result)) {
            component.SetResult(E_FAIL);
            component.SetMessage(text);
            return result;
        }
    }
    if (state != "Open" && state != "Closed" && state != "Released")
        return FailUnitOperation(component, kOIMsgBadState, OI_E_STATE);
    const int32_t newState = TextToState(state);
    if (unit->GetState() == kUnitReleased || unit->GetState() == newState) {
        const bool reopenAllowed = scope != nullptr && (GetOIUnitStorage().IsWithoutTransactions() ||
                                                        (hardware && scope->IsHWTypeFileUpdateAllowed()));
        if (unit->GetState() != kUnitReleased || newState != kUnitOpen || !reopenAllowed)
            return FailUnitOperation(component, kOIMsgBadState, OI_E_STATE);
        unit->SetState(kUnitOpen);
        result = component.BeginOperation(false);
        if (FAILED(result))
            return result;
        CString error;
        const HRESULT written = GetOIUnitStorage().WriteUnitState(unit, error);
        const HRESULT ended = component.EndOperation();
        scope->SetUnitInWork(nullptr);
        return FAILED(written) ? FailUnitStorage(component, written, error) : ended;
    }
    if (newState == kUnitReleased && !hardware)
        for (LibraryRef* ref = static_cast<LibraryUnit*>(unit)->FirstLibraryReference(); ref != nullptr;
             ref = static_cast<LibraryRef*>(SuccElem(ref))) {
            ref->EnsureResolved();
            if (ref->GetTarget() == nullptr || ref->GetTarget()->GetState() != kUnitReleased)
                return FailUnitOperation(component, kOIMsgConnectedNotReleased, OI_E_STATE);
        }
    unit->SetState(newState);
    ReportOIUnitChange(unit);
    return S_OK;
}

} // namespace

HRESULT NewLibrary(OpenIF* scope, const CString& name, const CString&, const CString& guidText) {
    return RunOIOperation<OILibrary>(
        scope, [&](OILibrary& component) { return CreateUnit(component, name, guidText, false); });
}

HRESULT NewHardwareLibrary(OpenIF* scope, const CString& name, const CString&, const CString& guidText) {
    return RunOIOperation<OIHWLibrary>(
        scope, [&](OIHWLibrary& component) { return CreateUnit(component, name, guidText, true); });
}

HRESULT RenameLibrary(OpenIF* scope, const CString& name, const CString& newName) {
    return RunOIOperation<OILibrary>(scope, [&](OILibrary& component) {
        return RenameUnit(component, FindLibraryByName(name), newName, false);
    });
}

HRESULT RenameHardwareLibrary(OpenIF* scope, const CString& name, const CString& newName) {
    return RunOIOperation<OIHWLibrary>(scope, [&](OIHWLibrary& component) {
        return RenameUnit(component, FindHWLibraryByName(name), newName, true);
    });
}

HRESULT SetLibraryState(OpenIF* scope, LibraryUnit* library, const CString& state) {
    return RunOIOperation<OILibrary>(
        scope, [&](OILibrary& component) { return SetUnitState(component, library, state, false); });
}

HRESULT SetHardwareLibraryState(OpenIF* scope, HWLibraryUnit* library, const CString& state) {
    return RunOIOperation<OIHWLibrary>(
        scope, [&](OIHWLibrary& component) { return SetUnitState(component, library, state, true); });
}

HRESULT SetLibraryVersion(OpenIF* scope, const CString& name, int32_t major, int32_t minor,
                          int32_t revision) {
    return RunOIOperation<OILibrary>(scope, [&](OILibrary& component) -> HRESULT {
        LibraryUnit* library = FindLibraryByName(name);
        if (library == nullptr)
            return FailUnitOperation(component, kOIMsgNoLibrary, OI_E_DOESNTEXIST);
        return SetUnitVersion(component, library, major, minor, revision);
    });
}

HRESULT SetHardwareLibraryVersion(OpenIF* scope, const CString& name, int32_t major, int32_t minor,
                                  int32_t revision) {
    return RunOIOperation<OIHWLibrary>(scope, [&](OIHWLibrary& component) -> HRESULT {
        HWLibraryUnit* library = FindHWLibraryByName(name);
        if (library == nullptr)
            return FailUnitOperation(component, kOIMsgNoHWLibrary, OI_E_DOESNTEXIST);
        return SetUnitVersion(component, library, major, minor, revision);
    });
}

HRESULT SetUnitVersion(OIComponent& component, FileOrganizationUnit* unit, int32_t major, int32_t minor,
                       int32_t revision) {
    if (OpenIF* scope = component.GetScope())
        scope->SetUnitInWork(unit);
    if (unit == nullptr)
        return FailUnitOperation(component, kOIMsgNoUnit, OI_E_DOESNTEXIST);
    const bool hardware = unit->IsHWLibraryUnit();
    if (!hardware && IsSystemLib(static_cast<SourceCodeUnit*>(unit)))
        return FailUnitOperation(component, kOIMsgSystemLibraryVersion, OI_E_PATH);
    HRESULT result = CheckUnitAndProject(component, unit);
    if (FAILED(result))
        return result;
    const CVersion oldVersion = unit->GetVersion();
    const CVersion newVersion(major, minor, revision);
    if (!(newVersion > oldVersion))
        return FailUnitOperation(component, kOIMsgVersionNotHigher, OI_E_VERSION);
    if (!IsValidVersion(newVersion))
        return FailUnitOperation(component, kOIMsgBadVersion, OI_E_VERSION);
    const CString name = unit->GetName();
    const bool present = hardware ? CurrentProject->FindHWLibraryByNameAndVersion(name, newVersion) != nullptr
                                  : CurrentProject->FindLibraryByNameAndVersion(name, newVersion) != nullptr;
    if (present)
        return FailUnitOperation(component, kOIMsgVersionExists, OI_E_VERSION);
    OIUnitStorage& storage = GetOIUnitStorage();
    CString error;
    bool exists = false;
    const HRESULT asked = storage.LibraryNameAndVersionExists(name, newVersion, exists, error);
    if (FAILED(asked))
        return FailUnitStorage(component, asked, error);
    if (exists)
        return FailUnitOperation(component, kOIMsgVersionExists, OI_E_VERSION);

    std::vector<SourceCodeUnit*> users;
    if (!hardware)
        CollectUsers(name, oldVersion, users);
    MoveReferences(*unit, oldVersion, newVersion);
    unit->SetVersion(newVersion);
    if (hardware) {
        CurrentProject->SortHWLibraries();
    } else {
        CurrentProject->SortLibraries();
        CollectUsers(name, newVersion, users);
        for (SourceCodeUnit* user : users) {
            user->BuildObjectStruct(1);
            CheckOIUnitPOUTypes(user);
            ReportOIUnitChange(user);
        }
    }
    const HRESULT renamed = storage.RenameUnitDocuments(unit, name, oldVersion, error);
    if (FAILED(renamed)) {
        MoveReferences(*unit, newVersion, oldVersion);
        unit->SetVersion(oldVersion);
        if (hardware)
            CurrentProject->SortHWLibraries();
        else
            CurrentProject->SortLibraries();
        return FailUnitStorage(component, renamed, error);
    }
    ReportOIUnitChange(CurrentProject);
    return S_OK;
}
