#pragma once
// What the system layer needs to know of a hardware unit (a hardware-unit record or a hardware
// unit object, both passed as opaque handles) to create and reach its protocol handler. The
// hardware interface, which stands above this layer, installs its implementation at start-up;
// until then no unit can be resolved.

#include "runtime/base/guid.h"

#include <string>

class IPhUnitServices {
public:
    virtual ~IPhUnitServices() = default;

    // The class identity of the protocol handler of the unit's hardware type; false when the
    // unit's hardware type cannot be determined.
    virtual bool GetPhClassId(void* unit, CLSID* out) = 0;
    // The name of the unit's hardware type, for messages; empty when there is none.
    virtual std::string GetTypeName(void* unit) = 0;
    // The path of the protocol-handler library of the unit's hardware type; empty when none.
    virtual std::string GetPhLibraryPath(void* unit) = 0;
    // The unit's hardware address as text.
    virtual std::string GetAddressText(void* unit) = 0;
    // The unit's own 16-byte identity; false when it cannot be determined.
    virtual bool GetUnitIdentity(void* unit, GUID* out) = 0;
};

// Not owned; null uninstalls.
void SetPhUnitServices(IPhUnitServices* services);
IPhUnitServices* GetPhUnitServices();
