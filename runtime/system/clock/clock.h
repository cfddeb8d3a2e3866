#pragma once
// The controller system layer's monotonic clock: a day number and a millisecond of the day, counted from
// the start of the system's millisecond timer, and the time stamps and elapsed times taken from it.

#include "runtime/base/clock_values.h"

#include <cstdint>

// Rebased at every reading, so the 32-bit millisecond timer's wrap-around (every 49.7 days) never shows
// as long as the clock is read at least once in that time. Safe from any thread.
TimeValue GetClockTime();
// Puts the clock back to day 0 at the timer's start (module initialisation).
void ResetClockState();
// The millisecond timer the clock runs on; tests give their own (nullptr: the system's).
using ClockTickSource = uint32_t (*)();
void SetClockTickSource(ClockTickSource source);

// Stores the clock time; returns its millisecond.
uint32_t SetTimeStamp(TimeValue& stamp);
inline constexpr int32_t kElapsedTooLong = 0x7FFFFFFF;
// Milliseconds since the stamp; kElapsedTooLong when the days differ by more than 22.
int32_t ElapsedMs(const TimeValue& stamp);
// Whole seconds since the stamp, truncated toward zero.
int32_t ElapsedSeconds(const TimeValue& stamp);
int32_t AbsDiffMs(const TimeValue& a, const TimeValue& b);
int32_t AbsDiffSeconds(const TimeValue& a, const TimeValue& b);

// A high-resolution counter (nanoseconds) and the microseconds since a reading of it (0 for a reading in
// the future).
void ReadPerformanceCounter(int64_t& counter);
int64_t ElapsedMicroseconds(int64_t baseCounter);

// A file time (100 ns units since 1601-01-01) as day number (day 0 = 1979-12-31) and millisecond.
TimeValue FileTimeToDayMs(uint64_t fileTime);

void SleepMs(uint32_t milliseconds);
// Sleeps the seconds rounded to the nearest millisecond.
void SleepSeconds(double seconds);
