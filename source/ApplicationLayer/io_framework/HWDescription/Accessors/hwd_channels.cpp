#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_channels.h"

#include "runtime/base/error_handler.h"
#include "runtime/base/list.h"
#include "runtime/base/session_log.h"
#include "runtime/base/string_edit.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_accessor_support.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

namespace {

HWChannelInfo* CheckedChannel(HWChannelInfo* channel) {
    Assertion(channel != nullptr, "puChannelInfo is NULL");
    return channel;
}

HWExclChannels* ExcludedChannels(HWChannelInfo* channel) {
    HWExclChannels* excluded = CheckedChannel(channel)->pExclChannels;
    Assertion(excluded != nullptr, "pExclChannels is NULL");
    return excluded;
}

} // namespace

IHWDChannels* CHWDChannels::GetInstance() {
    static CHWDChannels instance;
    return &instance;
}

uint32_t CHWDChannels::GetNrOfChannels(IHWTypeInfo* typeInfo) {
    return GetHWUnitInfo(typeInfo)->NrOfChannels;
}

HWChannelInfo* CHWDChannels::GetFirstChannel(IHWTypeInfo* typeInfo) {
    return static_cast<HWChannelInfo*>(First(GetHWUnitInfo(typeInfo)->lChannelInfo));
}

HWChannelInfo* CHWDChannels::GetNextChannel(HWChannelInfo* channel) {
    return channel != nullptr ? static_cast<HWChannelInfo*>(SuccElem(channel)) : nullptr;
}

uint32_t CHWDChannels::GetCopyRoutine(HWChannelInfo* channel) {
    return CheckedChannel(channel)->Routine;
}

bool CHWDChannels::IsOutputChannel(HWChannelInfo* channel) {
    switch (CheckedChannel(channel)->DataType) {
    case kChannelBoolOut:
    case kChannelIntOut:
    case kChannelRealOut:
    case kChannelDWordOut:
        return true;
    default:
        return false;
    }
}

uint32_t CHWDChannels::GetCopyParameter(HWChannelInfo* channel, uint16_t index) {
    if (index < CheckedChannel(channel)->NrOfCopyParameters)
        return channel->CopyParameters[index];
    // Copy routines 1000 to 1999 may be asked beyond their parameters; for the others this is a
    // caller's fault, which the error line brings to light without stopping the program.
    mPrint(2, "GetCopyParameter: Invalid index (%d) for copy routine (%d)", index,
           static_cast<int>(GetCopyRoutine(channel)));
    return 0;
}

uint16_t CHWDChannels::GetNrOfCopyParameters(HWChannelInfo* channel) {
    return CheckedChannel(channel)->NrOfCopyParameters;
}

uint32_t CHWDChannels::GetDataType(HWChannelInfo* channel) {
    return static_cast<uint32_t>(CheckedChannel(channel)->DataType);
}

uint16_t CHWDChannels::GetExcludedChannel(HWChannelInfo* channel, uint16_t index) {
    HWExclChannels* excluded = ExcludedChannels(channel);
    if (index < excluded->NrOfExclChannels)
        return excluded->ExclChannels[index];
    mPrint(2, "GetExcludedChannel: Invalid index (%d) for channel (%d)", index, channel->Number);
    return 0xFFFF;
}

uint16_t CHWDChannels::GetNrOfExcludedChannels(HWChannelInfo* channel) {
    return ExcludedChannels(channel)->NrOfExclChannels;
}

uint16_t CHWDChannels::GetConflictInfo(HWChannelInfo* channel) {
    return CheckedChannel(channel)->ConflictInfo;
}

uint16_t CHWDChannels::GetTaskRestrictionGroup(HWChannelInfo* channel) {
    return CheckedChannel(channel)->TaskRestrictionGroup;
}

uint32_t CHWDChannels::GetSIL(HWChannelInfo* channel) {
    return static_cast<uint32_t>(CheckedChannel(channel)->SIL);
}

uint8_t CHWDChannels::IsHidden(HWChannelInfo* channel) {
    return CheckedChannel(channel)->Hidden;
}

uint32_t CHWDChannels::GetChannelName(HWChannelInfo* channel, pString destination) {
    CheckedChannel(channel);
    Assertion(destination != nullptr, "pChannelName is NULL");
    return CopyTextWithStatus(channel->ChannelName, destination);
}

pString CHWDChannels::GetNextCompatibleString(HWChannelInfo* channel, pString previous) {
    return NextStringInList(CheckedChannel(channel)->lCompatibleStrings, previous);
}

uint8_t CHWDChannels::ChannelNamesAreIdentifiers(IHWTypeInfo* typeInfo) {
    return GetHWUnitInfo(typeInfo)->ChannelNamesAreIdentifiers;
}

uint32_t CHWDChannels::GetChannelIndex(IHWTypeInfo* typeInfo, uint16_t number) {
    uint32_t index = 0;
    for (HWChannelInfo* channel = GetFirstChannel(typeInfo); channel != nullptr;
         channel = GetNextChannel(channel), ++index) {
        if (channel->Number == number)
            return index;
    }
    return 0;
}

uint16_t CHWDChannels::GetChannelNumber(HWChannelInfo* channel) {
    return channel != nullptr ? channel->Number : 0;
}

HWChannelInfo* CHWDChannels::GetChannelByNumber(IHWTypeInfo* typeInfo, uint16_t number) {
    for (HWChannelInfo* channel = GetFirstChannel(typeInfo); channel != nullptr;
         channel = GetNextChannel(channel)) {
        if (channel->Number == number)
            return channel;
    }
    return nullptr;
}

HWChannelInfo* CHWDChannels::GetChannelByName(IHWTypeInfo* typeInfo, const CountedString* name) {
    Assert(ChannelNamesAreIdentifiers(typeInfo) != 0);
    for (HWChannelInfo* channel = GetFirstChannel(typeInfo); channel != nullptr;
         channel = GetNextChannel(channel)) {
        if (channel->Hidden != 0)
            continue;
        if (StringsEqual(name, channel->ChannelName, true))
            return channel;
        for (pString alias = GetNextCompatibleString(channel, nullptr); alias != nullptr;
             alias = GetNextCompatibleString(channel, alias)) {
            if (StringsEqual(name, alias, true))
                return channel;
        }
    }
    return nullptr;
}
