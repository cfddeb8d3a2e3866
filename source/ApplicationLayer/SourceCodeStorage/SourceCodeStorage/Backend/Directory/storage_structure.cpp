// Folders, the order of children, copies and moves of stored objects, and the usage questions asked
// before a type changes.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"

#include "platform/os/win_error.h"
#include "platform/storage/ny_storage.h"
#include "runtime/base/codepage_convert.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/platform_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"

#include <chrono>
#include <thread>

namespace {

constexpr int kCopyAttempts = 4;
constexpr auto kCopyPause = std::chrono::milliseconds(500);

// The operating system's text for a result code: the system's own codes have one.
CString SystemMessageText(HRESULT code) {
    uint32_t value = static_cast<uint32_t>(code);
    if ((value & 0xFFFF0000u) != 0x80070000u)
        return CString();
    const char* text = platform::os::WinErrorText(value & 0xFFFF);
    return text ? CString(text) : CString();
}

} // namespace

HRESULT CStorageInterface::ByResult(const std::function<HRESULT(INyStorage&)>& call) {
    m_lastErrorText.Empty();
    try {
        ComPtr<INyStorage> storage;
        GetINyStorage(storage.ReleaseAndGetAddressOf());
        if (!storage)
            throw PlatformError(E_POINTER, CString());
        CheckPlatformCall(call(*storage.Get()));
        return S_OK;
    } catch (const SourceStorageError& error) {
        m_lastErrorText = error.GetNativeMessage();
        return error.GetCode();
    } catch (const PlatformError& error) {
        m_lastErrorText = FailureText(error, false);
        return error.Error();
    }
}

HRESULT CStorageInterface::NewFolder(const GUID& parent, const GUID& folder, const CString& name) {
    return ByResult([&](INyStorage& s) {
        return s.NewFolder(NyApplicationFolder, parent, folder, AnsiToUtf16(name.str()));
    });
}

HRESULT CStorageInterface::RenameFolder(const GUID& folder, const CString& name) {
    return ByResult([&](INyStorage& s) { return s.RenameFolder(folder, AnsiToUtf16(name.str())); });
}

HRESULT CStorageInterface::MoveFolder(const GUID& object, const GUID& target) {
    return ByResult([&](INyStorage& s) { return s.MoveFolderObject(NyApplicationFolder, object, target); });
}

// A refusal of the platform is told in the system's words, else the platform's.
HRESULT CStorageInterface::MoveObject(bool isType, const GUID& source, const GUID& target) {
    return RetriedCall(1, [&](INyStorage& s) { return s.MoveObjectTo(isType ? 1 : 0, source, target); });
}

HRESULT CStorageInterface::CopyObjectTo(bool isType, const GUID& source, const GUID& target) {
    return RetriedCall(kCopyAttempts,
                       [&](INyStorage& s) { return s.CopyObjectTo(isType ? 1 : 0, source, target); });
}

HRESULT CStorageInterface::RetriedCall(int attempts, const std::function<HRESULT(INyStorage&)>& call) {
    m_lastErrorText.Empty();
    ComPtr<INyStorage> storage;
    try {
        GetINyStorage(storage.ReleaseAndGetAddressOf());
    } catch (const SourceStorageError& error) {
        m_lastErrorText = error.GetNativeMessage();
        return error.GetCode();
    }
    if (!storage)
        return E_POINTER;
    HRESULT hr = S_OK;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (attempt > 0)
            std::this_thread::sleep_for(kCopyPause);
        hr = call(*storage.Get());
        if (SUCCEEDED(hr))
            return hr;
    }
    m_lastErrorText = SystemMessageText(hr);
    if (m_lastErrorText.IsEmpty())
        HrToString(hr, m_lastErrorText);
    return hr;
}

void CStorageInterface::SetOrder(const char* operation, const char* fallback, const GUID& parent,
                                 int32_t subFolder, const std::vector<std::u16string>& children) {
    ComPtr<INyStorage> storage;
    GetINyStorage(storage.ReleaseAndGetAddressOf());
    HRESULT hr = storage ? storage->SetChildrenOrderEx(parent, subFolder, children) : E_POINTER;
    if (SUCCEEDED(hr))
        return;
    CString message = storage ? CString(NyErrorDescription()) : CString();
    if (message.IsEmpty())
        HrToString(hr, message);
    if (message.IsEmpty())
        message = fallback;
    throw SourceStorageError(hr, kIdsStorageAccess, __FILE__, CString("CStorageInterface::") + operation,
                             __LINE__, kUnknownUnit, message);
}

void CStorageInterface::SetApplicationAndFolderOrder(const GUID& parent,
                                                     const std::vector<std::u16string>& children,
                                                     bool inFolder) {
    SetOrder("SetApplicationAndFolderOrder",
             "Unable to set application order in NyStorage. No further information available.", parent,
             inFolder ? NySubFolderApplications : NySubFolderNone, children);
}

void CStorageInterface::SetProgramOrder(const GUID& application,
                                        const std::vector<std::u16string>& children) {
    SetOrder("SetProgramOrder", "Unable to set program order in NyStorage. No further information available.",
             application, NySubFolderPrograms, children);
}

void CStorageInterface::SetDiagramOrder(const GUID& application,
                                        const std::vector<std::u16string>& children) {
    SetOrder("SetDiagramOrder", "Unable to set diagram order in NyStorage. No further information available.",
             application, NySubFolderDiagrams, children);
}

HRESULT CStorageInterface::IsHardwareTypeUsed(const GUID& type, bool& used) {
    int32_t answer = 0;
    HRESULT hr = ByResult([&](INyStorage& s) { return s.IsHardwareTypeUsed(type, &answer); });
    used = answer != 0;
    return hr;
}

HRESULT CStorageInterface::IsPOUTypeUsed(const GUID& type, bool& used) {
    int32_t answer = 0;
    HRESULT hr = ByResult([&](INyStorage& s) { return s.IsPOUTypeUsed(type, &answer); });
    used = answer != 0;
    return hr;
}

HRESULT CStorageInterface::SetHardwareUndefined(const GUID& unit) {
    return ByResult([&](INyStorage& s) { return s.SetHardwareUndefined(unit); });
}

HRESULT CStorageInterface::SynchHWExternalConfig(const GUID& unit, const std::u16string& content) {
    ComPtr<INyStorage> storage;
    try {
        GetINyStorage(storage.ReleaseAndGetAddressOf());
    } catch (const SourceStorageError& error) {
        return error.GetCode();
    }
    return storage ? storage->SynchHWExternalConfig(unit, content) : E_POINTER;
}
