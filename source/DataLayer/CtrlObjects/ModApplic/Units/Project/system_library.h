#pragma once
// The life of the system library: created empty at the project model's set-up, filled once every
// module is set up (from its library file when the setting names one, else from the program's own
// types), deleted at the end of the program.

#include <cstdint>

class FileOrganizationUnit;
class LibraryUnit;

// The folder setting of a system library file.
inline constexpr char kSystemLibraryFolderSetting[] = "BL_MIREL_SYSTEMLIB";
// The protection password the installation gives the system library; without it a password nobody
// knows is made at each start.
inline constexpr char kSystemLibraryPasswordSetting[] = "Tav_SystemLibraryPassword";

// Creates the library "System" with its type container and decides where it comes from; nothing when
// it exists.
void CreateSystemLibrary();
// A library whose system-library flag is set (IsSystemLib asks for the one global unit).
bool IsSystemLibraryUnit(const FileOrganizationUnit* unit);
// True when the system library comes from a library file.
bool IsSystemLibraryFromFile();
// Fills it: read from its file through the storage, or from the program (the types loaded from the
// program's documents, the system functions of the firmware table; then it counts as released, loaded
// completely and protected); then its types are compiled without resolve dialogs.
void OpenSystemLibrary();
// While the system library's types are compiled at start-up.
bool IsCompilingSystemLibrary();
// Phase 3 deletes the system library; other phases leave it alone.
void SystemLibraryShutdown(int32_t phase);

// The storage's read of the system library file; negative on failure. Null: no reader (a file then
// cannot be read).
using SystemLibraryFileReader = int32_t (*)(LibraryUnit& library);
void SetSystemLibraryFileReader(SystemLibraryFileReader reader);
