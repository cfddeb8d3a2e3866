// Copies of units written to the storage under a new name, and the replacement of a connected
// hardware library. The model keeps the source unit as it was: a copy of an application or library is
// a clone that goes once written; a controller is changed for the write and then restored.

#include "runtime/base/list.h"
#include "runtime/base/session_log.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/UnitOperations/unit_operation_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"

#include "platform/os/guid_source.h"

#include <memory>

namespace {

// Copies are written and dropped; they never join the project.
struct UnitDeleter {
    void operator()(FileOrganizationUnit* unit) const { delete unit; }
};

} // namespace

void ApplicationUnit::SaveCopy(const CString& newName, const CString& folder, bool& failed) {
    failed = false;
    if (!IsContentLoaded())
        return;
    std::unique_ptr<ApplicationUnit, UnitDeleter> copy(new ApplicationUnit(*this));
    copy->SetAppType(GetStoredAppType());
    copy->SetFlagByte(GetFlagByte());
    copy->SetState(kUnitOpen);
    copy->BuildObjectStruct(0);
    copy->SetName(newName);
    copy->SetDirectory(folder);
    failed = UnitStorageServices().WriteApplication(*copy) < 0;
}

void LibraryUnit::SaveCopy(const CString& newName, const CString& folder, bool& failed) {
    failed = false;
    if (!IsContentLoaded())
        return;
    std::unique_ptr<LibraryUnit, UnitDeleter> copy(new LibraryUnit(*this));
    copy->SetVersion(CVersion(1, 0, 0));
    copy->SetState(kUnitOpen);
    copy->BuildObjectStruct(0);
    copy->SetName(newName);
    copy->SetDirectory(folder);
    failed = UnitStorageServices().WriteLibrary(*copy) < 0;
}

void ControlSystem::SaveCopy(const CString& newName, const CString& folder, bool& failed) {
    failed = false;
    if (!IsContentLoaded())
        return;
    const CString name = GetName();
    const CString directory = GetDirectory();
    const GUID identity = GetIdentityGUID();
    const GUID secondary = GetSecondaryGUID();
    IUnitNeighbourServices& neighbours = UnitNeighbourServices();

    SetName(newName);
    SetDirectory(folder);
    SetIdentityGUID(platform::os::NewGuid());
    SetSecondaryGUID(platform::os::NewGuid());
    neighbours.GiveNewTaskAndUnitGuids(*this);
    failed = UnitStorageServices().WriteController(*this) < 0;
    SetName(name);
    SetDirectory(directory);
    SetIdentityGUID(identity);
    SetSecondaryGUID(secondary);
    neighbours.RestoreTaskAndUnitGuids(*this);
}

void HWLibraryUnit::SaveCopy(const CString& newName, const CString& folder, bool& failed) {
    failed = false;
    if (!IsContentLoaded())
        return;
    std::unique_ptr<HWLibraryUnit, UnitDeleter> copy(new HWLibraryUnit(newName, folder));
    copy->SetVersion(CVersion(1, 0, 0));
    if (UnitStorageServices().WriteHWLibrary(*copy) < 0) {
        failed = true;
        return;
    }
    failed = !UnitNeighbourServices().CopyHWLibraryFiles(*this, *copy);
}

void ControlSystem::ReplaceHWLibrary(HWLibraryUnit& oldLib, HWLibraryUnit& newLib, int32_t first,
                                     int32_t second, int32_t third) {
    HWLibraryRef* oldReference = FindHWLibraryRefByGUID(oldLib.GetIdentityGUID());
    if (oldReference == nullptr) {
        mPrint(1, "Replace Connected Hardware Library failed since the library to replace was not found.");
        return;
    }
    HWLibraryRef* newReference = FindHWLibraryRefByGUID(newLib.GetIdentityGUID());
    UnitNeighbourServices().ReplaceHWLibraryInTree(*this, oldLib, newLib, first, second, third);
    TakeOut(oldReference);
    delete oldReference;
    if (newReference == nullptr)
        AddHWLibraryReference(&newLib);
}

int32_t ControlSystem::PostReplaceConnectedHardwareLibrary() {
    return UnitNeighbourServices().PostReplaceConnectedHardwareLibrary(*this);
}
