// Writing and deleting one document, in the platform storage or in a local file.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"

#include "platform/storage/ny_storage.h"
#include "runtime/base/codepage_convert.h"
#include "runtime/base/session_log.h"
#include "runtime/system/files/file_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/document_facts.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/platform_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/sc_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_encryption.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"

namespace {

constexpr char kWriteOperation[] = "CStorageInterface::Write";
constexpr char kDeleteOperation[] = "CStorageInterface::Delete";

CString UnitName(const CString& name) {
    return name.IsEmpty() ? CString("Unit name unknown") : name;
}

// The answers of the platform after which a write or delete is committed as done.
bool CommitsAnyway(HRESULT code, bool deleting) {
    switch (static_cast<uint32_t>(code)) {
    case 0x0C3D0900u:
    case 0x0C3D0901u:
    case 0x8C3D090Bu:
    case 0x8C3D0908u:
        return true;
    case 0x8C3D090Du:
        // Nothing to delete is no failure of a delete; a write whose document is gone fails.
        return deleting;
    default:
        return false;
    }
}

} // namespace

void CStorageInterface::Write(StorageWriteInfo& request) {
    HRESULT hr = S_OK;
    CString detail;
    if (request.content == nullptr) {
        hr = E_POINTER;
        detail = "No document text was given.";
    } else if (UseStorageForWrite()) {
        WriteToPlatform(request, hr, detail);
    } else {
        WriteToFile(request, hr, detail);
    }
    if (FAILED(hr))
        throw SourceStorageError(hr, kIdsSourceWrite, __FILE__, kWriteOperation, __LINE__,
                                 UnitName(request.name), detail);
}

void CStorageInterface::WriteToPlatform(StorageWriteInfo& request, HRESULT& hr, CString& detail) {
    const bool trace = (StorageDebugPrintout() & kTraceWrites) != 0;
    const CString label = TraceLabel(request.name, request.target);
    LogDebugInfo timer;
    if (trace)
        timer.Start("CStorageInterface::Write:", label);

    ComPtr<INyStorage> storage;
    GetINyStorage(storage.ReleaseAndGetAddressOf());
    std::u16string saveDate;
    if (request.saveDateAsRead != 0) {
        bool ok = false;
        saveDate = AnsiToUtf16(DateAndTimeToCString(request.saveDateAsRead, ok).str());
    }
    // What the platform keeps beside the text comes from the plain text; the caller's text stays plain.
    const CString& text = *request.content;
    DocumentFacts scanned = ScanDocumentFacts(text.str());
    // A library is listed under its named version, which its request names; a hardware unit under its
    // position, by which its parent's reader places it; other documents under the name they carry.
    const bool library = scanned.kind == "Library" || scanned.kind == "HardwareLibrary";
    const CString& listedName = library && !request.name.IsEmpty() ? request.name
                                : scanned.kind == "HWUnit"         ? scanned.position
                                                                   : scanned.name;
    NyDocumentFacts facts{
        request.documentTarget != GUID{} ? request.documentTarget : request.target,
        AnsiToUtf16(scanned.kind.str()),
        AnsiToUtf16(listedName.str()),
        AnsiToUtf16(scanned.saveDate.str())};
    std::u16string document = AnsiToUtf16(text.str());
    if (request.encrypt) {
        SCEncryptionDecryption cipher;
        if (!cipher.InitForGuid(request.keyGuid) || !cipher.EncryptBSTR(document)) {
            hr = E_FAIL;
            detail = cipher.GetErrorText();
            return;
        }
        cipher.Release();
    }

    hr = ChangeInTransaction(
        [&] {
            if (trace)
                mPrint(0, "%s: %s", kWriteOperation, label.GetString());
            if (!storage)
                throw PlatformError(E_POINTER, CString());
            // The expected save date is the token of optimistic concurrency: the platform refuses the
            // write when the stored document was saved after the writer read it.
            if (request.visibleParent != GUID{})
                CheckPlatformCall(storage->WriteSingleControlModule(request.visibleParent, request.parent,
                                                                    request.target, document, facts));
            else if (request.controller != GUID{})
                CheckPlatformCall(
                    storage->WriteHWUnit(request.parent, request.controller, saveDate, document, facts));
            else if (request.iconStream != nullptr)
                CheckPlatformCall(storage->WriteHWType(request.parent, document, request.iconStream, facts));
            else
                CheckPlatformCall(storage->Write(request.parent, saveDate, document, facts));
        },
        false, detail);
}

void CStorageInterface::WriteToFile(StorageWriteInfo& request, HRESULT& hr, CString& detail) {
    const bool trace = (StorageDebugPrintout() & kTraceWrites) != 0;
    LogDebugInfo timer;
    if (trace)
        timer.Start("CStorageInterface::Write:", request.name);
    CString& text = *request.content;
    if (request.encrypt) {
        // In a file the caller's own text is enciphered, and stays so.
        SCEncryptionDecryption cipher;
        if (!cipher.InitForGuid(request.keyGuid) || !cipher.EncryptCString(text)) {
            hr = E_FAIL;
            detail = cipher.GetErrorText();
            return;
        }
        cipher.Release();
    }
    if (trace)
        mPrint(0, "CStorageInterface::Write: %s", request.name.GetString());
    uint64_t lastWriteTime = 0;
    CString error;
    hr = FileUtility::writeTextFile(request.folder, request.name, text.str(), &lastWriteTime, error);
    if (FAILED(hr)) {
        detail = error;
        return;
    }
    if (!ExportInProgress && m_engine)
        m_engine->SetCleanConditionally(request.folder, request.name, lastWriteTime);
}

void CStorageInterface::DeleteCore(const StorageDeleteRequest& request) {
    HRESULT hr = S_OK;
    CString detail;
    if (!UseStorageForWrite()) {
        CString error;
        hr = FileUtility::deleteFileInFolder(request.folder, request.name, error);
        detail = error;
    } else {
        ComPtr<INyStorage> storage;
        GetINyStorage(storage.ReleaseAndGetAddressOf());
        hr = ChangeInTransaction(
            [&] {
                if (!storage)
                    throw PlatformError(E_POINTER, CString());
                CheckPlatformCall(storage->Delete(request.parent, request.target));
            },
            true, detail);
    }
    if (FAILED(hr))
        throw SourceStorageError(hr, kIdsSourceDelete, __FILE__, kDeleteOperation, __LINE__,
                                 UnitName(request.name), detail);
}

HRESULT CStorageInterface::ChangeInTransaction(const std::function<void()>& change, bool deleting,
                                               CString& detail) {
    HRESULT hr = CreateTransaction();
    if (FAILED(hr)) {
        detail = m_lastErrorText;
        return hr;
    }
    try {
        change();
    } catch (const PlatformError& error) {
        if (!CommitsAnyway(error.Error(), deleting)) {
            CancelTransaction();
            detail = FailureText(error, true);
            return error.Error();
        }
    }
    hr = CommitTransaction();
    if (FAILED(hr))
        detail = m_lastErrorText;
    return hr;
}

void CStorageInterface::Delete(const CString& folder, const CString& name, const GUID& parent,
                               const GUID& target) {
    DeleteCore(StorageDeleteRequest{folder, name, parent, target});
}

void CStorageInterface::DeleteLibrary(const GUID& library) {
    ComPtr<INyStorage> storage;
    GetINyStorage(storage.ReleaseAndGetAddressOf());
    if (!storage)
        throw PlatformError(E_POINTER, CString());
    CheckPlatformCall(storage->DeleteLibrary(library));
}

void CStorageInterface::DeleteObject(const GUID& object) {
    ComPtr<INyStorage> storage;
    GetINyStorage(storage.ReleaseAndGetAddressOf());
    if (!storage)
        throw PlatformError(E_POINTER, CString());
    CheckPlatformCall(storage->Delete(GUID{}, object));
}
