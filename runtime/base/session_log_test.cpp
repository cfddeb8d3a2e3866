#include "runtime/base/session_log.h"

#include "runtime/base/base_test_util.h"

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

using base_test::kStamp;

class SessionLogTest : public testing::Test {
protected:
    void SetUp() override { testing::internal::CaptureStdout(); }
    void TearDown() override {
        SetLogTimeStampWriter(nullptr);
        if (!captured_)
            testing::internal::GetCapturedStdout();
    }
    std::string Output() {
        captured_ = true;
        return testing::internal::GetCapturedStdout();
    }

private:
    bool captured_ = false;
};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-zero-length"
TEST_F(SessionLogTest, LineShapesByLevel) {
    mPrint(0, "info %d", 1);
    mPrint(1, "warn %s", "w");
    mPrint(2, "error");
    mPrint(3, "plain");
    mPrint(-1, "negative");
    mPrint(7, "seven");
    mPrint(0, "");
    mPrint(2, "ends in newline\n");
    mPrintEx(1, 17, 42, "literal %d %s");
    mPrintEx(3, 0, 0, "");
    std::string s(kStamp);
    EXPECT_EQ(Output(), "I " + s + "info 1\n" + "W " + s + "warn w\n" + "E " + s + "error\n" +
                            "plain\nnegative\nseven\n" + "I " + s + "\n" + "E " + s + "ends in newline\n\n" +
                            "W " + s + "literal %d %s\n" + "\n");
}
#pragma GCC diagnostic pop

TEST_F(SessionLogTest, RegisteredClockWritesTheStamp) {
    SetLogTimeStampWriter([] { std::fputs("2024-02-29 13:05:09.007 ", stdout); });
    mPrint(0, "with clock");
    mPrint(3, "plain");
    std::string s = "2024-02-29 13:05:09.007 ";
    EXPECT_EQ(Output(), "I " + s + "with clock\nplain\n");
}

// The lock is recursive: the clock may log while it writes the stamp.
TEST_F(SessionLogTest, NestedLineInsideTheStamp) {
    SetLogTimeStampWriter([] { mPrint(3, "[clock note]"); });
    mPrint(1, "outer");
    EXPECT_EQ(Output(), "W [clock note]\nouter\n");
}

TEST_F(SessionLogTest, ConcurrentLinesStayWhole) {
    constexpr int kLines = 300;
    const std::string a(120, 'a'), b(120, 'b');
    auto writer = [](const std::string* text) {
        for (int i = 0; i < kLines; ++i)
            mPrint(0, "%s", text->c_str());
    };
    std::thread one(writer, &a), two(writer, &b);
    one.join();
    two.join();
    std::string out = Output();
    std::string lineA = "I " + std::string(kStamp) + a, lineB = "I " + std::string(kStamp) + b;
    int countA = 0, countB = 0;
    size_t start = 0;
    for (size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = out.substr(start, end - start);
        if (line == lineA)
            ++countA;
        else if (line == lineB)
            ++countB;
        else
            ADD_FAILURE() << "broken line: " << line;
    }
    EXPECT_EQ(start, out.size());
    EXPECT_EQ(countA, kLines);
    EXPECT_EQ(countB, kLines);
}

} // namespace
