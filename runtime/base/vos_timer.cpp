// Timers of the operating-system layer: timers that send event flags to the task that made them,
// served by one timer thread, and one-shot thread timers run by the owning thread's own loop.

#include "runtime/base/vos.h"

#include "runtime/base/vos_internal.h"

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <new>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

using vos_detail::MutexGuard;

namespace {

uint64_t NowNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000ull + static_cast<uint64_t>(now.tv_nsec);
}

constexpr uint64_t kNsPerMs = 1000000ull;

} // namespace

struct VosTimer {
    uint64_t dueNs;
    uint32_t periodMs;
    bool cyclic;
    bool armed;
    uint32_t flags;
    VosTask* task;
};

namespace {

// Fires the timers on its own thread, which starts with the first timer. Events are sent with the
// lock held, so that no event of a timer goes out once the timer is deleted.
class TimerService {
public:
    static TimerService& Instance() {
        // Never destroyed: the timer thread may still wait on it while the process ends.
        static TimerService* service = new TimerService;
        return *service;
    }

    bool Add(VosTimer* timer) {
        MutexGuard guard(&mutex_);
        if (!Start())
            return false;
        try {
            timers_.push_back(timer);
        } catch (const std::bad_alloc&) {
            return false;
        }
        pthread_cond_signal(&changed_);
        return true;
    }

    bool Remove(VosTimer* timer) {
        MutexGuard guard(&mutex_);
        auto it = std::find(timers_.begin(), timers_.end(), timer);
        if (it == timers_.end())
            return false;
        timers_.erase(it);
        return true;
    }

    void Forget(VosTask* task) {
        MutexGuard guard(&mutex_);
        for (VosTimer* timer : timers_)
            if (timer->task == task)
                timer->task = nullptr;
    }

private:
    TimerService() {
        pthread_condattr_t attributes;
        pthread_condattr_init(&attributes);
        pthread_condattr_setclock(&attributes, CLOCK_MONOTONIC);
        pthread_cond_init(&changed_, &attributes);
        pthread_condattr_destroy(&attributes);
        pthread_mutex_init(&mutex_, nullptr);
    }

    bool Start() {
        if (started_)
            return true;
        pthread_t thread;
        if (pthread_create(&thread, nullptr, Run, this) != 0)
            return false;
        pthread_detach(thread);
        started_ = true;
        return true;
    }

    static void* Run(void* self) {
        // The first timer's task may run at any priority; the timers keep the process's own.
        errno = 0;
        int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
        if (errno == 0)
            setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), nice);
        static_cast<TimerService*>(self)->Loop();
        return nullptr;
    }

    void Loop() {
        MutexGuard guard(&mutex_);
        for (;;) {
            VosTimer* next = nullptr;
            for (VosTimer* timer : timers_)
                if (timer->armed && (!next || timer->dueNs < next->dueNs))
                    next = timer;
            if (!next) {
                pthread_cond_wait(&changed_, &mutex_);
                continue;
            }
            uint64_t now = NowNs();
            if (next->dueNs > now) {
                timespec deadline{static_cast<time_t>(next->dueNs / 1000000000ull),
                                  static_cast<long>(next->dueNs % 1000000000ull)};
                pthread_cond_clockwait(&changed_, &mutex_, CLOCK_MONOTONIC, &deadline);
                continue;
            }
            if (next->task)
                vosEventSend(next->task, next->flags);
            if (next->cyclic) {
                next->dueNs += next->periodMs * kNsPerMs;
                // A timer that fell behind does not fire in a burst.
                if (next->dueNs <= now)
                    next->dueNs = now + next->periodMs * kNsPerMs;
            } else {
                next->armed = false;
            }
        }
    }

    pthread_mutex_t mutex_;
    pthread_cond_t changed_;
    std::vector<VosTimer*> timers_;
    bool started_ = false;
};

VosTimer* NewTimer(uint32_t ms, uint32_t flags, bool cyclic) {
    if (flags == 0 || ms == 0)
        return nullptr;
    VosTimer* timer =
        new (std::nothrow) VosTimer{NowNs() + ms * kNsPerMs, ms, cyclic, true, flags, vosTaskSelf()};
    if (timer && !TimerService::Instance().Add(timer)) {
        delete timer;
        return nullptr;
    }
    return timer;
}

} // namespace

void vos_detail::ForgetTaskTimers(VosTask* task) {
    TimerService::Instance().Forget(task);
}

VosTimer* vosTimerCyclic(uint32_t periodMs, uint32_t flags) {
    return NewTimer(periodMs, flags, true);
}

VosTimer* vosTimerOnce(uint32_t delayMs, uint32_t flags) {
    return NewTimer(delayMs, flags, false);
}

bool vosTimerDelete(VosTimer* timer) {
    if (!timer || !TimerService::Instance().Remove(timer))
        return false;
    delete timer;
    return true;
}

// --- Thread timers -------------------------------------------------------------------------------

namespace {

struct ThreadTimer {
    uint32_t id = 0; // 0: the slot is free
    VosThreadTimerCallback callback = nullptr;
    uintptr_t argument = 0;
    pid_t owner = 0;
    bool armed = false;
    uint64_t dueNs = 0;
};

std::mutex gThreadTimerMutex;
ThreadTimer gThreadTimers[kVosThreadTimerSlots];
uint32_t gThreadTimerIds = 0;

void Arm(ThreadTimer& slot, uint32_t ms, VosThreadTimerCallback callback, uintptr_t argument) {
    if (++gThreadTimerIds == 0)
        ++gThreadTimerIds;
    slot.id = gThreadTimerIds;
    slot.callback = callback;
    slot.argument = argument;
    slot.owner = gettid();
    slot.armed = true;
    slot.dueNs = NowNs() + ms * kNsPerMs;
}

} // namespace

uint32_t vosThreadTimerCreate(uint32_t ms, VosThreadTimerCallback callback, uintptr_t argument) {
    std::lock_guard lock(gThreadTimerMutex);
    for (uint32_t i = 0; i < kVosThreadTimerSlots; ++i) {
        if (gThreadTimers[i].id == 0) {
            Arm(gThreadTimers[i], ms, callback, argument);
            return i + 1;
        }
    }
    return 0;
}

void vosThreadTimerRestart(uint32_t slot, uint32_t ms, VosThreadTimerCallback callback, uintptr_t argument) {
    if (slot < 1 || slot > kVosThreadTimerSlots)
        return;
    std::lock_guard lock(gThreadTimerMutex);
    Arm(gThreadTimers[slot - 1], ms, callback, argument);
}

void vosThreadTimerDelete(uint32_t slot) {
    if (slot < 1 || slot > kVosThreadTimerSlots)
        return;
    std::lock_guard lock(gThreadTimerMutex);
    gThreadTimers[slot - 1] = ThreadTimer();
}

uint32_t vosThreadTimerDispatch() {
    struct Due {
        VosThreadTimerCallback callback;
        uintptr_t argument;
    };
    Due due[kVosThreadTimerSlots];
    uint32_t count = 0;
    {
        std::lock_guard lock(gThreadTimerMutex);
        pid_t self = gettid();
        uint64_t now = NowNs();
        for (ThreadTimer& slot : gThreadTimers) {
            if (slot.id != 0 && slot.armed && slot.owner == self && slot.dueNs <= now) {
                slot.armed = false;
                due[count++] = {slot.callback, slot.argument};
            }
        }
    }
    for (uint32_t i = 0; i < count; ++i)
        if (due[i].callback)
            due[i].callback(due[i].argument);
    return count;
}

uint32_t vosThreadTimerNextDue() {
    std::lock_guard lock(gThreadTimerMutex);
    pid_t self = gettid();
    uint64_t now = NowNs();
    uint64_t next = UINT64_MAX;
    for (const ThreadTimer& slot : gThreadTimers)
        if (slot.id != 0 && slot.armed && slot.owner == self)
            next = std::min(next, slot.dueNs);
    if (next == UINT64_MAX)
        return kVosWaitForever;
    if (next <= now)
        return 0;
    uint64_t ms = (next - now + kNsPerMs - 1) / kNsPerMs;
    return ms >= kVosWaitForever ? kVosWaitForever - 1 : static_cast<uint32_t>(ms);
}
