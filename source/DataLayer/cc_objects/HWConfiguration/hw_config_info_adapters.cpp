#include "source/DataLayer/cc_objects/HWConfiguration/hw_config_info_adapters.h"

#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_configuration_info.h"

HWConfigInfo* GetConfigInfoDescription(IHWDConfigurationInfo& info, IHWTypeInfo* type, uint32_t selector) {
    return info.GetConfigInfo(type, selector != 0);
}

void GetConfigInfoPair(IHWDConfigurationInfo& info, HWConfigInfo* config, uint16_t& first,
                       uint32_t firstSelector, uint16_t& second, uint32_t secondSelector) {
    first = static_cast<uint16_t>(info.GetNrOfInitialValues(config, firstSelector));
    second = static_cast<uint16_t>(info.GetNrOfInitialValues(config, secondSelector));
}

void GetConfigInfoSizes(IHWDConfigurationInfo& info, HWConfigInfo* config, uint16_t& moduleKey,
                        int32_t& inAreaType, uint16_t& inAreaSize, int32_t& outAreaType,
                        uint16_t& outAreaSize) {
    moduleKey = info.GetModuleKey(config);
    inAreaType = info.GetInAreaType(config);
    inAreaSize = info.GetInAreaSize(config);
    outAreaType = info.GetOutAreaType(config);
    outAreaSize = info.GetOutAreaSize(config);
}

uint32_t GetConfigInfoTables(IHWDConfigurationInfo& info, HWConfigInfo* config, uint32_t count, uint32_t kind,
                             uint16_t* values, void* extra) {
    const bool words = kind <= kConfWordValues;
    if (!words && kind > kConfByteValues)
        return kConfigInfoUnknownKind;
    uint32_t result = 0;
    auto keep = [&result](uint32_t status) {
        if (result == 0)
            result = status;
    };
    for (uint32_t index = 0; index < count; ++index) {
        if (words) {
            keep(info.GetWordInitialValue(config, index, kind, values[index]));
            if (extra != nullptr)
                keep(info.GetWordOffset(config, index, kind, static_cast<uint16_t*>(extra)[index]));
        } else {
            keep(info.GetByteOffset(config, index, kind, values[index]));
            if (extra != nullptr)
                keep(info.GetByteInitialValue(config, index, kind, static_cast<uint8_t*>(extra)[index]));
        }
    }
    return result;
}

HWConfigInfo* GetConfigInfoDescription(IHWTypeInfo* type, uint32_t selector) {
    return GetConfigInfoDescription(*CHWDConfigurationInfo::GetInstance(), type, selector);
}

void GetConfigInfoPair(HWConfigInfo* config, uint16_t& first, uint32_t firstSelector, uint16_t& second,
                       uint32_t secondSelector) {
    GetConfigInfoPair(*CHWDConfigurationInfo::GetInstance(), config, first, firstSelector, second,
                      secondSelector);
}

void GetConfigInfoSizes(HWConfigInfo* config, uint16_t& moduleKey, int32_t& inAreaType, uint16_t& inAreaSize,
                        int32_t& outAreaType, uint16_t& outAreaSize) {
    GetConfigInfoSizes(*CHWDConfigurationInfo::GetInstance(), config, moduleKey, inAreaType, inAreaSize,
                       outAreaType, outAreaSize);
}

uint32_t GetConfigInfoTables(HWConfigInfo* config, uint32_t count, uint32_t kind, uint16_t* values,
                             void* extra) {
    return GetConfigInfoTables(*CHWDConfigurationInfo::GetInstance(), config, count, kind, values, extra);
}
