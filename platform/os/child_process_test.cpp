#include "platform/os/child_process.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <pthread.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace platform::os {
namespace {

// Waits (bounded) for the child to end; its exit code, or -1.
int ExitCodeOf(uint32_t pid) {
    for (int i = 0; i < 3000; ++i) {
        int code = -1;
        if (ChildProcessEnded(pid, &code))
            return code;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return -1;
}

TEST(ChildProcess, StartsAProgramAsAChildAndCollectsIt) {
    uint32_t pid = 0;
    ASSERT_EQ(
        StartChildProcess(
            {"/bin/sh", "-c", "test \"$PPID\" = \"$1\" && exit 3", "sh", std::to_string(::getpid())}, pid),
        kErrorSuccess);
    EXPECT_NE(pid, 0u);
    EXPECT_EQ(ExitCodeOf(pid), 3) << "the program's parent is this process";

    ASSERT_EQ(StartChildProcess({"true"}, pid), kErrorSuccess) << "a name is searched on PATH";
    EXPECT_EQ(ExitCodeOf(pid), 0);
}

TEST(ChildProcess, AStartThatFailsGivesTheSystemError) {
    uint32_t pid = 77;
    EXPECT_EQ(StartChildProcess({"/nonexistent/program"}, pid), kErrorFileNotFound);
    EXPECT_EQ(pid, 0u);
    char pattern[] = "/tmp/tavrin_noexec_XXXXXX";
    int fd = ::mkstemp(pattern);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_EQ(StartChildProcess({pattern}, pid), kErrorAccessDenied) << "not executable";
    ::unlink(pattern);
    EXPECT_EQ(StartChildProcess({}, pid), kErrorInvalidParameter);
}

// Threads started during start-up block the exit signals, and some signals are ignored by the whole
// process; a program started from there must still end on a termination signal.
TEST(ChildProcess, TheProgramEndsOnATerminationSignalThatThisThreadBlocksOrIgnores) {
    for (bool ignore : {false, true}) {
        SCOPED_TRACE(ignore ? "ignored" : "blocked");
        struct sigaction old {};
        if (ignore) {
            struct sigaction ignored {};
            ignored.sa_handler = SIG_IGN;
            ASSERT_EQ(::sigaction(SIGTERM, &ignored, &old), 0);
        }
        uint32_t pid = 0;
        WinError started = kErrorGenFailure;
        std::thread([&] {
            sigset_t exits;
            ::sigemptyset(&exits);
            ::sigaddset(&exits, SIGTERM);
            ::pthread_sigmask(SIG_BLOCK, &exits, nullptr);
            started = StartChildProcess({"sleep", "30"}, pid);
        }).join();
        if (ignore)
            ::sigaction(SIGTERM, &old, nullptr);
        ASSERT_EQ(started, kErrorSuccess);
        ::kill(static_cast<pid_t>(pid), SIGTERM);
        int code = -1;
        for (int i = 0; i < 400 && !ChildProcessEnded(pid, &code); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(code, 128 + SIGTERM);
        if (code == -1) {
            ::kill(static_cast<pid_t>(pid), SIGKILL);
            EXPECT_NE(ExitCodeOf(pid), -1);
        }
    }
}

// A child is asked to end and collected; one that ignores the request is killed once the wait is over.
// Either way it is gone, not even left as a zombie, when the call returns.
TEST(ChildProcess, AnEndedChildIsGoneWhenTheCallReturns) {
    const struct {
        const char* what;
        std::vector<std::string> argv;
        bool quick;
    } cases[] = {
        {"ends when asked", {"sleep", "30"}, true},
        {"ignores the request", {"sh", "-c", "trap '' TERM; while :; do sleep 0.1; done"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        uint32_t pid = 0;
        ASSERT_EQ(StartChildProcess(c.argv, pid), kErrorSuccess);
        // Time for the shell to set its trap.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const auto start = std::chrono::steady_clock::now();
        EndChildProcess(pid, 1000);
        const auto took = std::chrono::steady_clock::now() - start;
        errno = 0;
        EXPECT_EQ(::waitpid(static_cast<pid_t>(pid), nullptr, WNOHANG), -1);
        EXPECT_EQ(errno, ECHILD) << "collected";
        EXPECT_EQ(::kill(static_cast<pid_t>(pid), 0), -1) << "no such process";
        if (c.quick) {
            EXPECT_LT(took, std::chrono::milliseconds(1000));
        } else {
            EXPECT_GE(took, std::chrono::milliseconds(1000));
        }
    }
    EndChildProcess(0, 10); // no child: nothing happens
}

TEST(ChildProcess, CommandLinesSplitAtBlanksOutsideQuotes) {
    using Args = std::vector<std::string>;
    EXPECT_EQ(SplitCommandLine("\"/opt/my server/mms\" -a  b"), (Args{"/opt/my server/mms", "-a", "b"}));
    EXPECT_EQ(SplitCommandLine("  prog\targ  "), (Args{"prog", "arg"}));
    EXPECT_EQ(SplitCommandLine("a\"b c\"d \"\""), (Args{"ab cd", ""}));
    EXPECT_EQ(SplitCommandLine(""), Args{});
}

} // namespace
} // namespace platform::os
