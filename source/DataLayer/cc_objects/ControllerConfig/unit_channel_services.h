#pragma once
// The hardware model's answers to the project model about a controller's hardware units: the tree
// below the top unit, a unit's type id and the version of its type's hardware library, the channels of
// its type, the controller's variable connections at a channel address, and a channel's range and
// inversion on the unit. Units pass as the unit elements themselves (what AsHWUnit accepts).

#include "source/DataLayer/CtrlObjects/ModApplic/Services/hardware_services.h"

#include <cstdint>
#include <vector>

class CCO_ControllerConfig;
class ControlSystem;
class CString;
class CVersion;

namespace UnitChannelServices {

// The top unit of the configuration object's hardware configuration, else of the one its controller
// holds; null without either.
void* GetTopUnit(CCO_ControllerConfig* config);
void* FirstChild(void* unit);
void* NextSibling(void* unit);
// The number of the unit's type identifier; 0 for a type identified by GUID or a unit without one.
int32_t GetTypeId(void* unit);
// Bound to a type that is not the undefined one; that type has a library type object.
bool IsLinkedToType(void* unit);
bool HasTypeObject(void* unit);
// False when the unit's type has no library type object or that object no library.
bool GetTypeLibraryVersion(void* unit, CVersion& version);

// In the order of the type's channel list; hidden channels carry the skip flag.
std::vector<IHardwareServices::Channel> GetChannels(void* unit);

// Every connection the controller's channel table holds under the address (more than one is a fault
// the caller looks for).
std::vector<IHardwareServices::VarConnection> FindConnections(const ControlSystem& controller,
                                                              const CString& address);
void DeleteConnections(const ControlSystem& controller, const CString& address);
// The connection enters every table; the range goes with it only when the channel at the address is
// a real one.
void AddConnection(const ControlSystem& controller, const CString& address,
                   const IHardwareServices::VarConnection& connection);

// Maximum, minimum and unit text of a real channel; its fraction and reversed flag stay. Other
// channels and numbers the type does not have are left alone.
void SetChannelRange(void* unit, int32_t channel, double high, double low, const CString& unitText);
bool IsChannelInverted(void* unit, int32_t channel);
// The unit's result mapped to a status (0 also when the channel already was as asked).
int32_t SetChannelInverted(void* unit, int32_t channel, bool inverted);

} // namespace UnitChannelServices
