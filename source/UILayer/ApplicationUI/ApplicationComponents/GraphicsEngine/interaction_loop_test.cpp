#include "source/UILayer/ApplicationUI/ApplicationComponents/GraphicsEngine/interaction_loop.h"

#include "platform/ui/application.h"
#include "platform/ui/message_queue.h"
#include "runtime/base/heap.h"
#include "runtime/base/pstring.h"
#include "runtime/system/logs/system_variables.h"
#include "runtime/system/scheduler/scheduler_test_util.h"
#include "source/ApplicationLayer/Distribution/exit_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <thread>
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

TEST(InteractionLoopTest, WaitsAsLongAsTheIdleDelaySetting) {
    // The real setting 0.005 s is a little below 5 ms and truncated, as the loop computes it.
    EXPECT_EQ(IdleWaitMilliseconds(), 4);
    InitHeap();
    InitStrings();
    ReadSystemSetup();
    InitGraphInteract();
    int32_t status = 0;
    EXPECT_FLOAT_EQ(GetSysVarReal("IdleDelayInEdit", &status), 0.005f);
    EXPECT_EQ(status, kSysVarOk);
    SetSysVarReal("IdleDelayInEdit", 0.25f, &status);
    EXPECT_EQ(IdleWaitMilliseconds(), 250);
    // Out of its range the setting stays.
    SetSysVarReal("IdleDelayInEdit", 2.0f, &status);
    EXPECT_EQ(status, kSysVarOutOfRange);
    EXPECT_EQ(IdleWaitMilliseconds(), 250);
    EXPECT_TRUE(SysVarExists("DraggingThreshold"));
    EXPECT_EQ(GetSysVarInt("UserInteractTimeout", &status), 10);
}

TEST(InteractionLoopTest, TheStorageEnvironmentIsCheckedAfterMoreThanFourteenWholeSeconds) {
    using namespace std::chrono_literals;
    const auto start = StorageEnvironmentCheckTimer::Clock::now();
    StorageEnvironmentCheckTimer timer(start);
    EXPECT_FALSE(timer.Due(start + 14s));
    EXPECT_FALSE(timer.Due(start + 14999ms)) << "only whole seconds count";
    EXPECT_TRUE(timer.Due(start + 15s));
    // The next check counts from this one.
    EXPECT_FALSE(timer.Due(start + 29s));
    EXPECT_TRUE(timer.Due(start + 30s));
}

TEST(InteractionLoopTest, AnExitRequestIsServedAsTheExitCommand) {
    EXPECT_EQ(RunLoopInChild([] { ui::RequestExit(); }), 7);
    // A signal sent while the program starts waits for the loop.
    EXPECT_EQ(RunLoopInChild([] { ::kill(::getpid(), SIGTERM); }), 7);
}

TEST(InteractionLoopTest, EveryPassLetsTheMessagePumpHandleTheMessages) {
    // The window's message asks for the exit: it is served only if the loop calls the pump.
    EXPECT_EQ(RunLoopInChild([] {
                  static int window = 0;
                  ui::RegisterWindowProcedure(&window, [](const ui::Message&) -> intptr_t {
                      ui::RequestExit();
                      return 0;
                  });
                  ui::PostMessage(&window, ui::WM_USER);
                  SetPumpMessagesHook([] {
                      ui::Message message;
                      while (ui::UiMessageQueue().RemoveNext(message))
                          ui::TranslateAndDispatch(message);
                  });
              }),
              7);
}

// Whether the scheduler's 10 ms timer of the main thread is on in the loop's child.
bool gUiTimerOn = true;

// The loop's wait is a blocking wait of the main thread, which owns the scheduler mutex: it gives the
// mutex up while it waits, and the scheduler's 10 ms timer still ends the wait, so subsystem polls
// go on at their interval with the longest idle delay. With the timer off the loop waits the whole
// idle delay, and only the released mutex lets the other threads on.
TEST(InteractionLoopTest, TheWaitReleasesTheSchedulerMutexAndKeepsTheTimer) {
    for (bool timerOn : {true, false}) {
        gUiTimerOn = timerOn;
        EXPECT_EQ(RunLoopInChild([] {
                      int32_t status = 0;
                      if (!gUiTimerOn) {
                          InitHeap();
                          InitStrings();
                          DefineSysVarInt("WindowsScheduleTimer", 100, 0, 10000);
                          SetSysVarValue("WindowsScheduleTimer", 0, &status);
                      }
                      schedtest::EnsureSchedulerRunning();
                      if (SchedulerUiTimerPeriod() != (gUiTimerOn ? 10 : 0))
                          ::_exit(4);
                      InitGraphInteract();
                      SetSysVarReal("IdleDelayInEdit", 1.0f, &status);
                      static std::atomic<int> polls{0};
                      SetTcpPoll([] {
                          ++polls;
                          return false;
                      });
                      std::thread([] {
                          using Clock = std::chrono::steady_clock;
                          ::usleep(200 * 1000);
                          long slowest = 0;
                          for (int i = 0; i < 10; ++i) {
                              const Clock::time_point start = Clock::now();
                              SchedMutexLock();
                              SchedMutexUnlock();
                              slowest = std::max<long>(
                                  slowest,
                                  std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start)
                                      .count());
                              ::usleep(20 * 1000);
                          }
                          const int before = polls.load();
                          ::usleep(1000 * 1000);
                          const int inASecond = polls.load() - before;
                          if (slowest > 500 || (gUiTimerOn && inASecond < 5)) {
                              std::fprintf(stderr, "mutex waited %ld ms at most; %d polls in a second\n",
                                           slowest, inASecond);
                              std::fflush(nullptr);
                              ::_exit(3);
                          }
                          ui::RequestExit();
                      }).detach();
                  }),
                  7)
            << (timerOn ? "timer on" : "timer off");
    }
}

} // namespace
