#include "runtime/system/text/text_helpers.h"

#include "runtime/system/host/child_process_test_util.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

TEST(TextHelpers, DeleteChars) {
    struct Case {
        const char* text;
        int32_t position, count;
        const char* expected;
    };
    const Case cases[] = {
        {"ABCDEF", 3, 2, "ABEF"},
        {"ABCDEF", 3, 10, "AB"},
        {"ABCDEF", 3, 4, "AB"}, // exactly what follows
        {"ABCDEF", 1, 1, "BCDEF"},
        {"ABCDEF", 6, 1, "ABCDE"},
        {"ABCDEF", 7, 1, "ABCDEF"},
        {"ABCDEF", 0, 2, "ABCDEF"},
        {"ABCDEF", 2, 0, "ABCDEF"},
        {"ABCDEF", 2, -3, "ABCDEF"},
        {"", 1, 1, ""},
    };
    for (const Case& c : cases) {
        char text[16];
        std::strcpy(text, c.text);
        DeleteChars(text, c.position, c.count);
        EXPECT_STREQ(text, c.expected) << c.text << " " << c.position << " " << c.count;
    }
}

TEST(TextHelpers, InsertText) {
    struct Case {
        const char* insert;
        const char* destination;
        int32_t position;
        const char* expected;
    };
    const Case cases[] = {
        {"XY", "ABC", 2, "AXYBC"}, {"XY", "ABC", 9, "ABCXY"}, {"XY", "ABC", 4, "ABCXY"},
        {"XY", "ABC", 1, "XYABC"}, {"XY", "ABC", 0, "XYABC"}, {"", "ABC", 2, "ABC"},
        {"XY", "", 1, "XY"},
    };
    for (const Case& c : cases) {
        char text[16];
        std::memset(text, '#', sizeof text);
        std::strcpy(text, c.destination);
        InsertText(c.insert, text, c.position);
        EXPECT_STREQ(text, c.expected) << c.insert << " into " << c.destination << " at " << c.position;
        EXPECT_EQ(text[std::strlen(c.expected) + 1], '#'); // nothing written past the result
    }
}

TEST(TextHelpers, FindText) {
    EXPECT_EQ(FindText("ABCDCD", "CD", 4), 5);
    EXPECT_EQ(FindText("ABCDCD", "CD", 1), 3);
    EXPECT_EQ(FindText("ABCDCD", "CD", 3), 3);
    EXPECT_EQ(FindText("ABCDCD", "CD", 6), 0);
    EXPECT_EQ(FindText("ABCDCD", "CD", 0), 3);
    EXPECT_EQ(FindText("ABCDCD", "cd", 1), 0); // case counts
    EXPECT_EQ(FindText("ABCDCD", "", 1), 0);
    EXPECT_EQ(FindText("ABC", "ABCD", 1), 0);
    EXPECT_EQ(FindText("", "A", 1), 0);
}

TEST(TextHelpers, CopySubText) {
    struct Case {
        const char* source;
        int32_t position, count;
        const char* expected;
    };
    const Case cases[] = {
        {"ABCDEF", 5, 3, "EF"}, {"ABCDEF", 2, 3, "BCD"}, {"ABCDEF", 1, 6, "ABCDEF"},
        {"ABCDEF", 7, 1, ""},   {"ABCDEF", 2, 0, ""},    {"ABCDEF", 0, 2, ""},
        {"", 1, 1, ""},
    };
    for (const Case& c : cases) {
        char text[16] = "stale";
        CopySubText(text, c.source, c.position, c.count);
        EXPECT_STREQ(text, c.expected) << c.source << " " << c.position << " " << c.count;
    }
}

// A program started under a name of its own is found by that name in any case, and only by it.
TEST(TextHelpers, FindProcessIdByProgramName) {
    system_test::TempFolder folder;
    const std::string name = "TavProbe_" + std::to_string(::getpid());
    const std::string program = folder / name;
    std::filesystem::copy_file("/bin/sleep", program);
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);

    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::execl(program.c_str(), name.c_str(), "30", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_GT(child, 0);
    std::string lower = name;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    uint32_t found = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (found == 0 && std::chrono::steady_clock::now() < end) {
        found = FindProcessId(lower.c_str());
        if (found == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(found, static_cast<uint32_t>(child));
    EXPECT_EQ(FindProcessId((name + "x").c_str()), 0u);
    EXPECT_EQ(FindProcessId(""), 0u);
}

} // namespace
