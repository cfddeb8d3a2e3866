#pragma once
// The cooperative scheduler of the controller system layer: one recursive scheduler mutex that the
// user-interface thread keeps and hands over only at scheduling points, the scheduler thread that runs
// the dispatch pass, the background-scheduler thread that services the scheduler while the main thread
// sits in a background level, the scheduler timer and the CPU-time quota of the main thread.

#include <atomic>
#include <cstdint>

// A byte flag that the timer sets and every thread reads without a lock.
using SchedFlag = std::atomic<uint8_t>;
static_assert(sizeof(SchedFlag) == 1, "the switch-request flag is a byte");

// Thread identities in the order the preemption check expects them. Exactly one exists: gSchedThreads.
struct SchedThreadTriple {
    std::atomic<uint32_t> schedulerThread{0};
    std::atomic<uint32_t> mainThread{0};
    std::atomic<uint32_t> backgroundThread{0};
};
extern SchedThreadTriple gSchedThreads;

// A caller-owned record around one background level.
struct BGSContext {
    int32_t magic = 0; // 4711 while in use
    uint8_t active = 0;
    int32_t level = 0;
};
inline constexpr int32_t kBGSMagic = 4711;

// The identity of the calling thread (never 0); cheap after the first call on a thread.
uint32_t CurrentThreadIdent();

// Module initialisation and shut-down.
void InitScheduler();
void ShutdownScheduler(int32_t phase);
void ResetSchedulerTimer(int32_t phase);

// The scheduler mutex. Before InitScheduler and after shut-down every operation is a no-op.
void SchedMutexLock();
void SchedMutexUnlock();
bool IsSchedMutexOwner();
bool LockIfNotOwner(); // true when it took the mutex
bool UnlockIfOwner();  // true when it released the mutex
void LockIf(bool take);
void UnlockIf(bool release);

// Scheduling points. The caller calls Preempt when the returned byte is non-zero.
SchedFlag* CheckPreemption(const SchedThreadTriple* triple);
void Preempt();
void PreemptNow();
void ServiceScheduler();

// The usual scheduling point of code that may run on the scheduler thread.
inline void SchedulingPoint() {
    if (*CheckPreemption(&gSchedThreads) != 0) {
        Preempt();
    }
}

// Background levels around stretches in which the main thread cannot service the scheduler.
void BGSBeginLevel(BGSContext* context);
void BGSEndLevel(BGSContext* context);

void SetSchedulingHalted(bool halted);
bool IsSchedulingHalted();
void SetReducedMode(bool reduced);
bool IsReducedMode();
bool IsDispatchActive();
bool IsBackgroundActive();
bool IsMainThread(const SchedThreadTriple* triple);

// At most 10 hooks; each returns false to skip the quota wait of one poll.
void RegisterQuotaHook(bool (*hook)());
void CpuQuotaWait();

// The scheduler timer: after delay ms the flag is set (at once for a delay below the resolution).
void SetSchedTimer(SchedFlag* flag, int32_t delay);
void StopSchedTimer();

// The main thread's 10 ms timer. The interaction loop calls SchedulerUiTimerProc every
// SchedulerUiTimerPeriod() ms; a period of 0 means the timer is off.
inline constexpr int32_t kSchedUiTimerPeriodMs = 10;
int32_t SchedulerUiTimerPeriod();
void SchedulerUiTimerProc();

// Hooks filled by the modules above this layer at their initialisation; each may stay empty.
struct SchedulerHooks {
    bool (*isStartingUp)() = nullptr;          // the main body's start-up phase runs
    int32_t (*emulationStateWord)() = nullptr; // runtime emulation state (0: full quota of 90 %)
    bool (*isTerminalServer)() = nullptr;      // picks the default CPU-time quota
};
void SetSchedulerHooks(const SchedulerHooks& hooks);
