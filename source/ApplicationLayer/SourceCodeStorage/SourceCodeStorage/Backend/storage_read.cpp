// Reading one document, from the platform storage or from a local file.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"

#include "platform/storage/ny_storage.h"
#include "platform/ui/resource_library.h"
#include "runtime/base/codepage_convert.h"
#include "runtime/base/message_param.h"
#include "runtime/base/session_log.h"
#include "runtime/system/files/file_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/document_facts.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/file_store_kinds.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/platform_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/sc_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_encryption.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"

namespace {

constexpr char kReadOperation[] = "CStorageInterface::Read";
constexpr char16_t kXmlStart[] = u"<?xml";
constexpr uint32_t kWholeFile = 0x7FFFFFFF;
constexpr uint32_t kSaveDateProbe = 1024;

// The resource text with its placeholder filled.
CString TextWith(uint32_t id, const CString& parameter) {
    CString result;
    PutStringPar(CString(platform::ui::LoadResourceString(id)), parameter, result);
    return result;
}

bool StartsWithXml(const std::u16string& text) {
    return text.compare(0, 5, kXmlStart) == 0;
}

bool ContainsXml(const std::string& text) {
    return text.find("<?xml") != std::string::npos;
}

uint8_t* Bytes(std::string& text) {
    return reinterpret_cast<uint8_t*>(text.data());
}

// Deciphers a file's 8-bit text in place: the current key when it opens the first five characters
// as a declaration, else the earlier scheme. False with the cipher's text when a cipher call failed;
// true otherwise, the caller then looks for the declaration.
bool DecipherFileText(std::string& text, const GUID& keyGuid, CString& failure) {
    SCEncryptionDecryption cipher;
    std::string probe = text.substr(0, 5);
    bool ok = cipher.InitForGuid(keyGuid) &&
              cipher.DecryptBuffer(Bytes(probe), static_cast<uint32_t>(probe.size()));
    if (ok && probe.compare(0, 5, "<?xml") == 0) {
        ok = cipher.DecryptBuffer(Bytes(text), static_cast<uint32_t>(text.size()));
    } else if (ok) {
        ok = cipher.InitEarlierScheme(keyGuid) &&
             cipher.DecryptBuffer(Bytes(text), static_cast<uint32_t>(text.size()));
    }
    if (!ok)
        failure = cipher.GetErrorText();
    cipher.Release();
    return ok;
}

} // namespace

void CStorageInterface::SetUnitGuid(const GUID& guid) {
    m_unitKeySet = true;
    m_unitKey = guid;
}

void CStorageInterface::Read(StorageReadInfo& request) {
    request.unchanged = true;
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    HRESULT hr = S_OK;
    CString detail;
    if (UseStorageForRead())
        ReadFromPlatform(request, hr, detail);
    else
        ReadFromFile(request, hr, detail);
    if (FAILED(hr))
        throw SourceStorageError(hr, kIdsSourceRead, __FILE__, kReadOperation, __LINE__,
                                 request.name.IsEmpty() ? CString("Unit name unknown") : request.name,
                                 detail);
}

void CStorageInterface::ReadFromPlatform(StorageReadInfo& request, HRESULT& hr, CString& detail) {
    const bool trace = (StorageDebugPrintout() & kTraceReads) != 0;
    const CString label = TraceLabel(request.name, request.target);
    LogDebugInfo timer;
    if (trace)
        timer.Start("CStorageInterface::Read:", label);
    const CString guidText = GuidToString(request.target).c_str();

    try {
        ComPtr<INyStorage> storage;
        GetINyStorage(storage.ReleaseAndGetAddressOf());
        if (!storage)
            throw PlatformError(E_POINTER, CString());

        if (request.knownSaveDate != 0) {
            std::u16string dateText;
            if (request.withReservationState) {
                int32_t state = 0;
                CheckPlatformCall(storage->GetSaveDateAndReservationState(request.parent, request.target,
                                                                          &state, &dateText));
                request.reservationState = ToStateValue(static_cast<uint32_t>(state));
            } else {
                CheckPlatformCall(storage->GetSaveDate(request.parent, request.target, &dateText));
            }
            bool parsed = false;
            uint64_t stored = dateText.empty() ? kEmptySaveDate
                                               : CStringToDateAndTime(CString(Utf16ToAnsi(dateText)), parsed);
            if (!dateText.empty() && !parsed)
                stored = 0;
            if (stored == request.knownSaveDate) {
                if (trace)
                    mPrint(0, "%s: %s. SaveDates equal.", kReadOperation, label.GetString());
                return;
            }
        }
        if (trace)
            mPrint(0, "%s: %s", kReadOperation, label.GetString());
        request.content.clear();
        if (request.withReservationState) {
            int32_t state = 0;
            CheckPlatformCall(
                storage->ReadWithReservationState(request.parent, request.target, &state, &request.content));
            request.reservationState = ToStateValue(static_cast<uint32_t>(state));
        } else {
            CheckPlatformCall(storage->Read(request.parent, request.target, &request.content));
        }
        request.unchanged = false;
    } catch (const PlatformError& error) {
        request.content.clear();
        switch (static_cast<uint32_t>(error.Error())) {
        case 0x0C3D0900u:
        case 0x0C3D0901u:
        case 0x8C3D090Bu:
            return;
        case 0x8C3D0908u: {
            // The platform keeps the document from this user; its reservation state tells why.
            ComPtr<INyReservation> reservation;
            int32_t state = 0;
            try {
                if (SUCCEEDED(GetINyReservation(reservation.ReleaseAndGetAddressOf())) &&
                    SUCCEEDED(reservation->GetState(request.target, &state)))
                    request.reservationState = ToStateValue(static_cast<uint32_t>(state));
            } catch (const SourceStorageError&) {
                // The state is no part of the answer: without it the read ends all the same.
            }
            return;
        }
        default:
            detail = FailureText(error, true);
            hr = error.Error();
            return;
        }
    }

    // What came is checked: a declaration at the start, or a text of a protected unit to decipher.
    std::u16string& content = request.content;
    if (content.size() < 5) {
        hr = kSourceErrorEmptyDocument;
        detail = TextWith(kIdsDocumentEmpty, guidText);
    } else if (StartsWithXml(content)) {
        return;
    } else if (!request.mayBeEncrypted) {
        hr = kSourceErrorNotXml;
        detail = TextWith(kIdsDocumentNotXml, guidText);
    } else {
        SCEncryptionDecryption cipher;
        std::u16string probe = content.substr(0, 5);
        if (!cipher.InitForGuid(request.keyGuid) || !cipher.DecryptBSTR(probe)) {
            hr = kSourceErrorDecryption;
            detail = cipher.GetErrorText();
        } else if (probe == kXmlStart) {
            if (!cipher.DecryptBSTR(content)) {
                hr = kSourceErrorDecryption;
                detail = cipher.GetErrorText();
            }
        } else if (!cipher.InitEarlierScheme(request.keyGuid) || !cipher.DecryptBSTR(content)) {
            hr = kSourceErrorDecryption;
            detail = cipher.GetErrorText();
        } else if (!StartsWithXml(content)) {
            hr = kSourceErrorNotXml;
            detail = TextWith(kIdsDocumentNotXml, guidText);
        }
        cipher.Release();
    }
    // Nothing of a refused document, deciphered or not, stays with the caller.
    if (FAILED(hr))
        content.clear();
}

void CStorageInterface::ReadFromFile(StorageReadInfo& request, HRESULT& hr, CString& detail) {
    const bool trace = (StorageDebugPrintout() & kTraceReads) != 0;
    LogDebugInfo timer;
    if (trace)
        timer.Start("CStorageInterface::Read:", request.name);
    if (request.knownSaveDate != 0) {
        uint64_t stored = GetFileSaveDate(request);
        if (stored == 0)
            stored = kEmptySaveDate;
        if (stored == request.knownSaveDate) {
            if (trace)
                mPrint(0, "%s: '%s'. SaveDates equal.", kReadOperation, request.name.GetString());
            return;
        }
    }
    if (trace)
        mPrint(0, "%s: '%s'", kReadOperation, request.name.GetString());

    std::string text;
    CString error;
    hr = FileUtility::readTextFile(request.folder, request.name, text, kWholeFile, false, error);
    if (FAILED(hr)) {
        detail = error;
        return;
    }
    if (text.empty()) {
        hr = kSourceErrorEmptyDocument;
        detail = TextWith(kIdsDocumentEmpty, request.name);
        return;
    }
    // A file is plain when a declaration stands anywhere in it (after a byte-order mark, say).
    if (!ContainsXml(text)) {
        CString failure;
        if (!request.mayBeEncrypted) {
            hr = kSourceErrorNotXml;
            detail = TextWith(kIdsDocumentNotXml, request.name);
        } else if (!DecipherFileText(text, request.keyGuid, failure)) {
            hr = kSourceErrorDecryption;
            detail = failure;
        } else if (!ContainsXml(text)) {
            hr = kSourceErrorNotXml;
            detail = TextWith(kIdsDocumentNotXml, request.name);
        }
        if (FAILED(hr))
            return;
    }
    request.content = AnsiToUtf16(text);
    request.unchanged = false;
}

uint64_t CStorageInterface::GetFileSaveDate(const StorageReadInfo& request) {
    CString date = kDefaultFileSaveDate;
    for (uint32_t asked : {kSaveDateProbe, kWholeFile}) {
        std::string text;
        FileUtility::readTextFile(request.folder, request.name, text, asked, false);
        if (text.empty())
            break;
        if (!ContainsXml(text)) {
            CString failure;
            if (!request.mayBeEncrypted || !DecipherFileText(text, request.keyGuid, failure) ||
                !ContainsXml(text))
                break;
        }
        // A text shorter than what was asked for is the whole file: reading again finds nothing more.
        if (FindSaveDateText(text, asked, date) || text.size() < asked)
            break;
    }
    bool parsed = false;
    uint64_t value = CStringToDateAndTime(date, parsed);
    return parsed ? value : 0;
}

void CStorageInterface::ReadDocument(const CString& folder, const CString& name, const GUID& parent,
                                     const GUID& target, std::u16string& content, uint64_t knownSaveDate,
                                     bool& unchanged, bool withReservationState, uint32_t& reservationState) {
    StorageReadInfo request;
    request.folder = folder;
    request.name = name;
    request.parent = parent;
    request.target = target;
    request.knownSaveDate = knownSaveDate;
    request.mayBeEncrypted = m_unitKeySet;
    request.keyGuid = m_unitKey;
    request.withReservationState = withReservationState;
    // The unit key serves this one read, whatever becomes of it.
    m_unitKeySet = false;
    m_unitKey = GUID{};
    Read(request);
    if (request.content != content)
        content = std::move(request.content);
    unchanged = request.unchanged;
    reservationState = request.reservationState;
    m_lastErrorText.Empty();
}

void CStorageInterface::ReadDocument(const CString& folder, const CString& name, const GUID& parent,
                                     const GUID& target, std::u16string& content, uint64_t knownSaveDate,
                                     bool& unchanged) {
    uint32_t ignored = 0;
    ReadDocument(folder, name, parent, target, content, knownSaveDate, unchanged, false, ignored);
}
