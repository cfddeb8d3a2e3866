#include "runtime/system/files/coded_text.h"

#include "runtime/base/cstring.h"
#include "runtime/base/pstring.h"
#include "runtime/system/files/file_objects.h"
#include "runtime/system/host/child_process_test_util.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using system_test::ReadFile;
using system_test::TempFolder;
using system_test::WriteFile;

// The header writers put first: 0x80, the version 3 and the initial key 77.
const std::string kHeader = "\x80 3.77\n";

class CodedTextTest : public ::testing::Test {
protected:
    // The coded form of a plain text.
    std::string Encode(const std::string& plain) {
        WriteFile(temp_ / "plain.txt", plain);
        EXPECT_EQ(TranscodeFile((temp_ / "plain.txt").c_str(), (temp_ / "coded.txt").c_str(), false), 1);
        return ReadFile(temp_ / "coded.txt");
    }
    // The plain text of a coded file's bytes; result is TranscodeFile's.
    std::string Decode(const std::string& coded, int32_t* result = nullptr) {
        WriteFile(temp_ / "in.cod", coded);
        ::unlink((temp_ / "out.txt").c_str());
        int32_t r = TranscodeFile((temp_ / "in.cod").c_str(), (temp_ / "out.txt").c_str(), true);
        if (result)
            *result = r;
        else
            EXPECT_EQ(r, 1);
        return ReadFile(temp_ / "out.txt");
    }

    TempFolder temp_;
};

TEST_F(CodedTextTest, EmptyTextIsTheHeaderAndOneRecordWithTheEndMark) {
    std::string coded = Encode("");
    ASSERT_EQ(coded.size(), kHeader.size() + 101);
    EXPECT_EQ(coded.substr(0, kHeader.size()), kHeader);
    std::string record = coded.substr(kHeader.size());
    // The key steps by 53 from 77 to 2; the end mark 4 xor 2 with the high bit set.
    EXPECT_EQ(static_cast<uint8_t>(record[0]), 0x86);
    EXPECT_EQ(record[100], '\n');
    EXPECT_EQ(Decode(coded), "");
}

TEST_F(CodedTextTest, RecordsHoldOneHundredBytes) {
    std::string text(100, 'x');
    std::string coded = Encode(text);
    ASSERT_EQ(coded.size(), kHeader.size() + 2 * 101);
    EXPECT_EQ(coded[kHeader.size() + 100], '\n');
    EXPECT_EQ(coded[kHeader.size() + 201], '\n');
    // The body holds no control characters and no trace of the text.
    for (size_t i = kHeader.size(); i < coded.size(); ++i) {
        if (i != kHeader.size() + 100 && i != kHeader.size() + 201) {
            EXPECT_GE(static_cast<uint8_t>(coded[i]), 32) << i;
        }
    }
    EXPECT_EQ(coded.find("xxx"), std::string::npos);
    EXPECT_EQ(Decode(coded), text);
}

TEST_F(CodedTextTest, LineEndsComeBackAsLineFeeds) {
    const struct {
        std::string plain;
        std::string decoded;
    } cases[] = {
        {"one\ntwo\n", "one\ntwo\n"},
        {"no final line feed", "no final line feed"},
        {"carriage\rreturn", "carriage\nreturn"},
        {"windows\r\nlines\r\n", "windows\nlines\n"},
        {std::string(2500, 'L') + "\nshort\n", std::string(2500, 'L') + "\nshort\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Decode(Encode(c.plain)), c.decoded) << c.plain.substr(0, 20);
    // A line feed is coded as a carriage return: the first character takes key 2, the second 55.
    std::string coded = Encode("\n\n");
    EXPECT_EQ(static_cast<uint8_t>(coded[kHeader.size()]), (2 ^ 13) | 0x80);
    EXPECT_EQ(static_cast<uint8_t>(coded[kHeader.size() + 1]), 55 ^ 13);
}

TEST_F(CodedTextTest, HighCharactersAreEscapedFromVersionThree) {
    std::string coded = Encode("\xE9");
    EXPECT_EQ(coded[kHeader.size()], '\x01');
    EXPECT_EQ(static_cast<uint8_t>(coded[kHeader.size() + 1]), 2 ^ 0xE9);
    EXPECT_EQ(Decode(coded), "\xE9");

    // Version 2, key 0: 0xE9 under key 53, then the end mark under key 106; the high bit is lost.
    std::string record(100, ' ');
    record[0] = static_cast<char>(53 ^ 0xE9);
    record[1] = static_cast<char>((4 ^ 106) | 0x80);
    EXPECT_EQ(Decode("\x80 2.0\n" + record + "\n"), "i");
}

TEST_F(CodedTextTest, DecodingAndEncodingAgainGivesTheSameFile) {
    std::string text;
    for (int line = 0; line < 40; ++line) {
        for (int c = 0; c < 256; ++c)
            if (c != 4 && c != '\r' && c != '\n')
                text += static_cast<char>((c + line) % 256 == 4 ? 'x' : c);
        text += '\n';
    }
    std::string coded = Encode(text);
    std::string decoded = Decode(coded);
    EXPECT_EQ(decoded, text);
    EXPECT_EQ(Encode(decoded), coded);
}

TEST_F(CodedTextTest, RecordsWrittenWithCarriageReturnsAreRead) {
    std::string coded = Encode("first\nsecond\n" + std::string(150, 'z'));
    std::string windows;
    for (char c : coded) {
        if (c == '\n')
            windows += '\r';
        windows += c;
    }
    EXPECT_EQ(Decode(windows), "first\nsecond\n" + std::string(150, 'z'));
}

TEST_F(CodedTextTest, BadInputIsRefused) {
    int32_t result = -1;
    // A plain file read as coded.
    WriteFile(temp_ / "plain.txt", "just text\n");
    EXPECT_EQ(OpenCodedStream((temp_ / "plain.txt").c_str(), "rC"), nullptr);
    EXPECT_EQ(Decode("just text\n", &result), "");
    EXPECT_EQ(result, 0);

    // Records that run out before the end mark: complete lines only, and a failure.
    std::string coded = Encode("line one\nline two\n" + std::string(300, 'q') + "\n");
    EXPECT_EQ(Decode(coded.substr(0, coded.size() - 101), &result), "line one\nline two\n");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Decode(coded.substr(0, coded.size() - 50), &result), "line one\nline two\n");
    EXPECT_EQ(result, 0);

    // A record without its line feed, and headers that are no coded header.
    std::string broken = coded;
    broken[kHeader.size() + 100] = 'x';
    Decode(broken, &result);
    EXPECT_EQ(result, 0);
    for (const char* header : {"\x80 3.200\n", "\x80 -3.7\n"}) {
        Decode(header + coded.substr(kHeader.size()), &result);
        EXPECT_EQ(result, 0) << header + 1;
    }

    // The end-of-data character cannot be carried.
    WriteFile(temp_ / "plain.txt", "before\x04"
                                   "after\n");
    EXPECT_EQ(TranscodeFile((temp_ / "plain.txt").c_str(), (temp_ / "coded.txt").c_str(), false), 0);

    // Files that cannot be opened.
    EXPECT_EQ(TranscodeFile((temp_ / "missing").c_str(), (temp_ / "out").c_str(), false), 0);
    EXPECT_EQ(TranscodeFile((temp_ / "plain.txt").c_str(), (temp_ / "no/such/folder").c_str(), false), 0);
    EXPECT_EQ(OpenCodedStream(nullptr, "r"), nullptr);
    EXPECT_EQ(CloseCodedStream(nullptr), 0);
}

TEST_F(CodedTextTest, PlainReadingOfACodedFileDecodesIt) {
    std::string coded = Encode("text\n");
    WriteFile(temp_ / "again.cod", coded);
    // Encoding a file that is coded already reads it coded: the result is the same file.
    EXPECT_EQ(
        TranscodeFile(CString((temp_ / "again.cod").c_str()), CString((temp_ / "twice.cod").c_str()), false),
        1);
    EXPECT_EQ(ReadFile(temp_ / "twice.cod"), coded);
    // Decoding asks for a coded source.
    WriteFile(temp_ / "plain.txt", "plain\n");
    EXPECT_EQ(TranscodeFile((temp_ / "plain.txt").c_str(), (temp_ / "copy.txt").c_str(), true), 0);
}

class CodedFilesLayerTest : public CodedTextTest {
protected:
    void SetUp() override {
        InitFiles();
        RegisterCodedFileCoding();
    }
    void TearDown() override {
        SetCodedFileCodec(CodedFileCodec());
        ClearDefaultExtension();
    }
};

TEST_F(CodedFilesLayerTest, CodedOpensWriteAndReadTheCodedForm) {
    pStringHolder name((temp_ / "setup").c_str());
    FILE* out = OpenNamedFile(name, "sys", kFileModeCodedWrite, 0);
    ASSERT_NE(out, nullptr);
    std::fputs("first line\nsecond line\n", out);
    FileObjClose(&out);
    EXPECT_EQ(LastFileStatus(), kFileStatusOk);
    std::string stored = ReadFile(temp_ / "setup.sys");
    EXPECT_EQ(stored.substr(0, kHeader.size()), kHeader);
    EXPECT_EQ(stored.find("first"), std::string::npos);
    EXPECT_TRUE(IsCodedFile(name, "sys"));

    FILE* in = OpenNamedFile(name, "sys", kFileModeCodedRead, 0);
    ASSERT_NE(in, nullptr);
    pStringHolder read(100);
    EXPECT_EQ(ReadTextLine(in, read), kFileStatusOk);
    EXPECT_EQ(std::string(StringTextPtr(read), StringLength(read)), "first line");
    FileObjClose(&in);

    WriteFile(temp_ / "plain.sys", "not coded\n");
    pStringHolder plain((temp_ / "plain").c_str());
    EXPECT_FALSE(IsCodedFile(plain, "sys"));
    EXPECT_EQ(OpenNamedFile(plain, "sys", kFileModeCodedRead, 0), nullptr);
    EXPECT_EQ(LastFileStatus(), kFileStatusFailed);
    pStringHolder missing((temp_ / "missing").c_str());
    EXPECT_FALSE(IsCodedFile(missing, "sys"));
}

TEST_F(CodedFilesLayerTest, AFailedCodingKeepsTheStoredFile) {
    std::string stored = Encode("kept\n");
    WriteFile(temp_ / "keep.sys", stored);
    pStringHolder name((temp_ / "keep").c_str());
    FILE* out = OpenNamedFile(name, "sys", kFileModeCodedWrite, 0);
    ASSERT_NE(out, nullptr);
    std::fputs("bad \x04 text\n", out);
    FileObjClose(&out);
    EXPECT_EQ(LastFileStatus(), kFileStatusFailed);
    EXPECT_EQ(ReadFile(temp_ / "keep.sys"), stored);
    for (const auto& entry : std::filesystem::directory_iterator(temp_.Path()))
        EXPECT_EQ(entry.path().filename().string().find("keep.sys."), std::string::npos) << entry.path();
}

// The FILES layer codes and decodes in memory: the same bytes as the file transcoder, both ways.
TEST_F(CodedTextTest, InMemoryCodingMatchesTheFileCoding) {
    for (const std::string& text :
         {std::string(), std::string("one line\n"), std::string(250, 'x') + "\n\xe9t\xe9\n",
          std::string("last line without its end")}) {
        std::string coded;
        ASSERT_EQ(EncodeText(text, coded), 1);
        EXPECT_EQ(coded, Encode(text));
        WriteFile(temp_ / "in.cod", coded);
        std::string plain;
        ASSERT_EQ(DecodeFileToText((temp_ / "in.cod").c_str(), plain), 1);
        EXPECT_EQ(plain, Decode(coded));
    }
    std::string coded;
    EXPECT_EQ(EncodeText("bad \x04 text", coded), 0);
    EXPECT_EQ(coded, "");
    std::string plain = "left";
    WriteFile(temp_ / "in.cod", "not coded\n");
    EXPECT_EQ(DecodeFileToText((temp_ / "in.cod").c_str(), plain), 0);
    EXPECT_EQ(plain, "");
}

} // namespace
