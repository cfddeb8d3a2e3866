#include "source/ApplicationLayer/OpenInterface/Lookups/oi_hw_unit_paths.h"

#include "runtime/base/hw_address.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Hardware/oi_hw_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWUnit/Facades/ihw_unit.h"

#include <string>

using CC_Objects::IHWUnit;

namespace {

IHWUnit* TopUnitOf(const ControlSystem* controller) {
    CCO_HWConfiguration* configuration =
        controller != nullptr ? const_cast<ControlSystem*>(controller)->GetHWConfiguration() : nullptr;
    return configuration != nullptr ? configuration->GetTopHWUnit() : nullptr;
}

} // namespace

void GetHWUnitAtAddress(ControlSystem* controller, const CHWAddress& address, IHWUnit*& unit,
                        IHWUnit*& parent) {
    unit = nullptr;
    parent = nullptr;
    IHWUnit* top = TopUnitOf(controller);
    if (top == nullptr)
        return;
    unit = top->FindHWUnitByAddress(address);
    if (address.IsEmpty())
        return;
    CHWAddress above(address);
    above.Pop();
    parent = top->FindHWUnitByAddress(above);
}

IHWUnit* FindHWUnitByGuid(IHWUnit* unit, const GUID& guid, bool deep) {
    if (unit == nullptr || guid == GUID{})
        return nullptr;
    const uint32_t count = unit->GetNumberOfChildUnits();
    for (uint32_t i = 0; i < count; ++i) {
        IHWUnit* child = unit->GetChildUnitAtIndex(i);
        if (child == nullptr)
            continue;
        if (deep) {
            if (IHWUnit* found = FindHWUnitByGuid(child, guid, true))
                return found;
        }
        if (child->GetHWUnitGuid() == guid)
            return child;
    }
    return nullptr;
}

CString GetHWUnitAddressText(IHWUnit* unit) {
    if (unit == nullptr)
        return CString();
    CHWAddress address;
    unit->GetHWAddress(address);
    return CString(address.ToString().c_str());
}

CString GetControllerHWUnitPath(IHWUnit& unit) {
    return GetControllerHWUnitPath(unit.GetControlSystem(), unit);
}

CString GetHWUnitNamePath(const ControlSystem* controller, IHWUnit& unit) {
    CString path = controller != nullptr ? const_cast<ControlSystem*>(controller)->GetName() : CString();
    CHWAddress address;
    unit.GetHWAddress(address);
    IHWUnit* top = TopUnitOf(controller);
    CHWAddress prefix;
    for (int level = 0; level < address.Length(); ++level) {
        prefix.Push(address[level]);
        IHWUnit* atLevel = top != nullptr ? top->FindHWUnitByAddress(prefix) : nullptr;
        const CString name = atLevel != nullptr ? atLevel->GetInstanceName() : CString();
        path += ".";
        path += name.IsEmpty() ? CString(std::to_string(address[level]).c_str()) : name;
    }
    return path;
}
