#include "source/DataLayer/cc_objects/HWUnit/Tree/hw_unit_type_info_model.h"

#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

IHWTypeInfo* CCO_HWUnitTypeInfoModel::GetHWTypeInfo(CC_Objects::IHWUnit* unit) {
    CCO_HWUnit* own = CCO_HWUnit::From(unit);
    return own != nullptr ? own->GetBoundHWTypeInfo() : nullptr;
}

// A unit that is not (or no longer) under a configuration has none; the type's users ask about units
// that may have been cut out, so this walk does not trap as the unit's own look-up does.
CC_Objects::IHWConfiguration* CCO_HWUnitTypeInfoModel::GetHWConfiguration(CC_Objects::IHWUnit* unit) {
    for (int level = 0; unit != nullptr && level <= kMaxTreeLevels; ++level) {
        CC_Objects::IHWUnit* parent = nullptr;
        unit->GetParentUnit(&parent);
        if (parent == nullptr) {
            CCO_HWUnit* top = CCO_HWUnit::From(unit);
            return top != nullptr ? top->GetParentHWConfiguration() : nullptr;
        }
        unit = parent;
    }
    return nullptr;
}

bool CCO_HWUnitTypeInfoModel::IsPositionFree(CC_Objects::IHWUnit* unit, uint16_t position) {
    return unit != nullptr && unit->IsChildPositionFree(position);
}

bool CCO_HWUnitTypeInfoModel::CanAddSubUnit(CC_Objects::IHWUnit* unit, IHWTypeInfo* typeInfo,
                                            uint16_t position) {
    return unit != nullptr && unit->CanAddHWUnitOfType(typeInfo, position);
}

bool CCO_HWUnitTypeInfoModel::IsPositionAvailable(CC_Objects::IHWUnit* unit, IHWTypeInfo* typeInfo,
                                                  uint16_t position) {
    return unit != nullptr && typeInfo != nullptr && unit->IsChildPositionValid(typeInfo, position);
}

void CCO_HWUnitTypeInfoModel::SetUndefinedHWType(CC_Objects::IHWUnit* unit) {
    if (unit != nullptr)
        unit->LinkToUndefinedHWTypeInfo();
}

void CCO_HWUnitTypeInfoModel::SetHWTypeRef(CC_Objects::IHWUnit* unit, IHWTypeInfo* typeInfo) {
    if (unit != nullptr)
        unit->SetHWTypeRef(typeInfo);
}

void CCO_HWUnitTypeInfoModel::UnlinkFromHWTypeInfo(CC_Objects::IHWUnit* unit) {
    if (unit != nullptr)
        unit->UnlinkHWTypeInfo();
}

void CCO_HWUnitTypeInfoModel::LinkToHWTypeInfo(CC_Objects::IHWUnit* unit) {
    if (unit != nullptr)
        unit->LinkToHWTypeInfo();
}

void RegisterHWUnitTypeInfoModel() {
    static CCO_HWUnitTypeInfoModel* registered = nullptr;
    if (registered != nullptr)
        return;
    static CCO_HWUnitTypeInfoModel model(HWTypeInfoModel());
    registered = &model;
    SetHWTypeInfoModel(registered);
}
