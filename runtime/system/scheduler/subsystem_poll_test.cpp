#include "runtime/system/scheduler/subsystem_poll.h"

#include "runtime/system/scheduler/long_job.h"
#include "runtime/system/scheduler/scheduler_test_util.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace schedtest;

namespace {

std::vector<int> gCalls;

template <int N> bool RecordStep() {
    gCalls.push_back(N);
    return true;
}

bool RecordTcp() {
    gCalls.push_back(3);
    return false;
}

bool NestedPollStep() {
    gCalls.push_back(100);
    PollSubsystems(); // inside a poll: returns at once
    return true;
}

class SubsystemPollTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureSchedulerRunning();
        gCalls.clear();
    }
    void TearDown() override {
        for (int i = 1; i <= kPollStepCount; ++i) {
            SetPollStep(i, nullptr);
        }
        SetTcpPoll(nullptr);
        SetLongJobHooks(LongJobHooks{});
        EXPECT_TRUE(IsSchedMutexOwner());
    }
    Watchdog watchdog_{60};
};

TEST_F(SubsystemPollTest, StepsRunInTableOrder) {
    SetPollStep(1, RecordStep<1>);
    SetPollStep(2, RecordStep<2>);
    SetPollStep(5, RecordStep<5>);
    SetPollStep(6, RecordStep<6>);
    SetPollStep(7, RecordStep<7>);
    SetPollStep(8, RecordStep<8>);
    SetPollStep(9, RecordStep<9>);
    SetPollStep(10, RecordStep<10>);
    SetPollStep(13, RecordStep<13>);
    SetPollStep(14, RecordStep<14>);
    SetPollStep(kPollCommunication, RecordStep<99>); // fixed steps cannot be replaced
    SetTcpPoll(RecordTcp);
    EXPECT_EQ(PollNesting(), -1);
    PollSubsystems();
    EXPECT_THAT(gCalls, ::testing::ElementsAre(1, 2, 3, 5, 6, 7, 8, 9, 10, 13, 14));
    EXPECT_EQ(PollNesting(), -1);
    EXPECT_TRUE(IsPollAllowed());
}

TEST_F(SubsystemPollTest, PollInsideAPollReturnsAtOnce) {
    SetPollStep(1, NestedPollStep);
    SetPollStep(2, RecordStep<2>);
    PollSubsystems();
    EXPECT_THAT(gCalls, ::testing::ElementsAre(100, 2));
}

TEST_F(SubsystemPollTest, DisabledOrReducedPollingCallsNothing) {
    SetPollStep(1, RecordStep<1>);
    DisableSubsystemPolling(true);
    PollSubsystems();
    DisableSubsystemPolling(false);
    SetReducedMode(true);
    PollSubsystems();
    ShortPoll();
    SetReducedMode(false);
    EXPECT_TRUE(gCalls.empty());
}

// Any other thread only gives way: it keeps what it held.
TEST_F(SubsystemPollTest, OtherThreadsOnlyYield) {
    SetPollStep(1, RecordStep<1>);
    bool ownedMutex = false, ownedSection = false;
    UnlockIfOwner();
    std::thread([&] {
        EnterSubsystemCriticalSection();
        SchedMutexLock();
        const auto start = Clock::now();
        PollSubsystems();
        EXPECT_GE(Clock::now() - start, std::chrono::microseconds(900));
        ownedMutex = IsSchedMutexOwner();
        SchedMutexUnlock();
        ExitSubsystemCriticalSection();
        ownedSection = true;
    }).join();
    SchedMutexLock();
    EXPECT_TRUE(ownedMutex);
    EXPECT_TRUE(ownedSection);
    EXPECT_TRUE(gCalls.empty());
}

TEST_F(SubsystemPollTest, LeavingTheSectionWithoutOwningItIsRefused) {
    EnterSubsystemCriticalSection();
    ::testing::internal::CaptureStdout();
    std::thread([] { ExitSubsystemCriticalSection(); }).join();
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_THAT(out, ::testing::HasSubstr("ExitSubsystemCriticalSection without owning it"));
    // Still held here: another thread cannot get in.
    std::atomic<bool> entered{false};
    std::thread other([&] {
        EnterSubsystemCriticalSection();
        entered = true;
        ExitSubsystemCriticalSection();
    });
    usleep(20000);
    EXPECT_FALSE(entered.load());
    ExitSubsystemCriticalSection();
    other.join();
    EXPECT_TRUE(entered.load());
}

// Long jobs, one per poll, in the order they were queued.
struct JobRecord {
    static inline int createCalls = 0;
    static inline int createRepeats = 0;
    static inline int startCalls = 0;
};

TEST_F(SubsystemPollTest, LongJobsRunOneAtATimeAndLogTheirFirstAttemptOnly) {
    JobRecord::createCalls = 0;
    JobRecord::createRepeats = 2;
    JobRecord::startCalls = 0;
    LongJobHooks hooks;
    hooks.createApplication = [](void*) {
        ++JobRecord::createCalls;
        return JobRecord::createRepeats-- > 0;
    };
    hooks.startApplication = [](void*) {
        ++JobRecord::startCalls;
        return false;
    };
    hooks.applicationName = [](void*) { return "APP1                            "; };
    SetLongJobHooks(hooks);
    int application = 0;
    ASSERT_TRUE(QueueLongJob(&application, 3));
    ASSERT_TRUE(QueueLongJob(&application, 5));
    EXPECT_EQ(LongJobCount(), 2);

    ::testing::internal::CaptureStdout();
    for (int i = 0; i < 3; ++i) {
        PollSubsystems();
        EXPECT_EQ(JobRecord::startCalls, 0) << "the second job waits for the first";
    }
    EXPECT_EQ(JobRecord::createCalls, 3);
    EXPECT_EQ(LongJobCount(), 1);
    PollSubsystems();
    EXPECT_EQ(JobRecord::startCalls, 1);
    EXPECT_EQ(LongJobCount(), 0);
    const std::string out = ::testing::internal::GetCapturedStdout();
    size_t creates = 0;
    for (size_t at = out.find("Create application APP1"); at != std::string::npos;
         at = out.find("Create application APP1", at + 1)) {
        ++creates;
    }
    EXPECT_EQ(creates, 1u);
    EXPECT_THAT(out, ::testing::HasSubstr("Start application APP1"));
}

TEST_F(SubsystemPollTest, BusyEmulationDelaysRetries) {
    static int steps = 0;
    static bool complete = false;
    steps = 0;
    complete = false;
    LongJobHooks hooks;
    hooks.downloadStep = [](void*) {
        ++steps;
        return complete;
    };
    hooks.emulationBusy = [] { return 1; };
    SetLongJobHooks(hooks);
    int object = 0;
    ASSERT_TRUE(QueueLongJob(&object, 0));
    PollSubsystems(); // the first attempt is never held back
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(LongJobMinRetryDelay(), 100);
    PollSubsystems();
    EXPECT_EQ(steps, 1) << "retried within the minimum retry delay";
    usleep(150000);
    PollSubsystems();
    EXPECT_EQ(steps, 2);
    complete = true;
    usleep(150000);
    PollSubsystems();
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(LongJobCount(), 0);
}

TEST_F(SubsystemPollTest, CommunicationStopTurnsIntoDownload) {
    static int stops = 0, downloads = 0;
    stops = downloads = 0;
    LongJobHooks hooks;
    hooks.stopCommunication = [](void*) { ++stops; };
    hooks.communicationStopped = [](void*) { return stops > 0; };
    hooks.downloadStep = [](void*) { return ++downloads >= 2; };
    SetLongJobHooks(hooks);
    int object = 0;
    ASSERT_TRUE(QueueLongJob(&object, 8));
    for (int i = 0; i < 6 && LongJobCount() > 0; ++i) {
        PollSubsystems();
    }
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(downloads, 2);
    EXPECT_EQ(LongJobCount(), 0);
}

TEST_F(SubsystemPollTest, UpdateTaskRequestsPollsAndWarnsWhenOneIsStillPending) {
    SchedulerState& s = Sched();
    UpdateSubSystemsTask* task = GetUpdateSubsystemsTask();
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(ElemType(task), vUpdateSubSystemsObject);
    ASSERT_NE(FindObjOp(task, kObjOpUpdateSubsystems), nullptr);
    ASSERT_NE(FindReducedModeObjOp(task, kObjOpUpdateSubsystems), nullptr);
    EXPECT_EQ(FindReducedModeObjOp(task, kObjOpUpdateSubsystems)->interval, 1000);

    const uint8_t warnings = *s.settings.longJobWarnings;
    *s.settings.longJobWarnings = 1;
    ::testing::internal::CaptureStdout();
    int32_t status = -1;
    s.pollRequested = 0;
    task->Execute(kObjOpUpdateSubsystems, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(s.pollRequested.load(), 1);
    task->Execute(kObjOpUpdateSubsystems, &status);
    task->Execute(kObjOpOverrunEnd, &status);
    const std::string out = ::testing::internal::GetCapturedStdout();
    *s.settings.longJobWarnings = warnings;
    EXPECT_THAT(out, ::testing::HasSubstr("LongJob Warning:  Subsystems poll delayed"));
    EXPECT_THAT(out, ::testing::HasSubstr("UpdateSubSystemsTask::Execute: Too long execution time."));
    ServiceScheduler();
    EXPECT_EQ(s.pollRequested.load(), 0);
}

} // namespace
