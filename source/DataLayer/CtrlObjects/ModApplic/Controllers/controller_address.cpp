#include "source/DataLayer/CtrlObjects/ModApplic/Controllers/controller_address.h"

#include "platform/os/hook_ledger.h"
#include "runtime/base/session_log.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/hardware_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_callbacks.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/controller_hardware.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_unit_message.h"

namespace {

IControllerNetworkServices gNoNetwork;
IControllerNetworkServices* gNetwork = &gNoNetwork;

constexpr int32_t kWorkstationControllerTypeId = 0x0F200000;
constexpr int32_t kHighIntegrityControllerTypeId = 0x0F700000;
constexpr int32_t kHandlerNotImplemented = static_cast<int32_t>(0x80004001u);
constexpr int32_t kHandlerFailed = 2;

bool HasNonEmptyFields(const CString& text, int32_t expected) {
    int32_t fields = 0;
    int32_t start = 0;
    for (int32_t i = 0; i <= text.GetLength(); ++i)
        if (i == text.GetLength() || text[i] == '.') {
            if (i == start)
                return false;
            ++fields;
            start = i + 1;
        }
    return fields == expected;
}

// Children first; the first failure ends the walk and is returned.
int32_t UpdateUnit(void* unit, bool isTop, MessageBucket& bucket) {
    IHardwareServices& hardware = HardwareServices();
    for (void* child = hardware.FirstChildUnit(unit); child != nullptr;
         child = hardware.NextSiblingUnit(child))
        if (const int32_t result = UpdateUnit(child, false, bucket); result != 0)
            return result;
    int32_t result = 0;
    if (!hardware.IsLinkedToHWType(unit) || !hardware.HasHWTypeObject(unit)) {
        result = kHandlerFailed;
    } else if (!isTop && hardware.MarksForSettingsUpdate(unit)) {
        const int32_t answer = hardware.UpdateHandlerSettings(unit);
        if (answer != 0 && answer != kHandlerNotImplemented)
            result = kHandlerFailed;
    }
    if (result != 0) {
        const CString address = hardware.GetUnitAddressText(unit);
        bucket.Add(new HWUnitAddressMessage(kMessageProtocolHandlerFailure, address));
        mPrint(2, "Ph UpdateSettings failure at address: %s", address.GetString());
    }
    return result;
}

} // namespace

void SetControllerNetworkServices(IControllerNetworkServices* services) {
    NoteHookSlot("SetControllerNetworkServices", services != nullptr);
    gNetwork = services != nullptr ? services : &gNoNetwork;
}

IControllerNetworkServices& ControllerNetworkServices() {
    return *gNetwork;
}

bool IsSystemAddressSyntax(const CString& text) {
    const int32_t colon = text.Find(':');
    if (colon < 0)
        return HasNonEmptyFields(text, 4);
    return colon + 1 < text.GetLength() && text.Mid(colon + 1).Find(':') < 0 &&
           HasNonEmptyFields(text.Left(colon), 4);
}

void ControlSystem::SetSystemAddress(const CString& text) {
    CString address = text;
    if (address.IsEmpty()) {
        const int32_t type = GetControllerHWTypeId(*this);
        if (type == kWorkstationControllerTypeId || type == kHighIntegrityControllerTypeId ||
            type == kLoopCheckControllerTypeId) {
            address = ControllerNetworkServices().GetLocalSystemName();
            if (!address.IsEmpty()) {
                const int32_t colon = address.ReverseFind(':');
                if (colon >= 0)
                    address = address.Left(colon);
                address = type == kLoopCheckControllerTypeId ? CString("127.0.0.1:50") : address + ":2";
            }
        }
        if (address.IsEmpty())
            address = kDefaultSystemAddress;
    }
    SetSystemIdentity(address);
    if (void* configuration = ::GetHWConfiguration(*this))
        HardwareServices().SetConfigurationAddress(configuration, address);
}

bool ControlSystem::SetSystemAddressChecked(const CString& text, bool validate) {
    if (validate && !IsSystemAddressSyntax(text))
        return false;
    SetSystemAddress(text);
    return true;
}

bool SetSystemAddressAndReport(ControlSystem& controller, const CString& text) {
    if (!IsSystemAddressSyntax(text))
        return false;
    controller.SetSystemAddress(text);
    ProjectViewServices().ReportChange(&controller);
    return true;
}

int32_t ControlSystem::UpdateProtocolHandlerSettings(MessageBucket& bucket) {
    void* top = GetTopHWUnit(*this);
    return top != nullptr ? UpdateUnit(top, true, bucket) : 0;
}
