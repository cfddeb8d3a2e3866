#include "platform/os/named_mutex.h"

#include "platform/os/temp_dir_test_util.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace platform::os {
namespace {

// Each test gets its own runtime folder, so runs in parallel never see each other's objects.
class NamedMutexTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(dir_.empty()); }
    testing::TempDir tempDir_{"tavrin_mutex"};
    const std::string& dir_ = tempDir_.path();
    testing::ScopedEnv runtimeDir_{"XDG_RUNTIME_DIR", dir_};
};

TEST_F(NamedMutexTest, ExistsExactlyWhileSomeHandleIsOpen) {
    EXPECT_EQ(NamedMutexPath("Global\\MMSServer"), dir_ + "/tavrin/MMSServer.mutex");
    NamedMutex probe;
    EXPECT_EQ(probe.Open("Global\\MMSServer"), kErrorFileNotFound);

    NamedMutex first, second;
    bool existed = true;
    ASSERT_EQ(first.Create("Global\\MMSServer", &existed), kErrorSuccess);
    EXPECT_FALSE(existed);
    ASSERT_EQ(second.Create("Global\\MMSServer", &existed), kErrorSuccess);
    EXPECT_TRUE(existed);
    first.Close();
    EXPECT_EQ(probe.Open("Global\\MMSServer"), kErrorSuccess) << "the second handle keeps it";
    probe.Close();
    second.Close();
    // The file stays behind, the mutex does not.
    EXPECT_EQ(probe.Open("Global\\MMSServer"), kErrorFileNotFound);
    EXPECT_FALSE(probe.IsOpen());
}

TEST_F(NamedMutexTest, OneOwnerAtATime) {
    NamedMutex a, b;
    ASSERT_EQ(a.Create("Local\\Owner"), kErrorSuccess);
    ASSERT_EQ(b.Open("Local\\Owner"), kErrorSuccess);
    EXPECT_TRUE(a.Wait(0));
    EXPECT_TRUE(a.Wait(0)) << "the owner may wait again";
    EXPECT_FALSE(b.Wait(30));
    EXPECT_FALSE(b.Owned());
    a.Release();
    EXPECT_TRUE(b.Wait(0));
    // Closing gives up ownership with the handle.
    NamedMutex moved = std::move(b);
    EXPECT_TRUE(moved.Owned());
    moved.Close();
    EXPECT_TRUE(a.Wait(0));
}

TEST_F(NamedMutexTest, AMutexOfAProcessThatDiesGoesAwayWithIt) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    if (child == 0) {
        NamedMutex held;
        bool ok = held.Create("Global\\Dying") == kErrorSuccess && held.Wait(0);
        char c = ok ? '1' : '0';
        [[maybe_unused]] ssize_t n = ::write(ready[1], &c, 1);
        ::pause();
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, '1');
    NamedMutex other;
    ASSERT_EQ(other.Open("Global\\Dying"), kErrorSuccess);
    EXPECT_FALSE(other.Wait(0)) << "owned by the child";
    other.Close();
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_EQ(other.Open("Global\\Dying"), kErrorFileNotFound);
    ::close(ready[0]);
    ::close(ready[1]);
}

} // namespace
} // namespace platform::os
