#pragma once
// The storage engine's second public face beside the public storage interface: the transaction
// bracket around every write into the central storage, the switches of the entity tracker, the state
// flags of the storage and the reservation of single units. The real work lies with the storage
// interface of the back end.
//
// Transactions nest by counting: only the outermost commit reaches the storage, and a cancel at any
// depth undoes the whole bracket (the commits that follow do nothing).

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"
#include "runtime/base/hresult.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/guid_less.h"
#include "source/DataLayer/CtrlObjects/ModApplic/version.h"

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

class ApplicationFolder;
class CCO_HWConfiguration;
class ApplicationUnit;
class ControlSystem;
class FileOrganizationUnit;
class HWLibraryUnit;
class IReservable;
class IUnknown;
class POUType;
class Project;
class SourceCodeUnit;

namespace TavSourceCodeStorage {

class FOUProperties;

// One library or hardware library as the central storage lists it.
struct LibraryInfo {
    CString name; // without its version
    CVersion version;
    GUID guid{};
    CString location; // empty in every entry the listings make
};
using LibraryInfoList = std::list<LibraryInfo>;

// One application of a stored project.
struct StoredApplicationInfo {
    uint32_t kind = 0; // 0 to 4 as the platform gives it
    CString name;
    GUID guid{};
    GUID folder{};
};

// A project document's name and identity.
struct ProjectIdentity {
    CString name;
    GUID guid{};
};

using ReservableList = std::vector<IReservable*>;

// The library catalogue: which libraries and hardware libraries the central storage holds.
class ISourceStorageServices {
public:
    virtual ~ISourceStorageServices();
    // The name without its version and the version of the stored library; false, and nothing
    // changed, when the storage lists none with the identity.
    virtual bool FindLibraryByGuid(const GUID& guid, CString& name, CVersion& version) = 0;
    virtual bool FindHWLibraryByGuid(const GUID& guid, CString& name, CVersion& version) = 0;
    // The storage resolves libraries by identity only: always false.
    virtual bool FindLibraryVersion(const CString& name, const CVersion& requested, CVersion& found) = 0;
    virtual bool FindHWLibraryVersion(const CString& name, const CVersion& requested, CVersion& found) = 0;
    // Sorted by name (any case), then version; the listing's error code with an empty list.
    virtual HRESULT ListLibraries(LibraryInfoList& libraries) = 0;
    virtual HRESULT ListHWLibraries(LibraryInfoList& libraries) = 0;
    // Takes the libraries the storage no longer holds out of the open project, telling the user
    // of each when report is set.
    virtual void RemoveDeletedLibraries(bool report) = 0;
};

class SourceStorageServices final : public ISourceStorageServices {
public:
    static SourceStorageServices& Instance();
    ~SourceStorageServices() override;

    // ---- The library catalogue ----
    bool FindLibraryByGuid(const GUID& guid, CString& name, CVersion& version) override;
    bool FindHWLibraryByGuid(const GUID& guid, CString& name, CVersion& version) override;
    bool FindLibraryVersion(const CString& name, const CVersion& requested, CVersion& found) override;
    bool FindHWLibraryVersion(const CString& name, const CVersion& requested, CVersion& found) override;
    HRESULT ListLibraries(LibraryInfoList& libraries) override;
    HRESULT ListHWLibraries(LibraryInfoList& libraries) override;
    void RemoveDeletedLibraries(bool report) override;
    // Fill the identity maps from the central storage; a failed listing keeps the old map.
    void RefreshLibraries();
    void RefreshHWLibraries();
    static HRESULT IsLibraryNameDuplicated(const CString& name, bool hardware, bool& duplicated,
                                           CString& message);
    // Removes the templates whose libraries or hardware libraries the storage does not hold.
    static void FilterTemplateProjects(std::vector<CString>& templates);
    static void ListTemplateProjects(std::vector<CString>& templates);

    // ---- Transactions: each returns the storage interface's result ----
    static HRESULT CreateTransaction();
    // A negative result cancels, any other commits.
    static HRESULT CommitOrCancelTransaction(HRESULT result);
    static HRESULT CommitStorageTransaction();
    static HRESULT CancelStorageTransaction();

    // ---- The entity tracker ----
    static void EnableEntityTracker();
    static void DisableEntityTracker();
    static bool IsEntityTrackerEnabled();
    static void ForceFullProjectRefresh();
    static void DumpDirtyTable(const CString& fileName);
    static void RemoveEntityTracking(IReservable* unit);
    static void AssociateSingleControlModule(IReservable* module, IReservable* owner);
    static void AssociateSingleControlModule(const CString& module, const CString& owner);

    // ---- State flags ----
    // While the storage core reads an older project or library to upgrade it.
    static bool IsUpgradeInProgress();
    static void SetUpgradeInProgress(bool inProgress);
    // The quiet mode of the storage while an automation client updates the project: storage errors
    // show no message box. Returns the previous value.
    static bool SetAutomationUpdateActive(bool active);
    static bool IsAutomationUpdateActive();
    static bool IsTransactionStorageActive();
    static CString GetStorageLastError();
    static bool IsImportFromFiles();
    static bool IsExportToFiles();

    // ---- Reservation of one unit (the unit's reservable part calls these) ----
    static HRESULT ReserveUnit(const GUID& unit, const CString& comment, bool flag, CString& message);
    static bool ReleaseUnit(const GUID& unit, const CString& comment, bool flag, CString& message);
    static bool TakeOverUnit(const GUID& unit, const CString& comment, bool flag, CString& message);
    static void RefreshReservationState(IReservable& unit);

    // ---- Reservation of lists of units: nothing for an empty list; false with the message when the
    // platform refuses, and then no unit's state changed ----
    static bool ReserveUnits(const ReservableList& units, const CString& comment, CString& message);
    static bool ReleaseUnits(const ReservableList& units, const CString& comment, CString& message);
    static bool TakeOverUnits(const ReservableList& units, const CString& comment, CString& message);
    // Not while a transaction storage is in use.
    static void RefreshReservationStates(const ReservableList& units);
    static void RefreshReservationHolders(const ReservableList& units);
    // 0x8004C3DB when a named controller of the open project is not reserved here (only while
    // ReadOnlyIfNotReserved is on).
    static HRESULT CheckControllersReserved(const std::vector<CString>& names, CString& message);

    // ---- Structure edits ----
    // A controller copied from the central storage: a new controller of the name (and the identity,
    // else a new one) on the copied hardware configuration, connected to its basic hardware library
    // and added to the project, not yet stored. SourceError when the name is taken (0x8004C3D7) or the
    // configuration has no basic hardware library (0x8004C3D8); the project is then unchanged and
    // the configuration stays the caller's.
    static void PasteController(const CString& name, const GUID& guid, CCO_HWConfiguration* configuration);
    static void SetApplicationAndFolderOrder(ApplicationFolder* folder, bool recursive);
    static void SetDiagramOrder(ApplicationUnit* application);
    static void SetProgramOrder(ApplicationUnit* application);
    // kind: "Library", "HWLibrary" or "Project" (any case); the one listed last of that name goes.
    static HRESULT DeleteStoredUnitByName(const CString& kind, const CString& name);
    static HRESULT CopyObjectTo(bool isType, const GUID& source, const GUID& target);
    static HRESULT MoveObjectTo(bool isType, const GUID& source, const GUID& target);
    static HRESULT SynchHWExternalConfig(const GUID& unit, const CString& content);
    static HRESULT NotifyQuorFOUChange(const CString& unitName);
    static HRESULT NotifyQuorFOUChange(FileOrganizationUnit* unit);
    // Only while the unit change tracker records.
    static void UpdateLibraryReferences(FileOrganizationUnit* unit);

    // ---- Checks and queries ----
    // When in doubt (no platform answer) a name counts as taken.
    static bool ProjectNameExistsInVorl(const CString& name);
    static bool LibraryNameExistsInVorl(const CString& name);
    static bool LibraryNameAndVersionExistsInVorl(const CString& name, const CVersion& version);
    static bool GuidExistsInStorage(const GUID& guid);
    static HRESULT IsHardwareTypeUsed(const GUID& type, bool& used, CString& message);
    static HRESULT IsPOUTypeUsed(const GUID& type, bool& used, CString& message);
    static HRESULT TypeHasForeignInstances(POUType* type, bool& foreign, CString& message);
    static HRESULT LibraryHasForeignInstances(SourceCodeUnit* unit, bool& foreign, CString& message);
    // A hardware unit the storage lists for one of the library's types is not among the open project's
    // units of that type; a failed listing leaves its text in the message and ends the walk.
    static void HWLibraryHasForeignInstances(HWLibraryUnit* library, bool& foreign, CString& message);
    // One warning box per released library that uses a library that is not released.
    static void CheckReleasedLibraryReferences(Project* project);
    // False when the user declines new identities for the clashing objects.
    static bool ResolveGuidConflicts(FileOrganizationUnit* unit, bool withoutAsking, uintptr_t parentWindow);
    // Reports the unit's identity conflicts to the session log; with ask, the user decides whether
    // to go on (false when declined, or when there is a conflict and no one to ask). Nothing resolved.
    static bool CheckGuidConflicts(FileOrganizationUnit* unit, bool ask);
    static bool ReadProjectIdentity(Project* project, ProjectIdentity& identity);
    static void ReadProjectIdentityByGuid(const GUID& guid, ProjectIdentity& identity);
    static void ReadProjectIdentityFromFile(const CString& path, const CString& folder,
                                            ProjectIdentity& identity);
    static bool IsProjectBackupMarked(const CString& fileName, const CString& folder);
    // Before a download: a high-integrity application of the controller stored by a build older than
    // the compiler-test reference of its kind asks the user; false unless the user goes on.
    static bool CheckHighIntegrityBuildVersions(ControlSystem* controller);
    // 0 invalid, 1 a older than b, 2 equal, 3 a newer.
    static int32_t CompareBuildVersions(const CString& a, const CString& b);
    // The libraries and hardware libraries a project file (a project document on disk) connects;
    // the reader's failure code when the file cannot be read as a project document.
    static HRESULT ReadProjectFileLibraries(const CString& projectFile, std::list<FOUProperties>& libraries,
                                            std::list<FOUProperties>& hardwareLibraries);

    // ---- Environment and contexts ----
    static HRESULT GetStorageEnvironment(const CString& environment, CString& name, GUID& guid, bool& several,
                                         int32_t& type);
    static HRESULT FindStorageEnvironmentByType(int32_t type, CString& name, GUID& guid, bool& several);
    static int32_t ConvertEnvironmentType(int32_t platformType);
    static HRESULT SetStorageEnvironmentContext(const CString& name, const GUID& guid, int32_t type,
                                                bool flag);
    static HRESULT SetEnvironmentContext(const GUID& guid);
    static HRESULT GetEnvironmentContext(GUID& guid);
    static HRESULT SetSystemContext(const GUID& guid);
    static HRESULT GetSystemContextGuid(GUID& guid);
    static HRESULT GetSystemContextInfo(CString& name, CString& description);
    static HRESULT SetUserContext(IUnknown* user, uint32_t processId);
    static HRESULT GetUserContext(GUID& guid);
    static void SetTransactionStorage(IUnknown* storage);
    static bool IsTransactionStorageInSameEnvironment();
    static HRESULT ListStorageEnvironments(const GUID& system, std::vector<CString>& guids,
                                           std::vector<CString>& names, std::vector<int32_t>& types);
    static HRESULT ListStorageSystems(std::vector<CString>& guids, std::vector<CString>& names,
                                      std::vector<CString>& descriptions);
    static HRESULT ListStorageProjects(const GUID& system, const GUID& environment,
                                       std::vector<CString>& guids, std::vector<CString>& names);
    static HRESULT ListStorageLibraries(std::vector<CString>& guids, std::vector<CString>& names);
    static HRESULT ListStorageHWLibraries(std::vector<CString>& guids, std::vector<CString>& names);
    static void ListProjectApplications(Project* project, std::list<StoredApplicationInfo>& applications);
    static HRESULT ListControllersWithFile(const CString& extension, std::vector<GUID>& controllers,
                                           std::vector<std::string>& names);
    static HRESULT UpdateControllerRelations(ControlSystem* controller, bool flag);
    static HRESULT UpdateControllerAlarmInfo(ControlSystem* controller);
    static void NotifyDownloadComplete(ControlSystem* controller);
    static HRESULT NotifyDownloadCompleteAll();
    static void GetAllPermissionNames(std::vector<CString>& names);
    // The platform's four-part version number.
    static HRESULT QueryExtendedStorageValues(uint32_t& first, uint32_t& second, uint32_t& third,
                                              uint32_t& fourth);
    // Yes only when the platform answers exactly 1.
    static HRESULT IsExtendedStorageOptionSet(bool& set);

private:
    SourceStorageServices();

    std::map<GUID, CString, GuidLess> m_libraries;
    std::map<GUID, CString, GuidLess> m_hwLibraries;
};

// What the layers above do when the storage's contexts change: the open project keeps the
// environment it works in, and the main loop refreshes the user's permissions at its next turn.
// Unregistered, neither happens.
using ProjectEnvironmentStore = void (*)(const CString& name, const GUID& guid, int32_t type, bool flag);
void SetProjectEnvironmentStore(ProjectEnvironmentStore store);
using UserContextRefreshRequest = void (*)();
// The dialog that shows identity conflicts (the objects, and what each clashes with) and asks whether
// the clashing objects are to take new identities; unregistered, nothing is changed.
using GuidConflictDialog = bool (*)(const std::vector<CString>& objects, const std::vector<CString>& clashes,
                                    uintptr_t parentWindow);
void SetGuidConflictDialog(GuidConflictDialog dialog);
void SetUserContextRefreshRequest(UserContextRefreshRequest request);

// Module initialisation: the storage's quiet mode and the reservation of units go through the
// storage services.
void InitSourceStorageServices();

} // namespace TavSourceCodeStorage
