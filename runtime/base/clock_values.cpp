#include "runtime/base/clock_values.h"

namespace {

int64_t Total(const Duration& d) {
    return int64_t{d.day} * kMsPerDay + d.ms;
}

Duration Fail(int32_t& status, int32_t code) {
    status = code;
    return Duration{};
}

TimeValue FailTime(int32_t& status, int32_t code) {
    status = code;
    return TimeValue{};
}

// The firmware's normalisation of a sum: one day moved at most, the millisecond part of the sign of the day.
Duration NormaliseSum(int64_t day, int64_t ms, int32_t& status) {
    if (ms >= kMsPerDay) {
        ++day;
        ms -= kMsPerDay;
    } else if ((ms < 0 && day > 0) || ms <= -kMsPerDay) {
        --day;
        ms += kMsPerDay;
    }
    if (day > kMaxTimeDays || day < -int64_t{kMaxTimeDays} || ms >= kMsPerDay || ms <= -kMsPerDay)
        return Fail(status, kDurationInvalid);
    status = kTimeDone;
    return Duration{static_cast<int32_t>(day), static_cast<int32_t>(ms)};
}

// time + (day, ms) with one carry or borrow; the result must be a valid time.
TimeValue ShiftTime(const TimeValue& time, int64_t day, int64_t ms, int32_t& status) {
    day += time.day;
    ms += time.ms;
    if (ms >= kMsPerDay) {
        ++day;
        ms -= kMsPerDay;
    } else if (ms < 0) {
        --day;
        ms += kMsPerDay;
    }
    if (day < 0 || day > kMaxTimeDays || ms < 0 || ms >= kMsPerDay)
        return FailTime(status, kTimeInvalid);
    status = kTimeDone;
    return TimeValue{static_cast<uint32_t>(day), static_cast<uint32_t>(ms)};
}

} // namespace

bool IsValidTime(const TimeValue& time) {
    return time.day <= kMaxTimeDays && time.ms < uint32_t{kMsPerDay};
}

bool IsValidDuration(const Duration& duration) {
    const int64_t day = duration.day;
    const int64_t ms = duration.ms;
    return day <= kMaxTimeDays && -day <= kMaxTimeDays && ms < kMsPerDay && -ms < kMsPerDay;
}

bool IsLeapYear(int32_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

void AbsDuration(Duration& duration, int32_t& status) {
    if (!IsValidDuration(duration)) {
        duration = Fail(status, kDurationInvalid);
        return;
    }
    int64_t total = Total(duration);
    if (total < 0)
        total = -total;
    duration = Duration{static_cast<int32_t>(total / kMsPerDay), static_cast<int32_t>(total % kMsPerDay)};
    status = kTimeDone;
}

Duration AddDurations(const Duration& a, const Duration& b, int32_t& status) {
    if (!IsValidDuration(a) || !IsValidDuration(b))
        return Fail(status, kDurationInvalid);
    return NormaliseSum(int64_t{a.day} + b.day, int64_t{a.ms} + b.ms, status);
}

Duration SubtractDurations(const Duration& a, const Duration& b, int32_t& status) {
    if (!IsValidDuration(a) || !IsValidDuration(b))
        return Fail(status, kDurationInvalid);
    return NormaliseSum(int64_t{a.day} - b.day, int64_t{a.ms} - b.ms, status);
}

TimeValue AddDurationToTime(const TimeValue& time, const Duration& duration, int32_t& status) {
    if (!IsValidTime(time))
        return FailTime(status, kTimeInvalid);
    if (!IsValidDuration(duration))
        return FailTime(status, kDurationInvalid);
    return ShiftTime(time, duration.day, duration.ms, status);
}

TimeValue SubtractDurationFromTime(const TimeValue& time, const Duration& duration, int32_t& status) {
    if (!IsValidTime(time))
        return FailTime(status, kTimeInvalid);
    if (!IsValidDuration(duration))
        return FailTime(status, kDurationInvalid);
    return ShiftTime(time, -int64_t{duration.day}, -int64_t{duration.ms}, status);
}

Duration TimeDifference(const TimeValue& a, const TimeValue& b, int32_t& status) {
    if (!IsValidTime(a) || !IsValidTime(b))
        return Fail(status, kTimeInvalid);
    int64_t day = int64_t{a.day} - b.day;
    int64_t ms = int64_t{a.ms} - b.ms;
    if (ms < 0) {
        --day;
        ms += kMsPerDay;
    }
    status = kTimeDone;
    return Duration{static_cast<int32_t>(day), static_cast<int32_t>(ms)};
}

void AddMs(TimeValue& time, int32_t milliseconds, int32_t& status) {
    if (!IsValidTime(time)) {
        time = FailTime(status, kTimeInvalid);
        return;
    }
    if (milliseconds >= kMsPerDay || milliseconds <= -kMsPerDay) {
        time = FailTime(status, kDurationInvalid);
        return;
    }
    time = ShiftTime(time, 0, milliseconds, status);
}

bool IsEarlier(const TimeValue& a, const TimeValue& b, int32_t& status) {
    if (!IsValidTime(a) || !IsValidTime(b)) {
        status = kTimeInvalid;
        return false;
    }
    status = kTimeDone;
    return a.day < b.day || (a.day == b.day && a.ms < b.ms);
}

bool TimesEqual(const TimeValue& a, const TimeValue& b, int32_t& status) {
    if (!IsValidTime(a) || !IsValidTime(b)) {
        status = kTimeInvalid;
        return false;
    }
    status = kTimeDone;
    return a == b;
}

bool IsLaterThan(const TimeValue& time, const TimeValue& value, int32_t& status) {
    if (!IsValidTime(time) || !IsValidTime(value)) {
        status = kTimeInvalid;
        return true;
    }
    status = kTimeDone;
    return time.day > value.day || (time.day == value.day && time.ms > value.ms);
}

bool IsLaterDuration(const Duration& a, const Duration& b, int32_t& status) {
    if (!IsValidDuration(a) || !IsValidDuration(b)) {
        status = kDurationInvalid;
        return false;
    }
    status = kTimeDone;
    return Total(a) > Total(b);
}

bool IsNegativeDuration(const Duration& duration, int32_t& status) {
    if (!IsValidDuration(duration)) {
        status = kDurationInvalid;
        return false;
    }
    status = kTimeDone;
    return Total(duration) < 0;
}

bool SameInstant(const TimeValue& time, const Duration& duration, int32_t& status) {
    // A millisecond part of exactly 86400000 is the second spelling of the next day's start, so it
    // passes here although it is not a valid time or duration.
    const int64_t timeDay = time.day;
    const int64_t timeMs = time.ms;
    const int64_t day = duration.day;
    const int64_t ms = duration.ms;
    if (timeDay > kMaxTimeDays || timeMs > kMsPerDay || day > kMaxTimeDays || -day > kMaxTimeDays ||
        ms > kMsPerDay || -ms > kMsPerDay) {
        status = kDurationInvalid;
        return false;
    }
    status = kTimeDone;
    if (timeDay == day && timeMs == ms)
        return true;
    const int64_t dayDiff = timeDay - day;
    return (dayDiff == 1 || dayDiff == -1) && timeDay * kMsPerDay + timeMs == day * kMsPerDay + ms;
}
