// The user's rename of a unit: the user confirms, sees the units affected and has them reserved; then
// the model is renamed (with every reference) and the storage follows. A unit the storage refuses to
// rename returns to its old name in the model, so that a cancelled rename has renamed nothing.

#include "source/DataLayer/CtrlObjects/ModApplic/UnitOperations/unit_operation_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"

namespace {

constexpr int32_t kAskRenameController = 10271;
constexpr int32_t kAskRenameApplication = 10270;

bool SameName(const FileOrganizationUnit& unit, const CString& newName, bool& cancelled) {
    cancelled = false;
    return unit.GetName() == newName;
}

// The dialog (when asked for) and the reservation of the affected units; false cancels.
bool AffectedUnitsAgree(FileOrganizationUnit& unit, const CString& newName, bool withDialog,
                        bool interactive) {
    IUnitRenameDialogs& dialogs = UnitRenameDialogs();
    const std::vector<FileOrganizationUnit*> units = dialogs.CollectAffectedUnits(unit);
    if (withDialog && !dialogs.ShowRenameDialog(unit.GetName(), newName, units))
        return false;
    return dialogs.ReserveUnits(units, interactive);
}

// Model rename, then the storage's; the model goes back to the old name when either fails.
template <class Unit>
void RenameWithUndo(Unit& unit, const CString& newName, bool& cancelled,
                    HRESULT (IUnitStorageServices::*storageRename)(Unit&, const CString&, const CVersion&)) {
    const CString oldName = unit.GetName();
    const CVersion version = unit.GetVersion();
    unit.Rename(newName, cancelled);
    if (!cancelled) {
        if ((UnitStorageServices().*storageRename)(unit, oldName, version) >= 0)
            return;
        cancelled = true;
    }
    bool undoCancelled = false;
    unit.Rename(oldName, undoCancelled);
}

} // namespace

void ControlSystem::ChangeName(const CString& newName, bool& cancelled) {
    if (SameName(*this, newName, cancelled))
        return;
    if (!UnitRenameDialogs().AskRename(kAskRenameController)) {
        cancelled = true;
        return;
    }
    RenameWithUndo<ControlSystem>(*this, newName, cancelled, &IUnitStorageServices::RenameController);
}

void ApplicationUnit::ChangeName(const CString& newName, bool& cancelled) {
    if (SameName(*this, newName, cancelled))
        return;
    IUnitRenameDialogs& dialogs = UnitRenameDialogs();
    if (!dialogs.AskRename(kAskRenameApplication) || !AffectedUnitsAgree(*this, newName, true, true) ||
        (dialogs.IsApplicationNameKnownToHardware(newName) && !dialogs.ConfirmWarning("CHGNAMECCWRN"))) {
        cancelled = true;
        return;
    }
    RenameWithUndo<ApplicationUnit>(*this, newName, cancelled, &IUnitStorageServices::RenameApplication);
}

void LibraryUnit::ChangeName(const CString& newName, bool& cancelled) {
    if (SameName(*this, newName, cancelled))
        return;
    IUnitRenameDialogs& dialogs = UnitRenameDialogs();
    const std::vector<FileOrganizationUnit*> units = dialogs.CollectAffectedUnits(*this);
    if ((units.size() > 1 && !dialogs.ShowRenameDialog(GetName(), newName, units)) ||
        !dialogs.ReserveUnits(units, false)) {
        cancelled = true;
        return;
    }
    RenameWithUndo<LibraryUnit>(*this, newName, cancelled, &IUnitStorageServices::RenameLibrary);
}

void HWLibraryUnit::ChangeName(const CString& newName, bool& cancelled) {
    if (SameName(*this, newName, cancelled))
        return;
    if (IsReferenced() && !AffectedUnitsAgree(*this, newName, true, false)) {
        cancelled = true;
        return;
    }
    if (!IsContentLoaded())
        return;
    RenameWithUndo<HWLibraryUnit>(*this, newName, cancelled, &IUnitStorageServices::RenameHWLibrary);
}
