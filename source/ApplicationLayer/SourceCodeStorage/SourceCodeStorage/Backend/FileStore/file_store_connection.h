#pragma once
// The platform's two file stores as one thread reaches them through the storage: files by kind with
// the project, and files by name with any object.

#include "platform/storage/com_ptr.h"
#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"
#include "runtime/base/hresult.h"

#include <cstdint>
#include <vector>

class CStorageInterface;
class INyFileStore;
class INyFileStore2;

class FileStoreConnection {
public:
    FileStoreConnection();
    ~FileStoreConnection();
    FileStoreConnection(const FileStoreConnection&) = delete;
    FileStoreConnection& operator=(const FileStoreConnection&) = delete;

    // The failure when there is no storage, no platform face or no file store.
    HRESULT Connect(CStorageInterface& storage);
    void Release();

    // Kind 0 to 28: the typed store, which completes a name without extension with the kind's; no kind:
    // the name as it stands.
    HRESULT Add(const GUID& object, const CString& name, const CString& folder, int32_t kind);
    HRESULT Extract(const GUID& object, const CString& name, const CString& folder);
    HRESULT ExtractTyped(const GUID& object, const CString& name, const CString& folder, int32_t kind,
                         const CString& extension);
    HRESULT Remove(const GUID& object, const CString& name);
    HRESULT List(const GUID& object, const CString& pattern, std::vector<CString>& names);

private:
    ComPtr<INyFileStore> m_typed;
    ComPtr<INyFileStore2> m_named;
};

// The file a queued entry's local copy is: for a kind, the name completed with the kind's extension
// when it has none; otherwise the name.
CString LocalFileName(const CString& name, int32_t kind);
