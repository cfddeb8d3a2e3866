#include "runtime/system/clock/utc_os.h"

#include "runtime/base/session_log.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

constexpr uint32_t kGuardMs = 20;
constexpr uint32_t kQualityFlags = kClockFlag31 | kClockFlag30 | kClockFlag4;

enum SteeringState : int32_t { kSteerStart = 1, kSteerClockSet = 2, kSteerAdjusting = 3 };

bool NamesDiffer(const TimeZoneRecord& a, const TimeZoneRecord& b) {
    return std::strncmp(a.standardName, b.standardName, 31) != 0 ||
           std::strncmp(a.daylightName, b.daylightName, 31) != 0;
}

} // namespace

struct UTChandlOs::State {
    std::mutex lock;
    uint32_t clockState = kClockStateGood;
    std::atomic<uint8_t> daylight{0};
    uint32_t ownQuality = 0; // quality flags and accuracy class given by the last clock set

    bool haveLastSet = false;
    ClockValue lastSetBefore;
    ClockValue lastSetCorrection;

    bool haveLastSteering = false;
    ClockValue lastSteeringReference;
    int64_t lastSteeringDeviation = 0;

    double gain = 0;
    int64_t threshold1 = 0;
    int64_t threshold2 = 0;
    int32_t steeringState = kSteerStart;
    double filteredDeviation = 0;
    int64_t correction = 0; // added to the adjustment; its coefficients are kept at zero

    bool haveClockSetTick = false;
    uint32_t clockSetTick = 0;
    bool haveZoneSetTick = false;
    uint32_t zoneSetTick = 0;
};

UTChandlOs::UTChandlOs(UtcSystemClock* system) : m_system(system), m_state(new State) {
    TimeValue utc, local;
    uint8_t daylight = 0;
    if (GetUTCTime(utc) == kUtcOk && UTCTimeToLocalTime(utc, local, daylight) == kUtcOk)
        m_state->daylight = daylight;
    // A failed read above is not a state of the new instance.
    m_state->clockState = kClockStateGood;
}

UTChandlOs::~UTChandlOs() {
    delete m_state;
    delete m_system;
}

int32_t UTChandlOs::GetUTCTime(ClockValue& value) {
    int64_t seconds = 0;
    uint32_t nanoseconds = 0;
    std::lock_guard<std::mutex> guard(m_state->lock);
    if (!m_system->ReadUtc(seconds, nanoseconds) || seconds < kNoTimeSeconds ||
        seconds >= kClockLimitSeconds || nanoseconds > 999999999) {
        value = kNoTimeClock;
        m_state->clockState = 0;
        return kUtcInvalidTime;
    }
    value = ClockValue{static_cast<uint32_t>(seconds), (nanoseconds & kClockNanoMask) | m_state->ownQuality};
    return kUtcOk;
}

int32_t UTChandlOs::GetUTCTime(TimeValue& time) {
    int64_t seconds = 0;
    uint32_t nanoseconds = 0;
    std::lock_guard<std::mutex> guard(m_state->lock);
    if (!m_system->ReadUtc(seconds, nanoseconds) || seconds < kNoTimeSeconds ||
        seconds >= kClockLimitSeconds ||
        ClockToDayTime(ClockValue{static_cast<uint32_t>(seconds), nanoseconds & kClockNanoMask}, time) !=
            kUtcOk) {
        time = TimeValue{};
        m_state->clockState = 0;
        return kUtcInvalidTime;
    }
    return kUtcOk;
}

uint32_t UTChandlOs::ClockState() {
    std::lock_guard<std::mutex> guard(m_state->lock);
    return m_state->clockState;
}

int32_t UTChandlOs::SetClock(const ClockValue& value) {
    return SetClockValue(value);
}

int32_t UTChandlOs::SetClock(const TimeValue& time) {
    ClockValue value;
    if (DayTimeToClock(time, value) != kUtcOk)
        return kUtcInvalidTime;
    return SetClockValue(value);
}

int32_t UTChandlOs::SetClockValue(const ClockValue& value) {
    const uint32_t tick = m_system->TickMs();
    {
        std::lock_guard<std::mutex> guard(m_state->lock);
        if (m_state->haveClockSetTick && tick - m_state->clockSetTick < kGuardMs)
            return kUtcInvalidTime;
    }
    if (!IsValidClock(value))
        return kUtcInvalidTime;
    ClockValue before;
    GetUTCTime(before);
    {
        std::lock_guard<std::mutex> guard(m_state->lock);
        m_state->haveClockSetTick = true;
        m_state->clockSetTick = tick;
        m_state->haveLastSet = true;
        m_state->lastSetBefore = before;
        m_state->lastSetCorrection = ClockDifference(value, before);
        const uint32_t flags =
            (value.word & kQualityFlags) ? value.word & kQualityFlags : m_state->ownQuality & kQualityFlags;
        m_state->ownQuality = flags | (value.word & kClockAccuracyMask);
    }
    const uint32_t nanoseconds = (value.word & kClockNanoMask) / 1000000 * 1000000;
    if (!m_system->SetUtc(value.seconds, nanoseconds))
        return kUtcInvalidTime;
    {
        std::lock_guard<std::mutex> guard(m_state->lock);
        m_state->clockState = kClockStateGood;
    }
    NotifyTimeChange();
    return kUtcOk;
}

int32_t UTChandlOs::GetLastClockSet(ClockValue& before, ClockValue& correction) {
    std::lock_guard<std::mutex> guard(m_state->lock);
    if (!m_state->haveLastSet) {
        before = kNoTimeClock;
        correction = ClockValue{};
        return kUtcInvalidTime;
    }
    before = m_state->lastSetBefore;
    correction = m_state->lastSetCorrection;
    return kUtcOk;
}

int32_t UTChandlOs::GetLastSteeringInput(ClockValue& reference, int64_t& deviation) {
    std::lock_guard<std::mutex> guard(m_state->lock);
    if (!m_state->haveLastSteering) {
        reference = kNoTimeClock;
        deviation = 0;
        return kUtcInvalidTime;
    }
    reference = m_state->lastSteeringReference;
    deviation = m_state->lastSteeringDeviation;
    return kUtcOk;
}

bool UTChandlOs::SetSteeringParameters(double gain, int64_t threshold1, int64_t threshold2) {
    std::lock_guard<std::mutex> guard(m_state->lock);
    m_state->gain = gain;
    m_state->threshold1 = threshold1;
    m_state->threshold2 = threshold2;
    return true;
}

int32_t UTChandlOs::GetTimeZone(TimeZoneRecord& zone) {
    int64_t seconds = 0;
    uint32_t nanoseconds = 0;
    if (!m_system->ReadUtc(seconds, nanoseconds)) {
        zone = TimeZoneRecord{};
        return kUtcZoneRefused;
    }
    int32_t year = 0, month = 0, day = 0;
    CivilFromDays(seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400, year, month, day);
    return GetTimeZoneForYear(year, zone);
}

int32_t UTChandlOs::GetTimeZoneForYear(int32_t year, TimeZoneRecord& zone) {
    if (!m_system->ZoneForYear(year, zone)) {
        zone = TimeZoneRecord{};
        return kUtcZoneRefused;
    }
    return kUtcOk;
}

int32_t UTChandlOs::SetTimeZone(const TimeZoneRecord& zone) {
    const uint32_t tick = m_system->TickMs();
    {
        std::lock_guard<std::mutex> guard(m_state->lock);
        if (m_state->haveZoneSetTick && tick - m_state->zoneSetTick < kGuardMs)
            return kUtcZoneRefused;
    }
    if (!IsValidTimeZone(zone))
        return kUtcZoneRefused;
    if (zone.standardDate.month != 0) {
        TimeValue nowUtc, nowLocal;
        if (GetUTCTime(nowUtc) != kUtcOk || UTCTimeToLocalTime(nowUtc, nowLocal) != kUtcOk)
            return kUtcZoneRefused;
        for (const ExtTimeStruct* date : {&zone.standardDate, &zone.daylightDate}) {
            TimeValue when;
            if (date->year != 0 && (TimeStructToTime(*date, when) != kUtcOk || TimeEarlier(when, nowLocal)))
                return kUtcZoneRefused;
        }
    }
    TimeZoneRecord current;
    const bool namesChanged = GetTimeZone(current) != kUtcOk || NamesDiffer(current, zone);
    {
        std::lock_guard<std::mutex> guard(m_state->lock);
        m_state->haveZoneSetTick = true;
        m_state->zoneSetTick = tick;
    }
    if (!m_system->SetZone(zone))
        return kUtcZoneRefused;

    TimeValue utc, local;
    uint8_t daylight = 0;
    if (GetUTCTime(utc) == kUtcOk && UTCTimeToLocalTime(utc, local, daylight) == kUtcOk)
        SetDaylightFlag(daylight);
    if (namesChanged && GetTimeZone(current) == kUtcOk)
        mPrint(0, "New time zone: %.32s", DaylightFlag() ? current.daylightName : current.standardName);
    NotifyTimeChange();
    return kUtcOk;
}

uint8_t UTChandlOs::DaylightFlag() {
    return m_state->daylight.load();
}

uint8_t UTChandlOs::SetDaylightFlag(uint8_t daylight) {
    m_state->daylight.store(daylight);
    return daylight;
}

int32_t UTChandlOs::PrintDaylightState() {
    TimeZoneRecord zone;
    if (GetTimeZone(zone) != kUtcOk) {
        mPrint(0, "No time zone information available.");
        return kUtcZoneRefused;
    }
    mPrint(0, "Daylight time switch to: %.32s", DaylightFlag() ? zone.daylightName : zone.standardName);
    return kUtcOk;
}

int32_t UTChandlOs::AccuracyClass(int64_t deviation) {
    const int64_t d = deviation < 0 ? -deviation : deviation;
    if (d > 100000000)
        return 3;
    if (d == 100000000)
        return 4;
    if (d > 10000000)
        return 2;
    if (d > 1000000)
        return 5;
    if (d > 100000)
        return 6;
    if (d > 25000)
        return 7;
    if (d > 10000)
        return 8;
    if (d > 4000)
        return 9;
    if (d > 1000)
        return 10;
    return 11;
}

// Sets the clock to the reference at once and puts the rate back to its nominal value (when known).
void UTChandlOs::SetAtOnce(const ClockValue& reference, int32_t accuracy, const int64_t* increment) {
    ClockValue value = reference;
    value.word = (value.word & ~kClockAccuracyMask) | (static_cast<uint32_t>(accuracy) & kClockAccuracyMask);
    SetClockValue(value);
    if (increment)
        m_system->SetAdjustment(*increment);
    std::lock_guard<std::mutex> guard(m_state->lock);
    m_state->steeringState = kSteerClockSet;
    m_state->correction = 0;
    m_state->ownQuality = (m_state->ownQuality & ~kClockAccuracyMask) | (value.word & kClockAccuracyMask);
}

int32_t UTChandlOs::SteerClock(const ClockValue& reference, uint32_t referenceQuality, int32_t interval) {
    ClockValue clock;
    const bool readOk = GetUTCTime(clock) == kUtcOk;
    int64_t adjustment = 0, increment = 0;
    const bool adjustmentKnown = m_system->GetAdjustment(adjustment, increment);
    int32_t accuracy = 0;
    int64_t deviation = 0;
    double filtered = 0;
    int32_t state = kSteerStart;
    {
        std::lock_guard<std::mutex> guard(m_state->lock);
        // A clock whose own reading failed or whose quality is unknown starts over.
        if (!readOk || (m_state->ownQuality & kClockFlag30)) {
            m_state->ownQuality = (m_state->ownQuality & ~kClockAccuracyMask) | 2;
            m_state->steeringState = kSteerStart;
        }
        accuracy = static_cast<int32_t>(m_state->ownQuality & kClockAccuracyMask);
        state = m_state->steeringState;
    }
    if (interval == 0) {
        SetAtOnce(reference, 3, adjustmentKnown ? &increment : nullptr);
        return kUtcOk;
    }
    deviation = SignedClockNanoseconds(ClockDifference(reference, clock));
    const int64_t magnitude = deviation < 0 ? -deviation : deviation;
    double gain = 0;
    int64_t threshold1 = 0, threshold2 = 0;
    {
        std::lock_guard<std::mutex> guard(m_state->lock);
        gain = m_state->gain;
        threshold1 = m_state->threshold1;
        threshold2 = m_state->threshold2;
        if (!(state == kSteerStart && magnitude >= threshold2)) {
            m_state->filteredDeviation =
                (1.0 - gain) * m_state->filteredDeviation + gain * static_cast<double>(magnitude);
            filtered = m_state->filteredDeviation;
        }
    }
    if ((state == kSteerStart && magnitude >= threshold2) || magnitude >= threshold1) {
        SetAtOnce(reference, accuracy, adjustmentKnown ? &increment : nullptr);
        return kUtcOk;
    }
    const double weighted = static_cast<double>(interval) * filtered * 4.0;
    const int64_t weightedDeviation = weighted >= 9.2e18 ? INT64_MAX : static_cast<int64_t>(weighted);
    accuracy = AccuracyClass(weightedDeviation);
    const int32_t referenceAccuracy = static_cast<int32_t>(referenceQuality & kClockAccuracyMask);
    if (accuracy > referenceAccuracy)
        accuracy = referenceAccuracy;

    std::lock_guard<std::mutex> guard(m_state->lock);
    m_state->ownQuality = (m_state->ownQuality & ~kClockAccuracyMask) | static_cast<uint32_t>(accuracy);
    if (!adjustmentKnown || !m_system->SetAdjustment(adjustment + m_state->correction)) {
        m_state->correction = 0;
        return kUtcOk;
    }
    m_state->steeringState = kSteerAdjusting;
    m_state->haveLastSteering = true;
    m_state->lastSteeringReference = reference;
    m_state->lastSteeringDeviation = deviation;
    return kUtcOk;
}
