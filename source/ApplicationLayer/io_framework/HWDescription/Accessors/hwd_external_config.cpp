#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_external_config.h"

#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

namespace {

const HWExtConfigInfo* FlagsOf(IHWTypeInfo* typeInfo) {
    return GetHWUnitInfo(typeInfo)->puHWExtConfigInfo;
}

} // namespace

IHWDExternalConfig* CHWDExternalConfig::GetInstance() {
    static CHWDExternalConfig instance;
    return &instance;
}

uint8_t CHWDExternalConfig::GetUseExternalSignalInfo(IHWTypeInfo* typeInfo) {
    const HWExtConfigInfo* flags = FlagsOf(typeInfo);
    return flags != nullptr ? flags->UseExternalSignalInfo : 0;
}

uint8_t CHWDExternalConfig::GetShowExternalChannelDescriptionColumn(IHWTypeInfo* typeInfo) {
    const HWExtConfigInfo* flags = FlagsOf(typeInfo);
    return flags != nullptr ? flags->ShowExternalChannelDescriptionColumn : 0;
}

uint8_t CHWDExternalConfig::GetConfigOnDemand(IHWTypeInfo* typeInfo) {
    if (typeInfo != nullptr && typeInfo->IsSimulationClone())
        return 0;
    const HWExtConfigInfo* flags = FlagsOf(typeInfo);
    return flags != nullptr ? flags->ConfigOnDemand : 0;
}

uint8_t CHWDExternalConfig::GetConfigAtDownload(IHWTypeInfo* typeInfo) {
    if (typeInfo != nullptr && typeInfo->IsSimulationClone())
        return 0;
    const HWExtConfigInfo* flags = FlagsOf(typeInfo);
    return flags != nullptr ? flags->ConfigAtDownload : 0;
}
