#pragma once
// The external-configuration flags of a hardware unit type; all 0 for a unit without them.

#include <cstdint>

class IHWTypeInfo;

class IHWDExternalConfig {
public:
    virtual ~IHWDExternalConfig() = default;

    virtual uint8_t GetUseExternalSignalInfo(IHWTypeInfo* typeInfo) = 0;
    virtual uint8_t GetShowExternalChannelDescriptionColumn(IHWTypeInfo* typeInfo) = 0;
    // 0 for a simulation clone, which is never configured externally.
    virtual uint8_t GetConfigOnDemand(IHWTypeInfo* typeInfo) = 0;
    virtual uint8_t GetConfigAtDownload(IHWTypeInfo* typeInfo) = 0;
};

class CHWDExternalConfig : public IHWDExternalConfig {
public:
    static IHWDExternalConfig* GetInstance();
    ~CHWDExternalConfig() override = default;

    uint8_t GetUseExternalSignalInfo(IHWTypeInfo* typeInfo) override;
    uint8_t GetShowExternalChannelDescriptionColumn(IHWTypeInfo* typeInfo) override;
    uint8_t GetConfigOnDemand(IHWTypeInfo* typeInfo) override;
    uint8_t GetConfigAtDownload(IHWTypeInfo* typeInfo) override;

private:
    CHWDExternalConfig() = default;
};
