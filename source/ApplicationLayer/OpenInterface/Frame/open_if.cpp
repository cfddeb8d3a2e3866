#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"

#include "platform/os/hook_ledger.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_storage_services.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"

#include <atomic>

namespace {

// Other modules read the count while a scope changes it.
std::atomic<int32_t> gUIDisabledCount{0};
OIUserInterfaceHooks gHooks;
GUID gInsertedObject;
GUID gInsertedHWUnit;

} // namespace

OpenIF::OpenIF(bool internal)
    : m_useGuids(internal), m_protectionOverride(internal), m_versionInfo(internal),
      m_unitStateOverride(internal), m_sourceCodeForm(internal), m_generatedVariables(internal) {}

OpenIF::~OpenIF() {
    if (m_nesting > 0) {
        // What the operations wrote is committed once; a failed commit leaves only its text.
        m_nesting = 1;
        EndOperation();
    }
    SetUIDisabled(false);
}

HRESULT OpenIF::BeginOperation(bool transaction) {
    if (m_nesting > 0) {
        ++m_nesting;
        return S_OK;
    }
    OIStorageServices& storage = GetOIStorageServices();
    if (!storage.CheckStorageEnvironment()) {
        LoadOIText(kOIMsgStorageContext, m_message);
        return E_UNEXPECTED;
    }
    storage.SetOpenIFOperationActive(true);
    HRESULT result = S_OK;
    if (transaction) {
        result = storage.CreateTransaction();
        if (FAILED(result)) {
            // No operation is open when its begin failed, so no end would ever clear the flag.
            storage.SetOpenIFOperationActive(false);
            return result;
        }
        m_transaction = true;
    }
    ++m_nesting;
    return result;
}

HRESULT OpenIF::EndOperation() {
    HRESULT result = S_OK;
    if (m_nesting == 1) {
        OIStorageServices& storage = GetOIStorageServices();
        if (m_transaction) {
            // Committed whatever the operation's own result: what it wrote before failing stays.
            result = storage.CommitStorageTransaction();
            if (FAILED(result))
                m_message = storage.GetStorageErrorText();
            m_transaction = false;
        }
        storage.SetOpenIFOperationActive(false);
    }
    if (m_nesting >= 1)
        --m_nesting;
    return result;
}

void OpenIF::SetUIDisabled(bool on) {
    if (on == m_uiDisabled)
        return;
    m_uiDisabled = on;
    if (on) {
        if (gUIDisabledCount.fetch_add(1) == 0) {
            if (gHooks.enableModelessDialogBoxes != nullptr)
                gHooks.enableModelessDialogBoxes(false);
            if (gHooks.beginModalDialogState != nullptr)
                gHooks.beginModalDialogState();
        }
    } else if (gUIDisabledCount.fetch_sub(1) == 1) {
        if (gHooks.enableModelessDialogBoxes != nullptr)
            gHooks.enableModelessDialogBoxes(true);
        if (gHooks.endModalDialogState != nullptr)
            gHooks.endModalDialogState();
    }
}

int32_t GetUIDisabledCount() {
    return gUIDisabledCount.load();
}

void SetOIUserInterfaceHooks(const OIUserInterfaceHooks& hooks) {
    NoteHookSlot("SetOIUserInterfaceHooks", true);
    gHooks = hooks;
}

void SetInsertedObjectGuid(const GUID& guid) {
    gInsertedObject = guid;
}

const GUID& GetInsertedObjectGuid() {
    return gInsertedObject;
}

void SetInsertedHWUnitGuid(const GUID& guid) {
    gInsertedHWUnit = guid;
}

const GUID& GetInsertedHWUnitGuid() {
    return gInsertedHWUnit;
}
