#include "source/DataLayer/cc_objects/ControllerConfig/controller_config_services.h"

#include "runtime/base/heap.h"
#include "runtime/base/heap_types.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/hardware_services.h"
#include "source/DataLayer/cc_objects/ControllerConfig/controller_config.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

namespace {

class ControllerConfigServices final : public IHardwareServices {
public:
    void* GetTaskConf(CCO_ControllerConfig* config) override {
        return config != nullptr ? config->GetTaskConfiguration() : nullptr;
    }
    void* GetAccessVariables(CCO_ControllerConfig* config) override {
        return config != nullptr ? config->GetAccessVariables() : nullptr;
    }
    void DeleteHWConfiguration(CCO_ControllerConfig* config) override {
        if (config != nullptr)
            ::DeleteHWConfiguration(*config);
    }

    // The objects the build and the linker keep in the configuration; the export communication list is
    // the configuration's text-pair list.
    void* GetExportComConfig(CCO_ControllerConfig* config) override {
        return config != nullptr ? config->GetTextPairList() : nullptr;
    }
    void SetTaskConf(CCO_ControllerConfig* config, void* tasks) override {
        if (config != nullptr)
            config->SetTaskConfiguration(tasks);
    }
    void SetAccessVariables(CCO_ControllerConfig* config, void* element) override {
        if (config != nullptr)
            config->SetAccessVariables(element);
    }
    void SetExportComConfig(CCO_ControllerConfig* config, void* list) override {
        if (config != nullptr)
            config->SetTextPairList(list);
    }
};

ControllerConfigServices gControllerConfigServices;

} // namespace

void DeleteHWConfiguration(CC_Objects::IControllerConfig& config) {
    CC_Objects::IHWConfiguration* configuration = config.GetHWConfiguration();
    config.SetHWConfiguration(nullptr);
    delete configuration;
}

CC_Objects::IHWUnit* AsHWUnit(void* object) {
    if (object == nullptr)
        return nullptr;
    switch (ElemType(object)) {
    case vCCO_IHWUnit:
        return static_cast<CCO_HWUnit*>(object);
    case vCCO_HWConfiguration:
        return static_cast<CCO_HWConfiguration*>(object)->GetTopHWUnit();
    default:
        return nullptr;
    }
}

void RegisterControllerConfigServices() {
    SetHardwareServices(&gControllerConfigServices);
}
