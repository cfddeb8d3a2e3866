#pragma once
// Task dispatch of the controller system layer: scheduled object operations (periodic and one-shot
// entries) in a ready list and a delta-coded delay list, the dispatch pass with nested preemption,
// overrun, latency and load supervision with interval scaling, the reduced mode and the one
// time-critical task on its own thread. Every operation here is called with the scheduler mutex held.

#include <cstdint>

#include "runtime/base/heap.h"

// Operation codes the dispatcher itself knows.
inline constexpr int32_t kObjOpRestart = 17;
inline constexpr int32_t kObjOpUpdateSubsystems = 10;
inline constexpr int32_t kObjOpApplicationTask = 42;
inline constexpr int32_t kObjOpStatistics = 99;
inline constexpr int32_t kObjOpOverrunRunning = 154;
inline constexpr int32_t kObjOpOverrunEnd = 157;
inline constexpr int32_t kObjOpLatencyAlarm = 162;

// One scheduled operation (heap element vObjOpControlBlock). Entries of the registered-operation list
// of the reduced mode use object, operation, interval, delta (the remaining time) and running.
struct ObjOpControlBlock {
    uint32_t poolOrder;
    void* object;
    void* iface;
    int32_t operation;
    int32_t effectivePriority;
    uint8_t priorityChangePending;
    int32_t requestedPriority;
    int32_t delta;
    uint8_t running;
    uint8_t cyclic;
    uint32_t state; // 0 steady, 1 second scan, 2 first scan after a start or change, 3 never ran
    int32_t interval;
    int32_t actualPeriod;
    int32_t maxActualPeriod;
    int32_t lastExecTime;
    int32_t reserved;
    int32_t maxExecTime;
    uint32_t nextDue;
    uint32_t lastStart;
    int32_t execSoFar;
    int32_t firstScanExecTime;
    int32_t offset;
    uint32_t sliceStart;
    uint8_t realign;
    uint8_t loadMeasured;
    int32_t scaledInterval;
    int32_t execSum;
    int32_t runCount;
    int32_t averageExec; // ms x 10000
    int32_t load;        // 1/100 %
    int32_t actualOffset;
    int32_t maxActualOffset;
    int32_t jitter;
    int32_t maxJitter;
    uint32_t alarmChangeTime;
    int32_t slack;
    uint8_t latencySupervision;
    int32_t latencyLimit; // % of the interval
    int32_t alarmThreshold;
    int32_t alarmOffThreshold;
    uint8_t latencyAlarmActive;
    uint8_t overrunWarned;
    uint8_t fatalOverrunWarned;
};

// The objects of the scheduler's own tasks (element types vUpdateSubSystemsObject, vWatchDogObject,
// vSCIOSchedulerTask) derive from this; the dispatcher calls Execute with the operation code.
class SchedulerTask : public HeapObj {
public:
    virtual void Execute(int32_t operation, int32_t* status) = 0;
};

// Figures of the current entry for the runtime emulation's reports.
struct CurrentTaskStatus {
    int32_t actualPeriod;
    int32_t maxActualPeriod;
    int32_t lastExecTime;
    int32_t reserved;
    int32_t maxExecTime;
    int32_t jitter;
    int32_t maxJitter;
    int32_t actualOffset;
    int32_t maxActualOffset;
    int32_t firstScanExecTime;
    uint8_t intervalScaled; // the interval scale is above 1.0
    uint8_t latencyAlarm;
};

// What the dispatcher needs of the runtime emulation and the controller settings; filled by those
// modules at their initialisation. Empty members mean: no such module (no scan groups).
struct TaskDispatchHooks {
    // Operations 17, 42, 154, 157 and 162 on a scan group (vScanGroupData); returns the status.
    int32_t (*scanGroupOperation)(void* object, int32_t operation) = nullptr;
    bool (*hasNeverRun)(void* object) = nullptr;
    void (*firstScanFigures)(void* object, int32_t* firstScanExecTime, int32_t* maxJitter) = nullptr;
    const char* (*taskName)(void* object) = nullptr;
    void (*latencyReport)(void* object) = nullptr;   // latency alarm raised or cleared
    void (*executionReport)(void* object) = nullptr; // after each run of an application task
    void (*runTimeCritical)(void* object) = nullptr;
    void (*timeCriticalLatency)(void* object, int32_t deviation) = nullptr;
    void (*stallHandler)(void* object) = nullptr;
    void (*postEvent)(const char* source, int32_t severity, const char* text) = nullptr;
    bool (*loadBalancing)() = nullptr;    // controller setting, off without it
    int32_t (*overrunFactor)() = nullptr; // default 10
    int32_t (*overrunAction)() = nullptr;
};
void SetTaskDispatchHooks(const TaskDispatchHooks& hooks);

// Registration and changes. A null object means the current entry.
int32_t RegisterObjOp(void* object, int32_t operation, int32_t priority, int32_t offset, bool cyclic,
                      int32_t interval, bool runInReducedMode, bool latencySupervision, int32_t latencyLimit,
                      int32_t flag = 0);
int32_t ScheduleObjOp(void* object, int32_t operation, int32_t priority, int32_t offset, bool cyclic,
                      int32_t interval, bool runInReducedMode, bool latencySupervision, int32_t latencyLimit,
                      int32_t flag = 0);
int32_t RemoveObjOp(void* object, int32_t operation);
void ChangeInterval(void* object, int32_t interval);
void SetPriority(void* object, int32_t priority);
void SetOffset(void* object, int32_t offset);
void SetLatencyLimit(void* object, int32_t percent);
void SetLatencySupervision(void* object, bool on);
void ResetTaskStatistics(void* object, int32_t kind);
int32_t GetTaskSlack(void* object);
inline constexpr int32_t kNoTaskSlack = static_cast<int32_t>(0x80000001u);
void GetCurrentTaskStatus(CurrentTaskStatus* status);
int32_t GetSystemLoad();
int32_t ArmScheduleWatchdog();
int32_t GetMaxScheduleDelay();
int32_t GetMaxStartLateness();
int32_t GetMinSlackPercent();
int32_t QueryOperationStatistics(int32_t operation, bool* handled);
// The entry of an object (and operation, or any operation when operation is -1); null when none.
ObjOpControlBlock* FindObjOp(void* object, int32_t operation = -1);
// The record of the registered-operation list (run in reduced mode); null when none.
ObjOpControlBlock* FindReducedModeObjOp(void* object, int32_t operation);

// The interval after load scaling.
int32_t ScaledInterval(int32_t interval);
// The delay until the next start in the phase of offset (at least 10 ms).
int32_t AlignedDelay(int32_t interval, int32_t offset);
// The same for a given day number and millisecond of the day.
int32_t AlignedDelayAt(int32_t interval, int32_t offset, uint32_t day, uint32_t now);
// The load balancing's next interval scale: scale x load / limit, held within the 32-bit range.
int32_t BalancedScale(int32_t scale, int32_t load, int32_t limit);
// x * p / 100 in 32 bits without overflow for large x.
int32_t PercentOf(int32_t x, int32_t p);

// Performs an operation on the entry's object.
void ExecuteObjOp(ObjOpControlBlock* entry, int32_t operation);

// The time-critical task.
bool IsTimeCriticalSupported();
int32_t StartTimeCritical(void* object, int32_t interval, bool supervision, int32_t latencyLimit);
int32_t StopTimeCritical(void* object);
int32_t SetTimeCriticalInterval(void* object, int32_t interval);
int32_t SetTimeCriticalLatencyLimit(void* object, int32_t percent);
int32_t SetTimeCriticalSupervision(void* object, bool on);
int32_t GetTimeCriticalInterval(void* object);
int32_t GetTimeCriticalFirstScanExecTime(void* object);
int32_t GetTimeCriticalExecTime(void* object);
int32_t GetTimeCriticalDeviation(void* object);
int32_t GetTimeCriticalLatencyLimit(void* object);
bool IsTimeCriticalObject(void* object);
bool IsTimeCriticalIntervalAdapted(void* object);
bool GetTimeCriticalSupervision();
int32_t GetTimeCriticalAlarmHold();
int32_t GetTimeCriticalInitialInterval();
// With reset -1 the largest value is set to the current one first.
int32_t ResetGetTimeCriticalMaxInterval(int32_t reset);
int32_t ResetGetTimeCriticalMaxExecTime(int32_t reset);
int32_t ResetGetTimeCriticalMaxDeviation(int32_t reset);
volatile uint8_t* GetTimeCriticalOverlapFlag();
void DecrementAlarmHold();
void TimeCriticalWatchdog();
// The interval of the task that holds the processor (the time-critical interval while it runs).
int32_t GetCurrentPeriod();
