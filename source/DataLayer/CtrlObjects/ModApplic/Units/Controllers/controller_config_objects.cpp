// The controller's references into its configuration object, and the removal of its hardware
// configuration.

#include "source/DataLayer/CtrlObjects/ModApplic/Services/hardware_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"

void ControlSystem::FetchConfigObjects() {
    IHardwareServices& hardware = HardwareServices();
    CCO_ControllerConfig* config = GetControllerConfig();
    fetched_.accessVariables = config != nullptr ? hardware.GetAccessVariables(config) : nullptr;
    fetched_.exportComConfig = config != nullptr ? hardware.GetExportComConfig(config) : nullptr;
    fetched_.taskObject = config != nullptr ? hardware.GetTaskConf(config) : nullptr;
}

void ControlSystem::DeleteHWConfiguration() {
    CCO_ControllerConfig* config = GetControllerConfig();
    if (config == nullptr)
        return;
    // The controller's own pointer must not outlive the configuration it names.
    if (hwConfiguration_ != nullptr &&
        static_cast<void*>(hwConfiguration_) == HardwareServices().GetHWConfiguration(config))
        hwConfiguration_ = nullptr;
    HardwareServices().DeleteHWConfiguration(config);
}
