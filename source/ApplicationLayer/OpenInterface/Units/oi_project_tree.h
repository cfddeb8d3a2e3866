#pragma once
// The project tree of the open interface: the Project element with its collections (libraries,
// hardware libraries, applications, controllers) to a chosen depth or one branch named by a path,
// the Library element with its type collections, the state of a library, and the path of a type
// given by its GUID.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

#include <cstdint>
#include <functional>
#include <vector>

class FileOrganizationUnit;
class LibraryUnit;
class OIComponent;
class OpenIF;
class XMLTextWriter;

// A writer of one collection of the tree below its owner (the project, or a library for the type
// collections): the whole collection for an empty rest path, else the member the path names and what
// lies below it. The families that own the collections register them; an unregistered collection is
// written empty, and a member of it is not found.
using OICollectionWriter = void (*)(XMLTextWriter& writer, OIComponent& component,
                                    FileOrganizationUnit* owner, const CString& restPath, int32_t depth);
// Collections: "Applications", "Controllers", "Functions", "FunctionBlockTypes", "ControlModuleTypes",
// "DiagramTypes" (of a library or an application), "ControlModules" (of an application's root module)
// (the tree writes "Libraries", "HardwareLibraries" and "DataTypes" itself). Null restores the empty
// one.
void SetOICollectionWriter(const char* collection, OICollectionWriter writer);
// The registered writer of the collection; unregistered: the empty element, and a rest path names a
// member that does not exist (OpenIFError OI_E_DOESNTEXIST).
void WriteOICollection(XMLTextWriter& writer, OIComponent& component, const char* collection,
                       FileOrganizationUnit* owner, const CString& restPath, int32_t depth);

// Name; with "Use Guids" the GUID (lower case); FilePath.
void WriteUnitIdentity(XMLTextWriter& writer, const OIComponent& component, const FileOrganizationUnit& unit);
// MajorVersion, MinorVersion, Revision.
void WriteUnitVersionAttributes(XMLTextWriter& writer, const FileOrganizationUnit& unit);

// The identity, the version, the reservation state and the state of a library or hardware library.
void WriteLibraryUnitAttributes(XMLTextWriter& writer, const OIComponent& component,
                                FileOrganizationUnit& library);

// A collection of units: with a path the unit its first item names (found by find; OpenIFError
// OI_E_DOESNTEXIST with the library text when none) written with the rest, else the element with
// every unit of the list; reservation states are refreshed first.
void WriteUnitCollection(XMLTextWriter& writer, OIComponent& component, const char* element,
                         const CString& path, const std::vector<FileOrganizationUnit*>& units,
                         const std::function<FileOrganizationUnit*(const CString&)>& find,
                         const std::function<void(FileOrganizationUnit&, const CString&)>& writeOne);

// Every library, the system library first (reservation states refreshed in one request); with a path
// the library its first item names (OpenIFError OI_E_DOESNTEXIST when none) with the rest.
void WriteLibraries(XMLTextWriter& writer, OIComponent& component, const CString& path, int32_t depth);
// Empty path: the Library element with its type collections while the depth allows; else the
// collection the first item names (OpenIFError OI_E_PATH for any other item).
void WriteLibrary(XMLTextWriter& writer, OIComponent& component, const CString& path, int32_t depth,
                  LibraryUnit& library);

// GetProjectTree: depth -1 unlimited, 0 the element alone, n levels; a path names a branch.
HRESULT GetProjectTree(OpenIF* scope, const CString& path, int32_t depth, bool includeRuntimeInstances,
                       XMLTextWriter& writer);
// GetLibraryState: the writer holds the state text alone.
HRESULT GetLibraryState(OpenIF* scope, LibraryUnit* library, XMLTextWriter& writer);
// ListAvailableLibraries: a Libraries document of the libraries the central storage holds (name,
// version and upper-case GUID); a failed listing gives its code with the listing's text.
HRESULT ListAvailableLibraries(OpenIF* scope, XMLTextWriter& writer);
// ListAvailableHardwareLibraries: the same as a HardwareLibraries document of the hardware libraries.
HRESULT ListAvailableHardwareLibraries(OpenIF* scope, XMLTextWriter& writer);
// GetTypePathFromGuid: the type's full path as plain text; an empty unit name searches every unit.
HRESULT GetTypePathFromGuid(OpenIF* scope, const CString& unitName, const CString& guidText,
                            XMLTextWriter& writer);
