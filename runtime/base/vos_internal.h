#pragma once
// What the parts of the operating-system layer share: the waitable semaphore the layer's objects are
// built on and the task record.

#include "runtime/base/vos.h"

#include <atomic>
#include <cstdint>
#include <pthread.h>
#include <time.h>

namespace vos_detail {

// The monotonic time ms from now, as an absolute deadline.
timespec DeadlineAfter(uint32_t ms);

// How often a task that waits looks whether it is being deleted.
inline constexpr uint32_t kDeleteCheckMs = 100;

// The task of the calling thread; nil on a thread that is no task.
VosTask* CurrentTask();
// Ends the calling thread when its task is being deleted, unwinding to the thread's entry; the thread
// deleting it frees the record.
void LeaveIfDeleted(VosTask* task);

// Waits on cond with mutex held, without limit or until the deadline. A task wakes every
// kDeleteCheckMs to leave when it is being deleted; that wake returns 0 like any wake, so callers
// test their condition again. Otherwise 0, ETIMEDOUT or the system's error.
int WaitOn(pthread_cond_t* cond, pthread_mutex_t* mutex, uint32_t timeoutMs, const timespec& deadline);
// A condition variable on the monotonic clock; false when it cannot be made.
bool InitCondition(pthread_cond_t* cond);

enum class WaitResult { Acquired, TimedOut, Failed };

// A counting semaphore with a maximum, as the kernel semaphores the layer was written for. Waiting
// is a cancellation point of the waiting thread.
class Semaphore {
public:
    Semaphore(uint32_t initial, uint32_t maximum);
    ~Semaphore();
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    bool Valid() const { return valid_; }
    WaitResult Take(uint32_t timeoutMs);
    // False when the count is at its maximum.
    bool Give();

private:
    pthread_mutex_t mutex_;
    pthread_cond_t cond_;
    uint32_t count_;
    uint32_t maximum_;
    bool initialised_ = false;
    bool valid_ = false;
};

// Holds a locked mutex and unlocks it on leaving the scope, also when a cancellation unwinds it.
class MutexGuard {
public:
    explicit MutexGuard(pthread_mutex_t* mutex) : mutex_(mutex) { pthread_mutex_lock(mutex_); }
    ~MutexGuard() { pthread_mutex_unlock(mutex_); }
    MutexGuard(const MutexGuard&) = delete;
    MutexGuard& operator=(const MutexGuard&) = delete;

private:
    pthread_mutex_t* mutex_;
};

// The timers drop their reference to a task that is deleted.
void ForgetTaskTimers(VosTask* task);

} // namespace vos_detail

struct VosTask {
    char name[100] = {};
    // Event part.
    std::atomic<uint32_t> pending{0};
    std::atomic<uint32_t> waitMask{0};
    vos_detail::Semaphore semaphore{0, 1};
    pthread_t thread{};
    std::atomic<uint32_t> threadId{0};
    int32_t priority[2] = {};
    uint32_t stackSize = 0;
    uint32_t further = 0;
    VosTaskEntry entry = nullptr;
    uintptr_t args[4] = {};
    // The thread waits here until its record is complete.
    vos_detail::Semaphore gate{0, 1};
    // Suspends not yet resumed; the thread stops in its suspend signal while this is positive.
    std::atomic<int32_t> suspendCount{0};
    // Set by the deleting thread; the task ends at its next wait in this layer.
    std::atomic<bool> deleting{false};
};
