#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_interface_info.h"

#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

IHWDInterfaceInfo* CHWDInterfaceInfo::GetInstance() {
    static CHWDInterfaceInfo instance;
    return &instance;
}

GUID CHWDInterfaceInfo::GetCLSID(IHWTypeInfo* typeInfo) {
    const HWUnitInfo* unit = GetHWUnitInfo(typeInfo);
    return typeInfo->IsSimulationClone() ? kSimulationCLSID : unit->CLSID_Tav;
}

GUID CHWDInterfaceInfo::GetCtrlCLSID(IHWTypeInfo* typeInfo) {
    const HWUnitInfo* unit = GetHWUnitInfo(typeInfo);
    return typeInfo->IsSimulationClone() ? kSimulationCtrlCLSID : unit->CLSID_Ctrl;
}

uint32_t CHWDInterfaceInfo::GetInterfaceType(IHWTypeInfo* typeInfo) {
    const HWUnitInfo* unit = GetHWUnitInfo(typeInfo);
    if (!typeInfo->IsSimulationClone())
        return unit->Interface;
    return unit->Interface != 0 || unit->ModuleType != 0 ? kCIGInterface : 0;
}

uint32_t CHWDInterfaceInfo::GetIoSysType(IHWTypeInfo* typeInfo) {
    const HWUnitInfo* unit = GetHWUnitInfo(typeInfo);
    if (!typeInfo->IsSimulationClone())
        return unit->IoSysType;
    return unit->IoSysType != 0 ? kCIGIOSysType : 0;
}

uint32_t CHWDInterfaceInfo::GetHWConfig(IHWTypeInfo* typeInfo) {
    const HWUnitInfo* unit = GetHWUnitInfo(typeInfo);
    return typeInfo->IsSimulationClone() ? kHWConfigFail : unit->HWConfig;
}
