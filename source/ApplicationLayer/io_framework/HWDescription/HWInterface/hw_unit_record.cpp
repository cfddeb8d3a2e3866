#include "source/ApplicationLayer/io_framework/HWDescription/HWInterface/hw_unit_record.h"

#include <vector>

namespace {

// The positions chosen by field from below the top unit down to the unit.
void AddressOf(const HWUnitRecord* unit, CHWAddress& address, uint16_t HWUnitRecord::*field) {
    std::vector<uint16_t> levels;
    for (const HWUnitRecord* at = unit; at != nullptr && at->parent != nullptr; at = at->parent)
        levels.push_back(at->*field);
    address.Clear();
    for (auto level = levels.rbegin(); level != levels.rend() && !CHWAddress::IsTooLong(address.Length() + 1);
         ++level)
        address.Push(*level);
}

HWUnitRecord* FindByField(HWUnitRecord* top, const CHWAddress& address, int length,
                          uint16_t HWUnitRecord::*field) {
    HWUnitRecord* unit = top;
    for (int level = 0; unit != nullptr && level < length; ++level) {
        HWUnitRecord* child = unit->firstChild;
        while (child != nullptr && child->*field != address[level])
            child = child->nextSibling;
        unit = child;
    }
    return unit;
}

uint32_t ConvertAddress(HWUnitRecord* top, const CHWAddress& from, CHWAddress& to,
                        uint16_t HWUnitRecord::*fromField, uint16_t HWUnitRecord::*toField) {
    to.Clear();
    if (from.IsEmpty())
        return kHWUnitNotFound;
    HWUnitRecord* unit = FindByField(top, from, from.Length() - 1, fromField);
    if (unit == nullptr)
        return kHWUnitNotFound;
    AddressOf(unit, to, toField);
    to.Push(from.Last());
    return 0;
}

} // namespace

void HWUnitRecord::AddChild(HWUnitRecord* child) {
    child->parent = this;
    child->nextSibling = nullptr;
    HWUnitRecord** link = &firstChild;
    while (*link != nullptr)
        link = &(*link)->nextSibling;
    *link = child;
}

HWUnitRecord::~HWUnitRecord() {
    HWUnitRecord* child = firstChild;
    while (child != nullptr) {
        HWUnitRecord* next = child->nextSibling;
        delete child;
        child = next;
    }
}

IHWTypeInfo* HWIGetUnitHWDInfo(const HWUnitRecord* unit) {
    return unit != nullptr ? unit->typeInfo : nullptr;
}

void HWIGetUnitAddress(const HWUnitRecord* unit, CHWAddress& address) {
    AddressOf(unit, address, &HWUnitRecord::position);
}

void HWIGetUnitLogicalAddress(const HWUnitRecord* unit, CHWAddress& address) {
    AddressOf(unit, address, &HWUnitRecord::logicalPosition);
}

HWUnitRecord* HWIFindUnitByAddress(HWUnitRecord* top, const CHWAddress& address) {
    return FindByField(top, address, address.Length(), &HWUnitRecord::position);
}

uint32_t HWIGetUnitParamValue(const HWUnitRecord* unit, uint32_t number, uint32_t& status) {
    if (unit == nullptr) {
        status = 2;
        return 0;
    }
    auto found = unit->parameters.find(number);
    status = found != unit->parameters.end() ? 0 : 2002;
    return found != unit->parameters.end() ? found->second : 0;
}

uint32_t HWIHWAddressToLogical(HWUnitRecord* top, const CHWAddress& hwAddress, CHWAddress& logical) {
    return ConvertAddress(top, hwAddress, logical, &HWUnitRecord::position, &HWUnitRecord::logicalPosition);
}

uint32_t HWILogicalAddressToHW(HWUnitRecord* top, const CHWAddress& logical, CHWAddress& hwAddress) {
    return ConvertAddress(top, logical, hwAddress, &HWUnitRecord::logicalPosition, &HWUnitRecord::position);
}
