#include "platform/ui/application.h"

#include "platform/ui/startup_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>

namespace {

namespace ui = platform::ui;
using Clock = std::chrono::steady_clock;

class ApplicationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ui::InitApplication("platform_ui_test"); }
};

TEST_F(ApplicationTest, AnIdleWaitEndsByTheTimeOut) {
    ASSERT_TRUE(ui::ApplicationExists());
    // Events that arrive end a wait early; once they are handled the wait lasts its time-out.
    long longest = 0;
    auto start = Clock::now();
    for (int i = 0; i < 5; ++i) {
        auto before = Clock::now();
        ui::WaitForEvents(30);
        longest = std::max<long>(
            longest, std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - before).count());
    }
    EXPECT_GE(longest, 25);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));
}

TEST_F(ApplicationTest, ExitRequestsAreTakenOnce) {
    ui::WatchExitSignals();
    EXPECT_FALSE(ui::TakeExitRequest());
    ui::RequestExit();
    EXPECT_TRUE(ui::TakeExitRequest());
    EXPECT_FALSE(ui::TakeExitRequest());

    // A termination signal becomes a request and wakes a long wait at once.
    std::raise(SIGTERM);
    auto start = Clock::now();
    ui::WaitForEvents(20000);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));
    EXPECT_TRUE(ui::TakeExitRequest());
    std::raise(SIGINT);
    EXPECT_TRUE(ui::TakeExitRequest());
}

TEST_F(ApplicationTest, TheOffscreenScreenIsSeen) {
    std::vector<ui::ScreenInfo> screens = ui::Screens();
    ASSERT_FALSE(screens.empty());
    EXPECT_GT(screens[0].width, 0);
    EXPECT_GT(screens[0].height, 0);
    EXPECT_GT(screens[0].logicalDpiX, 0);
}

TEST_F(ApplicationTest, TheStartupWindowOpensAndCloses) {
    ui::CloseStartupWindow(); // none yet: nothing happens
    EXPECT_FALSE(ui::StartupWindowExists());
    EXPECT_TRUE(ui::ShowStartupWindow("Tavrin", "6.1.1"));
    EXPECT_TRUE(ui::StartupWindowExists());
    EXPECT_TRUE(ui::ShowStartupWindow("Tavrin", "6.1.1"));
    ui::CloseStartupWindow();
    EXPECT_FALSE(ui::StartupWindowExists());
}

} // namespace
