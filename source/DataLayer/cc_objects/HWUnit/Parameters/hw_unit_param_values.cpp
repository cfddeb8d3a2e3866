// A unit's parameter values: setting and checking them against the limits of the hardware definition,
// the current limits of scaled analogue parameters, the conversion into configuration and raw values,
// the parameters and enumeration entries that correspond across types, and the notice to the protocol
// handler that the configuration data changed.

#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

#include "runtime/base/error_handler.h"
#include "runtime/base/heap.h"
#include "platform/os/hook_ledger.h"
#include "runtime/base/pstring.h"
#include "runtime/base/session_log.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_accessor_status.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_channels.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_interface_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_parameters.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_parameters_legacy.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_unit_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"
#include "source/DataLayer/cc_objects/Base/hw_type_identifier.h"
#include "source/DataLayer/cc_objects/HWUnit/config_change_notifier.h"
#include "source/DataLayer/cc_objects/HWUnit/Tree/hw_unit_creator.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit_result_codes.h"

#include <atomic>
#include <cmath>
#include <cstring>

namespace {

std::atomic<HWConfigChangeNotifier> gConfigChangeNotifier{nullptr};

constexpr uint32_t kClampingControllerCode = 0x0F500000;
constexpr uint32_t kInterfaceQCG = 24;
constexpr uint32_t kUnitFlagRangeBounds = 0x100;
constexpr uint32_t kParameterSelection = 1000;
constexpr uint32_t kParameterRangeBounds = 1200;
constexpr uint32_t kParameterTop2000 = 2000;
// The protocol handler has nothing to say about the change.
constexpr uint32_t kFacadeNothingToDo = 8106;
constexpr int kEnumTextSize = 1500;
constexpr int32_t kSafeStateValue = 1;

IHWDParameters* Params() {
    return CHWDParameters::GetInstance();
}

// A parameter's value-entry text (empty when it cannot be read).
CString EnumEntryText(HWParamInfo* param, uint32_t index) {
    pString text = __NewString(0, kEnumTextSize);
    Params()->GetParValText(param, index, text);
    CString result(StringTextPtr(text), StringLength(text));
    DeleteString(&text);
    return result;
}

CString CountedText(const CountedString* text) {
    return text != nullptr ? CString(StringTextPtr(text), StringLength(text)) : CString();
}

} // namespace

void SetHWConfigChangeNotifier(HWConfigChangeNotifier notifier) {
    NoteHookSlot("SetHWConfigChangeNotifier", notifier != nullptr);
    gConfigChangeNotifier.store(notifier);
}

// ---- Setting and checking ----

uint32_t CCO_HWUnit::SetParamValue(HWParamInfo* param, uint32_t* value, bool notify, bool skipLimits) {
    if (param == nullptr || ElemType(param) != vHWParamInfo)
        return kHWUnitInvalidArgument;
    IHWDParameters* parameters = Params();
    pString truncated = nullptr;
    uint32_t word = *value;
    switch (parameters->GetDataType(param)) {
    case kParamInt:
        if (!skipLimits) {
            uint32_t maxStatus = kHWDOk;
            uint32_t minStatus = kHWDOk;
            const int32_t max = CellInt(parameters->GetMax(param, maxStatus));
            const int32_t min = CellInt(parameters->GetMin(param, minStatus));
            const auto given = static_cast<int32_t>(word);
            if (given > max || given < min)
                return kHWUnitOutOfLimits;
            Assertion(maxStatus == kHWDOk, "CCO_HWUnit::SetParamValue eHWIntType GetMaxValue failed");
            Assertion(minStatus == kHWDOk, "CCO_HWUnit::SetParamValue eHWIntType GetMinValue failed");
        }
        break;
    case kParamReal:
        if (!skipLimits) {
            uint32_t maxResult = kHWUnitOk;
            uint32_t minResult = kHWUnitOk;
            float max = 0.0F;
            float min = 0.0F;
            GetCurrentParamMaxValue(max, param, maxResult);
            GetCurrentParamMinValue(min, param, minResult);
            const float given = WordToFloat(word);
            if (given > max || given < min)
                return kHWUnitOutOfLimits;
            Assertion(maxResult == kHWUnitOk,
                      "CCO_HWUnit::SetParamValue eHWRealType GetCurrentParamMaxValue failed");
            Assertion(minResult == kHWUnitOk,
                      "CCO_HWUnit::SetParamValue eHWRealType GetCurrentParamMinValue failed");
        }
        break;
    case kParamEnum:
    case kParamEnumRange:
    case kParamEnumControl: {
        uint32_t status = kHWDOk;
        const uint32_t count = parameters->GetNrOfParVals(param, status);
        Assertion(status == kHWDOk, "CCO_HWUnit::SetParamValue eHWEnumType/eHWEnumRangeType "
                                    "IHWDParameters::GetInterface()->GetNrOfValues failed");
        if (word >= count)
            return kHWUnitOutOfLimits;
        break;
    }
    case kParamString: {
        uint32_t status = kHWDOk;
        const uint16_t maximum = parameters->GetStringMaxLength(param, status);
        if (status != kHWDOk)
            return MapHWDResultCode(&status);
        const pString given = WordToString(word);
        // A text of another maximum is stored as a copy of the parameter's own maximum.
        if (given != nullptr && StringMaxLength(given) != maximum) {
            truncated = __NewString(0, maximum);
            BufferToString(StringTextPtr(given), std::min<int32_t>(StringLength(given), maximum), truncated);
            word = StringToWord(truncated);
        }
        break;
    }
    default:
        break;
    }
    uint32_t result = SetUserDataValue(parameters->GetIndex(param), &word);
    if (truncated != nullptr)
        DeleteString(&truncated);
    if (notify && result == kHWUnitOk) {
        const uint32_t changed = InternalConfigDataChanged();
        if (changed != kHWUnitOk && changed != kFacadeNothingToDo) {
            mPrint(2, "%s: InternalConfigDataChanged Failed. Error: 0x%.4X\n", "CCO_HWUnit::SetParamValue",
                   changed);
            result = kHWUnitFacadeFailed;
        }
    }
    return result;
}

uint32_t CCO_HWUnit::SetUserDataValue(uint32_t index, uint32_t* value) {
    IHWDParameters* parameters = Params();
    HWParamInfo* param = parameters->GetFirst(m_pHWTypeInfo);
    while (param != nullptr && parameters->GetIndex(param) != index)
        param = parameters->GetNext(param);
    if (param == nullptr || index >= m_UserDataValues.size())
        return kHWUnitNoSuchIndex;
    CCO_HWUserDataValue& stored = m_UserDataValues[index];
    CCO_HWUserDataValue candidate(stored.GetType(), value);
    if (!candidate.Differs(stored))
        return kHWUnitOk;
    if (m_pHWTypeIdentifier != nullptr && m_pHWTypeIdentifier->GetIntValue() == kClampingControllerCode) {
        const CString name = parameters->GetName(param);
        if (name == "CLAMPANALOGINVALUES" || name == "CLAMPANALOGOUTVALUES")
            MarkChanged();
    }
    MarkSettingsChanged();
    stored = candidate;
    return kHWUnitOk;
}

uint32_t CCO_HWUnit::CheckParamValue(HWParamInfo* param, uint32_t value) {
    IHWDParameters* parameters = Params();
    uint32_t status = kHWDOk;
    constexpr uint32_t kViolation = 6002;
    switch (parameters->GetDataType(param)) {
    case kParamInt: {
        const int32_t max = CellInt(parameters->GetMax(param, status));
        if (status != kHWDOk)
            break;
        const int32_t min = CellInt(parameters->GetMin(param, status));
        if (status != kHWDOk)
            break;
        const auto given = static_cast<int32_t>(value);
        if (given > max || given < min)
            status = kViolation;
        break;
    }
    case kParamReal: {
        uint32_t result = kHWUnitOk;
        float max = 0.0F;
        float min = 0.0F;
        GetCurrentParamMaxValue(max, param, result);
        GetCurrentParamMinValue(min, param, result);
        const float given = WordToFloat(value);
        if (given > max || given < min)
            status = kViolation;
        break;
    }
    case kParamEnum:
    case kParamEnumRange:
    case kParamEnumControl: {
        const uint32_t count = parameters->GetNrOfParVals(param, status);
        if (status == kHWDOk && value >= count)
            status = kViolation;
        break;
    }
    case kParamString: {
        const uint32_t index = parameters->GetIndex(param);
        const pString stored =
            index < m_UserDataValues.size() ? m_UserDataValues[index].GetStringValue() : nullptr;
        const pString given = WordToString(value);
        if (stored == nullptr)
            status = kHWDMissing;
        else if (given != nullptr && StringLength(given) > StringMaxLength(stored))
            status = kViolation;
        break;
    }
    default:
        break;
    }
    return MapHWDResultCode(&status);
}

// ---- Current limits of scaled analogue parameters ----

namespace {

float CurrentLimit(CCO_HWUnit& unit, HWParamInfo* param, bool maximum, uint32_t& result,
                   const std::vector<CCO_HWUserDataValue>& values) {
    const float fallback = maximum ? 100.0F : 0.0F;
    IHWDParameters* parameters = Params();
    uint32_t ignored = kHWUnitOk;
    if (!unit.IsScaledRealParam(param, ignored)) {
        uint32_t status = kHWDOk;
        const float stored =
            CellReal(maximum ? parameters->GetMax(param, status) : parameters->GetMin(param, status));
        result = MapHWDResultCode(&status);
        return stored;
    }
    HWParamInfo* range = parameters->GetCorrespondingParam(param);
    if (!unit.UsesRangeBounds() || range == nullptr)
        return fallback;
    const uint32_t rangeIndex = parameters->GetIndex(range);
    uint32_t valueStatus = kHWUnitOk;
    uint32_t entry = 0;
    if (rangeIndex < values.size() && values[rangeIndex].GetType() != kUserValueNone)
        entry = values[rangeIndex].GetEnumValue();
    else
        valueStatus = kHWUnitNoUserValue;
    uint32_t maxStatus = kHWDOk, minStatus = kHWDOk, overStatus = kHWDOk, underStatus = kHWDOk,
             bipolarStatus = kHWDOk;
    int32_t rangeMax = parameters->GetEnumRangeMax(range, entry, maxStatus);
    int32_t rangeMin = parameters->GetEnumRangeMin(range, entry, minStatus);
    const int32_t over = parameters->GetEnumRangeOverFlowBound(range, entry, overStatus);
    const int32_t under = parameters->GetEnumRangeUnderFlowBound(range, entry, underStatus);
    const bool bipolar = parameters->GetEnumRangeBipolar(range, entry, bipolarStatus) != 0;
    if (valueStatus != kHWUnitOk || maxStatus != kHWDOk || minStatus != kHWDOk || overStatus != kHWDOk ||
        underStatus != kHWDOk || bipolarStatus != kHWDOk) {
        mPrint(2,
               "%s Error occurred -\nGetUserDataValue   error 0x%.4X\n GetRangeMax       error 0x%.4X\n "
               "GetRangeMin       error 0x%.4X\n GetOverFlowBound error 0x%.4X\n GetUnderFlowBound error "
               "0x%.4X\n GetBipolar        error 0x%.4X\n",
               "CCO_HWUnit::GetCurrentParamMinMaxValueHelper", valueStatus, maxStatus, minStatus, overStatus,
               underStatus, bipolarStatus);
        result = valueStatus != kHWUnitOk ? valueStatus : kHWUnitNoUserValue;
        return 0.0F;
    }
    int32_t bound = maximum ? over : under;
    if (!bipolar) {
        if (bound == 0)
            return fallback;
    } else {
        if (over == 0x8000 || (over == 0 && under == 0))
            return fallback;
        // Bipolar bounds are 16-bit two's complement values.
        for (int32_t* v : {&bound, &rangeMin, &rangeMax})
            if (*v >= 32768)
                *v -= 65536;
    }
    return static_cast<float>((static_cast<double>(bound) - rangeMin) /
                              (static_cast<double>(rangeMax) - rangeMin) * 100.0);
}

} // namespace

float& CCO_HWUnit::GetCurrentParamMinValue(float& value, HWParamInfo* param, uint32_t& result) {
    result = kHWUnitOk;
    value = CurrentLimit(*this, param, false, result, m_UserDataValues);
    return value;
}

float& CCO_HWUnit::GetCurrentParamMaxValue(float& value, HWParamInfo* param, uint32_t& result) {
    result = kHWUnitOk;
    value = CurrentLimit(*this, param, true, result, m_UserDataValues);
    return value;
}

bool CCO_HWUnit::IsScaledRealParam(HWParamInfo* param, uint32_t&) {
    IHWDParameters* parameters = Params();
    if (parameters->GetCorrespondingParam(param) == nullptr || parameters->GetDataType(param) != kParamReal)
        return false;
    HWxSPInfo* safeState = parameters->GetSafeStateInfo(param);
    return safeState != nullptr && parameters->GetSafeStateType(safeState) == kSafeStateValue;
}

bool CCO_HWUnit::UsesRangeBounds() {
    auto* top = From(GetTopHWUnit());
    if (top == nullptr)
        return false;
    uint32_t result = kHWUnitOk;
    uint32_t value = 0;
    top->GetConfigValueByNumber(value, kParameterRangeBounds, result);
    return (value & 0xFF) == 0 &&
           (CHWDUnitInfo::GetInstance()->GetAttributes(m_pHWTypeInfo) & kUnitFlagRangeBounds) != 0;
}

uint8_t CCO_HWUnit::GetTopParameter2000() {
    auto* top = From(GetTopHWUnit());
    if (top == nullptr)
        return 0;
    uint32_t result = kHWUnitOk;
    uint32_t value = 0;
    top->GetConfigValueByNumber(value, kParameterTop2000, result);
    return result == kHWUnitOk ? static_cast<uint8_t>(value) : 0;
}

uint32_t CCO_HWUnit::GetParameter1000Selection() {
    uint32_t result = kHWUnitOk;
    uint32_t value = 0;
    GetConfigValueByNumber(value, kParameterSelection, result);
    return result == kHWUnitOk && value >= 1 && value <= 3 ? value : 0;
}

// ---- Values by parameter number ----

namespace {

// The first numbered parameter of the number (later ones of the same number are not looked at).
HWParamInfo* FirstNumberedParam(IHWTypeInfo* type, uint32_t number) {
    IHWDParameters* parameters = Params();
    for (HWParamInfo* param = parameters->GetFirst(type); param != nullptr;
         param = parameters->GetNext(param)) {
        if (parameters->GetParamType(param) != kParamTypeNumbered)
            continue;
        uint32_t status = kHWDOk;
        if (parameters->GetParamNumber(param, status) == number && status == kHWDOk)
            return param;
    }
    return nullptr;
}

} // namespace

uint32_t& CCO_HWUnit::GetConfigValueByNumber(uint32_t& value, uint32_t number, uint32_t& result) {
    value = 0;
    result = kHWUnitNoUserValue;
    HWParamInfo* param = FirstNumberedParam(m_pHWTypeInfo, number);
    if (param == nullptr)
        return value;
    const uint32_t index = Params()->GetIndex(param);
    if (index >= m_UserDataValues.size() || m_UserDataValues[index].GetType() == kUserValueNone)
        return value;
    CCO_HWUserDataValue& stored = m_UserDataValues[index];
    uint32_t converted = kHWUnitOk;
    const uint32_t word = ConvertToConfigValue(param, stored.GetType(), stored.GetValuePtr(), converted);
    if (converted == kHWUnitOk) {
        value = word;
        result = kHWUnitOk;
    }
    return value;
}

int32_t CCO_HWUnit::GetUserValueTypeByNumber(uint32_t number, uint32_t& result) {
    HWParamInfo* param = FirstNumberedParam(m_pHWTypeInfo, number);
    const uint32_t index = param != nullptr ? Params()->GetIndex(param) : 0;
    if (param == nullptr || index >= m_UserDataValues.size() ||
        m_UserDataValues[index].GetType() == kUserValueNone) {
        result = kHWUnitNoSuchNumber;
        return kUserValueNone;
    }
    result = kHWUnitOk;
    return m_UserDataValues[index].GetType();
}

uint32_t& CCO_HWUnit::GetParamValueCopy(uint32_t& value, HWParamInfo* param, uint32_t& result) {
    const uint32_t index = Params()->GetIndex(param);
    if (index >= m_UserDataValues.size() || m_UserDataValues[index].GetType() == kUserValueNone) {
        value = 0;
        result = kHWUnitNoUserValue;
        return value;
    }
    result = kHWUnitOk;
    CCO_HWUserDataValue& stored = m_UserDataValues[index];
    value = *stored.GetValuePtr();
    if (stored.GetType() == kUserValueString && stored.GetStringValue() != nullptr) {
        // The caller owns the copy.
        const pString source = stored.GetStringValue();
        pString copy = __NewTempString(StringMaxLength(source));
        BufferToString(StringTextPtr(source), StringLength(source), copy);
        value = StringToWord(copy);
    }
    return value;
}

// ---- Parameters and entries across types ----

HWParamInfo* CCO_HWUnit::FindCorrespondingParam(HWParamInfo* other) {
    return FindParamInType(other, m_pHWTypeInfo);
}

// The definitions' look-up by name also takes the target parameters' compatible names, so that a
// parameter renamed in a newer type that lists its old name is found too.
HWParamInfo* CCO_HWUnit::FindParamInType(HWParamInfo* param, IHWTypeInfo* target) {
    IHWDParameters* parameters = Params();
    if (HWParamInfo* found = parameters->FindParam(target, parameters->GetName(param)))
        return found;
    for (pString alias = parameters->GetNextCompatibleString(param, nullptr); alias != nullptr;
         alias = parameters->GetNextCompatibleString(param, alias))
        if (HWParamInfo* found = parameters->FindParam(target, CountedText(alias)))
            return found;
    return nullptr;
}

bool CCO_HWUnit::FindEnumIndexByText(uint32_t& index, const CString& text, HWParamInfo* param) {
    IHWDParameters* parameters = Params();
    uint32_t status = kHWDOk;
    const uint32_t count = parameters->GetNrOfParVals(param, status);
    for (uint32_t i = 0; status == kHWDOk && i < count; ++i) {
        bool match = EnumEntryText(param, i).CompareNoCase(text) == 0;
        for (pString alias = parameters->GetNextCompatibleDescText(param, i, nullptr);
             !match && alias != nullptr; alias = parameters->GetNextCompatibleDescText(param, i, alias))
            match = CountedText(alias).CompareNoCase(text) == 0;
        if (match) {
            index = i;
            return true;
        }
    }
    return false;
}

bool CCO_HWUnit::MapEnumSelection(uint32_t& index, HWParamInfo* oldParam, HWParamInfo* newParam) {
    if (FindEnumIndexByText(index, EnumEntryText(oldParam, index), newParam))
        return true;
    IHWDParameters* parameters = Params();
    const uint32_t entry = index;
    for (pString alias = parameters->GetNextCompatibleDescText(oldParam, entry, nullptr); alias != nullptr;
         alias = parameters->GetNextCompatibleDescText(oldParam, entry, alias))
        if (FindEnumIndexByText(index, CountedText(alias), newParam))
            return true;
    return false;
}

// ---- Configuration and raw values ----

uint32_t CCO_HWUnit::ConvertToConfigValue(HWParamInfo* param, int32_t type, const uint32_t* value,
                                          uint32_t& result) {
    IHWDParameters* parameters = Params();
    uint32_t status = kHWDOk;
    uint32_t word = 0;
    switch (type) {
    case kUserValueBool:
        word = (*value & 0xFF) != 0 ? 1 : 0;
        break;
    case kUserValueInt:
    case kUserValueReal:
        word = parameters->ScaleUserValue(param, BitsCell(*value), status).Value;
        break;
    case kUserValueEnum:
    case kUserValueEnumRange:
    case kUserValueEnumControl:
        word = parameters->GetParValValue(param, *value, status).Value;
        break;
    case kUserValueString:
        word = *value;
        break;
    default:
        Assertion(false, "CCO_HWUnit::ConvertToConfigValue unknown data type");
    }
    result = MapHWDResultCode(&status);
    return word;
}

uint32_t& CCO_HWUnit::ScaleToRawValue(uint32_t& raw, HWParamInfo* param, const float* configValue,
                                      uint32_t& result) {
    IHWDParameters* parameters = Params();
    uint32_t status = kHWDOk;
    const float configMin = CellReal(parameters->GetConfigMin(param, status));
    const float configMax = CellReal(parameters->GetConfigMax(param, status));
    HWParamInfo* range = parameters->GetCorrespondingParam(param);
    raw = 0;
    if (range == nullptr) {
        status = kHWDTextNotFound;
        result = MapHWDResultCode(&status);
        return raw;
    }
    const uint32_t rangeIndex = parameters->GetIndex(range);
    uint32_t entry = 0;
    const bool hasValue =
        rangeIndex < m_UserDataValues.size() && m_UserDataValues[rangeIndex].GetType() != kUserValueNone;
    if (hasValue)
        entry = m_UserDataValues[rangeIndex].GetEnumValue();
    int32_t rawMin = 0;
    int32_t rawMax = 0xFFFF;
    bool bipolar = false;
    status = kHWDOk;
    if (m_bSimulation == 0) {
        rawMin = parameters->GetEnumRangeMin(range, entry, status);
        rawMax = parameters->GetEnumRangeMax(range, entry, status);
        bipolar = parameters->GetEnumRangeBipolar(range, entry, status) != 0;
    }
    result = hasValue ? MapHWDResultCode(&status) : kHWUnitNoUserValue;
    const float numerator = *configValue - configMin;
    const float denominator = configMax - configMin;
    const double f = static_cast<double>(numerator) / static_cast<double>(denominator);
    if (!bipolar) {
        raw =
            static_cast<uint32_t>(static_cast<int64_t>(std::trunc((rawMax - rawMin) * f + rawMin))) & 0xFFFF;
    } else {
        const int32_t lo = (rawMin + 0x8000) % 65536;
        const int32_t hi = (rawMax + 0x8000) % 65536;
        raw = (static_cast<uint32_t>(static_cast<int64_t>(std::trunc((hi - lo) * f + lo))) & 0xFFFF) + 0x8000;
    }
    return raw;
}

uint16_t CCO_HWUnit::FindChannelOfLegacyParam(HWOSPInfo* legacy, uint32_t& result) {
    IHWDParameters_Legacy* legacyParams = CHWDParameters_Legacy::GetInstance();
    const uint32_t value = legacyParams->GetOSPDataOffset(legacy);
    const uint32_t bit = legacyParams->GetOSPDataBitOffset(legacy);
    IHWDChannels* channels = CHWDChannels::GetInstance();
    for (HWChannelInfo* channel = channels->GetFirstChannel(m_pHWTypeInfo); channel != nullptr;
         channel = channels->GetNextChannel(channel)) {
        const uint32_t routine = channels->GetCopyRoutine(channel);
        auto copyParameter = [&](uint16_t i) {
            return i < channels->GetNrOfCopyParameters(channel) ? channels->GetCopyParameter(channel, i) : 0;
        };
        bool match;
        if (routine == 200 || routine == 201 || routine == 210 || routine == 230 || routine == 251)
            match = copyParameter(0) == value && bit < 32 && copyParameter(1) == (1U << bit);
        else if (routine == 892)
            match = copyParameter(1) == value;
        else
            match = copyParameter(0) == value;
        if (match) {
            result = kHWUnitOk;
            return channels->GetChannelNumber(channel);
        }
    }
    result = kHWUnitNoChannel;
    return 0;
}

// ---- The protocol handler's notice ----

uint32_t CCO_HWUnit::InternalConfigDataChanged() {
    CCO_HWUnit* ioConnect = From(GetIOConnectUnit());
    if (ioConnect == nullptr)
        return kHWUnitOk;
    CCO_HWUnit* found = ioConnect;
    int levels = 0;
    while (found->m_pHWUnitParent != nullptr && !found->IsTopChildAtOtherPosition() &&
           levels++ < kMaxTreeLevels)
        found = found->m_pHWUnitParent;
    if (CHWDInterfaceInfo::GetInstance()->GetInterfaceType(found->m_pHWTypeInfo) != kInterfaceQCG)
        return kHWUnitOk;
    CPhExternalConfigTav_Facade* facade = found->GetExternalConfigFacade();
    if (facade == nullptr)
        return 8104;
    const HWConfigChangeNotifier notifier = gConfigChangeNotifier.load();
    if (notifier == nullptr)
        return kHWUnitOk;
    return notifier(facade, IHWUnit_Creator::CastToElement(this), IHWUnit_Creator::CastToElement(ioConnect),
                    IHWUnit_Creator::CastToElement(found));
}
