#pragma once
// The I/O channels of a hardware unit type, as the rest of the system reads them. Like every accessor
// of the parsed hardware definitions, the object holds nothing: each operation reads its arguments and
// the records they lead to. Records handed out stay the parsed unit's.

#include "runtime/base/pstring.h"

#include <cstdint>

class IHWTypeInfo;
struct HWChannelInfo;

class IHWDChannels {
public:
    virtual ~IHWDChannels() = default;

    virtual uint32_t GetNrOfChannels(IHWTypeInfo* typeInfo) = 0;
    // Nil when the unit has no channels.
    virtual HWChannelInfo* GetFirstChannel(IHWTypeInfo* typeInfo) = 0;
    // Nil after the last channel and for nil.
    virtual HWChannelInfo* GetNextChannel(HWChannelInfo* channel) = 0;
    virtual uint32_t GetCopyRoutine(HWChannelInfo* channel) = 0;
    virtual bool IsOutputChannel(HWChannelInfo* channel) = 0;
    // 0 with an error line for an index beyond the copy parameters.
    virtual uint32_t GetCopyParameter(HWChannelInfo* channel, uint16_t index) = 0;
    virtual uint16_t GetNrOfCopyParameters(HWChannelInfo* channel) = 0;
    virtual uint32_t GetDataType(HWChannelInfo* channel) = 0;
    // 0xFFFF with an error line for an index beyond the excluded channels.
    virtual uint16_t GetExcludedChannel(HWChannelInfo* channel, uint16_t index) = 0;
    virtual uint16_t GetNrOfExcludedChannels(HWChannelInfo* channel) = 0;
    virtual uint16_t GetConflictInfo(HWChannelInfo* channel) = 0;
    virtual uint16_t GetTaskRestrictionGroup(HWChannelInfo* channel) = 0;
    virtual uint32_t GetSIL(HWChannelInfo* channel) = 0;
    virtual uint8_t IsHidden(HWChannelInfo* channel) = 0;
    // kHWDOk, or kHWDTextCut with the shortened name in the destination.
    virtual uint32_t GetChannelName(HWChannelInfo* channel, pString destination) = 0;
    // The first compatible name for nil, else the one after previous; nil at the end.
    virtual pString GetNextCompatibleString(HWChannelInfo* channel, pString previous) = 0;
    virtual uint8_t ChannelNamesAreIdentifiers(IHWTypeInfo* typeInfo) = 0;
    // The 0-based place of the channel in the list; 0 also when no channel has the number.
    virtual uint32_t GetChannelIndex(IHWTypeInfo* typeInfo, uint16_t number) = 0;
    // 0 for nil.
    virtual uint16_t GetChannelNumber(HWChannelInfo* channel) = 0;
    // Hidden channels too; nil when none has the number.
    virtual HWChannelInfo* GetChannelByNumber(IHWTypeInfo* typeInfo, uint16_t number) = 0;
    // Visible channels by name or compatible name, letter case significant. Only for units whose
    // channel names identify channels.
    virtual HWChannelInfo* GetChannelByName(IHWTypeInfo* typeInfo, const CountedString* name) = 0;
};

class CHWDChannels : public IHWDChannels {
public:
    static IHWDChannels* GetInstance();
    ~CHWDChannels() override = default;

    uint32_t GetNrOfChannels(IHWTypeInfo* typeInfo) override;
    HWChannelInfo* GetFirstChannel(IHWTypeInfo* typeInfo) override;
    HWChannelInfo* GetNextChannel(HWChannelInfo* channel) override;
    uint32_t GetCopyRoutine(HWChannelInfo* channel) override;
    bool IsOutputChannel(HWChannelInfo* channel) override;
    uint32_t GetCopyParameter(HWChannelInfo* channel, uint16_t index) override;
    uint16_t GetNrOfCopyParameters(HWChannelInfo* channel) override;
    uint32_t GetDataType(HWChannelInfo* channel) override;
    uint16_t GetExcludedChannel(HWChannelInfo* channel, uint16_t index) override;
    uint16_t GetNrOfExcludedChannels(HWChannelInfo* channel) override;
    uint16_t GetConflictInfo(HWChannelInfo* channel) override;
    uint16_t GetTaskRestrictionGroup(HWChannelInfo* channel) override;
    uint32_t GetSIL(HWChannelInfo* channel) override;
    uint8_t IsHidden(HWChannelInfo* channel) override;
    uint32_t GetChannelName(HWChannelInfo* channel, pString destination) override;
    pString GetNextCompatibleString(HWChannelInfo* channel, pString previous) override;
    uint8_t ChannelNamesAreIdentifiers(IHWTypeInfo* typeInfo) override;
    uint32_t GetChannelIndex(IHWTypeInfo* typeInfo, uint16_t number) override;
    uint16_t GetChannelNumber(HWChannelInfo* channel) override;
    HWChannelInfo* GetChannelByNumber(IHWTypeInfo* typeInfo, uint16_t number) override;
    HWChannelInfo* GetChannelByName(IHWTypeInfo* typeInfo, const CountedString* name) override;

private:
    CHWDChannels() = default;
};
