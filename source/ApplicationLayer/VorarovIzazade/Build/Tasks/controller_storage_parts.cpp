#include "source/ApplicationLayer/VorarovIzazade/Build/Tasks/controller_storage_parts.h"

#include "runtime/base/pstring.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Controller/controller_model_services.h"
#include "source/ApplicationLayer/VorarovIzazade/Link/AccessVariables/access_variable_data.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/controller_task_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/cc_objects/Connections/hw_control_sys_list.h"
#include "source/DataLayer/cc_objects/Connections/ihw_control_sys_list.h"
#include "source/DataLayer/cc_objects/Connections/ihw_var_conn_application.h"
#include "source/DataLayer/cc_objects/ControllerConfig/controller_config.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWConfiguration/ihw_control_sys_element.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

namespace {

using TavSourceCodeStorage::DateAndTime;
using TavSourceCodeStorage::TaskRefData;

constexpr int32_t kNoAccessVariableTable = 5010;
constexpr int32_t kNoAccessVariableName = 1002;
constexpr int32_t kTypeNameCapacity = 100;

CCO_HWUnit* TopUnitOf(ControlSystem& controller) {
    CCO_HWConfiguration* configuration = HWConfigurationOf(controller);
    return configuration != nullptr ? CCO_HWUnit::From(configuration->GetTopHWUnit()) : nullptr;
}

CC_Objects::IHWVarConnApplication* ApplicationEntry(ControlSystem& controller, const CString& application) {
    CC_Objects::IHWControlSysElement* element =
        CC_Objects::IHWControlSysList::getInstance()->GetHWControlSysElement(controller.GetName().str());
    return element != nullptr ? element->GetVarConnApplication(application.str()) : nullptr;
}

class StorageParts final : public TavSourceCodeStorage::ControllerModelServices {
public:
    // ---- Hardware and controller configuration ----
    bool HasControllerConfig(ControlSystem& controller) override {
        return controller.GetControllerConfig() != nullptr;
    }
    void SetControllerConfigName(ControlSystem& controller, const CString& name) override {
        CCO_ControllerConfig* config = controller.GetControllerConfig();
        if (config == nullptr)
            return;
        pString text = __CreateString(0, name.GetString());
        config->SetControllerName(text);
        DeleteString(&text);
    }
    bool HasHWConfiguration(ControlSystem& controller) override {
        return HWConfigurationOf(controller) != nullptr;
    }
    bool GetControllerTypeName(ControlSystem& controller, CString& name, int32_t& errorCode) override {
        name.Empty();
        errorCode = 0;
        CCO_HWConfiguration* configuration = HWConfigurationOf(controller);
        if (configuration == nullptr)
            return false;
        pString text = __NewString(0, kTypeNameCapacity);
        errorCode = static_cast<int32_t>(configuration->GetTopHWTypeDescription(text));
        if (errorCode == 0)
            name = CString(StringTextPtr(text), StringLength(text));
        DeleteString(&text);
        return errorCode == 0;
    }
    // A top unit that holds no description identity yet is described by its own document, which the
    // storage keeps under the unit's identity.
    bool GetHWDescriptionGuid(ControlSystem& controller, GUID& guid) override {
        guid = GUID{};
        CCO_HWUnit* top = TopUnitOf(controller);
        if (top == nullptr)
            return false;
        guid = top->GetHWDescriptionGuid();
        if (guid == GUID{})
            guid = top->GetHWUnitGuid();
        return guid != GUID{};
    }
    // The configuration the stored hardware units are read into: a default top unit until its
    // document gives it its type.
    bool CreateHWConfiguration(ControlSystem& controller) override {
        CCO_HWConfiguration* configuration = CCO_HWConfiguration::CreateEmptyHWConfiguration(&controller);
        if (configuration == nullptr)
            return false;
        if (CCO_ControllerConfig* config = controller.GetControllerConfig()) {
            CC_Objects::IHWConfiguration* previous = config->GetHWConfiguration();
            config->SetHWConfiguration(configuration);
            if (previous != configuration)
                delete previous;
        }
        return HWConfigurationOf(controller) != nullptr;
    }
    // The description is the top unit's own document: the unit takes its identity, under which the
    // storage finds the document and the units stored below it.
    void SetHWDescriptionGuid(ControlSystem& controller, const GUID& guid) override {
        CCO_HWUnit* top = TopUnitOf(controller);
        if (top == nullptr)
            return;
        top->SetHWDescriptionGuid(guid);
        if (guid != GUID{})
            top->SetHWUnitGuid(guid);
    }
    bool GetHWSimulation(ControlSystem& controller) override { return controller.GetHWConfigStateFlag() != 0; }
    bool SetHWSimulation(ControlSystem& controller, bool on) override {
        CCO_HWConfiguration* configuration = HWConfigurationOf(controller);
        if (configuration == nullptr || configuration->GetTopHWUnit() == nullptr)
            return false;
        if (configuration->GetSimulationFlag() == on)
            return true;
        return configuration->SetSimulationFlag(on);
    }
    bool GetApplicationStamps(ControlSystem& controller, const CString& application, DateAndTime& varConn,
                              DateAndTime& analogAttributes) override {
        CC_Objects::IHWVarConnApplication* entry = ApplicationEntry(controller, application);
        if (entry == nullptr)
            return false;
        varConn = entry->GetVarConnTS().m_ChangeTime;
        analogAttributes = entry->GetAnalogAttributesTS().m_ChangeTime;
        return true;
    }
    void SetApplicationStamps(ControlSystem& controller, const CString& application, const DateAndTime& varConn,
                              const DateAndTime& analogAttributes) override {
        CC_Objects::WriteVarConApplicationStamps(
            controller.GetName(), application,
            TimeValue{static_cast<uint32_t>(varConn.Date), static_cast<uint32_t>(varConn.Time)},
            TimeValue{static_cast<uint32_t>(analogAttributes.Date), static_cast<uint32_t>(analogAttributes.Time)});
    }

    // ---- Access variables ----
    int32_t RenameAccessVariableTable(ControlSystem& controller, const CString& name) override {
        CCO_ControllerConfig* config = controller.GetControllerConfig();
        auto* table = config != nullptr ? static_cast<AccessVariableData*>(config->GetAccessVariables()) : nullptr;
        if (table == nullptr)
            return kNoAccessVariableTable;
        if (name.IsEmpty())
            return kNoAccessVariableName;
        table->SetControllerName(name);
        return 0;
    }

    // ---- Tasks: the build's task model, through the project model's task services ----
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

    // ---- Distribution settings: the distribution is not built, so a controller has none ----
    bool HasDistributionSettings(ControlSystem&) override { return false; }
    DateAndTime GetDistributionStamp(ControlSystem&) override { return {0, 0}; }
    int32_t GetIntervalTime(ControlSystem&, const CString&, const CString&) override { return 1000; }
    void RecreateDistributionSettings(ControlSystem&) override {}
    void AddDistributionSetting(ControlSystem&, const CString&, const CString&, int32_t) override {}
    void SetDistributionStamp(ControlSystem&, const DateAndTime&) override {}

    // ---- A renamed controller: its entry in the hardware control-system list follows ----
    void RenameController(ControlSystem&, const CString& oldName, const CString& newName) override {
        RenameControlSysEntry(oldName, newName);
    }
};

StorageParts gStorageParts;

} // namespace

TavSourceCodeStorage::ControllerModelServices& ControllerStorageParts() {
    return gStorageParts;
}

void RegisterControllerPartsWithStorage() {
    TavSourceCodeStorage::SetControllerModelServices(&gStorageParts);
}

void ReleaseControllerPartsFromStorage(int32_t) {
    TavSourceCodeStorage::SetControllerModelServices(nullptr);
}
