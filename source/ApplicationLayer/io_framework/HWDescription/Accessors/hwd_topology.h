#pragma once
// Where sub-units may go under a hardware unit type: its positions and how they are numbered, which
// sub-unit types may stand at which positions, which are created by default or fixed, how many
// instances a type may have, and beside which siblings the unit itself may stand.
//
// A position number names a place as the HWD file and the hardware addresses do. A position is what
// the hardware configuration stores: the number itself with discrete numbering, else the 0-based index
// of the number in the unit's list (equal to the number when the unit has no list).

#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

#include <cstdint>
#include <map>

class HWTypeIdentifier;
class IHWTypeInfo;

// Default sub-units by position; the identifiers stay the sub-unit type table's.
using HWDefaultSubUnitMap = std::map<uint16_t, HWTypeIdentifier*>;

// What the operations give for a position that does not exist.
inline constexpr uint16_t kNoPosition = 0xFFFF;
// The number of allowed sibling positions of a unit without a sibling list.
inline constexpr uint32_t kAnySiblingPosition = 0x7FFFFFFF;

class IHWDTopology {
public:
    virtual ~IHWDTopology() = default;

    // Whether the type has a place with the position number.
    virtual bool IsValidPosition(IHWTypeInfo* typeInfo, uint16_t positionNumber) = 0;
    // Whether the position, as the hardware configuration stores it, is one of the type's; an undefined
    // type takes every position.
    virtual bool IsPositionValid(IHWTypeInfo* typeInfo, uint16_t position) = 0;
    // The position of a position number; kHWDNoSuchPosition when the unit has no such number.
    // An undefined type takes every value unchanged.
    virtual uint16_t GetPositionIndex(IHWTypeInfo* typeInfo, uint16_t positionNumber, uint32_t& status) = 0;
    virtual uint8_t IsDiscreteNumbering(IHWTypeInfo* typeInfo) = 0;
    // The position number of a position; kHWDNoSuchPosition when the unit has no such position.
    virtual uint16_t GetPositionNumber(IHWTypeInfo* typeInfo, uint16_t position, uint32_t& status) = 0;
    // The neighbouring position numbers; kHWDNoSuchPosition at either end or for an unknown number.
    virtual uint16_t GetPreviousPosition(IHWTypeInfo* typeInfo, uint16_t positionNumber,
                                         uint32_t& status) = 0;
    virtual uint16_t GetNextPosition(IHWTypeInfo* typeInfo, uint16_t positionNumber, uint32_t& status) = 0;
    // kNoPosition for a unit without positions.
    virtual uint16_t GetLastPosition(IHWTypeInfo* typeInfo) = 0;
    virtual uint16_t GetFirstPosition(IHWTypeInfo* typeInfo) = 0;
    // kNoPosition after the last sibling position and for a position not in the list.
    virtual uint16_t GetNextSiblingPosition(IHWTypeInfo* typeInfo, uint16_t position) = 0;
    // Only for units with a sibling list; kNoPosition for an empty one.
    virtual uint16_t GetFirstSiblingPosition(IHWTypeInfo* typeInfo) = 0;
    // True everywhere for a unit without sibling list.
    virtual bool IsAllowedSiblingPosition(IHWTypeInfo* typeInfo, uint16_t position) = 0;
    virtual bool HasAllowedSiblingPositions(IHWTypeInfo* typeInfo) = 0;
    // kAnySiblingPosition without a sibling list.
    virtual uint32_t GetNrOfAllowedSiblingPositions(IHWTypeInfo* typeInfo) = 0;
    virtual uint16_t GetNrOfSubUnits(IHWTypeInfo* typeInfo) = 0;
    // The positions the sub-unit type may take; true when there are any.
    virtual bool GetSubUnitTypePositions(IHWTypeInfo* typeInfo, const HWTypeIdentifier& unitID,
                                         HWPositionSet& positions) = 0;
    // The sub-units created by default, by position; true when there are any.
    virtual bool GetDefaultSubUnits(IHWTypeInfo* typeInfo, HWDefaultSubUnitMap& subUnits) = 0;
    virtual bool IsFixedPosition(IHWTypeInfo* typeInfo, const HWTypeIdentifier& unitID,
                                 uint16_t position) = 0;
    // False, out untouched, unless the sub-unit type limits its instances.
    virtual bool GetSubUnitTypeInstances(IHWTypeInfo* typeInfo, const HWTypeIdentifier& unitID,
                                         uint16_t& instances) = 0;
    // Nil for a nil type, a type without record or table, and an index beyond the table.
    virtual HWTypeIdentifier* GetSubUnitType(IHWTypeInfo* typeInfo, uint32_t index) = 0;
    virtual uint32_t GetNrOfSubUnitTypes(IHWTypeInfo* typeInfo) = 0;
    // Whether the child type may be placed under the parent, at the position number when one is given.
    virtual bool IsSubUnitAllowed(IHWTypeInfo* parent, IHWTypeInfo* child,
                                  const uint16_t* positionNumber) = 0;
};

class CHWDTopology : public IHWDTopology {
public:
    static IHWDTopology* GetInstance();
    ~CHWDTopology() override = default;

    bool IsValidPosition(IHWTypeInfo* typeInfo, uint16_t positionNumber) override;
    bool IsPositionValid(IHWTypeInfo* typeInfo, uint16_t position) override;
    uint16_t GetPositionIndex(IHWTypeInfo* typeInfo, uint16_t positionNumber, uint32_t& status) override;
    uint8_t IsDiscreteNumbering(IHWTypeInfo* typeInfo) override;
    uint16_t GetPositionNumber(IHWTypeInfo* typeInfo, uint16_t position, uint32_t& status) override;
    uint16_t GetPreviousPosition(IHWTypeInfo* typeInfo, uint16_t positionNumber, uint32_t& status) override;
    uint16_t GetNextPosition(IHWTypeInfo* typeInfo, uint16_t positionNumber, uint32_t& status) override;
    uint16_t GetLastPosition(IHWTypeInfo* typeInfo) override;
    uint16_t GetFirstPosition(IHWTypeInfo* typeInfo) override;
    uint16_t GetNextSiblingPosition(IHWTypeInfo* typeInfo, uint16_t position) override;
    uint16_t GetFirstSiblingPosition(IHWTypeInfo* typeInfo) override;
    bool IsAllowedSiblingPosition(IHWTypeInfo* typeInfo, uint16_t position) override;
    bool HasAllowedSiblingPositions(IHWTypeInfo* typeInfo) override;
    uint32_t GetNrOfAllowedSiblingPositions(IHWTypeInfo* typeInfo) override;
    uint16_t GetNrOfSubUnits(IHWTypeInfo* typeInfo) override;
    bool GetSubUnitTypePositions(IHWTypeInfo* typeInfo, const HWTypeIdentifier& unitID,
                                 HWPositionSet& positions) override;
    bool GetDefaultSubUnits(IHWTypeInfo* typeInfo, HWDefaultSubUnitMap& subUnits) override;
    bool IsFixedPosition(IHWTypeInfo* typeInfo, const HWTypeIdentifier& unitID, uint16_t position) override;
    bool GetSubUnitTypeInstances(IHWTypeInfo* typeInfo, const HWTypeIdentifier& unitID,
                                 uint16_t& instances) override;
    HWTypeIdentifier* GetSubUnitType(IHWTypeInfo* typeInfo, uint32_t index) override;
    uint32_t GetNrOfSubUnitTypes(IHWTypeInfo* typeInfo) override;
    bool IsSubUnitAllowed(IHWTypeInfo* parent, IHWTypeInfo* child, const uint16_t* positionNumber) override;

    // False unless the sub-unit type is in the unit's table; true when its entry names no positions,
    // else whether the position is among them.
    bool IsSubUnitTypeAllowedAtPosition(IHWTypeInfo* typeInfo, const HWTypeIdentifier& unitID,
                                        uint16_t position);

private:
    CHWDTopology() = default;
};
