#include "platform/os/guid_source.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(GuidSource, GuidsAreVersionFourAndDistinct) {
    std::set<std::string> seen;
    for (int i = 0; i < 2000; ++i) {
        GUID g = platform::os::NewGuid();
        EXPECT_FALSE(GuidIsNull(g));
        EXPECT_EQ(g.Data3 >> 12, 4);
        EXPECT_EQ(g.Data4[0] & 0xC0, 0x80);
        EXPECT_TRUE(seen.insert(GuidToString(g)).second);
    }
}

// A child must not repeat the identities its parent still had buffered.
TEST(GuidSource, AForkedChildDrawsOtherGuids) {
    platform::os::NewGuid(); // the parent's block is filled
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        GUID g = platform::os::NewGuid();
        ssize_t ignored = write(fds[1], &g, sizeof g);
        (void)ignored;
        _exit(0);
    }
    close(fds[1]);
    GUID fromChild{};
    ASSERT_EQ(read(fds[0], &fromChild, sizeof fromChild), static_cast<ssize_t>(sizeof fromChild));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    GUID fromParent = platform::os::NewGuid();
    EXPECT_NE(GuidToString(fromChild), GuidToString(fromParent));
}

} // namespace
