#pragma once
// The single access object through which the storage reaches the platform's central storage, or
// local files while it imports, exports or reads templates. It reads and writes one document at a
// time (deciphering and enciphering protected units), deletes documents, nests transactions so that
// only the outermost one reaches the platform, hands every thread a storage pointer valid on that
// thread, and raises SourceStorageError for every failure of a document operation.

#include "platform/storage/com_ptr.h"
#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"
#include "runtime/base/hresult.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/log_debug_info.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_requests.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

class INyStorage;
class INyStorageQuor;
class INyEntityTracker;
class InterfaceTable;
class PlatformError;

// What the storage engine, above the back end, does for it: its entity tracker forces a full
// refresh after a failed commit, and learns that a written file is clean as of its write time.
class IStorageEngineCallback {
public:
    virtual void ForceFullProjectRefresh() = 0;
    virtual void SetCleanConditionally(const CString& folder, const CString& name,
                                       uint64_t lastWriteTime) = 0;

protected:
    ~IStorageEngineCallback() = default;
};

// The bits of the setting SourceDebugPrintout that switch the storage's session-log lines on.
constexpr int32_t kTraceTransactions = 1;
constexpr int32_t kTraceWrites = 2;
constexpr int32_t kTraceReads = 4;
int32_t StorageDebugPrintout();

// Ends the platform session of the storage interface when one was made; makes none.
void ReleaseStorageIfCreated();

// The save date that stands for one the storage did not give (1979-12-31-11:11:00.111), and the
// one a document file without a save date has (1979-12-31-11:11:11.111).
constexpr uint64_t kEmptySaveDate = 0x0266520F00000000ull;
inline constexpr char kDefaultFileSaveDate[] = "1979-12-31-11:11:11.111";

class CStorageInterface {
public:
    // Made at the first use, on the user-interface thread, and kept until the program ends.
    static CStorageInterface& Instance();
    virtual ~CStorageInterface();
    CStorageInterface(const CStorageInterface&) = delete;
    CStorageInterface& operator=(const CStorageInterface&) = delete;

    // ---- Connection and handles ----

    // Creates the platform's storage object and registers it for every thread, once.
    HRESULT ConnectStorage();
    // An owned reference valid on the calling thread: the transaction storage when one is set, else
    // the default storage. Raises SourceStorageError when there is none.
    void GetINyStorage(INyStorage** out);
    // The transaction storage, an owned reference; null when none is set.
    INyStorage* GetTransactionStorage();
    // Sets (or, with null, clears) the storage an automation client hands over for its batches.
    void SetTransactionStorage(INyStorage* storage);
    // The default storage with a reference added; null when none is attached.
    INyStorage* GetDefaultStorage();
    HRESULT GetINyStorageQuor(INyStorageQuor** out);
    // The platform's entity-tracking service of the default storage; the failure text goes to the
    // last error text.
    HRESULT GetEntityTracker(INyEntityTracker** out);
    // The platform's text for a result code; E_FAIL when neither reads nor writes go to the platform.
    HRESULT HrToString(HRESULT code, CString& text);
    CString& GetLastErrorText() { return m_lastErrorText; }
    HRESULT GetEnvironmentContext(GUID& context);
    HRESULT RTSExtensionPresent(bool& present);
    // Drops the platform storage: at shut-down, and by the destructor.
    void ReleaseStorage();

    // ---- Modes, each set around one operation by the storage engine ----

    bool ImportInProgress = false;       // documents come from import files
    bool ExportInProgress = false;       // documents go to export files
    bool StorageReadForced = false;      // read the platform even while importing
    bool TemplateReadInProgress = false; // every read goes to local files
    bool UseStorageForRead() const;
    bool UseStorageForWrite() const;

    // ---- Transactions: nested by counting; only the outermost reaches the platform ----

    HRESULT CreateTransaction();
    HRESULT CommitTransaction();
    HRESULT CancelTransaction();
    HRESULT CreateImportTransaction();
    HRESULT CommitImportTransaction();
    HRESULT CancelImportTransaction();
    int32_t GetTransactionLevel() const { return m_transactionLevel; }

    // ---- Documents ----

    // Fills the request's results; with a known save date equal to the stored one nothing is read.
    void Read(StorageReadInfo& request);
    // A read with the unit key set by SetUnitGuid, which it consumes (also when the read fails).
    void ReadDocument(const CString& folder, const CString& name, const GUID& parent, const GUID& target,
                      std::u16string& content, uint64_t knownSaveDate, bool& unchanged,
                      bool withReservationState, uint32_t& reservationState);
    void ReadDocument(const CString& folder, const CString& name, const GUID& parent, const GUID& target,
                      std::u16string& content, uint64_t knownSaveDate, bool& unchanged);
    // The key of the unit whose document is read next: its documents may be enciphered.
    void SetUnitGuid(const GUID& guid);
    // The save date a local document file carries ("1979-12-31-11:11:11.111" when none; 0 when the
    // text found does not parse).
    uint64_t GetFileSaveDate(const StorageReadInfo& request);

    // Stores the document; the platform refuses it when the stored one was saved after saveDateAsRead.
    void Write(StorageWriteInfo& request);

    // Deletes one document (a file, in export mode).
    void Delete(const CString& folder, const CString& name, const GUID& parent, const GUID& target);
    // Directly on the platform, without a transaction; a platform failure passes as PlatformError.
    void DeleteLibrary(const GUID& library);
    void DeleteObject(const GUID& object);

    void SetEngineCallback(IStorageEngineCallback* callback) { m_engine = callback; }

protected:
    // Without connect, the object is made without a platform storage (tests set their own).
    explicit CStorageInterface(bool connect);

private:
    void DeleteCore(const StorageDeleteRequest& request);
    // One change of the platform in a transaction level of its own: committed when it went through
    // or the platform's answer counts as done, else cancelled with the best failure text in detail.
    HRESULT ChangeInTransaction(const std::function<void()>& change, bool deleting, CString& detail);
    HRESULT ImportTransactionCall(const std::function<HRESULT(INyStorage&)>& call, bool open);
    // A document in traces: its GUID in upper case, after its name in quotes when it has one.
    static CString TraceLabel(const CString& name, const GUID& target);
    CString FailureText(const PlatformError& error, bool lastFallback);
    void ReadFromPlatform(StorageReadInfo& request, HRESULT& hr, CString& detail);
    void ReadFromFile(StorageReadInfo& request, HRESULT& hr, CString& detail);
    void WriteToPlatform(StorageWriteInfo& request, HRESULT& hr, CString& detail);
    void WriteToFile(StorageWriteInfo& request, HRESULT& hr, CString& detail);

    ComPtr<INyStorage> m_transactionStorage;
    ComPtr<INyStorage> m_storage;
    std::unique_ptr<InterfaceTable> m_table;
    uint32_t m_transactionCookie = 0;
    uint32_t m_storageCookie = 0;
    bool m_importTransactionOpen = false;
    int32_t m_transactionLevel = 0;
    CString m_lastErrorText;
    LogDebugInfo m_transactionTimer;
    std::recursive_mutex m_lock;
    bool m_unitKeySet = false;
    GUID m_unitKey{};
    IStorageEngineCallback* m_engine = nullptr;
};
