// A unit's hardware addresses (the positions from below the top unit down to the unit, physical or
// logical), a channel's address, the name of the unit's stored file, and the values a unit seeds from
// its type: the analogue channels' ranges and the user-defined parameter values.

#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

#include "runtime/base/error_handler.h"
#include "runtime/base/heap.h"
#include "runtime/base/hw_address.h"
#include "runtime/base/session_log.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_channels.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_parameters.h"
#include "source/DataLayer/cc_objects/HWUnit/Parameters/hw_range.h"

#include <cstdio>

namespace {

// The analogue channel kinds, which have ranges.
bool IsRangedKind(uint32_t kind) {
    return kind == kChannelRealIn || kind == kChannelRealOut;
}

} // namespace

void CCO_HWUnit::BuildHWAddress(CHWAddress& address, bool logical, uint32_t& status) {
    address.Clear();
    status = 0;
    CHWAddress upwards;
    IHWUnit* unit = this;
    while (unit != nullptr && status == 0) {
        IHWUnit* parent = nullptr;
        unit->GetParentUnit(&parent);
        if (parent != nullptr) {
            const uint16_t level = logical ? unit->GetLogicalPosition(status) : unit->GetPosition();
            Assertion(upwards.Length() < kMaxTreeLevels, "Internal HWTree structure error");
            upwards.Push(level);
        }
        unit = parent;
    }
    if (status != 0)
        upwards.Clear();
    while (!upwards.IsEmpty())
        address.Push(upwards.Pop());
}

CHWAddress& CCO_HWUnit::GetHWAddress(CHWAddress& address) {
    uint32_t status = 0;
    BuildHWAddress(address, false, status);
    Assertion(status == 0, "CCO_HWUnit::GetHWAddress");
    return address;
}

CHWAddress& CCO_HWUnit::GetLogicalHWAddress(CHWAddress& address, uint32_t& status) {
    BuildHWAddress(address, true, status);
    return address;
}

void CCO_HWUnit::GetChannelLogicalHWAddress(HWChannelInfo* channel, CHWAddress& address) {
    if (channel == nullptr) {
        char reason[128];
        std::snprintf(reason, sizeof reason, "%s(): Input parameter puHWChannelInfo is NULL.",
                      "CCO_HWUnit::GetChannelLogicalHWAddress");
        mPrint(2, "%s Returning empty ChannelHWAddress", reason);
        address.Clear();
        return;
    }
    if (ElemType(channel) != vHWChannelInfo) {
        CString message;
        message.Format("%s input parameter puHWChannelInfo is of type %d. Expected %d",
                       "CCO_HWUnit::GetChannelLogicalHWAddress", static_cast<int>(ElemType(channel)),
                       static_cast<int>(vHWChannelInfo));
        Assertion(false, message.GetString());
        return;
    }
    GetHWAddress(address);
    address.Push(CHWDChannels::GetInstance()->GetChannelNumber(channel));
}

bool CCO_HWUnit::GetRangeValues(uint16_t channel, float& max, float& min, CString& unit, int32_t& fraction,
                                bool& reversed) {
    max = m_pHWRange->GetMax(channel);
    min = m_pHWRange->GetMin(channel);
    unit = m_pHWRange->GetUnit(channel);
    fraction = m_pHWRange->GetFraction(channel);
    reversed = m_pHWRange->GetReversed(channel);
    return m_pHWRange->Exists(channel);
}

CString CCO_HWUnit::GetUnitFileName() {
    CHWAddress address;
    GetHWAddress(address);
    CString name = "HW";
    if (!address.IsEmpty()) {
        CString levels = address.ToString().c_str();
        levels.Replace('.', '-');
        name += "-" + levels;
    }
    return name + ".hwu";
}

void CCO_HWUnit::InitializeUserDataValues() {
    if (m_UserDataValues.empty())
        FillUserDataValuesFromType(m_pHWTypeInfo, m_UserDataValues);
}

void CCO_HWUnit::FillUserDataValuesFromType(IHWTypeInfo* typeInfo, std::vector<CCO_HWUserDataValue>& values) {
    values.clear();
    IHWDParameters* parameters = CHWDParameters::GetInstance();
    const uint32_t count = parameters->GetNrOfParameters(typeInfo);
    values.resize(count);
    uint32_t visited = 0;
    for (HWParamInfo* param = parameters->GetFirst(typeInfo); param != nullptr;
         param = parameters->GetNext(param)) {
        const uint32_t index = parameters->GetIndex(param);
        Assertion(index < count, "CCO_HWUnit::FillUserDataValuesFromType user-value index out of range");
        const int32_t type = parameters->GetDataType(param);
        const HWValueCell initial = parameters->GetDefaultValue(param);
        const uint32_t word = type == kUserValueString ? StringToWord(initial.String) : initial.Value;
        values[index] = CCO_HWUserDataValue(type, &word);
        ++visited;
    }
    Assertion(visited == count, "CCO_HWUnit::FillUserDataValuesFromType parameter count");
}

void CCO_HWUnit::InitializeChannels() {
    Assertion(m_pHWRange != nullptr, "CCO_HWUnit::InitializeChannels() failed creating CHwRange");
    m_InvertedChannels.clear();
    IHWDChannels* channels = CHWDChannels::GetInstance();
    for (HWChannelInfo* channel = channels->GetFirstChannel(m_pHWTypeInfo);
         channel != nullptr && ElemType(channel) == vHWChannelInfo;
         channel = channels->GetNextChannel(channel)) {
        if (IsRangedKind(channels->GetDataType(channel)))
            m_pHWRange->SetRange(channels->GetChannelNumber(channel), 0.0f, 100.0f, CString(), 1, false);
    }
}
