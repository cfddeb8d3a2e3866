#pragma once
// The I/O unit status table of a hardware unit type, its status texts and its status severities,
// condensed into the bit masks that the runtime diagnostics and the hardware interface need.

#include <cstdint>

class CString;
class IHWTypeInfo;

// The masks of the severity table: indication masks (error, warning) and action masks (alarm,
// automatic acknowledgement, event, low, medium, high severity).
inline constexpr int kNrOfIndicationMasks = 2;
inline constexpr int kNrOfActionMasks = 6;
// The NE 107 kind, then one mask for each NE 107 status 1 to 6.
inline constexpr int kNrOfNE107Masks = 7;

class IHWDUnitStatus {
public:
    virtual ~IHWDUnitStatus() = default;

    // 0 when the unit has no severity table.
    virtual int32_t GetNE107(IHWTypeInfo* typeInfo) = 0;
    // ORs each severity entry's status bit into the masks, which the caller passes zeroed; nothing
    // without a severity table.
    virtual void GetSeverityMasks(IHWTypeInfo* typeInfo, uint32_t indicationMasks[kNrOfIndicationMasks],
                                  uint32_t actionMasks[kNrOfActionMasks]) = 0;
    // Writes the NE 107 kind to masks[0] and ORs the status bits into masks[1] to [6] by category.
    virtual void GetNE107Masks(IHWTypeInfo* typeInfo, uint32_t masks[kNrOfNE107Masks]) = 0;
    // kHWDOk with the text of the first entry of the status type, else kHWDTextNotFound and empty.
    virtual uint32_t GetUnitStatusText(IHWTypeInfo* typeInfo, uint32_t statusType, CString& text) = 0;
    // Standard entries first, then the extended ones. kHWDNoUnitStatus without a table or for a
    // simulation clone, kHWDIndexOutOfRange beyond the entries.
    virtual uint32_t GetIoUnitStatus(IHWTypeInfo* typeInfo, uint16_t index, uint32_t& statusType,
                                     uint32_t& data0, uint32_t& data1, uint32_t& data2, uint32_t& data3) = 0;
    // 0 without a table and for a simulation clone.
    virtual uint16_t GetNrOfExtStatus(IHWTypeInfo* typeInfo) = 0;
    virtual uint16_t GetNrOfStatus(IHWTypeInfo* typeInfo) = 0;
    virtual uint8_t GetBackgroundUnderOverflow(IHWTypeInfo* typeInfo) = 0;
};

class CHWDUnitStatus : public IHWDUnitStatus {
public:
    static IHWDUnitStatus* GetInstance();
    ~CHWDUnitStatus() override = default;

    int32_t GetNE107(IHWTypeInfo* typeInfo) override;
    void GetSeverityMasks(IHWTypeInfo* typeInfo, uint32_t indicationMasks[kNrOfIndicationMasks],
                          uint32_t actionMasks[kNrOfActionMasks]) override;
    void GetNE107Masks(IHWTypeInfo* typeInfo, uint32_t masks[kNrOfNE107Masks]) override;
    uint32_t GetUnitStatusText(IHWTypeInfo* typeInfo, uint32_t statusType, CString& text) override;
    uint32_t GetIoUnitStatus(IHWTypeInfo* typeInfo, uint16_t index, uint32_t& statusType, uint32_t& data0,
                             uint32_t& data1, uint32_t& data2, uint32_t& data3) override;
    uint16_t GetNrOfExtStatus(IHWTypeInfo* typeInfo) override;
    uint16_t GetNrOfStatus(IHWTypeInfo* typeInfo) override;
    uint8_t GetBackgroundUnderOverflow(IHWTypeInfo* typeInfo) override;

private:
    CHWDUnitStatus() = default;
};
