#pragma once
// The rules every store follows, whatever keeps its data: transactions, the save-date check of a
// write, the stamping of save dates, deletes of whole subtrees, the session's entity tracking, the
// directory of units and folders, reservations, the files kept with objects and the texts of the
// result codes. A store supplies the few primitives below; one object is one connection, used by one
// thread at a time (other threads get proxies, connections of their own that share the session).

#include "platform/storage/com_ptr.h"
#include "platform/storage/ny_storage.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform::storage {

struct GuidLess {
    bool operator()(const GUID& a, const GUID& b) const;
};

// What one user's session keeps across its connections.
struct Session {
    explicit Session(const NyWorkplace& who = {});

    std::mutex lock;
    GUID system{};
    GUID environment{};
    uint32_t userProcess = 0;
    // Who "me" is for reservations.
    std::u16string workplace;
    std::u16string user;
    // Tracked entities and the revision of their document when they were last seen clean (0: none
    // was stored).
    std::map<GUID, int64_t, GuidLess> tracked;
};

// The stored facts of a document without its text.
struct StoredHead {
    GUID parent{};
    std::u16string kind;
    std::u16string name;
    std::u16string saveDate;
    int64_t revision = 0;
};

struct StoredRecord {
    GUID target{};
    GUID visibleParent{};
    GUID controller{};
    StoredHead head;
    const std::u16string* content = nullptr;
    const std::vector<uint8_t>* icon = nullptr;
    // When set, the write replaces only the stored version of this revision (the one whose save date
    // the writer checked) and is refused with NY_E_STALE otherwise, in the statement that writes.
    const int64_t* replaces = nullptr;
};

// One document of a listing, with its place among its siblings.
struct StoredEntry {
    GUID target{};
    GUID parent{};
    std::u16string kind;
    std::u16string name;
    std::u16string saveDate;
    int64_t position = 0;
};

struct StoredReservation {
    GUID target{};
    GUID environment{};
    std::u16string workplace;
    std::u16string user;
    std::u16string time;
    std::u16string comment;
    int32_t flag = 0;
};

struct StoredFile {
    GUID object{};
    std::u16string name;
    int32_t kind = 29;
};

class DocumentStore : public INyStorage,
                      public INyStorageQuor,
                      public INyEntityTracker,
                      public INyThreadProxySource,
                      public INyReservation,
                      public INyEngineeringServices,
                      public INyUnitOperations,
                      public INyCrossEnvironmentLookup,
                      public INyProjectLookup,
                      public INyFileStore,
                      public INyFileStore2 {
public:
    HRESULT QueryInterface(const IID& iid, void** out) override;
    uint32_t AddRef() override;
    uint32_t Release() override;

    // ---- Documents and transactions (document_store.cpp) ----
    HRESULT CreateTransaction() override;
    HRESULT CommitTransaction() override;
    HRESULT CancelTransaction() override;
    HRESULT CreateImportTransaction(int32_t isMigration) override;
    HRESULT CommitImportTransaction() override;
    HRESULT CancelImportTransaction() override;
    HRESULT Read(const GUID& parent, const GUID& target, std::u16string* document) override;
    HRESULT ReadWithReservationState(const GUID& parent, const GUID& target, int32_t* state,
                                     std::u16string* document) override;
    HRESULT GetSaveDate(const GUID& parent, const GUID& target, std::u16string* saveDate) override;
    HRESULT GetSaveDateAndReservationState(const GUID& parent, const GUID& target, int32_t* state,
                                           std::u16string* saveDate) override;
    HRESULT Write(const GUID& parent, const std::u16string& originalSaveDate, const std::u16string& document,
                  const NyDocumentFacts& facts) override;
    HRESULT WriteHWUnit(const GUID& parent, const GUID& controller, const std::u16string& originalSaveDate,
                        const std::u16string& document, const NyDocumentFacts& facts) override;
    HRESULT WriteHWType(const GUID& parent, const std::u16string& document, const std::vector<uint8_t>* icon,
                        const NyDocumentFacts& facts) override;
    HRESULT WriteSingleControlModule(const GUID& visibleParent, const GUID& parent, const GUID& unit,
                                     const std::u16string& document, const NyDocumentFacts& facts) override;
    HRESULT Delete(const GUID& parent, const GUID& target) override;
    HRESULT DeleteLibrary(const GUID& library) override;
    HRESULT ListDocuments(const GUID& parent, const std::u16string& kind,
                          std::vector<NyListEntry>* entries) override;
    HRESULT HrToString(HRESULT code, std::u16string* text) override;

    // ---- Identity and name look-ups (store_lookup.cpp): one system and environment, no paths ----
    HRESULT CheckGuidAndPath(const GUID& guid, const std::u16string& path, int32_t* result, GUID* storedGuid,
                             std::u16string* storedPath) override;
    HRESULT ProjectNameExists(const std::u16string& name, int16_t* exists) override;
    HRESULT LibraryNameExists(const std::u16string& name, int16_t* exists) override;
    HRESULT LibraryVersionNameExists(const std::u16string& nameAndVersion, int16_t* exists) override;
    // The first stored project of that name (any case); NY_E_NOTFOUND without one.
    HRESULT GetProjectGuid(const std::u16string& name, GUID* guid) override;

    // ---- Contexts, directory and structure (store_directory.cpp) ----
    HRESULT SetSystemContext(const GUID& system) override;
    HRESULT GetSystemContext(GUID* system) override;
    HRESULT GetSystemContextInfo(std::u16string* name, std::u16string* description) override;
    HRESULT SetEnvironmentContext(const GUID& context) override;
    HRESULT GetEnvironmentContext(GUID* context) override;
    HRESULT SetUserContext(IUnknown* user, uint32_t processId) override;
    HRESULT GetUserContext(GUID* user) override;
    HRESULT ListSystems(std::vector<NyNamedEntry>* systems) override;
    HRESULT ListEnvironments(const GUID& system, std::vector<NyNamedEntry>* environments) override;
    HRESULT ListProjects(const GUID& system, const GUID& environment,
                         std::vector<NyNamedEntry>* projects) override;
    HRESULT ListLibraries(std::vector<NyNamedEntry>* libraries) override;
    HRESULT ListHWLibraries(std::vector<NyNamedEntry>* libraries) override;
    HRESULT ListApplications(const GUID& project, std::vector<NyDirectoryEntry>* entries) override;
    HRESULT ListControllers(const GUID& project, std::vector<NyDirectoryEntry>* entries) override;
    HRESULT ListDataTypes(const GUID& unit, std::vector<NyDirectoryEntry>* entries) override;
    HRESULT ListFBTypes(const GUID& unit, std::vector<NyDirectoryEntry>* entries) override;
    HRESULT ListCMTypes(const GUID& unit, std::vector<NyDirectoryEntry>* entries) override;
    HRESULT ListDiagramTypes(const GUID& unit, std::vector<NyDirectoryEntry>* entries) override;
    HRESULT ListPrograms(const GUID& application, std::vector<NyDirectoryEntry>* entries) override;
    HRESULT ListDiagrams(const GUID& application, std::vector<NyDirectoryEntry>* entries) override;
    HRESULT ListHWTypes(const GUID& library, std::vector<NyDirectoryEntry>* entries) override;
    HRESULT ListHWUnits(const GUID& parent, std::vector<NyDirectoryEntry>* entries) override;
    HRESULT ListFolders(int32_t folderType, const GUID& project,
                        std::vector<NyDirectoryEntry>* entries) override;
    HRESULT ListControllersWithFile(const std::u16string& extension,
                                    std::vector<NyDirectoryEntry>* controllers) override;
    HRESULT ListInstancesOfHWType(const GUID& type, std::vector<GUID>* instances) override;
    HRESULT ListInstancesOfPOUType(const GUID& type, std::vector<GUID>* instances) override;
    HRESULT LibraryUsage(const GUID& library, std::vector<NyLibraryUse>* uses) override;
    HRESULT NewFolder(int32_t folderType, const GUID& parent, const GUID& folder,
                      const std::u16string& name) override;
    HRESULT RenameFolder(const GUID& folder, const std::u16string& name) override;
    HRESULT MoveFolderObject(int32_t folderType, const GUID& object, const GUID& target) override;
    HRESULT MoveObjectTo(int32_t isType, const GUID& source, const GUID& target) override;
    HRESULT CopyObjectTo(int32_t isType, const GUID& source, const GUID& target) override;
    HRESULT SetChildrenOrderEx(const GUID& parent, int32_t subFolder,
                               const std::vector<std::u16string>& children) override;
    HRESULT IsHardwareTypeUsed(const GUID& type, int32_t* used) override;
    HRESULT IsPOUTypeUsed(const GUID& type, int32_t* used) override;
    HRESULT SetHardwareUndefined(const GUID& unit) override;
    HRESULT SynchHWExternalConfig(const GUID& unit, const std::u16string& content) override;

    // ---- The platform's own face and its engineering services (store_services.cpp) ----
    HRESULT GetAllPermissionNames(std::vector<std::u16string>* names) override;
    HRESULT DownloadComplete(const GUID& controller, std::u16string* message) override;
    HRESULT DownloadCompleteAll() override;
    HRESULT GetFileStore(IUnknown** store) override;
    HRESULT NotifyFOUChange(const GUID& unit) override;
    HRESULT Shutdown() override;
    HRESULT GetRuntimeExtension(int32_t* present) override;
    HRESULT CheckLoadedSystemExtension(int32_t* loaded) override;
    HRESULT UpdateRelations(const GUID& unit, uint8_t flag) override;
    HRESULT UpdateSystemAlarmInfo(const GUID& unit) override;
    HRESULT GetPlatformMode(int32_t* mode) override;
    HRESULT GetPlatformVersion(uint32_t* major, uint32_t* minor, uint32_t* build,
                               uint32_t* revision) override;
    HRESULT WindowCall7(uintptr_t window) override;
    HRESULT WindowCall8(uintptr_t window) override;
    HRESULT Call9() override;
    HRESULT Call10() override;
    HRESULT Call11() override;
    HRESULT Flag12(int16_t* answer) override;
    HRESULT Flag13(int16_t* answer) override;
    HRESULT Call14() override;
    HRESULT Flag15(int16_t* answer) override;
    HRESULT QueryInfo16(std::u16string* first, std::u16string* second, int16_t* flag) override;
    HRESULT InvokeUnitOperation(const GUID& unit) override;

    // ---- Entity tracking (document_store.cpp) ----
    HRESULT SetupTracker() override;
    HRESULT Track(const GUID& entity) override;
    HRESULT IsDirty(const GUID& entity, int32_t* changed, int32_t* removed) override;
    HRESULT IsAnythingDirty(int32_t* dirty) override;
    HRESULT SetClean(const GUID& entity) override;
    HRESULT SetAllClean() override;
    HRESULT PrintDirtyList(const std::u16string& fileName) override;

    HRESULT CreateThreadProxy(IUnknown** proxy) override;

    // ---- Reservations (store_reservation.cpp) ----
    HRESULT ReserveOne(const GUID& unit, const std::u16string& comment, int32_t flag) override;
    HRESULT ReleaseOne(const GUID& unit, const std::u16string& comment, int32_t flag) override;
    HRESULT GetStates(const std::vector<GUID>& units, std::vector<int32_t>* states) override;
    HRESULT GetStatesWithHolders(const std::vector<GUID>& units,
                                 std::vector<NyReservationEntry>* entries) override;
    HRESULT ReserveMany(const std::vector<GUID>& units, const std::u16string& comment) override;
    HRESULT ReleaseMany(const std::vector<GUID>& units, const std::u16string& comment) override;
    HRESULT GetState(const GUID& unit, int32_t* state) override;
    HRESULT TakeOverOne(const GUID& unit, const std::u16string& comment, int32_t flag) override;
    HRESULT TakeOverMany(const std::vector<GUID>& units, const std::u16string& comment) override;

    // ---- Files kept with objects (store_files.cpp) ----
    HRESULT ExtractTypedFile(const GUID& object, const std::u16string& name, const std::u16string& folder,
                             int32_t kind) override;
    HRESULT AddTypedFile(const GUID& object, const std::u16string& name, const std::u16string& folder,
                         int32_t kind) override;
    HRESULT ExtractTypedFileWithExtension(const GUID& object, const std::u16string& name,
                                          const std::u16string& folder, int32_t kind,
                                          const std::u16string& extension) override;
    HRESULT ExtractFile(const GUID& object, const std::u16string& name,
                        const std::u16string& folder) override;
    HRESULT AddFile(const GUID& object, const std::u16string& name, const std::u16string& folder) override;
    HRESULT RemoveFile(const GUID& object, const std::u16string& name) override;
    HRESULT ListFiles(const GUID& object, const std::u16string& pattern,
                      std::vector<std::u16string>* names) override;

protected:
    explicit DocumentStore(std::shared_ptr<Session> session);
    virtual ~DocumentStore();

    // An outer transaction that holds the store's write lock until it ends. NY_E_BUSY when another
    // writer keeps it longer than the store waits.
    virtual HRESULT Begin() = 0;
    virtual HRESULT Commit() = 0;
    virtual HRESULT Rollback() = 0;
    // One change inside a transaction, undone alone when it fails.
    virtual HRESULT BeginStep() { return S_OK; }
    virtual void EndStep(bool keep) { (void)keep; }

    // found is false (and S_OK returned) when nothing is stored under target; content may be null.
    virtual HRESULT Fetch(const GUID& target, StoredHead* head, std::u16string* content, bool* found) = 0;
    // Inserts or replaces (see StoredRecord::replaces); a new document goes after every other in
    // storage order.
    virtual HRESULT Put(const StoredRecord& record) = 0;
    // The document and everything stored below it, at any depth, with their files and reservations.
    virtual HRESULT RemoveTree(const GUID& target) = 0;
    virtual HRESULT NextRevision(int64_t* revision) = 0;
    // The documents of a kind (every kind for an empty one) below the parent (below any for null), in
    // storage order.
    virtual HRESULT Children(const GUID* parent, const std::u16string& kind,
                             std::vector<StoredEntry>* entries) = 0;
    // A document's place in storage order.
    virtual HRESULT SetPosition(const GUID& target, int64_t position) = 0;
    // Moves a document below another parent or renames it (either may be null), text and revision kept.
    virtual HRESULT UpdateHead(const GUID& target, const GUID* parent, const std::u16string* name) = 0;

    virtual HRESULT FetchReservation(const GUID& target, StoredReservation* reservation, bool* found) = 0;
    virtual HRESULT PutReservation(const StoredReservation& reservation) = 0;
    virtual HRESULT RemoveReservation(const GUID& target) = 0;
    virtual HRESULT ListReservations(std::vector<StoredReservation>* reservations) = 0;

    // Inserts or replaces the file of that name kept with the object.
    virtual HRESULT PutFile(const StoredFile& file, const std::string& bytes) = 0;
    virtual HRESULT FetchFile(const GUID& object, const std::u16string& name, std::string* bytes,
                              bool* found) = 0;
    virtual HRESULT RemoveStoredFile(const GUID& object, const std::u16string& name, bool* found) = 0;
    virtual HRESULT ListStoredFiles(const GUID& object, std::vector<StoredFile>* files) = 0;

    // A new connection to the same data that shares this session.
    virtual HRESULT OpenProxy(ComPtr<DocumentStore>* proxy) = 0;
    virtual void Close() = 0;
    // Where the data lies, for texts.
    virtual std::string Location() const = 0;

    const std::shared_ptr<Session>& session() const { return session_; }

    // Sets the calling thread's description and returns code.
    static HRESULT Fail(HRESULT code, std::string description);

private:
    // The connection's lock, held for a whole call; hr is E_UNEXPECTED once the store is shut down.
    std::unique_lock<std::recursive_mutex> Enter(HRESULT* hr);

    HRESULT WriteDocument(const GUID& parent, const GUID& visibleParent, const GUID& controller,
                          const std::u16string* originalSaveDate, const std::u16string& document,
                          const std::vector<uint8_t>* icon, const NyDocumentFacts& facts);
    HRESULT ReadDocument(const GUID& parent, const GUID& target, int32_t* state, std::u16string* document,
                         std::u16string* saveDate);
    HRESULT Remove(const GUID& parent, const GUID& target);
    // One change: a transaction of its own outside one, else a step of the open transaction.
    HRESULT Change(const std::function<HRESULT()>& change);
    HRESULT Dirty(const GUID& entity, bool* changed, bool* removed);
    std::vector<GUID> TrackedEntities();

    // Reservations: the state bits of one unit for this session; whether the reservation that holds a
    // document (the nearest up its parents; for a new one, from parent up) leaves it to this session;
    // whether a subtree holds another's reservation.
    bool IsMine(const StoredReservation& reservation);
    HRESULT HoldingReservation(const GUID& target, const GUID* parent, StoredReservation* out, bool* found);
    HRESULT StateOf(const GUID& unit, int32_t* state);
    HRESULT CheckHeld(const GUID& target, const GUID* newParent);
    HRESULT CheckSubtreeFree(const GUID& target);
    enum class Claim { Reserve, Release, TakeOver };
    HRESULT ClaimOne(const GUID& unit, const std::u16string& comment, int32_t flag, Claim claim);
    HRESULT ClaimMany(const std::vector<GUID>& units, const std::u16string& comment, Claim claim);

    // Directory: the entries of a kind below a parent as a listing gives them; the folders of a
    // project, each after its parent; the project a document lies in.
    HRESULT UnitsBelow(const GUID& parent, const char16_t* kind, std::vector<NyDirectoryEntry>* entries);
    HRESULT FoldersOf(const GUID& project, std::vector<StoredEntry>* folders);
    HRESULT NamedOfKind(const char16_t* kind, std::vector<NyNamedEntry>* entries);
    HRESULT NameOfKindExists(const char16_t* kind, const std::u16string& name, bool withoutVersion,
                             int16_t* exists);
    // Whether the document lies in the subtree below ancestor (or is it).
    HRESULT IsBelow(const GUID& document, const GUID& ancestor, bool* below);
    HRESULT MoveChecked(const GUID& object, const GUID& target, bool folderMove);
    // S_OK when a document is stored under the identity, else NY_E_NOTFOUND.
    HRESULT RequireStored(const GUID& target, StoredHead* head);

    HRESULT AddLocalFile(const GUID& object, const std::u16string& storeName, const std::u16string& folder,
                         const std::u16string& localName, int32_t kind);
    HRESULT ExtractStoredFile(const GUID& object, const std::u16string& storeName,
                              const std::u16string& folder);

    enum class Transaction { None, Regular, Import };
    HRESULT OpenTransaction(Transaction kind);
    HRESULT EndTransaction(Transaction kind, bool commit);

    std::atomic<uint32_t> refs_{1};
    std::recursive_mutex lock_;
    std::shared_ptr<Session> session_;
    Transaction transaction_ = Transaction::None;
    bool closed_ = false;
};

} // namespace platform::storage
