// The one time-critical task: its own thread at the highest level, woken by a periodic timer at the
// task interval, outside the scheduler mutex.

#include "runtime/base/error_handler.h"
#include "runtime/base/session_log.h"
#include "runtime/system/clock/clock.h"
#include "runtime/system/scheduler/scheduler_state.h"
#include "runtime/system/scheduler/task_dispatch.h"
#include "runtime/system/scheduler/task_dispatch_internal.h"

#include <cstdlib>

namespace {

uint64_t PerfMicroseconds() {
    int64_t counter = 0;
    ReadPerformanceCounter(counter); // nanoseconds
    return static_cast<uint64_t>(counter) / 1000u;
}

// A periodic timer thread with absolute deadlines, so the period does not drift.
class PeriodicTimer {
public:
    ~PeriodicTimer() { Kill(); }

    // Start and Kill may come from different threads; control_ keeps them apart.
    void Start(int32_t intervalMs, void (*tick)()) {
        std::lock_guard<std::mutex> control(control_);
        KillLocked();
        {
            std::lock_guard<std::mutex> lock(m_);
            quit_ = false;
            interval_ = std::chrono::milliseconds(intervalMs);
        }
        thread_ = std::thread([this, tick] { Run(tick); });
    }

    void Kill() {
        std::lock_guard<std::mutex> control(control_);
        KillLocked();
    }

private:
    void KillLocked() {
        {
            std::lock_guard<std::mutex> lock(m_);
            quit_ = true;
        }
        cv_.notify_all();
        if (thread_.joinable()) {
            thread_.join();
        }
    }

    void Run(void (*tick)()) {
        SetCurrentThreadLevel(6);
        std::unique_lock<std::mutex> lock(m_);
        auto next = std::chrono::steady_clock::now() + interval_;
        while (!quit_) {
            if (cv_.wait_until(lock, next, [&] { return quit_; })) {
                break;
            }
            next += interval_;
            lock.unlock();
            tick();
            lock.lock();
        }
    }

    std::mutex control_;
    std::mutex m_;
    std::condition_variable cv_;
    std::thread thread_;
    bool quit_ = false;
    std::chrono::milliseconds interval_{1};
};

struct TimeCriticalState {
    std::atomic<bool> active{false};
    std::atomic<bool> busy{false};
    std::atomic<bool> stop{false};
    std::atomic<bool> restart{false};
    void* object = nullptr;
    std::atomic<int32_t> interval{0};
    int32_t initialInterval = 0;
    int32_t maxInterval = 0;
    int32_t latencyLimit = 0;
    int32_t threshold = 0;
    int32_t tolerance = 0;
    bool supervision = false;
    bool alarmRaised = false;
    std::atomic<int32_t> alarmHold{0};
    bool firstScanPending = false;
    int32_t firstScanExecTime = 0;
    int32_t lastExecTime = 0;
    int32_t maxExecTime = 0;
    int32_t lastDeviation = 0;
    int32_t maxDeviation = 0;
    bool adapted = false;
    int32_t count1 = 0;
    int32_t count2 = 0;
    std::atomic<int32_t> execSum{0};
    std::atomic<int32_t> runCount{0};
    std::atomic<uint32_t> lastStartTick{0};
    SchedEvent wake;
    std::thread thread;
    std::atomic<bool> threadEnded{false};
    PeriodicTimer timer;
    uint64_t perfBase = 0;
    volatile uint8_t overlap = 0;
    uint32_t watchdogCalls = 0;
};

TimeCriticalState& TC() {
    static TimeCriticalState* tc = new TimeCriticalState;
    return *tc;
}

void OnTick() {
    TimeCriticalState& tc = TC();
    if (tc.busy.load()) {
        tc.overlap = 1;
    } else {
        tc.wake.Set();
    }
}

int32_t ToleranceFor(int32_t interval) {
    if (interval < 4) {
        return 1;
    }
    return interval < 10 ? 2 : interval * 2 / 10;
}

int32_t ThresholdFor(int32_t interval, int32_t limit) {
    const int32_t t = PercentOf(interval, limit);
    return t > 10 ? t : 10;
}

void ClearFigures(TimeCriticalState& tc) {
    tc.alarmRaised = false;
    tc.alarmHold = 0;
    tc.firstScanPending = false;
    tc.firstScanExecTime = 0;
    tc.lastExecTime = 0;
    tc.maxExecTime = 0;
    tc.lastDeviation = 0;
    tc.maxDeviation = 0;
    tc.adapted = false;
    tc.count1 = 0;
    tc.count2 = 0;
    tc.execSum = 0;
    tc.runCount = 0;
    tc.overlap = 0;
}

// One wake of the time-critical thread.
void RunOnce(TimeCriticalState& tc, const TaskDispatchHooks& hooks) {
    SchedulerState& s = Sched();
    if (tc.busy.load()) {
        TrapAssert();
    }
    tc.busy = true;
    const int32_t interval = tc.interval.load();
    tc.overlap = interval >= 1200 ? 1 : 0;
    const uint64_t start = PerfMicroseconds();
    const int64_t periodUs = static_cast<int64_t>(start - tc.perfBase);
    tc.perfBase = start;
    tc.lastStartTick = SchedTickMs();
    const int32_t periodMs = static_cast<int32_t>(periodUs / 1000);
    if (!tc.firstScanPending) {
        const int32_t deviation = interval - periodMs;
        tc.lastDeviation = deviation;
        if (std::abs(deviation) > tc.maxDeviation) {
            tc.maxDeviation = std::abs(deviation);
        }
        if (tc.supervision) {
            if (deviation > tc.tolerance) {
                if (!tc.alarmRaised) {
                    tc.alarmRaised = true;
                    if (hooks.timeCriticalLatency != nullptr) {
                        hooks.timeCriticalLatency(tc.object, deviation);
                    }
                }
                tc.alarmHold = *s.settings.latencyHysteresis / 200;
            } else if (tc.alarmRaised && tc.alarmHold.load() < 1) {
                tc.alarmRaised = false;
            }
        } else {
            tc.alarmRaised = false;
        }
        if (periodMs >= tc.maxInterval + 1) {
            tc.maxInterval = periodMs;
        }
    }

    int32_t replacedPeriod = 0;
    const uint32_t periodMark = ReplaceCurrentPeriod(interval, &replacedPeriod);
    if (hooks.runTimeCritical != nullptr) {
        hooks.runTimeCritical(tc.object);
    }
    RestoreCurrentPeriod(periodMark, replacedPeriod);
    const int64_t execUs = static_cast<int64_t>(PerfMicroseconds() - start);
    const int32_t execMs = static_cast<int32_t>(execUs / 1000);
    if (tc.firstScanPending) {
        tc.firstScanExecTime = execMs;
        tc.firstScanPending = false;
    }
    tc.lastExecTime = execMs;
    if (execMs > tc.maxExecTime) {
        tc.maxExecTime = execMs;
    }

    // Adaptation of an interval that the task cannot keep.
    int32_t newInterval = 0;
    if (execUs >= static_cast<int64_t>(interval) * 256) {
        if (++tc.count1 >= 21) {
            tc.count1 = 0;
            newInterval = static_cast<int32_t>(execUs / 256) + 1;
        } else if (execUs >= static_cast<int64_t>(interval) * 512) {
            if (++tc.count2 >= 5) {
                tc.count2 = 0;
                newInterval = execMs * 2 + 1;
            }
        }
    } else {
        if (tc.count1 > 0) {
            --tc.count1;
        }
        if (tc.count2 > 0) {
            --tc.count2;
        }
    }
    if (newInterval != 0) {
        tc.interval = newInterval;
        tc.adapted = true;
        tc.perfBase = PerfMicroseconds();
        tc.timer.Start(newInterval, &OnTick);
    }
    if (tc.interval.load() > tc.maxInterval) {
        tc.maxInterval = tc.interval.load();
    }

    if (!SchedulerEntryHoldsProcessor()) {
        tc.execSum += execMs;
    }
    ++tc.runCount;
    tc.busy = false;
}

void TimeCriticalThreadMain(TaskDispatchHooks hooks) {
    TimeCriticalState& tc = TC();
    SetCurrentThreadLevel(6);
    for (;;) {
        while (!tc.wake.Wait(100)) {
            if (tc.stop.load()) {
                break;
            }
        }
        if (tc.stop.load()) {
            break;
        }
        if (tc.restart.load()) {
            tc.perfBase = PerfMicroseconds();
            tc.timer.Start(tc.interval.load(), &OnTick);
            tc.restart = false;
            continue; // the first run follows one interval later, with a true period
        }
        if (tc.active.load() && !IsSchedulingHalted()) {
            RunOnce(tc, hooks);
        }
    }
    tc.threadEnded = true;
}

bool IsActiveObject(void* object) {
    const TimeCriticalState& tc = TC();
    return tc.active.load() && tc.object == object;
}

} // namespace

void ResetTimeCriticalState() {
    TimeCriticalState& tc = TC();
    if (tc.active.load()) {
        return; // a running task keeps its state; StopTimeCritical ends it
    }
    tc.object = nullptr;
    tc.interval = 0;
    tc.initialInterval = 0;
    tc.maxInterval = 0;
    tc.latencyLimit = 0;
    tc.threshold = 0;
    tc.tolerance = 0;
    tc.supervision = false;
    ClearFigures(tc);
}

bool TakeTimeCriticalLoad(int32_t* sum, int32_t* count, int32_t* interval) {
    TimeCriticalState& tc = TC();
    if (!tc.active.load()) {
        return false;
    }
    *sum = tc.execSum.exchange(0);
    *count = tc.runCount.exchange(0);
    *interval = tc.interval.load();
    return true;
}

bool IsTimeCriticalSupported() {
    return !TC().active.load();
}

int32_t StartTimeCritical(void* object, int32_t interval, bool supervision, int32_t latencyLimit) {
    TimeCriticalState& tc = TC();
    if (interval < 1 || interval > 1000000) {
        return 1;
    }
    if (!IsTimeCriticalSupported()) {
        return 2;
    }
    const TaskDispatchHooks& hooks = TaskDispatchHooksRef();
    tc.object = object;
    tc.interval = interval;
    tc.initialInterval = interval;
    tc.maxInterval = interval;
    tc.supervision = supervision;
    tc.latencyLimit = latencyLimit;
    tc.threshold = ThresholdFor(interval, latencyLimit);
    tc.tolerance = ToleranceFor(interval);
    ClearFigures(tc);
    tc.firstScanPending = hooks.hasNeverRun != nullptr && hooks.hasNeverRun(object);
    tc.stop = false;
    tc.busy = false;
    tc.threadEnded = false;
    tc.active = true;
    tc.restart = true;
    tc.thread = std::thread(TimeCriticalThreadMain, hooks);
    tc.timer.Start(1, &OnTick);
    return 0;
}

int32_t StopTimeCritical(void* object) {
    TimeCriticalState& tc = TC();
    if (!IsActiveObject(object)) {
        return 5;
    }
    tc.active = false;
    tc.timer.Kill();
    tc.stop = true;
    tc.wake.Set();
    // The thread ends after its current run; a run that hangs is left behind and reported.
    for (int i = 0; i < 200 && !tc.threadEnded.load(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (tc.threadEnded.load()) {
        tc.thread.join();
    } else {
        mPrint(2, "Could not exit Time Critical thread.");
        tc.thread.detach();
    }
    tc.object = nullptr;
    tc.interval = 0;
    tc.initialInterval = 0;
    tc.maxInterval = 0;
    ClearFigures(tc);
    return 0;
}

int32_t SetTimeCriticalInterval(void* object, int32_t interval) {
    TimeCriticalState& tc = TC();
    if (!IsActiveObject(object)) {
        return 5;
    }
    if (interval == tc.interval.load() || interval < 1 || interval > 1000000) {
        return 1;
    }
    tc.interval = interval;
    tc.threshold = ThresholdFor(interval, tc.latencyLimit);
    tc.tolerance = ToleranceFor(interval);
    tc.adapted = false;
    tc.restart = true;
    tc.wake.Set();
    return 0;
}

int32_t SetTimeCriticalLatencyLimit(void* object, int32_t percent) {
    TimeCriticalState& tc = TC();
    if (!IsActiveObject(object)) {
        return 5;
    }
    const int32_t interval = tc.interval.load();
    tc.latencyLimit = percent;
    tc.threshold = ThresholdFor(interval, percent);
    tc.tolerance = interval < 4 ? 1 : interval < 10 ? 2 : interval * 30 / 100;
    tc.adapted = false;
    return 0;
}

int32_t SetTimeCriticalSupervision(void* object, bool on) {
    TimeCriticalState& tc = TC();
    if (!IsActiveObject(object)) {
        return 5;
    }
    tc.supervision = on;
    tc.adapted = false;
    return 0;
}

int32_t GetTimeCriticalInterval(void* object) {
    return IsActiveObject(object) ? TC().interval.load() : -1;
}
int32_t GetTimeCriticalFirstScanExecTime(void* object) {
    return IsActiveObject(object) ? TC().firstScanExecTime : -1;
}
int32_t GetTimeCriticalExecTime(void* object) {
    return IsActiveObject(object) ? TC().lastExecTime : -1;
}
int32_t GetTimeCriticalDeviation(void* object) {
    return IsActiveObject(object) ? TC().lastDeviation : -1;
}
int32_t GetTimeCriticalLatencyLimit(void* object) {
    return IsActiveObject(object) ? TC().latencyLimit : -1;
}
bool IsTimeCriticalObject(void* object) {
    return IsActiveObject(object);
}
bool IsTimeCriticalIntervalAdapted(void* object) {
    return IsActiveObject(object) && TC().adapted;
}
bool GetTimeCriticalSupervision() {
    return TC().supervision;
}
int32_t GetTimeCriticalAlarmHold() {
    return TC().alarmHold.load();
}
int32_t GetTimeCriticalInitialInterval() {
    return TC().initialInterval;
}

int32_t ResetGetTimeCriticalMaxInterval(int32_t reset) {
    TimeCriticalState& tc = TC();
    if (reset == -1) {
        tc.maxInterval = tc.interval.load();
    }
    return tc.maxInterval;
}

int32_t ResetGetTimeCriticalMaxExecTime(int32_t reset) {
    TimeCriticalState& tc = TC();
    if (reset == -1) {
        tc.maxExecTime = tc.lastExecTime;
    }
    return tc.maxExecTime;
}

int32_t ResetGetTimeCriticalMaxDeviation(int32_t reset) {
    TimeCriticalState& tc = TC();
    if (reset == -1) {
        tc.maxDeviation = std::abs(tc.lastDeviation);
    }
    return tc.maxDeviation;
}

volatile uint8_t* GetTimeCriticalOverlapFlag() {
    return &TC().overlap;
}

void DecrementAlarmHold() {
    --TC().alarmHold;
}

void TimeCriticalWatchdog() {
    TimeCriticalState& tc = TC();
    if ((++tc.watchdogCalls & 255u) != 0) {
        return;
    }
    if (!tc.active.load()) {
        return;
    }
    const int32_t since = static_cast<int32_t>(SchedTickMs() - tc.lastStartTick.load());
    const TaskDispatchHooks& hooks = TaskDispatchHooksRef();
    if (since > 300 && hooks.stallHandler != nullptr) {
        hooks.stallHandler(tc.object);
    }
}
