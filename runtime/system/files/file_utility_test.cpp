#include "runtime/system/files/file_utility.h"

#include "runtime/base/time_text.h"
#include "runtime/system/files/file_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

using system_test::ReadBytes;
using system_test::WriteBytes;

std::string TestDataPath(const char* name) {
    return std::string(TAVRIN_TESTDATA_DIR) + "/" + name;
}

const char* const kSettings[] = {"ProjectFolder", "Libraries", "Examples", "HWLibraries", "BL_DEF_DIR",
                                 "Templates",     "Manuals",   "Data",     "A",           "B",
                                 "Share"};

// A project folder of its own for each test, and no folder settings left from elsewhere.
class FileUtilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kSettings)
            unsetenv(name);
        root_ = fs::temp_directory_path() / ("file_utility_test_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "project");
        setenv("ProjectFolder", (root_ / "project").c_str(), 1);
    }
    void TearDown() override {
        fs::remove_all(root_);
        for (const char* name : kSettings)
            unsetenv(name);
    }
    fs::path Project() const { return root_ / "project"; }

    fs::path root_;
};

} // namespace

TEST(FileUtilityPaths, MergePaths) {
    struct Case {
        const char* folder;
        const char* name;
        const char* merged;
    };
    const Case cases[] = {
        {"", "a", "a"},
        {"D:\\p", "", "D:\\p"},
        {".\\", "a", "a"},
        {"D:\\p", ".\\", "D:\\p"},
        {"D:\\p\\", "\\a", "D:\\p\\a"},
        {"D:\\p", "a", "D:\\p\\a"},
        {"D:\\p\\", "a", "D:\\p\\a"},
        {"D:\\p", "\\a", "D:\\p\\a"},
        {"D:\\p", "E:\\a", "E:\\a"},
        {"D:\\p", "\\\\srv\\s\\a", "\\\\srv\\s\\a"},
        {"D:\\p", "Libraries:x", "Libraries:x"},
        {"D:\\p\\q", "..\\a", "D:\\p\\a"},
        {"D:\\a\\b", "..\\..\\c", "D:\\c"},
        {"D:\\a", "b\\..\\c", "D:\\a\\c"},
        {"..\\p", "..\\a", "..\\p\\..\\a"},
        {"X", "..\\y", "y"},
        {"/home/p", "a", "/home/p\\a"},
        {"/home/p/", "a", "/home/p/a"},
        {"/home/p", "/etc/x", "/etc/x"},
        {"/home/p/q", "../a", "/home/p/a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileUtility::mergePaths(c.folder, c.name), CString(c.merged))
            << c.folder << " + " << c.name;
}

TEST(FileUtilityPaths, KindsAndRootsOfPaths) {
    EXPECT_TRUE(FileUtility::isRelativePath("\\a")); // a single backslash lands in the project
    EXPECT_TRUE(FileUtility::isRelativePath("a\\b"));
    EXPECT_FALSE(FileUtility::isRelativePath("D:\\a"));
    EXPECT_FALSE(FileUtility::isRelativePath("\\\\srv\\s"));
    EXPECT_FALSE(FileUtility::isRelativePath("hwlibraries:x"));
    EXPECT_FALSE(FileUtility::isRelativePath("EXAMPLES:x"));
    EXPECT_FALSE(FileUtility::isRelativePath("/usr"));
    EXPECT_TRUE(FileUtility::hasDriveLetter("D:"));
    EXPECT_FALSE(FileUtility::hasDriveLetter("D"));
    EXPECT_TRUE(FileUtility::isUncPath("\\\\"));

    const std::pair<const char*, const char*> roots[] = {
        {"\\\\srv\\share\\dir\\f", "\\\\srv\\share"},
        {"\\\\srv\\share", "\\\\srv\\share"},
        {"\\\\srv", ""},
        {"\\\\\\share\\x", ""},
        {"D:\\x\\y", "D:"},
        {"dir\\x", ""},
    };
    for (const auto& [path, root] : roots)
        EXPECT_EQ(FileUtility::getPathRoot(path), CString(root)) << path;
}

TEST(FileUtilityPaths, SplitPathAndVersionedNames) {
    struct Split {
        const char* path;
        const char* folder;
        const char* name;
        const char* extension;
    };
    const Split splits[] = {
        {"D:\\dir.old\\file", "D:\\dir.old\\", "file", ""},
        {"D:\\d\\x.cdob", "D:\\d\\", "x", "cdob"},
        {"D:\\d\\x.abcde", "D:\\d\\", "x.abcde", ""},
        {"x.t", "", "x", "t"},
        {"Lib:Unit", "Lib:", "Unit", ""},
        {"/home/u/a.xml", "/home/u/", "a", "xml"},
    };
    for (const Split& s : splits) {
        CString folder, name, extension;
        FileUtility::splitPath(s.path, folder, name, extension);
        EXPECT_EQ(folder, CString(s.folder)) << s.path;
        EXPECT_EQ(name, CString(s.name)) << s.path;
        EXPECT_EQ(extension, CString(s.extension)) << s.path;
    }

    CString base;
    int32_t major = 0, minor = 0, build = 0;
    EXPECT_TRUE(FileUtility::splitVersionSuffix("Pump-2-1-7", base, major, minor, build));
    EXPECT_EQ(base, CString("Pump"));
    EXPECT_EQ((std::array<int32_t, 3>{major, minor, build}), (std::array<int32_t, 3>{2, 1, 7}));
    for (const char* bad : {"Pump-2-1", "Pump-a-1-7", "Pump", "Pump-2-1-", "P-1-2-99999999999"}) {
        EXPECT_FALSE(FileUtility::splitVersionSuffix(bad, base, major, minor, build)) << bad;
        EXPECT_EQ(base, CString(bad));
        EXPECT_EQ((std::array<int32_t, 3>{major, minor, build}), (std::array<int32_t, 3>{1, 0, 0}));
    }
    EXPECT_EQ(FileUtility::getNameWithoutVersion("My-Lib-1-0-12"), CString("My-Lib"));
    EXPECT_EQ(FileUtility::getVersionedName("Pump", 2, 1, 7), CString("Pump-2-1-7"));

    FileUtility::UnitFacts unit;
    unit.name = "Ctl";
    unit.isController = true;
    unit.isLibrary = true; // the library test comes before the controller test
    unit.major = 3;
    EXPECT_EQ(FileUtility::getUnitFileName(&unit, true), CString("L_Ctl-3-0-0"));
    EXPECT_EQ(FileUtility::getUnitFileName(&unit, false), CString("Ctl-3-0-0"));
    FileUtility::UnitFacts project;
    project.isProject = true;
    project.name = "Plant";
    EXPECT_EQ(FileUtility::getUnitFileName(&project, true), CString("Plant"));
    EXPECT_EQ(FileUtility::getUnitFileName(nullptr, true), CString());
}

TEST_F(FileUtilityTest, LibraryPrefixesAndSettingReferences) {
    struct Case {
        const char* path;
        const char* expanded;
    };
    auto check = [](const Case& c) {
        CString path = c.path;
        FileUtility::substituteLibrariesPath(path);
        EXPECT_EQ(path, CString(c.expanded)) << c.path;
    };
    check({"Libraries:Basic", "Libraries:Basic"}); // unset: stays, and is not relative
    setenv("Libraries", "D:\\Libs", 1);
    setenv("Data", "D:\\Data\\", 1);
    setenv("B", "bee", 1);
    setenv("Share", "\\\\srv\\s", 1);
    const Case cases[] = {
        {"Libraries:Basic", "D:\\Libs\\Basic"},
        {"libraries:Basic", "D:\\Libs\\Basic"},
        {"Examples:x", "Examples:x"},
        {"D:\\%Data%\\x", "D:\\%Data%\\x"},
        {"%Data%\\x", "D:\\Data\\x"},
        {"%Unset%\\x", "%Unset%\\x"},
        {"%A%%B%", "%A%bee"},
        {"%Share%\\x", "\\\\srv\\s\\x"},
        {"%B%\\%B%", "bee\\bee"},
    };
    for (const Case& c : cases)
        check(c);
    EXPECT_TRUE(FileUtility::isLibrariesPath("LIBRARIES:x"));
    EXPECT_TRUE(FileUtility::isLibrariesPath("d:\\libs\\"));
    EXPECT_FALSE(FileUtility::isHWLibrariesPath("D:\\Libs"));
}

TEST_F(FileUtilityTest, FoldersComeFromTheSettings) {
    unsetenv("ProjectFolder");
    EXPECT_EQ(FileUtility::getProjectDirectory(), CString("\\"));
    EXPECT_EQ(FileUtility::getTemplatesDirectory(), CString());
    setenv("ProjectFolder", "/p/projects", 1);
    setenv("BL_DEF_DIR", "/p/default\\", 1);
    setenv("Manuals", "/p/manuals", 1);
    setenv("Templates", "/p/t", 1);
    EXPECT_EQ(FileUtility::getProjectDirectory(), CString("/p/projects\\"));
    EXPECT_EQ(FileUtility::getDefaultDirectory(), CString("/p/default\\"));
    EXPECT_EQ(FileUtility::getLibraryRootDirectory(), CString("/p/default\\Libraries"));
    EXPECT_EQ(FileUtility::getCatalogDirectory(), CString("/p/manuals\\Catalog_Files\\"));
    EXPECT_EQ(FileUtility::getTemplatesDirectory(), CString("/p/t"));
    EXPECT_TRUE(FileUtility::isSameFolder("/p/x\\", "/P/X"));
}

TEST_F(FileUtilityTest, TextAndCompressedFilesRoundTrip) {
    const std::string text = "line 1\r\nline \xE9\r\n";
    uint64_t written = 0;
    ASSERT_EQ(FileUtility::writeTextFile("sub\\dir", "a.txt", text, &written), S_OK);
    EXPECT_EQ(ReadBytes(Project() / "sub" / "dir" / "a.txt"), text);
    // The file's own time, in 100 ns units since 1601-01-01.
    struct stat st {};
    ASSERT_EQ(::stat((Project() / "sub" / "dir" / "a.txt").c_str(), &st), 0);
    EXPECT_EQ(written, 116444736000000000ULL + static_cast<uint64_t>(st.st_mtim.tv_sec) * 10000000ULL +
                           static_cast<uint64_t>(st.st_mtim.tv_nsec) / 100);

    ASSERT_EQ(FileUtility::writeFile("sub", "b.dat", text), S_OK);
    std::string raw = ReadBytes(Project() / "sub" / "b.dat");
    ASSERT_GE(raw.size(), 2u);
    EXPECT_EQ(raw.substr(0, 2), "\x1f\x8b"); // gzip
    std::string back;
    EXPECT_EQ(FileUtility::readFile("sub", "b.dat", back, 0x7FFFFFFF), S_OK);
    EXPECT_EQ(back, text);
    EXPECT_EQ(FileUtility::readFile("sub\\dir", "a.txt", back, 0x7FFFFFFF), S_OK);
    EXPECT_EQ(back, text);
    EXPECT_TRUE(FileUtility::fileContains("sub", "b.dat", "\xE9"));
    EXPECT_FALSE(FileUtility::fileContains("sub", "b.dat", "missing"));

    // The path form splits off the extension and puts it back.
    ASSERT_EQ(FileUtility::writeFile("sub\\c.xml", "x"), S_OK);
    EXPECT_TRUE(fs::exists(Project() / "sub" / "c.xml"));

    // The hand-made fixture: a gzip file written elsewhere reads decompressed.
    EXPECT_EQ(FileUtility::readFile(CString(TestDataPath("plain_text.gz").c_str()), back, 0), S_OK);
    EXPECT_EQ(back, "Tavrin project file\r\nline 2\r\n");
}

TEST_F(FileUtilityTest, ReadingStopsAtTheChunkOrTheMaximum) {
    std::string big(600000, 'x');
    big[499999] = 'y';
    WriteBytes(Project() / "big.txt", big);
    std::string text;
    EXPECT_EQ(FileUtility::readFile("", "big.txt", text, 0), S_OK);
    EXPECT_EQ(text.size(), 500000u);
    EXPECT_EQ(text.back(), 'y');
    EXPECT_EQ(FileUtility::readFile("", "big.txt", text, 0x7FFFFFFF), S_OK);
    EXPECT_EQ(text, big);
    EXPECT_EQ(FileUtility::readFile("", "big.txt", text, 10), S_OK);
    EXPECT_EQ(text.size(), 10u);

    EXPECT_EQ(FileUtility::readFile("", "none.txt", text, 0), E_INVALIDARG);
    EXPECT_TRUE(text.empty());
}

TEST_F(FileUtilityTest, ByteOrderMarks) {
    struct Case {
        std::string bytes;
        HRESULT result;
        std::string text;
    };
    const Case cases[] = {
        {"\xEF\xBB\xBF"
         "abc",
         S_OK, "abc"},
        {std::string("\xFF\xFE"
                     "a\0",
                     4),
         S_OK, std::string("a\0", 2)},
        {std::string("\xFE\xFF\0a", 4), S_OK, std::string("\0a", 2)},
        {"ab", S_OK, "ab"}, // too short to hold a mark: unchanged
        {"abc", E_FAIL, "abc"},
    };
    for (const Case& c : cases) {
        WriteBytes(Project() / "bom.txt", c.bytes);
        std::string text;
        CString error;
        EXPECT_EQ(FileUtility::readTextFile("", "bom.txt", text, 0, true, error), c.result);
        EXPECT_EQ(text, c.text);
        if (c.result == E_FAIL) {
            EXPECT_EQ(error, CString("Failed to skip leading BOM characters for file: ") +
                                 (Project() / "bom.txt").c_str());
        }
    }
    std::string text;
    CString error;
    EXPECT_EQ(FileUtility::readTextFile("", "absent.txt", text, 0, false, error), E_INVALIDARG);
    EXPECT_NE(error.Find("absent.txt"), -1);
}

// A folder of this system joined with a stored relative path ("a\\b") is named in the error texts in
// one form, as this system writes paths.
TEST_F(FileUtilityTest, ErrorTextsNamePathsInThisSystemsForm) {
    std::string text;
    CString error;
    EXPECT_EQ(FileUtility::readTextFile("Plant\\Sub", "absent.prj", text, 0, false, error), E_INVALIDARG);
    EXPECT_EQ(error.str(),
              "The file '" + (Project() / "Plant" / "Sub" / "absent.prj").string() + "' does not exist.");

    WriteBytes(Project() / "Plant" / "bom.txt", "abc");
    WriteBytes(Project() / "Plant" / "bad.gz", "\x1F\x8B\x08\x00garbage");
    EXPECT_EQ(FileUtility::readTextFile("Plant", "bom.txt", text, 0, true, error), E_FAIL);
    EXPECT_EQ(error.Find('\\'), -1) << error.str();
    EXPECT_TRUE(FAILED(FileUtility::readTextFile("Plant", "bad.gz", text, 0x7FFFFFFF, false, error)));
    EXPECT_EQ(error.Find('\\'), -1) << error.str();

    WriteBytes(Project() / "Plant" / "Sub" / "a.txt", "a");
    WriteBytes(Project() / "Plant" / "Sub" / "b.txt", "b");
    EXPECT_EQ(FileUtility::renameFile("Plant\\Sub", "a.txt", "b.txt", error), E_FAIL);
    EXPECT_NE(error.Find(("'" + (Project() / "Plant" / "Sub" / "a.txt").string() + "'").c_str()), -1)
        << error.str();
}

TEST_F(FileUtilityTest, DamagedCompressedFilesAreErrors) {
    for (const char* name : {"corrupt.gz", "truncated.gz"}) {
        fs::copy_file(TestDataPath(name), Project() / name);
        std::string text;
        CString error;
        EXPECT_EQ(FileUtility::readTextFile("", name, text, 0x7FFFFFFF, false, error),
                  static_cast<HRESULT>(0x8007000Du))
            << name;
        EXPECT_NE(error.Find("Corrupt compressed data"), -1);
        EXPECT_EQ(FileUtility::readFile("", name, text, 0x7FFFFFFF), static_cast<HRESULT>(0x8007000Du));
        EXPECT_FALSE(FileUtility::fileContains("", name, "Tavrin"));
        // The file itself is left as it was.
        EXPECT_EQ(ReadBytes(Project() / name), ReadBytes(TestDataPath(name)));
    }
}

TEST_F(FileUtilityTest, NamesThatLeaveTheirFolderAreRefused) {
    fs::create_directories(Project() / "f");
    struct Case {
        const char* name;
        const char* slashed;
        fs::path outside;
    };
    const Case cases[] = {
        {"..\\x.txt", "../x.txt", Project() / "x.txt"},
        {"..\\..\\outside.txt", "../../outside.txt", root_ / "outside.txt"},
    };
    for (const Case& c : cases) {
        WriteBytes(c.outside, "keep");
        std::string text;
        CString error;
        EXPECT_EQ(FileUtility::writeTextFile("f", c.name, "lost", nullptr, error), E_INVALIDARG) << c.name;
        EXPECT_EQ(error, CString("File name leaves its folder: ") + c.name);
        EXPECT_EQ(FileUtility::writeFile("f", c.slashed, "lost"), E_INVALIDARG) << c.name;
        EXPECT_EQ(FileUtility::deleteFileInFolder("f", c.name), E_INVALIDARG) << c.name;
        EXPECT_EQ(FileUtility::renameFile("f", c.name, "x"), E_INVALIDARG) << c.name;
        EXPECT_EQ(FileUtility::readFile("f", c.name, text, 0), E_INVALIDARG) << c.name;
        EXPECT_EQ(ReadBytes(c.outside), "keep") << c.name;
    }
    // Climbing within the folder is fine.
    EXPECT_EQ(FileUtility::writeTextFile("f", "a\\..\\in.txt", "ok", nullptr), S_OK);
    EXPECT_EQ(ReadBytes(Project() / "f" / "in.txt"), "ok");
}

TEST_F(FileUtilityTest, AFailedWriteLeavesNoPartialFile) {
    fs::create_directories(Project() / "d" / "target");
    EXPECT_EQ(FileUtility::writeTextFile("d", "target", "x", nullptr), E_FAIL);
    EXPECT_EQ(FileUtility::writeFile("d", "target", "x"), E_FAIL);
    EXPECT_TRUE(fs::is_directory(Project() / "d" / "target"));
    EXPECT_EQ(std::distance(fs::directory_iterator(Project() / "d"), fs::directory_iterator()), 1);
}

TEST_F(FileUtilityTest, OpensAreRetriedFortyTimes) {
    // A folder that is a file: the target can never be created.
    WriteBytes(Project() / "notafolder", "");
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(FileUtility::writeFile("notafolder", "x.dat", "data"), E_FAIL);
    auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(elapsed, std::chrono::milliseconds(40 * 50));
    EXPECT_LT(elapsed, std::chrono::seconds(20));
}

TimeValue TimeOf(const TimeStruct& fields) {
    TimeValue time;
    int32_t status = 0;
    FieldsToTime(fields, &time, &status);
    EXPECT_EQ(status, kTimeTextDone);
    return time;
}

TEST_F(FileUtilityTest, FileTimesAreSetAndReadInUtcFields) {
    WriteBytes(Project() / "d" / "f.txt", "x");
    CString error;
    for (const TimeStruct& fields :
         {TimeStruct{2024, 5, 6, 7, 8, 9, 123}, TimeStruct{1980, 1, 1, 0, 0, 0, 1}}) {
        SCOPED_TRACE(fields.year);
        const TimeValue time = TimeOf(fields);
        ASSERT_TRUE(FileUtility::setFileTime("d", "f.txt", time, error)) << error.str();
        TimeValue read;
        ASSERT_TRUE(FileUtility::getFileTime("d", "f.txt", read));
        EXPECT_EQ(read, time);
        EXPECT_EQ(ReadBytes(Project() / "d" / "f.txt"), "x"); // the contents stay
    }
    // No zone is applied: the file system holds the fields as UTC.
    ASSERT_TRUE(FileUtility::setFileTime("d", "f.txt", TimeOf({2024, 5, 6, 7, 8, 9, 0}), error));
    struct stat st {};
    ASSERT_EQ(::stat((Project() / "d" / "f.txt").c_str(), &st), 0);
    EXPECT_EQ(static_cast<int64_t>(st.st_mtim.tv_sec), 1714979289);

    // Compared to the minute.
    EXPECT_TRUE(FileUtility::hasFileTime("d", "f.txt", TimeOf({2024, 5, 6, 7, 8, 59, 999})));
    EXPECT_FALSE(FileUtility::hasFileTime("d", "f.txt", TimeOf({2024, 5, 6, 7, 9, 9, 0})));
    EXPECT_FALSE(FileUtility::hasFileTime("d", "f.txt", TimeOf({2025, 5, 6, 7, 8, 9, 0})));
    EXPECT_FALSE(FileUtility::hasFileTime("d", "missing.txt", TimeOf({2024, 5, 6, 7, 8, 9, 0})));

    // A time the clock cannot hold (before 1980) is no file time.
    const struct timespec old[2] = {{0, UTIME_OMIT}, {100, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (Project() / "d" / "f.txt").c_str(), old, 0), 0);
    TimeValue read;
    EXPECT_FALSE(FileUtility::getFileTime("d", "f.txt", read));
    EXPECT_FALSE(FileUtility::getFileTime("d", "missing.txt", read));
}

TEST_F(FileUtilityTest, FileTimesOfMissingFilesAndBadTimesFail) {
    WriteBytes(Project() / "f.txt", "x");
    CString error;
    EXPECT_FALSE(FileUtility::setFileTime("", "f.txt", TimeValue{1, kMsPerDay}, error));
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_FALSE(FileUtility::setFileTime("..", "f.txt", TimeOf({2024, 1, 1, 0, 0, 0, 0}), error));

    // The open is retried before it fails, and the reason names the file.
    error = "";
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(FileUtility::setFileTime("", "missing.txt", TimeOf({2024, 1, 1, 0, 0, 0, 0}), error));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(40 * 50));
    EXPECT_NE(error.Find("missing.txt"), -1) << error.str();
}

TEST_F(FileUtilityTest, FoldersAreCreatedCopiedAndEmptied) {
    EXPECT_TRUE(FileUtility::isDirectoryEmpty("missing"));
    EXPECT_EQ(FileUtility::createDirectory("a\\b\\c\\"), S_OK);
    EXPECT_TRUE(fs::is_directory(Project() / "a" / "b" / "c"));
    EXPECT_TRUE(FileUtility::isDirectoryEmpty("a\\b\\c"));
    EXPECT_FALSE(FileUtility::isDirectoryEmpty("a"));
    EXPECT_TRUE(FileUtility::isDirectoryWritable((Project() / "a").c_str()));
    EXPECT_TRUE(FileUtility::isDirectoryEmpty("a\\b\\c")); // the probe file is gone again
    EXPECT_FALSE(FileUtility::isDirectoryWritable("nothing"));
    EXPECT_EQ(FileUtility::createDirectoryPath("nofolder"), static_cast<HRESULT>(0x80070003u));

    WriteBytes(Project() / "src" / "one.txt", "1");
    WriteBytes(Project() / "src" / "inner" / "two.txt", "2");
    fs::create_directories(Project() / "src" / "empty");
    EXPECT_EQ(FileUtility::copyDirectory("src", "flat", false), S_OK);
    EXPECT_EQ(ReadBytes(Project() / "flat" / "one.txt"), "1");
    EXPECT_FALSE(fs::exists(Project() / "flat" / "inner"));
    EXPECT_EQ(FileUtility::copyDirectory("src", "deep", true), S_OK);
    EXPECT_EQ(ReadBytes(Project() / "deep" / "inner" / "two.txt"), "2");
    EXPECT_FALSE(fs::exists(Project() / "deep" / "empty")); // an empty folder creates nothing
    EXPECT_EQ(FileUtility::copyDirectory("nosuch", "x", true), static_cast<HRESULT>(0x80070003u));

    std::vector<CString> found;
    EXPECT_TRUE(FileUtility::findFiles("src", "*.*", true, false, found));
    std::sort(found.begin(), found.end(),
              [](const CString& a, const CString& b) { return a.str() < b.str(); });
    EXPECT_EQ(found, (std::vector<CString>{"empty", "inner"}));
    found.clear();
    EXPECT_TRUE(FileUtility::findFiles("src", "*.TXT", true, true, found));
    EXPECT_EQ(found, (std::vector<CString>{"one.txt"}));
    EXPECT_TRUE(FileUtility::findFiles("nosuch", "*", true, true, found));
    EXPECT_EQ(found.size(), 1u);
    EXPECT_TRUE(FileUtility::matchExists("src\\o*.txt"));
    EXPECT_FALSE(FileUtility::matchExists("src\\z*"));

    EXPECT_EQ(FileUtility::deleteDirectory("deep"), S_OK);
    EXPECT_FALSE(fs::exists(Project() / "deep"));
}

TEST_F(FileUtilityTest, FilesAreCopiedMovedRenamedAndDeleted) {
    WriteBytes(Project() / "s" / "f.txt", "data");
    EXPECT_EQ(FileUtility::copyFile("s", "t\\u", "f.txt"), S_OK);
    EXPECT_EQ(ReadBytes(Project() / "t" / "u" / "f.txt"), "data");
    EXPECT_EQ(FileUtility::copyFile("s", "t", "none.txt"), static_cast<HRESULT>(0x80070002u));
    EXPECT_EQ(FileUtility::copyFileCreatingFolder("s\\f.txt", "n\\m\\g.txt"), S_OK);
    EXPECT_EQ(ReadBytes(Project() / "n" / "m" / "g.txt"), "data");

    CString error;
    EXPECT_EQ(FileUtility::moveFile("s\\none", "s\\x", error), E_INVALIDARG);
    EXPECT_EQ(error, CString("Source directory does not exist"));
    WriteBytes(Project() / "s" / "other.txt", "other");
    EXPECT_TRUE(FAILED(FileUtility::moveFile("s\\f.txt", "s\\other.txt")));
    EXPECT_EQ(ReadBytes(Project() / "s" / "other.txt"), "other");
    EXPECT_EQ(FileUtility::moveFile("s\\f.txt", "s\\moved.txt"), S_OK);
    EXPECT_FALSE(fs::exists(Project() / "s" / "f.txt"));

    EXPECT_EQ(FileUtility::renameFile("s", "none", "x", error), E_INVALIDARG);
    EXPECT_EQ(error, CString("File does not exist"));
    EXPECT_EQ(FileUtility::renameFile("s", "moved.txt", "renamed.txt"), S_OK);
    EXPECT_EQ(ReadBytes(Project() / "s" / "renamed.txt"), "data");
    EXPECT_EQ(FileUtility::renameFile("s", "renamed.txt", "other.txt", error), E_FAIL);
    EXPECT_NE(error.Find("Error renaming file '"), -1);

    EXPECT_TRUE(FileUtility::setFileAttribute("s", "renamed.txt", 3, true));
    EXPECT_EQ(fs::status(Project() / "s" / "renamed.txt").permissions() & fs::perms::owner_write,
              fs::perms::none);
    EXPECT_TRUE(FileUtility::setFileAttribute("s", "renamed.txt", 0, true));
    EXPECT_NE(fs::status(Project() / "s" / "renamed.txt").permissions() & fs::perms::owner_write,
              fs::perms::none);
    EXPECT_FALSE(FileUtility::setFileAttribute("s", "renamed.txt", 4, true));
    EXPECT_FALSE(FileUtility::setFileAttribute("s", "none.txt", 3, true));

    EXPECT_TRUE(FileUtility::existsIn("s", "renamed.txt"));
    EXPECT_EQ(FileUtility::deleteFileInFolder("s", "renamed.txt"), S_OK);
    EXPECT_FALSE(FileUtility::exists("s\\renamed.txt"));
    EXPECT_EQ(FileUtility::deleteFile("s\\renamed.txt"), static_cast<HRESULT>(0x80070002u));
}

TEST(FileUtilityResults, HResultsFromSystemCodes) {
    EXPECT_EQ(HResultFromWin32(0), S_OK);
    EXPECT_EQ(HResultFromWin32(3), static_cast<HRESULT>(0x80070003u));
    EXPECT_EQ(HResultFromWin32(0x12345), static_cast<HRESULT>(0x80072345u));
}
