#include "runtime/system/scheduler/batch_job.h"

#include "runtime/base/session_log.h"
#include "runtime/system/clock/clock.h"
#include "runtime/system/clock/clock_os_services.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

static_assert(sizeof(void*) == 4, "function pointers travel as 32-bit arguments");
static_assert(sizeof(BatchJobRecord) == 20, "a batch-job record is 20 bytes");

namespace {

// The coarsest timer period the system states (there is none here: the one of the other platform).
constexpr uint32_t kMaxTimerPeriodMs = 1000000;
constexpr int32_t kIdleLevel = 0;

std::once_flag gQueueCreated;
int gQueue[2] = {-1, -1};

bool CallWithTwoArguments(uint32_t function, uint32_t argument1, uint32_t argument2, uint32_t) {
    reinterpret_cast<BatchJobFunction2>(function)(argument1, argument2);
    return true;
}

bool CallWithOneArgument(uint32_t function, uint32_t argument, uint32_t, uint32_t) {
    reinterpret_cast<BatchJobFunction1>(function)(argument);
    return true;
}

uint32_t Word(const void* pointer) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer));
}

uint32_t Word(BatchJobEntry entry) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(entry));
}

bool ReadRecord(BatchJobRecord& record) {
    char* into = reinterpret_cast<char*>(&record);
    size_t got = 0;
    while (got < sizeof record) {
        ssize_t n = ::read(gQueue[0], into + got, sizeof record - got);
        if (n > 0) {
            got += static_cast<size_t>(n);
        } else if (n < 0 && errno != EINTR) {
            struct timespec pause {
                0, 10 * 1000 * 1000
            };
            ::nanosleep(&pause, nullptr);
        }
    }
    return true;
}

uint32_t BatchJobThread(void*) {
    for (;;) {
        BatchJobRecord record;
        ReadRecord(record);
        if (!record.entry(record.arguments[0], record.arguments[1], record.arguments[2], record.arguments[3]))
            mPrint(1, "The batchjob function with the adress %x and the arguments %lx, %lx has failed.",
                   Word(record.entry), static_cast<unsigned long>(record.arguments[0]),
                   static_cast<unsigned long>(record.arguments[1]));
    }
    return 0;
}

void CreateBatchJobQueue() {
    bool ok = ::pipe2(gQueue, O_CLOEXEC) == 0;
    if (!ok)
        gQueue[0] = gQueue[1] = -1;
    OsHandle thread = ok ? CreateThreadRoutine(&BatchJobThread, nullptr) : nullptr;
    if (thread)
        SetThreadPriorityLevel(kIdleLevel, thread);
    if (!ok || !thread || GetThreadPriorityLevel(thread) != kIdleLevel)
        mPrint(2, "Initiation of batchjob has failed");
    if (thread)
        CloseHandleOf(thread);
}

} // namespace

uint32_t TimerResolutionMs() {
    struct timespec resolution {};
    uint32_t finest = 1;
    if (::clock_getres(CLOCK_MONOTONIC, &resolution) == 0)
        finest = static_cast<uint32_t>(resolution.tv_sec * 1000 + (resolution.tv_nsec + 999999) / 1000000);
    uint32_t period = finest > 1 ? finest : 1;
    return period < kMaxTimerPeriodMs ? period : kMaxTimerPeriodMs;
}

void InitSystemServices() {
    InstallFatalHook();
    ResetClockState();
    // Timers here keep their own resolution: there is no system-wide period to set.
    const uint32_t resolution = TimerResolutionMs();
    if (resolution == 1)
        mPrint(0, "Timer resolution %d millisecond", static_cast<int>(resolution));
    else
        mPrint(1, "Timer resolution %d greater than 1 millisecond", static_cast<int>(resolution));
    std::call_once(gQueueCreated, &CreateBatchJobQueue);
}

bool QueueBatchJob(BatchJobEntry entry, uint32_t argument1, uint32_t argument2, uint32_t argument3,
                   uint32_t argument4) {
    const BatchJobRecord record{entry, {argument1, argument2, argument3, argument4}};
    ssize_t written;
    do {
        written = gQueue[1] >= 0 ? ::write(gQueue[1], &record, sizeof record) : -1;
    } while (written < 0 && errno == EINTR);
    if (written == static_cast<ssize_t>(sizeof record))
        return true;
    mPrint(1,
           "Unable to put the batchjob function with the address %lx and the arguments %lx,%lx into the "
           "batchjob "
           "queue.",
           static_cast<unsigned long>(Word(entry)), static_cast<unsigned long>(argument1),
           static_cast<unsigned long>(argument2));
    return false;
}

bool QueueBatchJob2(BatchJobFunction2 function, uint32_t argument1, uint32_t argument2) {
    return QueueBatchJob(&CallWithTwoArguments, Word(reinterpret_cast<const void*>(function)), argument1,
                         argument2, 0);
}

bool QueueBatchJob1(BatchJobFunction1 function, uint32_t argument) {
    return QueueBatchJob(&CallWithOneArgument, Word(reinterpret_cast<const void*>(function)), argument, 0, 0);
}

bool QueueBatchJob0(BatchJobFunction1 function) {
    return QueueBatchJob1(function, 0);
}
