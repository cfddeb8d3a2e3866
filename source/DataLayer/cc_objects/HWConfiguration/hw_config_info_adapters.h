#pragma once
// Reading a hardware type's configuration records in the shape the hardware-definition documents
// write them: the record of the normal or the empty configuration, its key and area figures, the
// numbers of initial values of two lists, and the initial values and offsets of one list.

#include <cstdint>

class IHWDConfigurationInfo;
class IHWTypeInfo;
struct HWConfigInfo;

// The status for a list kind outside 0 to 5.
inline constexpr uint32_t kConfigInfoUnknownKind = 6001;

// Selector 0 the normal record, any other the empty configuration's; nil when the type has none.
HWConfigInfo* GetConfigInfoDescription(IHWTypeInfo* type, uint32_t selector);

// The numbers of initial values of two value lists (0 to 5) of the record.
void GetConfigInfoPair(HWConfigInfo* config, uint16_t& first, uint32_t firstSelector, uint16_t& second,
                       uint32_t secondSelector);

// Module key, input-area type and size, output-area type and size.
void GetConfigInfoSizes(HWConfigInfo* config, uint16_t& moduleKey, int32_t& inAreaType, uint16_t& inAreaSize,
                        int32_t& outAreaType, uint16_t& outAreaSize);

// The first count entries of a value list. Word lists (kinds 0 to 2): values get the initial values,
// extra (uint16_t[count], may be nil) the offsets. Byte lists (kinds 3 to 5): values get the offsets,
// extra (uint8_t[count], may be nil) the initial values. Every entry is read; the first failing
// status is returned, kConfigInfoUnknownKind for another kind.
uint32_t GetConfigInfoTables(HWConfigInfo* config, uint32_t count, uint32_t kind, uint16_t* values,
                             void* extra);

// The same on a given accessor instead of the program's.
HWConfigInfo* GetConfigInfoDescription(IHWDConfigurationInfo& info, IHWTypeInfo* type, uint32_t selector);
void GetConfigInfoPair(IHWDConfigurationInfo& info, HWConfigInfo* config, uint16_t& first,
                       uint32_t firstSelector, uint16_t& second, uint32_t secondSelector);
void GetConfigInfoSizes(IHWDConfigurationInfo& info, HWConfigInfo* config, uint16_t& moduleKey,
                        int32_t& inAreaType, uint16_t& inAreaSize, int32_t& outAreaType,
                        uint16_t& outAreaSize);
uint32_t GetConfigInfoTables(IHWDConfigurationInfo& info, HWConfigInfo* config, uint32_t count, uint32_t kind,
                             uint16_t* values, void* extra);
