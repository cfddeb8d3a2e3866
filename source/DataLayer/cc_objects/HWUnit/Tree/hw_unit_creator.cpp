#include "source/DataLayer/cc_objects/HWUnit/Tree/hw_unit_creator.h"

#include "runtime/base/error_handler.h"
#include "runtime/base/heap.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_info_handler.h"
#include "source/DataLayer/cc_objects/Base/hw_type_identifier.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

namespace IHWUnit_Creator {

CC_Objects::IHWUnit* CastFromElement(void* element) {
    if (element == nullptr)
        return nullptr;
    if (ElemType(element) != vCCO_IHWUnit) {
        Assertion(false,
                  "Error in IHWUnit_Creator::CastFromElement, GetElementType(HWUnitElement) != vCCO_HWUnit ");
        return nullptr;
    }
    return static_cast<CCO_HWUnit*>(element);
}

void* CastToElement(CC_Objects::IHWUnit* unit) {
    if (unit == nullptr)
        return nullptr;
    CCO_HWUnit* element = CCO_HWUnit::From(unit);
    if (element == nullptr || ElemType(element) != vCCO_IHWUnit) {
        Assertion(
            false,
            "Error in IHWUnit_Creator::CastToElement, GetElementType((Element) pHWUnit) != vCCO_HWUnit ");
        return nullptr;
    }
    return element;
}

CC_Objects::IHWUnit* CopyHWUnit(CC_Objects::IHWUnit* source) {
    return new CCO_HWUnit(*CCO_HWUnit::From(source));
}

CC_Objects::IHWUnit* CreateTopHWUnit(IHWTypeInfo* typeInfo, CC_Objects::IHWConfiguration* configuration) {
    auto* unit = new CCO_HWUnit(typeInfo, nullptr);
    unit->SetParentUnitHWConfiguration(configuration);
    unit->MarkChanged();
    unit->InitializeUserDataValues();
    return unit;
}

CC_Objects::IHWUnit* CreateUndefHWUnit(uint32_t typeCode, const GUID& typeGuid) {
    IHWTypeInfo* undefined = HWTypeInfoHandler::GetInstance()->GetUndefinedHWTypeInfo();
    Assertion(undefined != nullptr, "IHWUnit_Creator::CreateUndefHWUnit failed to retrieve UndefTypeInfo");
    if (undefined == nullptr || typeCode == 0)
        return nullptr;
    const HWTypeIdentifier identifier(typeCode);
    auto* unit = new CCO_HWUnit(undefined, &identifier);
    unit->InitializeUserDataValues();
    unit->SetHWTypeGuid(typeGuid);
    return unit;
}

CC_Objects::IHWUnit* CreateUndefHWUnit(uint32_t typeCode, const GUID& typeGuid,
                                       CC_Objects::IHWConfiguration* configuration) {
    CC_Objects::IHWUnit* unit = CreateUndefHWUnit(typeCode, typeGuid);
    if (unit == nullptr)
        return nullptr;
    unit->SetParentUnitHWConfiguration(configuration);
    unit->MarkChangedAlias();
    unit->InitializeUserDataValues();
    return unit;
}

CC_Objects::IHWUnit* CreateEmptyTopHWUnit(CC_Objects::IHWConfiguration* configuration) {
    auto* unit = new CCO_HWUnit();
    unit->SetParentUnitHWConfiguration(configuration);
    unit->MarkChanged();
    return unit;
}

} // namespace IHWUnit_Creator
