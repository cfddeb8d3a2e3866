#include "platform/ui/message_queue.h"

#include "platform/ui/application.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <chrono>
#include <thread>
#include <vector>

namespace {

namespace ui = platform::ui;
using Clock = std::chrono::steady_clock;

int gWindowA = 0;
int gWindowB = 0;
const ui::WindowHandle kWindowA = &gWindowA;
const ui::WindowHandle kWindowB = &gWindowB;

class MessageQueueTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ui::InitApplication("platform_ui_test"); }
    void TearDown() override {
        ui::UnregisterWindowProcedure(kWindowA);
        ui::UnregisterWindowProcedure(kWindowB);
        ui::Message dropped;
        while (ui::UiMessageQueue().RemoveNext(dropped)) {
        }
    }
    ui::MessageQueue queue;
};

TEST_F(MessageQueueTest, MessagesLeaveInOrderAndOneNumberCanBeTakenOut) {
    EXPECT_FALSE(queue.IsMessageWaiting());
    ui::Message message;
    EXPECT_FALSE(queue.RemoveNext(message));
    const uint32_t refresh = ui::WM_USER + 50;
    queue.Post(kWindowA, refresh, 1, -1);
    queue.Post(kWindowB, ui::WM_USER + 1, 2, -2);
    queue.Post(kWindowA, refresh, 3, -3);
    queue.Post(kWindowB, ui::WM_MOUSEWHEEL, 4, -4);
    queue.Post(kWindowB, refresh, 5, -5);
    EXPECT_TRUE(queue.IsMessageWaiting());

    ASSERT_TRUE(queue.RemoveNext(message));
    EXPECT_EQ(message.window, kWindowA);
    EXPECT_EQ(message.message, refresh);
    EXPECT_EQ(message.wParam, 1u);
    EXPECT_EQ(message.lParam, -1);
    // Every further copy goes, whichever window it is for; the others stay in their order.
    EXPECT_EQ(queue.RemoveAll(refresh), 2u);
    EXPECT_EQ(queue.RemoveAll(refresh), 0u);
    ASSERT_TRUE(queue.RemoveNext(message));
    EXPECT_EQ(message.wParam, 2u);
    ASSERT_TRUE(queue.RemoveNext(message));
    EXPECT_EQ(message.message, ui::WM_MOUSEWHEEL);
    EXPECT_FALSE(queue.RemoveNext(message));
    EXPECT_FALSE(queue.IsMessageWaiting());
}

TEST_F(MessageQueueTest, PostsFromManyThreadsAllArriveEachInItsOrder) {
    constexpr int kThreads = 4;
    constexpr int kEach = 200;
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t)
        posters.emplace_back([this, t] {
            for (int i = 0; i < kEach; ++i)
                queue.Post(nullptr, ui::WM_USER + static_cast<uint32_t>(t), static_cast<uintptr_t>(i));
        });
    for (std::thread& poster : posters)
        poster.join();
    std::vector<int> next(kThreads, 0);
    ui::Message message;
    int total = 0;
    while (queue.RemoveNext(message)) {
        int t = static_cast<int>(message.message - ui::WM_USER);
        ASSERT_GE(t, 0);
        ASSERT_LT(t, kThreads);
        EXPECT_EQ(message.wParam, static_cast<uintptr_t>(next[t]++));
        ++total;
    }
    EXPECT_EQ(total, kThreads * kEach);
}

TEST_F(MessageQueueTest, DispatchReachesTheWindowsOwnProcedure) {
    std::vector<uint32_t> seenByA;
    int seenByB = 0;
    ui::RegisterWindowProcedure(kWindowA, [&](const ui::Message& message) -> intptr_t {
        seenByA.push_back(message.message);
        return 11;
    });
    ui::RegisterWindowProcedure(kWindowB, [&](const ui::Message&) -> intptr_t {
        ++seenByB;
        // A procedure may take its own window away while it runs.
        ui::UnregisterWindowProcedure(kWindowB);
        return 22;
    });
    EXPECT_EQ(ui::TranslateAndDispatch({kWindowA, ui::WM_USER + 7, 0, 0}), 11);
    EXPECT_EQ(ui::TranslateAndDispatch({kWindowB, ui::WM_USER, 0, 0}), 22);
    EXPECT_EQ(ui::TranslateAndDispatch({kWindowB, ui::WM_USER, 0, 0}), 0);
    EXPECT_EQ(seenByB, 1);
    // Messages for no window, or a window without a procedure, go nowhere.
    EXPECT_EQ(ui::TranslateAndDispatch({nullptr, ui::WM_USER, 0, 0}), 0);
    // Registering again replaces; an empty procedure removes.
    ui::RegisterWindowProcedure(kWindowA, [](const ui::Message&) -> intptr_t { return 33; });
    EXPECT_EQ(ui::TranslateAndDispatch({kWindowA, ui::WM_USER, 0, 0}), 33);
    ui::RegisterWindowProcedure(kWindowA, ui::WindowProcedure());
    EXPECT_EQ(ui::TranslateAndDispatch({kWindowA, ui::WM_USER, 0, 0}), 0);
    EXPECT_EQ(seenByA, std::vector<uint32_t>{ui::WM_USER + 7});
}

TEST_F(MessageQueueTest, TakingAMessageServesTheToolkitsEventsToo) {
    ASSERT_TRUE(ui::ApplicationExists());
    bool served = false;
    QObject scope; // the timer goes with the test, served or not
    QTimer::singleShot(0, &scope, [&served] { served = true; });
    ui::Message message;
    auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!served && Clock::now() < deadline)
        EXPECT_FALSE(ui::UiMessageQueue().RemoveNext(message));
    EXPECT_TRUE(served);
}

TEST_F(MessageQueueTest, APostFromAnotherThreadEndsTheUiThreadsWait) {
    ASSERT_TRUE(ui::ApplicationExists());
    // Whatever the toolkit still had pending is handled first, so the wait below only ends by the post.
    ui::ProcessPendingEvents();
    auto start = Clock::now();
    std::thread poster([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ui::PostMessage(kWindowA, ui::WM_USER + 3);
    });
    // Other events may end a wait as well; without the wake-up the message would wait 20 s.
    while (!ui::UiMessageQueue().IsMessageWaiting() && Clock::now() - start < std::chrono::seconds(20))
        ui::WaitForEvents(20000);
    auto waited = Clock::now() - start;
    poster.join();
    EXPECT_LT(waited, std::chrono::seconds(10));
    ui::Message message;
    ASSERT_TRUE(ui::UiMessageQueue().RemoveNext(message));
    EXPECT_EQ(message.message, ui::WM_USER + 3);
}

} // namespace
