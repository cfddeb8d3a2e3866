#pragma once
// The actions of the protection dialogs that reach beyond the password rules: reserving the unit's
// types before its password changes, writing the unit after a change, removing the password and
// taking over the override. The three dialog windows belong to the user interface, which registers
// them; until then no password can be entered and no reservation is offered.

#include "runtime/base/hresult.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/unit_protection.h"

#include <vector>

class FileOrganizationUnit;
class POUType;

class IProtectionDialogs {
public:
    virtual ~IProtectionDialogs() = default;
    // The password prompt (its OK runs AcceptPasswordEntry); the unit is verified afterwards when the
    // right password was entered.
    virtual void PromptForPassword(FileOrganizationUnit&) {}
    // The password change dialog (its OK runs ChangePassword).
    virtual void EditPassword(FileOrganizationUnit&) {}
    // The protection properties dialog (its actions below).
    virtual void EditProtectionProperties(FileOrganizationUnit&) {}
    // The reservation dialog offering the types; true when closed by OK.
    virtual bool OfferReservation(const std::vector<POUType*>& /*types*/) { return false; }
};
// Null restores the absent user interface.
void SetProtectionDialogs(IProtectionDialogs* dialogs);

void PromptForPassword(FileOrganizationUnit& unit);
void EditProtectionProperties(FileOrganizationUnit& unit);

// Every function-block, control-module and diagram type of a source-code unit that can be reserved is
// reserved by the current user, after offering those that are not; a hardware library passes, any
// other unit fails.
bool ReserveUnitTypes(FileOrganizationUnit& unit);
// The storage write of an application, library or hardware library (other units are a fault).
HRESULT WriteProtectedUnit(FileOrganizationUnit& unit);

// The protection dialog's actions. Ticking the override box prompts for the password of a unit that
// has one; false when the box must be unticked again.
bool TickOverrideBox(FileOrganizationUnit& unit);
// Set password: a unit without a password first reserves its types; then the change dialog runs.
PasswordOutcome SetProtectionPassword(FileOrganizationUnit& unit);
// Remove password: permission, reserved types and the right password; then the password is removed
// and the unit written. Ignored when nothing was removed.
PasswordOutcome RemoveProtectionPassword(FileOrganizationUnit& unit);
// OK: the override becomes the box's state when the unit is verified or has no password; the project
// explorer is told.
PasswordOutcome ApplyProtectionOverride(FileOrganizationUnit& unit, bool boxTicked);
