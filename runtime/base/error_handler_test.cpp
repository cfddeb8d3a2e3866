#include "runtime/base/error_handler.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "runtime/base/base_test_util.h"
#include "runtime/base/heap.h"
#include "runtime/base/list.h"

namespace {

using base_test::kStamp;
using base_test::LogToStderr;

std::string Capture(void (*body)()) {
    testing::internal::CaptureStdout();
    body();
    return testing::internal::GetCapturedStdout();
}

TEST(ErrorHandlerTest, LowerSeveritiesOnlyLog) {
    struct Case {
        void (*call)();
        const char* line;
    };
    const Case cases[] = {
        {[] { EXPECT_FALSE(ErrorHandler(2, 2, 0, "T1")); }, "Overrun detected in task  T1"},
        {[] { EXPECT_FALSE(ErrorHandler(1, 4, 30, nullptr)); }, "Application domain corrupt"},
        {[] { EXPECT_FALSE(ErrorHandler(3, 1, 53, "")); }, "Low level hardware error detected "},
        {[] { EXPECT_FALSE(ErrorHandlerValues(2, 1, 8, 2, kErrorNoValue)); },
         "Protected Data POU InitValues: 2"},
        {[] { ErrorHandlerValues(2, 1, 12, -7, 40); }, "Protected Data Object: -7 40"},
        {[] { ErrorHandlerValues(2, 1, 12, kErrorNoValue, 40); }, "Protected Data Object: 40"},
        {[] { ErrorHandlerValues(2, 2, 38, kErrorNoValue, kErrorNoValue); },
         "CRC check failed when reading file"},
        {[] { EXPECT_FALSE(ErrorHandlerText(2, 3, "plug-in says %d", 5)); }, "plug-in says %d"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Capture(c.call), std::string("E ") + kStamp + c.line + "\n");
}

TEST(ErrorHandlerTest, TrueConditionsDoNothing) {
    EXPECT_EQ(Capture([] {
                  Assert(true);
                  Assert(7);
                  Assertion(true, "never");
                  Assertion(1, nullptr);
              }),
              "");
}

using ErrorHandlerDeathTest = testing::Test;

TEST_F(ErrorHandlerDeathTest, AssertionWithoutTextEndsWithCodeTwo) {
    EXPECT_EXIT(
        {
            LogToStderr();
            Assertion(false, nullptr);
        },
        testing::ExitedWithCode(2),
        "E 1980-01-01 00:00:00.000 Assertion: No assert message\n"
        "E 1980-01-01 00:00:00.000 Fatal call to ErrorHandler, see the log for further information\n");
}

TEST_F(ErrorHandlerDeathTest, InvalidCallIsAFatalAssertion) {
    EXPECT_EXIT(
        {
            LogToStderr();
            ErrorHandler(2, 3, 54, nullptr);
        },
        testing::ExitedWithCode(2), "Assertion: ErrorHandler: Called with erroneous parameters\\.");
}

TEST_F(ErrorHandlerDeathTest, LinkingALinkedElementIsFatal) {
    EXPECT_EXIT(
        {
            LogToStderr();
            InitHeap();
            void* one = nullptr;
            void* two = nullptr;
            __NewList(0, &one);
            __NewList(0, &two);
            void* elem = NewElem(0, 4, 0, vInteger);
            Into(elem, one);
            Into(elem, two);
        },
        testing::ExitedWithCode(2), "Assertion: <Unknown>");
}

TEST_F(ErrorHandlerDeathTest, FailedAllocationReportsSizeTypeAndKind) {
    EXPECT_EXIT(
        {
            LogToStderr();
            NewElem(0, 0xFFFFFFF8u, 1, vString);
        },
        testing::ExitedWithCode(2),
        "E 1980-01-01 00:00:00.000 Create heap element failed, Size:       -8, EType:       19, "
        "Kind:        0!\nE 1980-01-01 00:00:00.000 Assertion: <Unknown>");
}

TEST_F(ErrorHandlerDeathTest, VosFatalErrorWithoutHookExitsWithOne) {
    EXPECT_EXIT(
        {
            LogToStderr();
            vosFatalError(274);
        },
        testing::ExitedWithCode(1), "I 1980-01-01 00:00:00.000 vosFatalError: 0x112\n");
}

// The shell's orderly exit is reached once, after the user was told, with exit code 2 and a dump.
TEST_F(ErrorHandlerDeathTest, SeverityFiveRunsTheRegisteredExit) {
    EXPECT_EXIT(
        {
            LogToStderr();
            SetFatalMessageBox([](const char* text) { std::fprintf(stderr, "box[%s]\n", text); });
            SetFatalExitHandler([](int32_t code, bool dump) {
                std::fprintf(stderr, "exit[%d,%d]\n", code, dump ? 1 : 0);
                Assert(false); // a failure inside the exit must not loop
            });
            ErrorHandler(1, 5, 19, "unit 3");
        },
        testing::ExitedWithCode(2),
        "E 1980-01-01 00:00:00.000 HWConf unit 3\n"
        "box\\[Fatal call to ErrorHandler, see the log for further information\\]\n"
        "exit\\[2,1\\]\n"
        "E 1980-01-01 00:00:00.000 Assertion: <Unknown>\n"
        "box\\[Fatal call to ErrorHandler, see the log for further information\\]\n$");
}

} // namespace
