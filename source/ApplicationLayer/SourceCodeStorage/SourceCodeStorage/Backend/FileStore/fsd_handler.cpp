#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/FileStore/fsd_handler.h"

#include "platform/os/hook_ledger.h"
#include "runtime/base/string_convert.h"
#include "runtime/system/files/file_utility.h"
#include "runtime/system/xml/xml_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/FileStore/file_queue.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/FileStore/file_store_connection.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/file_store_kinds.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/sc_utility.h"

#include <atomic>

namespace {

std::atomic<FileStoreProjectQuery> gProjectQuery{nullptr};

GUID ProjectGuid() {
    FileStoreProjectQuery query = gProjectQuery.load();
    return query ? query() : GUID{};
}

// A full path's folder, and its name with the extension.
void SplitFullPath(const CString& path, CString& folder, CString& name) {
    CString extension;
    FileUtility::splitPath(path, folder, name, extension);
    if (!extension.IsEmpty())
        name += "." + extension;
}

// A path relative to the project folder, cut at its last separator.
void SplitProjectPath(const CString& relativePath, CString& folder, CString& name) {
    size_t cut = relativePath.str().find_last_of("\\/");
    bool bare = cut == std::string::npos;
    folder = FileUtility::mergePaths(GetProjectFullDirectory(),
                                     bare ? CString() : relativePath.Left(static_cast<int>(cut)));
    name = bare ? relativePath : relativePath.Mid(static_cast<int>(cut) + 1);
}

// The name followed by the extension, with a full stop between when the extension has none.
CString WithExtension(const CString& name, const CString& extension) {
    if (extension.IsEmpty())
        return name;
    return extension[0] == '.' ? name + extension : name + "." + extension;
}

// The copy waits in the temporary folder; whether it arrived, the worker finds out.
void CopyToTempFolder(const CString& folder, const CString& name) {
    CString temp = FSD2Handler::GetTempFolder();
    FileUtility::createDirectoryPath(temp);
    FileUtility::copyFile(folder, temp, name);
}

HRESULT Connected(FileStoreConnection& stores) {
    HRESULT hr = stores.Connect(FileStoreStorage());
    if (FAILED(hr))
        FileStoreLog(2, "Failed to connect to Quor for FSD: 0x%x", static_cast<uint32_t>(hr));
    return hr;
}

} // namespace

void SetFileStoreProjectQuery(FileStoreProjectQuery query) {
    NoteHookSlot("SetFileStoreProjectQuery", query != nullptr);
    gProjectQuery = query;
}

namespace FSD2Handler {

HRESULT AddFSDFileImpl(const GUID& object, const CString& name, const CString& folder, bool asynchronous) {
    FileStoreTrace("FSD2Handler::AddFSDFileImpl", __LINE__, name, folder);
    HRESULT hr = S_OK;
    if (asynchronous) {
        StartFileQueue();
        CopyToTempFolder(folder, name);
        FsdQueueEntry entry;
        entry.object = object;
        entry.name = name;
        entry.location = GetTempFolder();
        entry.kind = kFsdNoKind;
        entry.operation = kFsdAdd;
        EnqueueFileRequest(entry);
    } else {
        FileStoreConnection stores;
        hr = Connected(stores);
        if (SUCCEEDED(hr))
            hr = stores.Add(object, name, folder, kFsdNoKind);
    }
    FileStoreTrace("FSD2Handler::AddFSDFileImpl", __LINE__, name, folder);
    return hr;
}

bool AddFileToVorl(const GUID& object, const CString& name, const CString& folder, bool asynchronous) {
    FileStoreTrace("FSD2Handler::AddFileToVorl", __LINE__, name, folder);
    HRESULT hr = AddFSDFileImpl(object, name, folder, asynchronous);
    FileStoreTrace("FSD2Handler::AddFileToVorl", __LINE__, name, folder);
    return SUCCEEDED(hr);
}

bool AddFileToVorl(const GUID& object, const CString& path, bool asynchronous) {
    CString folder, name;
    SplitFullPath(path, folder, name);
    return AddFileToVorl(object, name, folder, asynchronous);
}

bool AddFileToVorl(const GUID& object, const CountedString* path, bool asynchronous) {
    CString text;
    if (path != nullptr)
        pStringToCString(path, text);
    return AddFileToVorl(object, text, asynchronous);
}

HRESULT ExtractFSDFileImpl(const GUID& object, const CString& name, const CString& folder) {
    FileStoreTrace("FSD2Handler::ExtractFSDFileImpl", __LINE__, name, folder);
    FileStoreConnection stores;
    HRESULT hr = Connected(stores);
    if (SUCCEEDED(hr))
        hr = stores.Extract(object, name, folder);
    FileStoreTrace("FSD2Handler::ExtractFSDFileImpl", __LINE__, name, folder);
    return hr;
}

bool ExtractFileFromVorl(const GUID& object, const CString& name, const CString& folder, bool log) {
    FileStoreTrace("FSD2Handler::ExtractFileFromVorl", __LINE__, name, folder);
    HRESULT hr = ExtractFSDFileImpl(object, name, folder);
    if (log && SUCCEEDED(hr))
        FileStoreLog(0, "Extracted %s from FSD", name.GetString());
    else if (log)
        FileStoreLog(2, "Extract file from FSD failed. (hr: 0x%x File: %s TargetDir: %s ObjectId: %s)",
                     static_cast<uint32_t>(hr), name.GetString(), folder.GetString(),
                     XMLUtility::GuidToUpperString(object).GetString());
    FileStoreTrace("FSD2Handler::ExtractFileFromVorl", __LINE__, name, folder);
    return SUCCEEDED(hr);
}

bool ExtractFileFromVorl(const GUID& object, const CString& path, bool log) {
    CString folder, name;
    SplitFullPath(path, folder, name);
    return ExtractFileFromVorl(object, name, folder, log);
}

} // namespace FSD2Handler

namespace FSDHandler {

// Queued under the name the copy has: a name with a full stop of its own ("HWLib 1.0-0") would not be
// completed with the kind's extension again, and the copy would not be found.
HRESULT AddFSDFileImpl(const GUID& object, const CString& name, const CString& folder, int32_t kind,
                       const CString& extension) {
    FileStoreTrace("FSDHandler::AddFSDFileImpl", __LINE__, name, folder);
    FSD2Handler::StartFileQueue();
    const CString storeName = MakeFileStoreFileName(name, extension, kind);
    CopyToTempFolder(folder, storeName);
    FsdQueueEntry entry;
    entry.object = object;
    entry.name = storeName;
    entry.location = FSD2Handler::GetTempFolder();
    entry.kind = kind;
    entry.operation = kFsdAdd;
    FSD2Handler::EnqueueFileRequest(entry);
    FileStoreTrace("FSDHandler::AddFSDFileImpl", __LINE__, name, folder);
    return S_OK;
}

bool AddFileToQuor(const GUID& object, const CString& name, const CString& folder, int32_t kind,
                   const CString& extension) {
    FileStoreTrace("FSDHandler::AddFileToQuor", __LINE__, name, folder);
    if (ToFileStoreKind(kind) == NoFileStoreKind)
        return false;
    HRESULT hr = AddFSDFileImpl(object, name, folder, kind, extension);
    if (FAILED(hr))
        FileStoreLog(2, "Could not add file to Quor (hr: 0x%x File: %s Type: %s TargetDir: %s)",
                     static_cast<uint32_t>(hr), WithExtension(name, extension).GetString(),
                     FileStoreKindName(kind), folder.GetString());
    FileStoreTrace("FSDHandler::AddFileToQuor", __LINE__, name, folder);
    return SUCCEEDED(hr);
}

bool AddFileToQuor(const CountedString* relativePath, int32_t kind) {
    CString path, folder, name;
    if (relativePath != nullptr)
        pStringToCString(relativePath, path);
    SplitProjectPath(path, folder, name);
    return AddFileToQuor(ProjectGuid(), name, folder, kind, CString());
}

HRESULT ExtractFSDFileImpl(const GUID& object, const CString& name, const CString& folder, int32_t kind,
                           const CString& extension) {
    FileStoreTrace("FSDHandler::ExtractFSDFileImpl", __LINE__, name, folder);
    FileStoreConnection stores;
    HRESULT hr = Connected(stores);
    if (SUCCEEDED(hr))
        hr = stores.ExtractTyped(object, name, folder, kind, extension);
    FileStoreTrace("FSDHandler::ExtractFSDFileImpl", __LINE__, name, folder);
    return hr;
}

bool ExtractFileFromQuor(const GUID& object, const CString& name, const CString& folder, int32_t kind,
                         const CString& extension, bool log) {
    FileStoreTrace("FSDHandler::ExtractFileFromQuor", __LINE__, name, folder);
    if (ToFileStoreKind(kind) == NoFileStoreKind)
        return false;
    HRESULT hr = ExtractFSDFileImpl(object, name, folder, kind, extension);
    if (log && SUCCEEDED(hr))
        FileStoreLog(0, "Extracted %s from FSD (Type %s)", WithExtension(name, extension).GetString(),
                     FileStoreKindName(kind));
    else if (log)
        FileStoreLog(2, "Extract file from FSD failed. (hr: 0x%x File: %s Type: %s TargetDir: %s)",
                     static_cast<uint32_t>(hr), WithExtension(name, extension).GetString(),
                     FileStoreKindName(kind), folder.GetString());
    FileStoreTrace("FSDHandler::ExtractFileFromQuor", __LINE__, name, folder);
    return SUCCEEDED(hr);
}

bool ExtractFileFromQuor(const CString& name, const CString& folder, int32_t kind, bool log) {
    return ExtractFileFromQuor(ProjectGuid(), name, folder, kind, CString(), log);
}

bool ExtractFileFromQuor(const CountedString* name, const CString& folder, int32_t kind, bool log) {
    CString text;
    if (name != nullptr)
        pStringToCString(name, text);
    return ExtractFileFromQuor(text, folder, kind, log);
}

bool ExtractFileFromQuor(const CString& relativePath, int32_t kind, bool log) {
    CString folder, name;
    SplitProjectPath(relativePath, folder, name);
    return ExtractFileFromQuor(ProjectGuid(), name, folder, kind, CString(), log);
}

} // namespace FSDHandler
