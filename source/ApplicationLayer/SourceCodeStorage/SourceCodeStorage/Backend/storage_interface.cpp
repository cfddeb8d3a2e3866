#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"

#include "platform/storage/interface_table.h"
#include "platform/storage/ny_storage.h"
#include "runtime/base/codepage_convert.h"
#include "platform/os/hook_ledger.h"
#include "runtime/base/session_log.h"
#include "runtime/system/logs/message_box.h"
#include "runtime/system/xml/xml_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/platform_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"

#include <atomic>

namespace {

constexpr char kNoStorageHandle[] = "Unable to create handle to NyStorage.";

void ShowStorageBox(const CString& text) {
    ShowSystemMessageBox(text, "Error", MessageBoxIcon::Error);
}

CString Formatted(const char* format, HRESULT hr) {
    CString text;
    text.Format(format, static_cast<int>(hr));
    return text;
}

} // namespace

void CheckPlatformCall(HRESULT hr) {
    if (hr != S_OK)
        throw PlatformError(hr, CString(NyErrorDescription()));
}

namespace {

std::atomic<CStorageInterface*> gInstance{nullptr};
std::atomic<IStorageEngineCallback*> gEngineCallback{nullptr};

} // namespace

void SetStorageEngineCallback(IStorageEngineCallback* callback) {
    NoteHookSlot("SetStorageEngineCallback", callback != nullptr);
    gEngineCallback = callback;
    if (CStorageInterface* instance = gInstance.load())
        instance->SetEngineCallback(callback);
}

CStorageInterface& CStorageInterface::Instance() {
    static CStorageInterface& instance = []() -> CStorageInterface& {
        static CStorageInterface made(true);
        made.SetEngineCallback(gEngineCallback.load());
        gInstance = &made;
        return made;
    }();
    return instance;
}

void ReleaseStorageIfCreated() {
    if (CStorageInterface* instance = gInstance.load())
        instance->ReleaseStorage();
}

CStorageInterface::CStorageInterface(bool connect) {
    m_table = std::make_unique<InterfaceTable>();
    if (connect)
        ConnectStorage();
}

CStorageInterface::~CStorageInterface() {
    ReleaseStorage();
    m_transactionTimer.Stop();
}

bool CStorageInterface::UseStorageForRead() const {
    if (TemplateReadInProgress)
        return false;
    if (StorageReadForced)
        return true;
    return !ImportInProgress;
}

bool CStorageInterface::UseStorageForWrite() const {
    return !ExportInProgress;
}

// ---- Connection and handles ----

HRESULT CStorageInterface::ConnectStorage() {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (m_storage)
        return S_OK;
    ComPtr<IUnknown> object;
    HRESULT hr = CreateComponentInstance(
        CLSID_NyStorageQuor,
        CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER,
        IID_IUnknown, reinterpret_cast<void**>(object.ReleaseAndGetAddressOf()));
    // The object runs as soon as it exists; there is no separate start.
    if (SUCCEEDED(hr))
        hr = object.As(IID_INyStorage, &m_storage);
    if (FAILED(hr)) {
        m_storage.Reset();
        ShowStorageBox(Formatted("Error while calling CreateInstance(NyStorageQuor) hr = %d", hr));
        return hr;
    }
    // A session released before (a lost connection, a storage changed) connects again with a new table.
    if (!m_table)
        m_table = std::make_unique<InterfaceTable>();
    hr = m_table->RegisterInterfaceInGlobal(m_storage.Get(), IID_INyStorage, &m_storageCookie);
    if (FAILED(hr)) {
        ShowStorageBox(
            Formatted("Error while registering NyStorageQuor in Global Interface Table. hr = %d", hr));
        return hr;
    }
    return S_OK;
}

void CStorageInterface::GetINyStorage(INyStorage** out) {
    if (out == nullptr)
        throw SourceStorageError(E_POINTER, kIdsStorageAccess, __FILE__, "CStorageInterface::GetINyStorage",
                                 __LINE__, kUnknownUnit, kIdsStorageHandleFailed);
    if (m_transactionStorage) {
        // The transaction storage always wins over the default storage.
        *out = nullptr;
        if (!m_table)
            return;
        HRESULT hr = m_table->GetInterfaceFromGlobal(m_transactionCookie, IID_INyStorage,
                                                     reinterpret_cast<void**>(out));
        if (FAILED(hr)) {
            *out = nullptr;
            ShowStorageBox(Formatted("Unable to create handle to NyTransactionStorage. hr = %d", hr));
        }
        return;
    }
    if (m_storage) {
        if (!m_table)
            return;
        HRESULT hr =
            m_table->GetInterfaceFromGlobal(m_storageCookie, IID_INyStorage, reinterpret_cast<void**>(out));
        if (FAILED(hr))
            throw SourceStorageError(hr, kIdsStorageAccess, __FILE__, "CStorageInterface::GetINyStorage",
                                     __LINE__, kUnknownUnit, kNoStorageHandle);
        return;
    }
    throw SourceStorageError(E_POINTER, kIdsStorageAccess, __FILE__, "CStorageInterface::GetINyStorage",
                             __LINE__, kUnknownUnit, kNoStorageHandle);
}

INyStorage* CStorageInterface::GetTransactionStorage() {
    if (!m_transactionStorage || !m_table)
        return nullptr;
    INyStorage* storage = nullptr;
    HRESULT hr = m_table->GetInterfaceFromGlobal(m_transactionCookie, IID_INyStorage,
                                                 reinterpret_cast<void**>(&storage));
    if (FAILED(hr)) {
        ShowStorageBox(Formatted("Unable to create handle to NyTransactionStorage. hr = %d", hr));
        return nullptr;
    }
    return storage;
}

void CStorageInterface::SetTransactionStorage(INyStorage* storage) {
    if (storage == m_transactionStorage.Get())
        return;
    if (storage != nullptr && m_transactionStorage) {
        ComPtr<IUnknown> a, b;
        CheckPlatformCall(
            storage->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(a.ReleaseAndGetAddressOf())));
        CheckPlatformCall(m_transactionStorage->QueryInterface(
            IID_IUnknown, reinterpret_cast<void**>(b.ReleaseAndGetAddressOf())));
        if (a.Get() == b.Get())
            return;
    }
    if (!m_table) {
        ShowStorageBox("Global Interface Table is not created.");
        return;
    }
    if (m_transactionCookie != 0) {
        HRESULT hr = m_table->RevokeInterfaceFromGlobal(m_transactionCookie);
        if (FAILED(hr))
            ShowStorageBox(Formatted(
                "Error while revoking NyTransactionStorage from Global Interface Table. hr = %d", hr));
        m_transactionCookie = 0;
    }
    if (storage != nullptr) {
        HRESULT hr = m_table->RegisterInterfaceInGlobal(storage, IID_INyStorage, &m_transactionCookie);
        if (FAILED(hr))
            ShowStorageBox(Formatted(
                "Error while registering NyTransactionStorage in Global Interface Table. hr = %d", hr));
    }
    m_transactionStorage = ComPtr<INyStorage>(storage);
}

INyStorage* CStorageInterface::GetDefaultStorage() {
    ComPtr<INyStorage> storage = m_storage;
    return storage.Detach();
}

HRESULT CStorageInterface::HrToString(HRESULT code, CString& text) {
    if ((!UseStorageForRead() && !UseStorageForWrite()) || !m_storage || !m_table)
        return E_FAIL;
    ComPtr<INyStorage> storage;
    HRESULT hr = m_table->GetInterfaceFromGlobal(m_storageCookie, IID_INyStorage,
                                                 reinterpret_cast<void**>(storage.ReleaseAndGetAddressOf()));
    if (FAILED(hr))
        return hr;
    std::u16string answer;
    hr = storage->HrToString(code, &answer);
    if (SUCCEEDED(hr))
        text = CString(Utf16ToAnsi(answer));
    return hr;
}

HRESULT CStorageInterface::RTSExtensionPresent(bool& present) {
    present = false;
    ComPtr<INyStorageQuor> quor;
    if (!m_storage || FAILED(m_storage.As(IID_INyStorageQuor, &quor)))
        return S_OK;
    int32_t value = 0;
    HRESULT hr = quor->GetRuntimeExtension(&value);
    if (SUCCEEDED(hr))
        present = value != 0;
    return hr;
}

void CStorageInterface::ReleaseStorage() {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (m_table) {
        if (m_storageCookie != 0)
            m_table->RevokeInterfaceFromGlobal(m_storageCookie);
        if (m_transactionCookie != 0)
            m_table->RevokeInterfaceFromGlobal(m_transactionCookie);
        m_storageCookie = 0;
        m_transactionCookie = 0;
        m_table.reset();
    }
    m_transactionStorage.Reset();
    if (m_storage) {
        ComPtr<INyStorageQuor> quor;
        // Without the platform's own face the session cannot be ended; the reference goes all the same.
        if (SUCCEEDED(m_storage.As(IID_INyStorageQuor, &quor)))
            quor->Shutdown();
        m_storage.Reset();
    }
    m_transactionLevel = 0;
}

// ---- Transactions ----

HRESULT CStorageInterface::CreateTransaction() {
    if (m_importTransactionOpen || m_transactionStorage || !m_storage)
        return S_OK;
    const bool trace = (StorageDebugPrintout() & kTraceTransactions) != 0;
    ++m_transactionLevel;
    if (m_transactionLevel > 1) {
        if (trace)
            mPrint(0, "Begin nested transaction. Transaction level: %d", m_transactionLevel);
        return S_OK;
    }
    if (trace) {
        mPrint(0, "Begin transaction");
        m_transactionTimer.Start("DefaultStorage->CreateTransaction() to Commit", "Transaction completed");
    }
    HRESULT hr = m_storage->CreateTransaction();
    if (FAILED(hr)) {
        // No platform transaction is open: the level goes back, so that the next create opens one.
        m_transactionLevel = 0;
        m_transactionTimer.Clear();
        m_lastErrorText = "Failed to create transaction";
        if (!NyErrorDescription().empty())
            m_lastErrorText += (". " + NyErrorDescription()).c_str();
        if (trace)
            mPrint(2, "Create transaction failed");
    }
    return hr;
}

HRESULT CStorageInterface::CommitTransaction() {
    if (m_importTransactionOpen || m_transactionStorage || !m_storage || m_transactionLevel <= 0)
        return S_OK;
    const bool trace = (StorageDebugPrintout() & kTraceTransactions) != 0;
    --m_transactionLevel;
    if (m_transactionLevel > 0) {
        if (trace)
            mPrint(0, "Commit nested transaction. Transaction level: %d", m_transactionLevel);
        return S_OK;
    }
    if (trace)
        mPrint(0, "Commit transaction");
    HRESULT hr = m_storage->CommitTransaction();
    if (FAILED(hr)) {
        if (m_engine)
            m_engine->ForceFullProjectRefresh();
        m_lastErrorText = "Failed to commit transaction";
        if (!NyErrorDescription().empty())
            m_lastErrorText += (". " + NyErrorDescription()).c_str();
        if (trace)
            mPrint(2, "Commit transaction failed");
    }
    if (trace)
        m_transactionTimer.Stop();
    return hr;
}

HRESULT CStorageInterface::CancelTransaction() {
    if (m_importTransactionOpen || m_transactionStorage || !m_storage || m_transactionLevel < 1)
        return S_OK;
    const bool trace = (StorageDebugPrintout() & kTraceTransactions) != 0;
    if (trace)
        mPrint(0, "Cancel transaction");
    HRESULT hr = m_storage->CancelTransaction();
    m_transactionLevel = 0;
    m_transactionTimer.Clear();
    if (trace) {
        if (FAILED(hr))
            mPrint(2, "Cancel transaction failed");
        PrintOperationTime("DefaultStorage->CreateTransaction() to Cancel", "Transaction completed", 0);
    }
    return hr;
}

HRESULT CStorageInterface::ImportTransactionCall(const std::function<HRESULT(INyStorage&)>& call, bool open) {
    HRESULT hr = S_OK;
    if (!m_transactionStorage && m_storage) {
        hr = call(*m_storage.Get());
        if (FAILED(hr))
            m_lastErrorText = NyErrorDescription().c_str();
    }
    m_importTransactionOpen = open;
    return hr;
}

HRESULT CStorageInterface::CreateImportTransaction() {
    return ImportTransactionCall([](INyStorage& s) { return s.CreateImportTransaction(0); }, true);
}

HRESULT CStorageInterface::CommitImportTransaction() {
    return ImportTransactionCall([](INyStorage& s) { return s.CommitImportTransaction(); }, false);
}

HRESULT CStorageInterface::CancelImportTransaction() {
    return ImportTransactionCall([](INyStorage& s) { return s.CancelImportTransaction(); }, false);
}

// ---- Texts ----

CString CStorageInterface::TraceLabel(const CString& name, const GUID& target) {
    CString label = XMLUtility::GuidToUpperString(target);
    return name.IsEmpty() ? label : "'" + name + "' {" + label + "}";
}

CString CStorageInterface::FailureText(const PlatformError& error, bool lastFallback) {
    CString text = error.Description();
    if (text.IsEmpty() && FAILED(error.Error()))
        HrToString(error.Error(), text);
    if (text.IsEmpty() && lastFallback)
        text = "Exception caught by StorageInterface. No further information available.";
    return text;
}
