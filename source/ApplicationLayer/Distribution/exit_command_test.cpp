#include "source/ApplicationLayer/Distribution/exit_command.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs the exit command in a child and gives the child's exit code.
int ExitCodeOfExitCommand(OrderlyExitProcedure procedure) {
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        SetOrderlyExitProcedure(procedure);
        ExitCommand();
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(ExitCommandTest, EndsThroughTheRegisteredOrderlyExit) {
    EXPECT_EQ(ExitCodeOfExitCommand([] { ::_exit(7); }), 7);
}

TEST(ExitCommandTest, EndsTheProcessEvenWhenTheExitReturnsOrIsMissing) {
    EXPECT_EQ(ExitCodeOfExitCommand([] {}), 0);
    EXPECT_EQ(ExitCodeOfExitCommand(nullptr), 0);
}

} // namespace
