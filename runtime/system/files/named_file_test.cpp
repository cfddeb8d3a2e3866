#include "runtime/system/files/named_file.h"

#include "runtime/system/files/file_objects.h"
#include "runtime/system/files/file_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using system_test::ReadBytes;
using system_test::WriteBytes;

class NamedFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitFiles();
        ClearDefaultExtension();
        root_ = fs::temp_directory_path() / ("named_file_test_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override {
        ClearDefaultExtension();
        fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(root_);
    }
    std::string P(const char* name) const { return (root_ / name).string(); }

    fs::path root_;
};

} // namespace

TEST_F(NamedFileTest, CopyWithBackupKeepsTheOldTarget) {
    WriteBytes(root_ / "a.txt", "new");
    WriteBytes(root_ / "b.txt", "old");
    pStringHolder source(P("a").c_str()), target(P("b").c_str()), ext("txt");
    EXPECT_TRUE(CopyNamedFile(source, ext, target, ext, true, true, true));
    EXPECT_EQ(LastFileStatus(), kFileStatusOk);
    EXPECT_EQ(ReadBytes(root_ / "b.txt"), "new");
    EXPECT_EQ(ReadBytes(root_ / "b.txt_bak1"), "old");
    EXPECT_EQ(ReadBytes(root_ / "a.txt"), "new");

    pStringHolder missing(P("none").c_str());
    EXPECT_FALSE(CopyNamedFile(missing, ext, target, ext, false, true, true));
    EXPECT_EQ(LastFileStatus(), kFileStatusFailed);
    EXPECT_EQ(ReadBytes(root_ / "b.txt"), "new");
}

TEST_F(NamedFileTest, MovePutsTheSourcesBackupInItsPlace) {
    WriteBytes(root_ / "s.dat", "current");
    WriteBytes(root_ / "s.dat_bak1", "previous");
    pStringHolder source(P("s.dat").c_str()), target(P("t.dat").c_str());
    EXPECT_TRUE(MoveNamedFile(source, nullptr, target, nullptr, false, true, true));
    EXPECT_EQ(ReadBytes(root_ / "t.dat"), "current");
    EXPECT_EQ(ReadBytes(root_ / "s.dat"), "previous");
    EXPECT_FALSE(fs::exists(root_ / "s.dat_bak1"));

    // The default-extension form gives both names the extension.
    pStringHolder defaultExtension("dat");
    SetDefaultExtension(defaultExtension);
    pStringHolder bare(P("t").c_str()), moved(P("u").c_str());
    EXPECT_TRUE(MoveNamedFileDefExt(bare, moved));
    EXPECT_EQ(ReadBytes(root_ / "u.dat"), "current");
}

TEST_F(NamedFileTest, DeleteOfAMissingFileSucceedsAndRemovesBackups) {
    WriteBytes(root_ / "gone.txt_bak1", "1");
    WriteBytes(root_ / "gone.txt_bak2", "2");
    pStringHolder name(P("gone.txt").c_str());
    EXPECT_TRUE(DeleteNamedFile(name, nullptr, true));
    EXPECT_EQ(LastFileStatus(), kFileStatusOk);
    EXPECT_FALSE(fs::exists(root_ / "gone.txt_bak1"));
    EXPECT_FALSE(fs::exists(root_ / "gone.txt_bak2"));

    std::string longName(300, 'x');
    pStringHolder tooLong(longName.c_str());
    EXPECT_FALSE(DeleteNamedFile(tooLong, nullptr, true));
    EXPECT_EQ(LastFileStatus(), kFileStatusFailed);
}

TEST_F(NamedFileTest, RevertAndTruncate) {
    WriteBytes(root_ / "r.cfg", "bad");
    WriteBytes(root_ / "r.cfg_bak1", "good");
    pStringHolder ext("cfg");
    SetDefaultExtension(ext);
    pStringHolder name(P("r").c_str());
    bool done = false;
    RevertNamedFile(name, true, &done);
    EXPECT_TRUE(done);
    EXPECT_EQ(ReadBytes(root_ / "r.cfg"), "good");

    TruncateNamedFile(name);
    EXPECT_EQ(LastFileStatus(), kFileStatusOk);
    EXPECT_EQ(fs::file_size(root_ / "r.cfg"), 0u);
    pStringHolder absent(P("absent").c_str());
    TruncateNamedFile(absent);
    EXPECT_EQ(LastFileStatus(), kFileStatusOk);
    EXPECT_FALSE(fs::exists(root_ / "absent.cfg"));
}

TEST_F(NamedFileTest, ExistenceSizeDateAndSearches) {
    WriteBytes(root_ / "one.log", "12345");
    WriteBytes(root_ / "two.log", "");
    fs::create_directories(root_ / "folder");
    pStringHolder one(P("one").c_str()), ext("log"), wildcard(P("*.LOG").c_str()), none(P("none").c_str());
    EXPECT_TRUE(NamedFileExists(one, ext, true));
    EXPECT_TRUE(NamedFileExists(wildcard, nullptr, true));
    EXPECT_FALSE(NamedFileExists(none, ext, true));
    EXPECT_EQ(LastFileStatus(), kFileStatusOk);
    EXPECT_EQ(GetWinFileSize(one, ext), 5);
    EXPECT_EQ(GetWinFileSize(none, ext), -1);
    EXPECT_EQ(LastFileStatus(), kFileStatusFailed);
    pStringHolder folder(P("folder").c_str());
    EXPECT_TRUE(IsNamedFolder(folder));
    EXPECT_FALSE(IsNamedFolder(one));

    pStringHolder found(260);
    NamedFileSearch* search = nullptr;
    ASSERT_TRUE(FindFirstNamedFile(P("*.log").c_str(), found, &search, true));
    std::vector<std::string> names{StringTextPtr(found)};
    while (FindNextNamedFile(found, &search, true))
        names.push_back(StringTextPtr(found));
    EXPECT_EQ(search, nullptr);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"one.log", "two.log"}));
    EXPECT_FALSE(FindFirstNamedFile(P("*.none").c_str(), found, &search, true));
    EXPECT_EQ(search, nullptr);
    bool any = true;
    EXPECT_EQ(FileExists(P("*.none").c_str(), &any), 2u);
    EXPECT_FALSE(any);
    EXPECT_EQ(FileExists(P("one.log").c_str(), &any), 0u);
    EXPECT_TRUE(any);

    // 1980-01-01 00:00:01 local time is day 1 and 1000 ms.
    struct tm local {};
    local.tm_year = 80;
    local.tm_mon = 0;
    local.tm_mday = 1;
    local.tm_sec = 1;
    local.tm_isdst = -1;
    struct timespec times[2] = {{mktime(&local), 0}, {mktime(&local), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (root_ / "one.log").c_str(), times, 0), 0);
    FileDate date{};
    EXPECT_TRUE(GetFileDate(one, ext, &date));
    EXPECT_EQ(date.day, 1u);
    EXPECT_EQ(date.millisecond, 1000u);
    EXPECT_FALSE(GetFileDate(none, ext, &date));
}

TEST_F(NamedFileTest, AttributesAndWritability) {
    WriteBytes(root_ / "f.txt", "x");
    WriteBytes(root_ / "g.txt_temp", "user data");
    pStringHolder ext("txt");
    SetDefaultExtension(ext);
    pStringHolder f(P("f").c_str()), g(P("g").c_str());
    EXPECT_TRUE(CanCreateNamedFile(f));
    EXPECT_FALSE(fs::exists(root_ / "f.txt_temp"));
    EXPECT_TRUE(CanCreateNamedFile(g));
    EXPECT_EQ(ReadBytes(root_ / "g.txt_temp"), "user data"); // an existing file is never removed

    EXPECT_TRUE(SetNamedFileAttributesDefExt(f, true, false));
    bool readOnly = false, hidden = true, folder = true, compressed = true;
    EXPECT_TRUE(GetNamedFileAttributes(f, &readOnly, &hidden, &folder, &compressed));
    EXPECT_TRUE(readOnly);
    EXPECT_FALSE(hidden);
    EXPECT_FALSE(folder);
    EXPECT_FALSE(compressed);
    EXPECT_FALSE(CanCreateNamedFile(f));
    EXPECT_TRUE(SetNamedFileAttributes(f, ext, false, false));
    EXPECT_TRUE(CanCreateNamedFile(f));
    pStringHolder none(P("none").c_str());
    EXPECT_FALSE(GetNamedFileAttributes(none, &readOnly, &hidden, &folder, &compressed));
    EXPECT_FALSE(SetNamedFileAttributes(none, ext, true, false));

    int calls = 0;
    static int* counter = &calls;
    SetMinimumDiscSpaceQuery([]() -> int32_t {
        ++*counter;
        return 0; // counts as 1 MiB
    });
    EXPECT_TRUE(HasEnoughDiskSpace());
    SetMinimumDiscSpaceQuery([]() -> int32_t { return INT32_MAX; });
    EXPECT_FALSE(HasEnoughDiskSpace());
    SetMinimumDiscSpaceQuery(nullptr);
    EXPECT_EQ(calls, 1);
}

TEST(NamedFileNames, ValidNamesAndReservedDevices) {
    const std::pair<std::string, bool> names[] = {
        {"Unit_1.txt", true},
        {"a[1]", false},
        {"name ", false},
        {"dir \\x", false},
        {"dir\\ x", false},
        {std::string(211, 'a'), false},
        {std::string(210, 'a'), true},
        {"a;b", false},
        {"a=b", false},
        {"x{y}", false},
        {"D:\\Projects\\P1", true},
        {"a/b", false},
    };
    for (const auto& [name, valid] : names) {
        pStringHolder s(name.c_str());
        EXPECT_EQ(IsValidFileName(s), valid) << name;
    }
    EXPECT_FALSE(IsValidFileName(nullptr));

    for (const char* reserved : {"com1", "Clock$", "NUL", "lpt9", "aux"})
        EXPECT_FALSE(IsNotReservedDeviceName(reserved)) << reserved;
    for (const char* ordinary : {"COM10", "CONSOLE", "LPT", "NULL", ""})
        EXPECT_TRUE(IsNotReservedDeviceName(ordinary)) << ordinary;

    pStringHolder shortPath(std::string(229, 'p').c_str()), longPath(std::string(230, 'p').c_str());
    EXPECT_TRUE(IsPathLengthOk(shortPath));
    EXPECT_FALSE(IsPathLengthOk(longPath));
}

TEST(NamedFileNames, PathHelpers) {
    pStringHolder path("Lib:Folder\\Unit.txt"), name(100), folder(100);
    SplitFileName(path, name, folder);
    EXPECT_STREQ(StringTextPtr(name), "Unit.txt");
    EXPECT_STREQ(StringTextPtr(folder), "Lib:Folder\\");
    pStringHolder bare("Unit");
    SplitFileName(bare, name, folder);
    EXPECT_STREQ(StringTextPtr(name), "Unit");
    EXPECT_STREQ(StringTextPtr(folder), "");
    pStringHolder device("CTRL>file");
    GetFolderPart(device, folder);
    EXPECT_STREQ(StringTextPtr(folder), "CTRL>");

    EXPECT_EQ(GetFileNamePart("a\\b/c.txt"), CString("c.txt"));
    EXPECT_EQ(GetFileNamePart("a/b\\c"), CString("c"));
    EXPECT_EQ(GetFileNamePart("plain"), CString("plain"));
    char buffer[8];
    StripFolder("D:\\dir\\file.txt", buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "file.tx"); // cut to the buffer
    char cwd[512];
    EXPECT_TRUE(GetWorkingDirectory(cwd, sizeof cwd));
    EXPECT_EQ(std::string(cwd), fs::current_path().string());
}

TEST_F(NamedFileTest, FoldersAreCreatedComponentByComponent) {
    std::string path = P("a") + "\\b/c";
    pStringHolder checked(path.c_str());
    EXPECT_TRUE(CreateCheckedFolder(checked));
    EXPECT_TRUE(fs::is_directory(root_ / "a" / "b" / "c"));
    EXPECT_TRUE(CreateCheckedFolder(checked)); // existing folders are fine
    pStringHolder invalid((P("x") + "\\bad;name").c_str());
    EXPECT_FALSE(CreateCheckedFolder(invalid));
    EXPECT_FALSE(fs::exists(root_ / "x"));

    EXPECT_TRUE(CreateFolderChain((P("d") + "/e/f").c_str()));
    EXPECT_TRUE(fs::is_directory(root_ / "d" / "e" / "f"));
    EXPECT_FALSE(CreateFolderChain((P("d") + "/e/f").c_str())); // it exists already
}

TEST_F(NamedFileTest, CrcTrailerMatchesTheFixture) {
    const std::string fixture = ReadBytes(std::string(TAVRIN_TESTDATA_DIR) + "/crc_trailer.bin");
    ASSERT_EQ(fixture.size(), 17u);
    WriteBytes(root_ / "plain.bin", fixture.substr(0, 10));
    int32_t fd = ::open((root_ / "plain.bin").c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    EXPECT_FALSE(HasCRCTrailer(&fd));
    EXPECT_TRUE(WriteCRCTrailer(&fd));
    EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), 17);
    EXPECT_EQ(ReadBytes(root_ / "plain.bin"), fixture);
    ::lseek(fd, 3, SEEK_SET);
    EXPECT_TRUE(HasCRCTrailer(&fd));
    EXPECT_TRUE(CheckFileCRC(&fd));
    EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), 3); // positions are restored
    uint16_t crc = 0;
    EXPECT_TRUE(ReadCRCTrailer(&fd, &crc));
    EXPECT_EQ(crc, 0x190A);
    EXPECT_TRUE(CalcFileCRC(&fd, 10, &crc));
    EXPECT_EQ(crc, 0x190A);

    // Any changed data byte fails the check; rewriting touches only the last two bytes.
    for (int i = 0; i < 10; ++i) {
        char original = fixture[i];
        char changed = static_cast<char>(original ^ 0x01);
        ASSERT_EQ(::pwrite(fd, &changed, 1, i), 1);
        EXPECT_FALSE(CheckFileCRC(&fd)) << i;
        ASSERT_EQ(::pwrite(fd, &original, 1, i), 1);
    }
    char changed = '9';
    ASSERT_EQ(::pwrite(fd, &changed, 1, 0), 1);
    EXPECT_TRUE(WriteCRCTrailer(&fd));
    std::string rewritten = ReadBytes(root_ / "plain.bin");
    EXPECT_EQ(rewritten.size(), 17u);
    EXPECT_EQ(rewritten.substr(1, 14), fixture.substr(1, 14));
    EXPECT_TRUE(CheckFileCRC(&fd));
    ::close(fd);

    WriteBytes(root_ / "short.bin", "_CRC_\x01");
    fd = ::open((root_ / "short.bin").c_str(), O_RDWR);
    EXPECT_FALSE(HasCRCTrailer(&fd));
    EXPECT_FALSE(CheckFileCRC(&fd));
    ::close(fd);
    WriteBytes(root_ / "empty.bin", "");
    fd = ::open((root_ / "empty.bin").c_str(), O_RDWR);
    EXPECT_FALSE(WriteCRCTrailer(&fd)); // no data bytes
    EXPECT_EQ(fs::file_size(root_ / "empty.bin"), 0u);
    ::close(fd);
    int32_t none = -1;
    EXPECT_FALSE(WriteCRCTrailer(&none));
    EXPECT_FALSE(HasCRCTrailer(nullptr));
}
