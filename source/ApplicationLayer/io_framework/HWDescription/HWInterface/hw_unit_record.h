#pragma once
// A unit of a controller's compiled hardware tree, as the online table reads it: its type information,
// its place in the tree (parent, first child, next sibling), its two position numbers (the hardware
// position and the logical position) and its hardware parameters by number. A unit's hardware address
// is the list of hardware positions from below the top unit down to it; its logical address the same
// list of logical positions.

#include "runtime/base/heap.h"
#include "runtime/base/heap_types.h"
#include "runtime/base/hw_address.h"
#include "runtime/system/objects/change_stamp.h"

#include <cstdint>
#include <map>

class IHWTypeInfo;

struct HWUnitRecord {
    TYPED_HEAP_ALLOCATION(vHWUnit)

    IHWTypeInfo* typeInfo = nullptr;
    HWUnitRecord* parent = nullptr;
    HWUnitRecord* firstChild = nullptr;
    HWUnitRecord* nextSibling = nullptr;
    uint16_t position = 0;
    uint16_t logicalPosition = 0;
    std::map<uint32_t, uint32_t> parameters;
    // Whether the unit's hardware description or its settings changed since the last download.
    ChangeStamp hwDescriptionStamp;
    ChangeStamp hwSettingsStamp;

    // Appends the child at the end of the child list.
    void AddChild(HWUnitRecord* child);
    // Deletes the children with it.
    ~HWUnitRecord();
};

// The hardware parameter number of the controller's online-data mode.
inline constexpr uint32_t kOnlineDataModeParameter = 1000;
inline constexpr uint32_t kHWUnitNotFound = 1003;

// Null for null.
IHWTypeInfo* HWIGetUnitHWDInfo(const HWUnitRecord* unit);
void HWIGetUnitAddress(const HWUnitRecord* unit, CHWAddress& address);
void HWIGetUnitLogicalAddress(const HWUnitRecord* unit, CHWAddress& address);
HWUnitRecord* HWIFindUnitByAddress(HWUnitRecord* top, const CHWAddress& address);
// The parameter's value with status 0; 0 with 2002 when the unit has no such parameter, 2 for null.
uint32_t HWIGetUnitParamValue(const HWUnitRecord* unit, uint32_t number, uint32_t& status);
// A channel's address (unit address, then channel number) into the other form; 1003 when no unit under
// the top unit has the unit part.
uint32_t HWIHWAddressToLogical(HWUnitRecord* top, const CHWAddress& hwAddress, CHWAddress& logical);
uint32_t HWILogicalAddressToHW(HWUnitRecord* top, const CHWAddress& logical, CHWAddress& hwAddress);
