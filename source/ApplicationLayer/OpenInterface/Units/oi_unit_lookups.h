#pragma once
// The units of the loaded project by the names and paths the open interface uses (plain or
// versioned names, GUID texts, "Collection.Name" paths), types by GUID across the units, and the
// tests whether a name is still free for a new unit.

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"

class ApplicationUnit;
class ControlSystem;
class CVersion;
class FileOrganizationUnit;
class HWLibraryUnit;
class LibraryUnit;
class ObjType;
class SourceCodeUnit;

// Versioned: that exact version; plain: the highest version, else the system library of that name.
LibraryUnit* FindLibraryByName(const CString& name);
// A GUID text that parses to a non-null GUID finds by identity first; otherwise, or when that finds
// nothing, the library of that name and version.
LibraryUnit* FindLibraryByGuidOrName(const CString& name, const CVersion& version, const CString& guidText);
// Versioned: that exact version; plain: the highest version, the name compared without regard to
// case.
ApplicationUnit* FindApplicationByName(const CString& name);
// A controller by its plain or versioned name.
ControlSystem* FindControllerNamed(const CString& text);
// A text that parses as a GUID (braces and blanks around it allowed) by identity, else by name.
ApplicationUnit* FindApplicationByGuidOrName(const CString& text);
// Versioned: the application or library of that name and version; plain: an application, else a
// library, else the system library.
SourceCodeUnit* FindSourceCodeUnitByName(const CString& name);

// Versioned: that exact version; plain: the highest version.
HWLibraryUnit* FindHWLibraryByName(const CString& name);
// By a parsable non-null GUID first, then by name and version.
HWLibraryUnit* FindHWLibraryByName(const CString& guidText, const CString& name, const CVersion& version);
HWLibraryUnit* FindHWLibraryByName(const CString& name, const CVersion& version);

// "Libraries.X", "HardwareLibraries.X", "Applications.X", "Controllers.X" (collection without regard
// to case); otherwise the whole path as a source-code unit, hardware library or controller name, and
// last the project by its name. Null when nothing matches.
FileOrganizationUnit* FindUnitByPath(const CString& path);

// The first type with that GUID: in the unit, or without one in every application, then every
// library, then the system library; data, function-block, control-module and diagram types in turn,
// in an application also its program and diagram types.
ObjType* FindTypeByGuid(SourceCodeUnit* unit, const GUID& guid);

// No application, library or hardware library (the last by name and version) carries the name.
bool IsNameFreeForUnit(const CString& name, const CVersion& version);
// Versioned: no unit with that name and version; plain: the project's name test.
bool IsUnitNameFree(const CString& name);
// Whether the name is the system library's, case ignored.
bool IsSystemLibraryName(const CString& name);
// Plain: no application, library, hardware library or the system library has it; versioned: no
// application, no library of that version, not the system library, no hardware library at all.
bool IsLibraryNameFree(const CString& name);
// As for libraries, with the roles of libraries and hardware libraries exchanged.
bool IsHWLibraryNameFree(const CString& name);
