#include "runtime/base/clock_calendar.h"

#include "runtime/base/clock_test_print.h"

#include <gtest/gtest.h>

namespace {

using TC = TimeConversions;

struct CalendarCase {
    uint32_t day;
    TimeStruct fields;
    int32_t dayOfWeek;
    int32_t week;
};

// Day numbers count from 1979-12-31; the table crosses leap days and both ends of the valid range.
const CalendarCase kCalendar[] = {
    {0, {1979, 12, 31, 0, 0, 0, 0}, 1, 1},      {1, {1980, 1, 1, 0, 0, 0, 0}, 2, 1},
    {60, {1980, 2, 29, 12, 30, 15, 250}, 5, 9}, {7365, {2000, 2, 29, 23, 59, 59, 999}, 2, 9},
    {8893, {2004, 5, 6, 7, 8, 9, 10}, 4, 19},   {16162, {2024, 3, 31, 2, 0, 0, 0}, 7, 13},
    {42429, {2096, 2, 29, 0, 0, 0, 1}, 3, 9},   {43830, {2099, 12, 31, 0, 0, 0, 0}, 4, 53},
    {43832, {2100, 1, 2, 0, 0, 0, 0}, 6, 53},
};

uint32_t MsOf(const TimeStruct& f) {
    return static_cast<uint32_t>(((f.hour * 60 + f.minute) * 60 + f.second) * 1000 + f.millisecond);
}

TEST(TimeConversions, DayTimesAndStructuresRoundTrip) {
    for (const CalendarCase& c : kCalendar) {
        const TimeValue time{c.day, MsOf(c.fields)};
        ExtTimeStruct ext;
        ASSERT_EQ(TC::TimeToExtTimeStruct(time, ext), kUtcOk) << c.day;
        EXPECT_EQ(static_cast<const TimeStruct&>(ext), c.fields) << c.day;
        EXPECT_EQ(ext.dayOfWeek, c.dayOfWeek) << c.day;
        EXPECT_EQ(ext.week, c.week) << c.day;
        EXPECT_EQ(ext.leap, IsLeapYear(c.fields.year) ? 1 : 0);
        TimeValue back;
        ASSERT_EQ(TC::TimeStructToTime(c.fields, back), kUtcOk) << c.day;
        EXPECT_EQ(back, time);
    }
}

TEST(TimeConversions, OutOfRangeTimesAndStructuresAreRefused) {
    TimeStruct f{1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(TC::TimeToTimeStruct({43833, 0}, f), kUtcInvalidTime);
    EXPECT_EQ(f, TimeStruct{});
    EXPECT_EQ(TC::TimeToTimeStruct({5, 86400000}, f), kUtcInvalidTime);

    const TimeStruct bad[] = {
        {1979, 12, 30, 0, 0, 0, 0},  {2100, 1, 3, 0, 0, 0, 0},  {2100, 2, 29, 0, 0, 0, 0},
        {1999, 2, 29, 0, 0, 0, 0},   {2000, 13, 1, 0, 0, 0, 0}, {2000, 4, 31, 0, 0, 0, 0},
        {2000, 1, 1, 24, 0, 0, 0},   {2000, 1, 1, 0, 60, 0, 0}, {2000, 1, 1, 0, 0, 61, 0},
        {2000, 1, 1, 0, 0, 0, 1000}, {2000, 1, 0, 0, 0, 0, 0},  {2000, 1, 1, -1, 0, 0, 0},
    };
    for (const TimeStruct& b : bad) {
        TimeValue t{9, 9};
        EXPECT_EQ(TC::TimeStructToTime(b, t), kUtcInvalidTime) << b.year << "-" << b.month << "-" << b.day;
        EXPECT_EQ(t, TimeValue{});
    }
    TimeValue t;
    ASSERT_EQ(TC::TimeStructToTime({2000, 1, 1, 0, 0, 60, 5}, t), kUtcOk);
    EXPECT_EQ(t.ms, 59005u) << "a leap second counts as second 59";
    EXPECT_TRUE(TC::IsValidDayTime({43830, 86399999}));
    EXPECT_FALSE(TC::IsValidDayTime({43831, 0}));
}

TEST(TimeConversions, CalendarHelpers) {
    EXPECT_EQ(TC::DaysInMonth(2000, 2), 29);
    EXPECT_EQ(TC::DaysInMonth(2100, 2), 28);
    EXPECT_EQ(TC::DaysInMonth(2023, 4), 30);
    EXPECT_EQ(TC::FirstWeekdayOfMonth(2024, 3), 5);
    EXPECT_EQ(TC::FirstWeekdayOfMonth(1980, 1), 2);
    EXPECT_EQ(TC::WeekNumber(2004, 12, 31), 53);
    EXPECT_EQ(TC::WeekNumber(2005, 1, 1), 53);
    EXPECT_EQ(TC::WeekNumber(2008, 12, 29), 1);
    EXPECT_EQ(TC::WeekNumber(2010, 1, 3), 53);
}

TEST(TimeConversions, DayTimeArithmetic) {
    EXPECT_EQ(TC::AddMinutes({1, 0}, -1), (TimeValue{0, 86340000}));
    EXPECT_EQ(TC::AddMinutes({1, 86340000}, 120), (TimeValue{2, 7140000}));
    EXPECT_EQ(TC::SubtractMinutes({2, 7140000}, 120), (TimeValue{1, 86340000}));
    EXPECT_EQ(TC::DayTimeDifference({5, 100}, {3, 200}), (Duration{1, 86399900}));
    EXPECT_EQ(TC::DayTimeDifference({3, 200}, {5, 100}), (Duration{-1, -86399900}));
    EXPECT_TRUE(TC::TimeEarlier({1, 1}, {1, 2}));
    EXPECT_TRUE(TC::TimeNotLater({1, 2}, {1, 2}));
    EXPECT_FALSE(TC::TimeLater({1, 2}, {1, 2}));
    EXPECT_TRUE(TC::TimeNotEarlier({2, 0}, {1, 2}));
}

TEST(TimeConversions, DurationParts) {
    struct Case {
        DurationParts parts;
        Duration duration;
        DurationParts normalised;
    };
    const Case cases[] = {
        {{1, 2, 3, 4, 5}, {1, 7384005}, {1, 2, 3, 4, 5}},
        {{0, 25, 0, 0, 0}, {1, 3600000}, {1, 1, 0, 0, 0}},
        {{0, 0, 0, -1, -500}, {0, -1500}, {0, 0, 0, -1, -500}},
        {{-2, 1, 0, 0, 0}, {-1, -82800000}, {-1, -23, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Duration d;
        ASSERT_EQ(TC::PartsToDuration(c.parts, d), kUtcOk);
        EXPECT_EQ(d, c.duration) << c.parts.days << "d" << c.parts.hours << "h";
        DurationParts p;
        ASSERT_EQ(TC::DurationToParts(d, p), kUtcOk);
        EXPECT_EQ(p, c.normalised);
    }
    Duration d{5, 5};
    EXPECT_EQ(TC::PartsToDuration({1000000000, 24, 0, 0, 0}, d), kUtcInvalidDuration);
    EXPECT_EQ(d, Duration{});
    DurationParts p{1, 1, 1, 1, 1};
    EXPECT_EQ(TC::DurationToParts({0, 86400000}, p), kUtcInvalidDuration);
    EXPECT_EQ(p, DurationParts{});
}

TEST(ClockValues, DayTimeConversionsFollowTheFixedOffsets) {
    ClockValue c;
    ASSERT_EQ(TC::DayTimeToClock({0, 0}, c), kUtcOk);
    EXPECT_EQ(c, kNoTimeClock);
    ASSERT_EQ(TC::DayTimeToClock({1, 1234}, c), kUtcOk);
    EXPECT_EQ(c, (ClockValue{kNoTimeSeconds + 86400 + 1, 234000000}));
    EXPECT_EQ(TC::DayTimeToClock({43833, 0}, c), kUtcInvalidTime);
    EXPECT_EQ(c, kOverflowClock);

    TimeValue t;
    ASSERT_EQ(TC::ClockToDayTime({kNoTimeSeconds + 86400 + 1, 234000000}, t), kUtcOk);
    EXPECT_EQ(t, (TimeValue{1, 1234}));
    ASSERT_EQ(TC::ClockToDayTime({kNoTimeSeconds + 5, 499999 & kClockNanoMask}, t), kUtcOk);
    EXPECT_EQ(t, (TimeValue{0, 5000}));
    ASSERT_EQ(TC::ClockToDayTime({kNoTimeSeconds + 5, 500000}, t), kUtcOk);
    EXPECT_EQ(t, (TimeValue{0, 5001})) << "rounded half up";
    ASSERT_EQ(TC::ClockToDayTime({kNoTimeSeconds + 86399, 999600000}, t), kUtcOk);
    EXPECT_EQ(t, (TimeValue{1, 0})) << "rounding into the next day";
    ASSERT_EQ(TC::ClockToDayTime({kNoTimeSeconds + 10, kClockFlag31 | kClockFlag4}, t), kUtcOk);
    EXPECT_EQ(t, (TimeValue{0, 9000})) << "a pending leap second counts one second less";
    ASSERT_EQ(TC::ClockToDayTime({kNoTimeSeconds + 10, kClockFlag31 | kClockFlag30 | kClockFlag4}, t),
              kUtcOk);
    EXPECT_EQ(t, (TimeValue{0, 10000}));

    for (const ClockValue& bad : {ClockValue{kNoTimeSeconds - 1, 0}, ClockValue{kClockLimitSeconds, 0},
                                  ClockValue{kNoTimeSeconds, 1000000000u & kClockNanoMask}}) {
        EXPECT_EQ(TC::ClockToDayTime(bad, t), kUtcInvalidTime);
        EXPECT_EQ(t, (TimeValue{1000000000, 0}));
    }

    ASSERT_EQ(TC::TimeStructToClock({2004, 5, 6, 7, 8, 9, 999}, 64 | kClockFlag4, c), kUtcOk);
    EXPECT_EQ(c, (ClockValue{1083827289, 64 | kClockFlag4}));
    TimeStruct f;
    ASSERT_EQ(TC::ClockToTimeStruct({1083827289, 10000000}, f), kUtcOk);
    EXPECT_EQ(f, (TimeStruct{2004, 5, 6, 7, 8, 9, 10}));
}

TEST(ClockValues, SignedArithmeticCarriesAtOneSecond) {
    const ClockValue a{1000, 900000000};
    const ClockValue b{998, 950000000};
    const ClockValue diff = TC::ClockDifference(a, b);
    EXPECT_EQ(diff, (ClockValue{1, 950000000}));
    const ClockValue back = TC::ClockDifference(b, a);
    EXPECT_EQ(back, (ClockValue{1, 950000000u | kClockSignBit}));
    EXPECT_EQ(TC::SignedClockNanoseconds(back), -1950000000LL);
    EXPECT_EQ(TC::ClockAdd(ClockValue{kNoTimeSeconds + 10, 900000000 | 0x3}, ClockValue{0, 200000000}),
              (ClockValue{kNoTimeSeconds + 11, (100000000u & kClockNanoMask) | 0x3}));
    EXPECT_EQ(TC::ClockAdd(ClockValue{kNoTimeSeconds, 0}, back), (ClockValue{kNoTimeSeconds - 2, 50000000}));
    EXPECT_EQ(TC::ClockAdd(ClockValue{1, 0}, ClockValue{2, kClockSignBit}), kOverflowClock);
    EXPECT_EQ(TC::ClockScale(ClockValue{3, 0}, 200), (ClockValue{6, 0}));
    EXPECT_EQ(TC::ClockScale(ClockValue{3, 500000000 | kClockSignBit}, 50),
              (ClockValue{1, 750000000 | kClockSignBit}));
}

TEST(ClockValues, QualityFlagsReadUnknownWhenBit30IsSet) {
    EXPECT_EQ(TC::ClockFlag31(kClockFlag31), 1);
    EXPECT_EQ(TC::ClockFlag31(kClockFlag4), 0);
    EXPECT_EQ(TC::ClockFlag4(kClockFlag4 | 0x20), 1);
    EXPECT_EQ(TC::ClockFlag31(kClockFlag30 | kClockFlag31), -1);
    EXPECT_EQ(TC::ClockFlag4(kClockFlag30), -1);
    EXPECT_EQ(TC::ClockFlag30(kClockFlag30), 1);
    EXPECT_EQ(TC::ClockAccuracy(0x12345679u), 9);
    EXPECT_EQ(TC::ClockNanoseconds(0xFFFFFFFFu), kClockNanoMask);
}

TEST(TimeZoneRecords, Validity) {
    TimeZoneRecord zone;
    zone.bias = -60;
    EXPECT_TRUE(TC::IsValidTimeZone(zone)) << "no daylight rule";
    zone.bias = 1441;
    EXPECT_FALSE(TC::IsValidTimeZone(zone));

    zone.bias = -60;
    zone.daylightBias = -60;
    zone.daylightDate.month = 3;
    zone.daylightDate.day = 5;
    zone.daylightDate.dayOfWeek = 7;
    zone.daylightDate.hour = 2;
    zone.standardDate.month = 10;
    zone.standardDate.day = 5;
    zone.standardDate.dayOfWeek = 7;
    zone.standardDate.hour = 3;
    EXPECT_TRUE(TC::IsValidTimeZone(zone));

    TimeZoneRecord bad = zone;
    bad.daylightDate.dayOfWeek = 0;
    EXPECT_FALSE(TC::IsValidTimeZone(bad));
    bad = zone;
    bad.standardDate.day = 6;
    EXPECT_FALSE(TC::IsValidTimeZone(bad));
    bad = zone;
    bad.daylightBias = -1441;
    EXPECT_FALSE(TC::IsValidTimeZone(bad));
    bad = zone;
    bad.daylightDate.month = 13;
    EXPECT_FALSE(TC::IsValidTimeZone(bad));
    bad = zone;
    bad.standardDate.second = 60;
    EXPECT_FALSE(TC::IsValidTimeZone(bad));

    TimeZoneRecord absolute = zone;
    absolute.daylightDate.year = 2030;
    absolute.daylightDate.day = 31;
    EXPECT_TRUE(TC::IsValidTimeZone(absolute));
    absolute.daylightDate.year = 2100;
    EXPECT_FALSE(TC::IsValidTimeZone(absolute));
    absolute.daylightDate = ExtTimeStruct{{1979, 12, 31, 0, 0, 0, 0}};
    EXPECT_TRUE(TC::IsValidTimeZone(absolute));
    absolute.daylightDate.day = 30;
    EXPECT_FALSE(TC::IsValidTimeZone(absolute));
}

} // namespace
