#include "source/ApplicationLayer/OpenInterface/UnitOperations/oi_unit_delete_operations.h"

#include "source/ApplicationLayer/OpenInterface/Frame/oi_component_classes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_project_model.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_storage_calls.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_storage_services.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_stored_units.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_task_model.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Paths/oi_paths.h"
#include "source/ApplicationLayer/OpenInterface/UnitOperations/oi_unit_change_texts.h"
#include "source/ApplicationLayer/OpenInterface/UnitOperations/oi_unit_operation_helpers.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_project_operations.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_helpers.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_lookups.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_storage.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_texts.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_folder.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/controller_hardware.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

#include <algorithm>
#include <vector>

namespace {

// A unit the client names but the project has not loaded may still be stored: with the platform
// storage attached, its delete is the storage's affair.
bool MayBeStoredOnly(const OpenIF* scope) {
    return scope != nullptr && GetOIStoredUnits().IsAttached();
}

// The project's own deletes run as for an automation client: no dialog, errors only recorded.
template <class Delete> bool RunProjectDelete(Delete&& remove) {
    OIProjectModel& model = GetOIProjectModel();
    model.SetAutomationCallActive(true);
    const bool done = remove();
    model.SetAutomationCallActive(false);
    return done;
}

bool DeleteApplicationFromProject(ApplicationUnit* application) {
    return SUCCEEDED(CurrentProject->DeleteApplication(application)) && application == nullptr;
}

std::vector<ControlSystem*> Controllers() {
    std::vector<ControlSystem*> controllers;
    for (ControlSystem* controller = CurrentProject->FirstControlSystem(); controller != nullptr;
         controller = static_cast<ControlSystem*>(controller->NextInList()))
        controllers.push_back(controller);
    return controllers;
}

// Controllers not loaded drop the connection to an application that is not loaded either, and are
// written again.
HRESULT DropStoredApplicationConnections(OIComponent& component, const CString& name) {
    for (ControlSystem* controller : Controllers()) {
        FOURef* connection = controller->FindApplicationRefByName(name);
        if (connection == nullptr)
            continue;
        controller->RemoveApplicationRef(connection);
        CString error;
        const HRESULT written = GetOIStorageCalls().WriteController(controller, error);
        if (FAILED(written))
            return FailUnitStorage(component, written, error);
    }
    ReportOIUnitChange(CurrentProject);
    return S_OK;
}

void CollectFolderApplications(SimpleFolder* folder, std::vector<ApplicationUnit*>& applications) {
    for (ApplicationUnit* application : static_cast<ApplicationFolder*>(folder)->GetItems())
        applications.push_back(application);
    for (SimpleFolder* child : folder->GetChildren())
        CollectFolderApplications(child, applications);
}

// The applications of the folder tree and the controllers connected to any of them must be reserved,
// then the applications go.
HRESULT DeleteFolderApplications(OIComponent& component, SimpleFolder* folder) {
    std::vector<ApplicationUnit*> applications;
    CollectFolderApplications(folder, applications);
    OIProjectModel& model = GetOIProjectModel();
    for (ApplicationUnit* application : applications) {
        const HRESULT result = component.CheckReserved(model.GetReservable(application));
        if (FAILED(result))
            return result;
    }
    for (ControlSystem* controller : Controllers()) {
        const bool connected = std::any_of(applications.begin(), applications.end(), [&](ApplicationUnit* a) {
            return controller->FindApplicationRef(a) != nullptr;
        });
        if (!connected)
            continue;
        const HRESULT result = component.CheckReserved(model.GetReservable(controller));
        if (FAILED(result))
            return result;
    }
    const bool done = RunProjectDelete([&] {
        for (ApplicationUnit* application : applications)
            if (!DeleteApplicationFromProject(application))
                return false;
        return true;
    });
    return done ? S_OK : FailUnitOperation(component, kOIMsgApplicationNotDeleted, OI_E_DELETE);
}

} // namespace

HRESULT DeleteApplication(OpenIF* scope, const CString& applicationName) {
    return RunOIOperation<OIApplication>(scope, [&](OIApplication& component) -> HRESULT {
        HRESULT result = CheckProjectChange(component);
        if (FAILED(result))
            return result;
        if (applicationName.IsEmpty())
            return FailUnitOperation(component, kOIMsgNoUnitName, OI_E_NAME);
        CStringArray items;
        SplitPathItems(applicationName, items);
        const CString name = items.empty() ? applicationName : items.back();
        OIProjectModel& model = GetOIProjectModel();
        for (ControlSystem* controller : Controllers()) {
            if (controller->FindApplicationRefByName(name) == nullptr)
                continue;
            result = component.CheckReserved(model.GetReservable(controller));
            if (FAILED(result))
                return result;
        }
        ApplicationUnit* application = FindProjectApplication(name);
        if (application == nullptr) {
            if (MayBeStoredOnly(scope))
                return DropStoredApplicationConnections(component, name);
            return FailUnitOperation(component, kOIMsgNoApplication, OI_E_DOESNTEXIST);
        }
        result = component.CheckReserved(model.GetReservable(application));
        if (FAILED(result))
            return result;
        if (!RunProjectDelete([&] { return DeleteApplicationFromProject(application); }))
            return FailUnitOperation(component, kOIMsgApplicationNotDeleted, OI_E_DELETE);
        return S_OK;
    });
}

HRESULT DeleteController(OpenIF* scope, const CString& controllerName) {
    return RunOIOperation<OIController>(scope, [&](OIController& component) -> HRESULT {
        HRESULT result = CheckProjectChange(component);
        if (FAILED(result))
            return result;
        ControlSystem* controller = FindProjectController(controllerName);
        if (controller == nullptr)
            return MayBeStoredOnly(scope)
                       ? S_OK
                       : FailUnitOperation(component, kOIMsgNoController, OI_E_DOESNTEXIST);
        result = component.CheckReserved(GetOIProjectModel().GetReservable(controller));
        if (FAILED(result))
            return result;
        const bool done = RunProjectDelete(
            [&] { return SUCCEEDED(CurrentProject->DeleteController(controller)) && controller == nullptr; });
        return done ? S_OK : FailUnitOperation(component, kOIMsgControllerNotDeleted, OI_E_DELETE);
    });
}

HRESULT DeleteLibrary(OpenIF* scope, const CString& libraryName) {
    return RunOIOperation<OILibrary>(scope, [&](OILibrary& component) -> HRESULT {
        HRESULT result = CheckProjectChange(component);
        if (FAILED(result))
            return result;
        LibraryUnit* library = FindLibraryByName(libraryName);
        if (library == nullptr)
            return MayBeStoredOnly(scope) ? S_OK
                                          : FailUnitOperation(component, kOIMsgNoLibrary, OI_E_DOESNTEXIST);
        if (library->GetReferenceCount() > 0)
            return FailUnitOperation(component, kOIMsgLibraryHasUsers, OI_E_INUSE);
        // The system library belongs to no project.
        if (library->IsSystemLibrary())
            return FailUnitOperation(component, kOIMsgLibraryNotDeleted, OI_E_DELETE);
        HRESULT stored = S_OK;
        const bool done = RunProjectDelete([&] {
            // A library still in use is never deleted, whoever asks.
            if (library->GetReferenceCount() > 0)
                return false;
            stored = CurrentProject->DeleteLibrary(library);
            return library == nullptr;
        });
        if (!done)
            return FailUnitOperation(component, kOIMsgLibraryNotDeleted, OI_E_DELETE);
        // The project lets the library go even when the storage refused: the refusal is the result,
        // as for hardware libraries.
        return FAILED(stored)
                   ? FailUnitStorage(component, stored, GetOIStorageServices().GetStorageErrorText())
                   : S_OK;
    });
}

HRESULT DeleteHardwareLibrary(OpenIF* scope, const CString& hardwareLibraryName) {
    return RunOIOperation<OIHWLibrary>(scope, [&](OIHWLibrary& component) -> HRESULT {
        HRESULT result = CheckProjectChange(component);
        if (FAILED(result))
            return result;
        HWLibraryUnit* library = FindHWLibraryByName(hardwareLibraryName);
        if (library == nullptr)
            return MayBeStoredOnly(scope) ? S_OK
                                          : FailUnitOperation(component, kOIMsgNoHWLibrary, OI_E_DOESNTEXIST);
        for (ControlSystem* controller : Controllers())
            if (IsUsedInController(*library, *controller))
                return FailUnitOperation(component, kOIMsgHWLibraryInUse, OI_E_INUSE);
        result = component.CheckReserved(GetOIProjectModel().GetReservable(library));
        if (FAILED(result))
            return result;
        CString error;
        const HRESULT deleted = GetOIStorageCalls().DeleteHWLibrary(library, error);
        result = FAILED(deleted) ? FailUnitStorage(component, deleted, error) : S_OK;
        // The library leaves the project also when its stored form could not be deleted.
        CurrentProject->RemoveHWLibrary(library, false);
        ReportOIUnitChange(CurrentProject);
        return result;
    });
}

HRESULT DeleteFolder(OpenIF* scope, int32_t typeOfFolder, const CString& folderPath) {
    return RunOIOperation<OIFolder>(scope, [&](OIFolder& component) -> HRESULT {
        if (folderPath.IsEmpty())
            return FailUnitOperation(component, kOIMsgBadName, OI_E_NAME);
        FileOrganizationUnit* unit = nullptr;
        SimpleFolder* folder = nullptr;
        ResolveFolderPath(typeOfFolder, folderPath, unit, folder);
        if (unit == nullptr)
            return FailUnitOperation(component, kOIMsgUnitMissing, OI_E_DOESNTEXIST);
        if (folder == nullptr)
            return FailUnitOperation(component, kOIMsgNoFolder, OI_E_DOESNTEXIST);
        // The root folder (named by its GUID) holds the project's applications and stays.
        SimpleFolder* parent = folder->GetParent();
        if (parent == nullptr)
            return FailUnitOperation(component, kOIMsgBadPath, OI_E_PATH);
        HRESULT result = CheckUnitChange(component, unit);
        if (FAILED(result))
            return result;
        if (typeOfFolder == OI_APPLICATIONFOLDER) {
            result = DeleteFolderApplications(component, folder);
            if (FAILED(result))
                return result;
        }
        CString error;
        const HRESULT deleted = GetOIStorageCalls().DeleteFolder(folder, unit, error);
        result = FAILED(deleted) ? FailUnitStorage(component, deleted, error) : S_OK;
        parent->DeleteSubFolder(&folder);
        ReportOIUnitChange(unit);
        return result;
    });
}

HRESULT DeleteTask(OpenIF* scope, const CString& taskPath) {
    return RunOIOperation<OITask>(scope, [&](OITask& component) -> HRESULT {
        CStringArray items;
        SplitPathItems(taskPath, items);
        ControlSystem* controller = items.size() == 2 ? FindProjectController(items[0]) : nullptr;
        if (controller == nullptr)
            return FailUnitOperation(component, kOIMsgBadPath, OI_E_PATH);
        HRESULT result = component.CheckUnitReservedForChange(controller);
        if (SUCCEEDED(result))
            result = component.CheckReserved(GetOIProjectModel().GetReservable(controller));
        if (FAILED(result))
            return result;
        if (scope != nullptr)
            scope->SetUnitInWork(controller);
        OITaskModel& tasks = GetOITaskModel();
        if (tasks.FindTaskByName(controller, items[1]) == nullptr)
            return FailUnitOperation(component, kOIMsgTaskNotDeleted, OI_E_DOESNTEXIST);
        tasks.DeleteTask(controller, items[1]);
        // The task editor keeps a task that something still uses.
        if (tasks.FindTaskByName(controller, items[1]) != nullptr)
            return FailUnitOperation(component, kOIMsgTaskNotDeleted, OI_E_DELETE);
        return S_OK;
    });
}
