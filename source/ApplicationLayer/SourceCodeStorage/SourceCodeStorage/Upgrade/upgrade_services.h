#pragma once
// What the upgrade of a project and of its hardware libraries needs of the layers above the storage
// and of the installation: the upgrade dialog, the messages window, the audit trail, the library
// checks, the model's CTA applications and high-integrity rules, the replacement of a controller's
// hardware library through the open interface, and the hardware library set's data. The layers
// register it at start-up; until then the upgrade is refused where a question must be asked.

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"
#include "runtime/base/hresult.h"

#include <vector>

class ApplicationUnit;
class ControlSystem;
class CVersion;
class FileOrganizationUnit;
class HWLibraryUnit;
class Project;

namespace TavSourceCodeStorage {

class IUpgradeServices {
public:
    // The project dialog of the upgrade; false when the user cancels.
    virtual bool ConfirmProjectUpgrade(Project& project) = 0;
    // Opens a new titled section in the messages window.
    virtual void NewMessageSection(const CString& title) = 0;
    // The messages window shows its current tab anew.
    virtual void UpdateMessageTab() {}
    // The project explorer is told, the main window's title updated and the model left with an
    // empty project.
    virtual void CloseProject() {}
    // The audit trail's event of the upgrade: 0 started, 1 succeeded, 2 failed, 3 aborted.
    virtual void AuditUpgrade(int32_t state) = 0;
    // The libraries the project needs are present, or the user goes on without them.
    virtual bool CheckRequiredLibraries(Project& project) = 0;
    // Ends the upgrade, cancelled or failed or not.
    virtual void EndUpgrade(bool cancelledOrFailed) = 0;
    // Removes the files of hardware units the upgrade made obsolete.
    virtual void CleanUpObsoleteHWUnitFiles(Project& project) = 0;
    // Takes the application out of the project's list and destroys it.
    virtual void RemoveApplication(Project& project, ApplicationUnit& application) = 0;
    // Creates the CTA application of a high-integrity controller.
    virtual void CreateCTAApplication(Project& project, ControlSystem& controller) = 0;
    // A unit that may be upgraded (a flag of the unit).
    virtual bool MayBeUpgraded(FileOrganizationUnit& unit) = 0;
    // A library the model excludes from reservation.
    virtual bool IsExcludedFromReservation(FileOrganizationUnit& unit) = 0;

    // The newest version of a hardware library family in the central storage; false when it holds none.
    virtual bool FindNewestHWLibrary(const CString& name, CString& guidText, CVersion& version) = 0;
    // The upgrade check of the fieldbus-interface library family; false when it refuses.
    virtual bool CheckFieldbusLibraryUpgrade(Project& project) = 0;
    // Replaces the controller's reference to a hardware library version by another version.
    virtual HRESULT ReplaceHWLibrary(ControlSystem& controller, const CString& oldNamedVersion,
                                     const CString& newName, const CVersion& newVersion) = 0;
    // The model's second test of a high-integrity controller.
    virtual bool IsHighIntegrityByHardware(ControlSystem& controller) = 0;
    // Brings a high-integrity controller in line with a new version of its hardware library.
    virtual void AlignHighIntegrityController(ControlSystem& controller, HWLibraryUnit& library) = 0;
    // The hardware library set: the families moved to their newest versions, and the superseded
    // versions of the basic library.
    virtual std::vector<CString> HWLibraryFamilies() = 0;
    virtual std::vector<GUID> SupersededBasicHWLibraries() = 0;

protected:
    ~IUpgradeServices() = default;
};

void SetUpgradeServices(IUpgradeServices* services);
// Null until the layers above registered.
IUpgradeServices* GetUpgradeServices();

} // namespace TavSourceCodeStorage
