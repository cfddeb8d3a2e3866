#include "runtime/base/clock_calendar.h"

#include <cstdlib>

namespace {

constexpr int64_t kNsPerSecond = 1000000000;
constexpr int64_t kDaysTo1979_12_31 = 3651; // days from 1970-01-01 to day 0
constexpr int64_t kSecondsPerDay = 86400;

bool InRange(int32_t value, int32_t low, int32_t high) {
    return value >= low && value <= high;
}

int32_t Weekday(int64_t daysSince1970) {
    return static_cast<int32_t>(((daysSince1970 % 7) + 7 + 3) % 7) + 1;
}

int32_t IsoWeeksInYear(int32_t year) {
    const int32_t jan1 = Weekday(TimeConversions::DaysFromCivil(year, 1, 1));
    return (jan1 == 4 || (jan1 == 3 && IsLeapYear(year))) ? 53 : 52;
}

bool ValidZoneDate(const ExtTimeStruct& date) {
    if (!InRange(date.month, 1, 12) || !InRange(date.hour, 0, 23) || !InRange(date.minute, 0, 59) ||
        !InRange(date.second, 0, 59) || !InRange(date.millisecond, 0, 999))
        return false;
    if (date.year == 0)
        return InRange(date.dayOfWeek, 1, 7) && InRange(date.day, 1, 5);
    if (date.year == 1979)
        return date.month == 12 && date.day == 31;
    return InRange(date.year, 1980, 2099) &&
           InRange(date.day, 1, TimeConversions::DaysInMonth(date.year, date.month));
}

int64_t ClockNanos(const ClockValue& clock) {
    return int64_t{clock.seconds} * kNsPerSecond + (clock.word & kClockNanoMask);
}

} // namespace

int64_t TimeConversions::DaysFromCivil(int64_t year, int32_t month, int32_t day) {
    year -= month <= 2;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yoe = year - era * 400;
    const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void TimeConversions::CivilFromDays(int64_t days, int32_t& year, int32_t& month, int32_t& day) {
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t doe = days - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int32_t>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int32_t>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int32_t>(yoe + era * 400 + (month <= 2));
}

bool TimeConversions::IsValidDayTime(const TimeValue& time) {
    return time.day <= uint32_t{kLastValidDay} && time.ms < uint32_t{kMsPerDay};
}

int32_t TimeConversions::DaysInMonth(int32_t year, int32_t month) {
    static constexpr int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (!InRange(month, 1, 12))
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

int32_t TimeConversions::FirstWeekdayOfMonth(int32_t year, int32_t month) {
    return Weekday(DaysFromCivil(year, month, 1));
}

int32_t TimeConversions::WeekNumber(int32_t year, int32_t month, int32_t day) {
    const int64_t days = DaysFromCivil(year, month, day);
    const int32_t ordinal = static_cast<int32_t>(days - DaysFromCivil(year, 1, 1)) + 1;
    const int32_t week = (ordinal - Weekday(days) + 10) / 7;
    if (week < 1)
        return IsoWeeksInYear(year - 1);
    if (week > IsoWeeksInYear(year))
        return 1;
    return week;
}

bool TimeConversions::IsValidTimeStruct(const TimeStruct& f) {
    if (!InRange(f.month, 1, 12) || !InRange(f.hour, 0, 23) || !InRange(f.minute, 0, 59) ||
        !InRange(f.second, 0, 60) || !InRange(f.millisecond, 0, 999))
        return false;
    if (f.year == 1979)
        return f.month == 12 && f.day == 31;
    if (f.year == 2100)
        return f.month == 1 && InRange(f.day, 1, 2);
    return InRange(f.year, 1980, 2099) && InRange(f.day, 1, DaysInMonth(f.year, f.month));
}

bool TimeConversions::IsValidTimeZone(const TimeZoneRecord& zone) {
    if (std::abs(zone.bias) > 1440)
        return false;
    if (zone.standardDate.month == 0)
        return true;
    return std::abs(zone.standardBias) <= 1440 && std::abs(zone.daylightBias) <= 1440 &&
           ValidZoneDate(zone.standardDate) && ValidZoneDate(zone.daylightDate);
}

int32_t TimeConversions::TimeToTimeStruct(const TimeValue& time, TimeStruct& f) {
    if (time.day > uint32_t{kLastStructDay} || time.ms >= uint32_t{kMsPerDay}) {
        f = TimeStruct{};
        return kUtcInvalidTime;
    }
    CivilFromDays(int64_t{time.day} + kDaysTo1979_12_31, f.year, f.month, f.day);
    const int32_t ms = static_cast<int32_t>(time.ms);
    f.hour = ms / 3600000;
    f.minute = ms / 60000 % 60;
    f.second = ms / 1000 % 60;
    f.millisecond = ms % 1000;
    return kUtcOk;
}

int32_t TimeConversions::TimeStructToTime(const TimeStruct& f, TimeValue& time) {
    if (!IsValidTimeStruct(f)) {
        time = TimeValue{};
        return kUtcInvalidTime;
    }
    const int32_t second = f.second == 60 ? 59 : f.second;
    time.day = static_cast<uint32_t>(DaysFromCivil(f.year, f.month, f.day) - kDaysTo1979_12_31);
    time.ms = static_cast<uint32_t>(((f.hour * 60 + f.minute) * 60 + second) * 1000 + f.millisecond);
    return kUtcOk;
}

int32_t TimeConversions::TimeToExtTimeStruct(const TimeValue& time, ExtTimeStruct& f) {
    const int32_t result = TimeToTimeStruct(time, f);
    if (result != kUtcOk) {
        f = ExtTimeStruct{};
        return result;
    }
    f.dayOfWeek = static_cast<int32_t>(time.day % 7) + 1;
    f.week = WeekNumber(f.year, f.month, f.day);
    f.leap = IsLeapYear(f.year) ? 1 : 0;
    return kUtcOk;
}

TimeValue TimeConversions::AddMinutes(const TimeValue& time, int32_t minutes) {
    int64_t total = int64_t{time.day} * kMsPerDay + time.ms + int64_t{minutes} * 60000;
    int64_t day = total / kMsPerDay;
    int64_t ms = total % kMsPerDay;
    if (ms < 0) {
        --day;
        ms += kMsPerDay;
    }
    return TimeValue{static_cast<uint32_t>(day), static_cast<uint32_t>(ms)};
}

TimeValue TimeConversions::SubtractMinutes(const TimeValue& time, int32_t minutes) {
    return AddMinutes(time, -minutes);
}

Duration TimeConversions::DayTimeDifference(const TimeValue& a, const TimeValue& b) {
    const int64_t total = (int64_t{a.day} - b.day) * kMsPerDay + (int64_t{a.ms} - b.ms);
    const int64_t day = total / kMsPerDay;
    if (day > kMaxTimeDays)
        return Duration{static_cast<int32_t>(kMaxTimeDays), kMsPerDay - 1};
    if (day < -int64_t{kMaxTimeDays})
        return Duration{-static_cast<int32_t>(kMaxTimeDays), -(kMsPerDay - 1)};
    return Duration{static_cast<int32_t>(day), static_cast<int32_t>(total % kMsPerDay)};
}

int32_t TimeConversions::PartsToDuration(const DurationParts& p, Duration& duration) {
    const int64_t total = int64_t{p.days} * kMsPerDay + int64_t{p.hours} * 3600000 +
                          int64_t{p.minutes} * 60000 + int64_t{p.seconds} * 1000 + p.milliseconds;
    const int64_t day = total / kMsPerDay;
    if (day > kMaxTimeDays || day < -int64_t{kMaxTimeDays}) {
        duration = Duration{};
        return kUtcInvalidDuration;
    }
    duration = Duration{static_cast<int32_t>(day), static_cast<int32_t>(total % kMsPerDay)};
    return kUtcOk;
}

int32_t TimeConversions::DurationToParts(const Duration& duration, DurationParts& p) {
    if (!IsValidDuration(duration)) {
        p = DurationParts{};
        return kUtcInvalidDuration;
    }
    const int64_t total = int64_t{duration.day} * kMsPerDay + duration.ms;
    p.days = static_cast<int32_t>(total / kMsPerDay);
    const int32_t rest = static_cast<int32_t>(total % kMsPerDay);
    p.hours = rest / 3600000;
    p.minutes = rest / 60000 % 60;
    p.seconds = rest / 1000 % 60;
    p.milliseconds = rest % 1000;
    return kUtcOk;
}

bool TimeConversions::TimeEarlier(const TimeValue& a, const TimeValue& b) {
    return a.day < b.day || (a.day == b.day && a.ms < b.ms);
}
bool TimeConversions::TimeNotLater(const TimeValue& a, const TimeValue& b) {
    return !TimeEarlier(b, a);
}
bool TimeConversions::TimeLater(const TimeValue& a, const TimeValue& b) {
    return TimeEarlier(b, a);
}
bool TimeConversions::TimeNotEarlier(const TimeValue& a, const TimeValue& b) {
    return !TimeEarlier(a, b);
}

int32_t TimeConversions::DayTimeToClock(const TimeValue& time, ClockValue& clock) {
    if (time.day > uint32_t{kLastStructDay} || time.ms >= uint32_t{kMsPerDay}) {
        clock = kOverflowClock;
        return kUtcInvalidTime;
    }
    clock.seconds =
        static_cast<uint32_t>((int64_t{time.day} + kDaysTo1979_12_31) * kSecondsPerDay + time.ms / 1000);
    clock.word = time.ms % 1000 * 1000000;
    return kUtcOk;
}

int32_t TimeConversions::ClockToDayTime(const ClockValue& clock, TimeValue& time) {
    const uint32_t nanos = clock.word & kClockNanoMask;
    // A pending leap second (bit 31 and bit 4 with bit 30 clear) is counted one second earlier.
    const bool leap =
        (clock.word & kClockFlag31) && !(clock.word & kClockFlag30) && (clock.word & kClockFlag4);
    const uint32_t offset = leap ? kNoTimeSeconds + 1 : kNoTimeSeconds;
    if (clock.seconds >= kClockLimitSeconds || clock.seconds < offset || nanos > 999999999) {
        time = TimeValue{kMaxTimeDays, 0};
        return kUtcInvalidTime;
    }
    const uint32_t seconds = clock.seconds - offset;
    time.day = seconds / 86400;
    time.ms = seconds % 86400 * 1000 + (nanos + 500000) / 1000000;
    if (time.ms >= uint32_t{kMsPerDay}) {
        ++time.day;
        time.ms = 0;
    }
    return kUtcOk;
}

int32_t TimeConversions::TimeStructToClock(const TimeStruct& fields, uint32_t word, ClockValue& clock) {
    if (!IsValidTimeStruct(fields)) {
        clock = kNoTimeClock;
        return kUtcInvalidTime;
    }
    const int32_t second = fields.second == 60 ? 59 : fields.second;
    clock.seconds =
        static_cast<uint32_t>(DaysFromCivil(fields.year, fields.month, fields.day) * kSecondsPerDay +
                              (fields.hour * 60 + fields.minute) * 60 + second);
    clock.word = word;
    return kUtcOk;
}

int32_t TimeConversions::ClockToTimeStruct(const ClockValue& clock, TimeStruct& fields) {
    TimeValue time;
    if (ClockToDayTime(clock, time) != kUtcOk) {
        fields = TimeStruct{};
        return kUtcInvalidTime;
    }
    return TimeToTimeStruct(time, fields);
}

bool TimeConversions::IsValidClock(const ClockValue& clock) {
    return clock.seconds >= kNoTimeSeconds && clock.seconds < kClockLimitSeconds &&
           (clock.word & kClockNanoMask) <= 999999999;
}

int64_t TimeConversions::SignedClockNanoseconds(const ClockValue& delta) {
    const int64_t magnitude = int64_t{delta.seconds} * kNsPerSecond + (delta.word & ~kClockSignBit);
    return (delta.word & kClockSignBit) ? -magnitude : magnitude;
}

ClockValue TimeConversions::NanosecondsToSignedClock(int64_t nanoseconds) {
    const bool negative = nanoseconds < 0;
    const uint64_t magnitude =
        negative ? 0 - static_cast<uint64_t>(nanoseconds) : static_cast<uint64_t>(nanoseconds);
    if (magnitude / kNsPerSecond > 0xFFFFFFFFu)
        return kOverflowClock;
    return ClockValue{static_cast<uint32_t>(magnitude / kNsPerSecond),
                      static_cast<uint32_t>(magnitude % kNsPerSecond) | (negative ? kClockSignBit : 0u)};
}

ClockValue TimeConversions::ClockAdd(const ClockValue& clock, const ClockValue& signedDelta) {
    const int64_t total = ClockNanos(clock) + SignedClockNanoseconds(signedDelta);
    if (total < 0 || total >= int64_t{kClockLimitSeconds} * kNsPerSecond)
        return kOverflowClock;
    return ClockValue{static_cast<uint32_t>(total / kNsPerSecond),
                      (static_cast<uint32_t>(total % kNsPerSecond) & kClockNanoMask) |
                          (clock.word & ~kClockNanoMask)};
}

ClockValue TimeConversions::ClockDifference(const ClockValue& a, const ClockValue& b) {
    return NanosecondsToSignedClock(ClockNanos(a) - ClockNanos(b));
}

ClockValue TimeConversions::ClockScale(const ClockValue& signedDelta, int32_t ratePercent) {
    const int64_t ns = SignedClockNanoseconds(signedDelta);
    int64_t whole = 0;
    if (__builtin_mul_overflow(ns / 100, int64_t{ratePercent}, &whole))
        return kOverflowClock;
    return NanosecondsToSignedClock(whole + ns % 100 * ratePercent / 100);
}

int32_t TimeConversions::ClockFlag31(uint32_t word) {
    if (word & kClockFlag30)
        return -1;
    return (word & kClockFlag31) ? 1 : 0;
}

int32_t TimeConversions::ClockFlag4(uint32_t word) {
    if (word & kClockFlag30)
        return -1;
    return (word & kClockFlag4) ? 1 : 0;
}

int32_t TimeConversions::ClockFlag30(uint32_t word) {
    return (word & kClockFlag30) ? 1 : 0;
}
