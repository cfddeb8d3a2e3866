#pragma once
// The hosting platform's central storage as the workstation reaches it: every project document is an
// XML text kept under the identity of its parent and its own identity and stamped with a save date.
// A write names the save date its writer read; when the stored document has been saved since, the
// write is refused (optimistic concurrency). Transactions group writes and deletes; only a commit
// makes them visible to others, and a crash leaves the last committed state.
//
// The store does not parse documents: a protected unit reaches it enciphered, so the writer states
// what the store keeps about a document (identity, kind, name, save date) beside its text.
//
// Texts are UTF-16 strings, as the platform's automation strings are. Every method returns a result
// code; a failure leaves a description for the calling thread (NyErrorDescription).

#include "platform/access/component.h"

#include <cstdint>
#include <string>
#include <vector>

// The platform's storage class and its interfaces.
inline constexpr CLSID CLSID_NyStorageQuor{
    0x113E791B, 0x650A, 0x455C, {0x85, 0xEB, 0xFC, 0x78, 0x86, 0xBD, 0x4C, 0x2A}};
inline constexpr IID IID_INyStorage{
    0x145FAF43, 0xCF50, 0x45A6, {0xBB, 0xBB, 0x72, 0xFD, 0x73, 0x57, 0x56, 0xFC}};
inline constexpr IID IID_INyStorageQuor{
    0x72DF3FB6, 0x3FA6, 0x43A6, {0xA1, 0x98, 0x68, 0x96, 0x8F, 0xF1, 0xF0, 0xB6}};
inline constexpr IID IID_INyEngineeringServices{
    0x987593F1, 0x6F46, 0x4273, {0x97, 0x00, 0x68, 0xD2, 0x15, 0xC0, 0x7D, 0x01}};
inline constexpr IID IID_INyReservation{
    0x646920EA, 0x190B, 0x4A36, {0x92, 0xCC, 0x27, 0xB9, 0x32, 0xAC, 0x0A, 0xA3}};
inline constexpr IID IID_INyEntityTracker{
    0x7E900334, 0x5102, 0x433F, {0x8E, 0xFB, 0xEA, 0xEB, 0xF5, 0x04, 0x97, 0x8B}};
inline constexpr IID IID_INyUnitOperations{
    0xDB4DEA52, 0xC31C, 0x4950, {0xBE, 0xBD, 0x78, 0x3A, 0x1B, 0xB8, 0xF3, 0x9A}};
inline constexpr IID IID_INyCrossEnvironmentLookup{
    0x9E9DABE6, 0xFCFD, 0x4297, {0x80, 0x0D, 0x02, 0x3B, 0x4D, 0x87, 0xE0, 0x5B}};
inline constexpr IID IID_INySFCViewer{
    0xFDEEFD2E, 0x4EDF, 0x4646, {0x97, 0x9A, 0x39, 0x64, 0xA4, 0x7E, 0x07, 0x90}};
inline constexpr IID IID_INyPermissions{
    0x5D2A8B17, 0x93C4, 0x4F0A, {0xB6, 0x7E, 0x2C, 0x81, 0x0F, 0x5A, 0x3D, 0x96}};
inline constexpr IID IID_INyFileStore{
    0x99E09A25, 0x2058, 0x4366, {0xA7, 0x3B, 0x53, 0x42, 0x71, 0x4A, 0x0F, 0x6B}};
inline constexpr IID IID_INyFileStore2{
    0x7BF0B17E, 0x00FB, 0x43D7, {0xAE, 0x09, 0xA2, 0xC6, 0x5B, 0xAC, 0x1D, 0x32}};
inline constexpr IID IID_INyThreadProxySource{
    0xA93F5928, 0x2979, 0x4735, {0x92, 0xB5, 0xD2, 0x00, 0x37, 0xB0, 0x20, 0x8A}};
inline constexpr char kNyStorageProgId[] = "NyStorageQuor";
// The platform's project look-up: a project's identity by its name.
inline constexpr CLSID CLSID_NyProjectLookup{
    0x04AB3BB5, 0x2622, 0x418D, {0xB6, 0x0E, 0x9F, 0x40, 0xEA, 0xB8, 0xE0, 0x42}};
inline constexpr IID IID_INyProjectLookup{
    0x8ABAD519, 0xE9A7, 0x4FC4, {0xAA, 0xFA, 0x90, 0x7C, 0xC2, 0x92, 0x10, 0xDC}};

// Result codes of the store. The first five are answers the workstation reacts to without treating
// them as failures of its own (it ends a read without a document, or commits a write or delete).
constexpr HRESULT NY_S_NOTSTORED = 0x0C3D0900;                       // nothing stored under that identity
constexpr HRESULT NY_S_NOCONTENT = 0x0C3D0901;                       // the object holds no document text
constexpr HRESULT NY_E_NOACCESS = static_cast<HRESULT>(0x8C3D0908u); // outside the user's access
constexpr HRESULT NY_E_REMOVING = static_cast<HRESULT>(0x8C3D090Bu); // the object is being removed
constexpr HRESULT NY_E_NOTFOUND = static_cast<HRESULT>(0x8C3D090Du); // no such object
constexpr HRESULT NY_E_DATABASE = static_cast<HRESULT>(0x8C3D0902u); // the store's files failed
constexpr HRESULT NY_E_NOTRANSACTION = static_cast<HRESULT>(0x8C3D0903u); // commit or cancel with none open
constexpr HRESULT NY_E_INTRANSACTION = static_cast<HRESULT>(0x8C3D0904u); // a transaction is open already
constexpr HRESULT NY_E_STALE = static_cast<HRESULT>(0x8C3D0906u);         // saved by someone else since read
constexpr HRESULT NY_E_BUSY = static_cast<HRESULT>(0x8C3D0907u);          // another writer holds the store
constexpr HRESULT NY_E_RESERVED = static_cast<HRESULT>(0x8C3D0909u);      // another workplace holds it
constexpr HRESULT NY_E_CORRUPT = static_cast<HRESULT>(0x8C3D45C0u);       // the stored data is damaged
constexpr HRESULT NY_E_DISCONNECTED =
    static_cast<HRESULT>(0x8C3D45C3u); // the storage's server is not reached
constexpr HRESULT NY_E_FILENOTFOUND = static_cast<HRESULT>(0x80070002u); // a local file is missing

// Who works through a session: the workplace and the user. Empty texts stand for this machine's
// name and the login name.
struct NyWorkplace {
    std::string workplace;
    std::string user;
};

// Reservation state bits: who holds a reservation, and in which environment.
constexpr int32_t NY_RESERVED_BY_ME = 1;
constexpr int32_t NY_RESERVED_BY_OTHER = 2;
constexpr int32_t NY_RESERVED_PARTIAL_USER = 4;
constexpr int32_t NY_RESERVED_IN_THIS_ENV = 8;
constexpr int32_t NY_RESERVED_IN_OTHER_ENV = 16;
constexpr int32_t NY_RESERVED_PARTIAL_ENV = 32;

// Folder kinds, child kinds of an order, environment kinds and kinds of a library's users.
constexpr int32_t NyApplicationFolder = 0;
constexpr int32_t NySubFolderNone = 1;
constexpr int32_t NySubFolderPrograms = 2;
constexpr int32_t NySubFolderDiagrams = 3;
constexpr int32_t NySubFolderApplications = 4;
constexpr int32_t NyEnvironmentProduction = 0;
constexpr int32_t NyEnvironmentEngineering = 1;
constexpr int32_t NyEnvironmentEvaluation = 2;
constexpr int32_t NyEnvironmentPrevious = 3;
constexpr int32_t NyLibRefProject = 1;
constexpr int32_t NyLibRefApplication = 2;
constexpr int32_t NyLibRefController = 3;
constexpr int32_t NyLibRefLibrary = 4;

// What the store keeps about a document beside its text.
struct NyDocumentFacts {
    GUID target;             // the document's own identity
    std::u16string kind;     // its kind (the name of its root element)
    std::u16string name;     // its name, for listings
    std::u16string saveDate; // the save date it carries ("YYYY-MM-DD-HH:MI:SS.TTT"); empty: the
                             // store stamps the time of the write
};

struct NyListEntry {
    GUID target;
    std::u16string name;
    std::u16string saveDate;
};

// One object of a unit listing. folder: an application's or hardware type's folder (zero in the
// project's root folder), a folder's parent folder (zero directly below the project).
struct NyDirectoryEntry {
    GUID target{};
    std::u16string name;
    std::u16string saveDate;
    GUID folder{};
};

// One system, environment, project or library as the platform names it: its identity as text.
struct NyNamedEntry {
    std::u16string guid;
    std::u16string name;
    std::u16string description; // systems
    int32_t type = 0;           // environments: production, engineering, evaluation, previous
};

// A unit that uses a library.
struct NyLibraryUse {
    GUID user{};
    int32_t refType = 0; // NyLibRef...
    std::u16string path;
    GUID project{};
};

// Answers of CheckGuidAndPath.
constexpr int32_t NY_CHECK_FOUND = 1;      // the identity is stored at the path
constexpr int32_t NY_CHECK_OTHER_PATH = 2; // the identity is stored at another path
constexpr int32_t NY_CHECK_PATH_ONLY = 3;  // the path holds another identity
constexpr int32_t NY_CHECK_NOT_FOUND = 4;  // neither is stored

// The document kinds (root elements) the listings look for.
inline constexpr char16_t kNyKindProject[] = u"Project";
inline constexpr char16_t kNyKindApplication[] = u"Application";
inline constexpr char16_t kNyKindController[] = u"Controller";
inline constexpr char16_t kNyKindLibrary[] = u"Library";
inline constexpr char16_t kNyKindHWLibrary[] = u"HardwareLibrary";
inline constexpr char16_t kNyKindFolder[] = u"Folder";
inline constexpr char16_t kNyKindDataType[] = u"DataType";
inline constexpr char16_t kNyKindFBType[] = u"FunctionBlockType";
inline constexpr char16_t kNyKindCMType[] = u"ControlModuleType";
inline constexpr char16_t kNyKindDiagramType[] = u"DiagramType";
inline constexpr char16_t kNyKindProgram[] = u"Program";
inline constexpr char16_t kNyKindDiagram[] = u"Diagram";
inline constexpr char16_t kNyKindHWType[] = u"HardwareType";
inline constexpr char16_t kNyKindHWUnit[] = u"HWUnit";

class INyStorage : public IUnknown {
public:
    // One transaction at a time per connection; writes outside one are committed each on its own.
    virtual HRESULT CreateTransaction() = 0;
    virtual HRESULT CommitTransaction() = 0;
    virtual HRESULT CancelTransaction() = 0;
    // An import runs as one transaction; isMigration is kept for the platform's bookkeeping.
    virtual HRESULT CreateImportTransaction(int32_t isMigration) = 0;
    virtual HRESULT CommitImportTransaction() = 0;
    virtual HRESULT CancelImportTransaction() = 0;

    // A zero parent matches any; a non-zero one must be the document's. NY_S_NOTSTORED when there is
    // no such document (the out text is then empty).
    virtual HRESULT Read(const GUID& parent, const GUID& target, std::u16string* document) = 0;
    virtual HRESULT ReadWithReservationState(const GUID& parent, const GUID& target, int32_t* state,
                                             std::u16string* document) = 0;
    virtual HRESULT GetSaveDate(const GUID& parent, const GUID& target, std::u16string* saveDate) = 0;
    virtual HRESULT GetSaveDateAndReservationState(const GUID& parent, const GUID& target, int32_t* state,
                                                   std::u16string* saveDate) = 0;

    // originalSaveDate is the save date the writer read, empty for an unconditional write (a new
    // document). NY_E_STALE when the stored document has another save date, NY_E_NOTFOUND when it has
    // been deleted since, NY_E_RESERVED when another workplace holds the reservation that holds the
    // document (below).
    virtual HRESULT Write(const GUID& parent, const std::u16string& originalSaveDate,
                          const std::u16string& document, const NyDocumentFacts& facts) = 0;
    virtual HRESULT WriteHWUnit(const GUID& parent, const GUID& controller,
                                const std::u16string& originalSaveDate, const std::u16string& document,
                                const NyDocumentFacts& facts) = 0;
    // A hardware type with its icon (null: none).
    virtual HRESULT WriteHWType(const GUID& parent, const std::u16string& document,
                                const std::vector<uint8_t>* icon, const NyDocumentFacts& facts) = 0;
    // A single control module written for its unit and shown below visibleParent; it is stored under
    // its own identity (facts.target), the unit's when it gives none.
    virtual HRESULT WriteSingleControlModule(const GUID& visibleParent, const GUID& parent, const GUID& unit,
                                             const std::u16string& document,
                                             const NyDocumentFacts& facts) = 0;

    // Removes the document and everything stored below it, with their files and reservations.
    // NY_E_NOTFOUND when there is none.
    virtual HRESULT Delete(const GUID& parent, const GUID& target) = 0;
    virtual HRESULT DeleteLibrary(const GUID& library) = 0;

    // The documents of a kind stored below a parent, in storage order (every kind for an empty one).
    virtual HRESULT ListDocuments(const GUID& parent, const std::u16string& kind,
                                  std::vector<NyListEntry>* entries) = 0;

    // ---- Contexts of the session: the system, environment and user the workplace works in ----
    virtual HRESULT SetSystemContext(const GUID& system) = 0;
    virtual HRESULT GetSystemContext(GUID* system) = 0;
    virtual HRESULT GetSystemContextInfo(std::u16string* name, std::u16string* description) = 0;
    virtual HRESULT SetEnvironmentContext(const GUID& context) = 0;
    virtual HRESULT GetEnvironmentContext(GUID* context) = 0;
    virtual HRESULT SetUserContext(IUnknown* user, uint32_t processId) = 0;
    virtual HRESULT GetUserContext(GUID* user) = 0;

    // ---- Directory ----
    virtual HRESULT ListSystems(std::vector<NyNamedEntry>* systems) = 0;
    virtual HRESULT ListEnvironments(const GUID& system, std::vector<NyNamedEntry>* environments) = 0;
    virtual HRESULT ListProjects(const GUID& system, const GUID& environment,
                                 std::vector<NyNamedEntry>* projects) = 0;
    // Library names carry their version ("Lib 1.2-3").
    virtual HRESULT ListLibraries(std::vector<NyNamedEntry>* libraries) = 0;
    virtual HRESULT ListHWLibraries(std::vector<NyNamedEntry>* libraries) = 0;
    // The applications of the project, in its folders too.
    virtual HRESULT ListApplications(const GUID& project, std::vector<NyDirectoryEntry>* entries) = 0;
    virtual HRESULT ListControllers(const GUID& project, std::vector<NyDirectoryEntry>* entries) = 0;
    virtual HRESULT ListDataTypes(const GUID& unit, std::vector<NyDirectoryEntry>* entries) = 0;
    virtual HRESULT ListFBTypes(const GUID& unit, std::vector<NyDirectoryEntry>* entries) = 0;
    virtual HRESULT ListCMTypes(const GUID& unit, std::vector<NyDirectoryEntry>* entries) = 0;
    virtual HRESULT ListDiagramTypes(const GUID& unit, std::vector<NyDirectoryEntry>* entries) = 0;
    virtual HRESULT ListPrograms(const GUID& application, std::vector<NyDirectoryEntry>* entries) = 0;
    virtual HRESULT ListDiagrams(const GUID& application, std::vector<NyDirectoryEntry>* entries) = 0;
    virtual HRESULT ListHWTypes(const GUID& library, std::vector<NyDirectoryEntry>* entries) = 0;
    virtual HRESULT ListHWUnits(const GUID& parent, std::vector<NyDirectoryEntry>* entries) = 0;
    // Every folder of the project, each after its parent folder.
    virtual HRESULT ListFolders(int32_t folderType, const GUID& project,
                                std::vector<NyDirectoryEntry>* entries) = 0;
    // Controllers that keep a file with the extension ("cvfile", no full stop); their names are
    // qualified with the project's name.
    virtual HRESULT ListControllersWithFile(const std::u16string& extension,
                                            std::vector<NyDirectoryEntry>* controllers) = 0;
    virtual HRESULT ListInstancesOfHWType(const GUID& type, std::vector<GUID>* instances) = 0;
    virtual HRESULT ListInstancesOfPOUType(const GUID& type, std::vector<GUID>* instances) = 0;
    virtual HRESULT LibraryUsage(const GUID& library, std::vector<NyLibraryUse>* uses) = 0;

    // ---- Structure ----
    virtual HRESULT NewFolder(int32_t folderType, const GUID& parent, const GUID& folder,
                              const std::u16string& name) = 0;
    virtual HRESULT RenameFolder(const GUID& folder, const std::u16string& name) = 0;
    // Moves a folder or an application into a folder or the project.
    virtual HRESULT MoveFolderObject(int32_t folderType, const GUID& object, const GUID& target) = 0;
    virtual HRESULT MoveObjectTo(int32_t isType, const GUID& source, const GUID& target) = 0;
    virtual HRESULT CopyObjectTo(int32_t isType, const GUID& source, const GUID& target) = 0;
    // The children named (identity texts) take their places among themselves in the order given.
    virtual HRESULT SetChildrenOrderEx(const GUID& parent, int32_t subFolder,
                                       const std::vector<std::u16string>& children) = 0;
    virtual HRESULT IsHardwareTypeUsed(const GUID& type, int32_t* used) = 0;
    virtual HRESULT IsPOUTypeUsed(const GUID& type, int32_t* used) = 0;
    virtual HRESULT SetHardwareUndefined(const GUID& unit) = 0;
    virtual HRESULT SynchHWExternalConfig(const GUID& unit, const std::u16string& content) = 0;

    // The store's text for a result code (its own codes and the common ones).
    virtual HRESULT HrToString(HRESULT code, std::u16string* text) = 0;

    // Whether the identity and the path (the place a unit has in the storage's tree, "Projects.P.
    // Applications.A") are stored, as NY_CHECK_...; storedGuid and storedPath tell the other holder.
    // A store that keeps no paths answers by identity alone.
    virtual HRESULT CheckGuidAndPath(const GUID& guid, const std::u16string& path, int32_t* result,
                                     GUID* storedGuid, std::u16string* storedPath) {
        (void)guid, (void)path, (void)result, (void)storedGuid, (void)storedPath;
        return E_NOTIMPL;
    }

protected:
    ~INyStorage() = default;
};

// The platform's own face of the storage object: its session, notifications and questions.
class INyStorageQuor : public IUnknown {
public:
    virtual HRESULT GetAllPermissionNames(std::vector<std::u16string>* names) = 0;
    // A controller's download went through; message: what the platform has to say about it.
    virtual HRESULT DownloadComplete(const GUID& controller, std::u16string* message) = 0;
    virtual HRESULT DownloadCompleteAll() = 0;
    // The file store kept with this session (INyFileStore, INyFileStore2).
    virtual HRESULT GetFileStore(IUnknown** store) = 0;
    virtual HRESULT NotifyFOUChange(const GUID& unit) = 0;
    // Ends the session: an open transaction is cancelled, the connection closed.
    virtual HRESULT Shutdown() = 0;
    // Whether the platform's runtime extension is installed (never, here).
    virtual HRESULT GetRuntimeExtension(int32_t* present) = 0;
    virtual HRESULT CheckLoadedSystemExtension(int32_t* loaded) = 0;
    virtual HRESULT UpdateRelations(const GUID& unit, uint8_t flag) = 0;
    virtual HRESULT UpdateSystemAlarmInfo(const GUID& unit) = 0;
    virtual HRESULT GetPlatformMode(int32_t* mode) = 0;
    virtual HRESULT GetPlatformVersion(uint32_t* major, uint32_t* minor, uint32_t* build,
                                       uint32_t* revision) = 0;

protected:
    ~INyStorageQuor() = default;
};

// The platform's engineering services: commands and flags of its workplace whose meaning is the
// platform's. Flags answer VARIANT_TRUE (-1) or VARIANT_FALSE (0).
class INyEngineeringServices : public IUnknown {
public:
    virtual HRESULT WindowCall7(uintptr_t window) = 0;
    virtual HRESULT WindowCall8(uintptr_t window) = 0;
    virtual HRESULT Call9() = 0;
    virtual HRESULT Call10() = 0;
    virtual HRESULT Call11() = 0;
    virtual HRESULT Flag12(int16_t* answer) = 0;
    virtual HRESULT Flag13(int16_t* answer) = 0;
    virtual HRESULT Call14() = 0;
    virtual HRESULT Flag15(int16_t* answer) = 0;
    virtual HRESULT QueryInfo16(std::u16string* first, std::u16string* second, int16_t* flag) = 0;

protected:
    ~INyEngineeringServices() = default;
};

// One holder of a reservation: workplace, user, time and comment.
struct NyReservationHolder {
    std::u16string workplace;
    std::u16string user;
    std::u16string time;
    std::u16string comment;
};

struct NyReservationEntry {
    std::vector<NyReservationHolder> holders;
    int32_t state = 0;
};

// Multi-user reservation of stored units. "Me" is this session's workplace and user. A reservation
// holds its object and every document stored below it that has none of its own: a write or delete
// of a document is refused (NY_E_RESERVED) when the nearest reservation up its parents is another's.
class INyReservation : public IUnknown {
public:
    // NY_E_RESERVED when another holds it; reserving one's own again succeeds.
    virtual HRESULT ReserveOne(const GUID& unit, const std::u16string& comment, int32_t flag) = 0;
    // NY_E_RESERVED when another holds it; releasing what nobody holds succeeds.
    virtual HRESULT ReleaseOne(const GUID& unit, const std::u16string& comment, int32_t flag) = 0;
    virtual HRESULT GetStates(const std::vector<GUID>& units, std::vector<int32_t>* states) = 0;
    virtual HRESULT GetStatesWithHolders(const std::vector<GUID>& units,
                                         std::vector<NyReservationEntry>* entries) = 0;
    // All or none.
    virtual HRESULT ReserveMany(const std::vector<GUID>& units, const std::u16string& comment) = 0;
    virtual HRESULT ReleaseMany(const std::vector<GUID>& units, const std::u16string& comment) = 0;
    virtual HRESULT GetState(const GUID& unit, int32_t* state) = 0;
    // Takes the reservation from whoever holds it.
    virtual HRESULT TakeOverOne(const GUID& unit, const std::u16string& comment, int32_t flag) = 0;
    virtual HRESULT TakeOverMany(const std::vector<GUID>& units, const std::u16string& comment) = 0;

protected:
    ~INyReservation() = default;
};

// A request on one stored unit whose meaning is the platform's.
class INyUnitOperations : public IUnknown {
public:
    // NY_E_NOTFOUND when nothing is stored under the identity.
    virtual HRESULT InvokeUnitOperation(const GUID& unit) = 0;

protected:
    ~INyUnitOperations() = default;
};

// Interfaces whose methods come with the code that uses them.
class INyProjectLookup : public IUnknown {
public:
    virtual HRESULT GetProjectGuid(const std::u16string& name, GUID* guid) = 0;

protected:
    ~INyProjectLookup() = default;
};

// Names taken in any environment of the storage; answers VARIANT_TRUE (-1) or VARIANT_FALSE (0).
class INyCrossEnvironmentLookup : public IUnknown {
public:
    virtual HRESULT ProjectNameExists(const std::u16string& name, int16_t* exists) = 0;
    // A library's name without its version.
    virtual HRESULT LibraryNameExists(const std::u16string& name, int16_t* exists) = 0;
    // "Name major.minor-build".
    virtual HRESULT LibraryVersionNameExists(const std::u16string& nameAndVersion, int16_t* exists) = 0;

protected:
    ~INyCrossEnvironmentLookup() = default;
};
// The central storage's own viewer of sequential function charts, which shows each chart from a
// description of its own.
class INySFCViewer : public IUnknown {
public:
    // Whether the viewer can take descriptions now.
    virtual HRESULT CheckAvailable() = 0;
    // One chart of a type: S_OK taken, S_FALSE refused with a warning.
    virtual HRESULT TransferChart(GUID type, const std::u16string& chart,
                                  const std::u16string& description) = 0;
    // Every chart of the type was transferred.
    virtual HRESULT CompleteType(GUID type) = 0;

protected:
    ~INySFCViewer() = default;
};
class INyPermissions : public IUnknown {
protected:
    ~INyPermissions() = default;
};

// Files kept with the project by kind (0 to 28). A kind completes a name without extension with the
// kind's extension (NyFileKindExtension); the store keeps the file under that name.
class INyFileStore : public IUnknown {
public:
    // Writes the kept file into the folder.
    virtual HRESULT ExtractTypedFile(const GUID& object, const std::u16string& name,
                                     const std::u16string& folder, int32_t kind) = 0;
    // Keeps folder/name (the kind's extension appended when the name has none).
    virtual HRESULT AddTypedFile(const GUID& object, const std::u16string& name, const std::u16string& folder,
                                 int32_t kind) = 0;
    // As ExtractTypedFile, the extension given ("xml" or ".xml") instead of the kind's.
    virtual HRESULT ExtractTypedFileWithExtension(const GUID& object, const std::u16string& name,
                                                  const std::u16string& folder, int32_t kind,
                                                  const std::u16string& extension) = 0;

protected:
    ~INyFileStore() = default;
};

// Files kept with any stored object, by name.
class INyFileStore2 : public IUnknown {
public:
    virtual HRESULT ExtractFile(const GUID& object, const std::u16string& name,
                                const std::u16string& folder) = 0;
    virtual HRESULT AddFile(const GUID& object, const std::u16string& name, const std::u16string& folder) = 0;
    // NY_E_NOTFOUND when the object keeps no such file.
    virtual HRESULT RemoveFile(const GUID& object, const std::u16string& name) = 0;
    // The names kept with the object that match the pattern ("*" and "?"; empty: all), sorted.
    virtual HRESULT ListFiles(const GUID& object, const std::u16string& pattern,
                              std::vector<std::u16string>* names) = 0;

protected:
    ~INyFileStore2() = default;
};

// The extension of a file kind (".cdo" ...); empty outside 0 to 28.
const char* NyFileKindExtension(int32_t kind);
// The name a kind gives a file: the name, then the extension when one is given (a full stop put
// before it unless it has one), else the kind's extension.
std::u16string NyFileKindName(const std::u16string& name, const std::u16string& extension, int32_t kind);
// Whether the name's last part, after its last full stop, is an extension.
bool NyFileNameHasExtension(const std::u16string& name);

// Entity tracking for one session: the workstation tells which stored entities it has read, and
// asks which of them others have changed since.
class INyEntityTracker : public IUnknown {
public:
    // Forgets every tracked entity.
    virtual HRESULT SetupTracker() = 0;
    // Tracks the entity as of its stored state now.
    virtual HRESULT Track(const GUID& entity) = 0;
    // changed: saved or deleted by another session since it was tracked or set clean; removed: no
    // longer stored. An untracked entity counts as changed.
    virtual HRESULT IsDirty(const GUID& entity, int32_t* changed, int32_t* removed) = 0;
    virtual HRESULT IsAnythingDirty(int32_t* dirty) = 0;
    virtual HRESULT SetClean(const GUID& entity) = 0;
    virtual HRESULT SetAllClean() = 0;
    // Writes the dirty entities into a text file, one line each.
    virtual HRESULT PrintDirtyList(const std::u16string& fileName) = 0;

protected:
    ~INyEntityTracker() = default;
};

// Objects that are bound to the thread that made them hand other threads a proxy of their own.
class INyThreadProxySource : public IUnknown {
public:
    virtual HRESULT CreateThreadProxy(IUnknown** proxy) = 0;

protected:
    ~INyThreadProxySource() = default;
};

// The description of the calling thread's last failure of a store method (empty after a success).
const std::string& NyErrorDescription();
void SetNyErrorDescription(std::string text);
