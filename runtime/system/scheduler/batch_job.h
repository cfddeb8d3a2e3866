#pragma once
// Batch jobs of the controller system layer: a queue of small jobs that run one after the other on a
// thread of idle priority, whenever no other thread of the process needs the processor. Queueing may be
// done from any thread.

#include <cstdint>

// Module initialisation of the system services: the fatal hook of the operating-system layer, the
// clock, the timer resolution (logged) and the batch-job queue with its thread.
void InitSystemServices();

// The record that travels through the queue: the entry function and its four arguments, 20 bytes.
using BatchJobEntry = bool (*)(uint32_t argument1, uint32_t argument2, uint32_t argument3,
                               uint32_t argument4);
struct BatchJobRecord {
    BatchJobEntry entry;
    uint32_t arguments[4];
};

// Jobs of the queue functions below: called with one or two 32-bit arguments.
using BatchJobFunction1 = void (*)(uint32_t argument);
using BatchJobFunction2 = void (*)(uint32_t argument1, uint32_t argument2);

// True when the job is queued; a job that cannot be queued is logged.
bool QueueBatchJob2(BatchJobFunction2 function, uint32_t argument1, uint32_t argument2);
bool QueueBatchJob1(BatchJobFunction1 function, uint32_t argument);
bool QueueBatchJob0(BatchJobFunction1 function);
// Any entry function with its arguments; an entry that returns false is logged by the batch-job thread.
bool QueueBatchJob(BatchJobEntry entry, uint32_t argument1, uint32_t argument2, uint32_t argument3,
                   uint32_t argument4);

// The timer resolution in milliseconds that InitSystemServices reports: the larger of the system's
// finest timer period and 1, capped at its coarsest.
uint32_t TimerResolutionMs();
