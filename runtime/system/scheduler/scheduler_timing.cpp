// Timing figures of the scheduler: the cost of a scheduling point, of the mutex hand-over between the
// main thread and the scheduler thread, and the start jitter of a 10 ms periodic task. A plain
// executable (not a test): run it and read the figures.

#include "runtime/base/heap.h"
#include "runtime/base/pstring.h"
#include "runtime/system/scheduler/scheduler.h"
#include "runtime/system/scheduler/scheduler_state.h"
#include "runtime/system/scheduler/subsystem_poll.h"
#include "runtime/system/scheduler/task_dispatch.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

class TimingTask : public SchedulerTask {
public:
    TimingTask() { SetElemType(this, vSCIOSchedulerTask); }
    void Execute(int32_t, int32_t* status) override {
        starts.push_back(Clock::now());
        ran = true;
        *status = 0;
    }
    std::vector<Clock::time_point> starts;
    std::atomic<bool> ran{false};
};

struct Stats {
    double mean, sd, min, max, p99;
};

Stats Summarise(std::vector<double> values) {
    Stats s{};
    if (values.empty()) {
        return s;
    }
    double sum = 0;
    for (double v : values) {
        sum += v;
    }
    s.mean = sum / values.size();
    double sq = 0;
    for (double v : values) {
        sq += (v - s.mean) * (v - s.mean);
    }
    s.sd = std::sqrt(sq / values.size());
    std::sort(values.begin(), values.end());
    s.min = values.front();
    s.max = values.back();
    s.p99 = values[std::min(values.size() - 1, static_cast<size_t>(values.size() * 0.99))];
    return s;
}

void Print(const char* what, const Stats& s, const char* unit) {
    std::printf("%-44s mean %9.2f  sd %8.2f  min %9.2f  p99 %9.2f  max %9.2f %s\n", what, s.mean, s.sd, s.min,
                s.p99, s.max, unit);
}

} // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 3;
    InitHeap();
    InitStrings();
    InitSubsystemLayer();
    InitScheduler();
    DisableSubsystemPolling(false);
    std::printf(
        "Scheduler timing (%d s of 10 ms task); under user-mode emulation the figures are pessimistic\n",
        seconds);

    // 1. A scheduling point without a switch request: the hot path.
    {
        constexpr int kCalls = 1000000;
        StopSchedTimer();
        const auto start = Clock::now();
        for (int i = 0; i < kCalls; ++i) {
            SchedulingPoint();
        }
        std::printf("%-44s %9.4f us\n", "scheduling point, no switch requested",
                    Micros(Clock::now() - start) / kCalls);
        SetSchedTimer(Sched().currentFlag.load(), 0);
    }

    // 2. Taking and releasing the mutex on the owning thread (recursive take).
    {
        constexpr int kCalls = 200000;
        const auto start = Clock::now();
        for (int i = 0; i < kCalls; ++i) {
            SchedMutexLock();
            SchedMutexUnlock();
        }
        std::printf("%-44s %9.4f us\n", "recursive lock and unlock, owner",
                    Micros(Clock::now() - start) / kCalls);
    }

    // 3. Hand-over: a switch request, the main thread's scheduling point gives the mutex to the scheduler
    // thread, which runs a one-shot task and gives it back.
    {
        constexpr int kRounds = 2000;
        std::vector<double> roundTrip;
        std::vector<double> toTask;
        auto* task = new TimingTask;
        for (int i = 0; i < kRounds; ++i) {
            task->ran = false;
            task->starts.clear();
            const auto start = Clock::now();
            RegisterObjOp(task, 1, 5, 0, false, 1000, false, false, 0);
            while (!task->ran.load()) {
                SchedulingPoint();
            }
            roundTrip.push_back(Micros(Clock::now() - start));
            toTask.push_back(Micros(task->starts[0] - start));
        }
        delete task;
        Print("hand-over: request to task start", Summarise(toTask), "us");
        Print("hand-over: request to mutex back on main", Summarise(roundTrip), "us");
    }

    // 4. A 10 ms periodic task while the main thread works in its loop (scheduling points, and 1 ms
    // pauses without the mutex as a message loop would wait).
    {
        auto* task = new TimingTask;
        task->starts.reserve(static_cast<size_t>(seconds) * 200);
        RegisterObjOp(task, 1, 5, 0, true, 10, false, false, 0);
        const auto end = Clock::now() + std::chrono::seconds(seconds);
        while (Clock::now() < end) {
            ServiceScheduler();
            const bool released = UnlockIfOwner();
            usleep(1000);
            LockIf(released);
        }
        RemoveObjOp(task, 1);
        std::vector<double> periods;
        for (size_t i = 3; i < task->starts.size(); ++i) {
            periods.push_back(
                std::chrono::duration<double, std::milli>(task->starts[i] - task->starts[i - 1]).count());
        }
        std::vector<double> jitter;
        for (double p : periods) {
            jitter.push_back(std::fabs(p - 10.0));
        }
        std::printf("%-44s %zu runs in %d s\n", "10 ms periodic task", task->starts.size(), seconds);
        Print("10 ms task: period", Summarise(periods), "ms");
        Print("10 ms task: |period - 10 ms|", Summarise(jitter), "ms");
        delete task;
    }
    std::fflush(stdout);
    std::_Exit(0); // the scheduler threads run until the process ends
}
