#pragma once
// The subsystem poll of the controller system layer: the modules' poll steps called in a fixed order
// when the subsystem-update task asks for a poll, the catch-up short poll, and the subsystem critical
// section that guards the communication code (always taken before the scheduler mutex).

#include <cstdint>

#include "runtime/system/scheduler/task_dispatch.h"

// Positions of the poll table (1-based, as the table lists them).
enum PollStep : int32_t {
    kPollOnlineVariableAccess = 1,
    kPollMmsTransactions = 2,
    kPollCommunication = 3, // this module's
    kPollLongJobs = 4,      // this module's
    kPollTestModeClients = 5,
    kPollModemAndSerial = 6,
    kPollCommunicationRuntime = 7,
    kPollPendingSaves = 8,
    kPollOnlineSystemObjects = 9,
    kPollEmulationRequests = 10,
    kPollEmpty11 = 11,
    kPollEmpty12 = 12,
    kPollAlarmEventManager = 13,
    kPollEmulationHousekeeping = 14,
};
inline constexpr int32_t kPollStepCount = 14;
using PollStepFunction = bool (*)();

// The owning module fills its step at initialisation; an empty place runs a step that does nothing.
// Steps 3 and 4 are fixed.
void SetPollStep(int32_t position, PollStepFunction step);
// The communication stack's TCP poll, used by the communication step and the short poll.
void SetTcpPoll(PollStepFunction poll);

void InitSubsystemLayer();
void DisableSubsystemPolling(bool disable);
bool IsPollAllowed();
// The long-job step allows nested polls while its job runs.
void SetPollAllowed(bool allowed);
bool IsPollingEnabled();
// -1 outside any poll, 0 inside the outermost one.
int32_t PollNesting();

void PollSubsystems();
void ShortPoll();

void EnterSubsystemCriticalSection();
void ExitSubsystemCriticalSection();

// The task that requests a poll every PollingInterval ms (heap element vUpdateSubSystemsObject).
class UpdateSubSystemsTask : public SchedulerTask {
public:
    UpdateSubSystemsTask();
    void Execute(int32_t operation, int32_t* status) override;
};

// Scheduler initialisation: the one task object, then its registration.
void CreateUpdateSubsystemsTask();
void RegisterUpdateSubsystemsTask(int32_t interval);
UpdateSubSystemsTask* GetUpdateSubsystemsTask();
