#include "runtime/system/logs/output_redirection.h"

#include "platform/os/file_system.h"
#include "platform/os/named_lock.h"
#include "runtime/base/session_log.h"
#include "runtime/system/host/child_process_test_util.h"
#include "runtime/system/logs/message_box.h"
#include "runtime/system/logs/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <regex>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using system_test::InChild;
using system_test::ReadFile;
using system_test::TempFolder;
using system_test::WriteFile;
namespace os = platform::os;

void ShowBoxOnStderr(const char* text, const char* caption, MessageBoxIcon, bool) {
    std::fprintf(stderr, "[%s] %s\n", caption, text);
}

class RedirectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        logs_ = temp_ / "logs";
        ASSERT_EQ(os::CreateDirectories(logs_), os::kErrorSuccess);
        log_ = logs_ + "/Session.LOG";
    }
    // Runs in each child: the settings start-up would have made, and a lock folder of the test's own.
    void Prepare() {
        ::setenv("XDG_RUNTIME_DIR", (temp_ / "run").c_str(), 1);
        ::setenv("LogFilesDir", logs_.c_str(), 1);
        ::setenv("sessionlog", log_.c_str(), 1);
        ::unsetenv("kw_windowoutput");
        SetSystemMessageBox(ShowBoxOnStderr);
    }
    TempFolder temp_;
    std::string logs_, log_;
};

TEST_F(RedirectionTest, OutputAndErrorsGoUnbufferedIntoANewLogWithTheOldOneKept) {
    WriteFile(log_, "previous run\n");
    EXPECT_EQ(InChild([this] {
                  Prepare();
                  RedirectStandardOutput();
                  std::printf("no newline yet");
                  std::fputs(" and an error", stderr);
                  // Nothing flushed: the text must be in the file already.
                  if (ReadFile(log_) != "no newline yet and an error")
                      std::_Exit(2);
                  if (ReadFile(log_ + "_bak1") != "previous run\n")
                      std::_Exit(3);
                  if (!OutputIsSessionLog())
                      std::_Exit(4);
              }),
              0);
}

TEST_F(RedirectionTest, ASecondInstanceLeavesTheRunningInstancesLogAlone) {
    WriteFile(log_, "previous run\n");
    int ready[2], go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    const int kLines = 200;

    // The first instance takes the log, then holds the single-instance object as the running
    // program does, and logs from two threads.
    pid_t first = ::fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        Prepare();
        RedirectStandardOutput();
        os::FileLock running;
        char c =
            running.Acquire(os::NamedLockPath(kSingleInstanceName), false) == os::kErrorSuccess ? 'y' : 'n';
        [[maybe_unused]] ssize_t n = ::write(ready[1], &c, 1);
        n = ::read(go[0], &c, 1);
        auto logLines = [](int thread) {
            for (int i = 0; i < kLines; ++i)
                mPrint(0, "first %d %d", thread, i);
        };
        std::thread other(logLines, 1);
        logLines(0);
        other.join();
        ::_exit(0);
    }
    // Only the children keep write ends: a child that dies early ends every wait on its pipe.
    ::close(ready[1]);
    char c = 0;
    EXPECT_EQ(::read(ready[0], &c, 1), 1);
    EXPECT_EQ(c, 'y');

    // The second instance starts while the first runs and logs at the same time.
    const std::string secondOutput = temp_ / "second.out";
    int code = InChild([&] {
        Prepare();
        int out = ::open(secondOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out, STDOUT_FILENO);
        ::close(out);
        ASSERT_EQ(::write(go[1], "g", 1), 1);
        RedirectStandardOutput();
        EXPECT_FALSE(OutputIsSessionLog()) << "its output is no session log";
        for (int i = 0; i < kLines * 2; ++i)
            mPrint(0, "second %d", i);
    });
    EXPECT_EQ(code, 0);
    ::close(go[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(first, &status, 0), first);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ::close(ready[0]);
    ::close(go[0]);

    // Every line of the first instance is whole and in its log; nothing of the second is there,
    // and the second did not rotate the log again.
    std::istringstream firstLog(ReadFile(log_));
    const std::regex firstLine("I 1980-01-01 00:00:00\\.000 first [01] [0-9]+");
    int lines = 0;
    for (std::string line; std::getline(firstLog, line); ++lines)
        EXPECT_TRUE(std::regex_match(line, firstLine)) << line;
    EXPECT_EQ(lines, 2 * kLines);
    EXPECT_EQ(ReadFile(log_ + "_bak1"), "previous run\n");
    EXPECT_FALSE(os::PathExists(log_ + "_bak2"));

    std::istringstream secondLog(ReadFile(secondOutput));
    const std::regex secondLine("I 1980-01-01 00:00:00\\.000 second [0-9]+");
    lines = 0;
    for (std::string line; std::getline(secondLog, line); ++lines)
        EXPECT_TRUE(std::regex_match(line, secondLine)) << line;
    EXPECT_EQ(lines, 2 * kLines);
}

TEST_F(RedirectionTest, TerminalSessionsEachTakeTheirOwnLog) {
    EXPECT_EQ(InChild([this] {
                  Prepare();
                  os::FileLock running;
                  ASSERT_EQ(running.Acquire(os::NamedLockPath(kSingleInstanceName), false),
                            os::kErrorSuccess);
                  SetTerminalSessionQuery([](uint32_t*, char*, uint32_t) { return true; });
                  RedirectStandardOutput();
                  std::printf("session output");
                  if (ReadFile(log_) != "session output")
                      std::_Exit(2);
              }),
              0);
}

TEST_F(RedirectionTest, AnUnwritableLogEndsTheProcessWithItsMessage) {
    WriteFile(log_, "kept");
    ASSERT_EQ(::chmod(log_.c_str(), 0444), 0);
    ASSERT_EQ(::chmod(logs_.c_str(), 0555), 0);
    EXPECT_EXIT(
        {
            if (!system_test::DropPrivileges())
                std::_Exit(99);
            Prepare();
            RedirectStandardOutput();
        },
        ::testing::ExitedWithCode(255),
        "\\[Fatal log error\\] The log file or directory is not writeable. Tavrin will not be able to start. "
        "\n\n" +
            logs_ + log_);
    EXPECT_EQ(ReadFile(log_), "kept");
    EXPECT_FALSE(os::PathExists(log_ + "_bak1"));
}

TEST_F(RedirectionTest, AConsoleWindowWithoutATerminalFallsBackToTheLog) {
    EXPECT_EQ(InChild([this] {
                  ::setsid(); // no controlling terminal any more
                  Prepare();
                  ::setenv("kw_windowoutput", "1", 1);
                  int out = ::open((temp_ / "before.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                  ::dup2(out, STDOUT_FILENO);
                  RedirectStandardOutput();
                  std::printf("into the log");
                  if (ReadFile(log_) != "into the log")
                      std::_Exit(2);
                  if (ReadFile(temp_ / "before.out") != " \n")
                      std::_Exit(3);
              }),
              0);
}

TEST(ConsoleCtrlHandlerTest, OnlyTheCloseEventIsHandled) {
    for (uint32_t event : {0u, 1u, 5u, 6u})
        EXPECT_FALSE(ConsoleCtrlHandler(event)) << event;
    EXPECT_TRUE(ConsoleCtrlHandler(2));
}

} // namespace
