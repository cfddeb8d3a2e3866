#include "source/ApplicationLayer/io_framework/HWDescription/copy_routine_table.h"

#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

#include <gtest/gtest.h>

namespace {

TEST(CopyRoutineTableTest, RoutinesGiveTheirDataTypeAndParameterCount) {
    struct Case {
        uint32_t routine;
        int32_t dataType;
        uint16_t count;
    };
    // The lengthened forms count for the routines whose older parameter lists the parser extends.
    const Case cases[] = {
        {100, kChannelBoolIn, 3},   {123, kChannelBoolIn, 6},   {270, kChannelBoolOut, 0},
        {323, kChannelIntIn, 10},   {511, kChannelDWordIn, 15}, {523, kChannelDWordIn, 8},
        {710, kChannelRealIn, 8},   {723, kChannelRealIn, 6},   {892, kChannelRealOut, 3},
        {900, kChannelStatusIn, 1}, {970, kChannelStatusIn, 1}, {140, kChannelBoolIn, 2},
        {883, kChannelRealOut, 4},
    };
    for (const Case& c : cases) {
        int32_t status = -1;
        EXPECT_EQ(GetCopyRoutineDataType(c.routine, status), c.dataType) << c.routine;
        EXPECT_EQ(status, 0) << c.routine;
        EXPECT_EQ(GetCopyRoutineParameterCount(c.routine, status), c.count) << c.routine;
        EXPECT_EQ(status, 0) << c.routine;
    }
    for (uint32_t unknown : {0u, 99u, 102u, 999u, 1000u, 0xFFFFFFFFu}) {
        int32_t status = 0;
        EXPECT_EQ(GetCopyRoutineDataType(unknown, status), 0) << unknown;
        EXPECT_EQ(status, 2002) << unknown;
        EXPECT_EQ(GetCopyRoutineParameterCount(unknown, status), 0) << unknown;
        EXPECT_EQ(status, 2002) << unknown;
    }
}

TEST(CopyRoutineTableTest, ParameterClassesAndTheirLimits) {
    int32_t status = -1;
    EXPECT_EQ(GetCopyRoutineParameterClass(100, 0, status), kCopyParamValueRef);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(GetCopyRoutineParameterClass(100, 1, status), kCopyParamMaskType);
    EXPECT_EQ(GetCopyRoutineParameterClass(511, 14, status), kCopyParamMaskType);
    EXPECT_EQ(status, 0);
    // The analogue routines carry the channel's range.
    EXPECT_EQ(GetCopyRoutineParameterClass(700, 2, status), kCopyParamChannelRangeRef);
    EXPECT_EQ(GetCopyRoutineParameterClass(883, 3, status), kCopyParamChannelRangeRef);
    EXPECT_EQ(GetCopyRoutineParameterClass(700, 3, status), kCopyParamValueType);
    // Past the routine's count, or for an unknown routine, there is no class.
    GetCopyRoutineParameterClass(100, 3, status);
    EXPECT_EQ(status, 2002);
    GetCopyRoutineParameterClass(170, 0, status);
    EXPECT_EQ(status, 2002);
    GetCopyRoutineParameterClass(1234, 0, status);
    EXPECT_EQ(status, 2002);
}

TEST(CopyRoutineTableTest, GroupsByNumberRange) {
    struct Case {
        uint32_t routine;
        bool g700, g800, g100, g200;
    };
    const Case cases[] = {
        {99, false, false, false, false},  {100, false, false, true, false},
        {199, false, false, true, false},  {200, false, false, false, true},
        {299, false, false, false, true},  {700, true, false, false, false},
        {719, true, false, false, false},  {720, false, false, false, false},
        {730, true, false, false, false},  {782, false, false, false, false},
        {789, true, false, false, false},  {790, false, false, false, false},
        {819, false, true, false, false},  {820, false, false, false, false},
        {892, false, false, false, false}, {899, false, true, false, false},
        {900, false, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsCopyRoutineGroup700(c.routine), c.g700) << c.routine;
        EXPECT_EQ(IsCopyRoutineGroup800(c.routine), c.g800) << c.routine;
        EXPECT_EQ(IsCopyRoutineGroup100(c.routine), c.g100) << c.routine;
        EXPECT_EQ(IsCopyRoutineGroup200(c.routine), c.g200) << c.routine;
    }
}

} // namespace
