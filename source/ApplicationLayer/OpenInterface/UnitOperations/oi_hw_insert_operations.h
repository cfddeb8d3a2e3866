#pragma once
// The insert operations of the open interface on hardware: a stored hardware type recreated in its
// library and a stored hardware unit below its parent, each under its stored GUID and read from the
// storage (and removed again when the read fails), and a hardware definition file's types added to a
// library.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

#include <string>

class OpenIF;

// A type of that type identity with the same GUID is left as it is (OI_E_ALREADYEXIST, after the
// library's checks); with another GUID, or another type holding the GUID, OI_E_NAME_CONFLICT.
HRESULT InsertHardwareType(OpenIF* scope, const CString& hardwareTypeName, const CString& hardwareLibraryName,
                           const CString& hardwareTypeGUID, const CString& hardwareTypeID);
// The stored unit of the GUID below the unit at the path (a controller's name, a full stop and the
// parent's hardware address); the unit takes the position its document gives, or the next free one.
HRESULT InsertHardwareUnit(OpenIF* scope, const CString& parentHwPath, const CString& guid);
// The file (extension "hwd", or none) parsed into the library. Success also when the library refused the
// file: fileAdded (may be null) tells, and messages holds the parser's messages document (empty on an early
// failure).
HRESULT InsertHardwareDefinitionFile(OpenIF* scope, const CString& hardwareLibraryName,
                                     const CString& filePath, bool* fileAdded, std::u16string* messages);
