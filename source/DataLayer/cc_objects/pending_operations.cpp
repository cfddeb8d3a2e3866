// Operations of the hardware model whose ground is not laid yet: parameter values and their limits, the
// configuration data, the binding of stored units to the types of their hardware libraries (and the
// library visitors of the configuration), the variable connections units release, the signal paths of the
// connection lists, the hand-over of external configuration data to the storage and the instance-name rule.
// Each is an internal error when reached until its part of the model exists.

#include "runtime/base/error_handler.h"
#include "source/DataLayer/cc_objects/Connections/hw_control_sys_element.h"
#include "source/DataLayer/cc_objects/Connections/hw_control_sys_list.h"
#include "source/DataLayer/cc_objects/Connections/hw_var_connection.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

namespace {

[[noreturn]] void Unavailable(const char* operation) {
    const CString message = CString(operation) + " is not available";
    AssertFailed(message.GetString());
}

} // namespace

uint32_t CCO_HWUnit::GetConfigurationData(const uint8_t*, uint8_t, uint8_t**, uint8_t*) {
    Unavailable("CCO_HWUnit::GetConfigurationData");
}

uint32_t CCO_HWUnit::CheckParamValue(HWParamInfo*, uint32_t) {
    Unavailable("CCO_HWUnit::CheckParamValue");
}

uint32_t& CCO_HWUnit::GetConfigValueByNumber(uint32_t&, uint32_t, uint32_t&) {
    Unavailable("CCO_HWUnit::GetConfigValueByNumber");
}

int32_t CCO_HWUnit::GetUserValueTypeByNumber(uint32_t, uint32_t&) {
    Unavailable("CCO_HWUnit::GetUserValueTypeByNumber");
}

HWParamInfo* CCO_HWUnit::FindCorrespondingParam(HWParamInfo*) {
    Unavailable("CCO_HWUnit::FindCorrespondingParam");
}

bool CCO_HWUnit::MapEnumSelection(uint32_t&, HWParamInfo*, HWParamInfo*) {
    Unavailable("CCO_HWUnit::MapEnumSelection");
}

uint32_t CCO_HWUnit::SetParamValue(HWParamInfo*, uint32_t*, bool, bool) {
    Unavailable("CCO_HWUnit::SetParamValue");
}

uint32_t CCO_HWUnit::SetUserDataValue(uint32_t, uint32_t*) {
    Unavailable("CCO_HWUnit::SetUserDataValue");
}

uint32_t CCO_HWUnit::GetParameter1000Selection() {
    Unavailable("CCO_HWUnit::GetParameter1000Selection");
}

uint32_t& CCO_HWUnit::GetParamValueCopy(uint32_t&, HWParamInfo*, uint32_t&) {
    Unavailable("CCO_HWUnit::GetParamValueCopy");
}

float& CCO_HWUnit::GetCurrentParamMinValue(float&, HWParamInfo*, uint32_t&) {
    Unavailable("CCO_HWUnit::GetCurrentParamMinValue");
}

float& CCO_HWUnit::GetCurrentParamMaxValue(float&, HWParamInfo*, uint32_t&) {
    Unavailable("CCO_HWUnit::GetCurrentParamMaxValue");
}

bool CCO_HWUnit::IsScaledRealParam(HWParamInfo*, uint32_t&) {
    Unavailable("CCO_HWUnit::IsScaledRealParam");
}

bool CCO_HWUnit::UsesRangeBounds() {
    Unavailable("CCO_HWUnit::UsesRangeBounds");
}

uint8_t CCO_HWUnit::GetTopParameter2000() {
    Unavailable("CCO_HWUnit::GetTopParameter2000");
}

bool CCO_HWUnit::HasKindOneAncestorOfClass2(bool) {
    Unavailable("CCO_HWUnit::HasKindOneAncestorOfClass2");
}

bool CCO_HWUnit::TypeUnitInfoFlagClear() {
    Unavailable("CCO_HWUnit::TypeUnitInfoFlagClear");
}

uint32_t CCO_HWUnit::SetExternalConfigData(void*, const GUID&) {
    Unavailable("CCO_HWUnit::SetExternalConfigData");
}

void CCO_HWUnit::LinkToUndefinedHWTypeInfo() {
    Unavailable("CCO_HWUnit::LinkToUndefinedHWTypeInfo");
}

void CCO_HWUnit::SetHWTypeRef(IHWTypeInfo*) {
    Unavailable("CCO_HWUnit::SetHWTypeRef");
}

uint32_t CCO_HWUnit::InternalConfigDataChanged() {
    Unavailable("CCO_HWUnit::InternalConfigDataChanged");
}

bool CCO_HWUnit::IsValidInstanceName(const CString&) {
    Unavailable("CCO_HWUnit::IsValidInstanceName");
}

void CCO_HWUnit::LinkToHWTypeInfo() {
    Unavailable("CCO_HWUnit::LinkToHWTypeInfo");
}

void CCO_HWUnit::UnlinkHWTypeInfo() {
    Unavailable("CCO_HWUnit::UnlinkHWTypeInfo");
}

CCO_HWConfiguration* CCO_HWConfiguration::CreateHWConfiguration(HWType*, ControlSystem*) {
    Unavailable("CCO_HWConfiguration::CreateHWConfiguration");
}

// The signal paths of the controllers' applications, the project controllers' hardware trees and the
// language texts are not reachable from the connection lists yet.
void CC_Objects::CCO_HWControlSysElement::ResolveSignals(ControlSystem*) {
    Unavailable("CCO_HWControlSysElement::ResolveSignals");
}

int32_t CC_Objects::CCO_HWControlSysElement::UnresolveSignals(ControlSystem*) {
    Unavailable("CCO_HWControlSysElement::UnresolveSignals");
}

void CC_Objects::CCO_HWControlSysList::ResolveSignals(ControlSystem*) {
    Unavailable("CCO_HWControlSysList::ResolveSignals");
}

void CC_Objects::CCO_HWControlSysList::UnresolveSignals(ControlSystem*) {
    Unavailable("CCO_HWControlSysList::UnresolveSignals");
}

