#include "runtime/system/clock/clock_os_services.h"

#include "platform/os/process.h"
#include "runtime/base/base_test_util.h"
#include "runtime/base/error_handler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

TEST(OsServices, LocksAreRecursiveAndNilLocksDoNothing) {
    OsLock lock = nullptr;
    CreateLock(&lock);
    ASSERT_NE(lock, nullptr);
    Lock(lock);
    Lock(lock);
    std::atomic<bool> entered{false};
    std::thread other([&] {
        Lock(lock);
        entered = true;
        Unlock(lock);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(entered);
    Unlock(lock);
    Unlock(lock);
    other.join();
    EXPECT_TRUE(entered);
    DeleteLock(&lock);
    EXPECT_EQ(lock, nullptr);
    Lock(nullptr);
    Unlock(nullptr);
}

TEST(OsServices, EventsResetThemselvesAndSemaphoresCount) {
    OsHandle event = CreateAutoResetEvent();
    EXPECT_FALSE(WaitFor(event, 3));
    EXPECT_TRUE(SetEventHandle(event));
    EXPECT_TRUE(WaitFor(event, 3));
    EXPECT_FALSE(WaitFor(event, 1)) << "the wait took the signal";

    OsHandle semaphore = CreateSemaphoreHandle(1, 2);
    EXPECT_TRUE(ReleaseSemaphoreHandle(semaphore));
    EXPECT_FALSE(ReleaseSemaphoreHandle(semaphore)) << "at its maximum";
    EXPECT_EQ(WaitForHandle(semaphore, 0), kWaitSignalled);
    EXPECT_EQ(WaitForHandle(semaphore, 0), kWaitSignalled);
    EXPECT_EQ(WaitForHandle(semaphore, 5), kWaitTimedOut);
    EXPECT_FALSE(SetEventHandle(semaphore));
    EXPECT_FALSE(ReleaseSemaphoreHandle(event));
    EXPECT_EQ(CreateSemaphoreHandle(3, 2), nullptr);
    EXPECT_EQ(WaitForHandle(nullptr, 0), kWaitFailed);
    CloseHandleOf(event);
    CloseHandleOf(semaphore);
}

std::atomic<int> g_checks{0};
OsHandle g_lateEvent = nullptr;
void CountingCheck() {
    if (++g_checks == 5)
        SetEventHandle(g_lateEvent);
}

TEST(OsServices, WaitModes) {
    OsHandle event = CreateAutoResetEvent();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(WaitFor(event, 4));
    EXPECT_FALSE(WaitFor(event, -1));
    SetEventHandle(event);
    EXPECT_FALSE(WaitFor(event, 4)) << "an unknown mode does not wait and takes nothing";
    EXPECT_TRUE(WaitFor(event, 0));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));

    g_checks = 0;
    g_lateEvent = event;
    SetWaitSchedulingCheck(&CountingCheck);
    EXPECT_TRUE(WaitFor(event, 2));
    EXPECT_EQ(g_checks, 5) << "a check before every 1 ms step";
    SetWaitSchedulingCheck(nullptr);
    EXPECT_FALSE(WaitFor(nullptr, 2)) << "a failing wait ends mode 2";
    CloseHandleOf(event);
}

uint32_t Returns42(void*) {
    return 42;
}
uint32_t ExitsEarly(void* flag) {
    ExitCurrentThread();
    *static_cast<bool*>(flag) = true; // never reached
    return 7;
}
uint32_t WaitsForEvent(void* event) {
    return WaitFor(static_cast<OsHandle>(event), 0) ? 1 : 0;
}

TEST(OsServices, ThreadsAndTheirExitCodes) {
    OsHandle thread = CreateThreadRoutine(&Returns42, nullptr);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(WaitForHandle(thread, 5000), kWaitSignalled);
    uint32_t code = 0;
    ASSERT_TRUE(GetThreadExitCode(thread, &code));
    EXPECT_EQ(code, 42u);
    CloseHandleOf(thread);

    bool reached = false;
    thread = CreateThreadRoutine(&ExitsEarly, &reached);
    EXPECT_EQ(WaitForHandle(thread, 5000), kWaitSignalled);
    ASSERT_TRUE(GetThreadExitCode(thread, &code));
    EXPECT_EQ(code, 0u);
    EXPECT_FALSE(reached);
    CloseHandleOf(thread);

    OsHandle event = CreateAutoResetEvent();
    thread = CreateThreadRoutine(&WaitsForEvent, event);
    ASSERT_TRUE(GetThreadExitCode(thread, &code));
    EXPECT_EQ(code, kThreadStillActive);
    EXPECT_TRUE(SetThreadPriorityLevel(0, thread));
    EXPECT_EQ(GetThreadPriorityLevel(thread), 0);
    SetEventHandle(event);
    EXPECT_EQ(WaitForHandle(thread, 5000), kWaitSignalled);
    ASSERT_TRUE(GetThreadExitCode(thread, &code));
    EXPECT_EQ(code, 1u);
    EXPECT_FALSE(GetThreadExitCode(event, &code));
    CloseHandleOf(thread);
    CloseHandleOf(event);
}

TEST(OsServices, PriorityLevelsOfTheCallingThread) {
    std::thread worker([] {
        EXPECT_EQ(GetThreadPriorityLevel(nullptr), 3);
        EXPECT_TRUE(SetThreadPriorityLevel(2, nullptr));
        EXPECT_EQ(GetThreadPriorityLevel(nullptr), 2);
        EXPECT_TRUE(SetThreadPriorityLevel(1, nullptr));
        EXPECT_EQ(GetThreadPriorityLevel(nullptr), 1);
        EXPECT_FALSE(SetThreadPriorityLevel(7, nullptr));
        // Two steps from where the program started, on the side the range leaves room for.
        const int start = platform::os::StartingNice();
        ASSERT_EQ(setpriority(PRIO_PROCESS, 0, start <= 16 ? start + 2 : start - 2), 0);
        EXPECT_EQ(GetThreadPriorityLevel(nullptr), 3) << "a priority that is none of the levels";
    });
    worker.join();
}

// Started under `nice`, the levels are steps from where the program started; at the end of the range,
// where levels share a nice value, the level set last is read back.
TEST(OsServices, PriorityLevelsHoldUnderNice) {
    for (int increment : {5, 12})
        EXPECT_EQ(base_test::RunAgainNicer(increment, "OsServices.PriorityLevelsOfTheCallingThread"), 0)
            << increment;
}

TEST(OsServices, TestAndSet) {
    int32_t word = 0;
    EXPECT_EQ(TestAndSet(&word), 0);
    EXPECT_EQ(word, 1);
    EXPECT_EQ(TestAndSet(&word), 1);
}

std::string ReadWhenThere(const std::string& path) {
    for (int i = 0; i < 500; ++i) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        if (in && text.str().find('#') != std::string::npos)
            return text.str();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "";
}

TEST(OsServices, ProcessesGetTheirArgumentsAndDirectory) {
    char folder[] = "/tmp/tavrin_process_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string out = std::string(folder) + "/args";
    std::string line = "sh -c \"printf '%s|' \\\"$@\\\" \\\"$PWD\\\" '#' > " + out +
                       "\" x one \"two words\" three\\\\four \\\"quoted\\\"";
    const int32_t length = static_cast<int32_t>(line.size());
    line += "GARBAGE"; // beyond the length
    std::string directory = std::string(folder) + "XYZ";
    uint32_t status = 0;
    EXPECT_EQ(WinCreateProcess(line.data(), length, directory.data(),
                               static_cast<int32_t>(std::strlen(folder)), &status),
              1u);
    EXPECT_EQ(status, 1u);
    EXPECT_EQ(ReadWhenThere(out), std::string("one|two words|three\\\\four|\"quoted\"|") + folder + "|#|");

    char missing[] = "/nonexistent/program --flag";
    EXPECT_EQ(CreateProcessSimple(missing, static_cast<int32_t>(std::strlen(missing)), &status), 2u);
    EXPECT_EQ(status, 2u);
    EXPECT_EQ(CreateProcessSimple(missing, -1, &status), 87u);
    std::remove(out.c_str());
    rmdir(folder);
}

int g_crashReports = 0;
void CountCrashReport() {
    ++g_crashReports;
    std::fprintf(stderr, "crash report %d\n", g_crashReports);
}
void ApplicationExit(int32_t code) {
    std::fprintf(stderr, "application exit %d\n", code);
}

TEST(OsServicesDeathTest, FatalHookWritesTheCrashReportThenRunsTheApplicationExit) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            SetCrashReportWriter(&CountCrashReport);
            SetApplicationExitRoutine(&ApplicationExit);
            InstallFatalHook();
            vosFatalError(99999);
        },
        testing::ExitedWithCode(1), "crash report 1\napplication exit 1\n");
    EXPECT_EXIT(
        {
            SetCrashReportWriter(&CountCrashReport);
            SetApplicationExitRoutine(&ApplicationExit);
            InstallFatalHook();
            FatalExit(0, false);
        },
        testing::ExitedWithCode(0), "^application exit 0\n");
}

} // namespace
