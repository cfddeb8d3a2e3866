#pragma once
// The long-job queue: long application operations (create, delete, start, download, upload) that the
// online client and the runtime emulation hand to the subsystem poll, one job per poll, retried until
// done.

#include <cstdint>

// A queued job (heap element vLongJob).
struct LongJob {
    int32_t kind;
    void* object;
    uint8_t firstAttempt;
    uint32_t noteDay; // last download progress note
    uint32_t noteMs;
    uint32_t attemptDay; // last attempt
    uint32_t attemptMs;
};

// The work of the jobs belongs to the online client and the runtime emulation; each returns true when
// the job must be repeated. An empty hook finishes its job.
struct LongJobHooks {
    bool (*downloadStep)(void* object) = nullptr;                       // kind 0: true when complete
    bool (*applicationOperation)(int32_t kind, void* object) = nullptr; // kinds 1, 2, 17, 23
    void (*notePendingObjects)(void* object) = nullptr;
    bool (*createApplication)(void* object) = nullptr;      // kind 3
    bool (*deleteApplication)(void* object) = nullptr;      // kind 4
    bool (*deleteApplication2)(void* object) = nullptr;     // kind 24
    bool (*startApplication)(void* object) = nullptr;       // kind 5
    void (*stopCommunication)(void* object) = nullptr;      // kind 8
    bool (*communicationStopped)(void* object) = nullptr;   // kind 9
    bool (*uploadStep)(void* object) = nullptr;             // kind 10
    const char* (*applicationName)(void* object) = nullptr; // 32 characters, blank-padded
    int32_t (*emulationBusy)() = nullptr;
};
void SetLongJobHooks(const LongJobHooks& hooks);

void InitLongJobs();
// Any thread. False when no record was free (nothing queued).
bool QueueLongJob(void* object, int32_t kind);
// The long-job step of the poll table.
bool ProcessLongJobs();
int32_t LongJobMinRetryDelay();
int32_t LongJobCount();
