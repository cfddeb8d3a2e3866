// The small exchanges with the platform beside documents and listings: its further interfaces, the
// contexts the workplace works in, notifications, questions and the engineering services.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"

#include "platform/storage/interface_table.h"
#include "platform/storage/ny_storage.h"
#include "runtime/base/codepage_convert.h"
#include "runtime/base/session_log.h"
#include "runtime/system/files/file_utility.h"
#include "runtime/system/host/integration_access_callback.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/FileStore/file_queue.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/platform_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"

namespace {

constexpr uint32_t kQueueWaitMs = 600000;
constexpr uint32_t kDownloadQueueWaitMs = 60000;
constexpr int16_t kVariantTrue = -1;

CString AnsiText(const std::u16string& text) {
    return CString(Utf16ToAnsi(text));
}

} // namespace

// ---- Interface accessors ----

HRESULT CStorageInterface::StorageInterfaceAccessor(const IID& iid, void** out) {
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    ComPtr<INyStorage> storage;
    GetINyStorage(storage.ReleaseAndGetAddressOf());
    if (!storage)
        return E_POINTER;
    return storage->QueryInterface(iid, out);
}

HRESULT CStorageInterface::DefaultStorageAccessor(const IID& iid, void** out) {
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    if (!m_storage || !m_table)
        return E_FAIL;
    ComPtr<INyStorage> storage;
    HRESULT hr = m_table->GetInterfaceFromGlobal(m_storageCookie, IID_INyStorage,
                                                 reinterpret_cast<void**>(storage.ReleaseAndGetAddressOf()));
    if (FAILED(hr)) {
        m_lastErrorText = "Unable to get handle to NyStorage from Global Interface Table.";
        return hr;
    }
    return storage->QueryInterface(iid, out);
}

HRESULT CStorageInterface::GetINyStorageQuor(INyStorageQuor** out) {
    return StorageInterfaceAccessor(IID_INyStorageQuor, reinterpret_cast<void**>(out));
}
HRESULT CStorageInterface::GetINyCrossEnvironmentLookup(INyCrossEnvironmentLookup** out) {
    return StorageInterfaceAccessor(IID_INyCrossEnvironmentLookup, reinterpret_cast<void**>(out));
}
HRESULT CStorageInterface::GetINyUnitOperations(INyUnitOperations** out) {
    return StorageInterfaceAccessor(IID_INyUnitOperations, reinterpret_cast<void**>(out));
}
HRESULT CStorageInterface::GetINyEngineeringServices(INyEngineeringServices** out) {
    return StorageInterfaceAccessor(IID_INyEngineeringServices, reinterpret_cast<void**>(out));
}
HRESULT CStorageInterface::GetINyReservation(INyReservation** out) {
    return StorageInterfaceAccessor(IID_INyReservation, reinterpret_cast<void**>(out));
}
HRESULT CStorageInterface::GetINySFCViewer(INySFCViewer** out) {
    return StorageInterfaceAccessor(IID_INySFCViewer, reinterpret_cast<void**>(out));
}
// The tracking belongs to the default storage's session, never to a transaction storage.
HRESULT CStorageInterface::GetEntityTracker(INyEntityTracker** out) {
    return DefaultStorageAccessor(IID_INyEntityTracker, reinterpret_cast<void**>(out));
}
HRESULT CStorageInterface::GetINyPermissions(INyPermissions** out) {
    return DefaultStorageAccessor(IID_INyPermissions, reinterpret_cast<void**>(out));
}

// ---- Contexts ----

HRESULT CStorageInterface::OnDefaultStorage(const char* missingText,
                                            const std::function<HRESULT(INyStorage&)>& call) {
    if (!m_storage) {
        m_lastErrorText = missingText;
        return E_POINTER;
    }
    HRESULT hr = call(*m_storage.Get());
    if (FAILED(hr)) {
        CString text = NyErrorDescription();
        if (text.IsEmpty())
            HrToString(hr, text);
        m_lastErrorText = text;
    }
    return hr;
}

HRESULT CStorageInterface::SetSystemContext(const GUID& system) {
    HRESULT hr = OnDefaultStorage("Failed to set system context because default storage is not set up.",
                                  [&](INyStorage& s) { return s.SetSystemContext(system); });
    return FAILED(hr) ? hr : SetQuorSystemContext(system);
}

HRESULT CStorageInterface::GetSystemContext(GUID& system) {
    return OnDefaultStorage("Failed to get system context because default storage is not set up.",
                            [&](INyStorage& s) { return s.GetSystemContext(&system); });
}

HRESULT CStorageInterface::GetSystemContextInfo(CString& name, CString& description) {
    std::u16string n, d;
    HRESULT hr =
        OnDefaultStorage("Failed to get system context information because default storage is not set up.",
                         [&](INyStorage& s) { return s.GetSystemContextInfo(&n, &d); });
    if (SUCCEEDED(hr)) {
        name = AnsiText(n);
        description = AnsiText(d);
    }
    return hr;
}

HRESULT CStorageInterface::GetEnvironmentContext(GUID& context) {
    return OnDefaultStorage("Failed to get environment context because default storage is not set up.",
                            [&](INyStorage& s) { return s.GetEnvironmentContext(&context); });
}

// Files still waiting go to the environment they were meant for; the worker then reconnects to the new
// one.
HRESULT CStorageInterface::SetEnvironmentContext(const GUID& environment) {
    FSD2Handler::WaitUntilQueueEmpty(kQueueWaitMs);
    HRESULT hr = OnDefaultStorage("Failed to set environment context because default storage is not set up.",
                                  [&](INyStorage& s) { return s.SetEnvironmentContext(environment); });
    if (SUCCEEDED(hr))
        hr = SetQuorEnvironmentContext(environment);
    if (SUCCEEDED(hr))
        FSD2Handler::FlushFileQueue();
    return hr;
}

HRESULT CStorageInterface::SetUserContext(IUnknown* user, uint32_t processId) {
    return OnDefaultStorage("Failed to set user context because default storage is not set up.",
                            [&](INyStorage& s) { return s.SetUserContext(user, processId); });
}

HRESULT CStorageInterface::GetUserContext(GUID& user) {
    return OnDefaultStorage("Failed to get user context because default storage is not set up.",
                            [&](INyStorage& s) { return s.GetUserContext(&user); });
}

// ---- The platform's own face ----

HRESULT CStorageInterface::OnStorageQuor(bool withText, const std::function<HRESULT(INyStorageQuor&)>& call,
                                         HRESULT* taken) {
    if (withText)
        m_lastErrorText.Empty();
    ComPtr<INyStorageQuor> quor;
    HRESULT hr = S_OK;
    try {
        hr = GetINyStorageQuor(quor.ReleaseAndGetAddressOf());
    } catch (const SourceStorageError& error) {
        if (withText)
            m_lastErrorText = error.GetNativeMessage();
        hr = error.GetCode();
    }
    if (taken)
        *taken = hr;
    if (FAILED(hr))
        return hr;
    hr = call(*quor.Get());
    if (FAILED(hr) && withText) {
        CString text = NyErrorDescription();
        if (text.IsEmpty())
            HrToString(hr, text);
        m_lastErrorText = text;
    }
    return hr;
}

HRESULT CStorageInterface::GetPlatformVersion(uint32_t& major, uint32_t& minor, uint32_t& build,
                                              uint32_t& revision) {
    return OnStorageQuor(
        true, [&](INyStorageQuor& q) { return q.GetPlatformVersion(&major, &minor, &build, &revision); });
}

// The answer counts, not the call: the result is that of taking the interface.
HRESULT CStorageInterface::CheckLoadedSystemExtension(bool& loaded) {
    loaded = false;
    HRESULT taken = S_OK;
    OnStorageQuor(
        true,
        [&](INyStorageQuor& q) {
            int32_t answer = 0;
            if (SUCCEEDED(q.CheckLoadedSystemExtension(&answer)))
                loaded = answer != 0;
            return S_OK;
        },
        &taken);
    return taken;
}

HRESULT CStorageInterface::IsRTSExtensionPresent(bool& present) {
    int32_t answer = 0;
    HRESULT hr = OnStorageQuor(true, [&](INyStorageQuor& q) { return q.GetRuntimeExtension(&answer); });
    present = answer != 0;
    return hr;
}

HRESULT CStorageInterface::IsPlatformModeOne(bool& modeOne) {
    int32_t answer = 0;
    HRESULT hr = OnStorageQuor(false, [&](INyStorageQuor& q) { return q.GetPlatformMode(&answer); });
    modeOne = answer == 1;
    return hr;
}

void CStorageInterface::NotifyQuorFOUChange(const GUID& unit, const CString& unitText) {
    CString prefix;
    prefix.Format("Failed to notify Quor Storage about change in FOU %s. Message: ", unitText.GetString());
    try {
        ComPtr<INyStorage> storage;
        GetINyStorage(storage.ReleaseAndGetAddressOf());
        ComPtr<INyStorageQuor> quor;
        if (!storage || FAILED(storage.As(IID_INyStorageQuor, &quor)))
            throw PlatformError(E_POINTER, CString());
        CheckPlatformCall(quor->NotifyFOUChange(unit));
    } catch (const PlatformError& error) {
        throw SourceStorageError(error.Error(), kIdsStorageAccess, __FILE__,
                                 "CStorageInterface::NotifyQuorFOUChange", __LINE__, unitText,
                                 prefix + FailureText(error, false));
    } catch (const SourceStorageError& error) {
        throw SourceStorageError(error.GetCode(), kIdsStorageAccess, __FILE__,
                                 "CStorageInterface::NotifyQuorFOUChange", __LINE__, unitText,
                                 prefix + error.GetNativeMessage());
    }
}

HRESULT CStorageInterface::UpdateRelations(const GUID& unit, bool flag) {
    FSD2Handler::WaitUntilQueueEmpty(kQueueWaitMs);
    return OnStorageQuor(false, [&](INyStorageQuor& q) { return q.UpdateRelations(unit, flag ? 1 : 0); });
}

HRESULT CStorageInterface::UpdateSystemAlarmInfo(const GUID& unit) {
    return OnStorageQuor(false, [&](INyStorageQuor& q) { return q.UpdateSystemAlarmInfo(unit); });
}

HRESULT CStorageInterface::DownloadComplete(const GUID& controller) {
    HRESULT reached = S_OK;
    const HRESULT hr = OnStorageQuor(
        true,
        [&](INyStorageQuor& q) {
            std::u16string message;
            return q.DownloadComplete(controller, &message);
        },
        &reached);
    // A storage without the extension has nothing to be told.
    return FAILED(reached) ? S_OK : hr;
}

HRESULT CStorageInterface::DownloadCompleteAll() {
    return OnStorageQuor(true, [&](INyStorageQuor& q) {
        if (!FSD2Handler::WaitUntilQueueEmptyImpl(kDownloadQueueWaitMs, false)) {
            mPrint(2, "DownloadCompleteAll failed, FSD file queue never empty.");
            return E_FAIL;
        }
        return q.DownloadCompleteAll();
    });
}

void CStorageInterface::GetAllPermissionNames(std::vector<CString>& names) {
    std::vector<std::u16string> answer;
    HRESULT hr = OnStorageQuor(false, [&](INyStorageQuor& q) { return q.GetAllPermissionNames(&answer); });
    if (hr == E_NOINTERFACE)
        return;
    if (FAILED(hr)) {
        mPrint(1, "Unable to fetch permission names from Vorl (CStorageInterface::GetAllPermissionNames).");
        return;
    }
    for (const std::u16string& name : answer)
        names.push_back(AnsiText(name));
}

// ---- Engineering services ----

HRESULT
CStorageInterface::OnEngineeringServices(const std::function<HRESULT(INyEngineeringServices&)>& call) {
    ComPtr<INyEngineeringServices> services;
    HRESULT hr = S_OK;
    try {
        hr = GetINyEngineeringServices(services.ReleaseAndGetAddressOf());
    } catch (const SourceStorageError& error) {
        return error.GetCode();
    }
    return FAILED(hr) ? hr : call(*services.Get());
}

HRESULT CStorageInterface::EngineeringWindowCall7(uintptr_t window) {
    return OnEngineeringServices([&](INyEngineeringServices& e) { return e.WindowCall7(window); });
}
HRESULT CStorageInterface::EngineeringWindowCall8(uintptr_t window) {
    return OnEngineeringServices([&](INyEngineeringServices& e) { return e.WindowCall8(window); });
}
HRESULT CStorageInterface::EngineeringCall9() {
    return OnEngineeringServices([](INyEngineeringServices& e) { return e.Call9(); });
}
HRESULT CStorageInterface::EngineeringCall10() {
    return OnEngineeringServices([](INyEngineeringServices& e) { return e.Call10(); });
}
HRESULT CStorageInterface::EngineeringCall11() {
    return OnEngineeringServices([](INyEngineeringServices& e) { return e.Call11(); });
}
HRESULT CStorageInterface::EngineeringCall14() {
    return OnEngineeringServices([](INyEngineeringServices& e) { return e.Call14(); });
}

bool CStorageInterface::EngineeringFlag12() {
    int16_t answer = 0;
    HRESULT hr = OnEngineeringServices([&](INyEngineeringServices& e) { return e.Flag12(&answer); });
    return SUCCEEDED(hr) && answer == kVariantTrue;
}

bool CStorageInterface::EngineeringFlag13() {
    if (FileUtility::getOpenProjectDirectory().IsEmpty())
        return true;
    int16_t answer = 0;
    HRESULT hr = OnEngineeringServices([&](INyEngineeringServices& e) { return e.Flag13(&answer); });
    return SUCCEEDED(hr) && answer == kVariantTrue;
}

HRESULT CStorageInterface::EngineeringFlag15(bool& flag) {
    flag = false;
    int16_t answer = 0;
    HRESULT hr = OnEngineeringServices([&](INyEngineeringServices& e) { return e.Flag15(&answer); });
    flag = SUCCEEDED(hr) && answer == kVariantTrue;
    return hr;
}

HRESULT CStorageInterface::QueryEngineeringServicesInfo(CString& first, CString& second, bool& flag) {
    std::u16string a, b;
    int16_t answer = 0;
    HRESULT hr =
        OnEngineeringServices([&](INyEngineeringServices& e) { return e.QueryInfo16(&a, &b, &answer); });
    flag = SUCCEEDED(hr) && static_cast<uint16_t>(answer) == 0xFFFF;
    first = AnsiText(a);
    second = AnsiText(b);
    return hr;
}
