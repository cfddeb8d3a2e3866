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
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class INyStorage;
class INyStorageQuor;
class INyEntityTracker;
class INyCrossEnvironmentLookup;
class INyUnitOperations;
class INyEngineeringServices;
class INyReservation;
class INySFCViewer;
class INyPermissions;
class IUnknown;
class IReservable;
class InterfaceTable;
class PlatformError;
struct NyNamedEntry;
struct NyDirectoryEntry;
struct NyLibraryUse;
struct StoredUnitRecord;
struct StoredTypeRecord;
struct StoredFolderRecord;
struct StoredLibraryRecord;
struct StoredNamedRecord;
struct ContainerDocument;
struct TaskListDocument;
struct HWUnitDocument;
struct HWTypeDocument;
struct TypeDocument;
struct AccessVariablesDocument;
struct ProjectConstantsDocument;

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

// The engine's call-backs for the program's storage interface, given to it now or when it is made:
// the engine registers them at start-up without connecting to the central storage.
void SetStorageEngineCallback(IStorageEngineCallback* callback);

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
    bool HasTransactionStorage() const { return static_cast<bool>(m_transactionStorage); }
    // Sets (or, with null, clears) the storage an automation client hands over for its batches.
    void SetTransactionStorage(INyStorage* storage);
    // The default storage with a reference added; null when none is attached.
    INyStorage* GetDefaultStorage();
    // The platform's further interfaces of the current storage, under the lock; raise
    // SourceStorageError when there is no storage.
    HRESULT GetINyStorageQuor(INyStorageQuor** out);
    HRESULT GetINyCrossEnvironmentLookup(INyCrossEnvironmentLookup** out);
    HRESULT GetINyUnitOperations(INyUnitOperations** out);
    HRESULT GetINyEngineeringServices(INyEngineeringServices** out);
    HRESULT GetINyReservation(INyReservation** out);
    HRESULT GetINySFCViewer(INySFCViewer** out);
    // Of the default storage, never a transaction storage, without the lock; E_FAIL without a default
    // storage, and a failure text in the last error text.
    HRESULT GetEntityTracker(INyEntityTracker** out);
    HRESULT GetINyPermissions(INyPermissions** out);
    // The platform's text for a result code; E_FAIL when neither reads nor writes go to the platform.
    HRESULT HrToString(HRESULT code, CString& text);
    CString& GetLastErrorText() { return m_lastErrorText; }
    HRESULT GetEnvironmentContext(GUID& context);
    // Whether the platform's runtime extension is present; false, and S_OK, without a platform.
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

    // ---- Unit documents (UnitDocuments/unit_documents.h): each reader reads unless the stored save date
    // is the known one (nothing then, and unchanged set); failures raise SourceStorageError ----

    void ReadFOU(const ContainerDocument& unit, const uint64_t* saveDate, std::u16string& content,
                 bool& unchanged);
    void WriteFOU(const ContainerDocument& unit, CString& text, uint64_t saveDateAsRead);
    void ReadTask(const TaskListDocument& tasks, const uint64_t* saveDate, std::u16string& content,
                  bool& unchanged);
    void WriteTask(const TaskListDocument& tasks, CString& text);
    void ReadHWUnit(const HWUnitDocument& unit, const uint64_t* saveDate, std::u16string& content,
                    bool& unchanged);
    void WriteHWUnit(const HWUnitDocument& unit, CString& text, uint64_t saveDateAsRead);
    void ReadHWType(const HWTypeDocument& type, const uint64_t* saveDate, std::u16string& content,
                    bool& unchanged);
    // In the platform storage with the type's 16 x 16 icon.
    void WriteHWType(const HWTypeDocument& type, CString& text);
    void ReadObjType(const TypeDocument& type, const uint64_t* saveDate, std::u16string& content,
                     bool& unchanged);
    void WriteObjType(const TypeDocument& type, CString& text);
    void ReadAccessVariables(const AccessVariablesDocument& variables, const uint64_t* saveDate,
                             std::u16string& content, bool& unchanged);
    void WriteAccessVariables(const AccessVariablesDocument& variables, CString& text);
    void ReadProjectConstants(const ProjectConstantsDocument& constants, const uint64_t* saveDate,
                              std::u16string& content, bool& unchanged);
    void WriteProjectConstants(const ProjectConstantsDocument& constants, CString& text);
    // The key of a protected unit's documents: the unit's identity; zero for none, and in the platform
    // storage outside exports.
    GUID GetUnitKeyGuid(const GUID& unit, bool reading) const;

    // ---- Contexts: the default storage, unlocked; E_POINTER and a last error text without one ----

    HRESULT SetSystemContext(const GUID& system);
    HRESULT GetSystemContext(GUID& system);
    HRESULT GetSystemContextInfo(CString& name, CString& description);
    // Waits for the file queue before and, when the file-queue worker runs, after the change.
    HRESULT SetEnvironmentContext(const GUID& environment);
    HRESULT SetUserContext(IUnknown* user, uint32_t processId);
    HRESULT GetUserContext(GUID& user);

    // ---- Listings: raw forms hand over the platform's entries, record forms fill records. A failure
    // raises SourceStorageError ("Failed to read list of ... from NyStorageQuor. Message: ...") ----

    void ListSystems(std::vector<NyNamedEntry>& systems);
    void ListEnvironments(const GUID& system, std::vector<NyNamedEntry>& environments);
    void ListProjects(const GUID& system, const GUID& environment, std::vector<NyNamedEntry>& projects);
    void ListLibraries(std::vector<NyNamedEntry>& libraries);
    void ListHWLibraries(std::vector<NyNamedEntry>& libraries);
    void ListApplications(const GUID& project, std::vector<NyDirectoryEntry>& entries);
    void ListControllers(const GUID& project, std::vector<NyDirectoryEntry>& entries);
    void ListDataTypes(const GUID& unit, std::vector<NyDirectoryEntry>& entries);
    void ListFBTypes(const GUID& unit, std::vector<NyDirectoryEntry>& entries);
    void ListCMTypes(const GUID& unit, std::vector<NyDirectoryEntry>& entries);
    void ListDiagramTypes(const GUID& unit, std::vector<NyDirectoryEntry>& entries);
    void ListPrograms(const GUID& application, std::vector<NyDirectoryEntry>& entries);
    void ListDiagrams(const GUID& application, std::vector<NyDirectoryEntry>& entries);
    void ListHWTypes(const GUID& library, std::vector<NyDirectoryEntry>& entries);
    void ListFolders(int32_t folderKind, const GUID& project, std::vector<NyDirectoryEntry>& entries);
    // Record forms. Libraries: the list is emptied first. Types, hardware types and hardware units:
    // emptied once the platform answered. Applications, controllers and folders: appended.
    void ListLibraries(std::list<StoredLibraryRecord>& libraries);
    void ListHWLibraries(std::list<StoredLibraryRecord>& libraries);
    void ListApplications(const GUID& project, std::list<StoredUnitRecord>& applications);
    void ListControllers(const GUID& project, std::list<StoredUnitRecord>& controllers);
    void ListDataTypes(const GUID& unit, std::list<StoredTypeRecord>& types);
    void ListFBTypes(const GUID& unit, std::list<StoredTypeRecord>& types);
    void ListCMTypes(const GUID& unit, std::list<StoredTypeRecord>& types);
    void ListDiagramTypes(const GUID& unit, std::list<StoredTypeRecord>& types);
    void ListPrograms(const GUID& application, std::list<StoredTypeRecord>& types);
    void ListDiagrams(const GUID& application, std::list<StoredTypeRecord>& types);
    void ListHWTypes(const GUID& library, std::list<StoredNamedRecord>& types);
    void ListHWUnits(const GUID& parent, std::list<StoredNamedRecord>& units);
    void ListFolders(int32_t folderKind, const GUID& project, std::list<StoredFolderRecord>& folders);
    // By result, with the last error text. Appends to the vectors.
    HRESULT ListControllersWithFile(const CString& extension, std::vector<GUID>& controllers,
                                    std::vector<std::string>& names);
    HRESULT GetLibraryUsage(const GUID& library, std::vector<NyLibraryUse>& uses);
    HRESULT GetHWTypeInstances(const GUID& type, std::vector<GUID>& instances);
    HRESULT GetPOUTypeInstances(const GUID& type, std::vector<GUID>& instances);

    // ---- Folders and orders. Folder operations report by result with the last error text; the
    // orders raise SourceStorageError ----

    HRESULT NewFolder(const GUID& parent, const GUID& folder, const CString& name);
    HRESULT RenameFolder(const GUID& folder, const CString& name);
    // A folder or an application into a folder or the project.
    HRESULT MoveFolder(const GUID& object, const GUID& target);
    HRESULT MoveObject(bool isType, const GUID& source, const GUID& target);
    // Tried four times, 500 ms apart, while the platform refuses.
    HRESULT CopyObjectTo(bool isType, const GUID& source, const GUID& target);
    // children: the children's identity texts in the wanted order.
    void SetApplicationAndFolderOrder(const GUID& parent, const std::vector<std::u16string>& children,
                                      bool inFolder);
    void SetProgramOrder(const GUID& application, const std::vector<std::u16string>& children);
    void SetDiagramOrder(const GUID& application, const std::vector<std::u16string>& children);

    // ---- Usage and hardware, by result with the last error text ----

    HRESULT IsHardwareTypeUsed(const GUID& type, bool& used);
    HRESULT IsPOUTypeUsed(const GUID& type, bool& used);
    HRESULT SetHardwareUndefined(const GUID& unit);
    // By result alone.
    HRESULT SynchHWExternalConfig(const GUID& unit, const std::u16string& content);

    // ---- The platform's own face: notifications and questions ----

    HRESULT GetPlatformVersion(uint32_t& major, uint32_t& minor, uint32_t& build, uint32_t& revision);
    HRESULT CheckLoadedSystemExtension(bool& loaded);
    HRESULT IsRTSExtensionPresent(bool& present);
    // True only for the answer 1; returns the call's result.
    HRESULT IsPlatformModeOne(bool& modeOne);
    // unitText names the unit in the error (its named version for a library). Raises SourceStorageError.
    void NotifyQuorFOUChange(const GUID& unit, const CString& unitText);
    // Waits for the file queue first.
    HRESULT UpdateRelations(const GUID& unit, bool flag);
    HRESULT UpdateSystemAlarmInfo(const GUID& unit);
    HRESULT DownloadComplete(const GUID& controller);
    // Waits for the file queue up to 60 s; without it emptying, nothing is told.
    HRESULT DownloadCompleteAll();
    // Appends the platform's permission names.
    void GetAllPermissionNames(std::vector<CString>& names);

    // ---- The platform's engineering services, by result alone; flags are false when there is no
    // answer ----

    HRESULT EngineeringWindowCall7(uintptr_t window);
    HRESULT EngineeringWindowCall8(uintptr_t window);
    HRESULT EngineeringCall9();
    HRESULT EngineeringCall10();
    HRESULT EngineeringCall11();
    bool EngineeringFlag12();
    // True without asking while no project is open.
    bool EngineeringFlag13();
    HRESULT EngineeringCall14();
    HRESULT EngineeringFlag15(bool& flag);
    // flag: the platform answered 0xFFFF.
    HRESULT QueryEngineeringServicesInfo(CString& first, CString& second, bool& flag);

protected:
    // Without connect, the object is made without a platform storage (tests set their own).
    explicit CStorageInterface(bool connect);

private:
    HRESULT StorageInterfaceAccessor(const IID& iid, void** out);
    HRESULT DefaultStorageAccessor(const IID& iid, void** out);
    // A listing: the platform call under the lock; its failure raised with the listing's text.
    void RunListing(const char* operation, const char* kind, const std::function<HRESULT(INyStorage&)>& call);
    // A call that reports by result: the last error text emptied first, then the failure's text.
    HRESULT ByResult(const std::function<HRESULT(INyStorage&)>& call);
    // A context call on the default storage.
    HRESULT OnDefaultStorage(const char* missingText, const std::function<HRESULT(INyStorage&)>& call);
    // Called up to attempts times, 500 ms apart, while it fails; the failure's text is the system's
    // for the code, else the platform's.
    HRESULT RetriedCall(int attempts, const std::function<HRESULT(INyStorage&)>& call);
    void SetOrder(const char* operation, const char* fallback, const GUID& parent, int32_t subFolder,
                  const std::vector<std::u16string>& children);
    // A call on the engineering services; E_NOINTERFACE and the like when they cannot be had.
    HRESULT OnEngineeringServices(const std::function<HRESULT(INyEngineeringServices&)>& call);
    // A call on the platform's own face; taken: the result of taking it.
    HRESULT OnStorageQuor(bool withText, const std::function<HRESULT(INyStorageQuor&)>& call,
                          HRESULT* taken = nullptr);
    // A unit document's read, with the state a platform read tells handed to the reservation part.
    void ReadUnitDocument(StorageReadInfo& request, IReservable* reservation, const uint64_t* saveDate,
                          std::u16string& content, bool& unchanged);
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
