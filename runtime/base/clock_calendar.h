#pragma once
// The calendar and clock-value conversions of the time service. They need no clock, so they live here
// where the time texts can reach them; the time service (`UTChandl`) inherits them.
// Results: 0 done, 102400 not a valid time, 102401 not a valid duration, 102402 time zone refused.

#include "runtime/base/clock_values.h"

#include <cstdint>

inline constexpr int32_t kUtcOk = 0;
inline constexpr int32_t kUtcInvalidTime = 102400;
inline constexpr int32_t kUtcInvalidDuration = 102401;
inline constexpr int32_t kUtcZoneRefused = 102402;

// Year, month, day, hour, minute, second, millisecond.
struct TimeStruct {
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
    int32_t millisecond = 0;

    friend bool operator==(const TimeStruct&, const TimeStruct&) = default;
};
static_assert(sizeof(TimeStruct) == 28, "seven signed 32-bit fields");

struct ExtTimeStruct : TimeStruct {
    int32_t dayOfWeek = 0; // 1 Monday .. 7 Sunday
    int32_t week = 0;      // ISO 8601 week of the year
    int32_t leap = 0;      // 1 in a leap year
};
static_assert(sizeof(ExtTimeStruct) == 40, "the extended structure adds three 32-bit fields");

struct DurationParts {
    int32_t days = 0;
    int32_t hours = 0;
    int32_t minutes = 0;
    int32_t seconds = 0;
    int32_t milliseconds = 0;

    friend bool operator==(const DurationParts&, const DurationParts&) = default;
};

// The 8-byte clock value of the controller clock services: seconds since 1970-01-01 UTC, then a word with
// the nanoseconds (a multiple of 32) in bits 5..29, quality flags in bits 31, 30 and 4 and the accuracy
// class in bits 0..3. A signed clock difference keeps its sign in bit 31 and a 31-bit nanosecond magnitude.
struct ClockValue {
    uint32_t seconds = 0;
    uint32_t word = 0;

    friend bool operator==(const ClockValue&, const ClockValue&) = default;
};
static_assert(sizeof(ClockValue) == 8, "the clock value is 8 bytes");

inline constexpr uint32_t kNoTimeSeconds = 315446400;      // 1979-12-31 00:00:00 UTC
inline constexpr uint32_t kClockLimitSeconds = 4102617600; // 2100-01-03, first invalid second
inline constexpr uint32_t kClockOverflowSeconds = 4250000000;
inline constexpr uint32_t kClockFlag31 = 0x80000000u;
inline constexpr uint32_t kClockFlag30 = 0x40000000u;
inline constexpr uint32_t kClockFlag4 = 0x10u;
inline constexpr uint32_t kClockNanoMask = 0x3FFFFFE0u;
inline constexpr uint32_t kClockAccuracyMask = 0xFu;
inline constexpr uint32_t kClockSignBit = 0x80000000u;
inline constexpr ClockValue kNoTimeClock{kNoTimeSeconds, 0};
inline constexpr ClockValue kOverflowClock{kClockOverflowSeconds, 0};

inline constexpr int32_t kLastValidDay = 43830;  // 2099-12-31
inline constexpr int32_t kLastStructDay = 43832; // 2100-01-02

// Bias and dates as the operating system describes a zone. A standard date of month 0 means the zone has
// no daylight-saving rule; a date of year 0 is a yearly rule whose day is the week of the month (5 = last)
// of its day of the week.
struct TimeZoneRecord {
    int32_t bias = 0; // minutes, UTC = local + bias
    char standardName[32] = {};
    ExtTimeStruct standardDate;
    int32_t standardBias = 0;
    char daylightName[32] = {};
    ExtTimeStruct daylightDate;
    int32_t daylightBias = 0;
};

class TimeConversions {
public:
    static bool IsValidDayTime(const TimeValue& time);
    static bool IsValidTimeStruct(const TimeStruct& fields);
    // The record's own fields only; whether an absolute date lies in the past is the setter's concern.
    static bool IsValidTimeZone(const TimeZoneRecord& zone);
    static int32_t DaysInMonth(int32_t year, int32_t month);
    // Day of the week (1 Monday .. 7 Sunday) of the month's first day.
    static int32_t FirstWeekdayOfMonth(int32_t year, int32_t month);
    static int32_t WeekNumber(int32_t year, int32_t month, int32_t day);

    static int32_t TimeToTimeStruct(const TimeValue& time, TimeStruct& fields);
    static int32_t TimeStructToTime(const TimeStruct& fields, TimeValue& time);
    static int32_t TimeToExtTimeStruct(const TimeValue& time, ExtTimeStruct& fields);

    static TimeValue AddMinutes(const TimeValue& time, int32_t minutes);
    static TimeValue SubtractMinutes(const TimeValue& time, int32_t minutes);
    // a - b with both parts of one sign; saturates at 1000000000 days and 86399999 ms.
    static Duration DayTimeDifference(const TimeValue& a, const TimeValue& b);
    static int32_t PartsToDuration(const DurationParts& parts, Duration& duration);
    static int32_t DurationToParts(const Duration& duration, DurationParts& parts);
    static bool TimeEarlier(const TimeValue& a, const TimeValue& b);
    static bool TimeNotLater(const TimeValue& a, const TimeValue& b);
    static bool TimeLater(const TimeValue& a, const TimeValue& b);
    static bool TimeNotEarlier(const TimeValue& a, const TimeValue& b);

    static int32_t DayTimeToClock(const TimeValue& time, ClockValue& clock);
    static int32_t ClockToDayTime(const ClockValue& clock, TimeValue& time);
    // The structure's millisecond is not used: the nanoseconds come with the word.
    static int32_t TimeStructToClock(const TimeStruct& fields, uint32_t word, ClockValue& clock);
    static int32_t ClockToTimeStruct(const ClockValue& clock, TimeStruct& fields);
    static bool IsValidClock(const ClockValue& clock);

    // Signed arithmetic on clock values; a result outside the valid seconds is the overflow marker.
    static ClockValue ClockAdd(const ClockValue& clock, const ClockValue& signedDelta);
    static ClockValue ClockDifference(const ClockValue& a, const ClockValue& b);
    static ClockValue ClockScale(const ClockValue& signedDelta, int32_t ratePercent);
    static int64_t SignedClockNanoseconds(const ClockValue& signedDelta);
    static ClockValue NanosecondsToSignedClock(int64_t nanoseconds);

    // 1 or 0, or -1 when the word marks its flags as unknown (bit 30).
    static int32_t ClockFlag31(uint32_t word);
    static int32_t ClockFlag4(uint32_t word);
    static int32_t ClockFlag30(uint32_t word);
    static int32_t ClockAccuracy(uint32_t word) { return static_cast<int32_t>(word & kClockAccuracyMask); }
    static uint32_t ClockNanoseconds(uint32_t word) { return word & kClockNanoMask; }

    // Days since 1970-01-01 of a proleptic Gregorian date, and back.
    static int64_t DaysFromCivil(int64_t year, int32_t month, int32_t day);
    static void CivilFromDays(int64_t days, int32_t& year, int32_t& month, int32_t& day);
};
