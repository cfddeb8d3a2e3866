#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Controller/controller_model_services.h"

#include "platform/os/hook_ledger.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_unit_info.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/controller_task_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/cc_objects/Base/hw_type_identifier.h"
#include "source/DataLayer/cc_objects/Connections/ihw_control_sys_list.h"
#include "source/DataLayer/cc_objects/ControllerConfig/controller_config.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_type.h"
#include "source/DataLayer/cc_objects/HWUnit/Facades/ihw_unit.h"

namespace TavSourceCodeStorage {

namespace {

constexpr int32_t kNoAccessVariableTable = 5010;

class NoControllerParts final : public ControllerModelServices {
public:
    bool HasControllerConfig(ControlSystem&) override { return false; }
    void SetControllerConfigName(ControlSystem&, const CString&) override {}
    bool HasHWConfiguration(ControlSystem&) override { return false; }
    bool GetControllerTypeName(ControlSystem&, CString& name, int32_t& errorCode) override {
        name.Empty();
        errorCode = 0;
        return false;
    }
    bool GetHWDescriptionGuid(ControlSystem&, GUID& guid) override {
        guid = GUID{};
        return false;
    }
    bool CreateHWConfiguration(ControlSystem&) override { return false; }
    void SetHWDescriptionGuid(ControlSystem&, const GUID&) override {}
    bool GetHWSimulation(ControlSystem&) override { return false; }
    bool SetHWSimulation(ControlSystem&, bool) override { return false; }
    bool GetApplicationStamps(ControlSystem&, const CString&, DateAndTime&, DateAndTime&) override {
        return false;
    }
    void SetApplicationStamps(ControlSystem&, const CString&, const DateAndTime&,
                              const DateAndTime&) override {}
    int32_t RenameAccessVariableTable(ControlSystem&, const CString&) override {
        return kNoAccessVariableTable;
    }
    // The tasks are the build's, through the project model's task services.
    bool HasTaskConfiguration(ControlSystem& controller) override {
        return ControllerTaskServices().HasTaskConfiguration(controller);
    }
    void GetTasks(ControlSystem& controller, std::vector<TaskRefData>& tasks) override {
        tasks.clear();
        IControllerTaskServices& services = ControllerTaskServices();
        for (void* task : services.GetTasks(controller))
            tasks.push_back({services.GetTaskName(task), services.GetTaskGuid(task)});
    }
    bool AddTask(ControlSystem& controller, const CString& name, const GUID& guid) override {
        return ControllerTaskServices().AddStoredTask(controller, name, guid);
    }
    DateAndTime GetTaskStructureStamp(ControlSystem& controller) override {
        const uint64_t stamp = ControllerTaskServices().GetTaskListStamp(controller);
        return {static_cast<int32_t>(static_cast<uint32_t>(stamp)), static_cast<int32_t>(stamp >> 32)};
    }
    void SetTaskStructureStamp(ControlSystem& controller, const DateAndTime& stamp) override {
        ControllerTaskServices().SetTaskListStamp(
            controller, static_cast<uint32_t>(stamp.Date) |
                            (static_cast<uint64_t>(static_cast<uint32_t>(stamp.Time)) << 32));
    }
    bool HasDistributionSettings(ControlSystem&) override { return false; }
    DateAndTime GetDistributionStamp(ControlSystem&) override { return {0, 0}; }
    int32_t GetIntervalTime(ControlSystem&, const CString&, const CString&) override { return 1000; }
    void RecreateDistributionSettings(ControlSystem&) override {}
    void AddDistributionSetting(ControlSystem&, const CString&, const CString&, int32_t) override {}
    void SetDistributionStamp(ControlSystem&, const DateAndTime&) override {}
};

NoControllerParts gNoControllerParts;
ControllerModelServices* gControllerServices = nullptr;

} // namespace

void ControllerModelServices::RenameController(ControlSystem&, const CString&, const CString&) {}

void ControllerModelServices::RemoveTask(ControlSystem& controller, const CString& name) {
    ControllerTaskServices().RemoveTaskByName(controller, name);
}

void ControllerModelServices::MoveTaskToEnd(ControlSystem& controller, const CString& name) {
    ControllerTaskServices().MoveTaskToEnd(controller, name);
}

int32_t ControllerModelServices::GetHWTypeId(HWType& type) {
    IHWTypeInfo* info = type.GetHWTypeInfo();
    if (info == nullptr)
        return 0;
    const HWTypeIdentifier* identifier = CHWDUnitInfo::GetInstance()->GetHWUnitID(info);
    return identifier != nullptr ? static_cast<int32_t>(identifier->GetIntValue()) : 0;
}

bool ControllerModelServices::CreateHWConfiguration(ControlSystem& controller, HWType& type) {
    CCO_HWConfiguration* configuration = CCO_HWConfiguration::CreateHWConfiguration(&type, &controller);
    if (configuration == nullptr)
        return false;
    if (CCO_ControllerConfig* config = controller.GetControllerConfig()) {
        // The configuration object only stores: the one it held would be lost.
        CC_Objects::IHWConfiguration* previous = config->GetHWConfiguration();
        config->SetHWConfiguration(configuration);
        if (previous != configuration)
            delete previous;
    }
    return controller.GetHWConfiguration() != nullptr;
}

bool ControllerModelServices::InsertHWUnitOfType(ControlSystem& controller, uint16_t position, HWType& type) {
    CCO_HWConfiguration* configuration = controller.GetHWConfiguration();
    CC_Objects::IHWUnit* top = configuration != nullptr ? configuration->GetTopHWUnit() : nullptr;
    if (top == nullptr || type.GetHWTypeInfo() == nullptr)
        return false;
    // The same backup position as position: a unit without redundant partner.
    return top->AddHWUnit(position, type.GetHWTypeInfo(), position);
}

void* ControllerModelServices::DetachControlSysEntry(const CString& name) {
    CC_Objects::IHWControlSysList* list = CC_Objects::IHWControlSysList::getInstance();
    CC_Objects::IHWControlSysElement* entry = list->GetHWControlSysElement(name.str());
    if (entry != nullptr)
        list->RemoveHWControlSysElement(entry);
    return entry;
}

void ControllerModelServices::AttachControlSysEntry(void* entry) {
    if (entry != nullptr)
        CC_Objects::IHWControlSysList::getInstance()->AddHWControlSysElement(
            static_cast<CC_Objects::IHWControlSysElement*>(entry));
}

void ControllerModelServices::RenameControlSysEntry(const CString& oldName, const CString& newName) {
    CC_Objects::IHWControlSysList::getInstance()->RenameHWControlSys(oldName.str(), newName.str());
}

void SetControllerModelServices(ControllerModelServices* services) {
    NoteHookSlot("SetControllerModelServices", services != nullptr);
    gControllerServices = services;
}

ControllerModelServices& GetControllerModelServices() {
    return gControllerServices != nullptr ? *gControllerServices : gNoControllerParts;
}

} // namespace TavSourceCodeStorage
