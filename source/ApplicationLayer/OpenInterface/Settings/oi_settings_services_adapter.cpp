// The storage's part of what the settings commands, the folder moves and new applications ask for;
// the distribution, navigation, audit trail and user interface keep the built-in answers until they
// register their own.

#include "source/ApplicationLayer/OpenInterface/Frame/oi_storage_adapter.h"

#include "source/ApplicationLayer/OpenInterface/Frame/oi_engine_call.h"
#include "source/ApplicationLayer/OpenInterface/Settings/oi_settings_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/source_storage.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/source_storage_impl.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/source_storage_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/CtrlObjects/ModApplic/version.h"

namespace TavSourceCodeStorage {

namespace {

constexpr char kNoProject[] = "No project is loaded.";

ISourceStorage& Storage() {
    return *SourceStorageImpl::Instance();
}

HRESULT WithoutProject(CString& error) {
    error = kNoProject;
    return E_POINTER;
}

class StorageSettingsServices final : public OISettingsServices {
public:
    HRESULT RefreshProject(CString& error) override {
        if (CurrentProject == nullptr)
            return WithoutProject(error);
        return CallEngine(error, [](ISourceStorageRaw& raw) { raw.RefreshProject(CurrentProject); });
    }
    HRESULT RefreshUnit(FileOrganizationUnit* unit, CString& error) override {
        return StorageResultWithText(Storage().RefreshUnit(unit), error);
    }
    HRESULT ExportLibraries(const CString& folder, bool internal, CString& error) override {
        if (CurrentProject == nullptr)
            return WithoutProject(error);
        return CallEngine(error,
                          [&](ISourceStorageRaw& raw) { raw.ExportLibraries(CurrentProject, folder, internal); });
    }
    HRESULT ExportHWLibraries(const CString& folder, bool internal, bool highIntegrity, CString& error) override {
        if (CurrentProject == nullptr)
            return WithoutProject(error);
        return CallEngine(error, [&](ISourceStorageRaw& raw) {
            raw.ExportHWLibraries(CurrentProject, folder, internal, highIntegrity);
        });
    }
    HRESULT MarkHWLibraryInternal(HWLibraryUnit* library, CString& error) override {
        if (library == nullptr)
            return E_INVALIDARG;
        return CallEngine(error, [&](ISourceStorageRaw& raw) {
            raw.RefreshHWLibrary(library);
            if (library->IsInstallationLibrary())
                return;
            library->SetInstallationLibrary(true);
            raw.WriteHWLibrary(library, false);
        });
    }
    HRESULT DeleteCentralUnit(const char* kind, const CString& name, CString& error) override {
        return StorageResultWithText(SourceStorageServices::DeleteStoredUnitByName(kind, name), error);
    }
    HRESULT DumpDirtyTable(const CString& text, CString&) override {
        SourceStorageServices::DumpDirtyTable(text);
        return S_OK;
    }
    // A failed write cancels the transaction and keeps the write's own code and text.
    HRESULT WriteProjectInTransaction(CString& error) override {
        if (CurrentProject == nullptr)
            return WithoutProject(error);
        HRESULT result = SourceStorageServices::CreateTransaction();
        if (FAILED(result))
            return StorageResultWithText(result, error);
        result = StorageResultWithText(Storage().WriteProject(CurrentProject, true), error);
        if (FAILED(result)) {
            SourceStorageServices::CancelStorageTransaction();
            return result;
        }
        return StorageResultWithText(SourceStorageServices::CommitStorageTransaction(), error);
    }
    HRESULT WriteProject(CString& error) override {
        if (CurrentProject == nullptr)
            return WithoutProject(error);
        return StorageResultWithText(Storage().WriteProject(CurrentProject, true), error);
    }
    // A moved application folder is kind 1 to the engine, which then stores its new parent's order.
    HRESULT MoveFolderItem(FileOrganizationUnit* unit, bool folder, const GUID& item, const CString& name,
                           const GUID& destination, CString& error) override {
        constexpr int32_t kApplicationFolder = 1;
        constexpr int32_t kApplication = 0;
        return CallEngine(error, [&](ISourceStorageRaw& raw) {
            raw.MoveFolderItem(unit, folder ? kApplicationFolder : kApplication, item, name, destination);
        });
    }
    // Applications and libraries share the names the central storage knows.
    HRESULT UnitNameStored(const CString& name, bool& stored, CString&) override {
        stored = SourceStorageServices::LibraryNameExistsInVorl(name);
        return S_OK;
    }
    // The engine makes the application under the plain name; a version given with it is the
    // application's own and is written with its document.
    HRESULT NewApplication(const CString& name, const CVersion& version, const CString& directory,
                           const GUID& guid, const CString& templateName, SimpleFolder* folder,
                           CString& error) override {
        if (CurrentProject == nullptr)
            return WithoutProject(error);
        HRESULT result =
            StorageResultWithText(Storage().NewApplication(name, directory, guid, folder, templateName), error);
        if (FAILED(result))
            return result;
        ApplicationUnit* created = CurrentProject->GetApplication(name.GetString());
        if (created == nullptr || created->GetVersion() == version)
            return result;
        created->SetVersion(version);
        return StorageResultWithText(Storage().WriteUnit(created, false), error);
    }

    void ApplyDownloadConfiguration(const CString& document) override {
        BuiltInOISettingsServices().ApplyDownloadConfiguration(document);
    }
    HRESULT DownloadLoopCheckController(ControlSystem* controller, CString& error) override {
        return BuiltInOISettingsServices().DownloadLoopCheckController(controller, error);
    }
    HRESULT CreateNavigationFile(ControlSystem* controller, CString& error) override {
        return BuiltInOISettingsServices().CreateNavigationFile(controller, error);
    }
    void RecordAuditEvent(int32_t kind, const CString& parameters) override {
        BuiltInOISettingsServices().RecordAuditEvent(kind, parameters);
    }
    bool IsModalDialogStateActive() override { return BuiltInOISettingsServices().IsModalDialogStateActive(); }
    void MinimizeProjectExplorer() override { BuiltInOISettingsServices().MinimizeProjectExplorer(); }
};

} // namespace

OISettingsServices& SettingsServicesForOpenInterface() {
    static StorageSettingsServices services;
    return services;
}

} // namespace TavSourceCodeStorage
