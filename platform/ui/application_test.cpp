#include "platform/ui/application.h"

#include "platform/ui/startup_window.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <unistd.h>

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

bool WaitForRequest() {
    auto end = Clock::now() + std::chrono::seconds(20);
    while (!ui::ExitRequested() && Clock::now() < end)
        ui::WaitForEvents(100);
    return ui::TakeExitRequest();
}

TEST_F(ApplicationTest, ExitRequestsAreTakenOnce) {
    ui::WatchExitSignals();
    EXPECT_FALSE(ui::TakeExitRequest());
    ui::RequestExit();
    EXPECT_TRUE(ui::ExitRequested());
    EXPECT_TRUE(ui::TakeExitRequest());
    EXPECT_FALSE(ui::ExitRequested());
    EXPECT_FALSE(ui::TakeExitRequest());

    // A termination signal becomes a request and wakes a long wait at once.
    ::kill(::getpid(), SIGTERM);
    auto start = Clock::now();
    ui::WaitForEvents(20000);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));
    EXPECT_TRUE(WaitForRequest());
    ::kill(::getpid(), SIGINT);
    EXPECT_TRUE(WaitForRequest());
    EXPECT_FALSE(ui::TakeExitRequest());
}

// Modal windows run event loops of their own: a request ends them and stays for the main loop.
TEST_F(ApplicationTest, AnExitRequestEndsAModalWindow) {
    ui::WatchExitSignals();
    struct Case {
        const char* what;
        void (*request)();
    };
    const Case cases[] = {
        {"termination signal", [] { ::kill(::getpid(), SIGTERM); }},
        {"request", [] { ui::RequestExit(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDialog dialog;
        QTimer::singleShot(50, c.request);
        auto start = Clock::now();
        EXPECT_EQ(dialog.exec(), QDialog::Rejected);
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(20));
        EXPECT_TRUE(WaitForRequest());
    }
}

// A program that does not serve its request can still be stopped. The child is a fresh process:
// under emulation a forked copy of a process with threads cannot start threads of its own.
TEST_F(ApplicationTest, ASecondSignalBeforeTheFirstIsTakenEndsTheProcess) {
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ui::WatchExitSignals();
            ui::TakeExitRequest();
            ::kill(::getpid(), SIGTERM);
            for (int i = 0; i < 3000 && !ui::ExitRequested(); ++i)
                ::usleep(10000);
            ::kill(::getpid(), SIGTERM);
            ::sleep(30);
            std::_Exit(0);
        },
        testing::KilledBySignal(SIGTERM), "");
    GTEST_FLAG_SET(death_test_style, style);
}

// Qt's notice of an unset runtime folder says nothing about this program; other notices stay.
TEST_F(ApplicationTest, TheNoticeOfAMissingRuntimeFolderIsLeftOut) {
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    const std::string saved = old ? old : "";
    ::unsetenv("XDG_RUNTIME_DIR");
    testing::internal::CaptureStderr();
    QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    qWarning("Another notice");
    const std::string notices = testing::internal::GetCapturedStderr();
    if (old)
        ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    EXPECT_EQ(notices.find("XDG_RUNTIME_DIR"), std::string::npos) << notices;
    EXPECT_NE(notices.find("Another notice"), std::string::npos) << notices;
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
