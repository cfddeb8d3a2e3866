#pragma once
// Helpers that the runtime's tests share. The test files of one executable compile together, so a
// helper that several of them need lives here once.

#include "runtime/base/pstring.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

namespace base_test {

// The session log's time stamp while no clock is set.
inline constexpr const char* kStamp = "1980-01-01 00:00:00.000 ";

// The text of a counted string.
inline std::string Text(const CountedString* s) {
    return std::string(StringTextPtr(s), StringLength(s));
}

// The lines of a text, each ended by a line feed.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// In a death test the log goes to standard error, where the death-test matcher reads it, unbuffered
// as the session log runs.
inline void LogToStderr() {
    std::fflush(stdout);
    dup2(2, 1);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
}

// Runs this test program again with only the tests the filter names, started the given number of steps
// nicer than this process (as `nice -n` starts a program); its exit code, -1 when it did not run.
inline int RunAgainNicer(int increment, const std::string& filter) {
    char program[4096];
    ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
    if (length <= 0)
        return -1;
    program[length] = '\0';
    std::string filterArgument = "--gtest_filter=" + filter;
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        errno = 0;
        int nice = getpriority(PRIO_PROCESS, 0);
        if (errno != 0 || setpriority(PRIO_PROCESS, 0, nice + increment) != 0)
            _exit(126);
        execl(program, program, filterArgument.c_str(), "--gtest_brief=1", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace base_test
