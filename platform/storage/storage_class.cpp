#include "platform/storage/storage_class.h"

#include "platform/storage/com_ptr.h"
#include "platform/storage/folder_store.h"
#include "platform/storage/ny_storage.h"
#include "platform/storage/postgres_store.h"
#include "platform/storage/sqlite_store.h"

#include <atomic>

namespace {

class StorageFactory final : public IClassFactory {
public:
    explicit StorageFactory(NyStorageLocation location) : location_(std::move(location)) {}

    HRESULT QueryInterface(const IID& iid, void** out) override {
        if (out == nullptr)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IClassFactory) {
            *out = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    uint32_t AddRef() override { return ++refs_; }
    uint32_t Release() override {
        uint32_t left = --refs_;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** out) override {
        if (out == nullptr)
            return E_POINTER;
        *out = nullptr;
        if (outer != nullptr)
            return CLASS_E_NOAGGREGATION;
        ComPtr<INyStorage> storage;
        INyStorage** made = storage.ReleaseAndGetAddressOf();
        HRESULT hr = E_INVALIDARG;
        switch (location_.kind) {
        case NyStorageLocation::Kind::Sqlite:
            hr = OpenSqliteStorage(location_.path, location_.busyMs, location_.who, made);
            break;
        case NyStorageLocation::Kind::Folder:
            hr = OpenFolderStorage(location_.path, location_.busyMs, location_.who, made);
            break;
        case NyStorageLocation::Kind::Postgres:
            hr = OpenPostgresStorage(location_.path, location_.busyMs, location_.who, made);
            break;
        }
        if (FAILED(hr))
            return hr;
        return storage->QueryInterface(iid, out);
    }
    HRESULT LockServer(int32_t) override { return S_OK; }

private:
    ~StorageFactory() = default;

    std::atomic<uint32_t> refs_{1};
    NyStorageLocation location_;
};

} // namespace

bool ParseStorageConnection(std::string_view text, NyStorageLocation* location) {
    static constexpr std::string_view kSqlite = "sqlite:";
    static constexpr std::string_view kFolder = "folder:";
    static constexpr std::string_view kPostgres = "postgres:";
    NyStorageLocation parsed = *location;
    if (text.substr(0, kSqlite.size()) == kSqlite) {
        parsed.kind = NyStorageLocation::Kind::Sqlite;
        parsed.path = text.substr(kSqlite.size());
    } else if (text.substr(0, kFolder.size()) == kFolder) {
        parsed.kind = NyStorageLocation::Kind::Folder;
        parsed.path = text.substr(kFolder.size());
    } else if (text.substr(0, kPostgres.size()) == kPostgres) {
        parsed.kind = NyStorageLocation::Kind::Postgres;
        parsed.path = text.substr(kPostgres.size());
    } else {
        return false;
    }
    if (parsed.path.empty())
        return false;
    *location = std::move(parsed);
    return true;
}

// The project look-up is a session of the same storage.
HRESULT RegisterNyStorageClass(const NyStorageLocation& location) {
    ComPtr<IClassFactory> factory = ComPtr<IClassFactory>::Adopt(new StorageFactory(location));
    HRESULT hr = RegisterComponentClass(CLSID_NyStorageQuor, kNyStorageProgId,
                                        CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, factory.Get());
    if (FAILED(hr))
        return hr;
    return RegisterComponentClass(CLSID_NyProjectLookup, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                                  factory.Get());
}

void RevokeNyStorageClass() {
    RevokeComponentClass(CLSID_NyStorageQuor);
    RevokeComponentClass(CLSID_NyProjectLookup);
}
