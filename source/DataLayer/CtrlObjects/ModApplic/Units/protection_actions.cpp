#include "source/DataLayer/CtrlObjects/ModApplic/Units/protection_actions.h"

#include "runtime/base/error_handler.h"
#include "platform/os/hook_ledger.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_callbacks.h"
#include "source/DataLayer/CtrlObjects/ModApplic/UnitOperations/unit_operation_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"

#include "runtime/base/list.h"

namespace {

IProtectionDialogs gNoProtectionDialogs;
IProtectionDialogs* gProtectionDialogs = &gNoProtectionDialogs;

std::vector<POUType*> TypesToReserve(SourceCodeUnit& unit) {
    std::vector<POUType*> types;
    TypeDefs* defs = unit.GetTypeDefs();
    if (defs == nullptr)
        return types;
    for (int32_t idClass : {kIdClassFB, kIdClassCM, kIdClassDiagram})
        for (ObjType* type = defs->FirstOfKind(idClass); type != nullptr;
             type = static_cast<ObjType*>(SuccElem(type)))
            if (type->IsPOUType()) {
                auto* pou = static_cast<POUType*>(type);
                if (pou->IsReservable() && !pou->IsReservedByMe())
                    types.push_back(pou);
            }
    return types;
}

} // namespace

void SetProtectionDialogs(IProtectionDialogs* dialogs) {
    NoteHookSlot("SetProtectionDialogs", dialogs != nullptr);
    gProtectionDialogs = dialogs != nullptr ? dialogs : &gNoProtectionDialogs;
}

void PromptForPassword(FileOrganizationUnit& unit) {
    gProtectionDialogs->PromptForPassword(unit);
}

void EditProtectionProperties(FileOrganizationUnit& unit) {
    gProtectionDialogs->EditProtectionProperties(unit);
}

bool ReserveUnitTypes(FileOrganizationUnit& unit) {
    if (!unit.IsSourceCodeUnit())
        return unit.IsHWLibraryUnit();
    const std::vector<POUType*> types = TypesToReserve(static_cast<SourceCodeUnit&>(unit));
    if (types.empty())
        return true;
    if (!gProtectionDialogs->OfferReservation(types))
        return false;
    for (POUType* type : types)
        if (!type->IsReservedByMe())
            return false;
    return true;
}

HRESULT WriteProtectedUnit(FileOrganizationUnit& unit) {
    IUnitStorageServices& storage = UnitStorageServices();
    if (unit.IsApplicationUnit())
        return storage.WriteApplication(static_cast<ApplicationUnit&>(unit));
    if (unit.IsLibraryUnit())
        return storage.WriteLibrary(static_cast<LibraryUnit&>(unit));
    if (unit.IsHWLibraryUnit())
        return storage.WriteHWLibrary(static_cast<HWLibraryUnit&>(unit));
    Assert(false);
    return E_FAIL;
}

bool TickOverrideBox(FileOrganizationUnit& unit) {
    if (!unit.HasPassword())
        return true;
    PromptForPassword(unit);
    return unit.IsPasswordVerified();
}

PasswordOutcome SetProtectionPassword(FileOrganizationUnit& unit) {
    if (!unit.HasPassword() && !ReserveUnitTypes(unit))
        return PasswordOutcome::Ignored;
    gProtectionDialogs->EditPassword(unit);
    return PasswordOutcome::Accepted;
}

PasswordOutcome RemoveProtectionPassword(FileOrganizationUnit& unit) {
    if (!unit.HasPassword() || unit.IsPasswordLocked())
        return PasswordOutcome::Ignored;
    if (!unit.UserAllowed(0))
        return PasswordOutcome::NoPermission;
    if (!ReserveUnitTypes(unit))
        return PasswordOutcome::Ignored;
    PromptForPassword(unit);
    if (!unit.IsPasswordVerified())
        return PasswordOutcome::Ignored;
    const CString stored = unit.GetPassword();
    unit.SetPassword(CString(), true);
    if (WriteProtectedUnit(unit) < 0) {
        // The unit keeps the password that the storage still holds.
        unit.SetPassword(stored, true);
        return PasswordOutcome::NotStored;
    }
    unit.SetVerified(false);
    unit.SetWrongEntries(0);
    unit.SetEnteredPassword(CString());
    return PasswordOutcome::Accepted;
}

PasswordOutcome ApplyProtectionOverride(FileOrganizationUnit& unit, bool boxTicked) {
    if (!unit.UserAllowed(0))
        return PasswordOutcome::NoPermission;
    const bool overridden = boxTicked && (unit.IsPasswordVerified() || !unit.HasPassword());
    unit.SetProtectionOverridden(overridden ? 1 : 0);
    ProjectViewServices().ReportChange(&unit);
    return PasswordOutcome::Accepted;
}
