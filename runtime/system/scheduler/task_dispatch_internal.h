#pragma once
// Internal to the controller system layer: the parts of the task dispatch that the scheduler's
// initialisation and threads call.

#include <cstdint>

// Scheduler initialisation, in the order it calls them.
void InitTaskPoolSet();
void InitTaskLists();
void InitLoadFigures();
void SetLoadCalcPeriod(int32_t period);
void ResetTimeCriticalState();

// On the scheduler thread with the scheduler mutex held.
void DispatchPass();
void ReducedPass();
// The reduced path of Preempt (scheduler.cpp).
void RunReducedPath();
bool RegisteredOpListEmpty();
// The sum of the delay-list deltas up to the first application task; a day when there is none.
int32_t ExpectedApplicationDelay();

// The time-critical task's share of the load calculation: takes and clears its execution sum and run
// count; returns false when no time-critical task is active.
bool TakeTimeCriticalLoad(int32_t* sum, int32_t* count, int32_t* interval);
// Whether an entry of the scheduler holds the processor (the time-critical run then counts elsewhere).
bool SchedulerEntryHoldsProcessor();
// The current period as the dispatcher sets it when an entry gets the processor.
void SetCurrentPeriod(int32_t period);
// The time-critical thread's interval for the length of its run: Replace returns a mark for Restore,
// which gives back the replaced value only when nobody has set the period since.
uint32_t ReplaceCurrentPeriod(int32_t period, int32_t* replaced);
void RestoreCurrentPeriod(uint32_t mark, int32_t replaced);

// The clock of the dispatch (millisecond of the day and day number); null gives back the system
// layer's clock. For tests, which step it by hand.
using DispatchClock = uint32_t (*)(uint32_t* day);
void SetDispatchClock(DispatchClock clock);

struct TaskDispatchHooks;
const TaskDispatchHooks& TaskDispatchHooksRef();
