#include "source/ApplicationLayer/OpenInterface/Units/oi_folder_moves.h"

#include "runtime/base/guid.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component_classes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_name_checks.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_project_model.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_stored_units.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Paths/oi_paths.h"
#include "source/ApplicationLayer/OpenInterface/Settings/oi_settings_services.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_project_operations.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_helpers.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_lookups.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_storage.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_texts.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_folder.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/CtrlObjects/ModApplic/versioned_name.h"

namespace {

constexpr uint32_t kOIMsgEmptyApplicationName = 21031;
constexpr uint32_t kOIMsgFolderIntoItself = 21133;

// The GUID the storage files a move under: the folder's own, the project's for a folder without one.
GUID StorageGuidOf(const SimpleFolder* folder, FileOrganizationUnit* unit) {
    GUID guid = folder->GetGUID();
    if (GuidIsNull(guid))
        unit->GetGUID(guid);
    return guid;
}

// A folder path below the root (empty: the root) or a folder's GUID text.
SimpleFolder* ResolveDestination(int32_t typeOfFolder, const CString& path) {
    FileOrganizationUnit* unit = nullptr;
    SimpleFolder* folder = nullptr;
    ResolveFolderPath(typeOfFolder, path, unit, folder);
    return folder;
}

ApplicationUnit* FindApplicationByGuidOrName(const CString& argument, const CString& name) {
    GUID guid{};
    if (ParseGuidText(argument, guid) && !GuidIsNull(guid)) {
        for (FileOrganizationUnit* unit = CurrentProject->FirstApplication(); unit != nullptr;
             unit = unit->NextInList()) {
            GUID own{};
            unit->GetGUID(own);
            if (own == guid)
                return static_cast<ApplicationUnit*>(unit);
        }
    }
    return CurrentProject->GetApplication(name.GetString());
}

} // namespace

HRESULT MoveFolder(OpenIF* scope, int32_t typeOfFolder, const CString& folderPath,
                   const CString& destinationFolderPath) {
    return RunOIOperation<OIFolder>(scope, [&](OIFolder& component) -> HRESULT {
        FileOrganizationUnit* unit = nullptr;
        SimpleFolder* folder = nullptr;
        ResolveFolderPath(typeOfFolder, folderPath, unit, folder);
        if (unit == nullptr)
            return FailUnitOperation(component, kOIMsgUnitMissing, OI_E_DOESNTEXIST);
        if (folder == nullptr)
            return FailUnitOperation(component, kOIMsgNoFolder, OI_E_DOESNTEXIST);
        HRESULT result = CheckUnitChange(component, unit);
        if (FAILED(result))
            return result;
        SimpleFolder* destination = ResolveDestination(typeOfFolder, destinationFolderPath);
        if (destination == nullptr)
            return FailUnitOperation(component, kOIMsgNoParentFolder, OI_E_PATH);
        SimpleFolder* formerParent = folder->GetParent();
        if (formerParent == destination)
            return S_OK;
        const CString name = folder->GetName();
        if (formerParent == nullptr || !destination->AdoptSubFolder(folder)) {
            if (!destination->HasEntry(name))
                return FailUnitOperation(component, kOIMsgFolderIntoItself, OI_E_PATH);
            return FailUnitOperation(component,
                                     destination->FindSubFolder(name) != nullptr ? kOIMsgFolderNameUsed
                                                                                 : kOIMsgApplicationExists,
                                     OI_E_NAME_CONFLICT);
        }
        CString error;
        result = GetOISettingsServices().MoveFolderItem(unit, typeOfFolder == OI_APPLICATIONFOLDER,
                                                        folder->GetGUID(), name,
                                                        StorageGuidOf(destination, unit), error);
        if (FAILED(result)) {
            // The model follows the storage: the folder goes back where it was.
            formerParent->AdoptSubFolder(folder);
            return FailUnitStorage(component, result, error);
        }
        ReportOIUnitChange(unit);
        return S_OK;
    });
}

HRESULT MoveFolderObject(OpenIF* scope, int32_t typeOfFolder, const CString& objectName,
                         const CString& destinationFolderPath) {
    return RunOIOperation<OIFolder>(scope, [&](OIFolder& component) -> HRESULT {
        CString name = LastPathItem(objectName);
        if (name.IsEmpty())
            name = objectName;
        if (name.IsEmpty())
            return FailUnitOperation(component, kOIMsgBadName, OI_E_NAME);
        if (typeOfFolder != OI_APPLICATIONFOLDER)
            return FailUnitOperation(component, kOIMsgBadName, OI_E_DOESNTEXIST);
        ApplicationUnit* application =
            IsProjectLoaded() ? FindApplicationByGuidOrName(objectName, name) : nullptr;
        if (application == nullptr)
            return FailUnitOperation(component, kOIMsgNoApplication, OI_E_DOESNTEXIST);
        HRESULT result = CheckUnitChange(component, CurrentProject);
        if (FAILED(result))
            return result;
        auto* destination =
            static_cast<ApplicationFolder*>(ResolveDestination(typeOfFolder, destinationFolderPath));
        if (destination == nullptr)
            return FailUnitOperation(component, kOIMsgNoParentFolder, OI_E_PATH);
        ApplicationFolder* current = application->GetFolder();
        if (current == destination)
            return S_OK;
        const CString listedName = destination->GetItemName(application);
        if (destination->FindSubFolder(listedName) != nullptr)
            return FailUnitOperation(component, kOIMsgFolderNameUsed, OI_E_NAME_CONFLICT);
        if (current != nullptr)
            current->RemoveItem(application);
        destination->AddItem(application);
        GUID guid{};
        application->GetGUID(guid);
        CString error;
        result = GetOISettingsServices().MoveFolderItem(CurrentProject, false, guid, application->GetName(),
                                                        StorageGuidOf(destination, CurrentProject), error);
        if (FAILED(result)) {
            destination->RemoveItem(application);
            if (current != nullptr)
                current->AddItem(application);
            return FailUnitStorage(component, result, error);
        }
        ReportOIUnitChange(CurrentProject);
        return S_OK;
    });
}

HRESULT NewApplication(OpenIF* scope, const CString& applicationName, const CString& directoryPath,
                       const CString& guidText, const CString& templateName) {
    (void)directoryPath;
    return RunOIOperation<OIApplication>(scope, [&](OIApplication& component) -> HRESULT {
        const bool sourceForm = component.IsSourceCodeForm();
        if (!sourceForm) {
            const HRESULT permitted = component.CheckProjectPermission();
            if (FAILED(permitted))
                return permitted;
        }
        if (!IsProjectLoaded())
            return FailUnitOperation(component, kOIMsgNoObject, E_POINTER);
        if (!sourceForm && FAILED(component.CheckReserved(GetOIProjectModel().GetReservable(CurrentProject))))
            return FailUnitOperation(component, kOIMsgNotReserved, OI_E_RESERVATION);
        CStringArray items;
        SplitPathItems(applicationName, items);
        CString name = items.empty() ? CString() : items.back();
        if (!items.empty())
            items.pop_back();
        CVersion version(1, 0, 0);
        const bool versioned = IsVersionedName(name);
        if (versioned)
            version = SplitVersionedName(name);
        if (!IsValidObjectName(name))
            return FailUnitOperation(component, kOIMsgEmptyApplicationName, OI_E_NAME);
        const bool free = versioned ? IsNameFreeForUnit(name, version) : IsUnitNameFree(name);
        if (!free)
            return FailUnitOperation(component,
                                     CurrentProject->GetApplication(name.GetString()) != nullptr
                                         ? kOIMsgApplicationExists
                                         : kOIMsgLibraryExists,
                                     OI_E_ALREADYEXIST);
        OISettingsServices& services = GetOISettingsServices();
        CString error;
        const bool inScope = scope != nullptr && scope->GetNestingLevel() > 0;
        if (!(inScope && GetOIStoredUnits().IsAttached())) {
            bool stored = false;
            const HRESULT asked = services.UnitNameStored(name, stored, error);
            if (FAILED(asked))
                return FailUnitStorage(component, asked, error);
            if (stored)
                return FailUnitOperation(component, kOIMsgLibraryExists, OI_E_ALREADYEXIST);
        }
        FileOrganizationUnit* unit = nullptr;
        SimpleFolder* folder = nullptr;
        ResolveFolderPath(OI_APPLICATIONFOLDER, JoinPathItems(items), unit, folder);
        if (folder == nullptr)
            return FailUnitOperation(component, kOIMsgNoParentFolder, OI_E_PATH);
        if (folder->HasEntry(name))
            return FailUnitOperation(component, kOIMsgFolderNameUsed, OI_E_ALREADYEXIST);
        GUID guid{};
        ParseGuidText(guidText, guid);
        const HRESULT created = services.NewApplication(name, version, CurrentProject->GetDirectory(), guid,
                                                        templateName, folder, error);
        return FAILED(created) ? FailUnitStorage(component, created, error) : S_OK;
    });
}
