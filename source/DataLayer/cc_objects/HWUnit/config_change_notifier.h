#pragma once
// Telling a unit's protocol handler that the unit's configuration data changed belongs to the hardware
// interface: it knows whether notifications are suppressed, calls the external-configuration facade
// and releases the hardware definitions' temporary data copies afterwards. It registers its notifier at
// start-up; until then a change is nobody's business and counts as passed on.

#include <cstdint>

class CPhExternalConfigTav_Facade;

// The facade of the interface unit, then the changed unit, the I/O connect unit and the interface
// unit as heap elements; the facade's result.
using HWConfigChangeNotifier = uint32_t (*)(CPhExternalConfigTav_Facade* facade, void* unit,
                                            void* ioConnectUnit, void* interfaceUnit);

// Null returns to none.
void SetHWConfigChangeNotifier(HWConfigChangeNotifier notifier);
