#pragma once
// The hardware model's answers to the project model about a controller's hardware configuration as a
// whole: the configuration itself, its controller type id, state flag and system address, the firmware
// system version of the controller's type and its variable connections; and about single units: their
// reservation by another user and the marker of their type. A configuration passes as the
// configuration element itself, a unit as the unit element (what AsHWUnit accepts).

#include <cstdint>

class CCO_ControllerConfig;
class ControlSystem;
class CString;
class CVersion;

namespace ControllerConfigAnswers {

// The configuration object's hardware configuration, else the one its controller holds; null without
// either.
void* GetHWConfiguration(CCO_ControllerConfig* config);
// The controller's element in the control-system list; null without configuration.
void* GetHWVarConnections(CCO_ControllerConfig* config);
// The configuration's controller type id; 0 for none.
int32_t GetConfigurationHWTypeId(void* configuration);
// 1 for a simulated controller, else 0.
int32_t GetConfigurationStateFlag(void* configuration);
void SetConfigurationAddress(void* configuration, const CString& address);
// The build version of the firmware of the top unit's library type; false without one.
bool GetFirmwareSystemVersion(const ControlSystem& controller, CVersion& version);
// Only the unit's own reservation counts: the walk over its children is the caller's.
bool IsUnitReservedByOtherUser(void* unit);
// The unit description of the unit's type has its flag byte set; false for a unit without a type or
// of the undefined type.
bool HasTypeMarker(void* unit);

} // namespace ControllerConfigAnswers
