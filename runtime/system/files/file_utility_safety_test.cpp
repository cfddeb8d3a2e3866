// The file utilities against damaged input, read-only and linked targets, and writers that are killed.

#include "runtime/system/files/file_utility.h"

#include "platform/os/fuzz_test_util.h"
#include "platform/os/killed_writer_test_util.h"
#include "runtime/system/files/file_test_util.h"
#include "runtime/system/host/child_process_test_util.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr HRESULT kInvalidData = static_cast<HRESULT>(0x8007000Du);

using system_test::ReadBytes;
using system_test::WriteBytes;

class FileUtilitySafetyTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("file_utility_safety_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
        setenv("ProjectFolder", root_.c_str(), 1);
    }
    void TearDown() override {
        fs::remove_all(root_);
        unsetenv("ProjectFolder");
    }
    // The gzip form the writer gives the data.
    std::string Compressed(const std::string& data) {
        EXPECT_EQ(FileUtility::writeFile("", "scratch.gz", data), S_OK);
        return ReadBytes(root_ / "scratch.gz");
    }
    HRESULT ReadRaw(const char* name, const std::string& bytes, std::string& text,
                    uint32_t maximum = 0x7FFFFFFF) {
        WriteBytes(root_ / name, bytes);
        return FileUtility::readFile("", name, text, maximum);
    }
    std::vector<std::string> Listing() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(root_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path root_;
};

TEST_F(FileUtilitySafetyTest, ReadOnlyTargetsAreRefusedAndKept) {
    WriteBytes(root_ / "ro.txt", "keep");
    ASSERT_TRUE(FileUtility::setFileAttribute("ro.txt", 3, true));
    const auto mode = fs::status(root_ / "ro.txt").permissions();
    CString error;
    EXPECT_EQ(FileUtility::writeTextFile("", "ro.txt", "new", nullptr, error), E_FAIL);
    EXPECT_NE(error.Find("Cannot open the file"), -1) << error.GetString();
    EXPECT_EQ(FileUtility::writeFile("", "ro.txt", "new"), E_FAIL);
    EXPECT_EQ(ReadBytes(root_ / "ro.txt"), "keep");
    EXPECT_EQ(fs::status(root_ / "ro.txt").permissions(), mode);
    EXPECT_EQ(Listing(), std::vector<std::string>{"ro.txt"});
    // Writable again, it is written.
    ASSERT_TRUE(FileUtility::setFileAttribute("ro.txt", 3, false));
    EXPECT_EQ(FileUtility::writeTextFile("", "ro.txt", "new", nullptr), S_OK);
    EXPECT_EQ(ReadBytes(root_ / "ro.txt"), "new");
}

TEST_F(FileUtilitySafetyTest, WritesThroughALinkReplaceTheFileItNames) {
    fs::create_directories(root_ / "real");
    WriteBytes(root_ / "real" / "a.txt", "old");
    WriteBytes(root_ / "real" / "b.dat", "old");
    fs::create_symlink("real/a.txt", root_ / "a.txt");
    fs::create_symlink(root_ / "real" / "b.dat", root_ / "b.dat");
    EXPECT_EQ(FileUtility::writeTextFile("", "a.txt", "text", nullptr), S_OK);
    EXPECT_EQ(FileUtility::writeFile("", "b.dat", "data"), S_OK);
    EXPECT_TRUE(fs::is_symlink(root_ / "a.txt"));
    EXPECT_TRUE(fs::is_symlink(root_ / "b.dat"));
    EXPECT_EQ(ReadBytes(root_ / "real" / "a.txt"), "text");
    std::string back;
    EXPECT_EQ(FileUtility::readFile("", "real\\b.dat", back, 0), S_OK);
    EXPECT_EQ(back, "data");
}

TEST_F(FileUtilitySafetyTest, CompressedFilesMustEndWithTheirTrailer) {
    const std::string small = Compressed("Tavrin project file\r\nline 2\r\n");
    const std::string other = Compressed("second member");
    // The first 42 bytes of a long run of one letter: cut where the reader's buffer ends.
    const std::string zs = Compressed(std::string(70000, 'z'));
    std::string damagedSecond = other;
    damagedSecond[damagedSecond.size() / 2] ^= 0x55;
    struct Case {
        const char* what;
        const char* name;
        std::string bytes;
        HRESULT result;
        std::string text;
    };
    const Case cases[] = {
        {"one member", "a.dat", small, S_OK, "Tavrin project file\r\nline 2\r\n"},
        {"two members", "a.dat", small + other, S_OK, "Tavrin project file\r\nline 2\r\nsecond member"},
        {"a long run", "a.dat", zs, S_OK, std::string(70000, 'z')},
        {"cut at 42 bytes", "a.dat", zs.substr(0, 42), kInvalidData, ""},
        {"a damaged second member", "a.dat", small + damagedSecond, kInvalidData, ""},
        {"a second member without its magic", "a.dat", small + other.substr(2), kInvalidData, ""},
        {"bytes after the member", "a.dat", small + "tail", kInvalidData, ""},
        {"a damaged magic", "a.dat", "\x1f\x8c" + small.substr(2), kInvalidData, ""},
        {"a plain file named as compressed", "a.gz", "plain text", kInvalidData, ""},
        {"a plain file", "a.txt", "plain text", S_OK, "plain text"},
        {"an empty plain file", "a.txt", "", S_OK, ""},
    };
    for (const Case& c : cases) {
        std::string text;
        EXPECT_EQ(ReadRaw(c.name, c.bytes, text), c.result) << c.what;
        if (c.result == S_OK) {
            EXPECT_EQ(text, c.text) << c.what;
        }
        fs::remove(root_ / c.name);
    }
    // Cut anywhere, a compressed file is refused.
    for (size_t length = 1; length < small.size(); ++length) {
        std::string text;
        EXPECT_EQ(ReadRaw("cut.dat", small.substr(0, length), text), kInvalidData) << length;
    }
    // A read that stops at its maximum need not reach the end.
    std::string text;
    EXPECT_EQ(ReadRaw("long.dat", zs.substr(0, zs.size() - 1), text, 1000), S_OK);
    EXPECT_EQ(text, std::string(1000, 'z'));
}

TEST_F(FileUtilitySafetyTest, FuzzedFilesReadAsErrorsOrSoundContent) {
    const std::string text = "Tavrin project file\r\n<unit name=\"Pump\"/>\r\n";
    std::vector<std::string> seeds{Compressed(text), Compressed(text) + Compressed("2"), text,
                                   Compressed(std::string(70000, 'z'))};
    seeds.push_back(seeds.back().substr(0, 42));
    platform::os::testing::MutationFuzzer fuzzer(seeds, {"\x1f\x8b\x08", std::string(8, '\0')});
    size_t runs = fuzzer.MaxSize(100000).Run([&](std::string_view input) {
        std::string bytes(input), back;
        HRESULT hr = ReadRaw("f.dat", bytes, back, 0x7FFFFFFF);
        ASSERT_TRUE(hr == S_OK || hr == kInvalidData) << std::hex << hr;
        bool compressed = bytes.size() >= 2 && bytes[0] == '\x1f' && bytes[1] == '\x8b';
        if (hr == S_OK && !compressed) {
            EXPECT_EQ(back, bytes);
        }
        // Accepted compressed content ended with its trailer: without its last byte it is refused.
        if (hr == S_OK && compressed) {
            EXPECT_EQ(ReadRaw("f.dat", bytes.substr(0, bytes.size() - 1), back, 0x7FFFFFFF), kInvalidData);
        }
    });
    EXPECT_GT(runs, seeds.size());
}

TEST_F(FileUtilitySafetyTest, KilledWritersLeaveTheOldOrTheNewFile) {
    const std::string contents[] = {std::string(150000, 'a'), std::string(120000, 'b') + "end"};
    ASSERT_EQ(FileUtility::writeTextFile("", "t.txt", contents[0], nullptr), S_OK);
    ASSERT_EQ(FileUtility::writeFile("", "c.dat", contents[0]), S_OK);
    platform::os::testing::KillWriterAtRandomMoments(
        24, std::chrono::milliseconds(40),
        [&](uint32_t i) {
            FileUtility::writeTextFile("", "t.txt", contents[i % 2], nullptr);
            FileUtility::writeFile("", "c.dat", contents[i % 2]);
        },
        [&](int round) {
            std::string text = ReadBytes(root_ / "t.txt");
            EXPECT_TRUE(text == contents[0] || text == contents[1])
                << "round " << round << ": " << text.size();
            ASSERT_EQ(FileUtility::readFile("", "c.dat", text, 0x7FFFFFFF), S_OK) << "round " << round;
            EXPECT_TRUE(text == contents[0] || text == contents[1])
                << "round " << round << ": " << text.size();
        });
    // The next writes that succeed take the killed writers' temporaries away.
    EXPECT_EQ(FileUtility::writeTextFile("", "t.txt", "done", nullptr), S_OK);
    EXPECT_EQ(FileUtility::writeFile("", "c.dat", "done"), S_OK);
    EXPECT_EQ(Listing(), (std::vector<std::string>{"c.dat", "t.txt"}));
}

} // namespace
