#include "runtime/system/clock/utc.h"

#include "runtime/base/error_handler.h"
#include "platform/os/hook_ledger.h"
#include "runtime/base/session_log.h"
#include "runtime/base/time_text.h"
#include "runtime/system/clock/utc_os.h"
#include "runtime/system/clock/utc_system_clock.h"

#include <atomic>
#include <mutex>
#include <new>

namespace {

std::mutex g_instanceLock;
std::atomic<UTChandl*> g_instance{nullptr};
std::atomic<bool> g_reinitialise{false};
std::atomic<void (*)()> g_timeChangeListener{nullptr};

// Minutes that local time moves forward at the start of daylight time (negative: it moves back).
int32_t ForwardAtStart(const TimeZoneRecord& zone) {
    return zone.standardBias - zone.daylightBias;
}

bool InInterval(const TimeValue& t, const TimeValue& from, int32_t minutes) {
    return TimeConversions::TimeNotEarlier(t, from) &&
           TimeConversions::TimeEarlier(t, TimeConversions::AddMinutes(from, minutes));
}

// Inside [start, end), or for a period over the turn of the year outside [end, start).
bool InDaylightPeriod(const TimeValue& t, const TimeValue& start, const TimeValue& end) {
    if (TimeConversions::TimeEarlier(start, end))
        return TimeConversions::TimeNotEarlier(t, start) && TimeConversions::TimeEarlier(t, end);
    return TimeConversions::TimeNotEarlier(t, start) || TimeConversions::TimeEarlier(t, end);
}

UTChandl* CreateSystemTimeService() {
    UtcSystemClock* system = nullptr;
    try {
        system = NewOsSystemClock();
        return new UTChandlOs(system);
    } catch (const std::bad_alloc&) {
        delete system;
        vosFatalError(99999);
    }
}

int32_t InstanceLocalTime(TimeValue& local) {
    return UTChandl::Instance()->GetLocalTime(local);
}

// From now on the session log's lines carry the local time.
void RegisterTimeServiceHooks() {
    SetLocalTimeSource(&InstanceLocalTime);
    SetLogTimeStampWriter(&PrintLogTimeStamp);
}

} // namespace

struct UTChandl::AdjustableClock {
    std::mutex lock;
    bool enabled = false;
    bool frozen = false;
    int32_t rate = 100;
    int32_t effectiveRate = 100;
    ClockValue base;
    ClockValue reference;
};

UTChandl::UTChandl() : m_adjustable(new AdjustableClock) {}

UTChandl::~UTChandl() {
    delete m_adjustable;
}

UTChandl* UTChandl::Instance() {
    UTChandl* instance = g_instance.load(std::memory_order_acquire);
    if (instance && !g_reinitialise.load(std::memory_order_acquire))
        return instance;
    std::lock_guard<std::mutex> guard(g_instanceLock);
    instance = g_instance.load(std::memory_order_acquire);
    if (instance && g_reinitialise.exchange(false)) {
        g_instance.store(nullptr, std::memory_order_release);
        delete instance;
        instance = nullptr;
    }
    if (!instance) {
        instance = CreateSystemTimeService();
        g_instance.store(instance, std::memory_order_release);
        RegisterTimeServiceHooks();
    }
    return instance;
}

bool UTChandl::Exists() {
    return g_instance.load(std::memory_order_acquire) != nullptr;
}

void UTChandl::RequestReinitialisation() {
    g_reinitialise.store(true, std::memory_order_release);
}

void UTChandl::SetTimeChangeListener(void (*listener)()) {
    NoteHookSlot("UTChandl::SetTimeChangeListener", listener != nullptr);
    g_timeChangeListener.store(listener);
}

void UTChandl::NotifyTimeChange() {
    if (void (*listener)() = g_timeChangeListener.load())
        listener();
}

// The adjustable clock.

int32_t UTChandl::SetTime(const ClockValue& value) {
    std::unique_lock<std::mutex> guard(m_adjustable->lock);
    if (!m_adjustable->enabled) {
        guard.unlock();
        return SetClock(value);
    }
    ClockValue reference;
    if (const int32_t result = GetUTCTime(reference); result != kUtcOk)
        return result;
    m_adjustable->base = value;
    m_adjustable->reference = reference;
    return kUtcOk;
}

int32_t UTChandl::SetTime(const TimeValue& time) {
    std::unique_lock<std::mutex> guard(m_adjustable->lock);
    if (!m_adjustable->enabled) {
        guard.unlock();
        return SetClock(time);
    }
    ClockValue base;
    if (DayTimeToClock(time, base) != kUtcOk)
        return kUtcInvalidTime;
    ClockValue reference;
    if (const int32_t result = GetUTCTime(reference); result != kUtcOk)
        return result;
    m_adjustable->base = base;
    m_adjustable->reference = reference;
    return kUtcOk;
}

// Called with the adjustable clock's lock held and the clock enabled.
int32_t UTChandl::AdjustedNow(ClockValue& value) {
    ClockValue now;
    if (const int32_t result = GetUTCTime(now); result != kUtcOk) {
        value = kNoTimeClock;
        return result;
    }
    const ClockValue elapsed = ClockDifference(now, m_adjustable->reference);
    value = ClockAdd(m_adjustable->base, ClockScale(elapsed, m_adjustable->effectiveRate));
    return IsValidClock(value) ? kUtcOk : kUtcInvalidTime;
}

int32_t UTChandl::GetUTCNow(ClockValue& value) {
    std::unique_lock<std::mutex> guard(m_adjustable->lock);
    if (!m_adjustable->enabled) {
        guard.unlock();
        return GetUTCTime(value);
    }
    return AdjustedNow(value);
}

int32_t UTChandl::GetUTCNow(TimeValue& time) {
    std::unique_lock<std::mutex> guard(m_adjustable->lock);
    if (!m_adjustable->enabled) {
        guard.unlock();
        return GetUTCTime(time);
    }
    ClockValue value;
    const int32_t result = AdjustedNow(value);
    if (result != kUtcOk || ClockToDayTime(value, time) != kUtcOk) {
        time = TimeValue{};
        return result != kUtcOk ? result : kUtcInvalidTime;
    }
    return kUtcOk;
}

bool UTChandl::SetRate(int32_t percent) {
    std::lock_guard<std::mutex> guard(m_adjustable->lock);
    if (!m_adjustable->enabled)
        return false;
    // Re-base first, so that the new rate applies from now on and the time does not jump.
    if (!m_adjustable->frozen) {
        ClockValue now;
        if (AdjustedNow(now) != kUtcOk)
            return false;
        m_adjustable->base = now;
        if (GetUTCTime(m_adjustable->reference) != kUtcOk)
            return false;
        m_adjustable->effectiveRate = percent;
    }
    m_adjustable->rate = percent;
    return true;
}

int32_t UTChandl::Rate() {
    std::lock_guard<std::mutex> guard(m_adjustable->lock);
    return m_adjustable->rate;
}

void UTChandl::EnableAdjustableClock() {
    std::lock_guard<std::mutex> guard(m_adjustable->lock);
    if (m_adjustable->enabled)
        return;
    ClockValue now;
    if (GetUTCTime(now) != kUtcOk)
        return;
    m_adjustable->base = now;
    m_adjustable->reference = now;
    m_adjustable->enabled = true;
}

void UTChandl::ResetAdjustableClock() {
    std::lock_guard<std::mutex> guard(m_adjustable->lock);
    m_adjustable->enabled = false;
    m_adjustable->frozen = false;
    m_adjustable->rate = 100;
    m_adjustable->effectiveRate = 100;
}

void UTChandl::FreezeClock() {
    std::lock_guard<std::mutex> guard(m_adjustable->lock);
    if (!m_adjustable->enabled || m_adjustable->frozen)
        return;
    ClockValue now;
    if (AdjustedNow(now) != kUtcOk)
        return;
    m_adjustable->base = now;
    m_adjustable->effectiveRate = 0;
    m_adjustable->frozen = true;
}

void UTChandl::UnfreezeClock() {
    std::lock_guard<std::mutex> guard(m_adjustable->lock);
    if (!m_adjustable->enabled || !m_adjustable->frozen)
        return;
    if (GetUTCTime(m_adjustable->reference) != kUtcOk)
        return;
    m_adjustable->effectiveRate = m_adjustable->rate;
    m_adjustable->frozen = false;
}

bool UTChandl::IsFrozen() {
    std::lock_guard<std::mutex> guard(m_adjustable->lock);
    return m_adjustable->frozen;
}

// Local time.

int32_t UTChandl::GetLocalTime(TimeValue& local) {
    TimeValue utc;
    if (const int32_t result = GetUTCTime(utc); result != kUtcOk) {
        local = utc;
        return result;
    }
    uint8_t daylight = 0;
    const int32_t result = UTCTimeToLocalTime(utc, local, daylight);
    if (result == kUtcOk && daylight != DaylightFlag()) {
        SetDaylightFlag(daylight);
        PrintDaylightState();
    }
    return result;
}

int32_t UTChandl::UTCTimeToLocalTime(const TimeValue& utc, TimeValue& local) {
    uint8_t daylight = 0;
    return UTCTimeToLocalTime(utc, local, daylight);
}

int32_t UTChandl::UTCTimeToLocalTime(const TimeValue& utc, TimeValue& local, uint8_t& daylight) {
    daylight = 0;
    TimeStruct fields;
    if (!IsValidDayTime(utc) || TimeToTimeStruct(utc, fields) != kUtcOk) {
        local = TimeValue{};
        return kUtcInvalidTime;
    }
    TimeZoneRecord zone;
    if (GetTimeZoneForYear(fields.year, zone) != kUtcOk) {
        local = utc;
        return kUtcOk;
    }
    return ZoneUtcToLocal(zone, utc, local, daylight);
}

int32_t UTChandl::LocalTimeToUTCTime(const TimeValue& local, TimeValue& utc) {
    TimeStruct fields;
    if (!IsValidDayTime(local) || TimeToTimeStruct(local, fields) != kUtcOk) {
        utc = TimeValue{};
        return kUtcInvalidTime;
    }
    TimeZoneRecord zone;
    if (GetTimeZoneForYear(fields.year, zone) != kUtcOk) {
        utc = local;
        return kUtcOk;
    }
    return ZoneLocalToUtc(zone, local, utc);
}

bool UTChandl::ZoneDateInYear(const ExtTimeStruct& date, int32_t year, TimeValue& time) {
    TimeStruct fields = date;
    if (date.year == 0) {
        if (date.month < 1 || date.month > 12 || date.dayOfWeek < 1 || date.dayOfWeek > 7 || date.day < 1 ||
            date.day > 5)
            return false;
        const int32_t days = DaysInMonth(year, date.month);
        int32_t day =
            1 + (date.dayOfWeek - FirstWeekdayOfMonth(year, date.month) + 7) % 7 + (date.day - 1) * 7;
        while (day > days)
            day -= 7;
        fields.year = year;
        fields.day = day;
        // Rules of years before the time scale begins all meet at its first instant.
        if (year < 1979 || (year == 1979 && (date.month < 12 || day < 31))) {
            time = TimeValue{};
            return true;
        }
    }
    return TimeStructToTime(fields, time) == kUtcOk;
}

int32_t UTChandl::ZoneUtcToLocal(const TimeZoneRecord& zone, const TimeValue& utc, TimeValue& local,
                                 uint8_t& daylight) {
    daylight = 0;
    TimeStruct fields;
    if (!IsValidDayTime(utc) || TimeToTimeStruct(utc, fields) != kUtcOk) {
        local = TimeValue{};
        return kUtcInvalidTime;
    }
    TimeValue startLocal, endLocal;
    if (zone.standardDate.month == 0 || !ZoneDateInYear(zone.daylightDate, fields.year, startLocal) ||
        !ZoneDateInYear(zone.standardDate, fields.year, endLocal)) {
        local = SubtractMinutes(utc, zone.bias);
        return kUtcOk;
    }
    const TimeValue start = AddMinutes(startLocal, zone.bias + zone.standardBias);
    const TimeValue end = AddMinutes(endLocal, zone.bias + zone.daylightBias);
    if (InDaylightPeriod(utc, start, end)) {
        local = SubtractMinutes(utc, zone.bias + zone.daylightBias);
        daylight = 1;
    } else {
        local = SubtractMinutes(utc, zone.bias + zone.standardBias);
    }
    return kUtcOk;
}

int32_t UTChandl::ZoneLocalToUtc(const TimeZoneRecord& zone, const TimeValue& local, TimeValue& utc) {
    TimeStruct fields;
    if (!IsValidDayTime(local) || TimeToTimeStruct(local, fields) != kUtcOk) {
        utc = TimeValue{};
        return kUtcInvalidTime;
    }
    TimeValue startLocal, endLocal;
    if (zone.standardDate.month == 0 || !ZoneDateInYear(zone.daylightDate, fields.year, startLocal) ||
        !ZoneDateInYear(zone.standardDate, fields.year, endLocal)) {
        utc = AddMinutes(local, zone.bias);
        return kUtcOk;
    }
    // The local times that the clock skips where it moves forward do not exist.
    const int32_t forward = ForwardAtStart(zone);
    if ((forward > 0 && InInterval(local, startLocal, forward)) ||
        (forward < 0 && InInterval(local, endLocal, -forward))) {
        utc = TimeValue{};
        return kUtcInvalidTime;
    }
    // A repeated local time maps to its first reading, the one before the clock moved back.
    const bool daylight = InDaylightPeriod(local, startLocal, endLocal);
    utc = AddMinutes(local, zone.bias + (daylight ? zone.daylightBias : zone.standardBias));
    return kUtcOk;
}
