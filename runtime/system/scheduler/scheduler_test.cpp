#include "runtime/system/scheduler/scheduler.h"

#include "runtime/base/error_handler.h"
#include "runtime/base/list.h"
#include "runtime/system/objects/object_operation.h"
#include "runtime/system/scheduler/scheduler_test_util.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

using namespace schedtest;

namespace {

class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureSchedulerRunning();
        ASSERT_TRUE(IsSchedMutexOwner()) << "the main thread keeps the scheduler mutex between tests";
    }
    void TearDown() override { ASSERT_TRUE(IsSchedMutexOwner()); }
    Watchdog watchdog_{60};
};

TEST_F(SchedulerTest, MainThreadOwnsTheMutexAndTheHelpersRememberWhatTheyTook) {
    EXPECT_TRUE(IsMainThread(&gSchedThreads));
    EXPECT_FALSE(LockIfNotOwner()); // already the owner: nothing taken
    EXPECT_TRUE(UnlockIfOwner());
    EXPECT_FALSE(IsSchedMutexOwner());
    EXPECT_FALSE(UnlockIfOwner());
    EXPECT_TRUE(LockIfNotOwner());
    EXPECT_TRUE(IsSchedMutexOwner());

    // Recursive takes need as many releases.
    SchedMutexLock();
    SchedMutexLock();
    SchedMutexUnlock();
    SchedMutexUnlock();
    EXPECT_TRUE(IsSchedMutexOwner());

    bool otherOwns = true;
    std::thread([&] { otherOwns = IsSchedMutexOwner(); }).join();
    EXPECT_FALSE(otherOwns);
}

// A worker that needs the mutex gets it only while the main thread has let it go.
TEST_F(SchedulerTest, WorkerThreadsAreSerialisedWithTheMainThread) {
    std::atomic<int> inside{0};
    std::atomic<int> maxInside{0};
    std::atomic<int> done{0};
    auto critical = [&] {
        const int now = ++inside;
        int seen = maxInside.load();
        while (now > seen && !maxInside.compare_exchange_weak(seen, now)) {
        }
        usleep(100);
        --inside;
    };
    std::vector<std::thread> workers;
    for (int w = 0; w < 3; ++w) {
        workers.emplace_back([&] {
            for (int i = 0; i < 30; ++i) {
                SchedMutexLock();
                critical();
                SchedMutexUnlock();
            }
            ++done;
        });
    }
    // The main thread works with the mutex held and lets go only at its pauses.
    EXPECT_TRUE(PumpUntil(
        [&] {
            critical();
            return done.load() == 3;
        },
        20000));
    for (std::thread& t : workers) {
        t.join();
    }
    EXPECT_EQ(maxInside.load(), 1);
}

// The subsystem critical section comes before the scheduler mutex: the main thread (holding the mutex)
// and a worker (holding the section, wanting the mutex) must both get through.
TEST_F(SchedulerTest, LockOrderSubsystemSectionBeforeSchedulerMutex) {
    for (int round = 0; round < 20; ++round) {
        std::atomic<bool> workerHasSection{false};
        std::atomic<bool> workerHadMutex{false};
        std::thread worker([&] {
            EnterSubsystemCriticalSection();
            workerHasSection = true;
            SchedMutexLock();
            usleep(200);
            SchedMutexUnlock();
            workerHadMutex = true;
            ExitSubsystemCriticalSection();
        });
        while (!workerHasSection.load()) {
            usleep(50);
        }
        EnterSubsystemCriticalSection(); // gives the mutex up while it waits for the section
        EXPECT_TRUE(IsSchedMutexOwner());
        EXPECT_TRUE(workerHadMutex.load());
        ExitSubsystemCriticalSection();
        worker.join();
    }
}

// A switch request makes the main thread hand the mutex to the scheduler thread at its next scheduling
// point; the dispatch pass runs there and the main thread gets the mutex back.
TEST_F(SchedulerTest, SchedulingPointHandsTheMutexToTheSchedulerThread) {
    for (int round = 0; round < 10; ++round) {
        auto* task = new RecordingTask;
        ASSERT_EQ(RegisterObjOp(task, 1, 5, 0, false, 1000, false, false, 0), 0);
        // Only scheduling points, no pauses: the hand-over happens inside CheckPreemption.
        const bool ran = PumpUntil([&] { return task->Count(1) == 1; }, 5000, false);
        ASSERT_TRUE(ran);
        EXPECT_EQ(task->Runs()[0].thread, gSchedThreads.schedulerThread.load());
        EXPECT_TRUE(IsSchedMutexOwner());
        EXPECT_EQ(RemoveObjOp(task, 1), 4); // a one-shot entry is gone after its run
        delete task;
    }
}

TEST_F(SchedulerTest, RecursiveTakesAreTracedEvery50000) {
    SchedulerState& s = Sched();
    s.recursiveTakes = 0;
    ::testing::internal::CaptureStdout();
    for (int i = 0; i < 100000; ++i) {
        SchedMutexLock();
    }
    for (int i = 0; i < 100000; ++i) {
        SchedMutexUnlock();
    }
    const std::string out = ::testing::internal::GetCapturedStdout();
    size_t lines = 0;
    for (size_t at = out.find("Recursive Sched Mutex tid="); at != std::string::npos;
         at = out.find("Recursive Sched Mutex tid=", at + 1)) {
        ++lines;
    }
    EXPECT_EQ(lines, 2u);
    EXPECT_TRUE(IsSchedMutexOwner());
}

TEST_F(SchedulerTest, SetSchedTimerArmsOneShotTimerOrRequestsAtOnce) {
    SchedulerState& s = Sched();
    SchedFlag flag{0};

    SetSchedTimer(&flag, 0);
    EXPECT_EQ(s.switchRequested.load(), 1);
    EXPECT_EQ(s.armingTime.load(), 0u);
    EXPECT_EQ(s.timerId, 0u);

    const auto start = Clock::now();
    SetSchedTimer(&flag, 30);
    EXPECT_EQ(s.switchRequested.load(), 0);
    EXPECT_EQ(flag.load(), 0);
    EXPECT_NE(s.timerId, 0u);
    while (flag.load() == 0 && Clock::now() - start < std::chrono::seconds(5)) {
        usleep(200);
    }
    EXPECT_EQ(flag.load(), 1);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(29));

    // A delay below the timer resolution requests at once and starts no timer.
    flag = 0;
    const uint32_t resolution = s.resolution;
    s.resolution = 10;
    SetSchedTimer(&flag, 5);
    EXPECT_EQ(flag.load(), 1);
    EXPECT_EQ(s.timerId, 0u);
    s.resolution = resolution;

    // Killing a timer before it runs out leaves its flag alone.
    // (A long delay: a loaded machine must not let the timer run out before the kill.)
    flag = 0;
    SetSchedTimer(&flag, 5000);
    StopSchedTimer();
    usleep(60000);
    EXPECT_EQ(flag.load(), 0);
    EXPECT_EQ(s.switchRequested.load(), 0);

    SetSchedTimer(s.currentFlag.load(), 0); // give the dispatcher its timer back
}

TEST_F(SchedulerTest, ServiceSchedulerOnForeignThreadLeavesThePollRequestPending) {
    SchedulerState& s = Sched();
    s.pollRequested = 1;
    std::thread([] { ServiceScheduler(); }).join();
    EXPECT_EQ(s.pollRequested.load(), 1);
    ServiceScheduler();
    EXPECT_EQ(s.pollRequested.load(), 0);
}

std::atomic<int> gTcpPolls{0};
bool CountingTcpPoll() {
    ++gTcpPolls;
    return false;
}

// extra = intervals missed - 1, at most 5: one full poll and that many short polls; while scheduling
// is halted the full poll only.
TEST_F(SchedulerTest, MissedPollIntervalsAddShortPolls) {
    struct Case {
        int intervalsMissed;
        int expectedTcpPolls;
        bool halted = false;
    };
    SchedulerState& s = Sched();
    SetTcpPoll(&CountingTcpPoll);
    // The longest interval, and half an interval to spare for a hand-over on the way.
    const int32_t interval = *s.settings.pollingInterval;
    *s.settings.pollingInterval = 100;
    for (const Case& c : {Case{3, 3}, Case{20, 6}, Case{1, 1}, Case{3, 1, true}, Case{20, 1, true}}) {
        gTcpPolls = 0;
        if (c.halted) {
            SetSchedulingHalted(true);
        }
        s.lastPollEnd = SchedTickMs() - static_cast<uint32_t>(c.intervalsMissed * 100 + 50);
        s.pollRequested = 1;
        ServiceScheduler();
        if (c.halted) {
            SetSchedulingHalted(false);
        }
        EXPECT_EQ(gTcpPolls.load(), c.expectedTcpPolls)
            << c.intervalsMissed << " intervals missed" << (c.halted ? ", halted" : "");
    }
    *s.settings.pollingInterval = interval;
    SetTcpPoll(nullptr);
}

TEST_F(SchedulerTest, BackgroundLevelsHandOverOnlyAtTheOutermostLevel) {
    SchedulerState& s = Sched();
    BGSContext outer, inner;
    BGSBeginLevel(&outer);
    EXPECT_EQ(outer.magic, kBGSMagic);
    EXPECT_EQ(outer.level, 1);
    EXPECT_TRUE(IsBackgroundActive());
    EXPECT_FALSE(IsSchedMutexOwner());

    BGSBeginLevel(&inner);
    EXPECT_EQ(inner.level, 2);
    BGSEndLevel(&inner);
    EXPECT_FALSE(IsSchedMutexOwner());
    EXPECT_EQ(s.level, 1);

    // While the level is open the background-scheduler thread performs the polls.
    SetTcpPoll(&CountingTcpPoll);
    gTcpPolls = 0;
    s.pollRequested = 1;
    const auto start = Clock::now();
    while (gTcpPolls.load() == 0 && Clock::now() - start < std::chrono::seconds(10)) {
        usleep(1000);
    }
    EXPECT_GT(gTcpPolls.load(), 0);

    // A context with a wrong magic number closes nothing.
    BGSContext bad = outer;
    bad.magic = 1234;
    BGSEndLevel(&bad);
    EXPECT_EQ(s.level, 1);
    EXPECT_FALSE(IsSchedMutexOwner());

    BGSEndLevel(&outer);
    SetTcpPoll(nullptr);
    EXPECT_EQ(s.level, 0);
    EXPECT_TRUE(IsSchedMutexOwner());
    EXPECT_FALSE(IsBackgroundActive());
    EXPECT_EQ(outer.magic, 0);
}

// Holds the background thread inside its pass until the main thread has begun to close the level.
std::atomic<bool> gPollEntered{false};
bool SlowTcpPoll() {
    gPollEntered = true;
    usleep(200 * 1000);
    return true;
}

// With the scheduler timer armed an hour ahead the background thread has nothing to do for an hour;
// closing the level must not wait for that, however the close meets the thread's pass.
TEST_F(SchedulerTest, ClosingALevelDoesNotWaitForAFarTimer) {
    SchedulerState& s = Sched();
    SetTcpPoll(&SlowTcpPoll);
    for (int round = 0; round < 3; ++round) {
        BGSContext level;
        BGSBeginLevel(&level);
        SetSchedTimer(s.currentFlag.load(), 3600 * 1000);
        if (round == 0) {
            // Close while the thread is busy in a poll, before it goes to sleep.
            gPollEntered = false;
            s.pollRequested = 1;
            WakeSchedulerThread();
            const auto start = Clock::now();
            while (!gPollEntered.load() && Clock::now() - start < std::chrono::seconds(10)) {
                usleep(1000);
            }
            ASSERT_TRUE(gPollEntered.load());
        } else {
            // Close while the thread sleeps, or just as it goes to sleep.
            usleep(round == 1 ? 50 * 1000 : 0);
        }
        // Should the close hang, this re-arms the timer after a while, so that the test fails instead.
        std::atomic<bool> closed{false};
        std::thread rescue([&] {
            const auto start = Clock::now();
            while (!closed.load() && Clock::now() - start < std::chrono::seconds(5)) {
                usleep(1000);
            }
            if (!closed.load()) {
                WakeSchedulerThread();
                SetSchedTimer(s.currentFlag.load(), 0);
            }
        });
        const auto start = Clock::now();
        BGSEndLevel(&level);
        const auto took = Clock::now() - start;
        closed = true;
        rescue.join();
        EXPECT_LT(took, std::chrono::seconds(1)) << "round " << round;
        EXPECT_TRUE(IsSchedMutexOwner());
        EXPECT_EQ(s.level, 0);
    }
    SetTcpPoll(nullptr);
    // Let the dispatch arm the timer for the tasks again.
    SetSchedTimer(s.currentFlag.load(), 0);
}

TEST_F(SchedulerTest, QuotaWaitReleasesTheMutexAndAFalseHookSkipsIt) {
    static std::atomic<bool> throttle{true};
    static std::atomic<int> calls{0};
    static bool registered = false;
    if (!registered) {
        registered = true;
        RegisterQuotaHook([] {
            ++calls;
            return throttle.load();
        });
    }
    calls = 0;
    throttle = false;
    CpuQuotaWait();
    EXPECT_EQ(calls.load(), 1);

    // The main thread works flat out and passes no scheduling point but the quota step: a worker waiting
    // for the mutex gets it only there. The lowest quota makes the step wait even when a loaded machine
    // gives this process only a small share of the processor.
    throttle = true;
    SchedulerState& state = Sched();
    const SchedulerHooks savedHooks = state.hooks;
    const int32_t savedQuota = *state.settings.cpuTimeQuota;
    state.hooks.emulationStateWord = [] { return int32_t{1}; };
    *state.settings.cpuTimeQuota = 5;
    std::atomic<bool> workerHadMutex{false};
    std::thread worker([&] {
        SchedMutexLock();
        workerHadMutex = true;
        SchedMutexUnlock();
    });
    const auto end = Clock::now() + std::chrono::seconds(10);
    int steps = 0;
    while (!workerHadMutex.load() && Clock::now() < end) {
        const auto busyUntil = Clock::now() + std::chrono::milliseconds(20);
        while (Clock::now() < busyUntil) {
        }
        CpuQuotaWait();
        ++steps;
    }
    state.hooks = savedHooks;
    *state.settings.cpuTimeQuota = savedQuota;
    EXPECT_TRUE(workerHadMutex.load()) << "the quota wait kept the mutex";
    EXPECT_EQ(calls.load(), 1 + steps);
    EXPECT_TRUE(IsSchedMutexOwner());
    if (!workerHadMutex.load()) {
        const bool released = UnlockIfOwner();
        LockIf(released);
    }
    worker.join();
}

// Disposing an object is a scheduling point: a requested switch is served there.
TEST_F(SchedulerTest, DisposingAnObjectIsASchedulingPoint) {
    InitObjectOperations();
    for (int round = 0; round < 3; ++round) {
        auto* task = new RecordingTask;
        ASSERT_EQ(RegisterObjOp(task, 1, 5, 0, false, 1000, false, false, 0), 0);
        const auto end = Clock::now() + std::chrono::seconds(5);
        while (task->Count(1) == 0 && Clock::now() < end) {
            void* list = nullptr;
            __NewList(0, &list);
            DisposeObject(list);
        }
        EXPECT_EQ(task->Count(1), 1) << "round " << round;
        if (task->Count(1) == 0) {
            PumpUntil([&] { return task->Count(1) == 1; }, 5000);
        }
        delete task;
    }
}

using SchedulerDeathTest = SchedulerTest;

TEST_F(SchedulerDeathTest, ReleasingAMutexOneDoesNotOwnIsFatal) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::thread([] { SchedMutexUnlock(); }).join(), ::testing::ExitedWithCode(1), "");
}

// The schedule-delay watchdog: the main thread keeps the mutex far longer than an application task may
// wait; its release measures the delay, and beyond MaxScheduleDelay the program ends through the fatal
// exit with code 0 and a dump.
TEST_F(SchedulerDeathTest, AScheduleDelayBeyondTheLimitEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            SetFatalExitHandler([](int32_t code, bool dump) {
                std::fprintf(stderr, "fatal exit %d dump %d\n", static_cast<int>(code), dump ? 1 : 0);
                std::fflush(nullptr);
                std::_Exit(42);
            });
            SchedulerState& s = Sched();
            *s.settings.maxScheduleDelay = 100;
            *s.settings.calcMaxScheduleDelay = 1;
            auto* task = new RecordingTask;
            RegisterObjOp(task, kObjOpApplicationTask, 5, 0, true, 10, false, false, 0);
            PumpUntil([&] { return task->Count(kObjOpApplicationTask) >= 3; }, 5000);
            ArmScheduleWatchdog();
            // Hold the mutex from a moment the timer was armed for a waiting task: armed while the task
            // runs, the timer expects no application and measures no delay.
            PumpUntil([&] { return task->Count(kObjOpApplicationTask) >= 6 && s.expectedDelay < 1000; },
                      5000);
            usleep(600 * 1000);
            // The release measures only once the timer has asked for a switch; a loaded machine may
            // run the timer late.
            for (int waited = 0; s.switchRequested.load() == 0 && waited < 5000; waited += 10)
                usleep(10 * 1000);
            SchedMutexUnlock();
            std::_Exit(3);
        },
        ::testing::ExitedWithCode(42), "fatal exit 0 dump 1");
}

TEST_F(SchedulerDeathTest, AnEleventhQuotaHookIsFatal) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            for (int i = 0; i < 11; ++i) {
                RegisterQuotaHook([] { return true; });
            }
        },
        ::testing::ExitedWithCode(2), "");
}

TEST_F(SchedulerDeathTest, ShutdownEndsTheSchedulerThreadAndTheMutex) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ShutdownScheduler(3);
            const bool ended = Sched().mutexExists.load() == 0 && !Sched().schedThread.joinable();
            SchedMutexLock(); // no-ops from here on
            SchedMutexUnlock();
            std::fflush(nullptr);
            std::_Exit(ended && !IsSchedMutexOwner() ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
