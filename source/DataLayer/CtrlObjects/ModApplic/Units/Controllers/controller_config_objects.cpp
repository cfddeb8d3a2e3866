// The controller's references into its configuration object, the objects other layers keep in it, and
// the removal of its hardware configuration.

#include "source/DataLayer/CtrlObjects/ModApplic/Controllers/download_parts.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/controller_object_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/hardware_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"

namespace {

constexpr int32_t kHWTypeDataKind = 1;

void CollectUnitTypeData(IHardwareServices& hardware, void* unit, std::vector<uint8_t>& data) {
    std::vector<uint8_t> record;
    if (hardware.IsLinkedToHWType(unit) && hardware.GetHWTypeDataRecord(unit, kHWTypeDataKind, record))
        data.insert(data.end(), record.begin(), record.end());
    for (void* child = hardware.FirstChildUnit(unit); child != nullptr;
         child = hardware.NextSiblingUnit(child))
        CollectUnitTypeData(hardware, child, data);
}

} // namespace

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

void ControlSystem::CreateTaskAndAccessObjects() {
    IControllerObjectServices& objects = ControllerObjectServices();
    IHardwareServices& hardware = HardwareServices();
    CCO_ControllerConfig* config = GetControllerConfig();
    void* tasks = objects.CreateTaskControlSys(*this);
    if (config != nullptr)
        hardware.SetTaskConf(config, tasks);
    // A second controller of the same name finds the element taken; that is not reported.
    int32_t status = 0;
    void* access = objects.CreateAccessVariableElement(GetName(), status);
    if (config != nullptr)
        hardware.SetAccessVariables(config, access);
    else if (access != nullptr)
        // Nothing would hold it, and its name would stay taken for the next controller.
        objects.Release(ControllerObjectKind::AccessVariables, access);
}

void* ControlSystem::RecreateExportComConfig() {
    CCO_ControllerConfig* config = GetControllerConfig();
    if (config == nullptr)
        return nullptr;
    IHardwareServices& hardware = HardwareServices();
    IControllerObjectServices& objects = ControllerObjectServices();
    if (void* old = hardware.GetExportComConfig(config)) {
        hardware.SetExportComConfig(config, nullptr);
        if (fetched_.exportComConfig == old)
            fetched_.exportComConfig = nullptr;
        objects.Release(ControllerObjectKind::ExportComConfig, old);
    }
    void* fresh = objects.CreateExportComConfig(*this);
    hardware.SetExportComConfig(config, fresh);
    return fresh;
}

void ControlSystem::ReleaseConfigObjects() {
    IDownloadPartServices& services = DownloadPartServices();
    if (downloadParts_.taskConfiguration != nullptr)
        services.ReleaseTaskConfiguration(downloadParts_.taskConfiguration);
    if (downloadParts_.variableAccess != nullptr)
        services.ReleaseVariableAccess(downloadParts_.variableAccess);
    if (downloadParts_.furtherPart != nullptr)
        services.ReleaseFurtherPart(downloadParts_.furtherPart);
}

void ControlSystem::ClearBuildObjects() {
    IControllerObjectServices& objects = ControllerObjectServices();
    if (commonSettings_ != nullptr)
        objects.Release(ControllerObjectKind::CommonControllerSettings, commonSettings_);
    commonSettings_ = nullptr;
    if (hwRecord_ != nullptr)
        objects.Release(ControllerObjectKind::HWDescription, hwRecord_);
    hwRecord_ = nullptr;
    extConfigCrc_ = 0;
}

void ControlSystem::CollectHWTypeData(std::vector<uint8_t>& data) const {
    data.clear();
    IHardwareServices& hardware = HardwareServices();
    CCO_ControllerConfig* config = GetControllerConfig();
    void* top = config != nullptr ? hardware.GetTopHWUnit(config) : nullptr;
    if (top != nullptr)
        CollectUnitTypeData(hardware, top, data);
}
