#pragma once
// The container a controller creates in its constructor: it owns the controller's hardware configuration
// and its other configuration records.

#include "source/DataLayer/cc_objects/ControllerConfig/icontroller_config.h"

class CCO_HWConfiguration;

// How the subsystems that own the other records release them; each is called only for a record present.
struct ControllerRecordReleasers {
    void (*freeAccessVariables)(void* record) = nullptr;
    void (*freeTaskConfiguration)(void* record) = nullptr;
    void (*freeTextPairList)(void* record) = nullptr;
    void (*freeCommonControllerSettings)(void* record) = nullptr;
};
void SetControllerRecordReleasers(const ControllerRecordReleasers& releasers);

class CCO_ControllerConfig : public CC_Objects::IControllerConfig {
public:
    CCO_ControllerConfig() = default;
    ~CCO_ControllerConfig() override;
    CCO_ControllerConfig(const CCO_ControllerConfig&) = delete;
    CCO_ControllerConfig& operator=(const CCO_ControllerConfig&) = delete;

    pString GetControllerName() override { return controllerName_; }
    void SetControllerName(const CountedString* name) override;
    pString GetSecondText() override { return secondText_; }
    void SetSecondText(const CountedString* text) override;
    bool GetFlag() override { return flag_; }
    void SetFlag(bool flag) override { flag_ = flag; }
    ControlSystem* GetControlSystem() override { return controller_; }
    void SetControlSystem(ControlSystem* controller) override { controller_ = controller; }
    CC_Objects::IHWConfiguration* GetHWConfiguration() override { return hwConfiguration_; }
    void SetHWConfiguration(CC_Objects::IHWConfiguration* configuration) override {
        hwConfiguration_ = configuration;
    }
    void* GetAccessVariables() override { return accessVariables_; }
    void SetAccessVariables(void* record) override { accessVariables_ = record; }
    void* GetTaskConfiguration() override { return taskConfiguration_; }
    void SetTaskConfiguration(void* record) override { taskConfiguration_ = record; }
    void* GetTextPairList() override { return textPairList_; }
    void SetTextPairList(void* record) override { textPairList_ = record; }
    void* GetCommonControllerSettings() override { return commonSettings_; }
    void SetCommonControllerSettings(void* record) override { commonSettings_ = record; }
    void GetSettingsRecord(uint8_t (&record)[CC_Objects::kControllerSettingsRecordSize]) override;
    void SetSettingsRecord(const uint8_t (&record)[CC_Objects::kControllerSettingsRecordSize]) override;

private:
    void Release();

    pString controllerName_ = nullptr;
    pString secondText_ = nullptr;
    bool flag_ = false;
    ControlSystem* controller_ = nullptr;
    CC_Objects::IHWConfiguration* hwConfiguration_ = nullptr;
    void* accessVariables_ = nullptr;
    void* taskConfiguration_ = nullptr;
    void* textPairList_ = nullptr;
    void* commonSettings_ = nullptr;
    uint8_t settingsRecord_[CC_Objects::kControllerSettingsRecordSize] = {};
};

// The controller's hardware configuration: its configuration object's, else the one the controller
// holds itself; null without either.
CCO_HWConfiguration* HWConfigurationOf(CCO_ControllerConfig* config);
CCO_HWConfiguration* HWConfigurationOf(const ControlSystem& controller);

CCO_ControllerConfig* CreateControllerConfig(const CountedString* name, const CountedString* secondText,
                                             ControlSystem* controller);
