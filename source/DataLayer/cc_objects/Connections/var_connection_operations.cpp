#include "source/DataLayer/cc_objects/Connections/var_connection_operations.h"

#include "runtime/base/cstring.h"
#include "runtime/base/error_handler.h"
#include "runtime/base/hw_address.h"
#include "runtime/base/session_log.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_channels.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/cc_objects/Base/hash_table.h"
#include "source/DataLayer/cc_objects/Connections/hw_attributes.h"
#include "source/DataLayer/cc_objects/Connections/hw_control_sys_element.h"
#include "source/DataLayer/cc_objects/Connections/hw_control_sys_list.h"
#include "source/DataLayer/cc_objects/Connections/hw_var_conn_application.h"
#include "source/DataLayer/cc_objects/Connections/hw_var_connection.h"
#include "source/DataLayer/cc_objects/HWConfiguration/ihw_configuration.h"
#include "source/DataLayer/cc_objects/HWUnit/Facades/ihw_unit.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <list>
#include <new>

namespace {

// Channel data-type codes of the definitions: boolean in and out, real in and out.
bool IsBooleanChannelCode(uint32_t code) {
    return code == 0 || code == 1;
}

bool IsRealChannelCode(uint32_t code) {
    return code == 4 || code == 5;
}

// The texts come from editors and documents in the classic form (full stop as decimal separator),
// whatever the user's locale; a text that is no number reads as 0.
float ClassicFloat(const std::string& text) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin != end && std::isspace(static_cast<unsigned char>(*begin)))
        ++begin;
    if (begin != end && *begin == '+')
        ++begin;
    double value = 0.0;
    if (std::from_chars(begin, end, value).ec != std::errc())
        value = 0.0;
    return static_cast<float>(value);
}

// Exactly one integer must be read; anything else is a document fault, reported, and no attributes
// are written.
bool ReadFraction(const std::string& text, int32_t& fraction) {
    int value = 0;
    if (std::sscanf(text.c_str(), "%d", &value) != 1) {
        mPrint(2, "E: ConnectChannel: the fraction \"%s\" is not a number; the channel's attributes stay",
               text.c_str());
        return false;
    }
    fraction = value;
    return true;
}

void SetReversedFlag(CC_Objects::IHWUnit* unit, uint16_t channelNumber, bool reversed) {
    uint32_t result = 0;
    unit->SetChannelInverted(channelNumber, reversed, result);
    unit->MarkSettingsChanged();
}

CC_Objects::CCO_HWControlSysElement* ElementOf(const std::string& controllerName) {
    return static_cast<CC_Objects::CCO_HWControlSysElement*>(
        CC_Objects::CCO_HWControlSysList::Instance()->GetHWControlSysElement(controllerName));
}

} // namespace

namespace CC_Objects {

void ConnectChannel(const std::string& controllerName, IHWUnit* unit, HWChannelInfo* channel, bool isSignal,
                    const std::string& name, const std::string& ioTag, const std::string& minText,
                    const std::string& maxText, const std::string& fractionText, const std::string& unitText,
                    bool reversed) {
    IHWDChannels* channels = CHWDChannels::GetInstance();
    const uint32_t code = channels->GetDataType(channel);
    const uint16_t channelNumber = channels->GetChannelNumber(channel);
    const bool flag = unit->IsChannelInverted(channelNumber);
    const bool withAttributes = !minText.empty() && IsRealChannelCode(code);
    int32_t fraction = 0;
    const bool fractionRead = withAttributes && ReadFraction(fractionText, fraction);
    if (IsBooleanChannelCode(code)) {
        if (flag != reversed)
            SetReversedFlag(unit, channelNumber, reversed);
    } else if (fractionRead) {
        unit->SetChannelRange(channelNumber, ClassicFloat(maxText), ClassicFloat(minText),
                              CString(unitText.c_str()), fraction, reversed);
        if (flag != reversed)
            SetReversedFlag(unit, channelNumber, reversed);
    }

    CHWAddress address;
    unit->GetChannelLogicalHWAddress(channel, address);
    const std::string addressText = address.ToString();
    CCO_HWControlSysList* list = CCO_HWControlSysList::Instance();
    int32_t status = 0;
    auto* connection =
        static_cast<CCO_HWVarConnection*>(list->GetVarConnection(controllerName, &address, status));
    if (connection != nullptr)
        connection->Unregister();

    std::string application;
    std::string variable;
    std::string signal;
    if (isSignal) {
        signal = name;
    } else {
        const std::size_t dot = name.find('.');
        application = dot == std::string::npos ? std::string() : name.substr(0, dot);
        variable = dot == std::string::npos ? name : name.substr(dot + 1);
    }
    if (name.empty() || (signal.empty() && application.empty() && variable.empty())) {
        delete connection;
        return;
    }

    bool changed = true;
    if (connection == nullptr) {
        connection = CreateVarConnection(controllerName);
        if (connection == nullptr)
            return;
    } else {
        // A different signal alone is no change of the variable connection.
        changed = !EqualsNoCase(connection->GetApplicationName(), application) ||
                  !EqualsNoCase(connection->GetVariableName(), variable) ||
                  !EqualsNoCase(connection->GetControllerName(), controllerName) ||
                  !EqualsNoCase(connection->GetChannelAddress(), addressText) ||
                  !EqualsNoCase(connection->GetIOTag(), ioTag);
    }
    Assertion(EqualsNoCase(connection->GetControllerName(), controllerName),
              "ConnectChannel: the channel's connection belongs to another controller");

    connection->SetChannelAddress(addressText);
    connection->SetSignalName(signal);
    if (isSignal) {
        Assertion(connection->HasSignal(), "ConnectChannel: the signal connection has no signal");
        connection->ClearApplication();
    } else {
        connection->SetApplication(application);
    }
    connection->SetVariableName(variable);
    connection->SetIOTag(ioTag);
    if (fractionRead)
        connection->UpdateAttributes(reversed, ClassicFloat(maxText), ClassicFloat(minText), fraction,
                                     unitText);
    list->RegisterVarConnection(connection);
    if (changed)
        connection->MarkVarConnChanged();
}

CCO_HWVarConnection* CreateVarConnection(const std::string& controllerName) {
    CCO_HWControlSysElement* element = ElementOf(controllerName);
    if (element == nullptr)
        element = NewHWControlSysElement(controllerName);
    if (element == nullptr)
        return nullptr;
    return new (std::nothrow) CCO_HWVarConnection(element->GetName());
}

std::vector<IHWVarConnection*> CollectConnectionsOfUnit(IHWUnit* unit, bool includeSubUnits) {
    std::vector<IHWVarConnection*> connections;
    if (unit == nullptr)
        return connections;
    CHWAddress unitAddress;
    unit->GetHWAddress(unitAddress);
    IHWConfiguration* configuration = unit->GetHWConfiguration();
    IHWControlSysElement* element =
        configuration != nullptr ? configuration->GetHWControlSysElement() : nullptr;
    if (element == nullptr)
        return connections;
    HashElement* cursor = nullptr;
    uint32_t bucket = 0;
    for (IHWVarConnection* connection = element->GetFirstVarConnection(cursor, bucket); connection != nullptr;
         connection = element->GetNextVarConnection(cursor, bucket)) {
        CHWAddress address(connection->GetChannelAddress());
        if (address.IsEmpty())
            continue;
        address.Pop();
        if (address == unitAddress || (includeSubUnits && address.StartsWith(unitAddress)))
            connections.push_back(connection);
    }
    return connections;
}

std::vector<IHWVarConnection*> CollectConnectionsOfUnitTree(IHWUnit* unit) {
    return CollectConnectionsOfUnit(unit, true);
}

std::vector<IHWVarConnection*> CollectConnectionsOfUnitOnly(IHWUnit* unit) {
    return CollectConnectionsOfUnit(unit, false);
}

bool DeleteConnectionsOfUnit(IHWUnit* unit) {
    const std::vector<IHWVarConnection*> connections = CollectConnectionsOfUnitTree(unit);
    for (IHWVarConnection* connection : connections) {
        connection->Unregister();
        delete connection;
    }
    return !connections.empty();
}

void MoveConnections(const std::vector<IHWVarConnection*>& connections, IHWUnit*, const CHWAddress& newBase) {
    CCO_HWControlSysList* list = CCO_HWControlSysList::Instance();
    for (IHWVarConnection* connection : connections) {
        const CHWAddress old(connection->GetChannelAddress());
        CHWAddress moved(newBase);
        for (int level = newBase.Length(); level < old.Length(); ++level)
            moved.Push(old[level]);
        connection->Unregister();
        connection->SetChannelAddress(moved.ToString());
        list->RegisterVarConnection(connection);
    }
}

void PurgeUnusedApplications(const std::string& controllerName) {
    CCO_HWControlSysElement* element = ElementOf(controllerName);
    ControlSystem* controller =
        CurrentProject != nullptr ? CurrentProject->GetControlSystem(controllerName.c_str()) : nullptr;
    if (element == nullptr || controller == nullptr)
        return;
    // A copy: entries leave the element's list on the way.
    const std::list<IHWVarConnApplication*> entries = *element->GetVarConnApplications();
    for (IHWVarConnApplication* entry : entries) {
        const std::string name = entry->GetApplicationName();
        if (entry->GetNrOfVarConnections() >= 1 || name.empty())
            continue;
        if (controller->FindApplicationRefByName(name.c_str()) == nullptr) {
            element->RemoveVarConnApplication(entry);
            delete entry;
        }
    }
}

IHWAttributes* NewHWAttributes() {
    return new (std::nothrow) CCO_HWAttributes();
}

CCO_HWControlSysElement* NewHWControlSysElement(const std::string& name) {
    return new (std::nothrow) CCO_HWControlSysElement(name);
}

CCO_HWVarConnApplication* NewHWVarConnApplication(const std::string* name) {
    return new (std::nothrow) CCO_HWVarConnApplication(name);
}

bool EqualsNoCase(const std::string& a, const std::string& b) {
    return NamesEqualNoCase(a, b);
}

} // namespace CC_Objects
