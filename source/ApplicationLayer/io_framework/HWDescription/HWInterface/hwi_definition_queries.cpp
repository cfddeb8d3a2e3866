#include "source/ApplicationLayer/io_framework/HWDescription/HWInterface/hwi_definition_queries.h"

#include "runtime/base/cstring.h"
#include "runtime/base/session_log.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_accessor_status.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_channels.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_unit_status.h"

#include <algorithm>
#include <initializer_list>

namespace {

// How a routine's parameters give the four fields.
enum class Layout {
    MaskP1SwapP2, // offset p0, bits of mask p1, swap p2
    MaskP1,       // offset p0, bits of mask p1, no swap
    MaskP1SwapP5,
    MaskP1SwapP3,
    MaskP2SwapP3,
    PlainP1P2SwapP3, // bit offset p1, bit length p2 as they stand
    Word16SwapP1,
    Word32SwapP1,
    BitP1Word32SwapP3,
    Word32SwapP2,
    Word32,
    OffsetOnly,
    OffsetFromP1,
    None,
};

struct RoutineGroup {
    Layout layout;
    std::initializer_list<uint32_t> routines;
};

const RoutineGroup kRoutineGroups[] = {
    {Layout::MaskP1SwapP2, {100, 150, 181, 200, 281}},
    {Layout::MaskP1, {101, 123, 130, 151, 152, 180, 201, 230, 251, 280}},
    {Layout::MaskP1SwapP5, {323}},
    {Layout::MaskP1SwapP3, {381, 481, 581, 681, 781, 523, 700, 701, 703, 705, 710}},
    {Layout::MaskP2SwapP3, {301, 304, 401, 404, 411, 501, 601}},
    {Layout::PlainP1P2SwapP3, {311}},
    {Layout::Word16SwapP1, {300, 303, 305, 400, 403, 410, 500, 503, 600, 603}},
    {Layout::Word32SwapP1, {308, 408, 720, 723, 782, 790, 791, 820}},
    {Layout::BitP1Word32SwapP3, {721, 821}},
    {Layout::Word32SwapP2, {800, 801, 803, 805, 881, 890}},
    {Layout::Word32, {780}},
    {Layout::OffsetOnly, {160, 260, 310, 530, 560, 630, 660}},
    {Layout::OffsetFromP1, {561, 661}},
};

Layout LayoutOf(uint32_t routine) {
    for (const RoutineGroup& group : kRoutineGroups)
        if (std::find(group.routines.begin(), group.routines.end(), routine) != group.routines.end())
            return group.layout;
    return Layout::None;
}

// A zero mask has neither; it gives 0 for both.
uint32_t MaskPosition(uint32_t mask) {
    if (mask == 0)
        return 0;
    uint32_t position = 0;
    for (; (mask & 1u) == 0; mask >>= 1)
        ++position;
    return position;
}

uint32_t MaskLength(uint32_t mask) {
    if (mask == 0)
        return 0;
    mask >>= MaskPosition(mask);
    uint32_t length = 0;
    for (; mask != 0; mask >>= 1)
        ++length;
    return length;
}

const char* const kStatusCodeNames[2][33] = {
    {"StatusOk",           "ConnectionDown",  "IoError",         "ModuleMissing",    "WrongModuleType",
     "StatusChannelError", "IoWarning",       "StatusUnderflow", "StatusOverflow",   "StatusForced",
     "WatchdogTimeout",    "DeviceFailure",   "DeviceNotFound",  "WrongDeviceType",  "IOConnectError",
     "IOConfigError",      "HWConfigError",   "GeneralError",    "GeneralWarning",   "RedWarningPrimary",
     "RedWarningBackup",   "RedErrorBackup",  "WaitingToInit",   "DeviceSpecific10", "DeviceSpecific9",
     "DeviceSpecific8",    "DeviceSpecific7", "DeviceSpecific6", "DeviceSpecific5",  "DeviceSpecific4",
     "DeviceSpecific3",    "DeviceSpecific2", "DeviceSpecific1"},
    {"NoExtendedStatus",   "ExtendedStatus1",     "ExtendedStatus2",      "ExtendedStatus3",
     "ExtendedStatus4",    "ExtendedStatus5",     "ExtendedStatus6",      "ExtendedStatus7",
     "ExtendedStatus8",    "ExtendedStatus9",     "ExtendedStatus10",     "ExtendedStatus11",
     "ExtendedStatus12",   "ExtendedStatus13",    "ExtendedStatus14",     "ExtendedStatus15",
     "ExtendedStatus16",   "ExtendedStatus17",    "ExtendedStatus18",     "ExtendedStatus19",
     "ExtendedStatus20",   "ExtendedStatus21",    "ExtendedStatus22",     "eA",
     "PrimIncompatibleFW", "BackIncompatibleFW",  "PrimNotPrefrdFW",      "BackNotPrefrdFW",
     "TimeoutOnBackup",    "DeviceFailureBackup", "SwitchoverInProgress", "eConfiguredAsRedundant",
     "UnitBPrimary"},
};

// Indices of the accessor's action masks.
constexpr int kAlarm = 0, kAutoAck = 1, kEvent = 2, kLow = 3, kMedium = 4, kHigh = 5;
constexpr int kError = 0, kWarning = 1;

} // namespace

void HWIGetChannelCopyInfo(HWChannelInfo* channel, HWChannelCopyInfo& info) {
    info = HWChannelCopyInfo();
    if (channel == nullptr)
        return;
    IHWDChannels* channels = CHWDChannels::GetInstance();
    const uint32_t routine = channels->GetCopyRoutine(channel);
    const Layout layout = LayoutOf(routine);
    if (layout == Layout::None) {
        mPrint(0, "%s: No CopyInfo for copy routine %d", "HWIGetChannelCopyInfo", static_cast<int>(routine));
        return;
    }
    auto p = [&](uint16_t index) { return channels->GetCopyParameter(channel, index); };
    info.ByteOffset = (layout == Layout::OffsetFromP1 ? p(1) : p(0)) & 0xFFFFu;
    switch (layout) {
    case Layout::MaskP1SwapP2:
    case Layout::MaskP1:
    case Layout::MaskP1SwapP5:
    case Layout::MaskP1SwapP3:
        info.BitOffset = MaskPosition(p(1));
        info.BitLength = MaskLength(p(1));
        break;
    case Layout::MaskP2SwapP3:
        info.BitOffset = MaskPosition(p(2));
        info.BitLength = MaskLength(p(2));
        break;
    case Layout::PlainP1P2SwapP3:
        info.BitOffset = p(1);
        info.BitLength = p(2);
        break;
    case Layout::Word16SwapP1:
        info.BitLength = 16;
        break;
    case Layout::Word32SwapP1:
    case Layout::Word32SwapP2:
    case Layout::Word32:
        info.BitLength = 32;
        break;
    case Layout::BitP1Word32SwapP3:
        info.BitOffset = p(1);
        info.BitLength = 32;
        break;
    default:
        break;
    }
    switch (layout) {
    case Layout::MaskP1SwapP2:
    case Layout::Word32SwapP2:
        info.ByteSwap = p(2) != 0;
        break;
    case Layout::MaskP1SwapP5:
        info.ByteSwap = p(5) != 0;
        break;
    case Layout::MaskP1SwapP3:
    case Layout::MaskP2SwapP3:
    case Layout::PlainP1P2SwapP3:
    case Layout::BitP1Word32SwapP3:
        info.ByteSwap = p(3) != 0;
        break;
    case Layout::Word16SwapP1:
    case Layout::Word32SwapP1:
        info.ByteSwap = p(1) != 0;
        break;
    default:
        break;
    }
}

uint32_t HWIGetStatusBitText(IHWTypeInfo* type, uint32_t bit, CString& text) {
    text.Empty();
    if (type == nullptr)
        return kHWDTextNotFound;
    return CHWDUnitStatus::GetInstance()->GetUnitStatusText(type, bit, text) == kHWDOk ? kHWDOk
                                                                                       : kHWDTextNotFound;
}

void HWIGetStatusBitSeverityTexts(IHWTypeInfo* type, uint32_t bit, CString& typeText, CString& actionText,
                                  CString& severityText) {
    typeText.Empty();
    actionText.Empty();
    severityText.Empty();
    if (type == nullptr)
        return;
    uint32_t indication[kNrOfIndicationMasks] = {};
    uint32_t action[kNrOfActionMasks] = {};
    CHWDUnitStatus::GetInstance()->GetSeverityMasks(type, indication, action);
    if ((indication[kError] & bit) != 0)
        typeText = "Error";
    else if ((indication[kWarning] & bit) != 0)
        typeText = "Warning";
    if ((action[kAlarm] & bit) != 0) {
        actionText = "Alarm";
        if ((action[kAutoAck] & bit) != 0)
            actionText += " (AutoAck)";
    } else if ((action[kEvent] & bit) != 0) {
        actionText = "Event";
    }
    if ((action[kHigh] & bit) != 0)
        severityText = "High";
    else if ((action[kMedium] & bit) != 0)
        severityText = "Medium";
    else if ((action[kLow] & bit) != 0)
        severityText = "Low";
}

CString HWIGetStatusBitNE107Text(IHWTypeInfo* type, uint32_t bit) {
    static const char* const kCategories[] = {"Diagnosis passive",    "Diagnosis active OK",
                                              "Maintenance required", "Out of specification",
                                              "Check function",       "Failure"};
    if (type == nullptr)
        return CString();
    uint32_t masks[kNrOfNE107Masks] = {};
    CHWDUnitStatus::GetInstance()->GetNE107Masks(type, masks);
    for (int k = 1; k < kNrOfNE107Masks; ++k)
        if ((masks[k] & bit) != 0)
            return kCategories[k - 1];
    return CString();
}

void HWIGetStatusCodeName(uint32_t value, int32_t kind, CString& text) {
    if (kind != 0 && kind != 1)
        return;
    if (value == 0) {
        text = kStatusCodeNames[kind][0];
        return;
    }
    if ((value & (value - 1)) != 0)
        return;
    text = kStatusCodeNames[kind][MaskPosition(value) + 1];
}
