#include "runtime/system/scheduler/long_job.h"

#include "runtime/base/error_handler.h"
#include "platform/os/hook_ledger.h"
#include "runtime/base/list.h"
#include "runtime/base/session_log.h"
#include "runtime/system/scheduler/scheduler_state.h"
#include "runtime/system/scheduler/subsystem_poll.h"

#include <mutex>

namespace {

struct LongJobQueue {
    void* queue = nullptr;
    void* pool = nullptr;
    std::mutex guard; // the queue semaphore (count 1): appending threads
    int32_t minRetryDelay = 50;
    LongJobHooks hooks;
};

LongJobQueue& Q() {
    static LongJobQueue* q = new LongJobQueue;
    return *q;
}

void Stamp(uint32_t* day, uint32_t* ms) {
    *ms = SchedClockMs(day);
}

int32_t ElapsedSince(uint32_t day, uint32_t ms) {
    uint32_t nowDay = 0;
    const uint32_t nowMs = SchedClockMs(&nowDay);
    const int64_t elapsed =
        (static_cast<int64_t>(nowDay) - day) * 86400000 + (static_cast<int64_t>(nowMs) - ms);
    return elapsed > INT32_MAX ? INT32_MAX : static_cast<int32_t>(elapsed);
}

const char* ApplicationName(void* object) {
    const LongJobQueue& q = Q();
    const char* name = q.hooks.applicationName != nullptr ? q.hooks.applicationName(object) : nullptr;
    return name != nullptr ? name : "";
}

bool Call(bool (*handler)(void*), void* object) {
    return handler != nullptr && handler(object);
}

// Performs the job once; true when it must be repeated.
bool PerformJob(LongJob* job) {
    LongJobQueue& q = Q();
    const LongJobHooks& h = q.hooks;
    switch (job->kind) {
    case 0:
        q.minRetryDelay = 100;
        return h.downloadStep != nullptr && !h.downloadStep(job->object);
    case 1:
    case 2:
    case 17:
    case 23: {
        q.minRetryDelay = 70;
        const bool repeat =
            h.applicationOperation != nullptr && h.applicationOperation(job->kind, job->object);
        if (repeat && ElapsedSince(job->noteDay, job->noteMs) > 300) {
            if (h.notePendingObjects != nullptr) {
                h.notePendingObjects(job->object);
            }
            Stamp(&job->noteDay, &job->noteMs);
        }
        return repeat;
    }
    case 3:
        q.minRetryDelay = 10;
        if (job->firstAttempt != 0) {
            mPrint(0, "Create application %.32s", ApplicationName(job->object));
        }
        return Call(h.createApplication, job->object);
    case 4:
        q.minRetryDelay = 10;
        if (job->firstAttempt != 0) {
            mPrint(0, "Delete application %.32s", ApplicationName(job->object));
        }
        return Call(h.deleteApplication, job->object);
    case 24:
        q.minRetryDelay = 10;
        if (job->firstAttempt != 0) {
            mPrint(0, "Delete application %.32s", ApplicationName(job->object));
        }
        return Call(h.deleteApplication2, job->object);
    case 5:
        q.minRetryDelay = 10;
        if (job->firstAttempt != 0) {
            mPrint(0, "Start application %.32s", ApplicationName(job->object));
        }
        return Call(h.startApplication, job->object);
    case 7:
        q.minRetryDelay = 10;
        return false;
    case 8:
        q.minRetryDelay = 50;
        if (h.stopCommunication != nullptr) {
            h.stopCommunication(job->object);
        }
        job->kind = 9;
        return true;
    case 9:
        if (h.communicationStopped == nullptr || h.communicationStopped(job->object)) {
            job->kind = 0;
        }
        return true;
    case 10:
        q.minRetryDelay = 10;
        return Call(h.uploadStep, job->object);
    default:
        Assert(false);
        return false;
    }
}

} // namespace

void SetLongJobHooks(const LongJobHooks& hooks) {
    NoteHookSlot("SetLongJobHooks", true);
    Q().hooks = hooks;
}

void InitLongJobs() {
    LongJobQueue& q = Q();
    ElementSizeTable[vLongJob] = sizeof(LongJob);
    if (q.queue == nullptr) {
        __NewList(0, &q.queue);
        __NewList(0, &q.pool);
        for (int i = 0; i < 10; ++i) {
            LongJob* job = nullptr;
            NewElemOfType(0, &job, vLongJob);
            Into(job, q.pool);
        }
    }
    q.minRetryDelay = 50;
}

bool QueueLongJob(void* object, int32_t kind) {
    LongJobQueue& q = Q();
    std::lock_guard<std::mutex> lock(q.guard);
    LongJob* job = static_cast<LongJob*>(First(q.pool));
    if (job != nullptr) {
        TakeOut(job);
    } else {
        NewElemOfTypeQuiet(0, &job, vLongJob);
        if (job == nullptr) {
            return false;
        }
    }
    job->kind = kind;
    job->object = object;
    job->firstAttempt = 1;
    Stamp(&job->noteDay, &job->noteMs);
    job->attemptDay = job->noteDay;
    job->attemptMs = job->noteMs;
    Into(job, q.queue);
    return true;
}

bool ProcessLongJobs() {
    LongJobQueue& q = Q();
    if (PollNesting() != 0) {
        return false;
    }
    LongJob* job = static_cast<LongJob*>(First(q.queue));
    if (job == nullptr) {
        return false;
    }
    if (job->firstAttempt == 0) {
        const bool busy = q.hooks.emulationBusy != nullptr && q.hooks.emulationBusy() != 0;
        if (busy && ElapsedSince(job->attemptDay, job->attemptMs) <= q.minRetryDelay) {
            return false;
        }
    }
    // Nested polls are allowed while the job runs.
    const bool wasAllowed = IsPollAllowed();
    SetPollAllowed(true);
    const bool repeat = PerformJob(job);
    SetPollAllowed(wasAllowed);
    job->firstAttempt = 0;
    Stamp(&job->attemptDay, &job->attemptMs);
    if (!repeat) {
        std::lock_guard<std::mutex> lock(q.guard);
        TakeOut(job);
        Into(job, q.pool);
    }
    return true;
}

int32_t LongJobMinRetryDelay() {
    return Q().minRetryDelay;
}
int32_t LongJobCount() {
    return static_cast<int32_t>(Cardinality(Q().queue));
}
