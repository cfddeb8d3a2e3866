#pragma once
// The project model's texts: those read from the configuration file at module set-up, the version
// pair of the "VERSIONDATE" text, the key words of the older unit files, the file-name texts, and the
// three flags that the automation server, the open interface and the download raise around their work.

#include "runtime/base/cstring.h"

#include <cstdint>

// Reads the texts of the first steps of set-up (resolve status, name-change warning, reading
// confirmation and the three further reading messages).
void ReadProjectModelTexts();
// Reads "VERSIONDATE" and takes the version pair from it.
void ReadProjectVersionText();
// Reads the password, protection and project-constant texts of the last step of set-up.
void ReadProjectDialogTexts();

enum class ProjectText {
    ResolveIdent,
    NameChangeWarning,
    ReadingConfirmation,
    ReadingMessage1,
    ReadingMessage2,
    ReadingMessage3,
    PasswordTooShort,
    PasswordVerify,
    PasswordNotCorrect,
    PasswordNotCorrectLocked,
    PasswordMustEnter,
    InvalidCharacter,
    ProtectedApplication,
    ProtectedLibrary,
    TheApplicationIsProtected,
    TheLibraryIsProtected,
    ConstantNameHeading,
    ConstantValueHeading,
    ConstantTypeHeading,
    ConstantDefaultHeading,
    ConstantTableTitle,
    VersionDate,
    Count
};
// Empty while unread (or when its section is missing).
CString GetProjectText(ProjectText which);

// The version pair read from the "VERSIONDATE" text, and the position (0-based) of the first "#" after
// it; -1 when none follows. Without digits the pair is 0 and 0 and no "#" is looked for.
struct ProjectVersionPair {
    int32_t major = 0;
    int32_t minor = 0;
    int32_t hashPosition = -1;
};
ProjectVersionPair GetProjectVersionPair();
// The scan of set-up on a text whose placeholder was already filled.
ProjectVersionPair ScanVersionText(const char* text);
// Fills the lowest-numbered placeholder of the template with the product version, then scans it.
ProjectVersionPair ScanVersionTemplate(const char* templ, const char* productVersion);

// The product version, and the product version, "-" and the product revision.
CString ProductVersionText();
CString ProductVersionAndRevisionText();

// Key words of the older project, application and library files, as 32-character identifiers, in
// the order "Configuration", "Version", "Program", "Library", "Name", "Directory", "Icon", "Screen",
// "Windows", "GUID", "Header", "FileUnits", "Application", "ControlSystem", "SyntaxVersion",
// "SavedDate", "FileName", "POUEditorsOnline"; null outside the range.
inline constexpr int32_t kProjectKeywordCount = 18;
const char* ProjectKeyword(int32_t index);
// "$$DecStr".
const char* DecimalStringText();

// The file-name texts: the unit extensions ("app", "lbr", "con", "prj", "wsp", "prc", "hwd", "hwl")
// and the short texts ("s", "g", "c", "w", "l", "k", "x", "y", "z", "p", "q", "lk").
enum class UnitExtension {
    Application,
    Library,
    Controller,
    Project,
    Workspace,
    ProjectConstants,
    HWDefinition,
    HWLibrary
};
const char* UnitFileExtension(UnitExtension kind);
inline constexpr int32_t kShortFileTextCount = 12;
const char* ShortFileText(int32_t index);

// Raised around every entry of the automation server, so that callers skip user interaction.
bool IsAutomationCallActive();
void SetAutomationCallActive();
void ClearAutomationCallActive();
// Raised by the open interface around its operations.
bool IsOpenInterfaceCallActive();
void SetOpenInterfaceCallActive();
void ClearOpenInterfaceCallActive();
// Raised by the download steps around theirs.
bool IsDownloadActive();
void SetDownloadActive();
void ClearDownloadActive();
