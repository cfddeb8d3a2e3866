#include "runtime/system/files/byte_sequence_file.h"

#include "runtime/base/pstring.h"
#include "runtime/system/files/file_objects.h"
#include "runtime/system/host/child_process_test_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using system_test::ReadFile;
using system_test::TempFolder;
using system_test::WriteFile;

class ByteSequenceFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitByteSequences();
        InitFiles();
    }
    // A finished raw sequence with the given content.
    static pByteSeq Finished(const std::string& content) {
        pByteSeq seq = nullptr;
        bool created = false;
        NewByteSeq(&seq, &created);
        EXPECT_TRUE(created);
        uint32_t status = 0;
        PutBytes(seq, content.data(), static_cast<uint32_t>(content.size()), &status);
        EXPECT_EQ(status, 0u);
        EndByteSeqWrite(seq, false);
        return seq;
    }
    static std::string Content(pByteSeq seq) {
        std::string out;
        uint32_t status = 0;
        while (!ByteSeqAtEnd(seq) && status == 0) {
            uint8_t byte = 0;
            GetByte(seq, &byte, &status);
            out += static_cast<char>(byte);
        }
        return out;
    }
    TempFolder temp_;
};

TEST_F(ByteSequenceFileTest, WrittenAndReadThroughTheFilesLayer) {
    const std::string path = temp_ / "seq.bin";
    pStringHolder name(path.c_str());
    pByteSeq seq = Finished("abc");
    int32_t fd = -1;
    ASSERT_GE(OpenBinFileForWrite(&fd, name), 0);
    bool ok = true;
    WriteByteSeqFile(&fd, seq, &ok);
    EXPECT_TRUE(ok);
    // Whatever the caller writes after the sequence stays its own.
    EXPECT_EQ(FileObjWriteBytes(&fd, "tail", 4), 4);
    BinFileObjClose(&fd);
    ReleaseByteSeq(&seq);
    EXPECT_EQ(ReadFile(path), std::string("\x00\x00\x13\x88\x00\x00\x00\x04"
                                          "abc\x01tail",
                                          16));

    ASSERT_GE(OpenBinFileForRead(&fd, name), 0);
    pByteSeq back = nullptr;
    ReadByteSeqFile(&fd, &back, &ok);
    ASSERT_TRUE(ok);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(GetByteSeqEndPos(back), 4);
    // The reader took no byte beyond the sequence.
    char rest[8] = {};
    int32_t count = sizeof rest;
    FileObjReadBytes(&fd, rest, &count);
    EXPECT_EQ(std::string(rest, count > 0 ? count : 0), "tail");
    BinFileObjClose(&fd);
    EXPECT_EQ(Content(back), "abc");
    ReleaseByteSeq(&back);
}

TEST_F(ByteSequenceFileTest, SeveralSegmentsRoundTrip) {
    std::string content(12345, '\0');
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i * 7 % 251 + 2); // never 0 or the end marker
    const std::string path = temp_ / "big.bin";
    pStringHolder name(path.c_str());
    pByteSeq seq = Finished(content);
    int32_t fd = -1;
    ASSERT_GE(OpenBinFileForWrite(&fd, name), 0);
    bool ok = true;
    WriteByteSeqFile(&fd, seq, &ok);
    BinFileObjClose(&fd);
    ReleaseByteSeq(&seq);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ReadFile(path).size(), 8u + content.size() + 1);

    ASSERT_GE(OpenBinFileForRead(&fd, name), 0);
    pByteSeq back = nullptr;
    ReadByteSeqFile(&fd, &back, &ok);
    BinFileObjClose(&fd);
    ASSERT_TRUE(ok);
    EXPECT_EQ(GetByteSeqCapacity(back), 15000u);
    EXPECT_EQ(Content(back), content);
    ReleaseByteSeq(&back);
}

TEST_F(ByteSequenceFileTest, FailuresLeaveNothingBehind) {
    pByteSeq seq = Finished("abc");
    // A descriptor that is not open.
    int32_t closed = -1;
    bool ok = true;
    WriteByteSeqFile(&closed, seq, &ok);
    EXPECT_FALSE(ok);
    WriteByteSeqFile(nullptr, seq, &ok);
    EXPECT_FALSE(ok);
    pByteSeq other = Finished("x");
    pByteSeq back = other;
    ReadByteSeqFile(&closed, &back, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(back, nullptr); // the caller's variable does not keep a stale record
    ReleaseByteSeq(&other);

    // Nothing is written once ok is false.
    const std::string path = temp_ / "none.bin";
    pStringHolder name(path.c_str());
    int32_t fd = -1;
    ASSERT_GE(OpenBinFileForWrite(&fd, name), 0);
    ok = false;
    WriteByteSeqFile(&fd, seq, &ok);
    BinFileObjClose(&fd);
    EXPECT_EQ(ReadFile(path), "");
    ReleaseByteSeq(&seq);

    // A file cut short inside its content is refused.
    const std::string cut = temp_ / "cut.bin";
    WriteFile(cut, std::string("\x00\x00\x13\x88\x00\x00\x00\x04"
                               "ab",
                               10));
    pStringHolder cutName(cut.c_str());
    ASSERT_GE(OpenBinFileForRead(&fd, cutName), 0);
    ReadByteSeqFile(&fd, &back, &ok);
    BinFileObjClose(&fd);
    EXPECT_FALSE(ok);
    EXPECT_EQ(back, nullptr);
}

} // namespace
