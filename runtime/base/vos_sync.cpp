// Semaphores, mutexes and message queues of the operating-system layer, and its small services.

#include "runtime/base/vos.h"

#include "runtime/base/vos_internal.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <new>
#include <string>
#include <unistd.h>
#include <vector>

using vos_detail::MutexGuard;
using vos_detail::Semaphore;
using vos_detail::WaitResult;

namespace {

bool Before(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

} // namespace

namespace vos_detail {

timespec DeadlineAfter(uint32_t ms) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    now.tv_sec += static_cast<time_t>(ms / 1000);
    now.tv_nsec += static_cast<long>(ms % 1000) * 1000000L;
    if (now.tv_nsec >= 1000000000L) {
        now.tv_sec += 1;
        now.tv_nsec -= 1000000000L;
    }
    return now;
}

bool InitCondition(pthread_cond_t* cond) {
    pthread_condattr_t attributes;
    if (pthread_condattr_init(&attributes) != 0)
        return false;
    bool ok = pthread_condattr_setclock(&attributes, CLOCK_MONOTONIC) == 0 &&
              pthread_cond_init(cond, &attributes) == 0;
    pthread_condattr_destroy(&attributes);
    return ok;
}

int WaitOn(pthread_cond_t* cond, pthread_mutex_t* mutex, uint32_t timeoutMs, const timespec& deadline) {
    VosTask* task = CurrentTask();
    if (!task) {
        return timeoutMs == kVosWaitForever ? pthread_cond_wait(cond, mutex)
                                            : pthread_cond_clockwait(cond, mutex, CLOCK_MONOTONIC, &deadline);
    }
    LeaveIfDeleted(task);
    timespec slice = DeadlineAfter(kDeleteCheckMs);
    bool sliced = timeoutMs == kVosWaitForever || Before(slice, deadline);
    int rc = pthread_cond_clockwait(cond, mutex, CLOCK_MONOTONIC, sliced ? &slice : &deadline);
    LeaveIfDeleted(task);
    return rc == ETIMEDOUT && sliced ? 0 : rc;
}

Semaphore::Semaphore(uint32_t initial, uint32_t maximum) : count_(initial), maximum_(maximum) {
    if (!InitCondition(&cond_))
        return;
    if (pthread_mutex_init(&mutex_, nullptr) != 0) {
        pthread_cond_destroy(&cond_);
        return;
    }
    initialised_ = true;
    valid_ = initial <= maximum;
}

Semaphore::~Semaphore() {
    if (initialised_) {
        pthread_cond_destroy(&cond_);
        pthread_mutex_destroy(&mutex_);
    }
}

WaitResult Semaphore::Take(uint32_t timeoutMs) {
    if (!valid_)
        return WaitResult::Failed;
    timespec deadline = DeadlineAfter(timeoutMs);
    MutexGuard guard(&mutex_);
    while (count_ == 0) {
        if (timeoutMs == 0)
            return WaitResult::TimedOut;
        int rc = WaitOn(&cond_, &mutex_, timeoutMs, deadline);
        if (rc == ETIMEDOUT && count_ == 0)
            return WaitResult::TimedOut;
        if (rc != 0 && rc != ETIMEDOUT)
            return WaitResult::Failed;
    }
    --count_;
    return WaitResult::Acquired;
}

bool Semaphore::Give() {
    if (!valid_)
        return false;
    MutexGuard guard(&mutex_);
    if (count_ >= maximum_)
        return false;
    ++count_;
    pthread_cond_signal(&cond_);
    return true;
}

} // namespace vos_detail

// --- Status texts ------------------------------------------------------------------------------------

const char* vosErrorText(uint32_t code) {
    static const char* const kTexts[] = {"Success",
                                         "Error",
                                         "Call from interrupt context",
                                         "No events received",
                                         "Semaphore error",
                                         "No semaphore",
                                         "Invalid object ID",
                                         "Request timed out",
                                         "Queue error",
                                         "Queue empty",
                                         "Queue full",
                                         "thread error",
                                         "VOS internal error"};
    return code < sizeof kTexts / sizeof kTexts[0] ? kTexts[code] : "Undefined";
}

// --- Semaphores and mutexes --------------------------------------------------------------------------

namespace {

constexpr uint32_t kKindBinary = 0;
constexpr uint32_t kKindMutex = 1;
constexpr uint32_t kKindCounting = 2;

constexpr uint32_t kCountingMaximum = 65535;

} // namespace

// Kinds 0 and 2 wait on the semaphore, kind 1 on the recursive mutex, which only its owner gives back.
struct VosSem {
    uint32_t kind;
    Semaphore* semaphore = nullptr;
    pthread_mutex_t mutex{};
};

namespace {

VosSem* NewSemaphore(uint32_t kind, int32_t initial, uint32_t maximum) {
    if (initial < 0 || static_cast<uint32_t>(initial) > maximum)
        return nullptr;
    VosSem* sem = new (std::nothrow) VosSem{kind};
    if (!sem)
        return nullptr;
    sem->semaphore = new (std::nothrow) Semaphore(static_cast<uint32_t>(initial), maximum);
    if (!sem->semaphore || !sem->semaphore->Valid()) {
        delete sem->semaphore;
        delete sem;
        return nullptr;
    }
    return sem;
}

// Without limit or until the deadline; a task looks every kDeleteCheckMs whether it is being deleted.
int LockMutex(pthread_mutex_t* mutex, uint32_t timeoutMs) {
    VosTask* task = vos_detail::CurrentTask();
    if (!task && timeoutMs == kVosWaitForever)
        return pthread_mutex_lock(mutex);
    timespec deadline = vos_detail::DeadlineAfter(timeoutMs);
    for (;;) {
        vos_detail::LeaveIfDeleted(task);
        timespec slice = vos_detail::DeadlineAfter(vos_detail::kDeleteCheckMs);
        bool sliced = task && (timeoutMs == kVosWaitForever || Before(slice, deadline));
        int rc = pthread_mutex_clocklock(mutex, CLOCK_MONOTONIC, sliced ? &slice : &deadline);
        if (rc != ETIMEDOUT || !sliced)
            return rc;
    }
}

} // namespace

VosSem* vosSemCreate(uint32_t, int32_t initialCount) {
    return NewSemaphore(kKindBinary, initialCount, 1);
}

VosSem* vosCountSemCreate(uint32_t, int32_t initialCount) {
    return NewSemaphore(kKindCounting, initialCount, kCountingMaximum);
}

VosSem* vosMutexCreate() {
    VosSem* sem = new (std::nothrow) VosSem{kKindMutex};
    if (!sem)
        return nullptr;
    pthread_mutexattr_t attributes;
    bool ok = pthread_mutexattr_init(&attributes) == 0;
    ok = ok && pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE) == 0 &&
         pthread_mutex_init(&sem->mutex, &attributes) == 0;
    pthread_mutexattr_destroy(&attributes);
    if (!ok) {
        delete sem;
        return nullptr;
    }
    return sem;
}

bool vosSemDelete(VosSem* sem) {
    if (!sem)
        return false;
    if (sem->kind == kKindMutex)
        pthread_mutex_destroy(&sem->mutex);
    else
        delete sem->semaphore;
    delete sem;
    return true;
}

bool vosSemGive(VosSem* sem) {
    if (!sem)
        return false;
    if (sem->kind == kKindMutex)
        return pthread_mutex_unlock(&sem->mutex) == 0;
    return sem->semaphore->Give();
}

uint32_t vosSemTake(VosSem* sem, uint32_t timeoutMs) {
    if (!sem)
        return kVosInvalidId;
    WaitResult result = WaitResult::Failed;
    if (sem->kind == kKindMutex) {
        int rc = timeoutMs == 0 ? pthread_mutex_trylock(&sem->mutex) : LockMutex(&sem->mutex, timeoutMs);
        result = rc == 0                          ? WaitResult::Acquired
                 : rc == EBUSY || rc == ETIMEDOUT ? WaitResult::TimedOut
                                                  : WaitResult::Failed;
    } else {
        result = sem->semaphore->Take(timeoutMs);
    }
    switch (result) {
    case WaitResult::Acquired:
        return kVosOk;
    case WaitResult::TimedOut:
        return timeoutMs == 0 ? kVosNoSemaphore : kVosTimeout;
    default:
        return kVosError;
    }
}

// --- Message queues ----------------------------------------------------------------------------------

// The controller's message queues were mail slots of the process; here they are queues in memory
// under the same names, since no other process reads them.
struct VosQueue {
    std::string name;
    uint32_t capacity = 0;
    uint32_t maxMessageSize = 0;
    pthread_mutex_t mutex{};
    pthread_cond_t arrived{};
    std::deque<std::vector<uint8_t>> messages;
};

namespace {

std::atomic<int32_t> gQueueCounter{0};

} // namespace

VosQueue* vosQueueCreate(uint32_t capacity, uint32_t maxMessageSize, uint32_t) {
    VosQueue* queue = new (std::nothrow) VosQueue;
    if (!queue)
        return nullptr;
    bool ok = vos_detail::InitCondition(&queue->arrived);
    if (!ok || pthread_mutex_init(&queue->mutex, nullptr) != 0) {
        if (ok)
            pthread_cond_destroy(&queue->arrived);
        delete queue;
        return nullptr;
    }
    char name[64];
    std::snprintf(name, sizeof name, "\\\\.\\mailslot\\Proc%uMSlot%d", static_cast<unsigned>(getpid()),
                  static_cast<int>(++gQueueCounter));
    queue->name = name;
    queue->capacity = capacity;
    queue->maxMessageSize = maxMessageSize;
    return queue;
}

bool vosQueueDelete(VosQueue* queue) {
    if (!queue)
        return false;
    pthread_cond_destroy(&queue->arrived);
    pthread_mutex_destroy(&queue->mutex);
    delete queue;
    return true;
}

uint32_t vosQueueReceive(VosQueue* queue, void* buffer, uint32_t size, uint32_t timeoutMs) {
    if (!queue)
        return kVosInvalidId;
    if (!buffer)
        return kVosError;
    timespec deadline = vos_detail::DeadlineAfter(timeoutMs);
    MutexGuard guard(&queue->mutex);
    while (queue->messages.empty()) {
        if (timeoutMs == 0)
            return kVosTimeout;
        int rc = vos_detail::WaitOn(&queue->arrived, &queue->mutex, timeoutMs, deadline);
        if (rc == ETIMEDOUT && queue->messages.empty())
            return kVosTimeout;
        if (rc != 0 && rc != ETIMEDOUT)
            return kVosError;
    }
    const std::vector<uint8_t>& message = queue->messages.front();
    if (message.size() > size)
        return kVosError;
    if (!message.empty())
        std::memcpy(buffer, message.data(), message.size());
    queue->messages.pop_front();
    return kVosOk;
}

uint32_t vosQueueSend(VosQueue* queue, const void* message, uint32_t length) {
    if (!queue)
        return kVosInvalidId;
    MutexGuard guard(&queue->mutex);
    if (queue->messages.size() >= queue->capacity)
        return kVosQueueFull;
    if (!message || length > queue->maxMessageSize)
        return kVosError;
    try {
        const auto* bytes = static_cast<const uint8_t*>(message);
        queue->messages.emplace_back(bytes, bytes + length);
    } catch (const std::bad_alloc&) {
        return kVosError;
    }
    pthread_cond_signal(&queue->arrived);
    return kVosOk;
}

uint32_t vosQueueCount(VosQueue* queue) {
    if (!queue)
        return 0;
    MutexGuard guard(&queue->mutex);
    return static_cast<uint32_t>(queue->messages.size());
}

const char* vosQueueName(const VosQueue* queue) {
    return queue ? queue->name.c_str() : "";
}

// --- Small services ----------------------------------------------------------------------------------

void vosSleep(uint32_t ms) {
    VosTask* task = vos_detail::CurrentTask();
    timespec deadline = vos_detail::DeadlineAfter(ms);
    for (;;) {
        vos_detail::LeaveIfDeleted(task);
        timespec slice = vos_detail::DeadlineAfter(vos_detail::kDeleteCheckMs);
        const timespec& until = task && Before(slice, deadline) ? slice : deadline;
        int rc = clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr);
        if (rc != 0 && rc != EINTR)
            return;
        if (rc == 0 && &until == &deadline)
            return;
    }
}

uint32_t vosIntLock() {
    return 0;
}

void vosIntUnlock(uint32_t) {}
