#pragma once
// What the project's readers and providers need of the subsystems above the storage (the constraint
// container of the application compiler, the difference report, the project explorer, the storage
// services' library catalogue) and of the project model's folder tree and project-wide steps. Those
// subsystems register their side at start-up; until then the default keeps the constraints and the
// difference-report flags in the process, asks the storage services' catalogue, knows no folder tree, and the
// project-wide steps do nothing.

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_records.h"

#include <vector>

class ApplicationFolder;
class ApplicationUnit;
class CCO_HWUnit;
class ControlSystem;
class CVersion;
class FileOrganizationUnit;
class HWLibraryUnit;
class ObjType;
class Project;
class SourceCodeUnit;

namespace TavSourceCodeStorage {

class IProjectDocumentServices {
public:
    virtual ~IProjectDocumentServices();

    // ---- The process-wide constraint container: the list replaces what it held ----
    virtual void GetConstraints(ConstraintList& constraints) = 0;
    virtual void SetConstraints(const ConstraintList& constraints) = 0;
    // ---- The difference report's flags ----
    virtual void GetDifferenceReportSettings(DifferenceReportSettingsData& settings) = 0;
    virtual void SetDifferenceReportSettings(const DifferenceReportSettingsData& settings) = 0;
    // ---- The storage services' catalogue: the stored unit's current name and version ----
    virtual bool FindStoredLibrary(const GUID& guid, CString& name, CVersion& version) = 0;
    virtual bool FindStoredHWLibrary(const GUID& guid, CString& name, CVersion& version) = 0;
    // ---- The project explorer ----
    virtual void InsertHWLibraryItem(HWLibraryUnit* library) = 0;

    // ---- The project's application folders (null: the project has no folder tree) ----
    virtual ApplicationFolder* GetRootFolder(Project& project) = 0;
    // Searched below the folder, not the folder itself.
    virtual ApplicationFolder* FindFolderByGUID(ApplicationFolder* below, const GUID& guid) = 0;
    // Null when the folder refuses the name or identity.
    virtual ApplicationFolder* AddSubFolder(ApplicationFolder* parent, const CString& name,
                                            const GUID& guid) = 0;
    virtual ApplicationFolder* GetParentFolder(ApplicationFolder* folder) = 0;
    virtual void GetSubFolders(ApplicationFolder* folder, std::vector<ApplicationFolder*>& children) = 0;
    virtual CString GetFolderName(ApplicationFolder* folder) = 0;
    virtual GUID GetFolderGUID(ApplicationFolder* folder) = 0;
    virtual ApplicationFolder* GetApplicationFolder(ApplicationUnit* application) = 0;
    // The sub-tree brought up to date after the read.
    virtual void RefreshFolders(ApplicationFolder* root) = 0;

    // ---- What a refresh changes when another user changed the project ----
    // Takes an application, library, hardware library or controller out of the project and destroys
    // it; by default the project's own lists, with the references bound to the unit dropped first.
    virtual void RemoveUnit(Project& project, FileOrganizationUnit* unit);
    virtual void RenameFolder(ApplicationFolder* folder, const CString& name);
    virtual void MoveFolder(ApplicationFolder* folder, ApplicationFolder* parent);
    virtual void DeleteApplicationFolder(ApplicationFolder* folder);
    // Places the application in the folder (again, when it is there already); false, and nothing
    // changed, when the folder holds another entry of the application's name.
    virtual bool PlaceApplication(ApplicationUnit* application, ApplicationFolder* folder);

    // ---- Project-wide steps of opening a project ----
    // Back to the parts every project has (the system library), for a project that could not be read.
    virtual void ReloadSystemParts(Project& project) = 0;
    // Clears the reservation flag of the project and of every unit in its lists.
    virtual void ResetReservationInfo(Project& project) = 0;
    virtual void RebuildProject(Project& project, bool first, bool second) = 0;
    virtual void RefreshProjectViews(bool full) = 0;
    virtual void RebuildSearchNavigationData() = 0;
    // A library or application read again: its references and views follow (by default nothing).
    virtual void AfterUnitLoad(SourceCodeUnit& unit, bool first, bool second);
    // The users of a type read again take its new form; keepName: they keep the type's own name.
    virtual void UpdateTypeUsers(ObjType& type, bool keepName);
    // An inserted high-integrity controller gets the default objects such controllers need, when
    // missing; created receives those made, the messages of their creation go to the output window
    // (by default the controller's own safety defaults).
    virtual void AddHighIntegrityDefaults(ControlSystem& controller,
                                          std::vector<FileOrganizationUnit*>& created);
    // ---- The search-and-navigation data around a stored move of hardware units ----
    // The paths of the moved unit and of the other unit the move touched (or empty) before the move.
    virtual void RecordHWUnitMovePaths(const CString& path, const CString& otherPath);
    virtual void NotifyHWUnitMoved(CCO_HWUnit* unit, CCO_HWUnit* other);
    // The audit trail's event that the workstation is connected to the project.
    virtual void ReportProjectConnection(bool connected) = 0;
};

// The services in use; null puts the default back. Not owned.
void SetProjectDocumentServices(IProjectDocumentServices* services);
IProjectDocumentServices& ProjectDocumentServices();

} // namespace TavSourceCodeStorage
