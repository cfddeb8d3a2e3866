#include "platform/os/file_system.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::os {
namespace {

class FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tavrin_os_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::string command = "rm -rf '" + dir_ + "'";
        [[maybe_unused]] int rc = std::system(command.c_str());
    }
    std::string Read(const std::string& path) {
        std::string text;
        EXPECT_EQ(ReadWholeFile(path, text, 1 << 20), kErrorSuccess) << path;
        return text;
    }
    void Write(const std::string& path, const std::string& text) {
        ASSERT_EQ(WriteFileAtomically(path, text), kErrorSuccess) << path;
    }
    std::string dir_;
};

TEST(PathTest, FullPathNormalisesBothSeparatorsAndDots) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"/a/b/../c", "/a/c"},          {"/a//b/./c/", "/a/b/c"}, {"\\a\\b\\c", "/a/b/c"},
        {"/a/b/../../..", "/"},         {"/", "/"},               {"/x\\..\\y", "/y"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FullPath(c.in), c.out) << c.in;
    EXPECT_EQ(FullPath(""), "");
    EXPECT_EQ(FullPath("rel"), CurrentDirectory() + "/rel");
}

TEST(PathTest, ExecutableAndInstallationAreFoundFromTheProgramFile) {
    std::string exe = ExecutablePath();
    ASSERT_FALSE(exe.empty());
    EXPECT_TRUE(IsRegularFile(exe));
    EXPECT_EQ(exe.substr(exe.find_last_of('/') + 1), "platform_os_test");
    // The test program does not lie in a "bin" folder: its own folder is the installation.
    EXPECT_EQ(InstallationFromExecutable(), exe.substr(0, exe.find_last_of('/')));
}

TEST_F(FileSystemTest, CreateDirectoriesMakesMissingParentsAndTellsWhatItMade) {
    bool created = false;
    std::string deep = dir_ + "\\a\\b/c";
    EXPECT_EQ(CreateDirectories(deep, &created), kErrorSuccess);
    EXPECT_TRUE(created);
    EXPECT_TRUE(IsDirectory(dir_ + "/a/b/c"));
    EXPECT_EQ(CreateDirectories(deep + "/", &created), kErrorSuccess);
    EXPECT_FALSE(created);
}

TEST_F(FileSystemTest, CreateDirectoriesFailsWhereAFileStandsInTheWay) {
    Write(dir_ + "/file", "x");
    bool created = true;
    EXPECT_EQ(CreateDirectories(dir_ + "/file/sub", &created), kErrorPathNotFound);
    EXPECT_FALSE(created);
    EXPECT_NE(CreateDirectories(dir_ + "/file"), kErrorSuccess);
    EXPECT_NE(CreateDirectories(""), kErrorSuccess);
}

TEST_F(FileSystemTest, MoveAndCopyReplaceTheTarget) {
    Write(dir_ + "/a", "alpha");
    Write(dir_ + "/b", "beta, longer");
    EXPECT_EQ(CopyFileReplace(dir_ + "/a", dir_ + "/b"), kErrorSuccess);
    EXPECT_EQ(Read(dir_ + "/b"), "alpha");
    EXPECT_EQ(MoveFileReplace(dir_ + "/b", dir_ + "/c"), kErrorSuccess);
    EXPECT_FALSE(PathExists(dir_ + "/b"));
    EXPECT_EQ(Read(dir_ + "/c"), "alpha");
    EXPECT_EQ(CopyFileReplace(dir_ + "/missing", dir_ + "/c"), kErrorFileNotFound);
    EXPECT_EQ(Read(dir_ + "/c"), "alpha");
    EXPECT_EQ(DeleteFile(dir_ + "/c"), kErrorSuccess);
    EXPECT_EQ(DeleteFile(dir_ + "/c"), kErrorFileNotFound);
    EXPECT_EQ(DeleteFile(dir_), kErrorAccessDenied);
}

TEST_F(FileSystemTest, FailedAtomicWriteLeavesTheOldFileAndNoTemporary) {
    Write(dir_ + "/store", "old contents");
    // A folder where the temporary file would go makes the write fail part-way.
    EXPECT_NE(WriteFileAtomically(dir_ + "/nofolder/store", "new"), kErrorSuccess);
    // The rename fails when the target is a folder: the temporary must not stay behind.
    ASSERT_EQ(CreateDirectories(dir_ + "/isdir"), kErrorSuccess);
    EXPECT_NE(WriteFileAtomically(dir_ + "/isdir", "new"), kErrorSuccess);
    EXPECT_EQ(Read(dir_ + "/store"), "old contents");
    std::string listing;
    FILE* ls = ::popen(("ls -A '" + dir_ + "'").c_str(), "r");
    ASSERT_NE(ls, nullptr);
    char line[256];
    while (std::fgets(line, sizeof line, ls))
        listing += line;
    ::pclose(ls);
    EXPECT_EQ(listing, "isdir\nstore\n");
}

TEST_F(FileSystemTest, ReadWholeFileRefusesOversizedFiles) {
    Write(dir_ + "/big", std::string(100, 'x'));
    std::string text = "stale";
    EXPECT_EQ(ReadWholeFile(dir_ + "/big", text, 99), kErrorInvalidData);
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(ReadWholeFile(dir_ + "/big", text, 100), kErrorSuccess);
    EXPECT_EQ(text.size(), 100u);
}

TEST_F(FileSystemTest, SizesTruncationAndFreeSpace) {
    Write(dir_ + "/f", "0123456789");
    uint64_t size = 0;
    EXPECT_EQ(FileSize(dir_ + "/f", size), kErrorSuccess);
    EXPECT_EQ(size, 10u);
    int fd = ::open((dir_ + "/f").c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(TruncateDescriptor(fd, 4), kErrorSuccess);
    EXPECT_EQ(DescriptorSize(fd, size), kErrorSuccess);
    EXPECT_EQ(size, 4u);
    ::close(fd);
    uint64_t bytes = 0;
    EXPECT_EQ(FreeBytesAvailable(dir_, bytes), kErrorSuccess);
    EXPECT_GT(bytes, 0u);
    EXPECT_EQ(FreeBytesAvailable(dir_ + "/none/x", bytes), kErrorFileNotFound);
}

TEST(WinErrorTest, ErrnoValuesGiveTheSystemCodes) {
    struct Case {
        int err;
        WinError code;
    } cases[] = {{0, kErrorSuccess},         {ENOENT, kErrorFileNotFound}, {EACCES, kErrorAccessDenied},
                 {ENOSPC, kErrorDiskFull},   {EDQUOT, kErrorDiskFull},     {EEXIST, kErrorAlreadyExists},
                 {EROFS, kErrorWriteProtect}, {ENOTDIR, kErrorPathNotFound}};
    for (const Case& c : cases)
        EXPECT_EQ(WinErrorFromErrno(c.err), c.code) << c.err;
    EXPECT_STREQ(WinErrorText(kErrorDiskFull), "There is not enough space on the disk.");
}

} // namespace
} // namespace platform::os
