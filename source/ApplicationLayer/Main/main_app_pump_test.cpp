#include "source/ApplicationLayer/Main/main_app_pump.h"

#include "platform/ui/message_queue.h"
#include "runtime/system/clock/clock.h"
#include "runtime/system/scheduler/scheduler.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace {

namespace ui = platform::ui;
using Clock = std::chrono::steady_clock;

constexpr uint32_t kRefresh = ui::WM_USER + 50;

uint32_t gFakeTick = 0;
uint32_t FakeTick() {
    return gFakeTick;
}

int gWindow = 0;
const ui::WindowHandle kWindow = &gWindow;

// A pump whose idle passes and scheduling points can be counted.
class ObservedPump : public CMessagePump {
public:
    using CMessagePump::CMessagePump;
    bool OnIdle(int32_t count) override {
        idlePasses.push_back(count);
        if (onIdle)
            onIdle(count);
        return count + 1 < idlePassesWanted;
    }
    void RunSchedulingPoints() override { ++schedulingPoints; }

    std::vector<int32_t> idlePasses;
    int32_t idlePassesWanted = 1;
    std::function<void(int32_t)> onIdle;
    int schedulingPoints = 0;
};

class PumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Idle timing runs on a clock the test moves.
        SetClockTickSource(&FakeTick);
        gFakeTick = 1000;
        ResetClockState();
        ui::RegisterWindowProcedure(kWindow, [this](const ui::Message& message) -> intptr_t {
            dispatched.push_back(message.message);
            wheelDuringDispatch.push_back(pump.m_mouseWheel);
            if (onDispatch)
                onDispatch(message);
            return 0;
        });
    }
    void TearDown() override {
        ui::UnregisterWindowProcedure(kWindow);
        RequestBackgroundLevelEnd(nullptr);
        SetClockTickSource(nullptr);
        ResetClockState();
    }
    void Post(uint32_t message) { queue.Post(kWindow, message); }
    void Advance(uint32_t ms) { gFakeTick += ms; }

    int32_t idleDisableCount = 0;
    ui::MessageQueue queue;
    ObservedPump pump{idleDisableCount, queue};
    std::vector<uint32_t> dispatched;
    std::vector<uint8_t> wheelDuringDispatch;
    std::function<void(const ui::Message&)> onDispatch;
};

TEST_F(PumpTest, AHoldFlagNobodyClearsIsClearedOnThe102ndCall) {
    Post(ui::WM_USER + 1);
    pump.m_holdMessages = 1;
    for (int call = 1; call <= 101; ++call) {
        pump.PumpMessages();
        ASSERT_TRUE(dispatched.empty()) << "call " << call;
        ASSERT_EQ(pump.m_holdMessages, 1) << "call " << call;
    }
    pump.PumpMessages();
    EXPECT_EQ(pump.m_holdMessages, 0);
    EXPECT_EQ(dispatched, std::vector<uint32_t>{ui::WM_USER + 1});

    // Only consecutive calls count: a call with the flag clear starts the count again.
    pump.m_holdMessages = 1;
    for (int call = 0; call < 60; ++call)
        pump.PumpMessages();
    pump.m_holdMessages = 0;
    pump.PumpMessages();
    pump.m_holdMessages = 1;
    Post(ui::WM_USER + 2);
    for (int call = 0; call < 101; ++call)
        pump.PumpMessages();
    EXPECT_EQ(dispatched.size(), 1u);
    pump.PumpMessages();
    EXPECT_EQ(dispatched.size(), 2u);
}

TEST_F(PumpTest, ABurstOfRefreshMessagesIsDispatchedOnce) {
    Post(ui::WM_USER + 1);
    for (int i = 0; i < 20; ++i) {
        Post(kRefresh);
        if (i == 10)
            Post(ui::WM_USER + 2);
    }
    pump.PumpMessages();
    EXPECT_EQ(dispatched, (std::vector<uint32_t>{ui::WM_USER + 1, kRefresh, ui::WM_USER + 2}));
    EXPECT_FALSE(queue.IsMessageWaiting());
    // A scheduling point follows each message handled; with messages waiting there was no idle pass.
    EXPECT_EQ(pump.schedulingPoints, 3);
    EXPECT_TRUE(pump.idlePasses.empty());
}

TEST_F(PumpTest, AnInputEventQueuedDuringADispatchStopsTheMessages) {
    for (int i = 0; i < 5; ++i)
        Post(ui::WM_USER + static_cast<uint32_t>(i));
    onDispatch = [this](const ui::Message& message) {
        if (message.message == ui::WM_USER + 1)
            pump.m_holdMessages = 1;
    };
    pump.PumpMessages();
    EXPECT_EQ(dispatched, (std::vector<uint32_t>{ui::WM_USER, ui::WM_USER + 1}));
    EXPECT_TRUE(queue.IsMessageWaiting());
}

TEST_F(PumpTest, TheWheelFlagIsSetOnlyWhileAWheelMessageIsDispatched) {
    Post(ui::WM_USER);
    Post(ui::WM_MOUSEWHEEL);
    Post(ui::WM_USER + 1);
    pump.PumpMessages();
    EXPECT_EQ(wheelDuringDispatch, (std::vector<uint8_t>{0, 1, 0}));
    EXPECT_EQ(pump.m_mouseWheel, 0);
}

TEST_F(PumpTest, IdleRunsAtMostOncePer200MsAndNeverBeforeWaitingMessages) {
    // The first call may idle at once.
    pump.PumpMessages();
    EXPECT_EQ(pump.idlePasses, std::vector<int32_t>{0});
    Advance(150);
    pump.PumpMessages();
    Advance(50); // exactly 200 ms: not yet
    pump.PumpMessages();
    EXPECT_EQ(pump.idlePasses.size(), 1u);
    Advance(1);
    // A waiting message comes first; idle waits for a quiet call.
    Post(ui::WM_USER);
    pump.PumpMessages();
    EXPECT_EQ(pump.idlePasses.size(), 1u);
    EXPECT_EQ(dispatched.size(), 1u);
    pump.PumpMessages();
    EXPECT_EQ(pump.idlePasses.size(), 2u);
    // The stopwatch restarted with that pass.
    Advance(199);
    pump.PumpMessages();
    EXPECT_EQ(pump.idlePasses.size(), 2u);
}

TEST_F(PumpTest, IdlePassesGoOnWhileAskedForUntilAMessageArrives) {
    pump.idlePassesWanted = 3;
    pump.PumpMessages();
    EXPECT_EQ(pump.idlePasses, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(pump.schedulingPoints, 3);

    // A message posted during idle processing ends it and is handled in the same call.
    Advance(500);
    pump.idlePasses.clear();
    pump.idlePassesWanted = 100;
    pump.onIdle = [this](int32_t count) {
        if (count == 1)
            Post(ui::WM_USER + 9);
    };
    pump.PumpMessages();
    EXPECT_EQ(pump.idlePasses, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(dispatched, std::vector<uint32_t>{ui::WM_USER + 9});
}

TEST_F(PumpTest, DisabledIdleStillHandlesMessagesAndSchedulingPoints) {
    pump.EnableIdle(false);
    pump.EnableIdle(false);
    pump.EnableIdle(true);
    EXPECT_EQ(idleDisableCount, 1);
    for (int i = 0; i < 3; ++i) {
        Post(ui::WM_USER + static_cast<uint32_t>(i));
        pump.PumpMessages();
        Advance(1000);
        pump.PumpMessages();
    }
    EXPECT_TRUE(pump.idlePasses.empty());
    EXPECT_EQ(dispatched.size(), 3u);
    EXPECT_EQ(pump.schedulingPoints, 3);

    pump.EnableIdle(true);
    EXPECT_EQ(idleDisableCount, 0);
    pump.PumpMessages();
    EXPECT_EQ(pump.idlePasses.size(), 1u);
}

TEST_F(PumpTest, ARequestedBackgroundLevelIsClosedAfterTheNextMessage) {
    BGSContext context; // never opened: closing it changes nothing in the scheduler
    RequestBackgroundLevelEnd(&context);
    pump.PumpMessages();
    EXPECT_TRUE(IsBackgroundLevelEndRequested());
    Post(ui::WM_USER);
    pump.PumpMessages();
    EXPECT_FALSE(IsBackgroundLevelEndRequested());
}

// The progress pump runs on real time: margins are wide.
class ProgressPumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::RegisterWindowProcedure(kWindow, [this](const ui::Message& message) -> intptr_t {
            dispatched.push_back(message.message);
            return 0;
        });
        pump.InitProgressPump();
    }
    void TearDown() override { ui::UnregisterWindowProcedure(kWindow); }

    // Pumps on the tick until a message goes out; the time that took.
    Clock::duration PumpUntilDispatched() {
        auto start = Clock::now();
        size_t before = dispatched.size();
        while (dispatched.size() == before && Clock::now() - start < std::chrono::seconds(20)) {
            EXPECT_FALSE(pump.PumpMessagesOnTick());
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return Clock::now() - start;
    }

    int32_t idleDisableCount = 0;
    ui::MessageQueue queue;
    ObservedPump pump{idleDisableCount, queue};
    std::vector<uint32_t> dispatched;
};

TEST_F(ProgressPumpTest, PumpsOnlyOnceTheTickHasCome) {
    EXPECT_FALSE(pump.IsProgressPumpStarted());
    EXPECT_FALSE(pump.IsProgressPumpActive());
    // Not started: nothing happens.
    queue.Post(kWindow, ui::WM_USER);
    EXPECT_FALSE(pump.PumpMessagesOnTick());
    EXPECT_TRUE(dispatched.empty());

    pump.StartProgressPump(800);
    EXPECT_TRUE(pump.IsProgressPumpStarted());
    EXPECT_TRUE(pump.IsProgressPumpActive());
    EXPECT_FALSE(pump.PumpMessagesOnTick());
    EXPECT_TRUE(dispatched.empty());

    // The tick clears the hold flag and lets every waiting message out, refresh bursts once.
    pump.m_holdMessages = 1;
    queue.Post(kWindow, kRefresh);
    queue.Post(kWindow, kRefresh);
    Clock::duration waited = PumpUntilDispatched();
    EXPECT_GE(waited, std::chrono::milliseconds(700));
    EXPECT_EQ(dispatched, (std::vector<uint32_t>{ui::WM_USER, kRefresh}));
    EXPECT_EQ(pump.m_holdMessages, 0);
    EXPECT_EQ(pump.schedulingPoints, 0);

    // The tick is used up: the next message waits for the next one.
    queue.Post(kWindow, ui::WM_USER + 1);
    pump.PumpMessagesOnTick();
    EXPECT_EQ(dispatched.size(), 2u);
    PumpUntilDispatched();
    EXPECT_EQ(dispatched.size(), 3u);
}

TEST_F(ProgressPumpTest, NothingAfterStopAndTicksAgainAfterARestart) {
    pump.StartProgressPump(20);
    queue.Post(kWindow, ui::WM_USER);
    PumpUntilDispatched();
    ASSERT_EQ(dispatched.size(), 1u);

    pump.StopProgressPump();
    EXPECT_FALSE(pump.IsProgressPumpStarted());
    EXPECT_FALSE(pump.IsProgressPumpActive());
    queue.Post(kWindow, ui::WM_USER + 1);
    auto until = Clock::now() + std::chrono::milliseconds(300);
    while (Clock::now() < until) {
        pump.PumpMessagesOnTick();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(dispatched.size(), 1u);

    // Started again at once, while the old tick thread may still be ending.
    for (int round = 0; round < 3; ++round) {
        pump.StopProgressPump();
        pump.StartProgressPump(20);
    }
    PumpUntilDispatched();
    EXPECT_EQ(dispatched.size(), 2u);
}

TEST_F(ProgressPumpTest, TheExitDoesNotWaitOutALongInterval) {
    pump.StartProgressPump(60000);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    auto start = Clock::now();
    pump.ShutdownProgressPump();
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
    EXPECT_FALSE(pump.IsProgressPumpActive());
}

} // namespace
