#pragma once
// What removing, renaming, copying and spreading operations over units need of the layers above the
// project model: the project storage (transactions, deletes, copies written), the views and lists that
// point at units (editors, search data, task configurations, access lists, the hardware model's
// lists, the distribution), and the runtime's program instances. Each layer registers its part at its
// set-up; until then the storage answers success without storing anything and the other layers are
// absent (nothing to tell, nothing to keep in step).

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"
#include "runtime/base/hresult.h"

#include <cstdint>
#include <utility>
#include <vector>

class ApplicationUnit;
class CVersion;
class ControlSystem;
class FileOrganizationUnit;
class HWLibraryUnit;
class LibraryUnit;
class Project;
class SourceCodeUnit;

// The project storage. Results are storage results: negative on failure.
class IUnitStorageServices {
public:
    virtual ~IUnitStorageServices() = default;
    virtual HRESULT CreateTransaction() { return 0; }
    // Commits when the result is not negative, else cancels.
    virtual HRESULT CommitOrCancelTransaction(HRESULT result) { return result; }
    // Stores the controller's document (its application references).
    virtual HRESULT StoreController(ControlSystem&) { return 0; }
    virtual HRESULT DeleteApplication(ApplicationUnit&) { return 0; }
    virtual HRESULT DeleteController(ControlSystem&) { return 0; }
    virtual HRESULT RemoveLibrary(LibraryUnit&) { return 0; }
    // Writes a unit under the name and folder it carries now (the copies of SaveCopy).
    virtual HRESULT WriteApplication(ApplicationUnit&) { return 0; }
    virtual HRESULT WriteLibrary(LibraryUnit&) { return 0; }
    virtual HRESULT WriteController(ControlSystem&) { return 0; }
    virtual HRESULT WriteHWLibrary(HWLibraryUnit&) { return 0; }
    // The storage renames of a unit whose model name already changed: the old name and the version.
    virtual HRESULT RenameApplication(ApplicationUnit&, const CString& /*oldName*/, const CVersion&) {
        return 0;
    }
    virtual HRESULT RenameController(ControlSystem&, const CString& /*oldName*/, const CVersion&) {
        return 0;
    }
    virtual HRESULT RenameLibrary(LibraryUnit&, const CString& /*oldName*/, const CVersion&) { return 0; }
    virtual HRESULT RenameHWLibrary(HWLibraryUnit&, const CString& /*oldName*/, const CVersion&) { return 0; }
    // A new application of the project made from a template folder shipped with the system.
    virtual HRESULT NewApplicationFromTemplate(const CString& /*name*/, const CString& /*templateFolder*/) {
        return 0;
    }
    // The same with the identity and the programs (name and type GUID) the new application takes.
    virtual HRESULT NewApplicationWithIdentity(const CString& /*name*/, const GUID& /*guid*/,
                                               const std::vector<std::pair<CString, GUID>>& /*programs*/,
                                               const CString& /*templateFolder*/) {
        return 0;
    }
    // A task of the build's task list: stored as its own document, or its document deleted.
    virtual HRESULT StoreTask(void* /*task*/) { return 0; }
    virtual HRESULT DeleteTask(void* /*task*/) { return 0; }
    // The mode flag of the storage interface: set, clearing a project destroys its libraries.
    virtual bool ClearDestroysLibraries() { return true; }
    // The project's reservation part, handed over when the project is cleared.
    virtual void ReleaseReservation(Project&) {}
};
void SetUnitStorageServices(IUnitStorageServices* services);
IUnitStorageServices& UnitStorageServices();

// The views, lists and configurations that name units.
class IUnitNeighbourServices {
public:
    virtual ~IUnitNeighbourServices() = default;
    // Search-and-navigation data and report data of the unit.
    virtual void DropSearchEntries(FileOrganizationUnit&) {}
    virtual void ClearGraphicsSelection() {}
    // The control-module editor's two scratch module types are emptied.
    virtual void EmptyScratchModuleTypes() {}
    // Legacy screen windows: closed or refreshed for a unit, an event to all.
    virtual void CloseLegacyWindows(FileOrganizationUnit&) {}
    virtual void RefreshLegacyWindows(FileOrganizationUnit&) {}
    virtual void BroadcastLegacyEvent(int32_t /*event*/, int32_t /*argument*/) {}
    virtual void RestoreColourDefaults() {}
    // The open editors save or drop their changes; true when the user cancelled.
    virtual bool PromptSaveAllWindows(FileOrganizationUnit&) { return false; }

    // Task configurations of all controllers.
    virtual void RemoveApplicationFromTasks(const CString& /*application*/) {}
    virtual void RenameApplicationInTasks(const CString& /*oldName*/, const CString& /*newName*/) {}
    // The controller's task configuration drops the bindings of, or the entry for, the application.
    virtual void DropApplicationBindings(ControlSystem&, const CString& /*application*/) {}
    virtual void DropApplicationEntry(ControlSystem&, const CString& /*application*/) {}
    virtual void RenameControllerInTasks(ControlSystem&, const CString& /*newName*/) {}

    // The controller's access list (of its hardware configuration): entries equal to the old name
    // take the new one; true when something changed (the list is stamped, its owner marked changed).
    virtual bool RenameInAccessList(ControlSystem&, const CString& /*oldName*/, const CString& /*newName*/) {
        return false;
    }
    // The variable-access entry of the controller and the controller description data.
    virtual void RenameVariableAccessEntry(const CString& /*oldName*/, const CString& /*newName*/) {}
    virtual void RenameApplicationInDescriptions(const CString& /*oldName*/, const CString& /*newName*/) {}
    // Items naming the controller leave every export-communication configuration (those that lost
    // one are stamped and their owners marked changed).
    virtual void RemoveFromExportConfigurations(Project&, const CString& /*controller*/) {}

    // The hardware model's lists and tree.
    virtual void RenameApplicationInHardware(const CString& /*oldName*/, const CString& /*newName*/) {}
    virtual void RenameControllerInHardware(ControlSystem&, const CString& /*oldName*/,
                                            const CString& /*newName*/) {}
    virtual void ClearHardwareControllerList() {}
    virtual void ReplaceHWLibraryInTree(ControlSystem&, HWLibraryUnit& /*oldLib*/, HWLibraryUnit& /*newLib*/,
                                        int32_t, int32_t, int32_t) {}
    virtual int32_t PostReplaceConnectedHardwareLibrary(ControlSystem&) { return 0; }
    // New GUIDs for the controller's tasks and hardware units (old ones remembered in visiting order)
    // and back again.
    virtual void GiveNewTaskAndUnitGuids(ControlSystem&) {}
    virtual void RestoreTaskAndUnitGuids(ControlSystem&) {}
    // Copies the library's files (types' files, help files, icon file, device-import files) into the
    // copy's folder; false at the first failed copy.
    virtual bool CopyHWLibraryFiles(const HWLibraryUnit& /*source*/, const HWLibraryUnit& /*copy*/) {
        return true;
    }

    // Editors: hardware editors of a controller (change code 0), access-variable editors closed,
    // open editor windows renaming an application, a controller's editors refreshed.
    virtual void NotifyHardwareEditors(ControlSystem&) {}
    virtual void CloseAccessVariableEditors(ControlSystem&) {}
    virtual void RenameApplicationInEditors(const CString& /*oldName*/, const CString& /*newName*/) {}
    virtual void RefreshControllerEditors(ControlSystem&) {}
    virtual void CloseControllerDialog(ControlSystem&) {}
    // The project explorer's clear hook.
    virtual void ClearProjectExplorer() {}
    // The distribution's object of a controller.
    virtual void DropDistributionObject(ControlSystem&) {}
    // The opening check of a library's POU types (the application's is the opening services').
    virtual bool OpenLibraryCheckPOUTypes(LibraryUnit&) { return true; }
};
void SetUnitNeighbourServices(IUnitNeighbourServices* services);
IUnitNeighbourServices& UnitNeighbourServices();

// The runtime emulation, the distribution and the build, as the unit operations use them.
class IUnitRuntimeServices {
public:
    virtual ~IUnitRuntimeServices() = default;
    // The change mark of the application's runtime program instance: cleared, or copied into its
    // saved mark; nothing without a program instance.
    virtual void ClearProgramChangeMark(ApplicationUnit&) {}
    virtual void SaveProgramChangeMark(ApplicationUnit&) {}
    // Makes the application's program instance the current one (refreshed first on request).
    virtual void MakeProgramInstanceCurrent(ApplicationUnit&, bool /*refresh*/) {}
    // The application operation of the safety-module outputs.
    virtual void SafetyApplicationOperation(ApplicationUnit&, int32_t /*code*/, void* /*argument*/,
                                            uint32_t* /*result*/) {}
    // The runtime's and the build's file operations for an application and its path; false on failure.
    virtual bool RuntimeFileOperation(ApplicationUnit&, const CString& /*path*/) { return true; }
    virtual bool BuildFileOperation(ApplicationUnit&, const CString& /*path*/) { return true; }
    // The distribution's domain writer: opened for a path, a count of units, a mode and a name; each
    // unit handed over by name; closed with the outcome.
    virtual bool OpenDomainWriter(const CString& /*path*/, int32_t /*units*/, int32_t /*mode*/,
                                  const CString& /*name*/) {
        return true;
    }
    virtual bool WriteDomainUnit(const CString& /*name*/) { return true; }
    virtual void CloseDomainWriter(bool /*succeeded*/) {}
    virtual void PrepareForDistribution(ApplicationUnit&) {}
    // The unit's distribution object is selected and its pending action is the code.
    virtual bool IsDistrActionSelected(const FileOrganizationUnit&, int32_t /*action*/) { return false; }
    // The online client: the editors work online; an online or test-mode change is being made. The
    // runtime emulation: the application has a program instance.
    virtual bool IsOnlineMode() { return false; }
    virtual bool IsOnlineChangeInProgress() { return false; }
    virtual bool HasProgramInstance(const ApplicationUnit&) { return false; }
    // A failed output of the path for the file kind of the mode.
    virtual void HandleFailedOutput(const CString& /*path*/, int32_t /*mode*/) {}
    // Mode 1: the file of the path goes to the runtime system.
    virtual void TransferRuntimeSystemFile(ApplicationUnit&, const CString& /*path*/) {}
    // The latest-download files follow an application's new name; false on failure. They are the
    // distribution's: until it registers, none is renamed, and that is said.
    virtual bool RenameKeepFiles(ApplicationUnit&) { return false; }
    // The project's contents changed (after a rebuild of the whole project).
    virtual void SetProjectContentsChanged() {}
    // The system's online mode goes offline; the previous mode comes back with the restore.
    virtual int32_t SwitchOffline() { return 0; }
    virtual void RestoreOnlineMode(int32_t) {}
    // The controller's message bucket is shown in the output pane.
    virtual void ShowControllerMessages(ControlSystem&) {}
};
void SetUnitRuntimeServices(IUnitRuntimeServices* services);
IUnitRuntimeServices& UnitRuntimeServices();

// The questions, the rename dialog and the reservations of an interactive rename. Without a user
// interface registered every question is answered yes, the dialog OK and the reservations granted;
// the units affected are those of the model that refer to the renamed one.
class IUnitRenameDialogs {
public:
    virtual ~IUnitRenameDialogs() = default;
    // The Yes/No warning box (caption 10044) with the question text; true for Yes.
    virtual bool AskRename(int32_t /*questionText*/) { return true; }
    // The units that use the unit and those its stored cross-references name, without duplicates.
    virtual std::vector<FileOrganizationUnit*> CollectAffectedUnits(FileOrganizationUnit& unit);
    // The rename dialog with the affected units; true for OK.
    virtual bool ShowRenameDialog(const CString& /*oldName*/, const CString& /*newName*/,
                                  const std::vector<FileOrganizationUnit*>& /*units*/) {
        return true;
    }
    // The affected units reserved by the current user; false when declined or failed.
    virtual bool ReserveUnits(const std::vector<FileOrganizationUnit*>& /*units*/, bool /*interactive*/) {
        return true;
    }
    // The hardware application list or the linker's table of application names knows the name.
    virtual bool IsApplicationNameKnownToHardware(const CString& /*name*/) { return false; }
    // The legacy toolkit's confirmation box with the warning text of the key; true to go on.
    virtual bool ConfirmWarning(const char* /*key*/) { return false; }
};
void SetUnitRenameDialogs(IUnitRenameDialogs* dialogs);
IUnitRenameDialogs& UnitRenameDialogs();
