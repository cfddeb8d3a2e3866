#pragma once
// Creating the protocol-handler instance of a hardware unit: from a registered component class,
// else from the component library of the unit's hardware type, else from the handlers built into
// the system.

#include "runtime/base/guid.h"
#include "runtime/base/hresult.h"

class IUnknown;

// Creates the unit's protocol handler and asks it for the interface. Every failure is logged; the
// result is the last HRESULT of the attempts, E_FAIL when the unit's handler class is unknown.
HRESULT CreatePhInstance(void* unit, const IID& iid, void** out);

// Creates a new built-in handler object with reference count 0; null when memory runs out.
using BuiltInPhCreator = IUnknown* (*)();

// The hardware compiler registers its built-in handlers at start-up. A class registered again
// replaces its creator.
void RegisterBuiltInPh(const CLSID& clsid, BuiltInPhCreator create);

// Creates a built-in handler and asks it for the interface: the QueryInterface result,
// E_OUTOFMEMORY when the object cannot be made, E_NOINTERFACE for any other class identity.
HRESULT CreateBuiltInPh(const CLSID& clsid, const IID& iid, void** out);
