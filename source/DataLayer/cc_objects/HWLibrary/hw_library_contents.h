#pragma once
// The hardware types and library files of a hardware library: made, inserted in natural name order,
// looked up, deleted (with their files in the central storage) and copied with the library. The
// library unit belongs to the project model, which cannot see these classes; it holds the lists and
// this module fills them.

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"

class DIWImportFile;
class HWHelpFile;
class HWIconFile;
class HWLibraryUnit;
class HWObject;
class HWType;

namespace HWLibraryContents {

HWType* AddHWType(HWLibraryUnit& library, const CString& name, const CString& typeIdentifier);
// The extension is set only when one is given.
DIWImportFile* AddDIWImportFile(HWLibraryUnit& library, const CString& name, const CString& extension);
// Replaces the library's help file object (the stored file stays: deleting it is `DeleteHWHelpFile`'s).
HWHelpFile* AddHWHelpFile(HWLibraryUnit& library, const CString& name);
HWIconFile* AddHWIconFile(HWLibraryUnit& library, const CString& name);
// Each takes the object out of any list and inserts it before the first object whose name is not
// smaller in natural order; the library becomes its owner.
void InsertHWType(HWLibraryUnit& library, HWType* type);
void InsertDIWImportFile(HWLibraryUnit& library, DIWImportFile* file);
void InsertHWIconFile(HWLibraryUnit& library, HWIconFile* file);

// Each removes the file from the central storage (an import file's configuration file first) and
// deletes it.
void DeleteDIWImportFile(HWLibraryUnit& library, DIWImportFile* file);
void DeleteHWHelpFile(HWLibraryUnit& library);
void DeleteHWIconFile(HWLibraryUnit& library, HWIconFile* file);
// Takes the type out of the library and destroys it; the library is marked changed.
void DeleteHWType(HWLibraryUnit& library, HWType* type);
// Deletes every hardware type; the list stays.
void DeleteHWTypes(HWLibraryUnit& library);

HWHelpFile* GetHelpFile(const HWLibraryUnit& library);
// By name without regard to case; null when there is none.
DIWImportFile* FindDIWImportFile(const HWLibraryUnit& library, const CString& name);
HWIconFile* FindHWIconFile(const HWLibraryUnit& library, const CString& name);

// The text with braces and white space trimmed; null when it does not parse or no type has it.
HWType* FindHWTypeByGUID(const HWLibraryUnit& library, const CString& guidText);
HWType* FindHWTypeByBinaryGUID(const HWLibraryUnit& library, const GUID& guid);
// The hardware-definition reader's registration: the type of that name (without regard to case) takes
// the text; else a new type with the text and name is inserted.
HWType* FindOrAddHWType(HWLibraryUnit& library, const CString& name, const CString& text);

// Clones every type and file of the source into the copy, in order, the copy their owner.
void CopyContents(const HWLibraryUnit& source, HWLibraryUnit& copy);

} // namespace HWLibraryContents

// Hands the project model the copying of a library's contents.
void InitHWLibraryContents();
