#pragma once
// What a hardware library unit holds of the hardware model: its types, its device-import files, its
// help file and its icon files. The project model keeps them in lists of its own; these operations make,
// find and delete them. Types and files are kept in natural name order, the library their owner.

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"

class DIWImportFile;
class HWHelpFile;
class HWIconFile;
class HWLibraryUnit;
class HWType;

// A new type (name, type identifier) in the library; the caller gives it its GUID.
HWType* AddHWType(HWLibraryUnit& library, const CString& name, const CString& typeIdentifier);
// The library's type with the GUID; null when there is none.
HWType* FindLibraryHWType(HWLibraryUnit& library, const GUID& guid);
// Takes the type out of the library and destroys it; the library is marked changed.
void DeleteLibraryHWType(HWLibraryUnit& library, HWType* type);

// The extension is set only when it is not empty.
DIWImportFile* AddDIWImportFile(HWLibraryUnit& library, const CString& name, const CString& extension);
// Replaces the library's help file.
HWHelpFile* AddHWHelpFile(HWLibraryUnit& library, const CString& name);
HWIconFile* AddHWIconFile(HWLibraryUnit& library, const CString& name);
HWHelpFile* GetLibraryHelpFile(HWLibraryUnit& library);
// By name without regard to case; null when there is none.
DIWImportFile* FindDIWImportFile(HWLibraryUnit& library, const CString& name);
HWIconFile* FindHWIconFile(HWLibraryUnit& library, const CString& name);
// Each removes the file (an import file's configuration file first) from the central file store and
// destroys the object.
void DeleteDIWImportFile(HWLibraryUnit& library, DIWImportFile* file);
void DeleteHWHelpFile(HWLibraryUnit& library);
void DeleteHWIconFile(HWLibraryUnit& library, HWIconFile* file);
