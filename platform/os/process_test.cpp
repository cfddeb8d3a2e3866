#include "platform/os/process.h"

#include "platform/os/file_system.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <pthread.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace platform::os {
namespace {

TEST(ProcessTest, StartedProgramsRunInTheirFolderWithoutBeingWaitedFor) {
    char pattern[] = "/tmp/tavrin_proc_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    std::string dir = pattern;
    ASSERT_EQ(StartDetachedProcess({"sh", "-c", "pwd > where.txt"}, dir), kErrorSuccess);
    std::string text;
    for (int i = 0; i < 500 && text.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ReadWholeFile(dir + "/where.txt", text, 4096);
    }
    EXPECT_EQ(text, dir + "\n");
    EXPECT_EQ(StartDetachedProcess({"tavrin-no-such-program"}, dir), kErrorFileNotFound);
    EXPECT_EQ(StartDetachedProcess({"sh"}, dir + "/missing"), kErrorFileNotFound);
    EXPECT_EQ(StartDetachedProcess({}, dir), kErrorInvalidParameter);
    std::string command = "rm -rf '" + dir + "'";
    [[maybe_unused]] int rc = std::system(command.c_str());
}

// Whether the process has ended (gone, or a zombie its new parent has not collected yet).
bool ProcessGone(pid_t pid) {
    std::string stat;
    if (ReadWholeFile("/proc/" + std::to_string(pid) + "/stat", stat, 4096) != kErrorSuccess || stat.empty())
        return true;
    size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z';
}

// A program started from a thread that blocks the exit signals (as the threads started during
// start-up do), or while the process ignores them, still ends on a termination signal.
TEST(ProcessTest, StartedProgramsEndOnATerminationSignalThatTheStarterBlocksOrIgnores) {
    char pattern[] = "/tmp/tavrin_proc_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    std::string dir = pattern;
    for (bool ignore : {false, true}) {
        SCOPED_TRACE(ignore ? "ignored" : "blocked");
        std::string pidFile = dir + (ignore ? "/ignored.pid" : "/blocked.pid");
        struct sigaction old {};
        if (ignore) {
            struct sigaction ignored {};
            ignored.sa_handler = SIG_IGN;
            ASSERT_EQ(::sigaction(SIGTERM, &ignored, &old), 0);
        }
        WinError started = kErrorGenFailure;
        std::thread([&] {
            sigset_t exits;
            ::sigemptyset(&exits);
            ::sigaddset(&exits, SIGTERM);
            ::pthread_sigmask(SIG_BLOCK, &exits, nullptr);
            started = StartDetachedProcess({"sh", "-c", "echo $$ > \"$0\"; exec sleep 30", pidFile}, dir);
        }).join();
        if (ignore)
            ::sigaction(SIGTERM, &old, nullptr);
        ASSERT_EQ(started, kErrorSuccess);
        std::string text;
        for (int i = 0; i < 500 && (text.empty() || text.back() != '\n'); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            ReadWholeFile(pidFile, text, 4096);
        }
        pid_t pid = static_cast<pid_t>(std::atoi(text.c_str()));
        ASSERT_GT(pid, 0) << text;
        ::kill(pid, SIGTERM);
        bool gone = false;
        for (int i = 0; i < 400 && !(gone = ProcessGone(pid)); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_TRUE(gone);
        if (!gone)
            ::kill(pid, SIGKILL);
    }
    std::string command = "rm -rf '" + dir + "'";
    [[maybe_unused]] int rc = std::system(command.c_str());
}

// Answers every event with true.
bool SwallowInterrupts(uint32_t) {
    return true;
}

// The status a child ends with after raising sig under the handler.
int StatusAfter(int sig) {
    pid_t child = ::fork();
    if (child == 0) {
        if (SetConsoleEventHandler(SwallowInterrupts) != kErrorSuccess)
            ::_exit(3);
        ::raise(sig);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

// Whether a forked child still knows its own thread after it has handled a signal. Under qemu's
// user-mode emulation a child forked after a thread of this process has forked loses it there:
// pthread_getattr_np fails with ESRCH, and AddressSanitizer, which asks it for the stack bounds at every
// call that does not return (_exit among them), stops the child with a failed check of its own.
bool ForkedChildKnowsItsThreadAfterASignal() {
    pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGUSR1, [](int) {});
        ::raise(SIGUSR1);
        pthread_attr_t attributes;
        const int result = ::pthread_getattr_np(::pthread_self(), &attributes);
        ::syscall(SYS_exit_group, result);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(ProcessTest, AnsweredInterruptsAreSwallowedButTheCloseEventEndsTheProcess) {
    if (!ForkedChildKnowsItsThreadAfterASignal())
        GTEST_SKIP() << "a forked child loses its own thread identity when it handles a signal here (seen "
                        "under qemu's user-mode emulation after a thread of this process forked), and the "
                        "sanitizer's exit path needs it";
    int status = StatusAfter(SIGINT);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    status = StatusAfter(SIGQUIT);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    status = StatusAfter(SIGHUP);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGHUP);
}

TEST(ProcessTest, RedirectionPointsBothStreamsAtTheFile) {
    pid_t child = ::fork();
    if (child == 0) {
        FILE* f = std::tmpfile();
        if (!f || RedirectStandardStreams(fileno(f)) != kErrorSuccess)
            ::_exit(2);
        [[maybe_unused]] ssize_t n = ::write(STDOUT_FILENO, "out ", 4);
        n = ::write(STDERR_FILENO, "err", 3);
        std::string text(16, '\0');
        n = ::pread(fileno(f), text.data(), text.size(), 0);
        ::_exit(n == 7 && text.substr(0, 7) == "out err" ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(RedirectStandardStreams(-1), kErrorInvalidHandle);
}

} // namespace
} // namespace platform::os
