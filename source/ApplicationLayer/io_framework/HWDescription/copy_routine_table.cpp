#include "source/ApplicationLayer/io_framework/HWDescription/copy_routine_table.h"

#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t kUnknownRoutine = 2002;

struct CopyRoutine {
    uint16_t number;
    int32_t dataType;
    // One letter per parameter: V a value reference, R a channel range reference, M a mask, T a type.
    const char* parameters;
};

// Ascending by number: the newest firmware's signatures.
const CopyRoutine kCopyRoutines[] = {
    {100, kChannelBoolIn, "VMT"},
    {101, kChannelBoolIn, "VM"},
    {123, kChannelBoolIn, "VMVVVM"},
    {130, kChannelBoolIn, "VM"},
    {140, kChannelBoolIn, "VV"},
    {150, kChannelBoolIn, "VMTVM"},
    {151, kChannelBoolIn, "VMVM"},
    {152, kChannelBoolIn, "VMVM"},
    {160, kChannelBoolIn, "VT"},
    {170, kChannelBoolIn, ""},
    {180, kChannelBoolIn, "VMVV"},
    {181, kChannelBoolIn, "VMTVMVMVMVMVM"},
    {182, kChannelBoolIn, "VMMV"},
    {183, kChannelBoolIn, "VV"},
    {200, kChannelBoolOut, "VMT"},
    {201, kChannelBoolOut, "VM"},
    {230, kChannelBoolOut, "VM"},
    {240, kChannelBoolOut, "VVV"},
    {251, kChannelBoolOut, "VMVM"},
    {252, kChannelBoolOut, "VMVM"},
    {260, kChannelBoolOut, "VT"},
    {270, kChannelBoolOut, ""},
    {280, kChannelBoolOut, "VVVM"},
    {281, kChannelBoolOut, "VMTVMVMVMVMVM"},
    {283, kChannelBoolOut, "VVV"},
    {300, kChannelIntIn, "VT"},
    {301, kChannelIntIn, "VTMT"},
    {303, kChannelIntIn, "VT"},
    {304, kChannelIntIn, "VTTT"},
    {306, kChannelIntIn, "VTMTVM"},
    {308, kChannelIntIn, "VTVM"},
    {310, kChannelIntIn, "VT"},
    {311, kChannelIntIn, "VTMT"},
    {312, kChannelIntIn, "VTTT"},
    {323, kChannelIntIn, "VTTTTTVVVM"},
    {370, kChannelIntIn, ""},
    {381, kChannelIntIn, "VMTTVMVMVMVMVM"},
    {400, kChannelIntOut, "VT"},
    {401, kChannelIntOut, "VTMT"},
    {403, kChannelIntOut, "VT"},
    {404, kChannelIntOut, "VTTT"},
    {406, kChannelIntOut, "VTMTVM"},
    {408, kChannelIntOut, "VTVM"},
    {410, kChannelIntOut, "VT"},
    {411, kChannelIntOut, "VTMT"},
    {470, kChannelIntOut, ""},
    {481, kChannelIntOut, "VMTTVMVMVMVMVM"},
    {500, kChannelDWordIn, "VT"},
    {501, kChannelDWordIn, "VTMT"},
    {503, kChannelDWordIn, "VT"},
    {510, kChannelDWordIn, "VTMVTMVTMVTMT"},
    {511, kChannelDWordIn, "VTMVTMVTMVTMTVM"},
    {523, kChannelDWordIn, "VTTTVVVM"},
    {530, kChannelDWordIn, "V"},
    {560, kChannelDWordIn, "VT"},
    {570, kChannelDWordIn, ""},
    {581, kChannelDWordIn, "VTVMVMVMVMVM"},
    {600, kChannelDWordOut, "VT"},
    {601, kChannelDWordOut, "VTMT"},
    {603, kChannelDWordOut, "VT"},
    {608, kChannelDWordOut, "VTVM"},
    {630, kChannelDWordOut, "V"},
    {660, kChannelDWordOut, "VT"},
    {670, kChannelDWordOut, ""},
    {681, kChannelDWordOut, "VTVMVMVMVMVM"},
    {700, kChannelRealIn, "VMRTV"},
    {701, kChannelRealIn, "VMRTVVM"},
    {703, kChannelRealIn, "VMRTVVMVMVM"},
    {705, kChannelRealIn, "VMRTVVMVMVMVMVM"},
    {710, kChannelRealIn, "VMRTVVVM"},
    {720, kChannelRealIn, "VT"},
    {721, kChannelRealIn, "VTT"},
    {722, kChannelRealIn, "VTVM"},
    {723, kChannelRealIn, "VTVVVM"},
    {740, kChannelRealIn, "VVVVR"},
    {743, kChannelRealIn, "VTVVVVM"},
    {770, kChannelRealIn, ""},
    {780, kChannelRealIn, "VRVV"},
    {781, kChannelRealIn, "VMRTVMVMVMVMVM"},
    {782, kChannelRealIn, "VTVMVMVMVMVM"},
    {783, kChannelRealIn, "VVVVR"},
    {790, kChannelRealIn, "VT"},
    {791, kChannelRealIn, "VT"},
    {792, kChannelRealIn, "VVT"},
    {800, kChannelRealOut, "VRTV"},
    {801, kChannelRealOut, "VRTVVM"},
    {803, kChannelRealOut, "VRTVVMVMVM"},
    {820, kChannelRealOut, "VT"},
    {821, kChannelRealOut, "VTT"},
    {822, kChannelRealOut, "VTVM"},
    {840, kChannelRealOut, "VVVR"},
    {870, kChannelRealOut, ""},
    {881, kChannelRealOut, "VRTVMVMVMVMVM"},
    {883, kChannelRealOut, "VVVR"},
    {890, kChannelRealOut, "VRTV"},
    {892, kChannelRealOut, "VVT"},
    {900, kChannelStatusIn, "V"},
    {970, kChannelStatusIn, "V"},
};

int32_t ParameterClass(char letter) {
    switch (letter) {
    case 'V':
        return kCopyParamValueRef;
    case 'R':
        return kCopyParamChannelRangeRef;
    case 'M':
        return kCopyParamMaskType;
    default:
        return kCopyParamValueType;
    }
}

const CopyRoutine* FindCopyRoutine(uint32_t routine) {
    const auto* end = std::end(kCopyRoutines);
    const auto* found = std::lower_bound(std::begin(kCopyRoutines), end, routine,
                                         [](const CopyRoutine& r, uint32_t n) { return r.number < n; });
    return found != end && found->number == routine ? found : nullptr;
}

} // namespace

int32_t GetCopyRoutineDataType(uint32_t routine, int32_t& status) {
    const CopyRoutine* entry = FindCopyRoutine(routine);
    status = entry != nullptr ? 0 : kUnknownRoutine;
    return entry != nullptr ? entry->dataType : 0;
}

uint16_t GetCopyRoutineParameterCount(uint32_t routine, int32_t& status) {
    const CopyRoutine* entry = FindCopyRoutine(routine);
    status = entry != nullptr ? 0 : kUnknownRoutine;
    return entry != nullptr ? static_cast<uint16_t>(std::strlen(entry->parameters)) : 0;
}

int32_t GetCopyRoutineParameterClass(uint32_t routine, uint16_t index, int32_t& status) {
    const CopyRoutine* entry = FindCopyRoutine(routine);
    if (entry == nullptr || index >= std::strlen(entry->parameters)) {
        status = kUnknownRoutine;
        return 0;
    }
    status = 0;
    return ParameterClass(entry->parameters[index]);
}

bool IsCopyRoutineGroup700(uint32_t routine) {
    return ((routine >= 700 && routine <= 719) || (routine >= 730 && routine <= 789)) && routine != 782;
}

bool IsCopyRoutineGroup800(uint32_t routine) {
    return ((routine >= 800 && routine <= 819) || (routine >= 830 && routine <= 899)) && routine != 892;
}

bool IsCopyRoutineGroup100(uint32_t routine) {
    return routine >= 100 && routine <= 199;
}

bool IsCopyRoutineGroup200(uint32_t routine) {
    return routine >= 200 && routine <= 299;
}
