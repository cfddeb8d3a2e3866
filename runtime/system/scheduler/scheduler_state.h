#pragma once
// Internal to the controller system layer: the scheduler state shared by the scheduler, the task
// dispatch and the subsystem poll. Other modules use scheduler.h.

#include "runtime/system/scheduler/scheduler.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

// A recursive critical section that hands itself over on release: a thread that releases while others
// wait cannot take it straight back (as it could with a plain mutex), so a release at a scheduling
// point really gives the scheduler thread its turn, and the scheduler thread's passes in turn let the
// main thread in. Urgent waiters (the scheduler thread) go first, the others in arrival order.
class SchedCriticalSection {
public:
    void Enter(uint32_t self, bool urgent);
    void Leave();

private:
    static constexpr uint32_t kFree = 0;
    static constexpr uint32_t kForUrgent = 0xFFFFFFFFu;
    static constexpr uint32_t kForNextTicket = 0xFFFFFFFEu;

    std::mutex m_;
    std::condition_variable cv_;
    uint32_t owner_ = kFree;
    int32_t count_ = 0;
    int32_t waiters_ = 0;
    int32_t urgentWaiters_ = 0;
    uint64_t nextTicket_ = 0;
    uint64_t serving_ = 0;
};

// An auto-reset event.
class SchedEvent {
public:
    void Set();
    // Waits at most ms milliseconds; true when it was signalled (and resets it).
    bool Wait(uint32_t ms);

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool signalled_ = false;
};

// A one-shot timer on its own thread: after the delay it sets the given flag and calls the expiry
// function. Kill before expiry leaves the flag alone.
class SchedOneShotTimer {
public:
    ~SchedOneShotTimer();
    uint32_t Start(uint32_t delayMs, SchedFlag* flag, void (*onExpiry)()); // returns the timer's id
    bool Kill(uint32_t id);

private:
    void Run();

    std::mutex m_;
    std::condition_variable cv_;
    std::thread thread_;
    bool armed_ = false;
    bool quit_ = false;
    std::chrono::steady_clock::time_point due_{};
    SchedFlag* flag_ = nullptr;
    void (*onExpiry_)() = nullptr;
    uint32_t id_ = 0;
};

// Values of the scheduler's system variables. Each points at the live value of its variable (or at a
// private default when the variable could not be defined).
struct SchedSettings {
    int32_t* pollingInterval = nullptr;
    uint8_t* longJobWarnings = nullptr;
    int32_t* maxUpdataSubSysDelay = nullptr;
    int32_t* windowsScheduleTimer = nullptr;
    uint8_t* calcMaxScheduleDelay = nullptr;
    int32_t* maxScheduleDelay = nullptr;
    int32_t* loadCalcInterval = nullptr;
    int32_t* maxUserProgLoad = nullptr;
    int32_t* schedLoadLimitDelay = nullptr;
    int32_t* maxTimeInSchedule = nullptr;
    uint8_t* loadBalanceDelay = nullptr;
    uint8_t* execTimeFirstScan = nullptr;
    int32_t* latencyHysteresis = nullptr;
    int32_t* latencyHigh = nullptr;
    uint8_t* bgSchedulerLog = nullptr;
    uint8_t* cpuTimeLog = nullptr;
    int32_t* cpuTimeQuota = nullptr;
};

struct SchedulerState {
    // Threads.
    std::atomic<uint32_t> mainThread{0};
    std::thread schedThread;
    std::atomic<uint32_t> schedThreadId{0};
    std::thread bgThread;
    std::atomic<uint32_t> bgThreadId{0};
    std::atomic<uint32_t> bgOwner{0};

    // The scheduler mutex.
    SchedCriticalSection cs;
    std::atomic<uint32_t> owner{0};
    std::atomic<uint32_t> lastOwner{0};
    int32_t depth = 0;
    uint32_t recursiveTakes = 0;
    std::atomic<uint8_t> heldByYielding{0};
    std::atomic<uint8_t> mutexExists{0};

    // Switch request.
    SchedFlag switchRequested{0};
    std::atomic<SchedFlag*> currentFlag{nullptr};
    SchedFlag neverSet{0};

    // Scheduler timer and the schedule-delay watchdog.
    SchedOneShotTimer* timer = nullptr;
    uint32_t timerId = 0;
    std::atomic<int32_t> armedDelay{0};
    std::atomic<uint32_t> armingTime{0};
    SchedFlag* timerFlag = nullptr;
    uint32_t resolution = 1;
    uint32_t lastArmed = 0;
    int32_t expectedDelay = 86400000;
    int32_t maxExcess = 0;
    bool watchdogArmed = false;
    bool justRestarted = false;

    // Modes.
    std::atomic<uint8_t> reduced{0};
    std::atomic<uint8_t> halted{0};
    std::atomic<uint8_t> dispatchActive{0};
    std::atomic<uint8_t> backgroundActive{0};
    std::atomic<uint8_t> preemptHasRun{0};
    std::atomic<uint8_t> terminate{0};

    // Subsystem poll request.
    std::atomic<uint8_t> pollRequested{0};
    std::atomic<uint32_t> lastPollEnd{0};
    SchedEvent pollEvent;

    // Background levels.
    std::mutex levelLock;
    int32_t level = 0;
    std::mutex backgroundLock;
    bool backgroundLockHeld = false; // by the background owner
    bool backgroundExists = false;
    uint32_t backgroundStart = 0;
    std::atomic<uint8_t> silenceRestart{0};

    // CPU-time quota.
    uint32_t lastWall = 0;
    uint32_t lastCpu = 0;
    float quotaFactor = 1.0f;
    int32_t cachedQuota = 100;
    bool firstPass = true;
    bool (*quotaHooks[10])() = {};
    int32_t quotaHookCount = 0;

    // The main thread's 10 ms timer (0 when off).
    int32_t uiTimerPeriod = 0;

    // Wakes the scheduler and background threads early from their sleeps.
    std::mutex wakeMutex;
    std::condition_variable wakeCv;
    uint32_t wakeGeneration = 0; // counts the wakes; guarded by wakeMutex

    SchedSettings settings;
    SchedulerHooks hooks;
};

// The process-wide state; it is never destroyed, so threads that outlive main() find it intact.
SchedulerState& Sched();

// Milliseconds of a free-running 32-bit clock (the multimedia-timer time).
uint32_t SchedTickMs();
// The system layer's clock: millisecond of the day and day number.
uint32_t SchedClockMs(uint32_t* day = nullptr);
// Difference of two milliseconds of the day, wrapped into 0..86399999.
inline int32_t MsOfDayDiff(uint32_t later, uint32_t earlier) {
    int32_t d = static_cast<int32_t>(later) - static_cast<int32_t>(earlier);
    return d < 0 ? d + 86400000 : d;
}

// Wakes the scheduler thread when it sleeps.
void WakeSchedulerThread();
// The schedule-delay measurement of SetSchedTimer; storeArming also restamps the arming time.
void MeasureScheduleDelay(bool storeArming);

// Thread priority levels 0..6; a level the process may not use is left out (logged once).
void SetCurrentThreadLevel(int32_t level);
