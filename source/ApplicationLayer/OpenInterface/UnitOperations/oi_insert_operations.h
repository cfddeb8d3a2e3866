#pragma once
// The insert operations of the open interface: an object that the source-code storage holds is
// brought into the loaded project. A stored application, controller, library or hardware library
// joins the project; a stored type is created in its unit under its stored GUID and read from the
// storage, and removed again when the read fails, so that the model holds no half-read object.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

#include <cstdint>
#include <vector>

class OpenIF;
namespace platform::xml {
class Node;
}

// The argument is the unit's GUID text.
HRESULT InsertApplication(OpenIF* scope, const CString& filePath);
HRESULT InsertController(OpenIF* scope, const CString& filePath);
// The argument is the GUID text, or a path whose last item names the library plainly (its highest
// stored version) or with its version ("Name 1.2-3" or "Name 1.2/3").
HRESULT InsertLibrary(OpenIF* scope, const CString& filePath);
HRESULT InsertHardwareLibrary(OpenIF* scope, const CString& filePath);

// The stored type of that GUID created in the unit. A type of that name with the same GUID is left
// as it is (OI_E_ALREADYEXIST, after the unit's checks); with another GUID OI_E_NAME_CONFLICT.
HRESULT InsertDataType(OpenIF* scope, const CString& typeName, const CString& appOrLibName,
                       const CString& guid);
HRESULT InsertFunctionBlockType(OpenIF* scope, const CString& typeName, const CString& appOrLibName,
                                const CString& guid);
HRESULT InsertControlModuleType(OpenIF* scope, const CString& typeName, const CString& appOrLibName,
                                const CString& guid);
HRESULT InsertDiagramType(OpenIF* scope, const CString& typeName, const CString& appOrLibName,
                          const CString& guid);

// A stored program, diagram or single control module created under its stored GUID (its single type's)
// through the New operation of its kind and read from the storage; the single control module's parent
// is found by its path and reads its stored instances again. A member of that name with the same GUID
// is left as it is (OI_E_ALREADYEXIST); with another GUID OI_E_NAME_CONFLICT.
HRESULT InsertProgram(OpenIF* scope, const CString& programName, const CString& applicationName,
                      const CString& guid);
HRESULT InsertDiagram(OpenIF* scope, const CString& diagramName, const CString& applicationName,
                      const CString& guid);
HRESULT InsertSingleControlModule(OpenIF* scope, const CString& moduleName, const CString& pathToParent,
                                  const CString& guid);

// The entry of the central storage's list (versioned names, in step with their GUID texts) that the
// library name chooses: a versioned name exactly (the last such entry), a plain one its highest
// version (the first of equal ones); -1 for none.
int32_t ChooseStoredLibrary(const CString& libraryName, const std::vector<CString>& storedNames);

// No application, library, hardware library or the system library has the name (a version is
// ignored); without regard to case.
bool IsApplicationNameFree(const CString& name);
// Every line feed that does not follow a carriage return gets one, except one at the very start.
void NormalizeLineEnds(CString& text);
// No element of the sibling chain from first on lacks a Name or repeats one (compared exactly).
bool AreSiblingNamesUnique(const platform::xml::Node& first);
