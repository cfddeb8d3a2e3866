#include "source/DataLayer/cc_objects/HWUnit/Parameters/hw_range.h"

#include "runtime/base/error_handler.h"
#include "runtime/base/session_log.h"

void CCO_HWRange::SetRange(uint16_t channel, float min, float max, const CString& unit, int32_t fraction,
                           bool reversed) {
    CCO_HWRangeItem& item = m_Items[channel];
    item.m_Channel = channel;
    item.m_Max = max;
    item.m_Min = min;
    item.m_Unit = unit;
    item.m_Fraction = fraction;
    item.m_Reversed = reversed ? 1 : 0;
}

bool CCO_HWRange::Exists(uint16_t channel) const {
    return m_Items.count(channel) != 0;
}

CCO_HWRange::CCO_HWRangeItem CCO_HWRange::Lookup(uint16_t channel) const {
    auto found = m_Items.find(channel);
    return found != m_Items.end() ? found->second : CCO_HWRangeItem();
}

float CCO_HWRange::GetMax(uint16_t channel) const {
    return Lookup(channel).m_Max;
}

float CCO_HWRange::GetMin(uint16_t channel) const {
    return Lookup(channel).m_Min;
}

CString CCO_HWRange::GetUnit(uint16_t channel) const {
    return Lookup(channel).m_Unit;
}

int32_t CCO_HWRange::GetFraction(uint16_t channel) const {
    return Lookup(channel).m_Fraction;
}

bool CCO_HWRange::GetReversed(uint16_t channel) const {
    return Lookup(channel).m_Reversed != 0;
}

void CCO_HWRange::Delete(uint16_t channel) {
    if (m_Items.erase(channel) == 0) {
        mPrint(2, "CCO_HWRange::Delete failed, ChannelNr == %d", channel);
        Assertion(false, "CCO_HWRange::Delete failed");
    }
}

void CCO_HWRange::DeleteAll() {
    m_Items.clear();
}

void CCO_HWRange::CopyFrom(const CCO_HWRange& other) {
    for (const auto& [channel, item] : other.m_Items)
        SetRange(channel, item.m_Min, item.m_Max, item.m_Unit, item.m_Fraction, item.m_Reversed != 0);
}
