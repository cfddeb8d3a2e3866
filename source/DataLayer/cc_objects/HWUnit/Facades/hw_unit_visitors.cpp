#include "source/DataLayer/cc_objects/HWUnit/Facades/hw_unit_visitors.h"

#include "runtime/base/hw_address.h"
#include "runtime/base/session_log.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit_result_codes.h"
#include "source/DataLayer/cc_objects/HWUnit/Facades/ihw_unit.h"

namespace CC_Objects {

namespace {
constexpr const char* kSourceName = "CCO_IHWUnit_Visitors";
} // namespace

bool CCO_HWUnitVisitor::IsOk(IHWUnit*) {
    return m_ErrorCode == 0;
}

void CCO_HWUnitVisitor::SetError(IHWUnit* unit, uint32_t code, const std::string& text, int line,
                                 const char* file) {
    if (code == 0)
        return;
    m_ErrorCode = code;
    m_ErrorText = text;
    CHWAddress address;
    unit->GetHWAddress(address);
    mPrint(2, "%s (HWUnit: %s, File: %s, Line: %d)", text.c_str(), address.ToString().c_str(), file, line);
}

bool SetSimulationFlagVisitor::Visit(IHWUnit* unit) {
    unit->SaveHWTypeInfo(m_Simulate != 0);
    return true;
}

bool CreateSimulateFacadeVisitor::Visit(IHWUnit* unit) {
    uint32_t result = kHWUnitOk;
    if (unit->GetSimulationFlag() == (m_Simulate != 0) && unit->GetConfigurationFacade() == nullptr)
        result = unit->CreateFacade();
    SetError(unit, result, "Failed to create simulated facade", __LINE__, kSourceName);
    return result == kHWUnitOk;
}

bool TimeStampVisitorBase::StampOf(IHWUnit* unit, ChangeStamp& stamp) const {
    if (m_Mode == kStructureStamps)
        stamp = unit->GetHWStructureTS();
    else if (m_Mode == kSettingsStamps)
        stamp = unit->GetHWSettingsTS();
    return m_Mode == kStructureStamps || m_Mode == kSettingsStamps;
}

bool TimeStampSumVisitor::Visit(IHWUnit* unit) {
    ChangeStamp stamp;
    if (StampOf(unit, stamp))
        m_Stamp.Merge(stamp);
    return true;
}

bool TimeStampCoexVisitor::Visit(IHWUnit* unit) {
    StampOf(unit, m_Stamp);
    return false;
}

} // namespace CC_Objects
