#include "source/DataLayer/cc_objects/ControllerConfig/controller_config_answers.h"

#include "runtime/base/cstring.h"
#include "runtime/base/heap.h"
#include "runtime/base/heap_types.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_unit_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_info.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/version.h"
#include "source/DataLayer/cc_objects/ControllerConfig/controller_config.h"
#include "source/DataLayer/cc_objects/ControllerConfig/controller_config_services.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_file_objects.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_type.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

namespace {

// Null for anything but a hardware configuration element.
CCO_HWConfiguration* Configuration(void* object) {
    if (object == nullptr || ElemType(object) != vCCO_HWConfiguration)
        return nullptr;
    return static_cast<CCO_HWConfiguration*>(object);
}

// The type the unit is bound to, unless that is none or the undefined type.
IHWTypeInfo* DefinedType(void* object) {
    CCO_HWUnit* unit = CCO_HWUnit::From(AsHWUnit(object));
    return unit != nullptr ? unit->GetDefinedHWTypeInfo() : nullptr;
}

} // namespace

namespace ControllerConfigAnswers {

void* GetHWConfiguration(CCO_ControllerConfig* config) {
    return HWConfigurationOf(config);
}

void* GetHWVarConnections(CCO_ControllerConfig* config) {
    CCO_HWConfiguration* configuration = HWConfigurationOf(config);
    return configuration != nullptr ? configuration->GetHWControlSysElement() : nullptr;
}

int32_t GetConfigurationHWTypeId(void* object) {
    CCO_HWConfiguration* configuration = Configuration(object);
    return configuration != nullptr ? static_cast<int32_t>(configuration->GetControllerTypeId()) : 0;
}

int32_t GetConfigurationStateFlag(void* object) {
    CCO_HWConfiguration* configuration = Configuration(object);
    return configuration != nullptr && configuration->GetSimulationFlag() ? 1 : 0;
}

void SetConfigurationAddress(void* object, const CString& address) {
    if (CCO_HWConfiguration* configuration = Configuration(object))
        configuration->SetSystemAddress(address);
}

bool GetFirmwareSystemVersion(const ControlSystem& controller, CVersion& version) {
    CCO_HWConfiguration* configuration = HWConfigurationOf(controller);
    IHWTypeInfo* type = configuration != nullptr ? DefinedType(configuration) : nullptr;
    HWType* libraryType = type != nullptr ? type->GetHWType() : nullptr;
    FWFile* firmware = libraryType != nullptr ? libraryType->GetFWFile() : nullptr;
    if (firmware == nullptr)
        return false;
    CString text = firmware->GetBuildVersion();
    text.Trim();
    if (text.IsEmpty())
        return false;
    version = CVersion(text);
    return true;
}

bool IsUnitReservedByOtherUser(void* unit) {
    CCO_HWUnit* hwUnit = CCO_HWUnit::From(AsHWUnit(unit));
    return hwUnit != nullptr && hwUnit->IsReservedByOther();
}

bool HasTypeMarker(void* unit) {
    IHWTypeInfo* type = DefinedType(unit);
    return type != nullptr && !CHWDUnitInfo::GetInstance()->IsUnitFlagByteClear(type);
}

} // namespace ControllerConfigAnswers
