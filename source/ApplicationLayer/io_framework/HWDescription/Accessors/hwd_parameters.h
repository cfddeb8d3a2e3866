#pragma once
// The parameter descriptions of a hardware unit type: lookup and iteration, every field, the value set
// entry by entry, compatible names and value texts, safe-state information, and four computations (the
// corresponding EnumRange parameter, the end offset of the parameter's data, the bit width of an
// integer range, the scaling of a user value into the configuration range).

#include "runtime/base/pstring.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

#include <cstdint>
#include <cstring>

class CString;
class IHWTypeInfo;

// A value cell: the 4 stored bytes of a default value, a value-set value or a limit, read as the
// parameter's data type says (a string parameter's default holds its string). Failed reads give a cell
// of four zero bytes.
using HWValueCell = HWDefaultValue;

inline int32_t CellInt(HWValueCell cell) {
    int32_t value;
    std::memcpy(&value, &cell.Value, sizeof value);
    return value;
}
inline float CellReal(HWValueCell cell) {
    float value;
    std::memcpy(&value, &cell.Value, sizeof value);
    return value;
}
inline HWValueCell IntCell(int32_t value) {
    HWValueCell cell{};
    std::memcpy(&cell.Value, &value, sizeof value);
    return cell;
}
inline HWValueCell RealCell(float value) {
    HWValueCell cell{};
    std::memcpy(&cell.Value, &value, sizeof value);
    return cell;
}
inline HWValueCell BitsCell(uint32_t bits) {
    HWValueCell cell{};
    cell.Value = bits;
    return cell;
}

// Visibility codes.
inline constexpr int32_t kParamVisible = 0;
inline constexpr int32_t kParamHidden = 1;
inline constexpr int32_t kParamExternalVisible = 2;
inline constexpr int32_t kParamReadOnlyVisible = 3;
// Parameter types.
inline constexpr int32_t kParamTypeNumbered = 0;
inline constexpr int32_t kParamTypeConfArea = 1;
inline constexpr int32_t kParamTypeCIGIOData = 4;
// Bits of the parameter flag word.
inline constexpr uint32_t kParamFlagWordParam = 0x1;
inline constexpr uint32_t kParamFlagByteParam = 0x2;
inline constexpr uint32_t kParamFlagWordOffset = 0x4;
inline constexpr uint32_t kParamFlagByteOffset = 0x8;
inline constexpr uint32_t kParamFlagScaleToRange = 0x80;
inline constexpr uint32_t kParamFlagIntParam = 0x100;
inline constexpr uint32_t kParamFlagRealParam = 0x200;
inline constexpr uint32_t kParamFlagStringParam = 0x1000;
// Corresponding of a parameter without corresponding EnumRange parameter.
inline constexpr uint16_t kNoCorrespondingParam = 0xFFFF;

class IHWDParameters {
public:
    virtual ~IHWDParameters() = default;

    // The first parameter with a safe-state reference; nil if none.
    virtual HWParamInfo* GetFirstSafeStateParam(IHWTypeInfo* typeInfo) = 0;
    virtual uint16_t GetSafeStateChannel(HWxSPInfo* safeState) = 0;
    virtual int32_t GetSafeStateRef(HWxSPInfo* safeState) = 0;
    virtual int32_t GetSafeStateType(HWxSPInfo* safeState) = 0;
    virtual HWxSPInfo* GetSafeStateInfo(HWParamInfo* param) = 0;
    // The EnumRange parameter that Corresponding counts to among the unit's EnumRange parameters.
    virtual HWParamInfo* GetCorrespondingParam(HWParamInfo* param) = 0;
    virtual uint8_t GetUseInComputation(HWParamInfo* param) = 0;
    virtual uint8_t GetChangeRequiresRestart(HWParamInfo* param) = 0;
    virtual uint16_t GetCIGIOIndex(HWParamInfo* param) = 0;
    // kHWDNotApplicable and 0 for a numbered parameter.
    virtual uint32_t GetParamFlags(HWParamInfo* param, uint32_t& status) = 0;
    virtual uint16_t GetBitOffset(HWParamInfo* param) = 0;
    virtual uint16_t GetOffset(HWParamInfo* param) = 0;
    // The first byte after the parameter's data in its configuration area.
    virtual uint16_t GetEndOffset(HWParamInfo* param) = 0;
    // kHWDNotApplicable and 0 unless the parameter is numbered.
    virtual uint32_t GetParamNumber(HWParamInfo* param, uint32_t& status) = 0;
    virtual int32_t GetParamType(HWParamInfo* param) = 0;
    // The limits of Int and Real parameters; kHWDNotApplicable for the others.
    virtual HWValueCell GetConfigMin(HWParamInfo* param, uint32_t& status) = 0;
    virtual HWValueCell GetConfigMax(HWParamInfo* param, uint32_t& status) = 0;
    virtual HWValueCell GetMin(HWParamInfo* param, uint32_t& status) = 0;
    virtual HWValueCell GetMax(HWParamInfo* param, uint32_t& status) = 0;
    // Entry reads: kHWDIndexOutOfRange beyond the entries first, then kHWDNotApplicable for a data type
    // without such a field.
    virtual uint32_t GetEnumControl(HWParamInfo* param, uint32_t index, uint32_t& status) = 0;
    virtual uint8_t GetEnumRangeBipolar(HWParamInfo* param, uint32_t index, uint32_t& status) = 0;
    virtual uint16_t GetEnumRangeUnderFlowBound(HWParamInfo* param, uint32_t index, uint32_t& status) = 0;
    virtual uint16_t GetEnumRangeOverFlowBound(HWParamInfo* param, uint32_t index, uint32_t& status) = 0;
    virtual uint16_t GetEnumRangeMalfunctionHigh(HWParamInfo* param, uint32_t index, uint32_t& status) = 0;
    virtual uint16_t GetEnumRangeMalfunctionLow(HWParamInfo* param, uint32_t index, uint32_t& status) = 0;
    virtual uint16_t GetEnumRangeMin(HWParamInfo* param, uint32_t index, uint32_t& status) = 0;
    virtual uint16_t GetEnumRangeMax(HWParamInfo* param, uint32_t index, uint32_t& status) = 0;
    virtual HWValueCell GetParValValue(HWParamInfo* param, uint32_t index, uint32_t& status) = 0;
    virtual uint32_t GetParValText(HWParamInfo* param, uint32_t index, pString destination) = 0;
    // The compatible texts of value entry index: the first for nil, else the one after previous.
    virtual pString GetNextCompatibleDescText(HWParamInfo* param, uint32_t index, pString previous) = 0;
    virtual uint32_t GetNrOfParVals(HWParamInfo* param, uint32_t& status) = 0;
    virtual uint32_t GetUnitText(HWParamInfo* param, pString destination) = 0;
    virtual int32_t GetDataType(HWParamInfo* param) = 0;
    virtual HWValueCell GetDefaultValue(HWParamInfo* param) = 0;
    virtual int32_t GetCompileType(HWParamInfo* param) = 0;
    virtual bool IsVisible(HWParamInfo* param) = 0;
    virtual bool IsUserChangeable(HWParamInfo* param) = 0;
    virtual bool IsVisibleForPH(HWParamInfo* param) = 0;
    virtual bool IsChangeableForPH(HWParamInfo* param) = 0;
    virtual bool IsNotHidden(HWParamInfo* param) = 0;
    virtual bool IsChangeableEx(HWParamInfo* param, bool includeHidden) = 0;
    virtual bool IsChangeable(HWParamInfo* param) = 0;
    virtual uint8_t GetIsComputed(HWParamInfo* param) = 0;
    virtual CString GetName(HWParamInfo* param) = 0;
    virtual pString GetNextCompatibleString(HWParamInfo* param, pString previous) = 0;
    virtual uint32_t GetIndex(HWParamInfo* param) = 0;
    // By name or compatible name, letter case significant; nil if none.
    virtual HWParamInfo* FindParam(IHWTypeInfo* typeInfo, const CString& name) = 0;
    virtual HWParamInfo* FindNumberedParam(IHWTypeInfo* typeInfo, uint32_t number) = 0;
    virtual HWParamInfo* GetNext(HWParamInfo* param) = 0;
    virtual HWParamInfo* GetFirst(IHWTypeInfo* typeInfo) = 0;
    virtual uint32_t GetNrOfParameters(IHWTypeInfo* typeInfo) = 0;
    virtual uint32_t GetDescription(HWParamInfo* param, pString destination) = 0;
    // The bits an Int parameter's range needs; 0 for the other data types.
    virtual uint16_t GetNrOfValueBits(HWParamInfo* param, uint32_t& status) = 0;
    // The maximum length of a String parameter's default; the status is written only on failure.
    virtual uint16_t GetStringMaxLength(HWParamInfo* param, uint32_t& status) = 0;
    // The user value mapped linearly from [Min, Max] onto [ConfigMin, ConfigMax].
    virtual HWValueCell ScaleUserValue(HWParamInfo* param, const HWValueCell& userValue,
                                       uint32_t& status) = 0;
};

class CHWDParameters : public IHWDParameters {
public:
    static IHWDParameters* GetInstance();
    ~CHWDParameters() override = default;

    HWParamInfo* GetFirstSafeStateParam(IHWTypeInfo* typeInfo) override;
    uint16_t GetSafeStateChannel(HWxSPInfo* safeState) override;
    int32_t GetSafeStateRef(HWxSPInfo* safeState) override;
    int32_t GetSafeStateType(HWxSPInfo* safeState) override;
    HWxSPInfo* GetSafeStateInfo(HWParamInfo* param) override;
    HWParamInfo* GetCorrespondingParam(HWParamInfo* param) override;
    uint8_t GetUseInComputation(HWParamInfo* param) override;
    uint8_t GetChangeRequiresRestart(HWParamInfo* param) override;
    uint16_t GetCIGIOIndex(HWParamInfo* param) override;
    uint32_t GetParamFlags(HWParamInfo* param, uint32_t& status) override;
    uint16_t GetBitOffset(HWParamInfo* param) override;
    uint16_t GetOffset(HWParamInfo* param) override;
    uint16_t GetEndOffset(HWParamInfo* param) override;
    uint32_t GetParamNumber(HWParamInfo* param, uint32_t& status) override;
    int32_t GetParamType(HWParamInfo* param) override;
    HWValueCell GetConfigMin(HWParamInfo* param, uint32_t& status) override;
    HWValueCell GetConfigMax(HWParamInfo* param, uint32_t& status) override;
    HWValueCell GetMin(HWParamInfo* param, uint32_t& status) override;
    HWValueCell GetMax(HWParamInfo* param, uint32_t& status) override;
    uint32_t GetEnumControl(HWParamInfo* param, uint32_t index, uint32_t& status) override;
    uint8_t GetEnumRangeBipolar(HWParamInfo* param, uint32_t index, uint32_t& status) override;
    uint16_t GetEnumRangeUnderFlowBound(HWParamInfo* param, uint32_t index, uint32_t& status) override;
    uint16_t GetEnumRangeOverFlowBound(HWParamInfo* param, uint32_t index, uint32_t& status) override;
    uint16_t GetEnumRangeMalfunctionHigh(HWParamInfo* param, uint32_t index, uint32_t& status) override;
    uint16_t GetEnumRangeMalfunctionLow(HWParamInfo* param, uint32_t index, uint32_t& status) override;
    uint16_t GetEnumRangeMin(HWParamInfo* param, uint32_t index, uint32_t& status) override;
    uint16_t GetEnumRangeMax(HWParamInfo* param, uint32_t index, uint32_t& status) override;
    HWValueCell GetParValValue(HWParamInfo* param, uint32_t index, uint32_t& status) override;
    uint32_t GetParValText(HWParamInfo* param, uint32_t index, pString destination) override;
    pString GetNextCompatibleDescText(HWParamInfo* param, uint32_t index, pString previous) override;
    uint32_t GetNrOfParVals(HWParamInfo* param, uint32_t& status) override;
    uint32_t GetUnitText(HWParamInfo* param, pString destination) override;
    int32_t GetDataType(HWParamInfo* param) override;
    HWValueCell GetDefaultValue(HWParamInfo* param) override;
    int32_t GetCompileType(HWParamInfo* param) override;
    bool IsVisible(HWParamInfo* param) override;
    bool IsUserChangeable(HWParamInfo* param) override;
    bool IsVisibleForPH(HWParamInfo* param) override;
    bool IsChangeableForPH(HWParamInfo* param) override;
    bool IsNotHidden(HWParamInfo* param) override;
    bool IsChangeableEx(HWParamInfo* param, bool includeHidden) override;
    bool IsChangeable(HWParamInfo* param) override;
    uint8_t GetIsComputed(HWParamInfo* param) override;
    CString GetName(HWParamInfo* param) override;
    pString GetNextCompatibleString(HWParamInfo* param, pString previous) override;
    uint32_t GetIndex(HWParamInfo* param) override;
    HWParamInfo* FindParam(IHWTypeInfo* typeInfo, const CString& name) override;
    HWParamInfo* FindNumberedParam(IHWTypeInfo* typeInfo, uint32_t number) override;
    HWParamInfo* GetNext(HWParamInfo* param) override;
    HWParamInfo* GetFirst(IHWTypeInfo* typeInfo) override;
    uint32_t GetNrOfParameters(IHWTypeInfo* typeInfo) override;
    uint32_t GetDescription(HWParamInfo* param, pString destination) override;
    uint16_t GetNrOfValueBits(HWParamInfo* param, uint32_t& status) override;
    uint16_t GetStringMaxLength(HWParamInfo* param, uint32_t& status) override;
    HWValueCell ScaleUserValue(HWParamInfo* param, const HWValueCell& userValue, uint32_t& status) override;

private:
    CHWDParameters() = default;
};
