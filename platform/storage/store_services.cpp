// The platform's own face of a storage session: its end, its notifications, its questions and the
// engineering services of its workplace. This storage has no workplace of its own beside the
// program: its notifications are taken note of, its flags are off and its commands do nothing.

#include "platform/storage/document_store.h"

#include "platform/storage/store_internal.h"

namespace platform::storage {

namespace {

constexpr int16_t kVariantTrue = -1;
constexpr int16_t kVariantFalse = 0;

} // namespace

HRESULT DocumentStore::GetAllPermissionNames(std::vector<std::u16string>* names) {
    if (names == nullptr)
        return Fail(E_POINTER, "GetAllPermissionNames needs a place for the names.");
    names->clear();
    return S_OK;
}

HRESULT DocumentStore::DownloadComplete(const GUID&, std::u16string* message) {
    if (message == nullptr)
        return Fail(E_POINTER, "DownloadComplete needs a place for its message.");
    message->clear();
    return S_OK;
}

HRESULT DocumentStore::DownloadCompleteAll() {
    return S_OK;
}

HRESULT DocumentStore::GetFileStore(IUnknown** store) {
    if (store == nullptr)
        return Fail(E_POINTER, "GetFileStore needs a place for the file store.");
    STORE_USABLE();
    *store = static_cast<INyFileStore*>(this);
    AddRef();
    return S_OK;
}

HRESULT DocumentStore::NotifyFOUChange(const GUID& unit) {
    STORE_USABLE();
    StoredHead head;
    return RequireStored(unit, &head);
}

HRESULT DocumentStore::Shutdown() {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (closed_)
        return S_OK;
    if (transaction_ != Transaction::None)
        Rollback();
    transaction_ = Transaction::None;
    Close();
    closed_ = true;
    return S_OK;
}

HRESULT DocumentStore::GetRuntimeExtension(int32_t* present) {
    if (present == nullptr)
        return Fail(E_POINTER, "GetRuntimeExtension needs a place for the answer.");
    *present = 0;
    return S_OK;
}

HRESULT DocumentStore::CheckLoadedSystemExtension(int32_t* loaded) {
    if (loaded == nullptr)
        return Fail(E_POINTER, "CheckLoadedSystemExtension needs a place for the answer.");
    // The store is the system's own: its extension is always the one the system expects, so that
    // opening a project is not refused.
    *loaded = 1;
    return S_OK;
}

HRESULT DocumentStore::UpdateRelations(const GUID& unit, uint8_t) {
    STORE_USABLE();
    StoredHead head;
    return RequireStored(unit, &head);
}

HRESULT DocumentStore::UpdateSystemAlarmInfo(const GUID& unit) {
    STORE_USABLE();
    StoredHead head;
    return RequireStored(unit, &head);
}

HRESULT DocumentStore::GetPlatformMode(int32_t* mode) {
    if (mode == nullptr)
        return Fail(E_POINTER, "GetPlatformMode needs a place for the answer.");
    *mode = 0;
    return S_OK;
}

// The version the program's download check expects of the platform.
HRESULT DocumentStore::GetPlatformVersion(uint32_t* major, uint32_t* minor, uint32_t* build,
                                          uint32_t* revision) {
    if (major == nullptr || minor == nullptr || build == nullptr || revision == nullptr)
        return Fail(E_POINTER, "GetPlatformVersion needs places for the numbers.");
    *major = 6;
    *minor = 1;
    *build = 0;
    *revision = 0;
    return S_OK;
}

HRESULT DocumentStore::WindowCall7(uintptr_t) {
    return S_OK;
}
HRESULT DocumentStore::WindowCall8(uintptr_t) {
    return S_OK;
}
HRESULT DocumentStore::Call9() {
    return S_OK;
}
HRESULT DocumentStore::Call10() {
    return S_OK;
}
HRESULT DocumentStore::Call11() {
    return S_OK;
}
HRESULT DocumentStore::Call14() {
    return S_OK;
}

HRESULT DocumentStore::Flag12(int16_t* answer) {
    if (answer == nullptr)
        return Fail(E_POINTER, "A flag needs a place for its answer.");
    *answer = kVariantFalse;
    return S_OK;
}
HRESULT DocumentStore::Flag13(int16_t* answer) {
    return Flag12(answer);
}
HRESULT DocumentStore::Flag15(int16_t* answer) {
    return Flag12(answer);
}

// Nothing to report about the engineering environment.
HRESULT DocumentStore::QueryInfo16(std::u16string* first, std::u16string* second, int16_t* flag) {
    if (first == nullptr || second == nullptr || flag == nullptr)
        return Fail(E_POINTER, "QueryInfo16 needs places for its answers.");
    first->clear();
    second->clear();
    *flag = kVariantTrue;
    return S_OK;
}

HRESULT DocumentStore::InvokeUnitOperation(const GUID& unit) {
    STORE_USABLE();
    StoredHead head;
    return RequireStored(unit, &head);
}

} // namespace platform::storage
