#pragma once
// The status tree of a controller's hardware: each unit with its type, its address and the status
// word the hardware reports for it, nested as the units are.

#include <cstdint>

class XMLTextWriter;
namespace CC_Objects {
class IHWUnit;
}

// The online side that knows a unit's status word registers it; until then every unit reports 0.
using OIHWUnitStatusSource = uint16_t (*)(CC_Objects::IHWUnit& unit);
void SetOIHWUnitStatusSource(OIHWUnitStatusSource source);

// HWUnit with Description, Address and Status ("0x%04X"), its children nested in child order;
// nothing for a null unit.
void WriteHWUnitStatusTree(CC_Objects::IHWUnit* unit, XMLTextWriter& writer);
