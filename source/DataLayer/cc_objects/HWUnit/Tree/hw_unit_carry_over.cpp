// Carrying a unit's settings over when it is bound to another hardware type: its user-defined values
// go to the parameters of the same name, its variable connections, ranges and inverted channels to the
// channels that take the old ones' places.

#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

#include "runtime/base/error_handler.h"
#include "runtime/base/heap.h"
#include "runtime/base/hw_address.h"
#include "runtime/base/pstring.h"
#include "runtime/base/session_log.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_accessor_status.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_channels.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_parameters.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"
#include "source/DataLayer/cc_objects/Connections/hw_control_sys_list.h"
#include "source/DataLayer/cc_objects/Connections/ihw_var_connection.h"
#include "source/DataLayer/cc_objects/Connections/var_connection_operations.h"
#include "source/DataLayer/cc_objects/HWUnit/Tree/channel_kind.h"
#include "source/DataLayer/cc_objects/HWUnit/Parameters/hw_range.h"

#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kCarryTextSize = 1500;

// A parameter must not take an old value over when the hardware configuration sets it (compile type
// "HWCONFIG") or the definition fixes it (a constant or computed value).
constexpr int32_t kCompileTypeHWConfig = 1;

bool MayCarryOver(HWParamInfo* param) {
    IHWDParameters* parameters = CHWDParameters::GetInstance();
    return parameters->GetCompileType(param) != kCompileTypeHWConfig && param->Constant == 0 &&
           parameters->GetIsComputed(param) == 0;
}

CString EnumText(HWParamInfo* param, uint32_t index, uint32_t& status) {
    pString text = __NewString(0, kCarryTextSize);
    status = CHWDParameters::GetInstance()->GetParValText(param, index, text);
    if (status == kHWDTextCut)
        status = kHWDOk;
    CString result(StringTextPtr(text), StringLength(text));
    DeleteString(&text);
    return result;
}

bool IsExcluded(HWChannelInfo* channel) {
    return channel == nullptr || CHWDChannels::GetInstance()->IsHidden(channel) != 0;
}

HWChannelInfo* LastChannel(IHWTypeInfo* type) {
    IHWDChannels* channels = CHWDChannels::GetInstance();
    HWChannelInfo* last = nullptr;
    for (HWChannelInfo* c = channels->GetFirstChannel(type); c != nullptr; c = channels->GetNextChannel(c))
        last = c;
    return last;
}

struct PendingRange {
    uint16_t channel = 0;
    float min = 0.0F;
    float max = 100.0F;
    CString unit;
    int32_t fraction = 1;
    bool inverted = false;
};

} // namespace

bool CCO_HWUnit::ParamDefinitionsDiffer(IHWTypeInfo* oldType, IHWTypeInfo* newType) {
    if (oldType == nullptr || newType == nullptr)
        return false;
    IHWDParameters* parameters = CHWDParameters::GetInstance();
    if (parameters->GetNrOfParameters(oldType) != parameters->GetNrOfParameters(newType))
        return true;
    uint32_t status = kHWDOk;
    bool differ = false;
    for (HWParamInfo *a = parameters->GetFirst(oldType), *b = parameters->GetFirst(newType);
         a != nullptr && b != nullptr && status == kHWDOk && !differ;
         a = parameters->GetNext(a), b = parameters->GetNext(b)) {
        const int32_t kind = parameters->GetDataType(a);
        differ = parameters->GetName(a) != parameters->GetName(b) ||
                 parameters->GetIndex(a) != parameters->GetIndex(b) || kind != parameters->GetDataType(b);
        if (differ || (kind != kParamEnum && kind != kParamEnumRange && kind != kParamEnumControl))
            continue;
        const uint32_t count = parameters->GetNrOfParVals(a, status);
        uint32_t otherStatus = kHWDOk;
        if (status != kHWDOk || count != parameters->GetNrOfParVals(b, otherStatus) ||
            otherStatus != kHWDOk) {
            differ = status == kHWDOk && otherStatus == kHWDOk;
            status = status == kHWDOk ? otherStatus : status;
            continue;
        }
        for (uint32_t i = 0; i < count && !differ && status == kHWDOk; ++i) {
            const CString textA = EnumText(a, i, status);
            if (status != kHWDOk)
                break;
            const CString textB = EnumText(b, i, status);
            differ = status == kHWDOk && textA != textB;
        }
    }
    return differ;
}

void CCO_HWUnit::MapUserDataValues(IHWTypeInfo* oldType, IHWTypeInfo* newType,
                                   std::vector<CCO_HWUserDataValue>& values) {
    std::vector<CCO_HWUserDataValue> mapped;
    FillUserDataValuesFromType(newType, mapped);
    IHWDParameters* parameters = CHWDParameters::GetInstance();
    for (HWParamInfo* p = parameters->GetFirst(oldType); p != nullptr; p = parameters->GetNext(p)) {
        HWParamInfo* q = FindParamInType(p, newType);
        const int32_t kind = parameters->GetDataType(p);
        if (q == nullptr || !MayCarryOver(q) || parameters->GetDataType(q) != kind)
            continue;
        const uint32_t from = parameters->GetIndex(p);
        const uint32_t to = parameters->GetIndex(q);
        if (from >= values.size() || to >= mapped.size())
            continue;
        if (kind != kParamEnum && kind != kParamEnumRange && kind != kParamEnumControl) {
            mapped[to] = values[from];
            continue;
        }
        uint32_t index = values[from].GetEnumValue();
        if (MapEnumSelection(index, p, q))
            mapped[to] = CCO_HWUserDataValue(kind, &index);
    }
    values.swap(mapped);
}

HWChannelInfo* CCO_HWUnit::FindMatchingChannel(HWChannelInfo* channel, IHWTypeInfo* oldType,
                                               IHWTypeInfo* newType) {
    IHWDChannels* channels = CHWDChannels::GetInstance();
    if (channels->ChannelNamesAreIdentifiers(oldType) != 0 &&
        channels->ChannelNamesAreIdentifiers(newType) != 0) {
        pString name = __NewString(0, kCarryTextSize);
        channels->GetChannelName(channel, name);
        HWChannelInfo* found = channels->GetChannelByName(newType, name);
        DeleteString(&name);
        for (pString alias = channels->GetNextCompatibleString(channel, nullptr);
             found == nullptr && alias != nullptr; alias = channels->GetNextCompatibleString(channel, alias))
            found = channels->GetChannelByName(newType, alias);
        return found;
    }
    HWChannelInfo* found = channels->GetDataType(channel) == kChannelStatusIn
                               ? LastChannel(newType)
                               : channels->GetChannelByNumber(newType, channels->GetChannelNumber(channel));
    return IsExcluded(found) ? nullptr : found;
}

void CCO_HWUnit::CarryChannelsOver(IHWTypeInfo* oldType, IHWTypeInfo* newType) {
    IHWDChannels* channels = CHWDChannels::GetInstance();
    CHWAddress unitAddress;
    GetHWAddress(unitAddress);
    const std::string unitText = unitAddress.ToString();

    const std::vector<CC_Objects::IHWVarConnection*> own = CC_Objects::CollectConnectionsOfUnitOnly(this);

    std::set<uint16_t> handled;
    std::set<uint32_t> invertedLater;
    std::vector<PendingRange> ranges;
    for (CC_Objects::IHWVarConnection* k : own) {
        const uint16_t n = CHWAddress(k->GetChannelAddress()).Last();
        HWChannelInfo* o = channels->GetChannelByNumber(oldType, n);
        Assertion(o != nullptr, "CCO_HWUnit::CarryChannelsOver connection to a channel the old type lacks");
        Assertion(!IsExcluded(o), "CCO_HWUnit::CarryChannelsOver connection to an excluded channel");
        handled.insert(n);
        HWChannelInfo* m = FindMatchingChannel(o, oldType, newType);
        if (m == nullptr || IsExcluded(m)) {
            k->Unregister();
            delete k;
            m_InvertedChannels.erase(n);
            if (m_pHWRange->Exists(n))
                m_pHWRange->Delete(n);
            mPrint(0, "Connection was removed: \"%s.%d\"", unitText.c_str(), static_cast<int>(n));
            continue;
        }
        const uint16_t newNumber = channels->GetChannelNumber(m);
        const int c0 = ChannelKindCategory(channels->GetDataType(o));
        const int c1 = ChannelKindCategory(channels->GetDataType(m));
        if (newNumber == n && c0 == c1)
            continue;
        if (newNumber != n) {
            k->Unregister();
            CHWAddress moved(unitAddress);
            moved.Push(newNumber);
            k->SetChannelAddress(moved.ToString());
            CC_Objects::CCO_HWControlSysList::Instance()->RegisterVarConnection(k);
        }
        PendingRange range;
        range.channel = newNumber;
        bool inverted = false;
        if (c0 == kChannelClassAnalogue && k->HasAnalogAttributes()) {
            bool reversed = false;
            GetRangeValues(n, range.max, range.min, range.unit, range.fraction, reversed);
            inverted = reversed;
            if (m_pHWRange->Exists(n))
                m_pHWRange->Delete(n);
            if (c1 != kChannelClassAnalogue)
                k->SetAttributesObject(nullptr);
        }
        if (c0 == kChannelClassBinary)
            inverted = m_InvertedChannels.count(n) != 0;
        if (inverted) {
            m_InvertedChannels.erase(n);
            if (c1 == kChannelClassBinary || c1 == kChannelClassAnalogue)
                invertedLater.insert(newNumber);
        }
        if (c1 == kChannelClassAnalogue) {
            range.inverted = inverted;
            ranges.push_back(range);
        }
    }

    // Channels without connection keep their settings where the new type still has them.
    for (HWChannelInfo* o = channels->GetFirstChannel(oldType); o != nullptr;
         o = channels->GetNextChannel(o)) {
        const uint16_t n = channels->GetChannelNumber(o);
        if (handled.count(n) != 0)
            continue;
        HWChannelInfo* m = FindMatchingChannel(o, oldType, newType);
        if (m == nullptr || IsExcluded(m)) {
            m_InvertedChannels.erase(n);
            if (m_pHWRange->Exists(n))
                m_pHWRange->Delete(n);
        }
    }

    m_InvertedChannels.insert(invertedLater.begin(), invertedLater.end());
    for (const PendingRange& range : ranges)
        m_pHWRange->SetRange(range.channel, range.min, range.max, range.unit, range.fraction, range.inverted);
    for (HWChannelInfo* c = channels->GetFirstChannel(newType); c != nullptr;
         c = channels->GetNextChannel(c)) {
        const uint16_t number = channels->GetChannelNumber(c);
        if (ChannelKindCategory(channels->GetDataType(c)) == kChannelClassAnalogue &&
            !m_pHWRange->Exists(number))
            m_pHWRange->SetRange(number, 0.0F, 100.0F, CString(), 1, false);
    }
}

int ChannelKindCategory(uint32_t kind) {
    switch (kind) {
    case kChannelBoolIn:
    case kChannelBoolOut:
        return kChannelClassBinary;
    case kChannelIntIn:
    case kChannelIntOut:
        return 1;
    case kChannelRealIn:
    case kChannelRealOut:
        return kChannelClassAnalogue;
    case kChannelStatusIn:
        return 3;
    case kChannelDWordIn:
    case kChannelDWordOut:
        return 4;
    default:
        AssertFailed("ChannelKindCategory: unknown channel data type");
    }
}
