#pragma once
// The one way code outside the hardware model creates hardware units, and the checked conversions
// between unit interfaces and the typed-heap elements that plain function interfaces pass around.

#include "runtime/base/guid.h"

#include <cstdint>

class IHWTypeInfo;
namespace CC_Objects {
class IHWConfiguration;
class IHWUnit;
} // namespace CC_Objects

namespace IHWUnit_Creator {

// Null gives null; an element of another type than vCCO_IHWUnit is an internal error.
CC_Objects::IHWUnit* CastFromElement(void* element);
void* CastToElement(CC_Objects::IHWUnit* unit);

// A copy of the unit and its subtree.
CC_Objects::IHWUnit* CopyHWUnit(CC_Objects::IHWUnit* source);
// A top unit of the type for the configuration, with the type's default values, marked changed.
CC_Objects::IHWUnit* CreateTopHWUnit(IHWTypeInfo* typeInfo, CC_Objects::IHWConfiguration* configuration);
// A unit of the undefined type that keeps the missing type's identifier and GUID; null for type code 0.
CC_Objects::IHWUnit* CreateUndefHWUnit(uint32_t typeCode, const GUID& typeGuid,
                                       CC_Objects::IHWConfiguration* configuration);
CC_Objects::IHWUnit* CreateUndefHWUnit(uint32_t typeCode, const GUID& typeGuid);
// A top unit without type, marked changed.
CC_Objects::IHWUnit* CreateEmptyTopHWUnit(CC_Objects::IHWConfiguration* configuration);

} // namespace IHWUnit_Creator
