#pragma once
// Helpers that the runtime's tests share. The test files of one executable compile together, so a
// helper that several of them need lives here once.

#include "runtime/base/pstring.h"

#include <unistd.h>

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

} // namespace base_test
