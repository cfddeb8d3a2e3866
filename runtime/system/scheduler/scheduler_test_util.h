#pragma once
// Test support for the controller system layer: one running scheduler per test process (the test's
// main thread is its main thread), a pump that gives the scheduler its turns, a watchdog that turns a
// hang into a failure, and a scheduled test task.

#include "runtime/base/heap.h"
#include "runtime/base/pstring.h"
#include "runtime/system/scheduler/scheduler.h"
#include "runtime/system/scheduler/scheduler_state.h"
#include "runtime/system/scheduler/subsystem_poll.h"
#include "runtime/system/scheduler/task_dispatch.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

namespace schedtest {

// Starts the scheduler once; later calls only check that the calling thread is its main thread.
inline void EnsureSchedulerRunning() {
    static bool started = false;
    if (!started) {
        started = true;
        InitHeap();
        InitStrings();
        InitSubsystemLayer();
        InitScheduler();
        DisableSubsystemPolling(false);
    }
}

// Ends the process when a test runs longer than the limit: a hang must fail, not stall the run.
class Watchdog {
public:
    explicit Watchdog(int seconds)
        : thread_([this, seconds] {
              std::unique_lock<std::mutex> lock(m_);
              if (!cv_.wait_for(lock, std::chrono::seconds(seconds), [this] { return done_; })) {
                  std::fprintf(stderr, "watchdog: test hung for %d s\n", seconds);
                  std::fflush(nullptr);
                  _exit(97);
              }
          }) {}
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> lock(m_);
            done_ = true;
        }
        cv_.notify_all();
        thread_.join();
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool done_ = false;
    std::thread thread_;
};

using Clock = std::chrono::steady_clock;

// The main thread's side: scheduling points, with short pauses without the mutex, until the
// condition holds or the time is up. True when the condition came true.
inline bool PumpUntil(const std::function<bool()>& done, int timeoutMs, bool pauseUnlocked = true) {
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < end) {
        ServiceScheduler();
        if (done()) {
            return true;
        }
        if (pauseUnlocked) {
            const bool released = UnlockIfOwner();
            usleep(500);
            LockIf(released);
        }
    }
    return done();
}

// Pumps for a fixed time.
inline void PumpFor(int ms) {
    PumpUntil([] { return false; }, ms);
}

// A scheduled object (vSCIOSchedulerTask) that records its runs.
class RecordingTask : public SchedulerTask {
public:
    explicit RecordingTask(std::function<void(int32_t)> body = nullptr) : body_(std::move(body)) {
        SetElemType(this, vSCIOSchedulerTask);
    }
    void Execute(int32_t operation, int32_t* status) override {
        {
            std::lock_guard<std::mutex> lock(m_);
            runs_.push_back({operation, Clock::now(), CurrentThreadIdent()});
        }
        if (body_) {
            body_(operation);
        }
        *status = 0;
    }
    struct Run {
        int32_t operation;
        Clock::time_point at;
        uint32_t thread;
    };
    std::vector<Run> Runs() {
        std::lock_guard<std::mutex> lock(m_);
        return runs_;
    }
    int Count(int32_t operation) {
        std::lock_guard<std::mutex> lock(m_);
        int n = 0;
        for (const Run& r : runs_) {
            n += r.operation == operation ? 1 : 0;
        }
        return n;
    }

private:
    std::mutex m_;
    std::vector<Run> runs_;
    std::function<void(int32_t)> body_;
};

} // namespace schedtest
