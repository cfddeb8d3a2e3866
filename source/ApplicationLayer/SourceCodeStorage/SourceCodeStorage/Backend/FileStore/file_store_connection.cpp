#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/FileStore/file_store_connection.h"

#include "platform/storage/ny_storage.h"
#include "runtime/base/codepage_convert.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/FileStore/file_queue.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"

namespace {

std::u16string Wide(const CString& text) {
    return AnsiToUtf16(text.str());
}

bool Typed(int32_t kind) {
    return kind >= 0 && kind < kFsdNoKind;
}

} // namespace

FileStoreConnection::FileStoreConnection() = default;

FileStoreConnection::~FileStoreConnection() = default;

HRESULT FileStoreConnection::Connect(CStorageInterface& storage) {
    Release();
    ComPtr<INyStorageQuor> quor;
    HRESULT hr = S_OK;
    try {
        hr = storage.GetINyStorageQuor(quor.ReleaseAndGetAddressOf());
    } catch (const SourceStorageError& error) {
        hr = error.GetCode();
    }
    ComPtr<IUnknown> store;
    if (SUCCEEDED(hr))
        hr = quor->GetFileStore(store.ReleaseAndGetAddressOf());
    if (FAILED(hr))
        return hr;
    HRESULT typed = store.As(IID_INyFileStore, &m_typed);
    HRESULT named = store.As(IID_INyFileStore2, &m_named);
    return FAILED(typed) && FAILED(named) ? named : S_OK;
}

void FileStoreConnection::Release() {
    m_typed.Reset();
    m_named.Reset();
}

HRESULT FileStoreConnection::Add(const GUID& object, const CString& name, const CString& folder,
                                 int32_t kind) {
    if (Typed(kind))
        return m_typed ? m_typed->AddTypedFile(object, Wide(name), Wide(folder), kind) : E_NOINTERFACE;
    return m_named ? m_named->AddFile(object, Wide(name), Wide(folder)) : E_NOINTERFACE;
}

HRESULT FileStoreConnection::Extract(const GUID& object, const CString& name, const CString& folder) {
    return m_named ? m_named->ExtractFile(object, Wide(name), Wide(folder)) : E_NOINTERFACE;
}

HRESULT FileStoreConnection::ExtractTyped(const GUID& object, const CString& name, const CString& folder,
                                          int32_t kind, const CString& extension) {
    if (!m_typed)
        return E_NOINTERFACE;
    if (extension.IsEmpty())
        return m_typed->ExtractTypedFile(object, Wide(name), Wide(folder), kind);
    return m_typed->ExtractTypedFileWithExtension(object, Wide(name), Wide(folder), kind, Wide(extension));
}

HRESULT FileStoreConnection::Remove(const GUID& object, const CString& name) {
    return m_named ? m_named->RemoveFile(object, Wide(name)) : E_NOINTERFACE;
}

HRESULT FileStoreConnection::List(const GUID& object, const CString& pattern, std::vector<CString>& names) {
    if (!m_named)
        return E_NOINTERFACE;
    std::vector<std::u16string> answer;
    HRESULT hr = m_named->ListFiles(object, Wide(pattern), &answer);
    if (SUCCEEDED(hr)) {
        names.clear();
        for (const std::u16string& name : answer)
            names.push_back(CString(Utf16ToAnsi(name)));
    }
    return hr;
}

CString LocalFileName(const CString& name, int32_t kind) {
    if (!Typed(kind))
        return name;
    std::u16string wide = Wide(name);
    return NyFileNameHasExtension(wide) ? name : CString(Utf16ToAnsi(NyFileKindName(wide, u"", kind)));
}
