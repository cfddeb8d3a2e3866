#pragma once
// The hardware model's answers to the project model about the elements of a hardware library's lists
// (types and library files), about connecting a controller's units to a library's types, and about
// the units on the two walks the controller runs over its hardware tree: the external-configuration
// checksum and the protocol-handler settings update. Units pass as the unit elements themselves (what
// AsHWUnit accepts); a configuration as its configuration element.

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"

#include <cstdint>
#include <vector>

class ControlSystem;
class HWLibraryUnit;

namespace HWLibraryAnswers {

// A hardware type's GUID; the zero GUID for any other element.
GUID GetTypeGuid(const void* element);
// The name of a type or a library file as the library's look-ups compare it; empty for anything else.
CString GetElementName(const void* element);
// Whether a unit of the configuration is bound to the type; false without configuration.
bool IsTypeUsedIn(const void* type, void* configuration);
// The controller's units of the undefined type are bound to the library's types their identifiers
// name; those bound are appended to the list when one is given.
void ConnectUnits(const ControlSystem& controller, HWLibraryUnit& library, std::vector<void*>* connected);

// Bound to a defined type whose definition record is there.
bool PassesConfigurationTest(void* unit);
// The unit's type asks for its external configuration data at download.
bool AsksForExtConfigData(void* unit);
// The type number of the parent; 0 for a top unit.
int32_t GetComparedTypeId(void* unit);
// The data's value from the external-configuration facade that serves the unit: 0, or the facade's
// failure (2 also when no facade serves it); the value is 0 on failure.
int32_t QueryExtConfigData(void* unit, uint32_t* value);
// The value is kept as the unit's storage value.
void StoreExtConfigData(void* unit, uint32_t value);
// The hardware address, levels joined by full stops; empty for a top unit.
CString GetAddressText(void* unit);

// A unit whose type has the protocol-handler interface role.
bool MarksForSettingsUpdate(void* unit);
// The unit's own external-configuration facade updates its settings; 0 for a unit without one.
int32_t UpdateHandlerSettings(void* unit);

} // namespace HWLibraryAnswers
