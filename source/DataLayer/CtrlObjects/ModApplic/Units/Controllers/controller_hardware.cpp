#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/controller_hardware.h"

#include "runtime/base/crc_ccitt.h"
#include "platform/os/hook_ledger.h"
#include "runtime/base/list.h"
#include "runtime/base/session_log.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/hardware_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_unit_message.h"
#include "source/DataLayer/CtrlObjects/ModApplic/version.h"

#include <cstring>
#include <string_view>

namespace {

IHardwareServices gAbsentHardware;
IHardwareServices* gHardware = &gAbsentHardware;

void* FindByName(void* list, const char* name) {
    for (void* e = First(list); e != nullptr; e = SuccElem(e))
        if (gHardware->GetElementName(e).CompareNoCase(name) == 0)
            return e;
    return nullptr;
}

// The message of a unit that failed the walk: its number and the unit's hardware address.
bool FailUnit(void* unit, MessageBucket& bucket) {
    const CString address = gHardware->GetUnitAddressText(unit);
    bucket.Add(new HWUnitAddressMessage(kMessageExtConfigDataFailure, address));
    mPrint(2, "Ph GetExtConfigData failure at address: %s", address.GetString());
    return false;
}

// Children first, in child order; false at the first unit that fails.
bool CollectUnit(void* unit, CRC_CCITT& crc, MessageBucket& bucket) {
    for (void* child = gHardware->FirstChildUnit(unit); child != nullptr;
         child = gHardware->NextSiblingUnit(child))
        if (!CollectUnit(child, crc, bucket))
            return false;
    if (!gHardware->PassesConfigurationTest(unit) || !gHardware->HasHWTypeObject(unit))
        return FailUnit(unit, bucket);
    const int32_t typeId = gHardware->GetUnitTypeId(unit);
    if (!gHardware->AsksForExtConfigData(unit) || typeId == 0 ||
        typeId == gHardware->GetComparedUnitTypeId(unit))
        return true;
    uint32_t value = 0;
    if (gHardware->QueryExtConfigData(unit, &value) != 0)
        return FailUnit(unit, bucket);
    gHardware->StoreExtConfigData(unit, value);
    crc.AddUInt32(value);
    return true;
}

} // namespace

void SetHardwareServices(IHardwareServices* services) {
    NoteHookSlot("SetHardwareServices", services != nullptr);
    gHardware = services != nullptr ? services : &gAbsentHardware;
}

IHardwareServices& HardwareServices() {
    return *gHardware;
}

void* GetTaskConf(const ControlSystem& controller) {
    return gHardware->GetTaskConf(controller.GetControllerConfig());
}

void* GetHWConfiguration(const ControlSystem& controller) {
    return gHardware->GetHWConfiguration(controller.GetControllerConfig());
}

void* GetTopHWUnit(const ControlSystem& controller) {
    return gHardware->GetTopHWUnit(controller.GetControllerConfig());
}

void* GetHWVarConnections(const ControlSystem& controller) {
    return gHardware->GetHWVarConnections(controller.GetControllerConfig());
}

int32_t GetControllerHWTypeId(const ControlSystem& controller) {
    if (void* configuration = GetHWConfiguration(controller))
        return gHardware->GetConfigurationHWTypeId(configuration);
    return gHardware->GetRuntimeElementHWTypeId(controller.GetRuntimeHWControlSysElement());
}

bool IsLoopCheckController(const ControlSystem& controller) {
    return GetControllerHWTypeId(controller) == kLoopCheckControllerTypeId;
}

bool IsHighIntegrityController(const ControlSystem& controller) {
    const int32_t id = GetControllerHWTypeId(controller);
    return id == 0x0F500000 || id == 0x0F700000 || id == kLoopCheckControllerTypeId;
}

CVersion GetSystemVersion(ControlSystem& controller) {
    CVersion version(1, 0, 0);
    if (!gHardware->GetFirmwareSystemVersion(controller, version))
        version.Set(1, 0, 0);
    return version;
}

bool SetRuntimeHWData(ControlSystem& controller, void* hwRecord, void* runtimeElement, void* settings) {
    // A settings buffer that does not fit would be cut: nothing is taken over then.
    if (settings != nullptr && !gHardware->MoveSettingsBuffer(settings))
        return false;
    controller.SetHWRecord(hwRecord);
    controller.SetRuntimeHWControlSysElement(runtimeElement);
    if (runtimeElement != nullptr)
        gHardware->RegisterControllerWithElement(runtimeElement, controller);
    controller.SetCommonControllerSettings(settings);
    return true;
}

void* GetRuntimeHWRecord(const ControlSystem& controller) {
    return controller.GetHWRecord();
}

void* FindHWTypeByBinaryGUID(const HWLibraryUnit& library, const GUID& guid) {
    for (void* type = First(const_cast<HWLibraryUnit&>(library).HWTypeList()); type != nullptr;
         type = SuccElem(type))
        if (gHardware->GetHWTypeGUID(type) == guid)
            return type;
    return nullptr;
}

void* FindHWTypeByGUID(const HWLibraryUnit& library, const char* guidText) {
    std::string_view text = guidText != nullptr ? guidText : "";
    if (text.size() == 38 && text.front() == '{' && text.back() == '}')
        text = text.substr(1, 36);
    GUID guid;
    if (!GuidFromString(text, &guid))
        return nullptr;
    return FindHWTypeByBinaryGUID(library, guid);
}

void* FindHWTypeByName(HWLibraryUnit& library, const char* name) {
    return FindByName(library.HWTypeList(), name);
}

void* FindDeviceImportFile(HWLibraryUnit& library, const char* name) {
    return FindByName(library.DeviceImportFileList(), name);
}

void* FindIconFile(HWLibraryUnit& library, const char* name) {
    return FindByName(library.IconFileList(), name);
}

void* FindHWTypeInControllerLibraries(ControlSystem& controller, const GUID& guid) {
    for (HWLibraryRef* ref = controller.FirstHWLibraryRef(); ref != nullptr;
         ref = static_cast<HWLibraryRef*>(SuccElem(ref))) {
        HWLibraryUnit* library = ref->GetTarget() != nullptr ? ref->GetTarget() : ref->Resolve();
        if (library != nullptr)
            if (void* type = FindHWTypeByBinaryGUID(*library, guid))
                return type;
    }
    return nullptr;
}

bool IsUsedInController(HWLibraryUnit& library, const ControlSystem& controller) {
    void* configuration = GetHWConfiguration(controller);
    for (void* type = First(library.HWTypeList()); type != nullptr; type = SuccElem(type))
        if (gHardware->IsHWTypeUsedIn(type, configuration))
            return true;
    return false;
}

bool CollectExtConfigDataCRC(ControlSystem& controller, MessageBucket& bucket) {
    CRC_CCITT crc;
    crc.Reset();
    void* top = GetTopHWUnit(controller);
    if (top != nullptr && !CollectUnit(top, crc, bucket))
        return false;
    controller.SetExtConfigCRC(static_cast<uint16_t>(crc.GetCRC()));
    return true;
}

uint16_t GetExtConfigDataCRC(const ControlSystem& controller) {
    return controller.GetExtConfigCRC();
}
