#include "runtime/system/files/file_objects.h"

#include "platform/os/file_system.h"
#include "platform/os/killed_writer_test_util.h"
#include "runtime/base/base_test_util.h"
#include "runtime/base/heap.h"
#include "runtime/base/pstring.h"
#include "runtime/system/files/coded_text.h"
#include "runtime/system/host/child_process_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using base_test::Text;

using system_test::InChild;
using system_test::ReadFile;
using system_test::TempFolder;
using system_test::WriteFile;

class HeapEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        InitHeap();
        InitStrings();
    }
};
const ::testing::Environment* const kHeapEnvironment =
    ::testing::AddGlobalTestEnvironment(new HeapEnvironment);

// Each test works in a fresh folder, which is the working folder of the layer.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        old_ = platform::os::CurrentDirectory();
        ASSERT_EQ(::chdir(temp_.Path().c_str()), 0);
        InitFiles();
        base_ = temp_.Path() + "/";
    }
    void TearDown() override {
        [[maybe_unused]] int rc = ::chdir(old_.c_str());
        for (const char* name : {"TavFiles", "TavSelf", "ControlSystemLog.log", "TavNamedFile"})
            ::unsetenv(name);
        SetCodedFileCodec(CodedFileCodec());
    }
    std::string Resolve(const std::string& name, bool expand = true) {
        char buffer[kFileNameBufferSize];
        std::strcpy(buffer, name.c_str());
        return GetFileName(buffer, expand) ? std::string(buffer) : std::string("<failed>");
    }
    TempFolder temp_;
    std::string old_, base_;
};

TEST_F(FilesTest, LogicalNamesResolveToPaths) {
    ::setenv("TavFiles", "/data/files", 1);
    ::setenv("TavNamedFile", "/etc/named.txt", 1);
    ::setenv("ControlSystemLog.log", "/logs/ControlSystemLog.log", 1);
    struct Case {
        const char* name;
        std::string path;
    } cases[] = {
        {"plain.txt", base_ + "plain.txt"},
        {"%TavFiles%/a.txt", "/data/files/a.txt"},
        {"%tavfiles%\\sub\\a.txt", "/data/files\\sub\\a.txt"},
        {"x%TavUnsetSetting%y.txt", base_ + "xy.txt"},
        {"TavNamedFile", "/etc/named.txt"},
        {"ControlSystemLog.log", "/logs/ControlSystemLog.log"},
        {"Controller_1_2_3_4.log", "/logs/Controller_1_2_3_4.log"},
        {"CI_9_8_7_6.log", "/logs/CI_9_8_7_6.log"},
        {"BackupCPU_1_2_3_4.log", "/logs/BackupCPU_1_2_3_4.log"},
        {"controller_1_2_3_4.log", base_ + "controller_1_2_3_4.log"},
        {"/abs//path\\\\x", "/abs/path\\x"},
        {"//server/share//x", "//server/share/x"},
        {"/a///b", "/a//b"},
        {"sub/../other.txt", base_ + "sub/../other.txt"},
        {"..\\up.txt", temp_.Path().substr(0, temp_.Path().find_last_of('/') + 1) + "up.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Resolve(c.name), c.path) << c.name;
    // Without expansion nothing is replaced and nothing is joined to the working folder.
    EXPECT_EQ(Resolve("%TavFiles%/a.txt", false), "%TavFiles%/a.txt");
    EXPECT_EQ(Resolve("Controller_1_2_3_4.log", false), "Controller_1_2_3_4.log");
}

TEST_F(FilesTest, AnUnclosedReferenceIsLoggedAndKept) {
    testing::internal::CaptureStdout();
    std::string path = Resolve("a%b.txt");
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(path, base_ + "a%b.txt");
    EXPECT_NE(log.find("FILES: FindEnvVar error a%b.txt            2            7\n"), std::string::npos)
        << log;
}

TEST_F(FilesTest, ASettingThatRefersToItselfFailsInsteadOfHanging) {
    ::setenv("TavSelf", "x%TavSelf%", 1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(Resolve("%TavSelf%"), "<failed>");
    testing::internal::GetCapturedStdout();
    pStringHolder name("%TavSelf%");
    EXPECT_EQ(NewFileObj(name, true), nullptr);
    EXPECT_EQ(LastFileStatus(), kFileStatusUnresolved);
    EXPECT_EQ(GetFileResult(), -1);
    EXPECT_EQ(LastFileStatus(), -49);
}

TEST(MergePathsTest, JoinsFoldersAndNamesByTheirRules) {
    struct Case {
        const char* folder;
        const char* name;
        const char* result; // nullptr: refused
    } cases[] = {
        {"D:\\", "x", "D:x"},
        {"D:\\work\\", "\\x", "D:\\x"},
        {"\\\\srv\\share\\w\\", "\\x", "\\\\srv\\share\\\\x"},
        {"\\\\srv\\share", "\\x", "\\\\srv\\share\\x"},
        {"\\\\srv", "\\x", nullptr},
        {"work", "\\x", nullptr},
        {"D:\\work", "a.txt", "D:\\work\\a.txt"},
        {"D:\\a\\b\\", "..\\..\\c", "D:\\c"},
        {"D:\\a", "E:\\b", "E:\\b"},
        {"D:\\a", "\\\\h\\s", "\\\\h\\s"},
        {"", "name", "name"},
        {"/home/w", "", "/home/w"},
        {"/home/w", "a.txt", "/home/w/a.txt"},
        {"/home/w/", "/etc/x", "/etc/x"},
        {"/home/w/sub/", "../x", "/home/w/x"},
    };
    char out[kFileNameBufferSize];
    for (const Case& c : cases) {
        bool merged = MergePaths(c.folder, c.name, out);
        EXPECT_EQ(merged, c.result != nullptr) << c.folder << " + " << c.name;
        if (merged && c.result) {
            EXPECT_STREQ(out, c.result) << c.folder << " + " << c.name;
        }
    }
    const std::string folder(200, 'f'), name(58, 'n');
    EXPECT_TRUE(MergePaths(folder.c_str(), name.c_str(), out));
    EXPECT_FALSE(MergePaths(folder.c_str(), (name + "n").c_str(), out));
    EXPECT_FALSE(MergePaths(std::string(260, 'f').c_str(), "x", out));
    EXPECT_FALSE(MergePaths(nullptr, "x", out));
}

TEST(MergePathsTest, CountedStringFormAlwaysSeparatesAndRefusesRootRelativeNames) {
    struct Case {
        const char* folder;
        const char* name;
        const char* result;
    } cases[] = {
        {"D:\\", "x", "D:\\x"},           {"D:\\work", "\\x", nullptr},
        {"D:\\work", "file:x", "file:x"}, {"D:\\a\\b\\", "..\\..\\c", "D:\\c"},
        {"/home/w", "/etc/x", "/etc/x"},  {"/home/w", "x", "/home/w/x"},
    };
    for (const Case& c : cases) {
        pStringHolder folder(c.folder), name(c.name), out(300);
        bool merged = MergePathStrings(folder, name, out);
        EXPECT_EQ(merged, c.result != nullptr) << c.folder << " + " << c.name;
        if (merged && c.result) {
            EXPECT_EQ(Text(out), c.result);
        }
    }
    pStringHolder folder("/home/w"), name("x"), tooSmall(8);
    EXPECT_FALSE(MergePathStrings(folder, name, tooSmall));
}

TEST_F(FilesTest, OpensOfOnePathShareOneRecord) {
    pStringHolder name("shared.txt");
    FILE* first = OpenNamedFile(name, nullptr, kFileModeWrite, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(LastFileStatus(), kFileStatusOk);
    EXPECT_EQ(FileObjCount(), 1);
    FILE* second = OpenNamedFile(name, nullptr, kFileModeRead, 0);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(FileObjCount(), 1);
    FileObj* record = NewFileObj(name, true);
    EXPECT_EQ(record->stream, second);
    EXPECT_EQ(Text(record->name), base_ + "shared.txt");

    // Closing the stream the record holds empties it for both opens.
    FileObjClose(&second);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(LastFileStatus(), kFileStatusOk);
    EXPECT_EQ(FileObjCount(), 0);
    FileObjClose(&first);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(LastFileStatus(), kFileStatusFailed);
    std::fclose(first);
}

TEST_F(FilesTest, FailedOpensLeaveNoRecordAndAFailedStatus) {
    pStringHolder missing("missing.txt"), folder("nofolder/x.txt"), odd("x.txt");
    EXPECT_EQ(OpenNamedFile(missing, nullptr, kFileModeRead, 0), nullptr);
    EXPECT_EQ(LastFileStatus(), kFileStatusFailed);
    EXPECT_EQ(GetFileResult(), -50);
    EXPECT_EQ(OpenNamedFile(folder, nullptr, kFileModeWrite, 0), nullptr);
    EXPECT_EQ(OpenNamedFile(odd, nullptr, 3, 0), nullptr);
    EXPECT_EQ(FileObjCount(), 0);
    FILE* unknown = std::tmpfile();
    FileObjClose(&unknown);
    EXPECT_EQ(LastFileStatus(), kFileStatusFailed);
    EXPECT_NE(unknown, nullptr);
    std::fclose(unknown);
}

TEST_F(FilesTest, TextFilesAreWrittenAndReadLineByLine) {
    pStringHolder name("lines"), first("first line"), empty(""), item("no end");
    FILE* out = OpenNamedFile(name, "txt", kFileModeWrite, 0);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(WriteString(out, first), 1);
    EXPECT_EQ(WriteString(out, empty), 1);
    EXPECT_EQ(WriteStringItem(out, empty), 1);
    EXPECT_EQ(WriteStringItem(out, item), 1);
    FileObjClose(&out);
    EXPECT_EQ(ReadFile(temp_ / "lines.txt"), "first line\n\nno end");
    WriteFile(temp_ / "crlf.txt", "one\r\ntwo\n" + std::string(300, 'x') + "\n");

    pStringHolder crlf("crlf.txt"), line(300);
    FILE* in = OpenNamedFile(crlf, nullptr, kFileModeRead, 0);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(ReadTextLine(in, line), kFileStatusOk);
    EXPECT_EQ(Text(line), "one");
    EXPECT_EQ(ReadTextLine(in, line), kFileStatusOk);
    EXPECT_EQ(Text(line), "two");
    EXPECT_EQ(ReadTextLine(in, line), kFileStatusOk);
    EXPECT_EQ(Text(line), std::string(255, 'x'));
    EXPECT_EQ(ReadTextLine(in, line), kFileStatusOk);
    EXPECT_EQ(Text(line), std::string(45, 'x'));
    EXPECT_EQ(ReadTextLine(in, line), kFileStatusEndOfFile);
    EXPECT_EQ(GetFileResult(), -51);
    RewindFile(&in);
    EXPECT_EQ(LastFileStatus(), kFileStatusOk);
    EXPECT_EQ(ReadTextLine(in, line), kFileStatusOk);
    EXPECT_EQ(Text(line), "one");
    FileObjClose(&in);
    FILE* none = nullptr;
    RewindFile(&none);
    EXPECT_EQ(LastFileStatus(), kFileStatusFailed);
}

TEST_F(FilesTest, AppendAddsToTheEnd) {
    WriteFile(temp_ / "log.txt", "start\n");
    pStringHolder name("log.txt"), text("more");
    FILE* out = nullptr;
    OpenNamedFileAppend(&out, name);
    ASSERT_NE(out, nullptr);
    WriteString(out, text);
    FileObjClose(&out);
    EXPECT_EQ(ReadFile(temp_ / "log.txt"), "start\nmore\n");
    EXPECT_FALSE(platform::os::PathExists(temp_ / "log.txt_bak1"));
}

TEST_F(FilesTest, AFullDiskIsReportedWhenTheFileIsClosed) {
    pStringHolder name("/dev/full"), text("lost");
    FILE* out = OpenNamedFile(name, nullptr, kFileModeWrite, 0);
    ASSERT_NE(out, nullptr);
    WriteString(out, text);
    FileObjClose(&out);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(LastFileStatus(), kFileStatusFailed);
    EXPECT_EQ(FileObjCount(), 0);

    int32_t fd = -1;
    ASSERT_GE(OpenBinFile(&fd, name, nullptr, kFileModeWrite, 0), 0);
    int32_t count = 4;
    FileObjWriteBytes(&fd, "abcd", &count);
    EXPECT_EQ(count, -1);
    BinFileObjClose(&fd);
}

TEST_F(FilesTest, WritingToAReadOnlyStreamFails) {
    WriteFile(temp_ / "ro.txt", "x");
    pStringHolder name("ro.txt"), text("y");
    FILE* in = OpenNamedFile(name, nullptr, kFileModeRead, 0);
    ASSERT_NE(in, nullptr);
    testing::internal::CaptureStdout();
    int32_t result = WriteString(in, text);
    std::fflush(in);
    std::string log = testing::internal::GetCapturedStdout();
    // Buffered text may fail only when flushed; then the status tells it at the close.
    if (result == -1) {
        EXPECT_EQ(log, "WriteString error\n");
        EXPECT_EQ(LastFileStatus(), kFileStatusFailed);
    }
    FileObjClose(&in);
    EXPECT_EQ(ReadFile(temp_ / "ro.txt"), "x");
}

TEST_F(FilesTest, WritesWithBackupKeepNineOlderVersions) {
    pStringHolder name("versions.txt");
    for (int i = 1; i <= 11; ++i) {
        FILE* out = OpenNamedFile(name, nullptr, kFileModeWrite, kFileFlagBackup);
        ASSERT_NE(out, nullptr);
        std::fprintf(out, "version %d", i);
        FileObjClose(&out);
    }
    const std::string path = temp_ / "versions.txt";
    EXPECT_EQ(ReadFile(path), "version 11");
    for (int n = 1; n <= 9; ++n)
        EXPECT_EQ(ReadFile(path + "_bak" + std::to_string(n)), "version " + std::to_string(11 - n));
    EXPECT_FALSE(platform::os::PathExists(path + "_bak10"));

    HandleFileVersion(2, path.c_str()); // pop
    EXPECT_EQ(ReadFile(path), "version 10");
    EXPECT_EQ(ReadFile(path + "_bak1"), "version 9");
    EXPECT_EQ(ReadFile(path + "_bak8"), "version 2");
    EXPECT_FALSE(platform::os::PathExists(path + "_bak9"));
    HandleFileVersion(4, path.c_str()); // revert
    EXPECT_EQ(ReadFile(path), "version 9");
    HandleFileVersion(3, path.c_str()); // delete
    for (int n = 1; n <= 9; ++n)
        EXPECT_FALSE(platform::os::PathExists(path + "_bak" + std::to_string(n)));
    EXPECT_EQ(ReadFile(path), "version 9");
    HandleFileVersion(7, path.c_str());
    EXPECT_EQ(ReadFile(path), "version 9");
}

TEST_F(FilesTest, BackupsOfOverlongPathsAreSkippedOrRefused) {
    const std::string path = temp_.Path() + "/" + std::string(252 - temp_.Path().size(), 'p');
    WriteFile(path, "keep");
    HandleFileVersion(1, path.c_str());
    EXPECT_EQ(ReadFile(path), "keep");
    testing::internal::CaptureStdout();
    HandleFileVersion(3, path.c_str());
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("File path longer then 256 characters. File path='" + path + "_bak9'"),
              std::string::npos)
        << log;
    EXPECT_EQ(LastFileStatus(), kFileStatusFailed);
}

TEST_F(FilesTest, BinaryWritesKeepTheBytesBeyondWhatIsWritten) {
    ASSERT_EQ(platform::os::CreateDirectories(temp_ / "data"), platform::os::kErrorSuccess);
    WriteFile(temp_ / "data/old.bin", "0123456789");
    pStringHolder name("data/old.bin"), created("made/deep/new");
    int32_t fd = -1;
    ASSERT_GE(OpenBinFileForWrite(&fd, name), 0);
    EXPECT_EQ(FileObjWriteBytes(&fd, "ab", 2), 2);
    int32_t length = 0;
    GetFileLength(fd, &length);
    EXPECT_EQ(length, 10);
    BinFileObjClose(&fd);
    EXPECT_EQ(LastFileStatus(), kFileStatusOk);
    EXPECT_EQ(ReadFile(temp_ / "data/old.bin"), "ab23456789");

    // The folder part is made; the default extension is added when none is given.
    pStringHolder extension("bin");
    SetDefaultExtension(extension);
    ASSERT_GE(OpenBinFileForWrite(&fd, created, kFileFlagBackup), 0);
    BinFileObjClose(&fd);
    ClearDefaultExtension();
    EXPECT_TRUE(platform::os::IsRegularFile(temp_ / "made/deep/new.bin"));

    ASSERT_GE(OpenBinFileForRead(&fd, name), 0);
    char buffer[16] = {};
    int32_t count = sizeof buffer;
    FileObjReadBytes(&fd, buffer, &count);
    EXPECT_EQ(count, 10);
    EXPECT_EQ(std::string(buffer, 10), "ab23456789");
    BinFileObjClose(&fd);
    EXPECT_EQ(FileObjCount(), 0);
    int32_t unknown = 3;
    BinFileObjClose(&unknown);
    EXPECT_EQ(LastFileStatus(), kFileStatusFailed);
    GetFileLength(0, &length);
    EXPECT_EQ(length, 0);
}

TEST_F(FilesTest, OverlongBinaryNamesAreRefused) {
    pStringHolder name(std::string(260, 'n').c_str());
    int32_t fd = 5;
    testing::internal::CaptureStdout();
    EXPECT_EQ(OpenBinFileForRead(&fd, name), -1);
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(fd, -1);
    EXPECT_EQ(LastFileStatus(), kFileStatusFailed);
    EXPECT_NE(log.find("File path to long '" + std::string(260, 'n') + "'"), std::string::npos);
}

// A stand-in coding that reverses the text, enough to see which file holds which form.
bool ReverseInto(const std::string& plain, std::string& coded) {
    coded.assign(plain.rbegin(), plain.rend());
    return true;
}
bool ReverseFrom(const char* from, std::string& plain) {
    std::string text = ReadFile(from);
    if (text.empty() && !platform::os::PathExists(from))
        return false;
    plain.assign(text.rbegin(), text.rend());
    return true;
}

TEST_F(FilesTest, CodedFilesGoThroughTheRegisteredCoding) {
    // The plain text never lands in a file: not in the temporary folder, not beside the coded one.
    ASSERT_EQ(platform::os::CreateDirectories(temp_ / "tmp"), platform::os::kErrorSuccess);
    ::setenv("TMPDIR", (temp_ / "tmp").c_str(), 1);
    auto entries = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(temp_.Path()))
            names.push_back(entry.path().lexically_relative(temp_.Path()).string());
        std::sort(names.begin(), names.end());
        return names;
    };
    InitFiles();
    pStringHolder name("coded"), extension("cod"), text("plain text");
    SetDefaultExtension(extension);

    testing::internal::CaptureStdout();
    SetFileCoding(kFileCodingCoded);
    FILE* out = nullptr;
    OpenFileForWrite(&out, name);
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(LastFileStatus(), kFileStatusFailed);
    EXPECT_NE(log.find("FILES : OpenNamedFile CODED FILE : " + base_ + "coded.cod"), std::string::npos)
        << log;

    CodedFileCodec codec;
    codec.encode = ReverseInto;
    codec.decode = ReverseFrom;
    SetCodedFileCodec(codec);
    SetFileCoding(kFileCodingCoded);
    OpenFileForWrite(&out, name);
    ASSERT_NE(out, nullptr);
    WriteStringItem(out, text);
    FileObjCloseReset(&out);
    EXPECT_EQ(LastFileStatus(), kFileStatusOk);
    EXPECT_EQ(ReadFile(temp_ / "coded.cod"), "txet nialp");
    EXPECT_EQ(entries(), (std::vector<std::string>{"coded.cod", "tmp"}));

    SetFileCoding(kFileCodingCoded);
    FILE* in = nullptr;
    OpenFileForRead(&in, name);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(entries(), (std::vector<std::string>{"coded.cod", "tmp"}));
    pStringHolder line(100);
    EXPECT_EQ(ReadTextLine(in, line), kFileStatusOk);
    EXPECT_EQ(Text(line), "plain text");
    FileObjClose(&in);
    // The coding state went back to plain after the open.
    OpenFileForRead(&in, name);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(ReadTextLine(in, line), kFileStatusOk);
    EXPECT_EQ(Text(line), "txet nialp");
    FileObjClose(&in);
    ClearDefaultExtension();
    ::unsetenv("TMPDIR");
}

TEST_F(FilesTest, ResolveFileNameTellsWhetherTheResultFits) {
    pStringHolder extension("x"), name("a.txt"), out(300), small(4);
    SetDefaultExtension(extension);
    EXPECT_TRUE(ResolveFileName(name, out));
    EXPECT_EQ(Text(out), base_ + "a.txt");
    EXPECT_FALSE(ResolveFileName(name, small));
    EXPECT_EQ(Text(small), base_.substr(0, 4));
    // The default extension was cleared: a binary open uses the name as it is.
    int32_t fd = -1;
    WriteFile(temp_ / "a.txt", "");
    EXPECT_GE(OpenBinFileForRead(&fd, name), 0);
    BinFileObjClose(&fd);
}

TEST_F(FilesTest, TheDebugFolderSettingIsTakenAtInitialisation) {
    EXPECT_EQ(InChild([] {
                  ::unsetenv("KwDebugDir");
                  InitFiles();
                  EXPECT_EQ(FilesDebugFolder(), "");
                  ::setenv("KwDebugDir", "/tmp/debug", 1);
                  EXPECT_EQ(FilesDebugFolder(), "");
                  InitFiles();
                  EXPECT_EQ(FilesDebugFolder(), "/tmp/debug");
              }),
              0);
}

TEST_F(FilesTest, MergingCanBeSwitchedOffAndLogged) {
    EXPECT_EQ(InChild([this] {
                  ::setenv("BLDisableFilenameMerge", "1", 1);
                  InitFiles();
                  EXPECT_EQ(Resolve("rel.txt"), "rel.txt");
                  ::unsetenv("BLDisableFilenameMerge");
                  ::setenv("BLLogFilenameMerge", "1", 1);
                  InitFiles();
                  testing::internal::CaptureStdout();
                  EXPECT_EQ(Resolve("rel.txt"), base_ + "rel.txt");
                  std::string log = testing::internal::GetCapturedStdout();
                  EXPECT_EQ(log, "Merge \"" + base_ + "\" + \"rel.txt\" = \"" + base_ + "rel.txt\"\n");
              }),
              0);
}

TEST_F(FilesTest, SessionLogIsNamedBySettingOrLiesInTheCurrentFolder) {
    EXPECT_EQ(InChild([this] {
                  ::unsetenv("sessionlog");
                  WriteFile(temp_ / "Session.log", "previous run");
                  FILE* log = OpenSessionLogFile();
                  ASSERT_NE(log, nullptr);
                  EXPECT_EQ(SessionLogSizeMark(), 0);
                  std::printf("to the log\n");
                  std::fflush(stdout);
                  std::fprintf(stderr, "errors too\n");
                  std::fflush(stderr);
                  EXPECT_EQ(ReadFile(temp_ / "Session.log_bak1"), "previous run");
                  std::string text = ReadFile(temp_ / "Session.log");
                  if (text != "to the log\nerrors too\n")
                      std::_Exit(2);
              }),
              0);
}

// Fills the session log through standard output as the program would.
void Fill(size_t bytes) {
    std::string chunk(1000, 'x');
    while (bytes > 0) {
        size_t n = bytes < chunk.size() ? bytes : chunk.size();
        std::fwrite(chunk.data(), 1, n, stdout);
        bytes -= n;
    }
    std::fflush(stdout);
}

TEST_F(FilesTest, CheckLogSizeCutsBackToTheStartUpPart) {
    struct Case {
        size_t head;
        bool markMoves;
    } cases[] = {{20000, false}, {5000, true}};
    for (const Case& c : cases) {
        int code = InChild([&] {
            ::setenv("sessionlog", (temp_ / "Session.LOG").c_str(), 1);
            if (!OpenSessionLogFile())
                std::_Exit(3);
            std::setvbuf(stdout, nullptr, _IONBF, 0);
            Fill(c.head);
            InitLogSizeWatch();
            if (SessionLogSizeMark() != static_cast<int32_t>(c.head))
                std::_Exit(4);
            Fill(1000000 - c.head);
            CheckLogSize(1000000); // not above the maximum yet
            uint64_t size = 0;
            platform::os::FileSize(temp_ / "Session.LOG", size);
            if (size != 1000000)
                std::_Exit(5);
            Fill(1);
            CheckLogSize(1000000);
            std::string text = ReadFile(temp_ / "Session.LOG");
            std::string line = text.substr(c.head);
            if (text.size() <= c.head ||
                line.find("  The File was truncated! size 1000001\n\n") == std::string::npos ||
                line.substr(0, 3) != "\nW ")
                std::_Exit(6);
            int32_t expected = c.markMoves ? static_cast<int32_t>(text.size()) : static_cast<int32_t>(c.head);
            if (SessionLogSizeMark() != expected)
                std::_Exit(7);
            // Writing goes on right after the truncation line.
            std::printf("next");
            std::fflush(stdout);
            if (ReadFile(temp_ / "Session.LOG") != text + "next")
                std::_Exit(8);
        });
        EXPECT_EQ(code, 0) << c.head;
    }
}

TEST_F(FilesTest, WithoutTheWatchTheLogIsNeverCut) {
    EXPECT_EQ(InChild([this] {
                  ::setenv("sessionlog", (temp_ / "Session.LOG").c_str(), 1);
                  if (!OpenSessionLogFile())
                      std::_Exit(3);
                  Fill(3000);
                  CheckLogSize(1000);
                  uint64_t size = 0;
                  platform::os::FileSize(temp_ / "Session.LOG", size);
                  std::_Exit(size == 3000 ? 0 : 4);
              }),
              0);
}

} // namespace

// Writes with backup, plain and coded, replace the file only at a complete close: a writer killed at
// any moment leaves the old or the new text in place, its backups whole, and its plain text nowhere.
TEST_F(FilesTest, KilledWritesWithBackupLeaveTheOldOrTheNewFile) {
    ASSERT_EQ(platform::os::CreateDirectories(temp_ / "tmp"), platform::os::kErrorSuccess);
    ::setenv("TMPDIR", (temp_ / "tmp").c_str(), 1);
    RegisterCodedFileCoding();
    const std::string plainTexts[] = {std::string(300000, 'a') + "\n", std::string(200000, 'b') + "\nend\n"};
    const std::string codedTexts[] = {std::string(20000, 'a') + "\n", std::string(15000, 'b') + "\nend\n"};
    auto write = [&](const char* name, bool coded, const std::string& text) {
        pStringHolder logical(name);
        SetFileCoding(coded ? kFileCodingCoded : kFileCodingPlain);
        FILE* out = nullptr;
        OpenFileForWrite(&out, logical);
        if (out) {
            std::fputs(text.c_str(), out);
            FileObjCloseReset(&out);
        }
        return out == nullptr && LastFileStatus() == kFileStatusOk;
    };
    auto textOf = [&](const std::string& path, bool coded) {
        std::string text;
        if (!coded)
            return ReadFile(path);
        return DecodeFileToText(path.c_str(), text) == 1 ? text : std::string("<damaged>");
    };
    for (bool coded : {false, true}) {
        const char* name = coded ? "coded.txt" : "plain.txt";
        const std::string* texts = coded ? codedTexts : plainTexts;
        ASSERT_TRUE(write(name, coded, texts[0]));
        ASSERT_TRUE(write(name, coded, texts[1]));
        platform::os::testing::KillWriterAtRandomMoments(
            coded ? 12 : 20, std::chrono::milliseconds(coded ? 100 : 40),
            [&](uint32_t i) { write(name, coded, texts[i % 2]); },
            [&](int round) {
                // A kill while the backups move up may leave one missing, never one cut short.
                for (const std::string suffix : {"", "_bak1", "_bak2"}) {
                    if (!suffix.empty() && !platform::os::PathExists(temp_ / (name + suffix)))
                        continue;
                    std::string text = textOf(temp_ / (name + suffix), coded);
                    EXPECT_TRUE(text == texts[0] || text == texts[1])
                        << name << suffix << " after round " << round << ": " << text.size();
                }
            });
        ASSERT_TRUE(write(name, coded, "done\n"));
        EXPECT_EQ(textOf(temp_ / name, coded), "done\n");
    }
    // Only the files and their backups: no temporaries left by the killed writers, no plain text.
    std::vector<std::string> others;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(temp_.Path())) {
        std::string name = entry.path().lexically_relative(temp_.Path()).string();
        std::string file = name.substr(0, name.find("_bak"));
        bool backup = file.size() < name.size() && name.size() == file.size() + 5 && name.back() >= '1';
        if (name != "tmp" && ((file != "coded.txt" && file != "plain.txt") || (file != name && !backup)))
            others.push_back(name);
    }
    EXPECT_EQ(others, std::vector<std::string>{});
    ::unsetenv("TMPDIR");
}

TEST_F(FilesTest, AFailedCloseKeepsTheFileAndItsBackups) {
    pStringHolder name("kept.txt");
    WriteFile(temp_ / "kept.txt", "old");
    WriteFile(temp_ / "kept.txt_bak1", "older");
    // The coding refuses the text: nothing changes.
    CodedFileCodec codec;
    codec.encode = [](const std::string&, std::string&) { return false; };
    codec.decode = ReverseFrom;
    SetCodedFileCodec(codec);
    SetFileCoding(kFileCodingCoded);
    FILE* out = nullptr;
    testing::internal::CaptureStdout();
    OpenFileForWrite(&out, name);
    ASSERT_NE(out, nullptr);
    std::fputs("new", out);
    FileObjCloseReset(&out);
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(LastFileStatus(), kFileStatusFailed);
    EXPECT_NE(log.find("ERROR Coding file: FileObjClose " + base_ + "kept.txt"), std::string::npos) << log;
    EXPECT_EQ(ReadFile(temp_ / "kept.txt"), "old");
    EXPECT_EQ(ReadFile(temp_ / "kept.txt_bak1"), "older");
    EXPECT_FALSE(platform::os::PathExists(temp_ / "kept.txt_bak2"));
    // A read-only file is not opened for a write with backup.
    ASSERT_EQ(::chmod((temp_ / "kept.txt").c_str(), 0444), 0);
    EXPECT_EQ(OpenNamedFile(name, nullptr, kFileModeWrite, kFileFlagBackup), nullptr);
    EXPECT_EQ(LastFileStatus(), kFileStatusFailed);
    EXPECT_EQ(ReadFile(temp_ / "kept.txt"), "old");
    EXPECT_EQ(ReadFile(temp_ / "kept.txt_bak1"), "older");
    EXPECT_EQ(FileObjCount(), 0);
}
