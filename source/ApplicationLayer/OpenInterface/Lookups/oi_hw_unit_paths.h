#pragma once
// The units of a controller's hardware tree by address and by identity, and the texts that name a
// unit: its address, the controller path with the address, and the path with the units' names.

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"

class CHWAddress;
class ControlSystem;
namespace CC_Objects {
class IHWUnit;
}

// The file extension of hardware definition files.
inline constexpr char kHWDefinitionExtension[] = "hwd";

// The unit at the address of the controller's hardware tree, and unless the address is empty the
// unit one level up as its parent. Both null without a controller or a hardware configuration.
void GetHWUnitAtAddress(ControlSystem* controller, const CHWAddress& address, CC_Objects::IHWUnit*& unit,
                        CC_Objects::IHWUnit*& parent);
// The child of the unit whose identity is the GUID; with deep, each child's own children are
// searched before the child. Null for a null GUID or no unit.
CC_Objects::IHWUnit* FindHWUnitByGuid(CC_Objects::IHWUnit* unit, const GUID& guid, bool deep);
// The unit's address as text ("1.0.2"); empty without a unit.
CString GetHWUnitAddressText(CC_Objects::IHWUnit* unit);
// The controller's name and, when the unit has an address, a full stop and the address; the
// controller is the unit's own.
CString GetControllerHWUnitPath(CC_Objects::IHWUnit& unit);
// The controller's name and, for each level of the unit's address, a full stop and the name of the
// unit at the address up to that level, or the level's number when there is none or it has no name.
CString GetHWUnitNamePath(const ControlSystem* controller, CC_Objects::IHWUnit& unit);
