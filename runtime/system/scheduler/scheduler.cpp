#include "runtime/system/scheduler/scheduler.h"

#include "runtime/base/error_handler.h"
#include "runtime/base/heap.h"
#include "platform/os/hook_ledger.h"
#include "runtime/base/pstring.h"
#include "runtime/base/session_log.h"
#include "runtime/system/clock/clock.h"
#include "runtime/system/clock/clock_os_services.h"
#include "runtime/system/files/file_objects.h"
#include "runtime/system/logs/system_variables.h"
#include "runtime/system/scheduler/scheduler_state.h"
#include "runtime/system/scheduler/subsystem_poll.h"
#include "runtime/system/scheduler/task_dispatch.h"
#include "runtime/system/scheduler/task_dispatch_internal.h"

#include <cerrno>
#include <ctime>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

SchedThreadTriple gSchedThreads;

namespace {

constexpr int32_t kDayMs = 86400000;

uint32_t ProcessCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000u + ts.tv_nsec / 1000000);
}

// The count of wakes so far. A thread reads it before it looks at the state that decides its sleep, so
// that a wake that comes in between cuts the sleep short instead of being lost.
uint32_t WakeGeneration() {
    SchedulerState& s = Sched();
    std::lock_guard<std::mutex> lock(s.wakeMutex);
    return s.wakeGeneration;
}

// Sleeps up to ms, returning early when the scheduler threads were woken after `seen` was read.
void SleepUnlessWoken(uint32_t ms, uint32_t seen) {
    SchedulerState& s = Sched();
    if (ms == 0) {
        sched_yield();
        return;
    }
    std::unique_lock<std::mutex> lock(s.wakeMutex);
    s.wakeCv.wait_for(lock, std::chrono::milliseconds(ms), [&] { return s.wakeGeneration != seen; });
}

void OnTimerExpiry() {
    WakeSchedulerThread();
}

// A setting that falls back on a private default when the name is taken by a variable of another type
// (possible through a hand-edited system setup file).
int32_t* IntSetting(const char* name, int32_t deflt, int32_t minimum, int32_t maximum, int32_t* fallback) {
    int32_t* value = DefineSysVarInt(name, deflt, minimum, maximum, nullptr, false, nullptr);
    if (value == nullptr) {
        *fallback = deflt;
        mPrint(1, "System variable %.20s has another type; the default %d is used", name, deflt);
        return fallback;
    }
    return value;
}

uint8_t* BoolSetting(const char* name, bool deflt, uint8_t* fallback) {
    uint8_t* value = DefineSysVarBool(name, deflt, nullptr, false, nullptr);
    if (value == nullptr) {
        *fallback = deflt ? 1 : 0;
        mPrint(1, "System variable %.20s has another type; the default %s is used", name,
               deflt ? "true" : "false");
        return fallback;
    }
    return value;
}

struct SettingFallbacks {
    int32_t pollingInterval, maxUpdataSubSysDelay, windowsScheduleTimer, maxScheduleDelay, loadCalcInterval,
        maxUserProgLoad, schedLoadLimitDelay, maxTimeInSchedule, latencyHysteresis, latencyHigh, cpuTimeQuota;
    uint8_t longJobWarnings, calcMaxScheduleDelay, loadBalanceDelay, execTimeFirstScan, bgSchedulerLog,
        cpuTimeLog;
};
SettingFallbacks gFallbacks{};

bool DebugChecks() {
    return HeapConsistencyChecks;
}

bool IsPollerThread(uint32_t self) {
    SchedulerState& s = Sched();
    return (self == s.mainThread.load() && s.level == 0) || self == s.bgThreadId.load();
}

// The silence check of the scheduler and background threads' traces.
void CheckSilence(const char* format, uint32_t stamp, int32_t lastSleep) {
    SchedulerState& s = Sched();
    if (*s.settings.bgSchedulerLog == 0 || s.silenceRestart.load() != 0) {
        return;
    }
    const int32_t limit = 2 * (lastSleep < 1 ? 10 : lastSleep);
    const int32_t silent = static_cast<int32_t>(SchedTickMs() - stamp);
    if (silent > limit) {
        mPrint(0, format, silent);
    }
}

// The remaining time of an armed timer whose arming time has passed, else -1.
int32_t RemainingTimerMs() {
    SchedulerState& s = Sched();
    const uint32_t arming = s.armingTime.load();
    if (arming == 0) {
        return -1;
    }
    const int32_t since = static_cast<int32_t>(SchedTickMs() - arming);
    if (since < 0) {
        return -1;
    }
    return s.armedDelay.load() - since;
}

void SchedulerThreadMain() {
    SchedulerState& s = Sched();
    const uint32_t self = CurrentThreadIdent();
    s.schedThreadId = self;
    gSchedThreads.schedulerThread = self;
    SetCurrentThreadLevel(5);
    uint32_t silenceStamp = SchedTickMs();
    int32_t lastSleep = 0;
    while (s.terminate.load() == 0) {
        CheckSilence("SchedulerThread: The thread hasn't been executing for %0d ms.", silenceStamp,
                     lastSleep);
        if (s.switchRequested.load() != 0) {
            SchedMutexLock();
            DispatchPass();
            SchedMutexUnlock();
        }
        if (s.terminate.load() != 0) {
            break;
        }
        if (*s.settings.bgSchedulerLog != 0) {
            silenceStamp = SchedTickMs();
        }
        const uint32_t seen = WakeGeneration();
        if (s.switchRequested.load() != 0) {
            lastSleep = 0;
            continue;
        }
        const int32_t remaining = RemainingTimerMs();
        int32_t sleep = 1;
        if (remaining > 0) {
            sleep = remaining;
        } else if (remaining == 0) {
            sleep = (s.reduced.load() != 0 || s.halted.load() != 0) ? 2 : 0;
        }
        lastSleep = sleep;
        SleepUnlessWoken(static_cast<uint32_t>(sleep), seen);
    }
}

void BackgroundThreadMain() {
    SchedulerState& s = Sched();
    const uint32_t self = CurrentThreadIdent();
    s.bgThreadId = self;
    gSchedThreads.backgroundThread = self;
    SetCurrentThreadLevel(4);
    uint32_t silenceStamp = SchedTickMs();
    int32_t lastSleep = 0;
    for (;;) {
        s.backgroundLock.lock();
        SchedMutexLock();
        CheckSilence("BackgroundScheduler: The thread hasn't been executing for %0d ms.", silenceStamp,
                     lastSleep);
        s.silenceRestart = 0;
        SchedulingPoint();
        ServiceScheduler();
        if (*s.settings.bgSchedulerLog != 0) {
            silenceStamp = SchedTickMs();
        }
        // The sleep until the timer is due happens outside the background lock: the timer may be armed
        // far ahead, and closing the level must not wait for it. A wake (timer re-armed, a level begun
        // or ended, shut-down) cuts the sleep short.
        const uint32_t seen = WakeGeneration();
        int32_t sleep = -1;
        if (s.pollRequested.load() == 0) {
            const int32_t remaining = RemainingTimerMs();
            sleep = remaining;
            if (remaining < 0) {
                sleep = 10;
            } else if (remaining == 0) {
                sleep = (s.reduced.load() != 0 || s.halted.load() != 0) ? 2 : 0;
            }
            lastSleep = sleep;
        }
        SchedMutexUnlock();
        s.backgroundLock.unlock();
        if (sleep >= 0) {
            SleepUnlessWoken(static_cast<uint32_t>(sleep), seen);
        }
        SleepMs(1);
    }
}

void KillSchedTimer() {
    SchedulerState& s = Sched();
    if (s.timerId != 0 && s.timer != nullptr) {
        s.timer->Kill(s.timerId);
    }
    s.timerId = 0;
}

// Timer initialisation: the Linux monotonic clock gives 1 ms or finer.
void InitSchedTimer() {
    SchedulerState& s = Sched();
    s.currentFlag = &s.switchRequested;
    s.switchRequested = 0;
    timespec res{};
    if (clock_getres(CLOCK_MONOTONIC, &res) != 0) {
        mPrint(2, "Timer initialisation failure");
        s.resolution = 1;
        return;
    }
    const uint64_t resNs = static_cast<uint64_t>(res.tv_sec) * 1000000000u + res.tv_nsec;
    uint32_t minimum = static_cast<uint32_t>((resNs + 999999) / 1000000);
    s.resolution = minimum < 1 ? 1 : minimum;
    if (s.resolution > 1) {
        mPrint(2, "Timer resolution %d greater than 1 millisecond", static_cast<int>(s.resolution));
        mPrint(2, "Timer initialisation failure");
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Primitives

void SchedCriticalSection::Enter(uint32_t self, bool urgent) {
    std::unique_lock<std::mutex> lock(m_);
    if (owner_ == self) {
        ++count_;
        return;
    }
    if (owner_ != kFree) {
        ++waiters_;
        if (urgent) {
            ++urgentWaiters_;
            cv_.wait(lock, [&] { return owner_ == kForUrgent; });
            --urgentWaiters_;
        } else {
            const uint64_t ticket = nextTicket_++;
            cv_.wait(lock, [&] { return owner_ == kForNextTicket && serving_ == ticket; });
            ++serving_;
        }
        --waiters_;
    }
    owner_ = self;
    count_ = 1;
}

void SchedCriticalSection::Leave() {
    std::unique_lock<std::mutex> lock(m_);
    if (--count_ > 0) {
        return;
    }
    count_ = 0;
    if (waiters_ == 0) {
        owner_ = kFree;
        return;
    }
    owner_ = urgentWaiters_ > 0 ? kForUrgent : kForNextTicket;
    lock.unlock();
    cv_.notify_all();
}

void SchedEvent::Set() {
    {
        std::lock_guard<std::mutex> lock(m_);
        signalled_ = true;
    }
    cv_.notify_one();
}

bool SchedEvent::Wait(uint32_t ms) {
    std::unique_lock<std::mutex> lock(m_);
    if (!cv_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return signalled_; })) {
        return false;
    }
    signalled_ = false;
    return true;
}

SchedOneShotTimer::~SchedOneShotTimer() {
    {
        std::lock_guard<std::mutex> lock(m_);
        quit_ = true;
    }
    cv_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

uint32_t SchedOneShotTimer::Start(uint32_t delayMs, SchedFlag* flag, void (*onExpiry)()) {
    std::lock_guard<std::mutex> lock(m_);
    if (!thread_.joinable()) {
        thread_ = std::thread([this] { Run(); });
    }
    armed_ = true;
    due_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs);
    flag_ = flag;
    onExpiry_ = onExpiry;
    if (++id_ == 0) {
        id_ = 1;
    }
    cv_.notify_all();
    return id_;
}

bool SchedOneShotTimer::Kill(uint32_t id) {
    std::lock_guard<std::mutex> lock(m_);
    if (id == id_) {
        armed_ = false;
    }
    return true;
}

void SchedOneShotTimer::Run() {
    SetCurrentThreadLevel(6);
    std::unique_lock<std::mutex> lock(m_);
    while (!quit_) {
        if (!armed_) {
            cv_.wait(lock);
            continue;
        }
        const auto due = due_;
        cv_.wait_until(lock, due);
        if (armed_ && !quit_ && due_ == due && std::chrono::steady_clock::now() >= due) {
            armed_ = false;
            // Set under the lock, so that a Kill that returned can no longer be followed by a set flag.
            flag_->store(1);
            void (*expiry)() = onExpiry_;
            lock.unlock();
            if (expiry != nullptr) {
                expiry();
            }
            lock.lock();
        }
    }
}

namespace {

// Before InitScheduler the settings read their defaults.
SchedulerState* NewSchedulerState() {
    SchedulerState* state = new SchedulerState;
    SettingFallbacks& f = gFallbacks;
    f = SettingFallbacks{50, 0, 100, 86400000, 10000, 30, 30, 1000, 10000, 70, 30, 0, 0, 1, 0, 0, 0};
    SchedSettings& v = state->settings;
    v.pollingInterval = &f.pollingInterval;
    v.longJobWarnings = &f.longJobWarnings;
    v.maxUpdataSubSysDelay = &f.maxUpdataSubSysDelay;
    v.windowsScheduleTimer = &f.windowsScheduleTimer;
    v.calcMaxScheduleDelay = &f.calcMaxScheduleDelay;
    v.maxScheduleDelay = &f.maxScheduleDelay;
    v.loadCalcInterval = &f.loadCalcInterval;
    v.maxUserProgLoad = &f.maxUserProgLoad;
    v.schedLoadLimitDelay = &f.schedLoadLimitDelay;
    v.maxTimeInSchedule = &f.maxTimeInSchedule;
    v.loadBalanceDelay = &f.loadBalanceDelay;
    v.execTimeFirstScan = &f.execTimeFirstScan;
    v.latencyHysteresis = &f.latencyHysteresis;
    v.latencyHigh = &f.latencyHigh;
    v.bgSchedulerLog = &f.bgSchedulerLog;
    v.cpuTimeLog = &f.cpuTimeLog;
    v.cpuTimeQuota = &f.cpuTimeQuota;
    state->timer = new SchedOneShotTimer;
    return state;
}

void SchedulingPointHook() {
    SchedulingPoint();
}

} // namespace

SchedulerState& Sched() {
    static SchedulerState* state = NewSchedulerState();
    return *state;
}

uint32_t SchedClockMs(uint32_t* day) {
    const TimeValue now = GetClockTime();
    if (day != nullptr) {
        *day = now.day;
    }
    return now.ms;
}

uint32_t CurrentThreadIdent() {
    thread_local uint32_t ident = static_cast<uint32_t>(syscall(SYS_gettid));
    return ident;
}

uint32_t SchedTickMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const uint32_t ms =
        static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000u + ts.tv_nsec / 1000000);
    return ms == 0 ? 1 : ms;
}

void WakeSchedulerThread() {
    SchedulerState& s = Sched();
    {
        std::lock_guard<std::mutex> lock(s.wakeMutex);
        ++s.wakeGeneration;
    }
    s.wakeCv.notify_all();
}

void SetCurrentThreadLevel(int32_t level) {
    // Raising a thread above normal needs a right that an ordinary user lacks; the thread then runs at
    // the priority it has, and that is said once.
    static std::atomic<bool> reported{false};
    if (!SetThreadPriorityLevel(level, nullptr) && !reported.exchange(true)) {
        mPrint(1, "Thread priority level %d is not available to this process; the thread runs without it",
               static_cast<int>(level));
    }
}

void MeasureScheduleDelay(bool storeArming) {
    SchedulerState& s = Sched();
    const uint32_t now = SchedTickMs();
    if (s.justRestarted) {
        s.justRestarted = false;
    } else if (s.lastArmed != 0) {
        const int32_t delay = static_cast<int32_t>(now - s.lastArmed);
        const int32_t excess = delay - s.expectedDelay;
        if (excess > s.maxExcess) {
            s.maxExcess = excess;
            if (excess > *s.settings.maxScheduleDelay && s.watchdogArmed) {
                FatalExit(0, true);
            }
        }
    }
    if (storeArming) {
        s.lastArmed = now;
        s.expectedDelay = s.halted.load() != 0 ? kDayMs : ExpectedApplicationDelay();
    }
}

// ---------------------------------------------------------------------------------------------------
// Initialisation and shut-down

void InitScheduler() {
    SchedulerState& s = Sched();
    SchedSettings& v = s.settings;
    SettingFallbacks& f = gFallbacks;

    // 1. Subsystem update task, poll request, the first settings, task pools.
    s.preemptHasRun = 0;
    CreateUpdateSubsystemsTask();
    s.pollRequested = 0;
    v.pollingInterval = IntSetting("PollingInterval     ", 50, 10, 100, &f.pollingInterval);
    v.longJobWarnings = BoolSetting("LongJobWarnings     ", false, &f.longJobWarnings);
    v.maxUpdataSubSysDelay = IntSetting("MaxUpdataSubSysDelay", 0, 0, 60000, &f.maxUpdataSubSysDelay);
    s.lastPollEnd = SchedTickMs();
    InitTaskPoolSet();

    // 2. The main thread's 10 ms timer.
    v.windowsScheduleTimer = IntSetting("WindowsScheduleTimer", 100, 0, 10000, &f.windowsScheduleTimer);
    s.uiTimerPeriod = *v.windowsScheduleTimer >= 1 ? kSchedUiTimerPeriodMs : 0;

    // 3. Modes, lists and pools of the task dispatch.
    s.neverSet = 0;
    s.reduced = 0;
    s.halted = 0;
    InitTaskLists();

    // 4. Timer and load figures.
    InitSchedTimer();
    InitLoadFigures();
    s.dispatchActive = 0;

    // 5. Dispatch settings.
    v.calcMaxScheduleDelay = BoolSetting("CalcMaxScheduleDelay", false, &f.calcMaxScheduleDelay);
    v.maxScheduleDelay = IntSetting("MaxScheduleDelay    ", 86400000, 1, 86400000, &f.maxScheduleDelay);
    v.loadCalcInterval = IntSetting("LoadCalcInterval    ", 10000, 1000, 100000, &f.loadCalcInterval);
    v.maxUserProgLoad = IntSetting("MaxUserProgLoad     ", 30, 0, 99, &f.maxUserProgLoad);
    v.schedLoadLimitDelay = IntSetting("SchedLoadLimitDelay ", 30, 0, 200, &f.schedLoadLimitDelay);
    v.maxTimeInSchedule = IntSetting("MaxTimeInSchedule   ", 1000, 0, 1000, &f.maxTimeInSchedule);
    v.loadBalanceDelay = BoolSetting("LoadBalanceDelay    ", true, &f.loadBalanceDelay);
    v.execTimeFirstScan = BoolSetting("ExecTimeFirstScan   ", false, &f.execTimeFirstScan);
    v.latencyHysteresis = IntSetting("LatencyHysteresis   ", 10000, 0, 100000, &f.latencyHysteresis);
    v.latencyHigh = IntSetting("LatencyHigh         ", 70, 0, 100, &f.latencyHigh);
    SetLoadCalcPeriod(*v.loadCalcInterval);

    // 6. Time-critical state, main thread, trace switch.
    ResetTimeCriticalState();
    const uint32_t self = CurrentThreadIdent();
    s.mainThread = self;
    gSchedThreads.mainThread = self;
    v.bgSchedulerLog = BoolSetting("BGSchedulerLog      ", false, &f.bgSchedulerLog);

    // 7. The scheduler mutex and thread; the main thread keeps the mutex from here on. Long string edits
    // and file opens become scheduling points.
    SetStringSchedulingPoint(&SchedulingPointHook);
    SetFileOpenSchedulingPoint(&SchedulingPointHook);
    SetWaitSchedulingCheck(&SchedulingPointHook);
    s.terminate = 0;
    s.schedThread = std::thread(SchedulerThreadMain);
    s.mutexExists = 1;
    SchedMutexLock();

    // 8. Background scheduler. A second initialisation keeps the thread and the lock it has.
    s.level = 0;
    s.silenceRestart = 1;
    if (!s.backgroundLockHeld) {
        s.backgroundLock.lock();
        s.backgroundLockHeld = true;
    }
    s.bgOwner = self;
    if (!s.backgroundExists) {
        s.bgThread = std::thread(BackgroundThreadMain);
        s.bgThread.detach(); // it never ends; the process exit ends it
        s.backgroundExists = true;
    }
    s.backgroundActive = 0;

    // 9. CPU-time quota.
    s.lastWall = SchedClockMs();
    s.lastCpu = ProcessCpuMs();
    s.quotaFactor = 1.0f;
    s.cachedQuota = 100;
    s.firstPass = true;
    v.cpuTimeLog = BoolSetting("CpuTimeLog          ", false, &f.cpuTimeLog);
    const bool terminalServer = s.hooks.isTerminalServer != nullptr && s.hooks.isTerminalServer();
    v.cpuTimeQuota = IntSetting("CpuTimeQuota        ", terminalServer ? 10 : 30, 5, 100, &f.cpuTimeQuota);

    // 10. The subsystem update task: in reduced mode the subsystems are updated once a second.
    RegisterUpdateSubsystemsTask(*v.pollingInterval);
}

void ShutdownScheduler(int32_t phase) {
    SchedulerState& s = Sched();
    if (phase == 0 || phase == 1) {
        s.reduced = 0;
        Assert(s.preemptHasRun.load() == 0);
        SetSchedTimer(s.currentFlag.load(), 0);
    } else if (phase == 3) {
        if (s.mutexExists.load() == 0) {
            return;
        }
        StopSchedTimer();
        s.terminate = 1;
        while (UnlockIfOwner()) {
        }
        WakeSchedulerThread();
        if (s.schedThread.joinable()) {
            s.schedThread.join();
        }
        s.mutexExists = 0;
    }
}

void ResetSchedulerTimer(int32_t phase) {
    SchedulerState& s = Sched();
    if (phase != 0 && phase != 1) {
        return;
    }
    InitSchedTimer();
    s.neverSet = 0;
    s.dispatchActive = 0;
    s.switchRequested = 0;
    StopSchedTimer();
}

void SetSchedulerHooks(const SchedulerHooks& hooks) {
    NoteHookSlot("SetSchedulerHooks", true);
    Sched().hooks = hooks;
}

// ---------------------------------------------------------------------------------------------------
// The scheduler mutex

void SchedMutexLock() {
    SchedulerState& s = Sched();
    if (s.mutexExists.load() == 0) {
        return;
    }
    const uint32_t self = CurrentThreadIdent();
    const bool wasOwner = s.owner.load() == self;
    if (wasOwner) {
        ++s.depth;
        if (++s.recursiveTakes % 50000 == 0) {
            mPrint(0, "Recursive Sched Mutex tid=%x", self);
        }
    }
    s.cs.Enter(self, self == s.schedThreadId.load());
    if (!wasOwner && (self == s.mainThread.load() || self == s.bgThreadId.load())) {
        // Let a dispatch pass that is in progress finish before this thread goes on.
        if (s.dispatchActive.load() != 0) {
            s.cs.Leave();
            s.cs.Enter(self, false);
            while (s.dispatchActive.load() != 0) {
                s.cs.Leave();
                if (s.dispatchActive.load() != 0) {
                    SleepMs(10);
                }
                s.cs.Enter(self, false);
            }
        }
        s.heldByYielding = 1;
    }
    s.owner = self;
    s.lastOwner = self;
}

void SchedMutexUnlock() {
    SchedulerState& s = Sched();
    if (s.mutexExists.load() == 0) {
        return;
    }
    const uint32_t self = CurrentThreadIdent();
    if (s.owner.load() != self) {
        mPrint(0, "idCurrent: %d, schedMutexOwner: %d, schedMutexOwner_last: %d", static_cast<int>(self),
               static_cast<int>(s.owner.load()), static_cast<int>(s.lastOwner.load()));
        vosFatalError(274);
    }
    if (*s.settings.calcMaxScheduleDelay != 0 && s.switchRequested.load() != 0) {
        MeasureScheduleDelay(false);
    }
    if (s.depth == 0) {
        s.heldByYielding = 0;
        s.owner = 0;
        s.cs.Leave();
    } else {
        --s.depth;
        s.cs.Leave();
    }
    sched_yield();
}

bool IsSchedMutexOwner() {
    SchedulerState& s = Sched();
    return s.mutexExists.load() != 0 && s.owner.load() == CurrentThreadIdent();
}

bool LockIfNotOwner() {
    if (IsSchedMutexOwner()) {
        return false;
    }
    SchedMutexLock();
    return true;
}

bool UnlockIfOwner() {
    if (!IsSchedMutexOwner()) {
        return false;
    }
    SchedMutexUnlock();
    return true;
}

void LockIf(bool take) {
    if (take) {
        SchedMutexLock();
    }
}

void UnlockIf(bool release) {
    if (release) {
        SchedMutexUnlock();
    }
}

// ---------------------------------------------------------------------------------------------------
// Scheduling points

SchedFlag* CheckPreemption(const SchedThreadTriple* triple) {
    SchedulerState& s = Sched();
    SchedFlag* flag = s.currentFlag.load(std::memory_order_relaxed);
    if (flag != nullptr && flag->load(std::memory_order_relaxed) != 0) {
        const uint32_t self = CurrentThreadIdent();
        if (self == triple->schedulerThread.load(std::memory_order_relaxed)) {
            return flag;
        }
        const bool mainOutsideLevels = self == triple->mainThread.load(std::memory_order_relaxed) &&
                                       s.backgroundActive.load(std::memory_order_relaxed) == 0;
        if ((mainOutsideLevels || self == triple->backgroundThread.load(std::memory_order_relaxed)) &&
            s.heldByYielding.load() != 0) {
            SchedMutexUnlock();
            SchedMutexLock();
        }
    }
    if (s.neverSet.load(std::memory_order_relaxed) != 0) {
        Assert(false);
    }
    return &s.neverSet;
}

void RunReducedPath() {
    SchedulerState& s = Sched();
    if (*s.settings.calcMaxScheduleDelay != 0) {
        MeasureScheduleDelay(false);
        s.lastArmed = SchedTickMs();
        s.expectedDelay = 0;
    }
    if (RegisteredOpListEmpty()) {
        if (s.halted.load() != 0) {
            StopSchedTimer();
        }
        return;
    }
    ReducedPass();
}

void Preempt() {
    SchedulerState& s = Sched();
    s.preemptHasRun = 1;
    const uint32_t self = CurrentThreadIdent();
    Assert(self != s.mainThread.load());
    if (self != s.schedThreadId.load()) {
        TrapAssert();
    }
    if (s.reduced.load() == 0 && s.halted.load() == 0) {
        Assert(self == gSchedThreads.schedulerThread.load());
        DispatchPass();
    } else {
        RunReducedPath();
    }
}

void PreemptNow() {
    SchedulerState& s = Sched();
    if (s.switchRequested.load() == 0) {
        return;
    }
    const uint8_t reduced = s.reduced.exchange(0);
    Preempt();
    s.reduced = reduced;
}

void ServiceScheduler() {
    SchedulerState& s = Sched();
    SchedulingPoint();
    if (!IsPollerThread(CurrentThreadIdent())) {
        return;
    }
    if (IsPollAllowed() && s.pollRequested.load() != 0) {
        const int32_t interval = *s.settings.pollingInterval > 0 ? *s.settings.pollingInterval : 1;
        int32_t extra = static_cast<int32_t>(SchedTickMs() - s.lastPollEnd.load()) / interval - 1;
        if (extra > 5) {
            extra = 5;
        }
        const bool took = LockIfNotOwner();
        PollSubsystems();
        if (s.halted.load() == 0) {
            for (int32_t i = 0; i < extra; ++i) {
                ShortPoll();
            }
        }
        UnlockIf(took);
    }
    s.pollRequested = 0;
}

int32_t SchedulerUiTimerPeriod() {
    return Sched().uiTimerPeriod;
}

void SchedulerUiTimerProc() {
    SchedulerState& s = Sched();
    if (s.hooks.isStartingUp != nullptr && s.hooks.isStartingUp()) {
        return;
    }
    if (s.backgroundActive.load() != 0) {
        return;
    }
    SchedulingPoint();
    if (s.pollRequested.load() != 0) {
        ServiceScheduler();
    }
}

// ---------------------------------------------------------------------------------------------------
// Background levels

void BGSBeginLevel(BGSContext* context) {
    SchedulerState& s = Sched();
    if (CurrentThreadIdent() != s.bgOwner.load() || !s.backgroundExists) {
        return;
    }
    context->magic = kBGSMagic;
    context->active = 1;
    {
        std::lock_guard<std::mutex> lock(s.levelLock);
        context->level = ++s.level;
    }
    if (DebugChecks()) {
        Assertion(context->level < 10, "BGS Level ");
    }
    if (*s.settings.bgSchedulerLog != 0) {
        mPrint(0, "BackgroundScheduler: Begin level %0d.", context->level);
    }
    if (context->level == 1) {
        if (*s.settings.bgSchedulerLog != 0) {
            s.backgroundStart = SchedTickMs();
        }
        s.silenceRestart = 1;
        s.backgroundActive = 1;
        SchedMutexUnlock();
        s.backgroundLockHeld = false;
        s.backgroundLock.unlock();
        WakeSchedulerThread(); // the background thread may still sleep from the last level
    }
}

void BGSEndLevel(BGSContext* context) {
    SchedulerState& s = Sched();
    if (CurrentThreadIdent() != s.bgOwner.load() || !s.backgroundExists) {
        return;
    }
    if (DebugChecks()) {
        Assertion(context->magic == kBGSMagic, "BadMagicNo");
    }
    if (context->active != 0) {
        bool lastClose = false;
        {
            std::lock_guard<std::mutex> lock(s.levelLock);
            if (DebugChecks()) {
                Assertion(context->level == s.level, "BadLevel  ");
            }
            if (context->magic == kBGSMagic && context->level >= 1 && context->level <= s.level) {
                s.level = context->level - 1;
                lastClose = context->level == 1;
            }
        }
        if (lastClose) {
            WakeSchedulerThread(); // the background thread stops sleeping and waits for the lock
            s.backgroundLock.lock();
            s.backgroundLockHeld = true;
            SchedMutexLock();
            s.backgroundActive = 0;
            if (*s.settings.bgSchedulerLog != 0) {
                const int32_t ran = static_cast<int32_t>(SchedTickMs() - s.backgroundStart);
                if (ran > 60000) {
                    mPrint(0, "BackgroundScheduler: Has been running for %0d ms.", ran);
                }
            }
        }
        if (*s.settings.bgSchedulerLog != 0) {
            mPrint(0, "BackgroundScheduler: End   level %0d.", context->level);
        }
    }
    context->magic = 0;
    context->level = 0;
    context->active = 0;
}

// ---------------------------------------------------------------------------------------------------
// Flags

void SetSchedulingHalted(bool halted) {
    SchedulerState& s = Sched();
    s.halted = halted ? 1 : 0;
    if (!halted) {
        SetSchedTimer(s.currentFlag.load(), 0);
    }
}

bool IsSchedulingHalted() {
    return Sched().halted.load() != 0;
}
void SetReducedMode(bool reduced) {
    Sched().reduced = reduced ? 1 : 0;
}
bool IsReducedMode() {
    return Sched().reduced.load() != 0;
}
bool IsDispatchActive() {
    return Sched().dispatchActive.load() != 0;
}
bool IsBackgroundActive() {
    return Sched().backgroundActive.load() != 0;
}

bool IsMainThread(const SchedThreadTriple* triple) {
    return CurrentThreadIdent() == triple->mainThread.load();
}

// ---------------------------------------------------------------------------------------------------
// CPU-time quota

void RegisterQuotaHook(bool (*hook)()) {
    NoteHookSlot("RegisterQuotaHook", hook != nullptr);
    SchedulerState& s = Sched();
    if (s.quotaHookCount >= 10) {
        TrapAssert();
        return;
    }
    s.quotaHooks[s.quotaHookCount++] = hook;
    hook();
}

void CpuQuotaWait() {
    SchedulerState& s = Sched();
    for (int32_t i = s.quotaHookCount - 1; i >= 0; --i) {
        if (!s.quotaHooks[i]()) {
            return; // no throttling this time
        }
    }
    float factor = 0.9f;
    const bool emulationIdle = s.hooks.emulationStateWord == nullptr || s.hooks.emulationStateWord() == 0;
    if (!emulationIdle) {
        const int32_t quota = *s.settings.cpuTimeQuota;
        if (quota != s.cachedQuota) {
            s.cachedQuota = quota;
            s.quotaFactor = static_cast<float>(quota) / 100.0f;
        }
        factor = s.quotaFactor;
    }
    const uint32_t nowWall = SchedClockMs();
    const uint32_t nowCpu = ProcessCpuMs();
    int32_t wall = static_cast<int32_t>(nowWall - s.lastWall);
    if (wall < 0) {
        wall += kDayMs;
    }
    int32_t cpu = static_cast<int32_t>(nowCpu - s.lastCpu);
    if (cpu < 0) {
        cpu += kDayMs;
    }
    s.lastCpu = nowCpu;
    const int32_t idle = wall - cpu;
    if (cpu == 0 || idle < 0) {
        SleepMs(1);
    } else {
        s.lastWall = nowWall;
        const int32_t wait = static_cast<int32_t>((1.0f - factor * 0.6f) * static_cast<float>(wall) -
                                                  static_cast<float>(idle));
        if (wait > 0) {
            const bool released = UnlockIfOwner();
            s.pollEvent.Wait(static_cast<uint32_t>(wait < 5 ? wait : 5));
            LockIf(released);
        } else {
            SleepMs(1);
        }
    }
    s.firstPass = false;
}

// ---------------------------------------------------------------------------------------------------
// The scheduler timer

void SetSchedTimer(SchedFlag* flag, int32_t delay) {
    SchedulerState& s = Sched();
    KillSchedTimer();
    if (*s.settings.calcMaxScheduleDelay != 0) {
        MeasureScheduleDelay(true);
    }
    if (delay < 1) {
        s.armedDelay = 0;
        s.armingTime = 0;
        s.switchRequested = 1;
        WakeSchedulerThread();
        return;
    }
    s.armedDelay = delay;
    s.armingTime = SchedTickMs();
    s.switchRequested = 0;
    s.timerFlag = flag;
    flag->store(1);
    if (static_cast<uint32_t>(delay) >= s.resolution) {
        flag->store(0);
        s.timerId = s.timer->Start(static_cast<uint32_t>(delay), flag, &OnTimerExpiry);
    } else {
        WakeSchedulerThread();
    }
}

void StopSchedTimer() {
    SchedulerState& s = Sched();
    KillSchedTimer();
    s.justRestarted = true;
    s.armedDelay = 0;
    s.armingTime = 0;
    s.switchRequested = 0;
}
