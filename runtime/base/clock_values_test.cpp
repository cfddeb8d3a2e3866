#include "runtime/base/clock_values.h"

#include "runtime/base/clock_test_print.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t D = kMsPerDay;

TEST(TimeValueArithmetic, TimeDifferenceBorrowsADay) {
    int32_t st = 0;
    EXPECT_EQ(TimeDifference({5, 100}, {3, 200}, st), (Duration{1, D - 100}));
    EXPECT_EQ(st, kTimeDone);
    EXPECT_EQ(TimeDifference({3, 200}, {5, 100}, st), (Duration{-2, 100}));
    EXPECT_EQ(TimeDifference({1000000001, 0}, {0, 0}, st), Duration{});
    EXPECT_EQ(st, kTimeInvalid);
}

TEST(TimeValueArithmetic, AbsDurationKeepsMillisecondsNonNegative) {
    struct Case {
        Duration in, out;
    };
    const Case cases[] = {
        {{-3, 100}, {2, D - 100}},
        {{0, -100}, {0, 100}},
        {{-1, -5}, {1, 5}},
        {{4, 7}, {4, 7}},
        {{-1000000000, -(D - 1)}, {1000000000, D - 1}},
    };
    for (const Case& c : cases) {
        Duration d = c.in;
        int32_t st = 0;
        AbsDuration(d, st);
        EXPECT_EQ(d, c.out) << c.in.day << "," << c.in.ms;
        EXPECT_EQ(st, kTimeDone);
    }
    Duration bad{0, D};
    int32_t st = 0;
    AbsDuration(bad, st);
    EXPECT_EQ(st, kDurationInvalid);
    EXPECT_EQ(bad, Duration{});
}

TEST(TimeValueArithmetic, AddAndSubtractDurationsNormalise) {
    struct Case {
        Duration a, b, sum, difference;
    };
    const Case cases[] = {
        {{0, D - 1}, {0, 1}, {1, 0}, {0, D - 2}},     {{1, -100}, {0, 0}, {0, D - 100}, {0, D - 100}},
        {{0, -D + 1}, {0, -1}, {-1, 0}, {0, -D + 2}}, {{2, 5}, {-1, -10}, {0, D - 5}, {3, 15}},
        {{-1, 0}, {0, 100}, {-1, 100}, {-1, -100}},
    };
    for (const Case& c : cases) {
        int32_t st = 0;
        EXPECT_EQ(AddDurations(c.a, c.b, st), c.sum) << c.a.day << "," << c.a.ms;
        EXPECT_EQ(st, kTimeDone);
        EXPECT_EQ(SubtractDurations(c.a, c.b, st), c.difference) << c.a.day << "," << c.a.ms;
        EXPECT_EQ(st, kTimeDone);
    }
    int32_t st = 0;
    EXPECT_EQ(AddDurations({1000000000, D - 1}, {0, 1}, st), Duration{});
    EXPECT_EQ(st, kDurationInvalid);
    EXPECT_EQ(SubtractDurations({0, 0}, {0, D}, st), Duration{});
    EXPECT_EQ(st, kDurationInvalid);
}

TEST(TimeValueArithmetic, DurationOnTimeCarriesOneDayAndChecksBothSides) {
    int32_t st = 0;
    EXPECT_EQ(AddDurationToTime({0, D - 1}, {0, 1}, st), (TimeValue{1, 0}));
    EXPECT_EQ(st, kTimeDone);
    EXPECT_EQ(AddDurationToTime({1000000000, D - 1}, {0, 1}, st), TimeValue{});
    EXPECT_EQ(st, kTimeInvalid);
    EXPECT_EQ(AddDurationToTime({5, 0}, {0, D}, st), TimeValue{});
    EXPECT_EQ(st, kDurationInvalid);
    EXPECT_EQ(AddDurationToTime({5, 10}, {-2, -20}, st), (TimeValue{2, D - 10}));
    EXPECT_EQ(SubtractDurationFromTime({1, 0}, {0, 1}, st), (TimeValue{0, D - 1}));
    EXPECT_EQ(st, kTimeDone);
    EXPECT_EQ(SubtractDurationFromTime({0, 0}, {0, 1}, st), TimeValue{});
    EXPECT_EQ(st, kTimeInvalid);
    EXPECT_EQ(SubtractDurationFromTime({0, D}, {0, 1}, st), TimeValue{});
    EXPECT_EQ(st, kTimeInvalid);

    TimeValue t{3, D - 5};
    AddMs(t, 10, st);
    EXPECT_EQ(t, (TimeValue{4, 5}));
    AddMs(t, -10, st);
    EXPECT_EQ(t, (TimeValue{3, D - 5}));
    EXPECT_EQ(st, kTimeDone);
}

TEST(TimeValueComparisons, InvalidOperandsGiveTheirStatusAndAnswer) {
    int32_t st = 0;
    EXPECT_TRUE(IsEarlier({1, 5}, {1, 6}, st));
    EXPECT_FALSE(IsEarlier({1, 6}, {1, 6}, st));
    EXPECT_EQ(st, kTimeDone);
    EXPECT_FALSE(IsEarlier({1, D}, {2, 0}, st));
    EXPECT_EQ(st, kTimeInvalid);

    EXPECT_TRUE(TimesEqual({7, 7}, {7, 7}, st));
    EXPECT_FALSE(TimesEqual({7, 7}, {7, 8}, st));
    EXPECT_FALSE(TimesEqual({1000000001, 0}, {1000000001, 0}, st));
    EXPECT_EQ(st, kTimeInvalid);

    EXPECT_FALSE(IsLaterThan({1, 5}, {1, 6}, st));
    EXPECT_TRUE(IsLaterThan({2, 0}, {1, 6}, st));
    EXPECT_EQ(st, kTimeDone);
    EXPECT_TRUE(IsLaterThan({1, D}, {0, 0}, st));
    EXPECT_EQ(st, kTimeInvalid);

    EXPECT_TRUE(IsLaterDuration({0, 1}, {0, -1}, st));
    EXPECT_FALSE(IsLaterDuration({-1, 0}, {0, -1}, st));
    EXPECT_FALSE(IsLaterDuration({0, D}, {0, 0}, st));
    EXPECT_EQ(st, kDurationInvalid);

    EXPECT_TRUE(IsNegativeDuration({0, -1}, st));
    EXPECT_FALSE(IsNegativeDuration({0, 0}, st));
    EXPECT_EQ(st, kTimeDone);
    EXPECT_FALSE(IsNegativeDuration({-1000000001, 0}, st));
    EXPECT_EQ(st, kDurationInvalid);
}

TEST(TimeValueComparisons, SameInstantAcceptsBothSpellingsOfADayStart) {
    int32_t st = 0;
    EXPECT_TRUE(SameInstant({3, 500}, {3, 500}, st));
    EXPECT_TRUE(SameInstant({4, 0}, {3, D}, st));
    EXPECT_TRUE(SameInstant({3, D}, {4, 0}, st));
    EXPECT_EQ(st, kTimeDone);
    EXPECT_FALSE(SameInstant({4, 0}, {3, 0}, st));
    EXPECT_FALSE(SameInstant({4, 0}, {3, D + 1}, st));
    EXPECT_EQ(st, kDurationInvalid);
}

TEST(TimeValueChecks, ValidityAndLeapYears) {
    EXPECT_TRUE(IsValidTime({1000000000, D - 1}));
    EXPECT_FALSE(IsValidTime({1000000001, 0}));
    EXPECT_FALSE(IsValidTime({0, D}));
    EXPECT_TRUE(IsValidDuration({-1000000000, -(D - 1)}));
    EXPECT_FALSE(IsValidDuration({INT32_MIN, 0}));
    EXPECT_FALSE(IsValidDuration({0, INT32_MIN}));
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_TRUE(IsLeapYear(2024));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_FALSE(IsLeapYear(2023));
}

} // namespace
