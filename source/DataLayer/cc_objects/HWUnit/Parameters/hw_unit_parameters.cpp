// The unit's per-channel settings (analogue ranges, inverted channels) and the walk over the
// parameters that carry a user-defined value, with the list of those values.

#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

#include "runtime/base/error_handler.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_channels.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_parameters.h"
#include "source/DataLayer/cc_objects/HWUnit/Parameters/hw_range.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit_result_codes.h"

namespace {

// The first parameter from this one on that the user sees (visible or read-only visible).
HWParamInfo* FirstUserParameterFrom(HWParamInfo* param) {
    IHWDParameters* parameters = CHWDParameters::GetInstance();
    while (param != nullptr && !parameters->IsVisible(param))
        param = parameters->GetNext(param);
    return param;
}

} // namespace

HWParamInfo* CCO_HWUnit::GetFirstUserParameter() {
    return FirstUserParameterFrom(CHWDParameters::GetInstance()->GetFirst(m_pHWTypeInfo));
}

HWParamInfo* CCO_HWUnit::GetNextUserParameter(HWParamInfo* previous) {
    return previous != nullptr ? FirstUserParameterFrom(CHWDParameters::GetInstance()->GetNext(previous))
                               : nullptr;
}

uint32_t CCO_HWUnit::GetNumberOfUserDataValues() {
    return static_cast<uint32_t>(m_UserDataValues.size());
}

CC_Objects::IHWUserDataValue* CCO_HWUnit::GetUserDataValue(uint32_t index) {
    return index < m_UserDataValues.size() ? &m_UserDataValues[index] : nullptr;
}

void CCO_HWUnit::SetChannelRange(uint16_t channel, float max, float min, const CString& unit,
                                 int32_t fraction, bool reversed) {
    IHWDChannels* channels = CHWDChannels::GetInstance();
    HWChannelInfo* record = channels->GetChannelByNumber(m_pHWTypeInfo, channel);
    Assertion(record != nullptr, "CCO_HWUnit::SetChannelRange channel not found");
    const uint32_t kind = channels->GetDataType(record);
    if (kind == kChannelRealIn || kind == kChannelRealOut)
        m_pHWRange->SetRange(channel, min, max, unit, fraction, reversed);
}

void CCO_HWUnit::SetChannelInverted(uint32_t channel, bool inverted, uint32_t& result) {
    SetSaveDateNow();
    if (inverted)
        result = m_InvertedChannels.insert(channel).second ? kHWUnitOk : kHWUnitAlreadyInverted;
    else
        result = m_InvertedChannels.erase(channel) != 0 ? kHWUnitOk : kHWUnitNotInverted;
}
