// The storage services' environments and contexts: the engineering environment resolved by name,
// identity or type, the system, environment and user contexts, the transaction storage an outside
// party hands over, and the listings and notices of the central storage that dialogs, automation and
// download use.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/source_storage_services.h"

#include "platform/storage/com_ptr.h"
#include "platform/storage/ny_storage.h"
#include "runtime/base/codepage_convert.h"
#include "platform/os/hook_ledger.h"
#include "runtime/base/session_log.h"
#include "runtime/system/xml/xml_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/platform_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

#include <atomic>

namespace TavSourceCodeStorage {

namespace {

std::atomic<ProjectEnvironmentStore> gEnvironmentStore{nullptr};
std::atomic<UserContextRefreshRequest> gUserContextRefresh{nullptr};

CStorageInterface& ContextStorage() {
    return CStorageInterface::Instance();
}

CString ListedText(const std::u16string& text) {
    return CString(Utf16ToAnsi(text).c_str());
}

// A listed identity text without braces and blanks around it; false when it does not parse.
bool ListedGuid(const std::u16string& text, GUID& guid) {
    CString trimmed = ListedText(text);
    trimmed.Trim("{}\t \r\n");
    return GuidFromString(trimmed.GetString(), &guid);
}

std::vector<NyNamedEntry> EnvironmentsOfCurrentSystem() {
    GUID system{};
    ContextStorage().GetSystemContext(system);
    std::vector<NyNamedEntry> environments;
    ContextStorage().ListEnvironments(system, environments);
    return environments;
}

void SplitNamed(const std::vector<NyNamedEntry>& entries, std::vector<CString>& guids,
                std::vector<CString>& names) {
    for (const NyNamedEntry& entry : entries) {
        guids.push_back(ListedText(entry.guid));
        names.push_back(ListedText(entry.name));
    }
}

} // namespace

void SetProjectEnvironmentStore(ProjectEnvironmentStore store) {
    NoteHookSlot("SetProjectEnvironmentStore", store != nullptr);
    gEnvironmentStore = store;
}

void SetUserContextRefreshRequest(UserContextRefreshRequest request) {
    NoteHookSlot("SetUserContextRefreshRequest", request != nullptr);
    gUserContextRefresh = request;
}

int32_t SourceStorageServices::ConvertEnvironmentType(int32_t platformType) {
    switch (platformType) {
    case NyEnvironmentEngineering:
        return 3;
    case NyEnvironmentEvaluation:
        return 1;
    case NyEnvironmentPrevious:
        return 2;
    default:
        return 0;
    }
}

HRESULT SourceStorageServices::GetStorageEnvironment(const CString& environment, CString& name, GUID& guid,
                                                     bool& several, int32_t& type) {
    name.Empty();
    guid = GUID{};
    several = false;
    type = 0;
    const std::vector<NyNamedEntry> environments = EnvironmentsOfCurrentSystem();
    if (environments.empty())
        return S_OK;
    several = environments.size() > 1;
    GUID key{};
    bool byGuid = true;
    if (environment.IsEmpty()) {
        ContextStorage().GetEnvironmentContext(key);
    } else {
        CString trimmed = environment;
        trimmed.Trim("{}\t \r\n");
        byGuid = GuidFromString(trimmed.GetString(), &key);
    }
    for (auto it = environments.rbegin(); it != environments.rend(); ++it) {
        GUID listed{};
        const bool parsed = ListedGuid(it->guid, listed);
        if (byGuid ? !(parsed && listed == key) : ListedText(it->name).CompareNoCase(environment) != 0)
            continue;
        guid = byGuid ? key : listed;
        name = ListedText(it->name);
        type = ConvertEnvironmentType(it->type);
        return S_OK;
    }
    several = false;
    return S_OK;
}

HRESULT SourceStorageServices::FindStorageEnvironmentByType(int32_t type, CString& name, GUID& guid,
                                                            bool& several) {
    name.Empty();
    guid = GUID{};
    several = false;
    const std::vector<NyNamedEntry> environments = EnvironmentsOfCurrentSystem();
    several = environments.size() > 1;
    for (auto it = environments.rbegin(); it != environments.rend(); ++it) {
        if (ConvertEnvironmentType(it->type) != type)
            continue;
        ListedGuid(it->guid, guid);
        name = ListedText(it->name);
        return S_OK;
    }
    several = false;
    return kSourceErrorMissing;
}

HRESULT SourceStorageServices::SetStorageEnvironmentContext(const CString& name, const GUID& guid,
                                                            int32_t type, bool flag) {
    if (ProjectEnvironmentStore store = gEnvironmentStore.load())
        store(name, guid, type, flag);
    return ContextStorage().SetEnvironmentContext(guid);
}

HRESULT SourceStorageServices::SetEnvironmentContext(const GUID& guid) {
    return ContextStorage().SetEnvironmentContext(guid);
}

HRESULT SourceStorageServices::GetEnvironmentContext(GUID& guid) {
    return ContextStorage().GetEnvironmentContext(guid);
}

HRESULT SourceStorageServices::SetSystemContext(const GUID& guid) {
    return ContextStorage().SetSystemContext(guid);
}

HRESULT SourceStorageServices::GetSystemContextGuid(GUID& guid) {
    return ContextStorage().GetSystemContext(guid);
}

HRESULT SourceStorageServices::GetSystemContextInfo(CString& name, CString& description) {
    return ContextStorage().GetSystemContextInfo(name, description);
}

HRESULT SourceStorageServices::SetUserContext(IUnknown* user, uint32_t processId) {
    return ContextStorage().SetUserContext(user, processId);
}

HRESULT SourceStorageServices::GetUserContext(GUID& guid) {
    return ContextStorage().GetUserContext(guid);
}

void SourceStorageServices::SetTransactionStorage(IUnknown* storage) {
    const bool wasActive = IsTransactionStorageActive();
    const bool trace = (StorageDebugPrintout() & kTraceTransactions) != 0;
    if (storage == nullptr) {
        ContextStorage().SetTransactionStorage(nullptr);
        if (wasActive) {
            if (UserContextRefreshRequest request = gUserContextRefresh.load())
                request();
            if (trace)
                mPrint(0, "Use Transaction Storage OFF");
        }
        return;
    }
    ComPtr<INyStorage> transaction;
    if (FAILED(storage->QueryInterface(IID_INyStorage,
                                       reinterpret_cast<void**>(transaction.ReleaseAndGetAddressOf()))) ||
        !transaction)
        return;
    ContextStorage().SetTransactionStorage(transaction.Get());
    if (!wasActive && trace)
        mPrint(0, "Use Transaction Storage ON");
}

bool SourceStorageServices::IsTransactionStorageInSameEnvironment() {
    CStorageInterface& storage = ContextStorage();
    ComPtr<INyStorage> transaction = ComPtr<INyStorage>::Adopt(storage.GetTransactionStorage());
    if (!transaction)
        return true;
    GUID theirs{};
    HRESULT hr = transaction->GetEnvironmentContext(&theirs);
    if (FAILED(hr))
        throw PlatformError(hr, NyErrorDescription());
    GUID ours{};
    hr = storage.GetEnvironmentContext(ours);
    if (FAILED(hr)) {
        mPrint(2, "Failed to get environment context for %s storage. Message: %s. HResult: %x",
               GuidIsNull(theirs) ? "transaction" : "default", storage.GetLastErrorText().GetString(),
               static_cast<uint32_t>(hr));
        return false;
    }
    return theirs == ours;
}

HRESULT SourceStorageServices::ListStorageEnvironments(const GUID& system, std::vector<CString>& guids,
                                                       std::vector<CString>& names,
                                                       std::vector<int32_t>& types) {
    std::vector<NyNamedEntry> entries;
    ContextStorage().ListEnvironments(system, entries);
    SplitNamed(entries, guids, names);
    for (const NyNamedEntry& entry : entries)
        types.push_back(entry.type);
    return S_OK;
}

HRESULT SourceStorageServices::ListStorageSystems(std::vector<CString>& guids, std::vector<CString>& names,
                                                  std::vector<CString>& descriptions) {
    std::vector<NyNamedEntry> entries;
    ContextStorage().ListSystems(entries);
    SplitNamed(entries, guids, names);
    for (const NyNamedEntry& entry : entries)
        descriptions.push_back(ListedText(entry.description));
    return S_OK;
}

HRESULT SourceStorageServices::ListStorageProjects(const GUID& system, const GUID& environment,
                                                   std::vector<CString>& guids, std::vector<CString>& names) {
    std::vector<NyNamedEntry> entries;
    ContextStorage().ListProjects(system, environment, entries);
    SplitNamed(entries, guids, names);
    return S_OK;
}

HRESULT SourceStorageServices::ListStorageLibraries(std::vector<CString>& guids,
                                                    std::vector<CString>& names) {
    std::vector<NyNamedEntry> entries;
    ContextStorage().ListLibraries(entries);
    SplitNamed(entries, guids, names);
    return S_OK;
}

HRESULT SourceStorageServices::ListStorageHWLibraries(std::vector<CString>& guids,
                                                      std::vector<CString>& names) {
    std::vector<NyNamedEntry> entries;
    ContextStorage().ListHWLibraries(entries);
    SplitNamed(entries, guids, names);
    return S_OK;
}

void SourceStorageServices::ListProjectApplications(Project* project,
                                                    std::list<StoredApplicationInfo>& applications) {
    if (project == nullptr)
        return;
    std::vector<NyDirectoryEntry> entries;
    try {
        ContextStorage().ListApplications(project->GetIdentityGUID(), entries);
    } catch (const SourceError&) {
        return; // the list stays as it was
    }
    for (const NyDirectoryEntry& entry : entries) {
        StoredApplicationInfo& info = applications.emplace_back();
        info.name = ListedText(entry.name);
        info.guid = entry.target;
        info.folder = entry.folder;
    }
}

HRESULT SourceStorageServices::ListControllersWithFile(const CString& extension,
                                                       std::vector<GUID>& controllers,
                                                       std::vector<std::string>& names) {
    return ContextStorage().ListControllersWithFile(extension, controllers, names);
}

HRESULT SourceStorageServices::QueryExtendedStorageValues(uint32_t& first, uint32_t& second, uint32_t& third,
                                                          uint32_t& fourth) {
    return ContextStorage().GetPlatformVersion(first, second, third, fourth);
}

HRESULT SourceStorageServices::IsExtendedStorageOptionSet(bool& set) {
    set = false;
    return ContextStorage().IsPlatformModeOne(set);
}

HRESULT SourceStorageServices::UpdateControllerRelations(ControlSystem* controller, bool flag) {
    return controller == nullptr ? E_POINTER
                                 : ContextStorage().UpdateRelations(controller->GetIdentityGUID(), flag);
}

HRESULT SourceStorageServices::UpdateControllerAlarmInfo(ControlSystem* controller) {
    return controller == nullptr ? E_POINTER
                                 : ContextStorage().UpdateSystemAlarmInfo(controller->GetIdentityGUID());
}

void SourceStorageServices::NotifyDownloadComplete(ControlSystem* controller) {
    if (controller == nullptr)
        return;
    try {
        CStorageInterface& storage = ContextStorage();
        const HRESULT hr = storage.DownloadComplete(controller->GetIdentityGUID());
        if (FAILED(hr))
            mPrint(2, "%s HResult: %x", storage.GetLastErrorText().GetString(), static_cast<uint32_t>(hr));
    } catch (const SourceError& error) {
        mPrint(2, "%s HResult: %x", error.GetNativeMessage().GetString(),
               static_cast<uint32_t>(error.GetCode()));
    }
}

HRESULT SourceStorageServices::NotifyDownloadCompleteAll() {
    return ContextStorage().DownloadCompleteAll();
}

void SourceStorageServices::GetAllPermissionNames(std::vector<CString>& names) {
    ContextStorage().GetAllPermissionNames(names);
}

} // namespace TavSourceCodeStorage
