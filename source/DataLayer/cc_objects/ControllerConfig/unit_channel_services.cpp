#include "source/DataLayer/cc_objects/ControllerConfig/unit_channel_services.h"

#include "runtime/base/cstring.h"
#include "runtime/base/hw_address.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_channels.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_model.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/version.h"
#include "source/DataLayer/cc_objects/Base/hw_type_identifier.h"
#include "source/DataLayer/cc_objects/Connections/hash_element.h"
#include "source/DataLayer/cc_objects/Connections/hw_control_sys_list.h"
#include "source/DataLayer/cc_objects/Connections/hw_var_connection.h"
#include "source/DataLayer/cc_objects/Connections/var_connection_operations.h"
#include "source/DataLayer/cc_objects/ControllerConfig/controller_config.h"
#include "source/DataLayer/cc_objects/ControllerConfig/controller_config_services.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit_result_codes.h"

#include <string>

namespace {

using CC_Objects::IHWUnit;
using CC_Objects::IHWVarConnection;

CCO_HWUnit* Unit(void* object) {
    return CCO_HWUnit::From(AsHWUnit(object));
}

void* AsObject(IHWUnit* unit) {
    return static_cast<void*>(CCO_HWUnit::From(unit));
}

bool IsRealKind(uint32_t kind) {
    return kind == kChannelRealIn || kind == kChannelRealOut;
}

IHWTypeInfo* DefinedType(CCO_HWUnit* unit) {
    return unit != nullptr ? unit->GetDefinedHWTypeInfo() : nullptr;
}

HWChannelInfo* ChannelRecord(CCO_HWUnit* unit, int32_t channel) {
    IHWTypeInfo* type = DefinedType(unit);
    if (type == nullptr || channel < 0 || channel > 0xFFFF)
        return nullptr;
    return CHWDChannels::GetInstance()->GetChannelByNumber(type, static_cast<uint16_t>(channel));
}

// Whether the channel the address names, on the unit the rest of it names, is a real channel.
bool IsRealChannelAt(const ControlSystem& controller, const CString& address) {
    CCO_HWConfiguration* configuration = HWConfigurationOf(controller);
    CHWAddress unitAddress(address.str());
    if (configuration == nullptr || unitAddress.IsEmpty())
        return false;
    const uint16_t number = unitAddress.Pop();
    HWChannelInfo* channel =
        ChannelRecord(CCO_HWUnit::From(configuration->GetHWUnitByAddress(unitAddress)), number);
    return channel != nullptr && IsRealKind(CHWDChannels::GetInstance()->GetDataType(channel));
}

std::vector<IHWVarConnection*> ConnectionsAt(const ControlSystem& controller, const CString& address) {
    std::vector<IHWVarConnection*> connections;
    CC_Objects::ConnectionTable* table = nullptr;
    CC_Objects::CCO_HWControlSysList::Instance()->GetChannelTable(controller.GetName().str(), table);
    if (table == nullptr)
        return connections;
    for (CC_Objects::HashElement* element = table->Find(address.str()); element != nullptr;
         element = element->GetNextWithSameKey())
        connections.push_back(element->GetConnection());
    return connections;
}

} // namespace

namespace UnitChannelServices {

void* GetTopUnit(CCO_ControllerConfig* config) {
    CCO_HWConfiguration* configuration = HWConfigurationOf(config);
    return configuration != nullptr ? AsObject(configuration->GetTopHWUnit()) : nullptr;
}

void* FirstChild(void* unit) {
    CCO_HWUnit* parent = Unit(unit);
    return parent != nullptr ? AsObject(parent->GetChildUnitAtIndex(0)) : nullptr;
}

void* NextSibling(void* unit) {
    CCO_HWUnit* child = Unit(unit);
    IHWUnit* sibling = nullptr;
    if (child != nullptr)
        child->GetNextSiblingUnit(&sibling);
    return AsObject(sibling);
}

int32_t GetTypeId(void* unit) {
    CCO_HWUnit* hwUnit = Unit(unit);
    const HWTypeIdentifier* identifier = hwUnit != nullptr ? hwUnit->GetHWTypeIdentifier() : nullptr;
    return identifier != nullptr ? static_cast<int32_t>(identifier->GetIntValue()) : 0;
}

bool IsLinkedToType(void* unit) {
    return DefinedType(Unit(unit)) != nullptr;
}

bool HasTypeObject(void* unit) {
    IHWTypeInfo* type = DefinedType(Unit(unit));
    return type != nullptr && type->GetHWType() != nullptr;
}

bool GetTypeLibraryVersion(void* unit, CVersion& version) {
    IHWTypeInfo* type = DefinedType(Unit(unit));
    HWType* typeObject = type != nullptr ? type->GetHWType() : nullptr;
    if (typeObject == nullptr)
        return false;
    IHWTypeInfoModel& model = HWTypeInfoModel();
    HWLibraryUnit* library = model.GetHWLibrary(typeObject);
    if (library == nullptr)
        return false;
    int32_t major = 0, minor = 0, build = 0;
    model.GetLibraryVersion(library, major, minor, build);
    version.Set(major, minor, build);
    return true;
}

std::vector<IHardwareServices::Channel> GetChannels(void* unit) {
    std::vector<IHardwareServices::Channel> result;
    CCO_HWUnit* hwUnit = Unit(unit);
    IHWTypeInfo* type = DefinedType(hwUnit);
    if (type == nullptr)
        return result;
    IHWDChannels* channels = CHWDChannels::GetInstance();
    for (HWChannelInfo* channel = channels->GetFirstChannel(type); channel != nullptr;
         channel = channels->GetNextChannel(channel)) {
        IHardwareServices::Channel entry;
        entry.number = channels->GetChannelNumber(channel);
        entry.ioType = static_cast<int32_t>(channels->GetDataType(channel));
        entry.skip = channels->IsHidden(channel) != 0;
        // The channel's logical address is the unit's physical one with the channel number: both
        // texts name the same table key.
        CHWAddress address;
        hwUnit->GetChannelLogicalHWAddress(channel, address);
        entry.logicalAddress = address.ToString().c_str();
        entry.address = entry.logicalAddress;
        result.push_back(entry);
    }
    return result;
}

std::vector<IHardwareServices::VarConnection> FindConnections(const ControlSystem& controller,
                                                              const CString& address) {
    std::vector<IHardwareServices::VarConnection> result;
    for (IHWVarConnection* connection : ConnectionsAt(controller, address)) {
        IHardwareServices::VarConnection entry;
        entry.application = connection->GetApplicationName().c_str();
        entry.variable = connection->GetVariableName().c_str();
        bool reversed = false;
        float max = 0.0F, min = 0.0F;
        int32_t fraction = 0;
        std::string unitText;
        if (connection->GetAttributes(reversed, max, min, fraction, unitText)) {
            entry.rangeFlag = reversed;
            entry.first = max;
            entry.second = min;
            entry.integer = fraction;
            entry.unitText = unitText.c_str();
        }
        result.push_back(entry);
    }
    return result;
}

void DeleteConnections(const ControlSystem& controller, const CString& address) {
    // Collected first: each one leaves the chain the walk would follow.
    for (IHWVarConnection* connection : ConnectionsAt(controller, address)) {
        connection->Unregister();
        delete static_cast<CC_Objects::CCO_HWVarConnection*>(connection);
    }
}

void AddConnection(const ControlSystem& controller, const CString& address,
                   const IHardwareServices::VarConnection& connection) {
    CC_Objects::CCO_HWVarConnection* made = CC_Objects::CreateVarConnection(controller.GetName().str());
    if (made == nullptr)
        return;
    made->SetChannelAddress(address.str());
    made->SetApplication(connection.application.str());
    made->SetVariableName(connection.variable.str());
    const bool withRange = IsRealChannelAt(controller, address);
    if (withRange)
        made->SetAttributes(connection.rangeFlag, static_cast<float>(connection.first),
                            static_cast<float>(connection.second), connection.integer,
                            connection.unitText.str());
    CC_Objects::CCO_HWControlSysList::Instance()->RegisterVarConnection(made);
    made->MarkVarConnChanged();
    if (withRange)
        made->MarkAnalogAttributesChanged();
}

void SetChannelRange(void* unit, int32_t channel, double high, double low, const CString& unitText) {
    CCO_HWUnit* hwUnit = Unit(unit);
    HWChannelInfo* record = ChannelRecord(hwUnit, channel);
    if (record == nullptr || !IsRealKind(CHWDChannels::GetInstance()->GetDataType(record)))
        return;
    const auto number = static_cast<uint16_t>(channel);
    float max = 0.0F, min = 0.0F;
    CString oldUnit;
    int32_t fraction = 0;
    bool reversed = false;
    const bool exists = hwUnit->GetRangeValues(number, max, min, oldUnit, fraction, reversed);
    const auto newMax = static_cast<float>(high);
    const auto newMin = static_cast<float>(low);
    if (exists && max == newMax && min == newMin && oldUnit == unitText)
        return;
    // A channel without a setting yet gets the seeded fraction.
    hwUnit->SetChannelRange(number, newMax, newMin, unitText, exists ? fraction : 1, reversed);
    hwUnit->MarkSettingsChanged();
}

bool IsChannelInverted(void* unit, int32_t channel) {
    CCO_HWUnit* hwUnit = Unit(unit);
    return hwUnit != nullptr && channel >= 0 && hwUnit->IsChannelInverted(static_cast<uint32_t>(channel));
}

int32_t SetChannelInverted(void* unit, int32_t channel, bool inverted) {
    CCO_HWUnit* hwUnit = Unit(unit);
    if (hwUnit == nullptr || channel < 0) {
        const uint32_t failed = kHWUnitInvalidArgument;
        return static_cast<int32_t>(MapHWResultCode(&failed));
    }
    if (hwUnit->IsChannelInverted(static_cast<uint32_t>(channel)) == inverted)
        return 0;
    uint32_t result = kHWUnitOk;
    hwUnit->SetChannelInverted(static_cast<uint32_t>(channel), inverted, result);
    hwUnit->MarkSettingsChanged();
    return static_cast<int32_t>(MapHWResultCode(&result));
}

} // namespace UnitChannelServices
