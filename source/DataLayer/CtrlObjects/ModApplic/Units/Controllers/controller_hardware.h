#pragma once
// A controller's hardware as the project model reaches it: the parts of its configuration, its
// controller type, the runtime data the hardware model hands it, the types of its hardware libraries
// and the checksum of its units' external configuration data.

#include "runtime/base/guid.h"

#include <cstdint>

class ControlSystem;
class CVersion;
class HWLibraryUnit;
class MessageBucket;

inline constexpr int32_t kLoopCheckControllerTypeId = 0x0F800000;
inline constexpr int32_t kMessageExtConfigDataFailure = 9091;

void* GetTaskConf(const ControlSystem& controller);
void* GetHWConfiguration(const ControlSystem& controller);
void* GetTopHWUnit(const ControlSystem& controller);
void* GetHWVarConnections(const ControlSystem& controller);
// From the hardware configuration when there is one, else from the runtime element.
int32_t GetControllerHWTypeId(const ControlSystem& controller);
bool IsLoopCheckController(const ControlSystem& controller);
// Type ids 0x0F500000, 0x0F700000 and 0x0F800000.
bool IsHighIntegrityController(const ControlSystem& controller);
// The firmware system version of the controller's hardware type; 1.0.0 when it has none.
CVersion GetSystemVersion(ControlSystem& controller);
// Stores the hardware record and the runtime element (which learns its controller) and the settings
// object, whose data first moves into a buffer of its own; false, with nothing stored, when the
// settings' data is larger than that buffer.
bool SetRuntimeHWData(ControlSystem& controller, void* hwRecord, void* runtimeElement, void* settings);
void* GetRuntimeHWRecord(const ControlSystem& controller);

// The library's hardware types by GUID (text form; a malformed text finds nothing), and its types,
// device-import files and icon files by name (without regard to case): the first in list order.
void* FindHWTypeByGUID(const HWLibraryUnit& library, const char* guidText);
void* FindHWTypeByBinaryGUID(const HWLibraryUnit& library, const GUID& guid);
void* FindHWTypeByName(HWLibraryUnit& library, const char* name);
void* FindDeviceImportFile(HWLibraryUnit& library, const char* name);
void* FindIconFile(HWLibraryUnit& library, const char* name);
// The type in the hardware libraries the controller references, in reference order (references are
// resolved on the way).
void* FindHWTypeInControllerLibraries(ControlSystem& controller, const GUID& guid);
// One of the library's types has a unit in the controller's hardware configuration.
bool IsUsedInController(HWLibraryUnit& library, const ControlSystem& controller);

// Walks the controller's hardware units from the top, children first, adding the external
// configuration data of every unit that asks for it to a CRC-CCITT; the first failing unit ends the
// walk with message 9091 in the bucket and a line in the session log. On success the checksum is
// stored with the controller and true is returned.
bool CollectExtConfigDataCRC(ControlSystem& controller, MessageBucket& bucket);
uint16_t GetExtConfigDataCRC(const ControlSystem& controller);
