#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/storage_environment_host.h"

#include "platform/os/hook_ledger.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_environment_check.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/source_storage.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/source_storage_impl.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/source_storage_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

namespace TavSourceCodeStorage {

namespace {

StorageEnvironmentShellHooks gShellHooks;

// The project records the environment the storage makes its context.
void RecordProjectEnvironment(const CString& name, const GUID& guid, int32_t type, bool flag) {
    if (CurrentProject != nullptr)
        CurrentProject->SetProjectIdentity(type, name, guid, flag ? 1 : 0);
}

class EngineEnvironmentHost final : public IStorageEnvironmentHost {
public:
    int32_t ProjectStorageMode() override {
        return CurrentProject != nullptr ? CurrentProject->GetAccessMode() : 0;
    }
    // Changed when the storage's current environment is another than the one the project recorded;
    // without a current environment there is nothing to change to.
    HRESULT GetStorageEnvironment() override {
        if (CurrentProject == nullptr)
            return S_OK;
        CString name;
        GUID guid{};
        bool several = false;
        int32_t type = 0;
        const HRESULT hr = SourceStorageServices::GetStorageEnvironment(CString(), name, guid, several, type);
        if (FAILED(hr) || name.IsEmpty())
            return hr;
        return guid == CurrentProject->GetStorageGUID() ? S_OK : kEnvironmentChanged;
    }
    bool IsOnline() override { return gShellHooks.isOnline != nullptr && gShellHooks.isOnline(); }
    void GoOffline() override {
        if (gShellHooks.goOffline != nullptr)
            gShellHooks.goOffline();
    }
    void TakeNewEnvironment() override {
        CString name;
        GUID guid{};
        bool several = false;
        int32_t type = 0;
        if (SUCCEEDED(SourceStorageServices::GetStorageEnvironment(CString(), name, guid, several, type)))
            SourceStorageServices::SetStorageEnvironmentContext(name, guid, type, several);
    }
    void ReportEnvironmentChange() override {
        if (gShellHooks.reportChange != nullptr)
            gShellHooks.reportChange();
    }
    bool ReloadProject() override {
        return CurrentProject != nullptr &&
               SUCCEEDED(SourceStorageImpl::Instance()->ReReadProject(CurrentProject));
    }
    void RefreshStorage() override {
        if (CurrentProject != nullptr)
            SourceStorageImpl::Instance()->RefreshProject(CurrentProject, true, false);
    }
    void RefreshProjectFrame() override {
        if (gShellHooks.refreshFrame != nullptr)
            gShellHooks.refreshFrame();
    }
};

} // namespace

void SetStorageEnvironmentShellHooks(const StorageEnvironmentShellHooks& hooks) {
    NoteHookSlot("SetStorageEnvironmentShellHooks", true);
    gShellHooks = hooks;
}

void RegisterStorageEnvironmentHost() {
    static EngineEnvironmentHost host;
    SetStorageEnvironmentHost(&host);
    SetProjectEnvironmentStore(RecordProjectEnvironment);
}

} // namespace TavSourceCodeStorage
