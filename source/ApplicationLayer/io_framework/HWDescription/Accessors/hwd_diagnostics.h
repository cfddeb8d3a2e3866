#pragma once
// The diagnostics a hardware unit type declares: its diagnostic entries with their number, data type,
// area offsets, compile rule and hidden flag, the enumerated values of ENUMDIAG entries, and the
// unit's module offset and compile rule. A nil entry, or one without value list, reads as 0 or nil.

#include "runtime/base/pstring.h"

#include <cstdint>

class IHWTypeInfo;
struct HWDiagInfo;

class IHWDDiagnostics {
public:
    virtual ~IHWDDiagnostics() = default;

    virtual uint32_t GetNrOfDiagInfos(IHWTypeInfo* typeInfo) = 0;
    virtual HWDiagInfo* GetFirst(IHWTypeInfo* typeInfo) = 0;
    virtual HWDiagInfo* GetNext(HWDiagInfo* entry) = 0;
    virtual uint32_t GetDiagAreaOffset1(HWDiagInfo* entry) = 0;
    virtual uint32_t GetDiagAreaOffset2(HWDiagInfo* entry) = 0;
    virtual uint16_t GetNumber(HWDiagInfo* entry) = 0;
    virtual int32_t GetDataType(HWDiagInfo* entry) = 0;
    virtual uint32_t GetDiagAreaOffset3(HWDiagInfo* entry) = 0;
    // New strings that the caller frees; nil when the entry has no such text.
    virtual pString GetText(HWDiagInfo* entry) = 0;
    virtual pString GetUnitText(HWDiagInfo* entry) = 0;
    virtual uint8_t IsHidden(HWDiagInfo* entry) = 0;
    virtual uint32_t GetDiagDataSize(HWDiagInfo* entry) = 0;
    virtual uint32_t GetNrOfDiagValues(HWDiagInfo* entry) = 0;
    // Value entry index of the entry's value list; 0 or nil beyond its values.
    virtual uint32_t GetValue(HWDiagInfo* entry, uint32_t index) = 0;
    virtual uint32_t GetExtStatusBits(HWDiagInfo* entry, uint32_t index) = 0;
    virtual uint32_t GetStatusBits(HWDiagInfo* entry, uint32_t index) = 0;
    // A new string that the caller frees.
    virtual pString GetValueText(HWDiagInfo* entry, uint32_t index) = 0;
    virtual int32_t GetCompileRule(IHWTypeInfo* typeInfo) = 0;
    virtual int32_t GetCompileRule(HWDiagInfo* entry) = 0;
    virtual uint16_t GetModuleOffset(IHWTypeInfo* typeInfo) = 0;
};

class CHWDDiagnostics : public IHWDDiagnostics {
public:
    static IHWDDiagnostics* GetInstance();
    ~CHWDDiagnostics() override = default;

    uint32_t GetNrOfDiagInfos(IHWTypeInfo* typeInfo) override;
    HWDiagInfo* GetFirst(IHWTypeInfo* typeInfo) override;
    HWDiagInfo* GetNext(HWDiagInfo* entry) override;
    uint32_t GetDiagAreaOffset1(HWDiagInfo* entry) override;
    uint32_t GetDiagAreaOffset2(HWDiagInfo* entry) override;
    uint16_t GetNumber(HWDiagInfo* entry) override;
    int32_t GetDataType(HWDiagInfo* entry) override;
    uint32_t GetDiagAreaOffset3(HWDiagInfo* entry) override;
    pString GetText(HWDiagInfo* entry) override;
    pString GetUnitText(HWDiagInfo* entry) override;
    uint8_t IsHidden(HWDiagInfo* entry) override;
    uint32_t GetDiagDataSize(HWDiagInfo* entry) override;
    uint32_t GetNrOfDiagValues(HWDiagInfo* entry) override;
    uint32_t GetValue(HWDiagInfo* entry, uint32_t index) override;
    uint32_t GetExtStatusBits(HWDiagInfo* entry, uint32_t index) override;
    uint32_t GetStatusBits(HWDiagInfo* entry, uint32_t index) override;
    pString GetValueText(HWDiagInfo* entry, uint32_t index) override;
    int32_t GetCompileRule(IHWTypeInfo* typeInfo) override;
    int32_t GetCompileRule(HWDiagInfo* entry) override;
    uint16_t GetModuleOffset(IHWTypeInfo* typeInfo) override;

private:
    CHWDDiagnostics() = default;
};
