#pragma once
// Protection of applications and libraries by a password: the checks that the editors, the explorer
// and the compilers ask of a type, and the rules of the three password dialogs without their windows
// (the entry prompt, the change of the password and the protection properties). A password or an
// entry is never logged or shown; every comparison runs over the whole text.

#include "runtime/base/cstring.h"

#include <cstdint>

class FileOrganizationUnit;
class ObjType;

// The installation's key text of the key-encrypted stored form (32 hexadecimal digits); unset, that
// form matches nothing.
inline constexpr char kProtectionKeyTextSetting[] = "Tav_ProtectionKeyText";
inline constexpr int32_t kPasswordMinLength = 8;
inline constexpr int32_t kPasswordLockEntries = 3;
// The language resource text that explains the character classes a password needs.
inline constexpr uint32_t kPasswordClassesTextId = 20162;

// The unit that protects a type: its own unit, none for a reusable type without one, else the unit
// of the type that holds its single instance.
FileOrganizationUnit* FindProtectingUnit(const ObjType* type);
// The type is protected and its unit's protection is not overridden. While a unit counts as
// overridden, the entered password is checked again now and then; when it no longer matches, the
// override ends (with a warning in the session log).
bool IsProtectedAndNotOverridden(const ObjType* type);
// The unit's protection is overridden or the type is shown; false without a unit.
bool IsVisibleOrOverridden(const ObjType* type);
// The clock of the periodic re-check, in milliseconds; null puts the steady clock back (tests).
void SetProtectionRecheckClock(int64_t (*clock)());

// What a dialog shows after its OK; Show... name the configuration text.
enum class PasswordOutcome {
    Accepted,
    Ignored,          // an empty entry
    NoPermission,     // the permission alert, the dialog ends
    MustEnter,        // "PASWDERRMUSTENTERPASSWORD", the dialog stays
    NotCorrect,       // "PASWDERRNOTCORRECT", the entry emptied and focused, the dialog stays
    Locked,           // "PASWDERRNOTCORRECTLOCKED", the dialog ends
    TooShort,         // "PASWDERRSHORT", focus on the new entry
    InvalidCharacter, // "INVALIDCHARACTERINSTRING"
    TooFewClasses,    // language text 20162
    NotVerified,      // "PASWDERRVERIFY", focus on the second entry
    NotStored,        // the storage refused the unit; it keeps its stored password
};

// The OK of the password prompt with the user's entry.
PasswordOutcome AcceptPasswordEntry(FileOrganizationUnit& unit, const CString& entry);
// The rules a new password and its repetition must meet.
PasswordOutcome CheckNewPassword(const CString& newPassword, const CString& repeated);
// The OK of the password change: the old password, then the rules; on success the password is set,
// the wrong entries reset and the unit written to storage.
PasswordOutcome ChangePassword(FileOrganizationUnit& unit, const CString& oldPassword,
                               const CString& newPassword, const CString& repeated);
// The configuration text key of an outcome (empty for those without a message).
const char* PasswordOutcomeTextKey(PasswordOutcome outcome);

// The enabled controls of the protection properties dialog.
struct ProtectionControls {
    bool overrideBox = false;
    bool setPassword = false;
    bool removePassword = false;
};
ProtectionControls GetProtectionControls(FileOrganizationUnit& unit, bool onlineOrTestMode);
