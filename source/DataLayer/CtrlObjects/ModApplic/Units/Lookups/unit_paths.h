#pragma once
// The folder texts under which units and their references are written: the relative form between a
// project and its units, the symbolic form of the installation's library folders, and the unit path
// texts that the distribution, the project dialogs and the program-system code use.

#include "runtime/base/cstring.h"

class FileOrganizationUnit;
class UnitReference;
struct GUID;

// The relative path from the base folder to the target folder (from E:\Projects\P1 to E:\Libs\L1 it is
// ..\..\Libs\L1 with a closing separator); the target unchanged when the two share no leading component or
// one is a network path and the other local.
void AbsoluteToRelativePath(const CString& base, const CString& target, CString& result);
// The relative path from a folder to a file (each with its own root, drive or share); false when the
// two lie under different roots.
bool RelativePathFromFolderToFile(const CString& folder, const CString& file, CString& result);

// The identity GUID as text; empty for the null GUID.
CString GetRefGUIDText(const UnitReference& reference);
// The GUID of a text with braces and white space around it; false when it does not parse.
bool TryStringToGuid(const CString& text, GUID& guid);

// The unit's path into one of two buffers of this module; the next call of the same entry point
// overwrites it.
const CString& GetUnitPathBuffer(const FileOrganizationUnit& unit);
const CString& GetUnitPathBuffer2(const FileOrganizationUnit& unit);
// The unit's name joined to the current project's full folder.
CString GetUnitPathInProjectFolder(const FileOrganizationUnit& unit);
// The process's current folder with a trailing separator; empty when it cannot be read.
void GetCurrentDirectoryString(CString& text);
