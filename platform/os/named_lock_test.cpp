#include "platform/os/named_lock.h"

#include "platform/os/file_system.h"
#include "platform/os/temp_dir_test_util.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace platform::os {
namespace {

// Each test gets its own runtime folder, so runs in parallel never see each other's locks.
class NamedLockTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(dir_.empty()); }
    testing::TempDir tempDir_{"tavrin_lock"};
    const std::string& dir_ = tempDir_.path();
    testing::ScopedEnv runtimeDir_{"XDG_RUNTIME_DIR", dir_};
};

TEST_F(NamedLockTest, NamesMapToOneLockFileInTheRuntimeFolder) {
    EXPECT_EQ(NamedLockPath("Global\\Tavrin is running"), dir_ + "/tavrin/Tavrin is running.lock");
    EXPECT_EQ(NamedLockPath("Local\\a/b\\c"), dir_ + "/tavrin/a_b_c.lock");
    EXPECT_EQ(NamedLockPath("TavDaMutex"), dir_ + "/tavrin/TavDaMutex.lock");
}

TEST_F(NamedLockTest, ASecondHolderInTheSameProcessIsRefusedUntilRelease) {
    std::string path = NamedLockPath("Global\\Probe");
    FileLock first, second;
    ASSERT_EQ(first.Acquire(path, false), kErrorSuccess);
    EXPECT_EQ(second.Acquire(path, false), kErrorAlreadyExists);
    EXPECT_FALSE(second.Held());
    EXPECT_TRUE(NamedLockHeldElsewhere("Global\\Probe"));
    FileLock moved = std::move(first);
    EXPECT_TRUE(moved.Held());
    moved.Release();
    EXPECT_FALSE(NamedLockHeldElsewhere("Global\\Probe"));
    EXPECT_EQ(second.Acquire(path, false), kErrorSuccess);
}

TEST_F(NamedLockTest, ALockHeldByAnotherProcessGoesAwayWhenItDies) {
    int ready[2], release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FileLock lock;
        char c = lock.Acquire(NamedLockPath("Global\\Held"), false) == kErrorSuccess ? 'y' : 'n';
        [[maybe_unused]] ssize_t n = ::write(ready[1], &c, 1);
        n = ::read(release[0], &c, 1);
        ::_exit(0); // the kernel drops the lock; no destructor runs
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    WinError error = kErrorSuccess;
    EXPECT_TRUE(NamedLockHeldElsewhere("Global\\Held", &error));
    EXPECT_EQ(error, kErrorAlreadyExists);
    ASSERT_EQ(::write(release[1], "x", 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_FALSE(NamedLockHeldElsewhere("Global\\Held"));
    for (int fd : {ready[0], ready[1], release[0], release[1]})
        ::close(fd);
}

TEST_F(NamedLockTest, AnUnusableLockFolderCountsAsHeld) {
    std::string blocker = dir_ + "/tavrin";
    ASSERT_EQ(WriteFileAtomically(blocker, "not a folder"), kErrorSuccess);
    WinError error = kErrorSuccess;
    EXPECT_TRUE(NamedLockHeldElsewhere("Global\\X", &error));
    EXPECT_NE(error, kErrorSuccess);
    EXPECT_NE(error, kErrorAlreadyExists);
}

} // namespace
} // namespace platform::os
