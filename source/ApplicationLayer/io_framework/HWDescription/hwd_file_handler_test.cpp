#include "source/ApplicationLayer/io_framework/HWDescription/hwd_file_handler.h"

#include "runtime/system/files/coded_text.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_description_test_support.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hwd_message_sink.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using hwd_test::LogCapture;

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string WithoutCarriageReturns(std::string text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            out.push_back(text[i]);
    return out;
}

std::string Golden(const char* name) {
    return std::string(TAVRIN_TESTDATA_DIR) + "/" + name;
}

// The block CRC worked out here on its own: every line of the block but the CRC line (marked "@CRC"),
// each byte followed by its sign extension.
uint16_t BlockCRC(const std::vector<std::string>& lines) {
    uint16_t crc = 0xFFFF;
    for (const std::string& line : lines) {
        if (line.find("@CRC") != std::string::npos)
            continue;
        for (unsigned char c : line) {
            for (unsigned char byte : {c, static_cast<unsigned char>(c < 0x80 ? 0 : 0xFF)}) {
                uint16_t v = static_cast<uint16_t>((crc >> 8) << 8);
                for (int bit = 0; bit < 8; ++bit)
                    v = (v & 0x8000) ? static_cast<uint16_t>((v << 1) ^ 0x1021)
                                     : static_cast<uint16_t>(v << 1);
                crc = static_cast<uint16_t>(v ^ (crc << 8) ^ byte);
            }
        }
    }
    return crc;
}

// A block whose CRC line carries the CRC of its other lines (marked "@CRC").
std::string Block(std::vector<std::string> lines) {
    char crc[8];
    std::snprintf(crc, sizeof crc, "%04X", BlockCRC(lines));
    std::string text;
    for (std::string& line : lines) {
        size_t at = line.find("@CRC");
        if (at != std::string::npos)
            line.replace(at, 4, crc);
        text += line + "\n";
    }
    return text;
}

struct Section {
    int kind;
    std::string text;
};
std::vector<Section> gSections;

class HWDFileHandlerTest : public testing::Test {
protected:
    static void SetUpTestSuite() { hwd_test::InitModules(); }
    void SetUp() override {
        char pattern[] = "/tmp/tavrin_hwd_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        gSections.clear();
        SetHWDMessageSectionWriter([](MessageBucket*, int32_t kind, const char* text) {
            gSections.push_back({kind, text});
        });
    }
    void TearDown() override {
        SetHWDMessageSectionWriter(nullptr);
        std::string command = "rm -rf '" + dir_ + "'";
        [[maybe_unused]] int rc = std::system(command.c_str());
    }
    std::string Path(const std::string& name) const { return dir_ + "/" + name; }

    // Reads a file written from the text; the log of the read goes to log_.
    HRESULT Read(const std::string& text, std::deque<std::string>& blocks, const char* name = "test.hwd") {
        WriteBytes(Path(name), text);
        LogCapture capture;
        HRESULT status = HWDFileHandler(bucket_).ReadHWUnitInfos(Path(name).c_str(), blocks);
        log_ = capture.Text();
        return status;
    }
    int Logged(const std::string& text) const {
        int count = 0;
        for (size_t at = log_.find(text); at != std::string::npos; at = log_.find(text, at + 1))
            ++count;
        return count;
    }

    std::string dir_;
    std::string log_;
    MessageBucket* bucket_ = reinterpret_cast<MessageBucket*>(&gSections);
};

TEST_F(HWDFileHandlerTest, EveryGoodBlockComesBackWithTheLeadingLines) {
    std::deque<std::string> blocks;
    LogCapture log;
    HRESULT status = HWDFileHandler(nullptr).ReadHWUnitInfos(Golden("two_units.hwd").c_str(), blocks);
    EXPECT_EQ(log.Text(), "");
    ASSERT_EQ(status, S_OK);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0], WithoutCarriageReturns(ReadBytes(Golden("unit_0AB10001.hwd"))));
    EXPECT_EQ(blocks[1], WithoutCarriageReturns(ReadBytes(Golden("unit_0AB10002.hwd"))));
}

TEST_F(HWDFileHandlerTest, WrittenBlocksMatchTheGoldenFilesAndReadBackUnchanged) {
    std::deque<std::string> blocks;
    ASSERT_EQ(HWDFileHandler(nullptr).ReadHWUnitInfos(Golden("two_units.hwd").c_str(), blocks), S_OK);
    const char* goldens[] = {"unit_0AB10001.hwd", "unit_0AB10002.hwd"};
    for (size_t i = 0; i < blocks.size(); ++i) {
        std::string path = Path(goldens[i]);
        ASSERT_EQ(HWDFileHandler(nullptr).WriteHWDFile(path.c_str(), blocks[i]), S_OK);
        EXPECT_EQ(ReadBytes(path), ReadBytes(Golden(goldens[i]))) << goldens[i];
        std::deque<std::string> again;
        ASSERT_EQ(HWDFileHandler(nullptr).ReadHWUnitInfos(path.c_str(), again), S_OK);
        ASSERT_EQ(again.size(), 1u);
        EXPECT_EQ(again[0], blocks[i]);
    }
}

TEST_F(HWDFileHandlerTest, BlockWithAWrongCRCIsRefusedWithFileAndLine) {
    std::deque<std::string> blocks;
    ASSERT_EQ(Read(ReadBytes(Golden("bad_crc.hwd")), blocks, "bad_crc.hwd"), E_FAIL);
    EXPECT_EQ(Logged("bad_crc.hwd(14): Invalid HWUnitInfoCRC."), 1) << log_;
    EXPECT_EQ(Logged("Failed to load 'bad_crc.hwd'."), 1);
    // The next block is checked over its own lines only; the caller drops the list on failure.
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_NE(blocks[0].find("16#0AB10002"), std::string::npos);
    ASSERT_EQ(gSections.size(), 2u);
    EXPECT_EQ(gSections[0].kind, 5);
    EXPECT_EQ(gSections[0].text, "bad_crc.hwd(14): Invalid HWUnitInfoCRC.");
}

TEST_F(HWDFileHandlerTest, FilesWithoutACompleteBlockFail) {
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"leading lines only", "FILEHEADER\nEND FILEHEADER\n"},
        {"no end line", Block({"HWUNITINFO", "HWUNITINFOCRC 16#@CRC"})},
        {"end line before the CRC line", Block({"HWUNITINFO", "END HWUNITINFO", "HWUNITINFOCRC 16#@CRC"})},
        {"end keyword followed by a tab", Block({"HWUNITINFO", "HWUNITINFOCRC 16#@CRC", "END HWUNITINFO\t"})},
        {"header keyword followed by a letter",
         Block({"HWUNITINFOX", "HWUNITINFOCRC 16#@CRC", "END HWUNITINFO"})},
    };
    for (const Case& c : cases) {
        std::deque<std::string> blocks;
        EXPECT_EQ(Read(c.text, blocks), E_FAIL) << c.what;
        EXPECT_EQ(Logged("No HWUnitInfos found."), 1) << c.what;
        EXPECT_EQ(Logged("Failed to load 'test.hwd'."), 1) << c.what;
        EXPECT_TRUE(blocks.empty()) << c.what;
    }
    std::deque<std::string> blocks;
    LogCapture log;
    EXPECT_EQ(HWDFileHandler(nullptr).ReadHWUnitInfos(Path("missing.hwd").c_str(), blocks), E_FAIL);
    EXPECT_EQ(log.Count("Failed to load 'missing.hwd'."), 1);
}

TEST_F(HWDFileHandlerTest, KeywordLinesInAnyCaseWithBlanksAndComments) {
    std::string text =
        "leading\n" + Block({"  hwunitinfo (* unit *)", "  Description \"x\"", "\tHwUnitInfoCrc 16#@CRC",
                             "(* comment *)", "  end hwunitinfo (* end *)"});
    std::deque<std::string> blocks;
    ASSERT_EQ(Read(text, blocks), S_OK) << log_;
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0], text);
}

TEST_F(HWDFileHandlerTest, CRCLineForms) {
    struct Case {
        const char* line;
        uint32_t crc;
        const char* message;
    } cases[] = {
        {"HWUNITINFOCRC 16#00AB", 0x00AB, nullptr},
        {"HWUNITINFOCRC 16#0000", 0, nullptr},
        {"HWUNITINFOCRC 16#beef  \t", 0xBEEF, nullptr},
        {"HWUNITINFOCRC anything here 16#1234", 0x1234, nullptr},
        {"HWUNITINFOCRC 16#ZZZZ", kBadHWUnitInfoCRC, "CRC must be of length 4."},
        {"HWUNITINFOCRC 16# 0AB", kBadHWUnitInfoCRC, "CRC must be of length 4."},
        {"HWUNITINFOCRC 16#AB", kBadHWUnitInfoCRC, "CRC must be on 16# form."},
        {"HWUNITINFOCRC 0x00AB", kBadHWUnitInfoCRC, "CRC must be on 16# form."},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(HWDFileHandler(nullptr).ReadHWUnitInfoCRC(c.line), c.crc) << c.line;
        if (c.message != nullptr) {
            EXPECT_EQ(log.Count(c.message), 1) << c.line;
        } else {
            EXPECT_EQ(log.Text(), "") << c.line;
        }
    }
}

TEST_F(HWDFileHandlerTest, MalformedCRCLineFailsTheReadAtItsLine) {
    std::string text = Block({"HWUNITINFO", "HWUNITINFOCRC 16#12", "END HWUNITINFO"}) +
                       Block({"HWUNITINFO", "HWUNITINFOCRC 16#@CRC", "END HWUNITINFO"});
    std::deque<std::string> blocks;
    EXPECT_EQ(Read(text, blocks), E_FAIL);
    EXPECT_EQ(Logged("test.hwd(2): CRC must be on 16# form."), 1) << log_;
    EXPECT_EQ(Logged("Invalid HWUnitInfoCRC."), 0);
    EXPECT_EQ(blocks.size(), 1u);
}

TEST_F(HWDFileHandlerTest, StrayLinesAreReportedAndStillFedToTheCRC) {
    // A line between the CRC line and the end line is reported but belongs to the block.
    std::string text = Block({"HWUNITINFO", "HWUNITINFOCRC 16#@CRC", "stray", "END HWUNITINFO"}) +
                       "between the blocks\n(* a comment is fine *)\n\n";
    std::deque<std::string> blocks;
    EXPECT_EQ(Read(text, blocks), S_OK);
    EXPECT_EQ(Logged("HWDFileHandler::AssertEmptyLine(): Expected line 3 to be empty, found 'stray'"), 1)
        << log_;
    EXPECT_EQ(
        Logged("HWDFileHandler::AssertEmptyLine(): Expected line 5 to be empty, found 'between the blocks'"),
        1);
    EXPECT_EQ(Logged("Expected line"), 2);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_NE(blocks[0].find("stray\n"), std::string::npos);
}

TEST_F(HWDFileHandlerTest, CarriageReturnsBeforeLineFeedsAreNoPartOfTheLines) {
    std::string lf = "L1\n" + Block({"HWUNITINFO", "HWUNITINFOCRC 16#@CRC", "END HWUNITINFO"});
    std::string crlf;
    for (char c : lf)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    std::deque<std::string> fromLF;
    std::deque<std::string> fromCRLF;
    ASSERT_EQ(Read(lf, fromLF), S_OK);
    ASSERT_EQ(Read(crlf, fromCRLF), S_OK);
    EXPECT_EQ(fromLF, fromCRLF);
}

TEST_F(HWDFileHandlerTest, ScrambledFileIsReadThroughItsPlainCopy) {
    std::string coded = Path("coded.hwd");
    ASSERT_NE(CopyScrambledFile(Golden("unit_0AB10001.hwd"), coded.c_str(), 0), 0);
    ASSERT_NE(ReadBytes(coded), ReadBytes(Golden("unit_0AB10001.hwd")));
    std::deque<std::string> blocks;
    ASSERT_EQ(HWDFileHandler(nullptr).ReadHWUnitInfos(coded.c_str(), blocks), S_OK);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0], WithoutCarriageReturns(ReadBytes(Golden("unit_0AB10001.hwd"))));
}

TEST_F(HWDFileHandlerTest, WritingCreatesTheFolderAndReplacesOnlyWhenComplete) {
    std::string path = Path("lib/type/unit.hwd");
    ASSERT_EQ(HWDFileHandler(nullptr).WriteHWDFile(path.c_str(), "A\nB\n"), S_OK);
    EXPECT_EQ(ReadBytes(path), "A\r\nB\r\n");

    // A write that cannot be completed leaves what was there.
    std::string folder = Path("occupied.hwd");
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    WriteBytes(folder + "/keep", "kept");
    LogCapture log;
    EXPECT_EQ(HWDFileHandler(nullptr).WriteHWDFile(folder.c_str(), "new\n"), E_FAIL);
    EXPECT_EQ(log.Count("Error closing output HWD file."), 1);
    EXPECT_EQ(ReadBytes(folder + "/keep"), "kept");
    struct stat st {};
    EXPECT_NE(::stat((folder + "~writing").c_str(), &st), 0) << "no partial file is left";
}

// Damaged files of every kind: the reader neither crashes nor hands back a block that does not read
// back as itself.
TEST_F(HWDFileHandlerTest, FuzzedFilesAreRefusedOrReadConsistently) {
    const std::string seed = ReadBytes(Golden("two_units.hwd"));
    const std::vector<std::string> fragments = {
        "HWUNITINFO", "HWUNITINFOCRC 16#", "END HWUNITINFO",     "(*",  "*)", "\r",
        "\n",         "16#0000",           std::string(1, '\0'), "\xE9"};
    std::mt19937 random(22);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    int tried = 0;
    int accepted = 0;
    LogCapture log; // the refusals are many; they are not the point here
    while (tried < 3000 && (tried < 200 || std::chrono::steady_clock::now() < deadline)) {
        std::string text = hwd_test::MutateText(seed, fragments, 4, random);
        ++tried;
        WriteBytes(Path("fuzz.hwd"), text);
        std::deque<std::string> blocks;
        HRESULT status = HWDFileHandler(nullptr).ReadHWUnitInfos(Path("fuzz.hwd").c_str(), blocks);
        ASSERT_TRUE(status == S_OK || status == E_FAIL);
        ASSERT_TRUE(status != S_OK || !blocks.empty());
        for (const std::string& block : blocks) {
            ++accepted;
            ASSERT_EQ(HWDFileHandler(nullptr).WriteHWDFile(Path("again.hwd").c_str(), block), S_OK);
            std::deque<std::string> again;
            ASSERT_EQ(HWDFileHandler(nullptr).ReadHWUnitInfos(Path("again.hwd").c_str(), again), S_OK);
            ASSERT_EQ(again.size(), 1u);
            ASSERT_EQ(again[0], block);
        }
    }
    log.Text();
    EXPECT_GT(tried, 100);
    EXPECT_GT(accepted, 0);
    RecordProperty("inputs", tried);
}

} // namespace
