#include "source/ApplicationLayer/io_framework/HWDescription/copy_routine_table.h"

#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

#include <algorithm>
#include <initializer_list>

namespace {

constexpr int32_t kUnknownRoutine = 2002;

struct CopyRoutine {
    uint16_t number;
    int32_t dataType;
    uint16_t parameterCount;
    // The parameter classes where the table knows them; a parameter past them is a plain value.
    std::initializer_list<int32_t> classes;
};

constexpr int32_t R = kCopyParamValueRef;
constexpr int32_t C = kCopyParamChannelRangeRef;
constexpr int32_t M = kCopyParamMaskType;
constexpr int32_t V = kCopyParamValueType;

// Ascending by number. Routines whose older parameter lists the parser lengthens count their
// current length.
const CopyRoutine kCopyRoutines[] = {
    {100, kChannelBoolIn, 3, {R, M, V}},
    {101, kChannelBoolIn, 2, {R, M}},
    {123, kChannelBoolIn, 6, {}},
    {130, kChannelBoolIn, 2, {}},
    {150, kChannelBoolIn, 5, {}},
    {151, kChannelBoolIn, 4, {}},
    {152, kChannelBoolIn, 4, {}},
    {160, kChannelBoolIn, 2, {}},
    {170, kChannelBoolIn, 0, {}},
    {180, kChannelBoolIn, 4, {}},
    {181, kChannelBoolIn, 13, {}},
    {182, kChannelBoolIn, 4, {}},
    {200, kChannelBoolOut, 3, {}},
    {201, kChannelBoolOut, 2, {}},
    {230, kChannelBoolOut, 2, {}},
    {251, kChannelBoolOut, 4, {}},
    {252, kChannelBoolOut, 4, {}},
    {260, kChannelBoolOut, 2, {}},
    {270, kChannelBoolOut, 0, {}},
    {280, kChannelBoolOut, 4, {}},
    {281, kChannelBoolOut, 13, {}},
    {300, kChannelIntIn, 2, {}},
    {301, kChannelIntIn, 4, {}},
    {303, kChannelIntIn, 2, {}},
    {304, kChannelIntIn, 4, {}},
    {306, kChannelIntIn, 6, {}},
    {308, kChannelIntIn, 4, {}},
    {310, kChannelIntIn, 2, {}},
    {311, kChannelIntIn, 4, {}},
    {312, kChannelIntIn, 4, {}},
    {323, kChannelIntIn, 10, {}},
    {370, kChannelIntIn, 0, {}},
    {381, kChannelIntIn, 14, {}},
    {400, kChannelIntOut, 2, {}},
    {401, kChannelIntOut, 4, {}},
    {403, kChannelIntOut, 2, {}},
    {404, kChannelIntOut, 4, {}},
    {406, kChannelIntOut, 6, {}},
    {408, kChannelIntOut, 4, {}},
    {410, kChannelIntOut, 2, {}},
    {411, kChannelIntOut, 4, {}},
    {470, kChannelIntOut, 0, {}},
    {481, kChannelIntOut, 14, {}},
    {500, kChannelDWordIn, 2, {}},
    {501, kChannelDWordIn, 4, {}},
    {503, kChannelDWordIn, 2, {}},
    {510, kChannelDWordIn, 13, {}},
    {511, kChannelDWordIn, 15, {R, V, M, R, V, M, R, V, M, R, V, M, V, R, M}},
    {523, kChannelDWordIn, 8, {}},
    {530, kChannelDWordIn, 1, {}},
    {560, kChannelDWordIn, 2, {}},
    {570, kChannelDWordIn, 0, {}},
    {581, kChannelDWordIn, 12, {}},
    {600, kChannelDWordOut, 2, {}},
    {601, kChannelDWordOut, 4, {}},
    {603, kChannelDWordOut, 2, {}},
    {630, kChannelDWordOut, 1, {}},
    {660, kChannelDWordOut, 2, {}},
    {670, kChannelDWordOut, 0, {}},
    {681, kChannelDWordOut, 12, {}},
    {700, kChannelRealIn, 5, {}},
    {701, kChannelRealIn, 7, {}},
    {703, kChannelRealIn, 11, {}},
    {705, kChannelRealIn, 15, {}},
    {710, kChannelRealIn, 8, {}},
    {720, kChannelRealIn, 2, {}},
    {721, kChannelRealIn, 3, {}},
    {722, kChannelRealIn, 4, {}},
    {723, kChannelRealIn, 6, {}},
    {770, kChannelRealIn, 0, {}},
    {780, kChannelRealIn, 4, {}},
    {781, kChannelRealIn, 14, {}},
    {782, kChannelRealIn, 12, {}},
    {790, kChannelRealIn, 2, {}},
    {791, kChannelRealIn, 2, {}},
    {792, kChannelRealIn, 3, {}},
    {800, kChannelRealOut, 4, {}},
    {801, kChannelRealOut, 6, {}},
    {803, kChannelRealOut, 10, {}},
    {820, kChannelRealOut, 2, {}},
    {821, kChannelRealOut, 3, {}},
    {822, kChannelRealOut, 4, {}},
    {870, kChannelRealOut, 0, {}},
    {881, kChannelRealOut, 13, {}},
    {890, kChannelRealOut, 4, {}},
    {892, kChannelRealOut, 3, {}},
    {900, kChannelStatusIn, 1, {}},
    {970, kChannelStatusIn, 1, {}},
};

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
    return entry != nullptr ? entry->parameterCount : 0;
}

int32_t GetCopyRoutineParameterClass(uint32_t routine, uint16_t index, int32_t& status) {
    const CopyRoutine* entry = FindCopyRoutine(routine);
    if (entry == nullptr || index >= entry->parameterCount) {
        status = kUnknownRoutine;
        return 0;
    }
    status = 0;
    return index < entry->classes.size() ? entry->classes.begin()[index] : kCopyParamValueType;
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
