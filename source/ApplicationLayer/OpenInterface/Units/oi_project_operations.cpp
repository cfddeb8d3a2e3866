#include "source/ApplicationLayer/OpenInterface/Units/oi_project_operations.h"

#include "platform/os/hook_ledger.h"
#include "runtime/system/files/file_utility.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_declaration_operations.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component_classes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_name_checks.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_project_model.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Paths/oi_paths.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_helpers.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_storage.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_texts.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_folder.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

#include <string>

namespace {

// The code the storage reports for a project it could not read.
constexpr HRESULT kProjectUnreadable = static_cast<HRESULT>(0x8004ABB1u);

class NoProjectServices final : public OIProjectServices {
public:
    void FilterTemplates(std::vector<CString>& templates) override { templates.clear(); }
    HRESULT ProjectExists(const CString&, const GUID&, bool& exists, CString&) override {
        exists = false;
        return S_OK;
    }
    HRESULT CreateProject(const CString&, const CString&, const GUID&, const CString&,
                          CString& error) override {
        return Refuse(error);
    }
    HRESULT ReadProject(const CString&, const GUID&, CString& error) override { return Refuse(error); }
    void ReloadSystemParts() override {}
    HRESULT StoreNewFolder(FileOrganizationUnit*, bool, SimpleFolder*, CString& error) override {
        return Refuse(error);
    }
    HRESULT StoreFolderName(SimpleFolder*, FileOrganizationUnit*, bool, CString& error) override {
        return Refuse(error);
    }

private:
    static HRESULT Refuse(CString& error) {
        error = "No project storage is registered.";
        return E_NOTIMPL;
    }
};

NoProjectServices gNoProjectServices;
OIProjectServices* gProjectServices = nullptr;

// The message document of the output pane's "Messages" bucket.
void ModeMessages(const OIComponent& component, std::u16string& messages) {
    MessageBucket* bucket = GetOIProjectServices().GetMessagesBucket();
    MessageBucket empty;
    messages = OIMessageDocument(bucket != nullptr ? *bucket : empty, component.GetNamespace());
}

template <class Command> HRESULT RunModeCommand(OpenIF* scope, std::u16string* messages, Command command) {
    return RunOIOperation<OIModeChange>(scope, [&](OIModeChange& component) -> HRESULT {
        const HRESULT checked = component.CheckMessagesArgument(messages);
        if (FAILED(checked))
            return checked;
        OIProjectModel& model = GetOIProjectModel();
        model.ClearSystemOperationError();
        model.SetAutomationCallActive(true);
        command();
        if (CurrentProject != nullptr)
            ReportOIUnitChange(CurrentProject);
        GetOIProjectServices().UpdateMainWindowTitle();
        model.SetAutomationCallActive(false);
        ModeMessages(component, *messages);
        return S_OK;
    });
}

HRESULT CheckFolderName(OIComponent& component, const CString& name) {
    if (name.IsEmpty())
        return FailUnitOperation(component, kOIMsgBadName, OI_E_NAME);
    if (!IsValidObjectName(name, true))
        return FailUnitOperation(component, kOIMsgBadFolderName, OI_E_NAME);
    return S_OK;
}

bool HasEntryNamed(const SimpleFolder* folder, const CString& name) {
    return folder != nullptr && folder->HasEntry(name);
}

} // namespace

OIProjectServices::~OIProjectServices() = default;

void SetOIProjectServices(OIProjectServices* services) {
    NoteHookSlot("SetOIProjectServices", services != nullptr);
    gProjectServices = services;
}

OIProjectServices& GetOIProjectServices() {
    return gProjectServices != nullptr ? *gProjectServices : gNoProjectServices;
}

HRESULT NewProject(OpenIF* scope, const CString& name, const CString&, const CString& guidText,
                   const CString& templateName) {
    return RunOIOperation<OIProject>(scope, [&](OIProject& component) -> HRESULT {
        OIProjectServices& services = GetOIProjectServices();
        CString chosen = templateName;
        if (chosen.IsEmpty())
            chosen = "EmptyProject";
        else if (chosen == "VexonM_HighIntegrity")
            chosen = "VexonM_HighIntegrity_QT541";
        std::vector<CString> templates{chosen};
        services.FilterTemplates(templates);
        if (templates.empty())
            return FailUnitOperation(component, kOIMsgNoTemplate, OI_E_NAME);
        if (!IsValidObjectName(name))
            return FailUnitOperation(component, kOIMsgBadProjectName, OI_E_NAME);
        GUID guid{};
        ParseGuidText(guidText, guid);
        bool exists = false;
        CString error;
        HRESULT result = services.ProjectExists(name, guid, exists, error);
        if (FAILED(result))
            return FailUnitStorage(component, result, error);
        if (exists)
            return FailUnitOperation(component, kOIMsgProjectExists, OI_E_ALREADYEXIST);
        const CString folder = FileUtility::mergePaths(
            FileUtility::mergePaths(FileUtility::getDefaultDirectory(), "Projects\\"), name + "\\");
        FileUtility::createDirectory(folder);
        if (IsProjectLoaded())
            services.ReloadSystemParts();
        result = services.CreateProject(name, folder, guid, chosen, error);
        if (FAILED(result)) {
            services.ReloadSystemParts();
            return FailUnitStorage(component, result, error);
        }
        if (CurrentProject != nullptr)
            ReportOIUnitChange(CurrentProject);
        return S_OK;
    });
}

HRESULT OpenProject(OpenIF* scope, const CString& project) {
    return RunOIOperation<OIProject>(scope, [&](OIProject& component) -> HRESULT {
        OIProjectServices& services = GetOIProjectServices();
        if (IsProjectLoaded())
            services.ReloadSystemParts();
        GUID guid{};
        const bool byGuid = GuidFromString(project.str(), &guid) && !GuidIsNull(guid);
        CString error;
        const HRESULT result = services.ReadProject(byGuid ? CString() : project, guid, error);
        if (SUCCEEDED(result))
            return S_OK;
        if (result == kProjectUnreadable) {
            services.ReloadSystemParts();
            component.SetError(kOIMsgProjectNotOpened);
            return MapStorageError(result);
        }
        return FailUnitStorage(component, result, error);
    });
}

HRESULT Online(OpenIF* scope, bool* isOnline, std::u16string* messages) {
    OIProjectServices& services = GetOIProjectServices();
    const HRESULT result = RunModeCommand(scope, messages, [&] { services.GoOnline(); });
    if (SUCCEEDED(result) && isOnline != nullptr)
        *isOnline = services.IsOnline();
    return result;
}

HRESULT TestMode(OpenIF* scope, bool* isTestMode, std::u16string* messages) {
    OIProjectServices& services = GetOIProjectServices();
    const HRESULT result = RunModeCommand(scope, messages, [&] { services.GoTestMode(); });
    if (SUCCEEDED(result) && isTestMode != nullptr)
        *isTestMode = services.IsSimulate();
    return result;
}

HRESULT Offline(OpenIF* scope, std::u16string* messages) {
    OIProjectServices& services = GetOIProjectServices();
    return RunModeCommand(scope, messages, [&] {
        if (services.IsSimulate())
            services.StopTestMode();
        else if (services.IsOnline())
            services.GoOffline();
    });
}

void ResolveFolderPath(int32_t kind, const CString& path, FileOrganizationUnit*& unit,
                       SimpleFolder*& folder) {
    unit = nullptr;
    folder = nullptr;
    if (kind != OI_APPLICATIONFOLDER || !IsProjectLoaded())
        return;
    unit = CurrentProject;
    SimpleFolder* root = CurrentProject->GetRootFolder();
    if (root == nullptr)
        return;
    GUID guid{};
    if (ParseGuidText(path, guid)) {
        folder = root->GetGUID() == guid ? root : root->FindFolderByGUID(guid);
        return;
    }
    folder = FindFolderByPath(root, path);
}

SimpleFolder* FindFolderByPath(SimpleFolder* root, const CString& path) {
    SimpleFolder* folder = root;
    CStringArray items;
    if (!path.IsEmpty())
        SplitPathItems(path, items);
    for (const CString& item : items) {
        if (folder == nullptr)
            break;
        folder = folder->FindSubFolder(item);
    }
    return folder;
}

HRESULT NewFolder(OpenIF* scope, int32_t kind, const CString& name, const CString& parentPath,
                  const CString& guidText) {
    return RunOIOperation<OIFolder>(scope, [&](OIFolder& component) -> HRESULT {
        FileOrganizationUnit* unit = nullptr;
        SimpleFolder* parent = nullptr;
        ResolveFolderPath(kind, parentPath, unit, parent);
        if (unit == nullptr)
            return FailUnitOperation(component, kOIMsgUnitMissing, OI_E_DOESNTEXIST);
        if (parent == nullptr)
            return FailUnitOperation(component, kOIMsgNoParentFolder, OI_E_PATH);
        HRESULT result = CheckUnitChange(component, unit);
        if (SUCCEEDED(result))
            result = CheckFolderName(component, name);
        if (FAILED(result))
            return result;
        SimpleFolder* created = nullptr;
        if (guidText.IsEmpty()) {
            created = parent->AddSubFolder(name);
        } else {
            GUID guid{};
            if (!ParseGuidText(guidText, guid) || GuidIsNull(guid))
                return FailUnitOperation(component, kOIMsgBadGuid, OI_E_GUID);
            created = parent->AddSubFolderWithGUID(name, guid);
        }
        if (created == nullptr) {
            if (HasEntryNamed(parent, name))
                component.SetError(kOIMsgFolderNameUsed);
            else if (kind == OI_APPLICATIONFOLDER)
                component.SetError(kOIMsgApplicationExists);
            return OI_E_ALREADYEXIST;
        }
        CString error;
        result = GetOIProjectServices().StoreNewFolder(unit, kind == OI_APPLICATIONFOLDER, created, error);
        if (FAILED(result))
            return FailUnitStorage(component, result, error);
        ReportOIUnitChange(unit);
        return S_OK;
    });
}

HRESULT RenameFolder(OpenIF* scope, int32_t kind, const CString& path, const CString& newName) {
    return RunOIOperation<OIFolder>(scope, [&](OIFolder& component) -> HRESULT {
        FileOrganizationUnit* unit = nullptr;
        SimpleFolder* folder = nullptr;
        ResolveFolderPath(kind, path, unit, folder);
        if (unit == nullptr)
            return FailUnitOperation(component, kOIMsgUnitMissing, OI_E_DOESNTEXIST);
        if (folder == nullptr)
            return FailUnitOperation(component, kOIMsgNoFolder, OI_E_DOESNTEXIST);
        HRESULT result = CheckUnitChange(component, unit);
        if (SUCCEEDED(result))
            result = CheckFolderName(component, newName);
        if (FAILED(result))
            return result;
        const CString oldName = folder->GetName();
        if (!folder->Rename(newName)) {
            if (HasEntryNamed(folder->GetParent(), newName))
                component.SetError(kOIMsgFolderNameUsed);
            else if (kind == OI_APPLICATIONFOLDER)
                component.SetError(kOIMsgApplicationExists);
            return OI_E_NAME_CONFLICT;
        }
        CString error;
        result = GetOIProjectServices().StoreFolderName(folder, unit, kind == OI_APPLICATIONFOLDER, error);
        if (FAILED(result)) {
            folder->Rename(oldName);
            return FailUnitStorage(component, result, error);
        }
        ReportOIUnitChange(unit);
        return S_OK;
    });
}
