#pragma once
// The project: its four sorted unit lists (libraries, hardware libraries, applications,
// controllers), the active program unit, the identity that the platform storage gives it, and the
// members that other subsystems keep with it.

#include "runtime/base/hresult.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/file_organization_unit.h"

#include <vector>

class ApplicationUnit;
class ControlSystem;
class HWLibraryUnit;
class LibraryUnit;
class SourceCodeUnit;
class ProjectConstantRoot;
class ApplicationFolder;

class Project final : public FileOrganizationUnit {
public:
    MODEL_HEAP_ALLOCATION(vProject)
    Project(const char* name, const char* folder);
    // The project owns its units; it is never copied.
    Project(const Project&) = delete;
    ~Project() override;

    bool IsProject() const override { return true; }
    bool IsContentLoaded() const override { return !GetName().IsEmpty(); }
    CString GetFileExtension() const override;
    CString GetFileName() const override { return GetName(); }
    CString GetSourceCodePath() const override { return GetDirectory(); }
    ChangeStamp& GetChangeStamp() override { return stamp_; }
    void Accept(IFOUVisitor& visitor) override;
    void AcceptProjectConstants(IFOUVisitor& visitor);

    // The unit lists (typed-heap lists, null until first used); each owns its units.
    void* GetLibraryList() const { return libraries_; }
    void* GetHWLibraryList() const { return hwLibraries_; }
    void* GetApplicationList() const { return applications_; }
    void* GetControlSystemList() const { return controllers_; }
    LibraryUnit* FirstLibrary() const;
    HWLibraryUnit* FirstHWLibrary() const;
    ApplicationUnit* FirstApplication() const;
    ControlSystem* FirstControlSystem() const;

    // Sorted insertion: natural name order, equal names by ascending version, a new unit before an
    // equal one. The unit is taken out of any list first.
    void InsertLibrary(LibraryUnit* library);
    void InsertHWLibrary(HWLibraryUnit* library);
    void InsertControlSystem(ControlSystem* controller);
    // Ordinary applications by name and version, then the virtual-machine test applications, then
    // the compiler-test applications in the order of insertion.
    void InsertApplication(ApplicationUnit* application);
    // Inserts the application and adds it to the folder (the root application folder when none).
    void AppendApplication(ApplicationUnit* application, ApplicationFolder* folder = nullptr);

    // Look-ups by name (case-insensitive; the highest version wins), by name and exact version, and
    // by identity GUID; null when none.
    ApplicationUnit* GetApplication(const char* name) const;
    ControlSystem* GetControlSystem(const char* name) const;
    HWLibraryUnit* FindHWLibrary(const char* name) const;
    // Falls back to the system library when its name matches.
    LibraryUnit* FindLibrary(const char* name) const;
    LibraryUnit* FindLibraryByNameAndVersion(const char* name, const CVersion& version) const;
    HWLibraryUnit* FindHWLibraryByNameAndVersion(const char* name, const CVersion& version) const;
    ApplicationUnit* FindApplicationByNameAndVersion(const char* name, const CVersion& version) const;
    ApplicationUnit* FindApplicationByGUID(const GUID& guid) const;
    ControlSystem* FindControlSystemByGUID(const GUID& guid) const;
    LibraryUnit* FindLibraryByGUID(const GUID& guid) const;
    HWLibraryUnit* FindHWLibraryByGUID(const GUID& guid) const;
    ControlSystem* FindControlSystemByNameAndVersion(const char* name, const CVersion& version) const;
    int32_t GetApplicationCount() const;
    int32_t GetControlSystemCount() const;
    int32_t GetLibraryCount() const;
    // An application of that name, else a library, else the system library when its name matches.
    SourceCodeUnit* FindSourceCodeUnitByName(const char* name) const;
    // The same by name and exact version (the system library by name alone).
    SourceCodeUnit* GetSourceCodeUnit(const char* name, const CVersion& version) const;
    SourceCodeUnit* FindSourceCodeUnitByGUID(const GUID& guid) const;
    // No application, library, hardware library or the system library carries the name.
    bool IsNameFree(const char* name) const;
    // The project's folder text and its identity.
    void GetDirectoryAndGUID(CString& directory, GUID& guid) const;
    // The unit is linked in the project's library list.
    bool IsSourceCodeUnitLoaded(const SourceCodeUnit* unit) const;
    // No application, library, hardware library or controller.
    bool IsEmpty() const;
    // Every controller with a fixed-version reference to the application's name and version.
    void GetControlSystemsOfApplication(const ApplicationUnit* application,
                                        std::vector<ControlSystem*>& out) const;

    // The application or library that the compiler and the checks work on.
    SourceCodeUnit* GetActiveUnit() const { return activeUnit_; }
    void SetActiveUnit(SourceCodeUnit* unit) { activeUnit_ = unit; }

    // The identity the platform storage gives the project, set together.
    void SetProjectIdentity(int32_t accessMode, const CString& identity, const GUID& storageGuid,
                            uint8_t flag);
    int32_t GetAccessMode() const { return accessMode_; }
    const CString& GetIdentityText() const { return identityText_; }
    const GUID& GetStorageGUID() const { return storageGuid_; }
    uint8_t GetIdentityFlag() const { return identityFlag_; }
    const GUID& GetSecondaryGUID() const { return secondaryGuid_; }
    void SetSecondaryGUID(const GUID& guid) { secondaryGuid_ = guid; }
    const TimeValue& GetSecondaryTime() const { return secondaryTime_; }
    void NewSecondaryGUID();
    bool GetProjectConstantsWritten() const { return constantsWritten_ != 0; }
    void SetProjectConstantsWritten(bool on) { constantsWritten_ = on ? 1 : 0; }
    // Another engineer changed what the project holds: the project should be read again.
    bool IsRefreshNeeded() const { return refreshNeeded_ != 0; }
    void SetRefreshNeeded(bool on) { refreshNeeded_ = on ? 1 : 0; }
    // The storage's save date of the project-constants document (0 until read) and its load state
    // (0 never read, 1 loaded, 2 the last read failed).
    uint64_t GetProjectConstantsSaveDate() const { return constantsSaveDate_; }
    void SetProjectConstantsSaveDate(uint64_t date) { constantsSaveDate_ = date; }
    int32_t GetProjectConstantsLoadState() const { return constantsLoadState_; }
    void SetProjectConstantsLoadState(int32_t state) { constantsLoadState_ = state; }

    // Members that other subsystems own and fill: the project constants, the root application
    // folder, the build's table of entries.
    ProjectConstantRoot* GetProjectConstantRoot() const { return constants_; }
    void SetProjectConstantRoot(ProjectConstantRoot* root) { constants_ = root; }
    // Drops the constant tree and starts an empty one, as the project does before it reads the
    // constants of its libraries and its own overrides again.
    ProjectConstantRoot* CreateProjectConstantRoot();
    // The root application folder (null until set); a new one replaces (and deletes) the old one.
    ApplicationFolder* GetRootFolder() const { return rootFolder_; }
    void SetRootFolder(ApplicationFolder* folder);
    void* GetBuildTable() const { return buildTable_; }
    void SetBuildTable(void* table) { buildTable_ = table; }
    // Libraries set aside while the project is read again, and hardware libraries taken out of use.
    void*& SetAsideLibraryList() { return setAside_; }
    // A read of the whole project sets the library list aside and starts an empty one (nothing set
    // aside without libraries); the read takes back a library by its identity, and afterwards the
    // ones left over are destroyed, their references among each other unbound first
    // (unit_removal.cpp).
    void SetAsideLibraries();
    void SetAsideLibrary(const GUID& guid);
    void DeleteSetAsideLibraries();
    void DeleteSetAsideLibrary(LibraryUnit* library);
    bool HasSetAsideLibraries() const;
    // The storage readers' names of SetAsideLibraries and DeleteSetAsideLibraries.
    void SetLibrariesAside() { SetAsideLibraries(); }
    void ReleaseSetAsideLibraries() { DeleteSetAsideLibraries(); }

    // Removing units (unit_removal.cpp). A Delete removes the unit from the project storage in one
    // transaction and then destroys it; a Destroy removes it from the model only, after every view
    // and list that names it let go. The caller's pointer is null afterwards (unless a storage
    // failure kept the unit). The storage result comes back.
    HRESULT DeleteApplication(ApplicationUnit*& application);
    void DestroyApplication(ApplicationUnit*& application);
    HRESULT DeleteController(ControlSystem*& controller);
    void DestroyController(ControlSystem*& controller);
    // The library goes even when the storage failed.
    HRESULT DeleteLibrary(LibraryUnit*& library);
    void DestroyLibrary(LibraryUnit*& library);
    void DestroyAllLibraries();
    void DeleteTakenOutHWLibraries();
    void DeleteTakenOutHWLibrary(HWLibraryUnit* library);
    // Destroys every unit and leaves the project unnamed and empty; the hardware libraries wait among
    // those taken out of use.
    void Clear();
    // Clears the model, writes the workspace file (when its unit was named) and resets the workspace
    // (workspace_file.cpp).
    void CloseProject();
    // Puts the lists back into order after names or versions changed; the root folder re-sorts its
    // applications.
    void SortApplications();
    void SortLibraries();
    void SortHWLibraries();

    // Unit operations over the project (unit_operations.cpp, reference_maintenance.cpp).
    void ApplyUnitOperationToAll(int32_t code, uint32_t& result);
    void ApplyOperationToApplications(int32_t code);
    void ApplyOperationToUnits(int32_t code);
    void ApplyOperationToSelectedApplications(int32_t code, uint32_t& result);
    void StartChangeSample();
    void FinishChangeSample();
    // Every library in turn: its search entries dropped, unbound from its dependants, out of the
    // project constants, destroyed.
    void DeleteAllLibraries();
    // Every type of the system library, the libraries and the applications counts as changed in its
    // interface.
    void ReportAllTypesChanged();
    // The reservation flag of the project and of every library and hardware library is cleared.
    void ResetReservationFlags();
    // Compiler-test applications no controller needs are retired; every high-integrity controller
    // gets its own (UnitOperations/test_applications.cpp).
    void CheckCompilerTestApplications();
    void*& HWLibrariesOutOfUse() { return hwOutOfUse_; }
    // The project's hardware library of that identity (or, reused, one taken out of use), else a
    // new one with these data; a GUID text that does not parse gives a new identity.
    HWLibraryUnit* AddHWLibrary(const CString& folder, const CString& name, const CVersion& version,
                                const CString& guidText);
    // Takes the library out of the list; with keep it waits, its protection reset, among the
    // libraries taken out of use.
    void TakeOutHWLibrary(HWLibraryUnit* library, bool keep);
    // Unbinds the controllers' references to it, takes it out, deletes it without keep; the pointer
    // is cleared.
    void RemoveHWLibrary(HWLibraryUnit*& library, bool keep);

private:
    // Takes every reference of every unit off its target, so that the units can go in any order.
    void ReleaseAllBindings();

    void* libraries_ = nullptr;
    void* hwLibraries_ = nullptr;
    void* applications_ = nullptr;
    void* controllers_ = nullptr;
    ProjectConstantRoot* constants_ = nullptr;
    ChangeStamp stamp_;
    SourceCodeUnit* activeUnit_ = nullptr;
    void* buildTable_ = nullptr;
    int32_t accessMode_ = 0;
    CString identityText_;
    GUID storageGuid_;
    uint8_t identityFlag_ = 0;
    GUID secondaryGuid_;
    TimeValue secondaryTime_{};
    uint8_t constantsWritten_ = 0;
    uint64_t constantsSaveDate_ = 0;
    int32_t constantsLoadState_ = 0;
    uint8_t refreshNeeded_ = 0;
    ApplicationFolder* rootFolder_ = nullptr;
    void* setAside_ = nullptr;
    void* hwOutOfUse_ = nullptr;
};

// The open project; null when none is open.
extern Project* CurrentProject;

// Takes the unit out of whatever list holds it, deletes it and nulls the pointer.
void DeleteUnit(FileOrganizationUnit*& unit);
// Deletes every unit of the list, then the list.
void DestroyUnitList(void*& list);
// Deletes the heap object (when there is one) and reports a change of its owner to the project view.
void DeleteAndReportChange(void* owner, void*& object);
// The current project's change stamp moves.
void MarkProjectChanged();
