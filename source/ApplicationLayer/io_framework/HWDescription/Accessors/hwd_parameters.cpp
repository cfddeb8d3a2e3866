#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_parameters.h"

#include "runtime/base/cstring.h"
#include "runtime/base/error_handler.h"
#include "runtime/base/list.h"
#include "runtime/base/numeric_helpers.h"
#include "runtime/base/session_log.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_accessor_status.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_accessor_support.h"

#include <bit>
#include <initializer_list>

namespace {

HWParamInfo* Checked(HWParamInfo* param) {
    Assertion(param != nullptr, "puHWParamInfo is NULL");
    return param;
}

HWParVal* ValueSetOf(HWParamInfo* param) {
    HWParVal* parVal = Checked(param)->puHWParVal;
    Assertion(parVal != nullptr, "puHWParVal is NULL");
    return parVal;
}

HWxSPInfo* Checked(HWxSPInfo* safeState) {
    Assertion(safeState != nullptr, "puHWSafeStateInfo is NULL");
    return safeState;
}

bool HasLimits(const HWParamInfo* param) {
    return param->DataType == kParamInt || param->DataType == kParamReal;
}

bool HasValueEntries(const HWParamInfo* param) {
    return param->DataType == kParamEnum || param->DataType == kParamEnumRange ||
           param->DataType == kParamEnumControl;
}

// A limit of an Int or Real parameter; the status tells whether the data type has limits.
HWValueCell LimitOf(HWParamInfo* param, uint32_t HWLimits::*limit, uint32_t& status) {
    if (!HasLimits(Checked(param))) {
        status = kHWDNotApplicable;
        return BitsCell(0);
    }
    status = kHWDOk;
    return BitsCell(ParValLimits(ValueSetOf(param))->*limit);
}

// kHWDOk when index addresses an entry of the value set and the data type is one of kinds: the index
// is tested first, so Int and Real value sets, which have no entries, always give kHWDIndexOutOfRange.
uint32_t CheckEntry(HWParamInfo* param, uint32_t index, std::initializer_list<int32_t> kinds) {
    if (index >= ValueSetOf(param)->NrOfValues)
        return kHWDIndexOutOfRange;
    for (int32_t kind : kinds) {
        if (param->DataType == kind)
            return kHWDOk;
    }
    return kHWDNotApplicable;
}

// Value entry index of a checked parameter, of the kind its data type names.
template <class Field>
Field& EntryField(HWParamInfo* param, uint32_t index, Field EnumValue::*enumField,
                  Field EnumRangeValue::*rangeField, Field EnumControlValue::*controlField) {
    HWParVal* parVal = param->puHWParVal;
    switch (param->DataType) {
    case kParamEnumRange:
        return ParValEnumRangeValues(parVal)[index].*rangeField;
    case kParamEnumControl:
        return ParValEnumControlValues(parVal)[index].*controlField;
    default:
        return ParValEnumValues(parVal)[index].*enumField;
    }
}

template <class Result, class Field>
Result RangeField(HWParamInfo* param, uint32_t index, uint32_t& status, Field EnumRangeValue::*field) {
    status = CheckEntry(param, index, {kParamEnumRange});
    if (status != kHWDOk)
        return 0;
    return ParValEnumRangeValues(param->puHWParVal)[index].*field;
}

int32_t LimitInt(const HWLimits& limits, uint32_t HWLimits::*field) {
    return CellInt(BitsCell(limits.*field));
}

float LimitReal(const HWLimits& limits, uint32_t HWLimits::*field) {
    return CellReal(BitsCell(limits.*field));
}

} // namespace

IHWDParameters* CHWDParameters::GetInstance() {
    static CHWDParameters instance;
    return &instance;
}

HWParamInfo* CHWDParameters::GetFirstSafeStateParam(IHWTypeInfo* typeInfo) {
    for (HWParamInfo* param = GetFirst(typeInfo); param != nullptr; param = GetNext(param)) {
        HWxSPInfo* safeState = GetSafeStateInfo(param);
        if (safeState != nullptr && GetSafeStateRef(safeState) != 0)
            return param;
    }
    return nullptr;
}

uint16_t CHWDParameters::GetSafeStateChannel(HWxSPInfo* safeState) {
    return Checked(safeState)->SafeStateChannel;
}

int32_t CHWDParameters::GetSafeStateRef(HWxSPInfo* safeState) {
    return Checked(safeState)->SafeStateRef;
}

int32_t CHWDParameters::GetSafeStateType(HWxSPInfo* safeState) {
    return Checked(safeState)->SafeStateType;
}

HWxSPInfo* CHWDParameters::GetSafeStateInfo(HWParamInfo* param) {
    return Checked(param)->puHWSafeStateInfo;
}

HWParamInfo* CHWDParameters::GetCorrespondingParam(HWParamInfo* param) {
    if (Checked(param)->Corresponding == kNoCorrespondingParam)
        return nullptr;
    uint32_t count = 0;
    for (auto* other = static_cast<HWParamInfo*>(First(ListHeadOf(param))); other != nullptr;
         other = GetNext(other)) {
        if (other->DataType != kParamEnumRange)
            continue;
        if (count == param->Corresponding)
            return other;
        ++count;
    }
    return nullptr;
}

uint8_t CHWDParameters::GetUseInComputation(HWParamInfo* param) {
    return Checked(param)->UseInComputation;
}

uint8_t CHWDParameters::GetChangeRequiresRestart(HWParamInfo* param) {
    return Checked(param)->ChangeRequiresRestart;
}

uint16_t CHWDParameters::GetCIGIOIndex(HWParamInfo* param) {
    return Checked(param)->ParamCode.CIGIOIndex;
}

uint32_t CHWDParameters::GetParamFlags(HWParamInfo* param, uint32_t& status) {
    if (Checked(param)->ParamType == kParamTypeNumbered) {
        status = kHWDNotApplicable;
        return 0;
    }
    status = kHWDOk;
    return param->ParamCode.ParamFlags;
}

uint16_t CHWDParameters::GetBitOffset(HWParamInfo* param) {
    return Checked(param)->ParamCode.BitOffset;
}

uint16_t CHWDParameters::GetOffset(HWParamInfo* param) {
    return Checked(param)->ParamCode.Offset;
}

uint16_t CHWDParameters::GetEndOffset(HWParamInfo* param) {
    const HWParamCode& code = Checked(param)->ParamCode;
    uint16_t base = code.Offset;
    if ((code.ParamFlags & kParamFlagWordOffset) != 0)
        base = static_cast<uint16_t>(base * 2);
    uint16_t size = 1;
    if ((code.ParamFlags & kParamFlagWordParam) != 0)
        size = 2;
    else if ((code.ParamFlags & (kParamFlagIntParam | kParamFlagRealParam)) != 0)
        size = 4;
    else if ((code.ParamFlags & kParamFlagStringParam) != 0)
        // Only a String parameter's default is a string; the flag on any other would name no length.
        size = param->DataType == kParamString && param->DefaultValue.String != nullptr
                   ? StringMaxLength(param->DefaultValue.String)
                   : 0;
    return static_cast<uint16_t>(base + size);
}

uint32_t CHWDParameters::GetParamNumber(HWParamInfo* param, uint32_t& status) {
    if (Checked(param)->ParamType != kParamTypeNumbered) {
        status = kHWDNotApplicable;
        return 0;
    }
    status = kHWDOk;
    return param->ParamNumber;
}

int32_t CHWDParameters::GetParamType(HWParamInfo* param) {
    return Checked(param)->ParamType;
}

HWValueCell CHWDParameters::GetConfigMin(HWParamInfo* param, uint32_t& status) {
    return LimitOf(param, &HWLimits::ConfigMin, status);
}

HWValueCell CHWDParameters::GetConfigMax(HWParamInfo* param, uint32_t& status) {
    return LimitOf(param, &HWLimits::ConfigMax, status);
}

HWValueCell CHWDParameters::GetMin(HWParamInfo* param, uint32_t& status) {
    return LimitOf(param, &HWLimits::Min, status);
}

HWValueCell CHWDParameters::GetMax(HWParamInfo* param, uint32_t& status) {
    return LimitOf(param, &HWLimits::Max, status);
}

uint32_t CHWDParameters::GetEnumControl(HWParamInfo* param, uint32_t index, uint32_t& status) {
    status = CheckEntry(param, index, {kParamEnumControl});
    if (status != kHWDOk)
        return 0;
    return ParValEnumControlValues(param->puHWParVal)[index].Control;
}

uint8_t CHWDParameters::GetEnumRangeBipolar(HWParamInfo* param, uint32_t index, uint32_t& status) {
    return RangeField<uint8_t>(param, index, status, &EnumRangeValue::Bipolar);
}

uint16_t CHWDParameters::GetEnumRangeUnderFlowBound(HWParamInfo* param, uint32_t index, uint32_t& status) {
    return RangeField<uint16_t>(param, index, status, &EnumRangeValue::UnderFlowBound);
}

uint16_t CHWDParameters::GetEnumRangeOverFlowBound(HWParamInfo* param, uint32_t index, uint32_t& status) {
    return RangeField<uint16_t>(param, index, status, &EnumRangeValue::OverFlowBound);
}

uint16_t CHWDParameters::GetEnumRangeMalfunctionHigh(HWParamInfo* param, uint32_t index, uint32_t& status) {
    return RangeField<uint16_t>(param, index, status, &EnumRangeValue::MalfunctionHigh);
}

uint16_t CHWDParameters::GetEnumRangeMalfunctionLow(HWParamInfo* param, uint32_t index, uint32_t& status) {
    return RangeField<uint16_t>(param, index, status, &EnumRangeValue::MalfunctionLow);
}

uint16_t CHWDParameters::GetEnumRangeMin(HWParamInfo* param, uint32_t index, uint32_t& status) {
    return RangeField<uint16_t>(param, index, status, &EnumRangeValue::RangeMin);
}

uint16_t CHWDParameters::GetEnumRangeMax(HWParamInfo* param, uint32_t index, uint32_t& status) {
    return RangeField<uint16_t>(param, index, status, &EnumRangeValue::RangeMax);
}

HWValueCell CHWDParameters::GetParValValue(HWParamInfo* param, uint32_t index, uint32_t& status) {
    status = CheckEntry(param, index, {kParamEnum, kParamEnumRange, kParamEnumControl});
    if (status != kHWDOk)
        return BitsCell(0);
    return BitsCell(
        EntryField(param, index, &EnumValue::Value, &EnumRangeValue::Value, &EnumControlValue::Value));
}

uint32_t CHWDParameters::GetParValText(HWParamInfo* param, uint32_t index, pString destination) {
    uint32_t status = CheckEntry(param, index, {kParamEnum, kParamEnumRange, kParamEnumControl});
    if (status != kHWDOk)
        return status;
    return CopyTextWithStatus(
        EntryField(param, index, &EnumValue::Text, &EnumRangeValue::Text, &EnumControlValue::Text),
        destination);
}

pString CHWDParameters::GetNextCompatibleDescText(HWParamInfo* param, uint32_t index, pString previous) {
    if (!HasValueEntries(Checked(param))) {
        mPrint(2, "GetNextCompatibleDescText: Invalid datatype %d for parameter %s", param->DataType,
               StringCharacters(param->Name));
        return nullptr;
    }
    if (previous != nullptr)
        return static_cast<pString>(SuccElem(previous));
    if (index >= ValueSetOf(param)->NrOfValues) {
        mPrint(2, "GetNextCompatibleDescText: Invalid index %d for parameter %s", static_cast<int>(index),
               StringCharacters(param->Name));
        return nullptr;
    }
    return NextStringInList(EntryField(param, index, &EnumValue::lCompatibleStrings,
                                       &EnumRangeValue::lCompatibleStrings,
                                       &EnumControlValue::lCompatibleStrings),
                            nullptr);
}

uint32_t CHWDParameters::GetNrOfParVals(HWParamInfo* param, uint32_t& status) {
    if (!HasValueEntries(Checked(param))) {
        status = kHWDNotApplicable;
        return 0;
    }
    status = kHWDOk;
    return ValueSetOf(param)->NrOfValues;
}

uint32_t CHWDParameters::GetUnitText(HWParamInfo* param, pString destination) {
    if (Checked(param)->DataType == kParamBool || param->DataType == kParamString)
        return kHWDNotApplicable;
    return CopyTextWithStatus(ValueSetOf(param)->UnitText, destination);
}

int32_t CHWDParameters::GetDataType(HWParamInfo* param) {
    return Checked(param)->DataType;
}

HWValueCell CHWDParameters::GetDefaultValue(HWParamInfo* param) {
    return Checked(param)->DefaultValue;
}

int32_t CHWDParameters::GetCompileType(HWParamInfo* param) {
    return Checked(param)->CompileType;
}

bool CHWDParameters::IsVisible(HWParamInfo* param) {
    return Checked(param)->Visibility == kParamVisible || param->Visibility == kParamReadOnlyVisible;
}

bool CHWDParameters::IsUserChangeable(HWParamInfo* param) {
    return Checked(param)->Visibility == kParamVisible && param->Constant == 0;
}

bool CHWDParameters::IsVisibleForPH(HWParamInfo* param) {
    return Checked(param)->HideFromPH == 0 && IsVisible(param);
}

bool CHWDParameters::IsChangeableForPH(HWParamInfo* param) {
    return IsVisibleForPH(param) && param->Constant == 0;
}

bool CHWDParameters::IsNotHidden(HWParamInfo* param) {
    return Checked(param)->Visibility != kParamHidden;
}

bool CHWDParameters::IsChangeableEx(HWParamInfo* param, bool includeHidden) {
    return Checked(param)->Constant == 0 && (param->Visibility != kParamHidden || includeHidden);
}

bool CHWDParameters::IsChangeable(HWParamInfo* param) {
    return IsChangeableEx(param, false);
}

uint8_t CHWDParameters::GetIsComputed(HWParamInfo* param) {
    return Checked(param)->IsComputed;
}

CString CHWDParameters::GetName(HWParamInfo* param) {
    return CString(StringTextPtr(Checked(param)->Name), StringLength(param->Name));
}

pString CHWDParameters::GetNextCompatibleString(HWParamInfo* param, pString previous) {
    return NextStringInList(Checked(param)->lCompatibleStrings, previous);
}

uint32_t CHWDParameters::GetIndex(HWParamInfo* param) {
    return Checked(param)->Index;
}

HWParamInfo* CHWDParameters::FindParam(IHWTypeInfo* typeInfo, const CString& name) {
    for (HWParamInfo* param = GetFirst(typeInfo); param != nullptr; param = GetNext(param)) {
        if (TextEquals(param->Name, name))
            return param;
        for (pString alias = GetNextCompatibleString(param, nullptr); alias != nullptr;
             alias = GetNextCompatibleString(param, alias)) {
            if (TextEquals(alias, name))
                return param;
        }
    }
    return nullptr;
}

HWParamInfo* CHWDParameters::FindNumberedParam(IHWTypeInfo* typeInfo, uint32_t number) {
    for (HWParamInfo* param = GetFirst(typeInfo); param != nullptr; param = GetNext(param)) {
        if (param->ParamType == kParamTypeNumbered && param->ParamNumber == number)
            return param;
    }
    return nullptr;
}

HWParamInfo* CHWDParameters::GetNext(HWParamInfo* param) {
    return static_cast<HWParamInfo*>(SuccElem(Checked(param)));
}

HWParamInfo* CHWDParameters::GetFirst(IHWTypeInfo* typeInfo) {
    return static_cast<HWParamInfo*>(First(GetHWUnitInfo(typeInfo)->lParamInfo));
}

uint32_t CHWDParameters::GetNrOfParameters(IHWTypeInfo* typeInfo) {
    return GetHWUnitInfo(typeInfo)->NrOfParameters;
}

uint32_t CHWDParameters::GetDescription(HWParamInfo* param, pString destination) {
    return CopyTextWithStatus(Checked(param)->Description, destination);
}

uint16_t CHWDParameters::GetNrOfValueBits(HWParamInfo* param, uint32_t& status) {
    status = kHWDOk;
    if (Checked(param)->DataType != kParamInt)
        return 0;
    const uint32_t max = GetMax(param, status).Value;
    if (CellInt(GetMin(param, status)) >= 0)
        return static_cast<uint16_t>(std::bit_width(max));
    // A signed range takes the width of the configuration word.
    const uint32_t flags = GetParamFlags(param, status);
    return (flags & kParamFlagIntParam) != 0 ? 32 : 16;
}

uint16_t CHWDParameters::GetStringMaxLength(HWParamInfo* param, uint32_t& status) {
    if (Checked(param)->DataType != kParamString || param->DefaultValue.String == nullptr) {
        status = kHWDNotApplicable;
        return 0;
    }
    return StringMaxLength(param->DefaultValue.String);
}

HWValueCell CHWDParameters::ScaleUserValue(HWParamInfo* param, const HWValueCell& userValue,
                                           uint32_t& status) {
    status = kHWDOk;
    switch (Checked(param)->DataType) {
    case kParamInt: {
        const HWLimits& limits = *ParValLimits(ValueSetOf(param));
        const int32_t min = LimitInt(limits, &HWLimits::Min);
        const int32_t max = LimitInt(limits, &HWLimits::Max);
        const int32_t configMin = LimitInt(limits, &HWLimits::ConfigMin);
        const int32_t configMax = LimitInt(limits, &HWLimits::ConfigMax);
        if (min == max)
            return IntCell(configMin);
        const double slope = (static_cast<double>(configMax) - configMin) / (static_cast<double>(max) - min);
        const int32_t user = CellInt(userValue);
        const int32_t result = RoundHalfEven(configMin - slope * min + user * slope);
        if (result < configMin || result > configMax)
            mPrint(1,
                   "HW Parameter \"%s\" out of range: UserValue=%d, UserMin=%d, UserMax=%d, ConfigValue=%d, "
                   "ConfigMin=%d, ConfigMax=%d",
                   StringCharacters(param->Name), user, min, max, result, configMin, configMax);
        return IntCell(result);
    }
    case kParamReal: {
        const HWLimits& limits = *ParValLimits(ValueSetOf(param));
        const double min = LimitReal(limits, &HWLimits::Min);
        const double max = LimitReal(limits, &HWLimits::Max);
        const double configMin = LimitReal(limits, &HWLimits::ConfigMin);
        const double configMax = LimitReal(limits, &HWLimits::ConfigMax);
        if (!(min < max))
            return RealCell(static_cast<float>(configMin));
        const double slope = (configMax - configMin) / (max - min);
        return RealCell(static_cast<float>(configMin - slope * min + CellReal(userValue) * slope));
    }
    default:
        status = kHWDNotApplicable;
        return BitsCell(0);
    }
}
