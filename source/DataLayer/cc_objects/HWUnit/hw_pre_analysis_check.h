#pragma once
// The check of a controller's hardware tree before a download: each unit against the rules of its type
// and of its parent's type, its redundancy settings, the positions, instance limits and instance names
// of its children and the structure of the top unit. Every violation becomes a hardware message in the
// controller's message buckets; nothing in the model changes.

#include "source/DataLayer/cc_objects/HWUnit/Facades/hw_unit_visitors.h"

#include <cstdint>

class CString;
class IHWTypeInfo;

namespace CC_Objects {

class PreAnalysisCheck : public CCO_HWUnitVisitor {
public:
    bool Visit(IHWUnit* unit) override;

private:
    // The message on unit, with its address text first and the check's text (or none) second.
    void Report(IHWUnit* unit, int32_t code, const CString* text);
    void Report(IHWUnit* unit, int32_t code, uint32_t number);
    void CheckRedundancy(IHWUnit* unit, IHWTypeInfo* type, IHWUnit* parent);
    void CheckRequiredSubUnits(IHWUnit* unit, IHWTypeInfo* type);
    void CheckChildPositions(IHWUnit* unit);
    void CheckInstanceLimits(IHWUnit* unit, IHWTypeInfo* type);
    void CheckSiblingPositions(IHWUnit* unit);
    void CheckIOSystemNesting(IHWUnit* unit, IHWTypeInfo* type);
    void CheckInstanceNames(IHWUnit* unit);
    void CheckTopUnit(IHWUnit* unit);
};

} // namespace CC_Objects
