#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_topology.h"

#include "runtime/base/error_handler.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_accessor_status.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_info.h"
#include "source/DataLayer/cc_objects/Base/hw_type_identifier.h"

namespace {

struct SearchResult {
    uint32_t index = 0;
    bool found = false;
};

// Binary search in an ascending array of count positions.
SearchResult BinarySearchPosition(const uint16_t* positions, uint32_t count, uint16_t value) {
    int32_t low = 0;
    int32_t high = static_cast<int32_t>(count) - 1;
    while (low <= high) {
        const int32_t middle = (low + high) / 2;
        if (value < positions[middle])
            high = middle - 1;
        else if (value > positions[middle])
            low = middle + 1;
        else
            return {static_cast<uint32_t>(middle), true};
    }
    return {};
}

// In the unit's position-number list; never found without a list.
SearchResult FindPositionNumber(const HWUnitInfo* unit, uint16_t positionNumber) {
    if (unit->puHWLogicalVal == nullptr)
        return {};
    return BinarySearchPosition(unit->puHWLogicalVal, unit->NrOfSubUnits, positionNumber);
}

SearchResult FindSiblingPosition(const HWPositions* siblings, uint16_t position) {
    return BinarySearchPosition(siblings->Positions, siblings->NrOfPositions, position);
}

HWPositions* RequiredSiblings(IHWTypeInfo* typeInfo) {
    HWPositions* siblings = GetHWUnitInfo(typeInfo)->puAllowedSiblingPositions;
    Assert(siblings != nullptr);
    return siblings;
}

// The first entry of the unit's sub-unit type table with the identifier; nil when it has none.
const SubUnitType* FindSubUnitType(const HWUnitInfo* unit, const HWTypeIdentifier& unitID) {
    if (unit->pSubUnitTypes == nullptr)
        return nullptr;
    for (const SubUnitType& entry : *unit->pSubUnitTypes) {
        if (entry.pHWUnitID != nullptr && *entry.pHWUnitID == unitID)
            return &entry;
    }
    return nullptr;
}

// The record of a type that may be nil or have none.
HWUnitInfo* RecordOrNull(IHWTypeInfo* typeInfo) {
    return typeInfo != nullptr ? typeInfo->GetHWUnitInfoReference() : nullptr;
}

uint16_t Fail(uint32_t& status) {
    status = kHWDNoSuchPosition;
    return 0;
}

uint16_t Succeed(uint32_t& status, uint16_t result) {
    status = kHWDOk;
    return result;
}

} // namespace

IHWDTopology* CHWDTopology::GetInstance() {
    static CHWDTopology instance;
    return &instance;
}

bool CHWDTopology::IsValidPosition(IHWTypeInfo* typeInfo, uint16_t positionNumber) {
    Assert(typeInfo != nullptr);
    uint32_t status = kHWDOk;
    GetPositionIndex(typeInfo, positionNumber, status);
    return status == kHWDOk;
}

bool CHWDTopology::IsPositionValid(IHWTypeInfo* typeInfo, uint16_t position) {
    Assert(typeInfo != nullptr);
    uint32_t status = kHWDOk;
    GetPositionNumber(typeInfo, position, status);
    return status == kHWDOk;
}

uint16_t CHWDTopology::GetPositionIndex(IHWTypeInfo* typeInfo, uint16_t positionNumber, uint32_t& status) {
    if (typeInfo->IsUndefinedType())
        return Succeed(status, positionNumber);
    const HWUnitInfo* unit = GetHWUnitInfo(typeInfo);
    if (unit->DiscreteNumbering != 0) {
        status = FindPositionNumber(unit, positionNumber).found ? kHWDOk : kHWDNoSuchPosition;
        return positionNumber;
    }
    if (unit->puHWLogicalVal != nullptr) {
        const SearchResult at = FindPositionNumber(unit, positionNumber);
        return at.found ? Succeed(status, static_cast<uint16_t>(at.index)) : Fail(status);
    }
    return positionNumber < unit->NrOfSubUnits ? Succeed(status, positionNumber) : Fail(status);
}

uint8_t CHWDTopology::IsDiscreteNumbering(IHWTypeInfo* typeInfo) {
    return GetHWUnitInfo(typeInfo)->DiscreteNumbering;
}

uint16_t CHWDTopology::GetPositionNumber(IHWTypeInfo* typeInfo, uint16_t position, uint32_t& status) {
    if (typeInfo->IsUndefinedType())
        return Succeed(status, position);
    const HWUnitInfo* unit = GetHWUnitInfo(typeInfo);
    if (unit->DiscreteNumbering != 0) {
        status = FindPositionNumber(unit, position).found ? kHWDOk : kHWDNoSuchPosition;
        return position;
    }
    if (position >= unit->NrOfSubUnits)
        return Fail(status);
    return Succeed(status, unit->puHWLogicalVal != nullptr ? unit->puHWLogicalVal[position] : position);
}

uint16_t CHWDTopology::GetPreviousPosition(IHWTypeInfo* typeInfo, uint16_t positionNumber, uint32_t& status) {
    const HWUnitInfo* unit = GetHWUnitInfo(typeInfo);
    if (unit->puHWLogicalVal == nullptr)
        return positionNumber >= 1 ? Succeed(status, static_cast<uint16_t>(positionNumber - 1))
                                   : Fail(status);
    const SearchResult at = FindPositionNumber(unit, positionNumber);
    if (!at.found || at.index < 1)
        return Fail(status);
    return Succeed(status, unit->puHWLogicalVal[at.index - 1]);
}

uint16_t CHWDTopology::GetNextPosition(IHWTypeInfo* typeInfo, uint16_t positionNumber, uint32_t& status) {
    const HWUnitInfo* unit = GetHWUnitInfo(typeInfo);
    if (unit->puHWLogicalVal == nullptr) {
        if (positionNumber + 1 < unit->NrOfSubUnits)
            return Succeed(status, static_cast<uint16_t>(positionNumber + 1));
        return Fail(status);
    }
    const SearchResult at = FindPositionNumber(unit, positionNumber);
    if (!at.found || at.index + 1 >= unit->NrOfSubUnits)
        return Fail(status);
    return Succeed(status, unit->puHWLogicalVal[at.index + 1]);
}

uint16_t CHWDTopology::GetLastPosition(IHWTypeInfo* typeInfo) {
    const HWUnitInfo* unit = GetHWUnitInfo(typeInfo);
    if (unit->NrOfSubUnits == 0)
        return kNoPosition;
    const uint16_t last = unit->NrOfSubUnits - 1;
    return unit->puHWLogicalVal != nullptr ? unit->puHWLogicalVal[last] : last;
}

uint16_t CHWDTopology::GetFirstPosition(IHWTypeInfo* typeInfo) {
    const HWUnitInfo* unit = GetHWUnitInfo(typeInfo);
    if (unit->puHWLogicalVal == nullptr)
        return 0;
    return unit->NrOfSubUnits > 0 ? unit->puHWLogicalVal[0] : kNoPosition;
}

uint16_t CHWDTopology::GetNextSiblingPosition(IHWTypeInfo* typeInfo, uint16_t position) {
    const HWPositions* siblings = RequiredSiblings(typeInfo);
    const SearchResult at = FindSiblingPosition(siblings, position);
    if (!at.found || at.index + 1 >= siblings->NrOfPositions)
        return kNoPosition;
    return siblings->Positions[at.index + 1];
}

uint16_t CHWDTopology::GetFirstSiblingPosition(IHWTypeInfo* typeInfo) {
    const HWPositions* siblings = RequiredSiblings(typeInfo);
    return siblings->NrOfPositions > 0 ? siblings->Positions[0] : kNoPosition;
}

bool CHWDTopology::IsAllowedSiblingPosition(IHWTypeInfo* typeInfo, uint16_t position) {
    const HWPositions* siblings = GetHWUnitInfo(typeInfo)->puAllowedSiblingPositions;
    return siblings == nullptr || FindSiblingPosition(siblings, position).found;
}

bool CHWDTopology::HasAllowedSiblingPositions(IHWTypeInfo* typeInfo) {
    return GetHWUnitInfo(typeInfo)->puAllowedSiblingPositions != nullptr;
}

uint32_t CHWDTopology::GetNrOfAllowedSiblingPositions(IHWTypeInfo* typeInfo) {
    const HWPositions* siblings = GetHWUnitInfo(typeInfo)->puAllowedSiblingPositions;
    return siblings != nullptr ? siblings->NrOfPositions : kAnySiblingPosition;
}

uint16_t CHWDTopology::GetNrOfSubUnits(IHWTypeInfo* typeInfo) {
    return GetHWUnitInfo(typeInfo)->NrOfSubUnits;
}

bool CHWDTopology::GetSubUnitTypePositions(IHWTypeInfo* typeInfo, const HWTypeIdentifier& unitID,
                                           HWPositionSet& positions) {
    positions.clear();
    if (const SubUnitType* entry = FindSubUnitType(GetHWUnitInfo(typeInfo), unitID))
        positions = entry->Positions;
    return !positions.empty();
}

bool CHWDTopology::GetDefaultSubUnits(IHWTypeInfo* typeInfo, HWDefaultSubUnitMap& subUnits) {
    subUnits.clear();
    const HWUnitInfo* unit = GetHWUnitInfo(typeInfo);
    if (unit->pSubUnitTypes != nullptr) {
        for (const SubUnitType& entry : *unit->pSubUnitTypes) {
            // The first entry that names a position keeps it.
            for (uint16_t position : entry.DefaultPositions)
                subUnits.emplace(position, entry.pHWUnitID);
        }
    }
    return !subUnits.empty();
}

bool CHWDTopology::IsFixedPosition(IHWTypeInfo* typeInfo, const HWTypeIdentifier& unitID, uint16_t position) {
    const SubUnitType* entry = FindSubUnitType(GetHWUnitInfo(typeInfo), unitID);
    return entry != nullptr && entry->FixedPositions.count(position) != 0;
}

bool CHWDTopology::GetSubUnitTypeInstances(IHWTypeInfo* typeInfo, const HWTypeIdentifier& unitID,
                                           uint16_t& instances) {
    const SubUnitType* entry = FindSubUnitType(GetHWUnitInfo(typeInfo), unitID);
    if (entry == nullptr || entry->Instances == 0)
        return false;
    instances = entry->Instances;
    return true;
}

HWTypeIdentifier* CHWDTopology::GetSubUnitType(IHWTypeInfo* typeInfo, uint32_t index) {
    const HWUnitInfo* unit = RecordOrNull(typeInfo);
    if (unit == nullptr || unit->pSubUnitTypes == nullptr || index >= unit->pSubUnitTypes->size())
        return nullptr;
    return (*unit->pSubUnitTypes)[index].pHWUnitID;
}

uint32_t CHWDTopology::GetNrOfSubUnitTypes(IHWTypeInfo* typeInfo) {
    const HWUnitInfo* unit = RecordOrNull(typeInfo);
    if (unit == nullptr || unit->pSubUnitTypes == nullptr)
        return 0;
    return static_cast<uint32_t>(unit->pSubUnitTypes->size());
}

bool CHWDTopology::IsSubUnitAllowed(IHWTypeInfo* parent, IHWTypeInfo* child, const uint16_t* positionNumber) {
    const HWUnitInfo* parentUnit = RecordOrNull(parent);
    const HWUnitInfo* childUnit = RecordOrNull(child);
    if (parentUnit == nullptr || childUnit == nullptr)
        return false;
    const SubUnitType* entry =
        childUnit->pHWUnitID != nullptr ? FindSubUnitType(parentUnit, *childUnit->pHWUnitID) : nullptr;
    if (entry == nullptr)
        return ToCHWTypeInfo(parent)->IsAutoAttachedSubTypeAt(child, positionNumber);
    if (positionNumber == nullptr)
        return true;
    if (!entry->Positions.empty())
        return entry->Positions.count(*positionNumber) != 0;
    return IsValidPosition(parent, *positionNumber);
}

bool CHWDTopology::IsSubUnitTypeAllowedAtPosition(IHWTypeInfo* typeInfo, const HWTypeIdentifier& unitID,
                                                  uint16_t position) {
    const SubUnitType* entry = FindSubUnitType(GetHWUnitInfo(typeInfo), unitID);
    return entry != nullptr && (entry->Positions.empty() || entry->Positions.count(position) != 0);
}
