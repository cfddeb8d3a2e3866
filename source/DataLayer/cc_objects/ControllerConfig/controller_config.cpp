#include "source/DataLayer/cc_objects/ControllerConfig/controller_config.h"

#include "platform/os/hook_ledger.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWConfiguration/ihw_configuration.h"

#include <cstdio>
#include <cstring>
#include <exception>

namespace {

ControllerRecordReleasers g_controllerRecordReleasers;

void ReleaseControllerRecord(void (*release)(void*), void*& record) {
    if (record != nullptr && release != nullptr)
        release(record);
    record = nullptr;
}

} // namespace

void SetControllerRecordReleasers(const ControllerRecordReleasers& releasers) {
    NoteHookSlot("SetControllerRecordReleasers", true);
    g_controllerRecordReleasers = releasers;
}

CCO_ControllerConfig::~CCO_ControllerConfig() {
    try {
        Release();
    } catch (...) {
        std::printf("E: %s(): Unexpected exception.\n", "CCO_ControllerConfig::~CCO_ControllerConfig");
    }
}

void CCO_ControllerConfig::Release() {
    DeleteString(&controllerName_);
    DeleteString(&secondText_);
    controller_ = nullptr;
    CC_Objects::IHWConfiguration* configuration = hwConfiguration_;
    hwConfiguration_ = nullptr;
    delete configuration;
    ReleaseControllerRecord(g_controllerRecordReleasers.freeAccessVariables, accessVariables_);
    ReleaseControllerRecord(g_controllerRecordReleasers.freeTaskConfiguration, taskConfiguration_);
    ReleaseControllerRecord(g_controllerRecordReleasers.freeTextPairList, textPairList_);
    ReleaseControllerRecord(g_controllerRecordReleasers.freeCommonControllerSettings, commonSettings_);
}

void CCO_ControllerConfig::SetControllerName(const CountedString* name) {
    DeleteString(&controllerName_);
    if (name != nullptr)
        controllerName_ = DuplicateString(0, name);
}

void CCO_ControllerConfig::SetSecondText(const CountedString* text) {
    DeleteString(&secondText_);
    if (text != nullptr)
        secondText_ = DuplicateString(0, text);
}

void CCO_ControllerConfig::GetSettingsRecord(uint8_t (&record)[CC_Objects::kControllerSettingsRecordSize]) {
    std::memcpy(record, settingsRecord_, sizeof settingsRecord_);
}

void CCO_ControllerConfig::SetSettingsRecord(
    const uint8_t (&record)[CC_Objects::kControllerSettingsRecordSize]) {
    std::memcpy(settingsRecord_, record, sizeof settingsRecord_);
}

CCO_ControllerConfig* CreateControllerConfig(const CountedString* name, const CountedString* secondText,
                                             ControlSystem* controller) {
    auto* config = new CCO_ControllerConfig();
    config->SetControllerName(name);
    config->SetSecondText(secondText);
    config->SetControlSystem(controller);
    return config;
}

CCO_HWConfiguration* HWConfigurationOf(CCO_ControllerConfig* config) {
    if (config == nullptr)
        return nullptr;
    if (CC_Objects::IHWConfiguration* configuration = config->GetHWConfiguration())
        return static_cast<CCO_HWConfiguration*>(configuration);
    ControlSystem* controller = config->GetControlSystem();
    return controller != nullptr ? controller->GetHWConfiguration() : nullptr;
}

CCO_HWConfiguration* HWConfigurationOf(const ControlSystem& controller) {
    if (CCO_ControllerConfig* config = controller.GetControllerConfig())
        if (CC_Objects::IHWConfiguration* configuration = config->GetHWConfiguration())
            return static_cast<CCO_HWConfiguration*>(configuration);
    return controller.GetHWConfiguration();
}
