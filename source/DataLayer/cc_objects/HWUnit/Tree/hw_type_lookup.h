#pragma once
// Finding the hardware type of a stored unit belongs to the hardware libraries above the unit model:
// they register the look-up at start-up. Until then every stored unit binds to the undefined type.

#include "runtime/base/guid.h"

class ControlSystem;
class IHWTypeInfo;

// The type information of the type with the GUID among the hardware libraries the controller is
// connected to (a library not loaded yet is loaded first), when that type is in use (state 1) and holds
// one; null otherwise.
using HWTypeInfoLookup = IHWTypeInfo* (*)(ControlSystem* controller, const GUID& typeGuid);

// Null returns to none.
void SetHWTypeInfoLookup(HWTypeInfoLookup lookup);
