#include "runtime/system/clock/clock.h"



#include "platform/os/hook_ledger.h"

#include <atomic>
#include <cerrno>
#include <cmath>
#include <ctime>
#include <mutex>

namespace {

constexpr int64_t kMaxStampDays = 22;
constexpr uint64_t kFileTimeDayZero = 119599200000000000ULL; // 1979-12-31 in 100 ns units since 1601
constexpr uint64_t kFileTimeUnitsPerDay = 864000000000ULL;

struct ClockBase {
    uint32_t time = 0; // timer reading at the base
    uint32_t day = 0;
    uint32_t ms = 0;
};

ClockBase g_base;
std::atomic<int> g_busy{0};
std::mutex g_clockSemaphore;
std::atomic<ClockTickSource> g_tickSource{nullptr};

uint32_t SystemTickMs() {
    struct timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000u +
                                 static_cast<uint64_t>(now.tv_nsec) / 1000000u);
}

uint32_t NowMs() {
    const ClockTickSource source = g_tickSource.load(std::memory_order_acquire);
    return source ? source() : SystemTickMs();
}

TimeValue Advance(const ClockBase& base, uint32_t now) {
    const uint64_t ms = uint64_t{base.ms} + static_cast<uint32_t>(now - base.time);
    return TimeValue{static_cast<uint32_t>(base.day + ms / kMsPerDay), static_cast<uint32_t>(ms % kMsPerDay)};
}

int64_t DiffMs(const TimeValue& later, const TimeValue& earlier, bool& tooLong) {
    const int64_t days = int64_t{later.day} - earlier.day;
    tooLong = days > kMaxStampDays || days < -kMaxStampDays;
    return days * kMsPerDay + (int64_t{later.ms} - earlier.ms);
}

int32_t DiffSeconds(const TimeValue& later, const TimeValue& earlier) {
    const int64_t seconds =
        (int64_t{later.day} - earlier.day) * 86400 + (int64_t{later.ms} - earlier.ms) / 1000;
    return static_cast<int32_t>(seconds);
}

} // namespace

TimeValue GetClockTime() {
    if (g_busy.exchange(1, std::memory_order_acquire) == 1) {
        // Another thread is re-basing: read a consistent copy of the base.
        ClockBase base;
        {
            std::lock_guard<std::mutex> guard(g_clockSemaphore);
            base = g_base;
        }
        return Advance(base, NowMs());
    }
    const uint32_t now = NowMs();
    const TimeValue time = Advance(g_base, now);
    if (g_clockSemaphore.try_lock()) {
        g_base = ClockBase{now, time.day, time.ms};
        g_clockSemaphore.unlock();
    }
    g_busy.store(0, std::memory_order_release);
    return time;
}

void ResetClockState() {
    std::lock_guard<std::mutex> guard(g_clockSemaphore);
    g_base = ClockBase{};
}

void SetClockTickSource(ClockTickSource source) {
    NoteHookSlot("SetClockTickSource", source != nullptr);
    g_tickSource.store(source, std::memory_order_release);
}

uint32_t SetTimeStamp(TimeValue& stamp) {
    stamp = GetClockTime();
    return stamp.ms;
}

int32_t ElapsedMs(const TimeValue& stamp) {
    bool tooLong = false;
    const int64_t ms = DiffMs(GetClockTime(), stamp, tooLong);
    return tooLong ? kElapsedTooLong : static_cast<int32_t>(ms);
}

int32_t ElapsedSeconds(const TimeValue& stamp) {
    return DiffSeconds(GetClockTime(), stamp);
}

int32_t AbsDiffMs(const TimeValue& a, const TimeValue& b) {
    bool tooLong = false;
    const int64_t ms = DiffMs(a, b, tooLong);
    if (tooLong)
        return kElapsedTooLong;
    return static_cast<int32_t>(ms < 0 ? -ms : ms);
}

int32_t AbsDiffSeconds(const TimeValue& a, const TimeValue& b) {
    bool tooLong = false;
    const int64_t ms = DiffMs(a, b, tooLong);
    return static_cast<int32_t>((ms < 0 ? -ms : ms) / 1000);
}

void ReadPerformanceCounter(int64_t& counter) {
    struct timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    counter = static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

int64_t ElapsedMicroseconds(int64_t baseCounter) {
    int64_t now = 0;
    ReadPerformanceCounter(now);
    return now > baseCounter ? (now - baseCounter) / 1000 : 0;
}

TimeValue FileTimeToDayMs(uint64_t fileTime) {
    const uint64_t units = fileTime - kFileTimeDayZero;
    return TimeValue{static_cast<uint32_t>(units / kFileTimeUnitsPerDay),
                     static_cast<uint32_t>(units % kFileTimeUnitsPerDay / 10000)};
}

void SleepMs(uint32_t milliseconds) {
    struct timespec wait {
        static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000
    };
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
}

void SleepSeconds(double seconds) {
    const double ms = std::round(seconds * 1000.0);
    SleepMs(ms <= 0 ? 0u : ms >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32_t>(ms));
}
