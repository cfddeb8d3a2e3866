#pragma once
// The operating-system layer the controller software is written against: tasks with event flags,
// semaphores and mutexes, message queues, timers and a few small services, on POSIX threads. Every
// operation reports through a status, a nil or a false result and never raises.

#include <cstdint>

// Status codes; vosErrorText gives their texts.
inline constexpr uint32_t kVosOk = 0;
inline constexpr uint32_t kVosError = 1;
inline constexpr uint32_t kVosFromInterrupt = 2;
inline constexpr uint32_t kVosNoEvents = 3;
inline constexpr uint32_t kVosSemaphoreError = 4;
inline constexpr uint32_t kVosNoSemaphore = 5;
inline constexpr uint32_t kVosInvalidId = 6;
inline constexpr uint32_t kVosTimeout = 7;
inline constexpr uint32_t kVosQueueError = 8;
inline constexpr uint32_t kVosQueueEmpty = 9;
inline constexpr uint32_t kVosQueueFull = 10;
inline constexpr uint32_t kVosThreadError = 11;
inline constexpr uint32_t kVosInternalError = 12;

// "Undefined" for a code without a text.
const char* vosErrorText(uint32_t code);

// A time-out that never expires.
inline constexpr uint32_t kVosWaitForever = 0xFFFFFFFF;

// --- Tasks ---------------------------------------------------------------------------------------

struct VosTask;
using VosTaskEntry = void (*)(uintptr_t arg1, uintptr_t arg2, uintptr_t arg3, uintptr_t arg4);

// Thread priorities: 15 time-critical, 2 highest, 1 above normal, 0 normal, -1 below normal,
// -2 lowest, -15 idle. Raising a task above normal needs the right to do so; without it the task
// runs at normal priority.
struct VosPriority {
    int32_t priority;
    int32_t word2; // kept with the task, not applied
};

// A row of the task descriptor table (89 rows, identity = index).
struct VosTaskDescriptor {
    uint32_t id;
    const char* name;
    int32_t priority;
    uint32_t stackSize;
    uint32_t entry;
};
inline constexpr uint32_t kVosTaskDescriptorCount = 89;
// Nil for an identity the table does not hold.
const VosTaskDescriptor* vosTaskDescriptor(uint32_t id);

// A task with the descriptor's name, priority and stack size; an unknown identity is fatal (0x111021).
VosTask* vosTaskCreateById(uint32_t id, VosTaskEntry entry, uintptr_t arg1, uintptr_t arg2, uintptr_t arg3,
                           uintptr_t arg4);
// Nil when anything fails; the name is cut to 99 characters.
VosTask* vosTaskCreate(const char* name, int32_t priority, uint32_t stackSize, VosTaskEntry entry,
                       uint32_t further, uintptr_t arg1, uintptr_t arg2, uintptr_t arg3, uintptr_t arg4);
VosTask* vosTaskCreateEx(const char* name, const VosPriority* priority, uint32_t stackSize,
                         VosTaskEntry entry, uint32_t further, uintptr_t arg1, uintptr_t arg2, uintptr_t arg3,
                         uintptr_t arg4);
// Nil or the current task: frees the record and ends the calling thread (false, and nothing ends,
// when the caller is no task). Another task is cancelled at its next waiting point and its record
// freed once its thread has ended; false when it does not end within five seconds.
bool vosTaskDelete(VosTask* task);
// Nil means the current task. Suspensions count: as many resumes as suspends let the task run on.
bool vosTaskSuspend(VosTask* task);
bool vosTaskResume(VosTask* task);
// Nil on a thread that is no task.
VosTask* vosTaskSelf();
// Nil means the calling thread. 0 on success.
uint32_t vosTaskSetPriority(VosTask* task, int32_t priority);
uint32_t vosTaskSetPriorityEx(VosTask* task, const VosPriority* priority);
// False when the priority cannot be read.
bool vosTaskGetPriority(VosTask* task, int32_t* priority);
bool vosTaskGetPriorityEx(VosTask* task, VosPriority* priority);
// The task's name; empty for nil.
const char* vosTaskName(const VosTask* task);

// --- Event flags ---------------------------------------------------------------------------------

// Nil sends to nothing (6); flags 0 are an error (1).
uint32_t vosEventSend(VosTask* task, uint32_t flags);
// Takes the current task's pending flags that match mask: 0 some taken, 3 woken but none matched,
// 7 timed out, 6 on a thread that is no task, 1 for a nil out-argument.
uint32_t vosEventReceive(uint32_t mask, uint32_t timeoutMs, uint32_t* received);

// --- Semaphores and mutexes ----------------------------------------------------------------------

struct VosSem;
// Nil when the initial count does not fit the kind (at most 1, or at most 65535).
VosSem* vosSemCreate(uint32_t ignored, int32_t initialCount);
VosSem* vosMutexCreate();
VosSem* vosCountSemCreate(uint32_t ignored, int32_t initialCount);
bool vosSemDelete(VosSem* sem);
// A mutex is given back by its owner only; a semaphore fails to rise above its maximum.
bool vosSemGive(VosSem* sem);
// 0 acquired, 6 nil, 5 not available with time-out 0, 7 timed out, 1 any other failure.
uint32_t vosSemTake(VosSem* sem, uint32_t timeoutMs);

// --- Message queues ------------------------------------------------------------------------------

struct VosQueue;
// Sending reports "Queue full" once capacity messages wait. Messages longer than maxMessageSize are
// refused.
VosQueue* vosQueueCreate(uint32_t capacity, uint32_t maxMessageSize, uint32_t ignored);
bool vosQueueDelete(VosQueue* queue);
// One message into buffer: 0; 7 time-out; 6 nil queue; 1 nil buffer or a message longer than size
// (it stays in the queue).
uint32_t vosQueueReceive(VosQueue* queue, void* buffer, uint32_t size, uint32_t timeoutMs);
// 0; 10 full; 6 nil queue; 1 nil message or one longer than the maximum.
uint32_t vosQueueSend(VosQueue* queue, const void* message, uint32_t length);
uint32_t vosQueueCount(VosQueue* queue);
// The queue's name, "\\.\mailslot\Proc<process>MSlot<n>"; empty for nil.
const char* vosQueueName(const VosQueue* queue);

// --- Timers --------------------------------------------------------------------------------------

struct VosTimer;
// Sends flags to the creating task every period (cyclic) or once after the delay. Nil for flags 0 or
// a time of 0.
VosTimer* vosTimerCyclic(uint32_t periodMs, uint32_t flags);
VosTimer* vosTimerOnce(uint32_t delayMs, uint32_t flags);
// No call-back runs for the timer once this returns.
bool vosTimerDelete(VosTimer* timer);

// Thread timers: each fires once on the thread that created it, when that thread's loop calls
// vosThreadTimerDispatch; the slot stays taken until deleted, so it can be restarted.
using VosThreadTimerCallback = void (*)(uintptr_t argument);
inline constexpr uint32_t kVosThreadTimerSlots = 32;
// Slot 1..32; 0 when all slots are taken.
uint32_t vosThreadTimerCreate(uint32_t ms, VosThreadTimerCallback callback, uintptr_t argument);
void vosThreadTimerRestart(uint32_t slot, uint32_t ms, VosThreadTimerCallback callback, uintptr_t argument);
void vosThreadTimerDelete(uint32_t slot);
// Runs the calling thread's due timers; the number run.
uint32_t vosThreadTimerDispatch();
// Milliseconds until the calling thread's next timer is due; kVosWaitForever when none is armed.
uint32_t vosThreadTimerNextDue();

void vosSleep(uint32_t ms);

// The controller's interrupt lock, which has nothing to lock on the workstation.
uint32_t vosIntLock();
void vosIntUnlock(uint32_t key);
