#include "runtime/system/host/process_service.h"

#include "runtime/system/host/child_process_test_util.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <linux/capability.h>
#include <string>
#include <sys/mman.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int gCallbacks = 0;
void CountCallback() {
    ++gCallbacks;
}

// Locking changes the process's memory and limits: it runs in a child.
TEST(ProcessService, LockMemoryWalksEveryRegionAndSaysWhetherAllAreLocked) {
    int code = system_test::InChild([] {
        testing::internal::CaptureStdout();
        gCallbacks = 0;
        bool locked = LockMemory(&CountCallback);
        std::string log = testing::internal::GetCapturedStdout();
        ::munlockall();
        EXPECT_GT(gCallbacks, 5);
        EXPECT_EQ(log.find("LockMemory: All pages could not be locked!") == std::string::npos, locked) << log;
    });
    EXPECT_EQ(code, 0);
}

// The capability bits of the process as the system lists them.
uint64_t Capabilities(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0)
            return std::stoull(line.substr(std::strlen(field)), nullptr, 16);
    }
    return 0;
}

TEST(ProcessService, PrivilegesAreTheProcesssCapabilities) {
    EXPECT_FALSE(SetPrivilege(kOwnProcessToken, "SeNoSuchPrivilege", true));
    EXPECT_FALSE(SetPrivilege(5, "SeDebugPrivilege", true)) << "no other token";
    EXPECT_FALSE(SetPrivilege(kOwnProcessToken, nullptr, true));
    int code = system_test::InChild([] {
        const uint64_t bit = uint64_t{1} << CAP_SYS_PTRACE;
        const bool held = (Capabilities("CapPrm:") & bit) != 0;
        EXPECT_TRUE(SetPrivilege(kOwnProcessToken, "SeDebugPrivilege", false));
        EXPECT_EQ(Capabilities("CapEff:") & bit, 0u);
        EXPECT_EQ(SetPrivilege(kOwnProcessToken, "SeDebugPrivilege", true), held);
        EXPECT_EQ((Capabilities("CapEff:") & bit) != 0, held);
    });
    EXPECT_EQ(code, 0);
}

TEST(ProcessService, ProcessQueries) {
    EXPECT_FALSE(IsProcessRunning(0));
    uint32_t id = 0;
    EXPECT_EQ(GetProcessIdentifier(&id), static_cast<uint32_t>(::getpid()));
    EXPECT_EQ(id, static_cast<uint32_t>(::getpid()));
    EXPECT_TRUE(IsProcessRunning(id));
    EXPECT_TRUE(IsProcessRunning(1)) << "another user's process";

    // A child that has ended is not running, collected or not.
    pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    for (int i = 0; i < 500 && IsProcessRunning(static_cast<uint32_t>(child)); ++i)
        ::usleep(10000);
    EXPECT_FALSE(IsProcessRunning(static_cast<uint32_t>(child)));
    ::waitpid(child, nullptr, 0);
    EXPECT_FALSE(IsProcessRunning(static_cast<uint32_t>(child)));

    bool ok = false;
    const uint32_t free = GetFreeDiskSpace(&ok);
    EXPECT_TRUE(ok);
    struct statvfs disk {};
    ASSERT_EQ(::statvfs(".", &disk), 0);
    const uint64_t expected = (static_cast<uint64_t>(disk.f_bavail) * disk.f_frsize) >> 20;
    EXPECT_NEAR(static_cast<double>(free), static_cast<double>(expected), 64.0);
}

TEST(ProcessService, ProcessorTimeGrowsWithWork) {
    const uint32_t before = GetProcessCpuMs();
    volatile uint64_t sum = 0;
    while (GetProcessCpuMs() < before + 30)
        for (int i = 0; i < 100000; ++i)
            sum = sum + static_cast<uint64_t>(i);
    const uint32_t after = GetProcessCpuMs();
    EXPECT_GE(after, before + 30);
    EXPECT_LT(after, 86400000u);
    EXPECT_NEAR(GetProcessCpuSeconds(), after / 1000.0, 1.0);
}

TEST(ProcessService, CompareBytesExactlyOrThroughTheCharacterMap) {
    const uint8_t a[] = {'A', 'b', 'C', 0xE4};
    const uint8_t b[] = {'a', 'B', 'C', 0xC4};
    EXPECT_TRUE(CompareBytes(a, a, 4, true));
    EXPECT_FALSE(CompareBytes(a, b, 4, true));
    EXPECT_FALSE(CompareBytes(a, b, 4, false)) << "without a map nothing is folded";
    EXPECT_TRUE(CompareBytes(a, b, 0, true));
    static uint8_t upper[256];
    for (int i = 0; i < 256; ++i)
        upper[i] = static_cast<uint8_t>(
            (i >= 'a' && i <= 'z') || (i >= 0xE0 && i <= 0xFE && i != 0xF7) ? i - 32 : i);
    SetCompareCharacterMap(upper);
    EXPECT_TRUE(CompareBytes(a, b, 4, false));
    EXPECT_FALSE(CompareBytes(a, b, 4, true));
    const uint8_t c[] = {'a', 'B', 'D', 0xC4};
    EXPECT_FALSE(CompareBytes(a, c, 4, false));
    SetCompareCharacterMap(nullptr);
}

TEST(ProcessService, SystemResultTagAndJumpDisplacement) {
    char buffer[60];
    std::memset(buffer, 'x', sizeof buffer);
    WriteSystemResultTag(buffer);
    EXPECT_EQ(std::string(buffer), "%systemresult%" + std::string(36, ' '));
    EXPECT_EQ(buffer[51], 'x');

    EXPECT_EQ(JumpDisplacement(100, 200), 96);
    EXPECT_EQ(JumpDisplacement(200, 100), -104);
    EXPECT_EQ(JumpDisplacement(0x7FFFFFF0, static_cast<int32_t>(0x80000010u)), 0x1C);
}

TEST(ProcessService, NonVolatileRegisterOperationsOnlyLog) {
    testing::internal::CaptureStdout();
    bool done = false;
    SetE2Register(3, 42, &done);
    EXPECT_TRUE(done);
    done = false;
    BitwiseAndE2Register(12, -7, &done);
    EXPECT_TRUE(done);
    done = false;
    BitwiseOrE2Register(5, 123456, &done);
    EXPECT_TRUE(done);
    UpdateE2Checksum();
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find(" SetE2Register  3 =    42\n"), std::string::npos) << log;
    EXPECT_NE(log.find(" BitwiseAndE2Register 12 =    -7\n"), std::string::npos);
    EXPECT_NE(log.find(" BitwiseOrE2Register  5 = 123456\n"), std::string::npos);
    EXPECT_NE(log.find(" UpdateE2Checksum\n"), std::string::npos);
    EXPECT_EQ(log.rfind("I ", 0), 0u);
}

TEST(ProcessService, CrashTestIsArmedThenFired) {
    EXPECT_EQ(CrashTest(0), 0) << "nothing armed";
    EXPECT_EQ(CrashTest(3), -1);
    EXPECT_EQ(CrashTest(-1), -1);
    for (int32_t mode : {1, 2}) {
        int code = system_test::InChild([mode] {
            EXPECT_EQ(CrashTest(mode), 1);
            CrashTest(0);
            ::_exit(42); // not reached: firing ends the program
        });
        EXPECT_EQ(code, 1) << mode;
    }
    EXPECT_EQ(system_test::InChild([] { QuitProgram(); }), 0);
}

} // namespace
