#include "source/DataLayer/cc_objects/ControllerConfig/controller_config_services.h"

#include "runtime/base/heap.h"
#include "runtime/base/heap_types.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/hardware_services.h"
#include "source/DataLayer/cc_objects/ControllerConfig/controller_config.h"
#include "source/DataLayer/cc_objects/ControllerConfig/controller_config_answers.h"
#include "source/DataLayer/cc_objects/ControllerConfig/hw_library_answers.h"
#include "source/DataLayer/cc_objects/ControllerConfig/unit_channel_services.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

namespace {

class ControllerConfigServices final : public IHardwareServices {
public:
    // ---- The controller's hardware configuration as a whole, and units' reservation and marker ----
    void* GetHWConfiguration(CCO_ControllerConfig* config) override {
        return ControllerConfigAnswers::GetHWConfiguration(config);
    }
    void* GetHWVarConnections(CCO_ControllerConfig* config) override {
        return ControllerConfigAnswers::GetHWVarConnections(config);
    }
    int32_t GetConfigurationHWTypeId(void* configuration) override {
        return ControllerConfigAnswers::GetConfigurationHWTypeId(configuration);
    }
    int32_t GetConfigurationStateFlag(void* configuration) override {
        return ControllerConfigAnswers::GetConfigurationStateFlag(configuration);
    }
    void SetConfigurationAddress(void* configuration, const CString& address) override {
        ControllerConfigAnswers::SetConfigurationAddress(configuration, address);
    }
    bool GetFirmwareSystemVersion(ControlSystem& controller, CVersion& version) override {
        return ControllerConfigAnswers::GetFirmwareSystemVersion(controller, version);
    }
    bool IsUnitReservedByOtherUser(void* unit) override {
        return ControllerConfigAnswers::IsUnitReservedByOtherUser(unit);
    }
    bool HasTypeMarker(void* unit) override { return ControllerConfigAnswers::HasTypeMarker(unit); }
    // The runtime element of the hardware interface keeps neither a controller nor a type id or state
    // flag, and no settings object exists yet: GetRuntimeElementHWTypeId, GetRuntimeElementStateFlag,
    // RegisterControllerWithElement and MoveSettingsBuffer keep the answers of an absent model.

    // ---- The hardware units, their channels and the controller's variable connections ----
    void* GetTopHWUnit(CCO_ControllerConfig* config) override {
        return UnitChannelServices::GetTopUnit(config);
    }
    void* FirstChildUnit(void* unit) override { return UnitChannelServices::FirstChild(unit); }
    void* NextSiblingUnit(void* unit) override { return UnitChannelServices::NextSibling(unit); }
    int32_t GetUnitTypeId(void* unit) override { return UnitChannelServices::GetTypeId(unit); }
    bool IsLinkedToHWType(void* unit) override { return UnitChannelServices::IsLinkedToType(unit); }
    bool HasHWTypeObject(void* unit) override { return UnitChannelServices::HasTypeObject(unit); }
    bool GetUnitTypeLibraryVersion(void* unit, CVersion& version) override {
        return UnitChannelServices::GetTypeLibraryVersion(unit, version);
    }
    std::vector<Channel> GetChannels(void* unit) override { return UnitChannelServices::GetChannels(unit); }
    std::vector<VarConnection> FindVarConnections(ControlSystem& controller,
                                                  const CString& address) override {
        return UnitChannelServices::FindConnections(controller, address);
    }
    void DeleteVarConnections(ControlSystem& controller, const CString& logicalAddress) override {
        UnitChannelServices::DeleteConnections(controller, logicalAddress);
    }
    void AddVarConnection(ControlSystem& controller, const CString& address,
                          const VarConnection& connection) override {
        UnitChannelServices::AddConnection(controller, address, connection);
    }
    void SetChannelRange(void* unit, int32_t channel, double high, double low,
                         const CString& unitText) override {
        UnitChannelServices::SetChannelRange(unit, channel, high, low, unitText);
    }
    bool IsChannelInverted(void* unit, int32_t channel) override {
        return UnitChannelServices::IsChannelInverted(unit, channel);
    }
    int32_t SetChannelInverted(void* unit, int32_t channel, bool inverted) override {
        return UnitChannelServices::SetChannelInverted(unit, channel, inverted);
    }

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

    // ---- Hardware library elements, the checksum walk and the protocol-handler walk ----
    GUID GetHWTypeGUID(const void* type) override { return HWLibraryAnswers::GetTypeGuid(type); }
    CString GetElementName(const void* element) override { return HWLibraryAnswers::GetElementName(element); }
    bool IsHWTypeUsedIn(const void* type, void* configuration) override {
        return HWLibraryAnswers::IsTypeUsedIn(type, configuration);
    }
    void ConnectUnitsToHWTypes(ControlSystem& controller, HWLibraryUnit& library, bool,
                               std::vector<void*>* connected) override {
        HWLibraryAnswers::ConnectUnits(controller, library, connected);
    }
    bool PassesConfigurationTest(void* unit) override {
        return HWLibraryAnswers::PassesConfigurationTest(unit);
    }
    bool AsksForExtConfigData(void* unit) override { return HWLibraryAnswers::AsksForExtConfigData(unit); }
    int32_t GetComparedUnitTypeId(void* unit) override { return HWLibraryAnswers::GetComparedTypeId(unit); }
    int32_t QueryExtConfigData(void* unit, uint32_t* value) override {
        return HWLibraryAnswers::QueryExtConfigData(unit, value);
    }
    void StoreExtConfigData(void* unit, uint32_t value) override {
        HWLibraryAnswers::StoreExtConfigData(unit, value);
    }
    CString GetUnitAddressText(void* unit) override { return HWLibraryAnswers::GetAddressText(unit); }
    bool MarksForSettingsUpdate(void* unit) override {
        return HWLibraryAnswers::MarksForSettingsUpdate(unit);
    }
    int32_t UpdateHandlerSettings(void* unit) override {
        return HWLibraryAnswers::UpdateHandlerSettings(unit);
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
