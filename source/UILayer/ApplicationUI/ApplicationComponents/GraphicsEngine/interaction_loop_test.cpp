#include "source/UILayer/ApplicationUI/ApplicationComponents/GraphicsEngine/interaction_loop.h"

#include "platform/ui/application.h"
#include "source/ApplicationLayer/Distribution/exit_command.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace ui = platform::ui;

// The loop runs in a child whose orderly exit ends it with code 7.
int RunLoopInChild(void (*request)()) {
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(60); // a loop that never serves the request is cut off, not waited for
        ui::InitApplication("graphics_engine_test");
        ui::WatchExitSignals();
        SetOrderlyExitProcedure([] { ::_exit(7); });
        request();
        InteractionMainLoop();
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(InteractionLoopTest, WaitsAsLongAsTheIdleDelay) {
    EXPECT_EQ(IdleWaitMilliseconds(), 5);
}

TEST(InteractionLoopTest, AnExitRequestIsServedAsTheExitCommand) {
    EXPECT_EQ(RunLoopInChild([] { ui::RequestExit(); }), 7);
    EXPECT_EQ(RunLoopInChild([] { std::raise(SIGTERM); }), 7);
}

} // namespace
