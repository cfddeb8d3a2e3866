#include "runtime/system/scheduler/task_dispatch.h"

#include "runtime/system/scheduler/scheduler_test_util.h"
#include "runtime/system/scheduler/task_dispatch_internal.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

using namespace schedtest;

namespace {

// Removes a task's entry and frees it at the end of a test.
struct TaskGuard {
    RecordingTask* task;
    int32_t operation;
    ~TaskGuard() {
        RemoveObjOp(task, operation);
        delete task;
    }
};

class TaskDispatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureSchedulerRunning();
        SetTaskDispatchHooks(TaskDispatchHooks{});
    }
    void TearDown() override {
        SetTaskDispatchHooks(TaskDispatchHooks{});
        SetReducedMode(false);
        EXPECT_TRUE(IsSchedMutexOwner());
    }
    Watchdog watchdog_{60};
};

TEST(TaskDispatchArithmetic, AlignedDelay) {
    struct Case {
        int32_t interval, offset;
        uint32_t day, now;
        int32_t expected;
    };
    const Case cases[] = {
        {100, 0, 0, 500, 100},   // on the phase: a whole interval
        {100, 0, 0, 525, 75},    // to the next multiple
        {100, 30, 0, 525, 105},  // 5 ms is below 10: one more interval
        {100, 30, 0, 510, 20},   // offset ahead of the position
        {100, 30, 0, 560, 70},   // offset behind the position
        {100, 130, 0, 500, 30},  // offset beyond the interval counts modulo
        {7, 0, 1, 0, 13},        // a day is 1 mod 7: 6 ms, below 10, so one interval more
        {70000, 0, 3, 0, 10000}, // three days are 60000 mod 70000
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AlignedDelayAt(c.interval, c.offset, c.day, c.now), c.expected)
            << c.interval << "/" << c.offset << " day " << c.day << " now " << c.now;
    }
}

TEST(TaskDispatchArithmetic, PercentOfAvoidsOverflow) {
    EXPECT_EQ(PercentOf(200, 70), 140);
    EXPECT_EQ(PercentOf(15, 33), 4);
    EXPECT_EQ(PercentOf(86400000, 70), 60480000);
    EXPECT_EQ(PercentOf(21474836, 100), 21474836);
}

// The balancing multiplies the scale by load / limit each period: a scale raised to an entry's large
// requirement, or grown over a few busy periods, must not overflow.
TEST(TaskDispatchArithmetic, BalancedScaleStaysWithin32Bits) {
    struct Case {
        int32_t scale, load, limit, expected;
    };
    const Case cases[] = {
        {1024, 60, 30, 2048},
        {2048, 15, 30, 1024},
        {1024000000, 100, 1, INT32_MAX},
        {INT32_MAX, 100, 30, INT32_MAX},
        {INT32_MAX, 15, 30, INT32_MAX / 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BalancedScale(c.scale, c.load, c.limit), c.expected)
            << c.scale << " x " << c.load << " / " << c.limit;
    }
}

TEST_F(TaskDispatchTest, RegistrationRefusesBadIntervalAndOffset) {
    std::unique_ptr<RecordingTask> task(new RecordingTask);
    EXPECT_EQ(RegisterObjOp(task.get(), 1, 5, 0, true, 0, false, false, 0), 1);
    EXPECT_EQ(RegisterObjOp(task.get(), 1, 5, -1, true, 10, false, false, 0), 1);
    EXPECT_EQ(FindObjOp(task.get(), 1), nullptr);
    EXPECT_EQ(RemoveObjOp(task.get(), 1), 4);
}

TEST_F(TaskDispatchTest, NewEntryRunsAtOnceAtRaisedPriorityThenAtItsOwn) {
    auto* task = new RecordingTask;
    TaskGuard guard{task, 1};
    ASSERT_EQ(RegisterObjOp(task, 1, 7, 0, true, 50, false, false, 0), 0);
    ObjOpControlBlock* e = FindObjOp(task, 1);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->effectivePriority, 48);
    EXPECT_EQ(e->state, 2u);
    ASSERT_TRUE(PumpUntil([&] { return task->Count(1) >= 1; }, 5000));
    ASSERT_TRUE(PumpUntil([&] { return FindObjOp(task, 1)->running == 0; }, 5000));
    EXPECT_EQ(FindObjOp(task, 1)->effectivePriority, 7);
}

// Entries due together run by priority; at equal priority the shorter interval first.
TEST_F(TaskDispatchTest, DueEntriesRunInPriorityThenIntervalOrder) {
    std::vector<int> order;
    std::mutex m;
    auto make = [&](int id) {
        return new RecordingTask([&, id](int32_t) {
            std::lock_guard<std::mutex> lock(m);
            order.push_back(id);
        });
    };
    std::unique_ptr<RecordingTask> a(make(1)), b(make(2)), c(make(3)), d(make(4));
    // Registered while the main thread holds the mutex: all four are due before the first pass.
    ASSERT_EQ(RegisterObjOp(a.get(), 1, 20, 0, false, 100, false, false, 0), 0);
    ASSERT_EQ(RegisterObjOp(b.get(), 1, 10, 0, false, 500, false, false, 0), 0);
    ASSERT_EQ(RegisterObjOp(c.get(), 1, 20, 0, false, 50, false, false, 0), 0);
    ASSERT_EQ(RegisterObjOp(d.get(), 1, 10, 0, false, 200, false, false, 0), 0);
    ASSERT_TRUE(PumpUntil(
        [&] {
            std::lock_guard<std::mutex> lock(m);
            return order.size() == 4;
        },
        5000));
    EXPECT_THAT(order, ::testing::ElementsAre(4, 2, 3, 1));
}

// A 10 ms periodic entry keeps its period (phase-aligned starts) while the main thread works and
// passes scheduling points.
TEST_F(TaskDispatchTest, PeriodicEntryRunsAtItsPeriod) {
    auto* task = new RecordingTask;
    TaskGuard guard{task, 1};
    ASSERT_EQ(RegisterObjOp(task, 1, 5, 0, true, 10, false, false, 0), 0);
    ASSERT_TRUE(PumpUntil([&] { return task->Count(1) >= 41; }, 10000));
    const auto runs = task->Runs();
    // Leave out the first run (at registration) and the alignment step after it.
    const double span = std::chrono::duration<double, std::milli>(runs[40].at - runs[2].at).count();
    const double mean = span / 38.0;
    EXPECT_GT(mean, 8.5);
    EXPECT_LT(mean, 16.0) << "under emulation the figures are pessimistic, but the period must hold";
    for (const auto& run : runs) {
        EXPECT_EQ(run.thread, gSchedThreads.schedulerThread.load());
    }
    ObjOpControlBlock* e = FindObjOp(task, 1);
    EXPECT_EQ(e->state, 0u);
    EXPECT_EQ(e->interval, 10);
}

// An application task that runs longer than its interval is an overrun; beyond the overrun factor (5
// here) a fatal overrun, which with overrun action 3 performs operation 157.
TEST_F(TaskDispatchTest, OverrunsAreDetected) {
    std::atomic<int> longRunMs{0}; // the next run takes this long, once
    auto* task = new RecordingTask([&](int32_t op) {
        const int ms = op == kObjOpApplicationTask ? longRunMs.exchange(0) : 0;
        if (ms > 0) {
            usleep(static_cast<useconds_t>(ms * 1000));
        }
    });
    TaskGuard guard{task, kObjOpApplicationTask};
    TaskDispatchHooks hooks;
    hooks.taskName = [](void*) { return "SlowTask"; };
    hooks.overrunFactor = [] { return 5; };
    hooks.overrunAction = [] { return 3; };
    SetTaskDispatchHooks(hooks);
    auto runs = [&] { return task->Count(kObjOpApplicationTask); };

    ::testing::internal::CaptureStdout();
    ASSERT_EQ(RegisterObjOp(task, kObjOpApplicationTask, 5, 0, true, 20, false, false, 0), 0);
    ASSERT_TRUE(PumpUntil([&] { return runs() >= 3; }, 10000)); // past the first scans
    longRunMs = 45;                                             // above the interval, within five times of it
    int before = runs();
    ASSERT_TRUE(PumpUntil([&] { return runs() >= before + 2 && longRunMs.load() == 0; }, 10000));
    EXPECT_EQ(task->Count(kObjOpOverrunEnd), 0);
    longRunMs = 200; // beyond five times the interval
    ASSERT_TRUE(PumpUntil([&] { return task->Count(kObjOpOverrunEnd) >= 1; }, 10000));
    before = runs();
    ASSERT_TRUE(PumpUntil([&] { return runs() >= before + 2; }, 10000));
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_THAT(out, ::testing::HasSubstr("Overrun detected in task  SlowTask"));
    EXPECT_THAT(out, ::testing::HasSubstr("Fatal Overrun detected in task  SlowTask"));
}

TEST_F(TaskDispatchTest, RemovingEntries) {
    std::atomic<int32_t> removeInRun{-1};
    RecordingTask* self = nullptr;
    auto* task = new RecordingTask([&](int32_t) {
        if (removeInRun.load() == -1) {
            removeInRun = RemoveObjOp(self, 1);
        }
    });
    self = task;
    TaskGuard guard{task, 1};
    ASSERT_EQ(RegisterObjOp(task, 1, 5, 0, true, 20, false, false, 0), 0);
    ASSERT_TRUE(PumpUntil([&] { return removeInRun.load() != -1; }, 5000));
    EXPECT_EQ(removeInRun.load(), 3); // a running entry stays
    ASSERT_TRUE(PumpUntil([&] { return FindObjOp(task, 1)->running == 0; }, 5000));
    EXPECT_EQ(RemoveObjOp(task, 1), 0);
    const int runs = task->Count(1);
    PumpFor(100);
    EXPECT_EQ(task->Count(1), runs);
    EXPECT_EQ(RemoveObjOp(task, 1), 4);
}

// In reduced mode and while scheduling is halted only the operations registered for the reduced mode
// run, each at its own interval.
TEST_F(TaskDispatchTest, ReducedModeAndHaltRunOnlyRegisteredOperations) {
    for (const bool halt : {false, true}) {
        SCOPED_TRACE(halt ? "halted" : "reduced mode");
        auto* reduced = new RecordingTask;
        auto* normal = new RecordingTask;
        TaskGuard g1{reduced, 1};
        TaskGuard g2{normal, 1};
        ASSERT_EQ(RegisterObjOp(reduced, 1, 5, 0, true, 30, true, false, 0), 0);
        ASSERT_EQ(RegisterObjOp(normal, 1, 5, 0, true, 30, false, false, 0), 0);
        ASSERT_NE(FindReducedModeObjOp(reduced, 1), nullptr);
        EXPECT_EQ(FindReducedModeObjOp(normal, 1), nullptr);
        ASSERT_TRUE(PumpUntil([&] { return normal->Count(1) >= 2 && reduced->Count(1) >= 2; }, 5000));

        if (halt) {
            SetSchedulingHalted(true);
        } else {
            SetReducedMode(true);
        }
        PumpFor(50); // a pass that was under way ends
        const int normalRuns = normal->Count(1);
        const int reducedRuns = reduced->Count(1);
        PumpFor(400);
        EXPECT_LE(normal->Count(1), normalRuns + 1);
        EXPECT_GE(reduced->Count(1), reducedRuns + 4);
        EXPECT_LE(reduced->Count(1), reducedRuns + 20);
        if (halt) {
            SetSchedulingHalted(false);
        } else {
            SetReducedMode(false);
            SetSchedTimer(Sched().currentFlag.load(), 0);
        }
        ASSERT_TRUE(PumpUntil([&] { return normal->Count(1) >= normalRuns + 3; }, 5000));
    }
}

// An operation of the reduced mode that removes another entry: the removed one does not run in the
// same pass.
TEST_F(TaskDispatchTest, AnEntryRemovedDuringAReducedPassDoesNotRun) {
    std::atomic<int> removedRunsReduced{0};
    std::atomic<int32_t> removal{-1};
    RecordingTask* removed = new RecordingTask([&](int32_t) {
        if (IsReducedMode()) {
            ++removedRunsReduced;
        }
    });
    auto* remover = new RecordingTask([&](int32_t) {
        if (IsReducedMode() && removal.load() == -1) {
            removal = RemoveObjOp(removed, 1);
        }
    });
    TaskGuard g1{remover, 1};
    TaskGuard g2{removed, 1};
    // Registered together with one interval, so that both are due in the same reduced pass, the remover
    // first.
    ASSERT_EQ(RegisterObjOp(remover, 1, 5, 0, true, 30, true, false, 0), 0);
    ASSERT_EQ(RegisterObjOp(removed, 1, 5, 0, true, 30, true, false, 0), 0);
    ASSERT_TRUE(PumpUntil([&] { return remover->Count(1) >= 1 && removed->Count(1) >= 1; }, 5000));
    SetReducedMode(true);
    ASSERT_TRUE(PumpUntil([&] { return removal.load() != -1; }, 5000));
    PumpFor(100);
    SetReducedMode(false);
    SetSchedTimer(Sched().currentFlag.load(), 0);
    EXPECT_EQ(removal.load(), 0);
    EXPECT_EQ(removedRunsReduced.load(), 0);
    EXPECT_EQ(FindReducedModeObjOp(removed, 1), nullptr);
}

// The dispatch on a clock stepped by hand: a delayed entry is released exactly when its due time comes,
// not a millisecond later.
std::atomic<uint32_t> gStepClockMs{0};
std::atomic<uint32_t> gStepClockDay{0};
uint32_t StepClock(uint32_t* day) {
    if (day != nullptr) {
        *day = gStepClockDay.load();
    }
    return gStepClockMs.load();
}

TEST_F(TaskDispatchTest, ADelayedEntryIsReleasedAtExactlyItsDueTime) {
    uint32_t day = 0;
    gStepClockMs = SchedClockMs(&day);
    gStepClockDay = day;
    SetDispatchClock(&StepClock);
    struct ClockGuard {
        ~ClockGuard() {
            SetDispatchClock(nullptr);
            SetSchedTimer(Sched().currentFlag.load(), 0);
        }
    } clockGuard;
    auto* task = new RecordingTask;
    TaskGuard guard{task, 1};
    ASSERT_EQ(RegisterObjOp(task, 1, 5, 0, true, 100, false, false, 0), 0);
    // Its first run, at registration; then it waits in the delay list for its phase.
    ASSERT_TRUE(PumpUntil([&] { return task->Count(1) == 1 && FindObjOp(task, 1)->running == 0; }, 5000));
    const uint32_t due = FindObjOp(task, 1)->nextDue;
    ASSERT_GE(MsOfDayDiff(due, gStepClockMs.load()), 10);

    gStepClockMs = due - 1;
    SetSchedTimer(Sched().currentFlag.load(), 0);
    PumpFor(50);
    EXPECT_EQ(task->Count(1), 1) << "released before its due time";

    gStepClockMs = due;
    SetSchedTimer(Sched().currentFlag.load(), 0);
    EXPECT_TRUE(PumpUntil([&] { return task->Count(1) == 2; }, 2000)) << "not released at its due time";
}

// While the time-critical task runs, the current period is its interval; a period the dispatcher set
// meanwhile is not overwritten by the one the time-critical run had replaced.
TEST_F(TaskDispatchTest, TheTimeCriticalRunKeepsANewerCurrentPeriod) {
    static std::atomic<int> runs{0};
    static std::atomic<int32_t> periodInRun{0};
    runs = 0;
    TaskDispatchHooks hooks;
    hooks.runTimeCritical = [](void*) {
        if (runs.load() == 0) {
            periodInRun = GetCurrentPeriod();
            SetCurrentPeriod(777); // as the scheduler thread does when an entry starts
        }
        ++runs;
    };
    SetTaskDispatchHooks(hooks);
    // In reduced mode the dispatcher itself sets no period while this runs.
    SetReducedMode(true);
    SetCurrentPeriod(50);
    int object = 0;
    ASSERT_EQ(StartTimeCritical(&object, 10, false, 50), 0);
    const auto start = Clock::now();
    while (runs.load() < 3 && Clock::now() - start < std::chrono::seconds(10)) {
        usleep(1000);
    }
    EXPECT_EQ(StopTimeCritical(&object), 0);
    EXPECT_GE(runs.load(), 3);
    EXPECT_EQ(periodInRun.load(), 10);
    EXPECT_EQ(GetCurrentPeriod(), 777);
}

TEST_F(TaskDispatchTest, TimeCriticalTaskRunsOnItsOwnThreadAndAdaptsItsInterval) {
    static std::atomic<int> runs{0};
    static std::atomic<int> workMs{0};
    static std::atomic<uint32_t> thread{0};
    runs = 0;
    workMs = 0;
    TaskDispatchHooks hooks;
    hooks.runTimeCritical = [](void*) {
        thread = CurrentThreadIdent();
        ++runs;
        if (workMs.load() > 0) {
            usleep(static_cast<useconds_t>(workMs.load() * 1000));
        }
    };
    SetTaskDispatchHooks(hooks);
    int object = 0;
    EXPECT_EQ(StartTimeCritical(&object, 0, false, 50), 1);
    ASSERT_TRUE(IsTimeCriticalSupported());
    ASSERT_EQ(StartTimeCritical(&object, 10, false, 50), 0);
    EXPECT_FALSE(IsTimeCriticalSupported());
    EXPECT_EQ(StartTimeCritical(&object, 10, false, 50), 2);
    EXPECT_EQ(GetTimeCriticalInterval(&object), 10);
    EXPECT_EQ(GetTimeCriticalInterval(&runs), -1);

    // It runs without the scheduler mutex: the main thread keeps it throughout.
    const auto start = Clock::now();
    while (runs.load() < 20 && Clock::now() - start < std::chrono::seconds(10)) {
        usleep(1000);
    }
    EXPECT_GE(runs.load(), 20);
    EXPECT_NE(thread.load(), CurrentThreadIdent());
    EXPECT_NE(thread.load(), gSchedThreads.schedulerThread.load());

    // 60 % of the interval five times in a row: the interval becomes 2 x execution + 1.
    workMs = 6;
    while (!IsTimeCriticalIntervalAdapted(&object) && Clock::now() - start < std::chrono::seconds(20)) {
        usleep(1000);
    }
    EXPECT_TRUE(IsTimeCriticalIntervalAdapted(&object));
    EXPECT_GE(GetTimeCriticalInterval(&object), 13);
    workMs = 0;

    EXPECT_EQ(SetTimeCriticalInterval(&object, 5), 0);
    EXPECT_FALSE(IsTimeCriticalIntervalAdapted(&object));
    EXPECT_EQ(SetTimeCriticalInterval(&object, 5), 1);
    EXPECT_EQ(StopTimeCritical(&runs), 5);
    EXPECT_EQ(StopTimeCritical(&object), 0);
    EXPECT_EQ(StopTimeCritical(&object), 5);
    const int after = runs.load();
    usleep(50000);
    EXPECT_EQ(runs.load(), after);
    EXPECT_TRUE(IsTimeCriticalSupported());
}

TEST_F(TaskDispatchTest, TaskStatusAndStatisticsOfTheCurrentEntry) {
    CurrentTaskStatus status{};
    std::atomic<bool> seen{false};
    auto* task = new RecordingTask([&](int32_t) {
        if (!seen.load()) { // the first run only: later runs are no longer first scans
            GetCurrentTaskStatus(&status);
            seen = true;
        }
    });
    TaskGuard guard{task, 1};
    ASSERT_EQ(RegisterObjOp(task, 1, 5, 7, true, 40, false, false, 0), 0);
    ASSERT_TRUE(PumpUntil([&] { return seen.load(); }, 5000));
    // First scan (state 2): no periods, both offsets are the configured one.
    EXPECT_EQ(status.actualPeriod, 0);
    EXPECT_EQ(status.actualOffset, 7);
    EXPECT_EQ(status.maxActualOffset, 7);
    EXPECT_EQ(GetTaskSlack(task), 40);
    EXPECT_EQ(GetTaskSlack(&status), kNoTaskSlack);
    bool handled = false;
    EXPECT_EQ(QueryOperationStatistics(99, &handled), 0);
    EXPECT_TRUE(handled);
    QueryOperationStatistics(5, &handled);
    EXPECT_FALSE(handled);
}

} // namespace
