// Tasks and event flags of the operating-system layer.
//
// A task is a POSIX thread. Threads cannot be suspended from outside, so a suspension is a signal
// whose handler waits until the task's suspend count is back at zero. Threads cannot be ended from
// outside either: a deleted task ends at its next wait in this layer (the waits look for it every
// kDeleteCheckMs); one that does not get there is cancelled.

#include "runtime/base/vos.h"

#include "platform/os/process.h"
#include "runtime/base/error_handler.h"
#include "runtime/base/session_log.h"
#include "runtime/base/thread_leaving.h"
#include "runtime/base/vos_internal.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <sys/resource.h>
#include <unistd.h>

using vos_detail::WaitResult;

namespace {

constexpr uint32_t kUnknownTaskIdentity = 0x111021;

// Stacks below this are raised to it: the sizes of the table were made for the controller's own
// kernel, not for the library code a task calls here.
constexpr size_t kMinimumStackSize = 256 * 1024;

// How long deleting another task waits for it to end at a wait, and then after cancelling it.
constexpr uint32_t kDeleteWaitMs = 1000;
constexpr uint32_t kCancelWaitMs = 4000;

// Rows the table does not spell out run at normal priority with this stack.
constexpr int32_t kDefaultPriority = 0;
constexpr uint32_t kDefaultStackSize = 8192;

VosTaskDescriptor gDescriptors[kVosTaskDescriptorCount];

const VosTaskDescriptor* Descriptors() {
    static const bool filled = [] {
        static const char* const kNames[kVosTaskDescriptorCount] = {"FFHT",       "MBOL",
                                                                    "SCNR",       "DDTI",
                                                                    "EHIF",       "MBTE",
                                                                    "MBMC",       "PwrF",
                                                                    "HEAP",       "IrqSup",
                                                                    "Crash",      "IDiagFDRT",
                                                                    "FITest",     "EHIL",
                                                                    "NSP",        "SInv",
                                                                    "SCDT",       "FAST",
                                                                    "SeqV",       "SMHI",
                                                                    "TIME",       "SDPT",
                                                                    "HSWP",       "INIT",
                                                                    "TGMS",       "CICN",
                                                                    "RPRC",       "RPTM",
                                                                    "RPGW",       "NISPrSup",
                                                                    "NISPrRec",   "DualTest",
                                                                    "OLUSupv",    "OLUReset",
                                                                    "Main",       "CLON",
                                                                    "CSAg",       "CncR",
                                                                    "CncT",       "SntpRx",
                                                                    "SntpTx",     "TXEV",
                                                                    "M&CT",       "MIHAG",
                                                                    "Printer",    "FWSE",
                                                                    "EXEV",       "MMSSelect",
                                                                    "VYKFovrSup", "SiPSup",
                                                                    "OLUThread",  "OLUAST",
                                                                    "VCLT",       "HWBG",
                                                                    "MCFG",       "IAC_MMS",
                                                                    "TRTC",       "BackupCpuDrvProxy",
                                                                    "PHTH",       "VYKHSWP",
                                                                    "BATT",       "PPPD",
                                                                    "PPP4Sup",    "PPP5Sup",
                                                                    "PPP6Sup",    "PPP7Sup",
                                                                    "PPP4DTR",    "PPP5DTR",
                                                                    "PPP6DTR",    "PPP7DTR",
                                                                    "MDMD",       "SAER",
                                                                    "DSTU",       "DSTR",
                                                                    "NISBkSnd",   "NISBkRcv",
                                                                    "RTRR",       "RTRT",
                                                                    "ResetBC",    "AMOC",
                                                                    "SimAMOC",    "UPGR",
                                                                    "SCRB",       "MIHCncl",
                                                                    "BtJb",       "DmpInitLogFile",
                                                                    "IDiag24HR",  "TRATR",
                                                                    "idle"};
        for (uint32_t id = 0; id < kVosTaskDescriptorCount; ++id)
            gDescriptors[id] = {id, kNames[id], kDefaultPriority, kDefaultStackSize, 0};
        gDescriptors[0].priority = 15;
        gDescriptors[0].stackSize = 3000;
        gDescriptors[8].priority = 15;
        gDescriptors[8].stackSize = 4096;
        gDescriptors[34].priority = 1;
        gDescriptors[34].stackSize = 14592;
        gDescriptors[44].priority = 1;
        gDescriptors[44].stackSize = 8192;
        gDescriptors[88].priority = -15;
        gDescriptors[88].stackSize = 2560;
        return true;
    }();
    (void)filled;
    return gDescriptors;
}

thread_local VosTask* tCurrent = nullptr;

// --- Priorities ----------------------------------------------------------------------------------

// Each priority as a step from the process's own nice value.
struct PriorityStep {
    int32_t priority;
    int nice;
};
constexpr PriorityStep kPrioritySteps[] = {{15, -20}, {2, -10}, {1, -5},  {0, 0},
                                           {-1, 5},   {-2, 10}, {-15, 19}};

bool NiceOf(int32_t priority, int* nice) {
    for (const PriorityStep& step : kPrioritySteps) {
        if (step.priority == priority) {
            *nice = platform::os::ClampedNice(platform::os::StartingNice() + step.nice);
            return true;
        }
    }
    return false;
}

// The priority whose nice value lies nearest. Near the ends of the range several priorities share
// one value: the one recorded for the task is answered while the thread still has its value.
int32_t PriorityOf(int nice, const VosTask* record) {
    int recordedNice = 0;
    if (record && NiceOf(record->priority[0], &recordedNice) && recordedNice == nice)
        return record->priority[0];
    // Of equally near ones, the priority nearest to the normal one.
    int32_t best = 0;
    int bestDistance = 1000;
    int bestStep = 0;
    for (const PriorityStep& step : kPrioritySteps) {
        const int distance =
            std::abs(platform::os::ClampedNice(platform::os::StartingNice() + step.nice) - nice);
        if (distance < bestDistance ||
            (distance == bestDistance && std::abs(step.nice) < std::abs(bestStep))) {
            best = step.priority;
            bestDistance = distance;
            bestStep = step.nice;
        }
    }
    return best;
}

// 0 or the system's error.
int ApplyPriority(uint32_t threadId, int32_t priority) {
    int nice = 0;
    if (!NiceOf(priority, &nice))
        return EINVAL;
    return setpriority(PRIO_PROCESS, static_cast<id_t>(threadId), nice) == 0 ? 0 : errno;
}

uint32_t ThreadIdOf(const VosTask* task) {
    return task ? task->threadId.load() : static_cast<uint32_t>(gettid());
}

// --- Suspension ----------------------------------------------------------------------------------

int SuspendSignal() {
    return SIGRTMIN + 6;
}
int ResumeSignal() {
    return SIGRTMIN + 7;
}

// Entered with the stack realigned: qemu's user-mode emulation may deliver a signal on a stack that is
// not 16-byte aligned, which the sanitizers' frame layout relies on.
__attribute__((force_align_arg_pointer)) void OnSuspendSignal(int) {
    int savedErrno = errno;
    VosTask* self = tCurrent;
    if (self) {
        // A deletion must not end the task inside this handler; it takes effect once it runs again.
        int oldState = PTHREAD_CANCEL_ENABLE;
        pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, &oldState);
        sigset_t mask;
        pthread_sigmask(SIG_SETMASK, nullptr, &mask);
        sigdelset(&mask, ResumeSignal());
        // The resume signal stays blocked between the test and the wait, so it cannot slip between them.
        while (self->suspendCount.load() > 0 && !self->deleting.load())
            sigsuspend(&mask);
        pthread_setcancelstate(oldState, nullptr);
    }
    errno = savedErrno;
}

// Realigned as the suspend handler is.
__attribute__((force_align_arg_pointer)) void OnResumeSignal(int) {}

bool InstallSignalHandlers() {
    static const bool installed = [] {
        struct sigaction resume {};
        resume.sa_handler = OnResumeSignal;
        resume.sa_flags = SA_RESTART;
        sigemptyset(&resume.sa_mask);
        struct sigaction suspend {};
        suspend.sa_handler = OnSuspendSignal;
        suspend.sa_flags = SA_RESTART;
        sigemptyset(&suspend.sa_mask);
        sigaddset(&suspend.sa_mask, ResumeSignal());
        return sigaction(ResumeSignal(), &resume, nullptr) == 0 &&
               sigaction(SuspendSignal(), &suspend, nullptr) == 0;
    }();
    return installed;
}

// --- Task threads --------------------------------------------------------------------------------

void* TaskThread(void* argument) {
    VosTask* task = static_cast<VosTask*>(argument);
    tCurrent = task;
    task->threadId = static_cast<uint32_t>(gettid());
    if (ApplyPriority(task->threadId, task->priority[0]) != 0)
        mPrint(1, "VOS: task %s runs at normal priority, priority %d was not granted", task->name,
               static_cast<int>(task->priority[0]));
    // Suspended before it could take the signal.
    if (task->suspendCount.load() > 0)
        pthread_kill(pthread_self(), SuspendSignal());
    try {
        // Until the creator has recorded the thread.
        task->gate.Take(kVosWaitForever);
        task->entry(task->args[0], task->args[1], task->args[2], task->args[3]);
    } catch (const ThreadLeaving& leaving) {
        // Deleted: the record may be gone already.
        leaving.Arrived();
    }
    return nullptr;
}

VosTask* CreateTask(const char* name, const VosPriority& priority, uint32_t stackSize, VosTaskEntry entry,
                    uint32_t further, uintptr_t arg1, uintptr_t arg2, uintptr_t arg3, uintptr_t arg4) {
    int nice = 0;
    if (!entry || !NiceOf(priority.priority, &nice) || !InstallSignalHandlers())
        return nullptr;
    VosTask* task = new (std::nothrow) VosTask;
    if (!task)
        return nullptr;
    if (!task->semaphore.Valid() || !task->gate.Valid()) {
        delete task;
        return nullptr;
    }
    if (name)
        std::strncpy(task->name, name, sizeof task->name - 1);
    task->priority[0] = priority.priority;
    task->priority[1] = priority.word2;
    task->stackSize = stackSize;
    task->further = further;
    task->entry = entry;
    task->args[0] = arg1;
    task->args[1] = arg2;
    task->args[2] = arg3;
    task->args[3] = arg4;

    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) {
        delete task;
        return nullptr;
    }
    size_t stack = stackSize < kMinimumStackSize ? kMinimumStackSize : stackSize;
    pthread_t thread;
    bool started = pthread_attr_setstacksize(&attributes, stack) == 0 &&
                   pthread_create(&thread, &attributes, TaskThread, task) == 0;
    pthread_attr_destroy(&attributes);
    if (!started) {
        delete task;
        return nullptr;
    }
    task->thread = thread;
    task->gate.Give();
    return task;
}

} // namespace

VosTask* vos_detail::CurrentTask() {
    return tCurrent;
}

void vos_detail::LeaveIfDeleted(VosTask* task) {
    if (task && task->deleting.load()) {
        tCurrent = nullptr;
        throw ThreadLeaving();
    }
}

const VosTaskDescriptor* vosTaskDescriptor(uint32_t id) {
    return id < kVosTaskDescriptorCount ? &Descriptors()[id] : nullptr;
}

VosTask* vosTaskCreateById(uint32_t id, VosTaskEntry entry, uintptr_t arg1, uintptr_t arg2, uintptr_t arg3,
                           uintptr_t arg4) {
    const VosTaskDescriptor* descriptor = vosTaskDescriptor(id);
    if (!descriptor)
        vosFatalError(kUnknownTaskIdentity);
    return vosTaskCreate(descriptor->name, descriptor->priority, descriptor->stackSize, entry,
                         descriptor->entry, arg1, arg2, arg3, arg4);
}

VosTask* vosTaskCreate(const char* name, int32_t priority, uint32_t stackSize, VosTaskEntry entry,
                       uint32_t further, uintptr_t arg1, uintptr_t arg2, uintptr_t arg3, uintptr_t arg4) {
    return CreateTask(name, VosPriority{priority, 0}, stackSize, entry, further, arg1, arg2, arg3, arg4);
}

VosTask* vosTaskCreateEx(const char* name, const VosPriority* priority, uint32_t stackSize,
                         VosTaskEntry entry, uint32_t further, uintptr_t arg1, uintptr_t arg2, uintptr_t arg3,
                         uintptr_t arg4) {
    if (!priority)
        return nullptr;
    return CreateTask(name, *priority, stackSize, entry, further, arg1, arg2, arg3, arg4);
}

bool vosTaskDelete(VosTask* task) {
    VosTask* self = tCurrent;
    if (!task || task == self) {
        if (!self)
            return false;
        vos_detail::ForgetTaskTimers(self);
        pthread_detach(pthread_self());
        tCurrent = nullptr;
        delete self;
        throw ThreadLeaving();
    }
    vos_detail::ForgetTaskTimers(task);
    task->deleting = true;
    // A suspended task has to run again to get to its next wait.
    if (task->suspendCount.exchange(0) > 0)
        pthread_kill(task->thread, ResumeSignal());
    timespec deadline = vos_detail::DeadlineAfter(kDeleteWaitMs);
    if (pthread_clockjoin_np(task->thread, nullptr, CLOCK_MONOTONIC, &deadline) != 0) {
        pthread_cancel(task->thread);
        deadline = vos_detail::DeadlineAfter(kCancelWaitMs);
        if (pthread_clockjoin_np(task->thread, nullptr, CLOCK_MONOTONIC, &deadline) != 0) {
            mPrint(2, "VOS: task %s did not end when deleted", task->name);
            return false;
        }
    }
    delete task;
    return true;
}

bool vosTaskSuspend(VosTask* task) {
    VosTask* target = task ? task : tCurrent;
    if (!target)
        return false;
    target->suspendCount.fetch_add(1);
    if (pthread_kill(target->thread, SuspendSignal()) != 0) {
        target->suspendCount.fetch_sub(1);
        return false;
    }
    return true;
}

bool vosTaskResume(VosTask* task) {
    VosTask* target = task ? task : tCurrent;
    if (!target)
        return false;
    int32_t count = target->suspendCount.load();
    while (count > 0 && !target->suspendCount.compare_exchange_weak(count, count - 1)) {
    }
    if (count == 1)
        return pthread_kill(target->thread, ResumeSignal()) == 0;
    return true;
}

VosTask* vosTaskSelf() {
    return tCurrent;
}

uint32_t vosTaskSetPriority(VosTask* task, int32_t priority) {
    VosTask* record = task ? task : tCurrent;
    if (ApplyPriority(ThreadIdOf(task), priority) != 0)
        return kVosError;
    if (record)
        record->priority[0] = priority;
    return kVosOk;
}

uint32_t vosTaskSetPriorityEx(VosTask* task, const VosPriority* priority) {
    if (!priority)
        return kVosError;
    uint32_t status = vosTaskSetPriority(task, priority->priority);
    VosTask* record = task ? task : tCurrent;
    if (status == kVosOk && record)
        record->priority[1] = priority->word2;
    return status;
}

bool vosTaskGetPriority(VosTask* task, int32_t* priority) {
    if (!priority)
        return false;
    errno = 0;
    int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(ThreadIdOf(task)));
    if (nice == -1 && errno != 0)
        return false;
    *priority = PriorityOf(nice, task ? task : tCurrent);
    return true;
}

bool vosTaskGetPriorityEx(VosTask* task, VosPriority* priority) {
    if (!priority || !vosTaskGetPriority(task, &priority->priority))
        return false;
    VosTask* record = task ? task : tCurrent;
    priority->word2 = record ? record->priority[1] : 0;
    return true;
}

const char* vosTaskName(const VosTask* task) {
    return task ? task->name : "";
}

// --- Event flags ---------------------------------------------------------------------------------

uint32_t vosEventSend(VosTask* task, uint32_t flags) {
    if (!task)
        return kVosInvalidId;
    if (flags == 0)
        return kVosError;
    uint32_t pending = task->pending.fetch_or(flags) | flags;
    if ((pending & task->waitMask.load()) != 0 && !task->semaphore.Give())
        return kVosSemaphoreError;
    return kVosOk;
}

namespace {

// Clears and returns the pending flags that match the mask.
uint32_t TakeFlags(VosTask* task, uint32_t mask) {
    uint32_t pending = task->pending.load();
    while ((pending & mask) != 0 && !task->pending.compare_exchange_weak(pending, pending & ~mask)) {
    }
    return pending & mask;
}

} // namespace

uint32_t vosEventReceive(uint32_t mask, uint32_t timeoutMs, uint32_t* received) {
    if (!received)
        return kVosError;
    VosTask* self = tCurrent;
    if (!self)
        return kVosInvalidId;
    self->waitMask = mask;
    uint32_t taken = TakeFlags(self, mask);
    uint32_t status = kVosOk;
    if (taken == 0) {
        if (self->semaphore.Take(timeoutMs) != WaitResult::Acquired) {
            status = kVosTimeout;
        } else {
            taken = TakeFlags(self, mask);
            status = taken != 0 ? kVosOk : kVosNoEvents;
        }
    }
    self->waitMask = 0;
    *received = taken;
    return status;
}
