#include "runtime/system/logs/log_line_starters.h"

#include "runtime/system/clock/clock_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <regex>
#include <string>

namespace {

// The line starters create the process-wide clock, so they run in a process of their own, before any
// clock exists there.
TEST(LogLineStartersTest, StampTheClocksLocalTimeNeverTheStandIn) {
    InFreshProcess([] {
        testing::internal::CaptureStdout();
        WriteError();
        std::printf("disk full\n");
        WriteWarning();
        std::printf("\n");
        WriteInfo();
        std::printf("\n");
        const std::string out = testing::internal::GetCapturedStdout();
        const std::regex line(
            "(E|W|I) ([0-9]{4})-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3} (.*)");
        const char* prefixes[] = {"E", "W", "I"};
        const char* texts[] = {"disk full", "", ""};
        size_t start = 0;
        for (int i = 0; i < 3; ++i) {
            const size_t end = out.find('\n', start);
            ASSERT_NE(end, std::string::npos) << out;
            const std::string text = out.substr(start, end - start);
            std::smatch match;
            ASSERT_TRUE(std::regex_match(text, match, line)) << text;
            EXPECT_EQ(match[1], prefixes[i]);
            EXPECT_NE(match[2], "1980") << text;
            EXPECT_EQ(match[3], texts[i]);
            start = end + 1;
        }
        // The stamp is the local time: the system's own a moment later, to the minute (a minute may turn
        // between the two).
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        char clock[32];
        std::strftime(clock, sizeof clock, "%Y-%m-%d %H:%M", &local);
        const std::string first = out.substr(2, 16);
        EXPECT_TRUE(first == clock || first < clock) << first << " / " << clock;
    });
}

} // namespace
