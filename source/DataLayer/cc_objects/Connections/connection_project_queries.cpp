// What the connections ask of the open project: the controller's hardware tree behind a channel, the
// applications a controller's connections belong to, the language text of a signal.

#include "platform/ui/resource_library.h"
#include "runtime/base/error_handler.h"
#include "runtime/base/hw_address.h"
#include "runtime/base/session_log.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_channels.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/cc_objects/Connections/hw_control_sys_element.h"
#include "source/DataLayer/cc_objects/Connections/hw_var_connection.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWUnit/Facades/ihw_unit.h"

namespace CC_Objects {

namespace {

constexpr uint32_t kSignalTextId = 20166;

} // namespace

std::string CCO_HWVarConnection::GetDisplayName() {
    std::string name = m_VariableName;
    if (HasSignal()) {
        const char* signal = platform::ui::LoadResourceString(kSignalTextId);
        name += "(" + std::string(signal != nullptr ? signal : "") + " " + m_SignalName + ")";
    }
    return name;
}

bool CCO_HWVarConnection::IsHWStatusChannel() {
    CHWAddress address(m_ChannelAddress);
    const uint16_t channel = address.IsEmpty() ? 0 : address.Pop();
    ControlSystem* controller =
        CurrentProject != nullptr ? CurrentProject->GetControlSystem(GetControllerName().c_str()) : nullptr;
    Assertion(controller != nullptr, "ControlSystem pointed to by varconnection was not found!");
    CCO_HWConfiguration* configuration = controller->GetHWConfiguration();
    IHWUnit* top = configuration != nullptr ? configuration->GetTopHWUnit() : nullptr;
    IHWUnit* unit = top != nullptr ? top->FindHWUnitByAddress(address) : nullptr;
    if (unit == nullptr) {
        mPrint(2, "Internal Error: No HWUnit for variable connection '%s'", m_ChannelAddress.c_str());
        return true;
    }
    IHWTypeInfo* type = unit->GetHWTypeInfo();
    HWChannelInfo* record =
        type != nullptr ? CHWDChannels::GetInstance()->GetChannelByNumber(type, channel) : nullptr;
    return record != nullptr && CHWDChannels::GetInstance()->GetDataType(record) == kChannelStatusIn;
}

uint32_t CCO_HWControlSysElement::GetNrOfApplicationConnections() {
    uint32_t count = 0;
    if (CurrentProject == nullptr)
        return count;
    HashElement* element = nullptr;
    uint32_t bucket = 0;
    for (IHWVarConnection* connection = GetFirstVarConnection(element, bucket); connection != nullptr;
         connection = GetNextVarConnection(element, bucket)) {
        const ApplicationUnit* application =
            CurrentProject->GetApplication(connection->GetApplicationName().c_str());
        if (application != nullptr && !connection->IsHWStatusChannel() && application->GetAppType() != 2)
            ++count;
    }
    return count;
}

} // namespace CC_Objects
