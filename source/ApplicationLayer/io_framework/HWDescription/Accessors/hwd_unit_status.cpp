#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_unit_status.h"

#include "runtime/base/cstring.h"
#include "runtime/base/error_handler.h"
#include "runtime/base/string_convert.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_accessor_status.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

namespace {

constexpr int32_t kGeneralError = 0x10000;
constexpr int32_t kGeneralWarning = 0x20000;

enum IndicationMask { kErrorMask = 0, kWarningMask = 1 };
enum ActionMask {
    kAlarmMask = 0,
    kAutoAckMask = 1,
    kEventMask = 2,
    kLowMask = 3,
    kMediumMask = 4,
    kHighMask = 5
};

// The table a caller may read: none for a simulation clone, which reports no unit status of its own.
HWIoUnitStatus* IoUnitStatusOf(IHWTypeInfo* typeInfo) {
    HWIoUnitStatus* table = GetHWUnitInfo(typeInfo)->puHWIoUnitStatus;
    return table != nullptr && !typeInfo->IsSimulationClone() ? table : nullptr;
}

} // namespace

IHWDUnitStatus* CHWDUnitStatus::GetInstance() {
    static CHWDUnitStatus instance;
    return &instance;
}

int32_t CHWDUnitStatus::GetNE107(IHWTypeInfo* typeInfo) {
    HWUnitStatusSeverity* severities = GetHWUnitInfo(typeInfo)->puHWUnitStatusSeverity;
    return severities != nullptr ? severities->NE107 : 0;
}

void CHWDUnitStatus::GetSeverityMasks(IHWTypeInfo* typeInfo, uint32_t indicationMasks[kNrOfIndicationMasks],
                                      uint32_t actionMasks[kNrOfActionMasks]) {
    HWUnitStatusSeverity* severities = GetHWUnitInfo(typeInfo)->puHWUnitStatusSeverity;
    if (severities == nullptr)
        return;
    for (uint16_t i = 0; i < severities->NrOfSeverities; ++i) {
        const SeverityEntry& entry = severities->Entries[i];
        const uint32_t bit = entry.StatusBit;
        if (entry.Indication == kGeneralError)
            indicationMasks[kErrorMask] |= bit;
        else if (entry.Indication == kGeneralWarning)
            indicationMasks[kWarningMask] |= bit;

        switch (entry.Trigger) {
        case 0:
            break;
        case 1:
            actionMasks[kEventMask] |= bit;
            break;
        case 2:
            actionMasks[kAlarmMask] |= bit;
            break;
        case 3:
            actionMasks[kAlarmMask] |= bit;
            actionMasks[kAutoAckMask] |= bit;
            break;
        default:
            Assert(false);
        }

        switch (entry.Severity) {
        case 0:
            break;
        case 1:
            actionMasks[kLowMask] |= bit;
            break;
        case 2:
            actionMasks[kMediumMask] |= bit;
            break;
        case 3:
            actionMasks[kHighMask] |= bit;
            break;
        default:
            Assert(false);
        }
    }
}

void CHWDUnitStatus::GetNE107Masks(IHWTypeInfo* typeInfo, uint32_t masks[kNrOfNE107Masks]) {
    HWUnitStatusSeverity* severities = GetHWUnitInfo(typeInfo)->puHWUnitStatusSeverity;
    if (severities == nullptr)
        return;
    Assert(severities->NE107 >= 0 && severities->NE107 <= 2);
    masks[0] = static_cast<uint32_t>(severities->NE107);
    for (uint16_t i = 0; i < severities->NrOfSeverities; ++i) {
        const SeverityEntry& entry = severities->Entries[i];
        if (entry.NE107Status >= 1 && entry.NE107Status < kNrOfNE107Masks)
            masks[entry.NE107Status] |= entry.StatusBit;
    }
}

uint32_t CHWDUnitStatus::GetUnitStatusText(IHWTypeInfo* typeInfo, uint32_t statusType, CString& text) {
    text.Empty();
    HWUnitStatusText* texts = GetHWUnitInfo(typeInfo)->puHWUnitStatusText;
    if (texts == nullptr)
        return kHWDTextNotFound;
    const int count = texts->NrOfStatusTexts + texts->NrOfExtStatusTexts;
    for (int i = 0; i < count; ++i) {
        if (texts->Entries[i].StatusType == statusType) {
            pStringToCString(texts->Entries[i].Text, text);
            return kHWDOk;
        }
    }
    return kHWDTextNotFound;
}

uint32_t CHWDUnitStatus::GetIoUnitStatus(IHWTypeInfo* typeInfo, uint16_t index, uint32_t& statusType,
                                         uint32_t& data0, uint32_t& data1, uint32_t& data2, uint32_t& data3) {
    HWIoUnitStatus* table = IoUnitStatusOf(typeInfo);
    if (table == nullptr)
        return kHWDNoUnitStatus;
    if (index >= table->NrOfStatus + table->NrOfExtStatus)
        return kHWDIndexOutOfRange;
    const IoUnitStatusEntry& entry = table->Entries[index];
    statusType = entry.StatusType;
    data0 = entry.StatusData[0];
    data1 = entry.StatusData[1];
    data2 = entry.StatusData[2];
    data3 = entry.StatusData[3];
    return kHWDOk;
}

uint16_t CHWDUnitStatus::GetNrOfExtStatus(IHWTypeInfo* typeInfo) {
    HWIoUnitStatus* table = IoUnitStatusOf(typeInfo);
    return table != nullptr ? table->NrOfExtStatus : 0;
}

uint16_t CHWDUnitStatus::GetNrOfStatus(IHWTypeInfo* typeInfo) {
    HWIoUnitStatus* table = IoUnitStatusOf(typeInfo);
    return table != nullptr ? table->NrOfStatus : 0;
}

uint8_t CHWDUnitStatus::GetBackgroundUnderOverflow(IHWTypeInfo* typeInfo) {
    return GetHWUnitInfo(typeInfo)->BackgroundUnderOverflow;
}
