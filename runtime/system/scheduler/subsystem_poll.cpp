#include "runtime/system/scheduler/subsystem_poll.h"

#include "runtime/base/error_handler.h"
#include "platform/os/hook_ledger.h"
#include "runtime/base/session_log.h"
#include "runtime/system/scheduler/long_job.h"
#include "runtime/system/scheduler/scheduler_state.h"

#include <mutex>
#include <unistd.h>

namespace {

bool EmptyStep() {
    return false;
}

bool CommunicationStep();

struct SubsystemLayer {
    std::atomic<int32_t> nesting{-1};
    std::atomic<uint8_t> pollAllowed{1};
    std::atomic<uint8_t> pollingEnabled{0};
    std::recursive_mutex section;
    std::atomic<uint32_t> sectionOwner{0};
    int32_t sectionDepth = 0;
    PollStepFunction table[kPollStepCount + 1] = {
        EmptyStep, EmptyStep, CommunicationStep, ProcessLongJobs, EmptyStep, EmptyStep, EmptyStep, EmptyStep,
        EmptyStep, EmptyStep, EmptyStep,         EmptyStep,       EmptyStep, EmptyStep, nullptr};
    PollStepFunction tcpPoll = nullptr;
    UpdateSubSystemsTask* updateTask = nullptr;
};

SubsystemLayer& L() {
    static SubsystemLayer* layer = new SubsystemLayer;
    return *layer;
}

bool TcpPoll() {
    PollStepFunction poll = L().tcpPoll;
    return poll != nullptr && poll();
}

bool CommunicationStep() {
    EnterSubsystemCriticalSection();
    const bool result = TcpPoll();
    ExitSubsystemCriticalSection();
    return result;
}

bool IsSubsystemPollThread() {
    SchedulerState& s = Sched();
    const uint32_t self = CurrentThreadIdent();
    return (self == s.mainThread.load() && s.level == 0) || self == s.bgThreadId.load();
}

// Guards of a poller thread's poll; true when the poll may run (nesting then counts it).
bool BeginPoll() {
    SubsystemLayer& l = L();
    if (IsReducedMode() || l.pollAllowed.load() == 0 || l.pollingEnabled.load() == 0) {
        return false;
    }
    ++l.nesting;
    l.pollAllowed = 0;
    if (IsDispatchActive()) {
        TrapAssert();
    }
    return true;
}

void EndPoll() {
    SubsystemLayer& l = L();
    --l.nesting;
    l.pollAllowed = 1;
    Sched().lastPollEnd = SchedTickMs();
}

} // namespace

void SetPollStep(int32_t position, PollStepFunction step) {
    if (position < 1 || position > kPollStepCount || position == kPollCommunication ||
        position == kPollLongJobs) {
        return;
    }
    L().table[position - 1] = step != nullptr ? step : EmptyStep;
}

void SetTcpPoll(PollStepFunction poll) {
    NoteHookSlot("SetTcpPoll", poll != nullptr);
    L().tcpPoll = poll;
}

void InitSubsystemLayer() {
    SubsystemLayer& l = L();
    l.nesting = -1;
    l.pollAllowed = 1;
    l.pollingEnabled = 0;
    l.sectionOwner = 0;
    l.sectionDepth = 0;
    InitLongJobs();
}

void DisableSubsystemPolling(bool disable) {
    L().pollingEnabled = disable ? 0 : 1;
}
bool IsPollAllowed() {
    return L().pollAllowed.load() != 0;
}
void SetPollAllowed(bool allowed) {
    L().pollAllowed = allowed ? 1 : 0;
}
bool IsPollingEnabled() {
    return L().pollingEnabled.load() != 0;
}
int32_t PollNesting() {
    return L().nesting.load();
}

void PollSubsystems() {
    SubsystemLayer& l = L();
    if (!IsSubsystemPollThread()) {
        // Any other thread only gives the others a turn, in lock order.
        const bool hadMutex = UnlockIfOwner();
        const bool hadSection = l.sectionOwner.load() == CurrentThreadIdent();
        if (hadSection) {
            ExitSubsystemCriticalSection();
        }
        usleep(1000);
        if (hadSection) {
            EnterSubsystemCriticalSection();
        }
        LockIf(hadMutex);
        return;
    }
    if (!BeginPoll()) {
        return;
    }
    for (int32_t i = 0; l.table[i] != nullptr; ++i) {
        l.table[i]();
        SchedulingPoint();
    }
    CpuQuotaWait();
    SchedulingPoint();
    EndPoll();
}

void ShortPoll() {
    if (!BeginPoll()) {
        return;
    }
    SchedulingPoint();
    TcpPoll();
    SchedulingPoint();
    EndPoll();
}

void EnterSubsystemCriticalSection() {
    SubsystemLayer& l = L();
    const bool hadMutex = UnlockIfOwner();
    l.section.lock();
    ++l.sectionDepth;
    l.sectionOwner = CurrentThreadIdent();
    LockIf(hadMutex);
}

void ExitSubsystemCriticalSection() {
    SubsystemLayer& l = L();
    if (l.sectionOwner.load() != CurrentThreadIdent()) {
        mPrint(2, "ExitSubsystemCriticalSection without owning it");
        return;
    }
    if (--l.sectionDepth == 0) {
        l.sectionOwner = 0;
    }
    l.section.unlock();
}

UpdateSubSystemsTask::UpdateSubSystemsTask() {
    SetElemType(this, vUpdateSubSystemsObject);
}

void UpdateSubSystemsTask::Execute(int32_t operation, int32_t* status) {
    SchedulerState& s = Sched();
    if (operation == kObjOpUpdateSubsystems) {
        if (s.pollRequested.load() != 0 && *s.settings.longJobWarnings != 0) {
            mPrint(0, "LongJob Warning:  Subsystems poll delayed");
        }
        s.pollRequested = 1;
        s.pollEvent.Set();
        WakeSchedulerThread(); // the background thread polls at once while a level is open
    } else if (operation == kObjOpOverrunRunning || operation == kObjOpOverrunEnd) {
        mPrint(1, "UpdateSubSystemsTask::Execute: Too long execution time.");
    }
    *status = 0;
}

void CreateUpdateSubsystemsTask() {
    SubsystemLayer& l = L();
    if (l.updateTask == nullptr) {
        l.updateTask = new UpdateSubSystemsTask;
    }
}

void RegisterUpdateSubsystemsTask(int32_t interval) {
    UpdateSubSystemsTask* task = L().updateTask;
    const int32_t status =
        RegisterObjOp(task, kObjOpUpdateSubsystems, 10, 0, true, interval, true, false, 10);
    Assert(status == 0);
    ObjOpControlBlock* reduced = FindReducedModeObjOp(task, kObjOpUpdateSubsystems);
    if (reduced != nullptr) {
        reduced->interval = 1000;
        reduced->delta = 1000;
    }
}

UpdateSubSystemsTask* GetUpdateSubsystemsTask() {
    return L().updateTask;
}
