#pragma once
// The hardware model's answers to what the hardware type information asks about units: a unit's type
// and configuration, and whether a child of a type fits a position. Every other question (hardware
// libraries, their type objects and files, unit storage, protocol-handler binaries) goes to the model
// the answers were layered on, so the layers above can add theirs the same way.

#include "source/ApplicationLayer/io_framework/HWDescription/forwarding_hw_type_info_model.h"

class CCO_HWUnitTypeInfoModel : public ForwardingHWTypeInfoModel {
public:
    // others answers what is not about units; it must outlive this model.
    explicit CCO_HWUnitTypeInfoModel(IHWTypeInfoModel& others) : ForwardingHWTypeInfoModel(others) {}

    // ---- Units: answered from the unit tree ----
    IHWTypeInfo* GetHWTypeInfo(CC_Objects::IHWUnit* unit) override;
    CC_Objects::IHWConfiguration* GetHWConfiguration(CC_Objects::IHWUnit* unit) override;
    bool IsPositionFree(CC_Objects::IHWUnit* unit, uint16_t position) override;
    bool CanAddSubUnit(CC_Objects::IHWUnit* unit, IHWTypeInfo* typeInfo, uint16_t position) override;
    bool IsPositionAvailable(CC_Objects::IHWUnit* unit, IHWTypeInfo* typeInfo, uint16_t position) override;

    // ---- Units re-bound to other types: answered by the units ----
    void SetUndefinedHWType(CC_Objects::IHWUnit* unit) override;
    void SetHWTypeRef(CC_Objects::IHWUnit* unit, IHWTypeInfo* typeInfo) override;
    void UnlinkFromHWTypeInfo(CC_Objects::IHWUnit* unit) override;
    void LinkToHWTypeInfo(CC_Objects::IHWUnit* unit) override;
};

// Layers the hardware model's answers on the model registered so far (once; later calls do nothing).
void RegisterHWUnitTypeInfoModel();
