#pragma once
// The operations that create, rename, change the state of and raise the version of libraries and
// hardware libraries. Each checks names, versions, permissions and reservations first, then changes
// the model, then has the storage create, rename or write the unit at once.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

#include <cstdint>

class FileOrganizationUnit;
class HWLibraryUnit;
class LibraryUnit;
class OIComponent;
class OpenIF;

// NewLibrary: a versioned name gives the version, else 1.0-0; the library goes into the default
// library folder whatever directory is given.
HRESULT NewLibrary(OpenIF* scope, const CString& name, const CString& directory, const CString& guidText);
HRESULT RenameLibrary(OpenIF* scope, const CString& name, const CString& newName);
// SetLibraryState: "Open", "Closed" or "Released"; a released library may only be opened again, and
// only while the storage runs without transactions (written at once).
HRESULT SetLibraryState(OpenIF* scope, LibraryUnit* library, const CString& state);
HRESULT SetLibraryVersion(OpenIF* scope, const CString& name, int32_t major, int32_t minor, int32_t revision);

HRESULT NewHardwareLibrary(OpenIF* scope, const CString& name, const CString& directory,
                           const CString& guidText);
// A failed rename in the storage gives the hardware library its old name again.
HRESULT RenameHardwareLibrary(OpenIF* scope, const CString& name, const CString& newName);
// As for libraries; reopening a released one is also allowed with "Allow Update of Hardware Type Files".
HRESULT SetHardwareLibraryState(OpenIF* scope, HWLibraryUnit* library, const CString& state);
HRESULT SetHardwareLibraryVersion(OpenIF* scope, const CString& name, int32_t major, int32_t minor,
                                  int32_t revision);

// The version change both kinds share: the references of the units that use the unit move to the new
// version with it; a storage failure moves everything back.
HRESULT SetUnitVersion(OIComponent& component, FileOrganizationUnit* unit, int32_t major, int32_t minor,
                       int32_t revision);
