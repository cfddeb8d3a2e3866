#pragma once
// Time values and durations of the controller system layer, kept as the controller firmware keeps them:
// a day number (day 0 is 1979-12-31) and the millisecond of that day. The arithmetic reports through
// status words and sets the result to (0, 0) whenever it fails.

#include <cstdint>

struct TimeValue {
    uint32_t day = 0; // 0 .. 1000000000
    uint32_t ms = 0;  // millisecond of the day, 0 .. 86399999

    friend bool operator==(const TimeValue&, const TimeValue&) = default;
};
static_assert(sizeof(TimeValue) == 8, "a time value is two 32-bit words");

// Signed: the value is day * 86400000 + ms.
struct Duration {
    int32_t day = 0; // |day| <= 1000000000
    int32_t ms = 0;  // |ms| < 86400000

    friend bool operator==(const Duration&, const Duration&) = default;
};
static_assert(sizeof(Duration) == 8, "a duration is two 32-bit words");

inline constexpr int32_t kMsPerDay = 86400000;
inline constexpr uint32_t kMaxTimeDays = 1000000000;

// Status words of the time arithmetic.
inline constexpr int32_t kTimeDone = 1;
inline constexpr int32_t kTimeInvalid = -20;
inline constexpr int32_t kDurationInvalid = -25;

bool IsValidTime(const TimeValue& time);
bool IsValidDuration(const Duration& duration);
bool IsLeapYear(int32_t year);

// In place: the absolute value with a non-negative millisecond part.
void AbsDuration(Duration& duration, int32_t& status);
Duration AddDurations(const Duration& a, const Duration& b, int32_t& status);
Duration SubtractDurations(const Duration& a, const Duration& b, int32_t& status);
TimeValue AddDurationToTime(const TimeValue& time, const Duration& duration, int32_t& status);
TimeValue SubtractDurationFromTime(const TimeValue& time, const Duration& duration, int32_t& status);
// a - b with a non-negative millisecond part.
Duration TimeDifference(const TimeValue& a, const TimeValue& b, int32_t& status);
// In place, with one carry or borrow of a day.
void AddMs(TimeValue& time, int32_t milliseconds, int32_t& status);

bool IsEarlier(const TimeValue& a, const TimeValue& b, int32_t& status);
bool TimesEqual(const TimeValue& a, const TimeValue& b, int32_t& status);
// An invalid operand answers true (with the status -20).
bool IsLaterThan(const TimeValue& time, const TimeValue& value, int32_t& status);
bool IsLaterDuration(const Duration& a, const Duration& b, int32_t& status);
bool IsNegativeDuration(const Duration& duration, int32_t& status);
// Also true for the two spellings of one instant that differ by a day and 86400000 ms.
bool SameInstant(const TimeValue& time, const Duration& duration, int32_t& status);
