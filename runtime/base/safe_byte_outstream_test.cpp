#include "runtime/base/safe_byte_outstream.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/base/byte_sequence.h"
#include "runtime/base/crc_ccitt.h"
#include "runtime/base/heap.h"

namespace {

using Bytes = std::vector<uint8_t>;

class SafeByteOutstreamTest : public testing::Test {
protected:
    void SetUp() override {
        InitHeap();
        InitByteSequences();
        m_folder = testing::TempDir() + "safe_outstream_" + std::to_string(getpid()) + "_" +
                   testing::UnitTest::GetInstance()->current_test_info()->name();
        mkdir(m_folder.c_str(), 0700);
    }
    void TearDown() override {
        for (const std::string& name : Files())
            std::remove((m_folder + "/" + name).c_str());
        rmdir(m_folder.c_str());
    }

    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        if (DIR* dir = opendir(m_folder.c_str())) {
            while (dirent64* entry = readdir64(dir)) // 64-bit inode numbers
                if (entry->d_name[0] != '.')
                    names.push_back(entry->d_name);
            closedir(dir);
        }
        return names;
    }

    std::string m_folder;
};

CSafeByteOutstream* NewStream(uint16_t kind) {
    CSafeByteOutstream* stream = nullptr;
    NewSafeByteOutstream(&stream, kind);
    return stream;
}

// The stream's content, read through its finished sequence.
Bytes StreamContent(IByteOutstream& stream) {
    CByteSequence* seq = stream.TakeSequence();
    Bytes out;
    uint8_t* address = nullptr;
    uint32_t length = 0;
    for (uint32_t i = 1;; ++i) {
        seq->GetSegment(i, &address, &length);
        if (address == nullptr)
            break;
        out.insert(out.end(), address, address + length);
    }
    stream.SetSequence(seq);
    return out;
}

uint16_t Crc(const Bytes& bytes) {
    return CrcCcittUpdate(kCrcCcittStart, bytes.data(), bytes.size());
}

Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(SafeByteOutstreamTest, EmptyStreamFinishedAtOnce) {
    CSafeByteOutstream* stream = NewStream(1);
    EXPECT_EQ(ElemType(stream), vByteOutstream);
    EXPECT_EQ(stream->Size(), 4u);
    EXPECT_TRUE(stream->Finish());
    EXPECT_EQ(stream->GetCRC(), 0x94E0);
    EXPECT_EQ(StreamContent(*stream), (Bytes{0x00, 0x01, 0x00, 0x01, 0x94, 0xE0}));
    delete stream;
}

TEST_F(SafeByteOutstreamTest, PayloadLayoutAndTrailer) {
    CSafeByteOutstream* stream = NewStream(0);
    stream->WriteText("AB", 0);
    stream->WriteBytes("\x7F", 1, 0);
    stream->WriteUInt16(0x1234);
    stream->WriteUInt32(0xCAFEBABE);
    stream->WriteFloat(1.0f);
    stream->WriteByte(0x99, 0);
    stream->WriteByteCRCA(0x98);
    ASSERT_TRUE(stream->Finish());
    Bytes expected{0x00, 0x01, 0x00, 0x00,                   // header: 1, kind 0
                   0x00, 0x00, 0x00, 0x03, 'A',  'B',  0x00, // text with its zero byte
                   0x00, 0x00, 0x00, 0x01, 0x7F,             // counted bytes
                   0x12, 0x34, 0xCA, 0xFE, 0xBA, 0xBE, 0x3F, 0x80, 0x00, 0x00, 0x99, 0x98};
    const uint16_t crc = Crc(expected);
    EXPECT_EQ(stream->GetCRC(), crc);
    expected.push_back(static_cast<uint8_t>(crc >> 8));
    expected.push_back(static_cast<uint8_t>(crc));
    EXPECT_EQ(StreamContent(*stream), expected);
    EXPECT_EQ(stream->Size(), expected.size());
    delete stream;
}

TEST_F(SafeByteOutstreamTest, SecondCrcCoversOnlyFlaggedBytes) {
    CSafeByteOutstream* stream = NewStream(0);
    const uint16_t crcAfterHeader = stream->GetCRC();
    stream->WriteUInt16(0x5555, 0);
    EXPECT_NE(stream->GetCRC(), crcAfterHeader);
    EXPECT_EQ(stream->GetSecondCRC(), 0xFFFF);

    stream->WriteUInt16(0x1234, 1);
    EXPECT_EQ(stream->GetSecondCRC(), 0x0F3B); // the CRC of 12 34 alone
    stream->WriteBytes("\x01", 1, 1);          // the count is never flagged
    stream->AddToSecondCRC(nullptr, 3);
    EXPECT_EQ(stream->GetSecondCRC(), Crc({0x12, 0x34, 0x01}));

    const uint16_t crcA = stream->GetCRC();
    stream->AddToSecondCRC("\x00", 1); // CRC B only, nothing written
    EXPECT_EQ(stream->GetCRC(), crcA);
    EXPECT_EQ(stream->GetSecondCRC(), Crc({0x12, 0x34, 0x01, 0x00}));
    delete stream;
}

TEST_F(SafeByteOutstreamTest, CrcBeforeAndAfterFinish) {
    CSafeByteOutstream* stream = NewStream(1);
    stream->WriteByte(0x42, 0);
    EXPECT_EQ(stream->GetCRC(), Crc({0x00, 0x01, 0x00, 0x01, 0x42}));
    ASSERT_TRUE(stream->Finish());
    EXPECT_EQ(stream->GetCRC(), Crc({0x00, 0x01, 0x00, 0x01, 0x42}));
    // A finished stream takes no more bytes: the write fails and the stream is no longer valid.
    stream->WriteByte(0x43, 0);
    EXPECT_FALSE(stream->IsValid());
    EXPECT_EQ(stream->GetCRC(), 0);
    EXPECT_EQ(stream->Size(), 0u);
    EXPECT_FALSE(stream->Finish());
    delete stream;
}

TEST_F(SafeByteOutstreamTest, TakeAndSetSequence) {
    CSafeByteOutstream* stream = NewStream(0);
    CByteSequence* seq = stream->TakeSequence();
    ASSERT_NE(seq, nullptr);
    EXPECT_FALSE(stream->IsValid());
    EXPECT_EQ(stream->TakeSequence(), nullptr);
    EXPECT_EQ(stream->GetCRC(), 0);
    EXPECT_EQ(stream->GetSecondCRC(), 0);
    EXPECT_EQ(stream->Capacity(), 0u);
    EXPECT_TRUE(stream->SetSequence(seq));
    EXPECT_TRUE(stream->IsValid());
    EXPECT_EQ(stream->Capacity(), 5000u);
    delete stream;
}

TEST_F(SafeByteOutstreamTest, CopyFromProvesTheCopy) {
    CSafeByteOutstream* source = NewStream(0);
    std::vector<uint8_t> payload(6000);
    for (size_t i = 0; i < payload.size(); ++i)
        payload[i] = static_cast<uint8_t>(i % 253);
    for (uint8_t b : payload)
        source->WriteByte(b, 0);
    ASSERT_TRUE(source->Finish());

    CSafeByteOutstream* target = NewStream(1);
    target->WriteByte(0xAA, 0);
    target->CopyFrom(source, 4 + 4990, 20); // across the source's segment boundary
    EXPECT_FALSE(source->IsValid());
    ASSERT_TRUE(target->IsValid());
    target->WriteByte(0xBB, 0); // still writing after the copy
    ASSERT_TRUE(target->Finish());

    Bytes expected{0x00, 0x01, 0x00, 0x01, 0xAA};
    expected.insert(expected.end(), payload.begin() + 4990, payload.begin() + 5010);
    expected.push_back(0xBB);
    const uint16_t crc = Crc(expected);
    EXPECT_EQ(target->GetCRC(), crc);
    expected.push_back(static_cast<uint8_t>(crc >> 8));
    expected.push_back(static_cast<uint8_t>(crc));
    EXPECT_EQ(StreamContent(*target), expected);
    delete target;
    delete source;
}

TEST_F(SafeByteOutstreamTest, CopyFromANilSourceIsFatal) {
    EXPECT_DEATH(
        {
            std::fflush(stdout);
            dup2(2, 1);
            InitHeap();
            CSafeByteOutstream* target = NewStream(0);
            target->CopyFrom(nullptr, 0, 1);
        },
        "Assertion: <Unknown>");
}

TEST_F(SafeByteOutstreamTest, FlushWritesExactlyTheContentAndReplacesTheOldFile) {
    const std::string path = m_folder + "/out.bin";
    {
        std::ofstream old(path, std::ios::binary);
        old << "an older and much longer file that must disappear completely";
    }
    CSafeByteOutstream* stream = NewStream(1);
    std::vector<uint8_t> big(12000, 0x5A);
    stream->WriteBytes(big.data(), static_cast<uint32_t>(big.size()), 0);
    ASSERT_TRUE(stream->Finish());
    ASSERT_TRUE(stream->Flush(path));
    const Bytes file = ReadFile(path);
    EXPECT_EQ(file.size(), stream->Size());
    EXPECT_EQ(file, StreamContent(*stream));
    // The trailer is the CRC over everything before it.
    EXPECT_EQ(Crc(Bytes(file.begin(), file.end() - 2)), (file[file.size() - 2] << 8) | file.back());
    EXPECT_EQ(Files(), std::vector<std::string>{"out.bin"}); // no temporary left behind
    delete stream;
}

// Paths are texts in the system code page; the file system sees them in UTF-8.
TEST_F(SafeByteOutstreamTest, FlushConvertsThePathFromTheCodePage) {
    CSafeByteOutstream* stream = NewStream(0);
    ASSERT_TRUE(stream->Finish());
    ASSERT_TRUE(stream->Flush(m_folder + "/caf\xE9.bin"));
    EXPECT_EQ(Files(), std::vector<std::string>{"caf\xC3\xA9.bin"});
    delete stream;
}

TEST_F(SafeByteOutstreamTest, FlushIntoAMissingFolderFailsAndCreatesNothing) {
    CSafeByteOutstream* stream = NewStream(0);
    ASSERT_TRUE(stream->Finish());
    testing::internal::CaptureStdout();
    EXPECT_FALSE(stream->Flush(m_folder + "/missing/out.bin"));
    EXPECT_NE(
        testing::internal::GetCapturedStdout().find("CSafeByteOutstream::Flush: Could not open filestream."),
        std::string::npos);
    EXPECT_TRUE(Files().empty());
    delete stream;
}

TEST_F(SafeByteOutstreamTest, FlushOfAnInvalidStreamKeepsTheOldFile) {
    const std::string path = m_folder + "/keep.bin";
    {
        std::ofstream old(path, std::ios::binary);
        old << "good";
    }
    CSafeByteOutstream* stream = NewStream(0);
    ASSERT_TRUE(stream->Finish());
    stream->WriteByte(1, 0); // spoils the stream
    testing::internal::CaptureStdout();
    EXPECT_FALSE(stream->Flush(path));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(ReadFile(path), (Bytes{'g', 'o', 'o', 'd'}));
    delete stream;
}

// The file system refuses the write half-way (file size limit): the previous file stays as it was.
TEST_F(SafeByteOutstreamTest, FailureInTheMiddleOfTheWriteKeepsTheOldFile) {
    const std::string path = m_folder + "/data.bin";
    const Bytes old{'o', 'l', 'd', ' ', 'c', 'o', 'n', 't', 'e', 'n', 't'};
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(old.data()), static_cast<std::streamsize>(old.size()));
    }
    CSafeByteOutstream* stream = NewStream(0);
    std::vector<uint8_t> big(20000, 0x33);
    stream->WriteBytes(big.data(), static_cast<uint32_t>(big.size()), 0);
    ASSERT_TRUE(stream->Finish());

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto* previousHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = 7000; // the first segment fits, the second does not
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    testing::internal::CaptureStdout();
    const bool flushed = stream->Flush(path);
    const std::string log = testing::internal::GetCapturedStdout();
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(flushed);
    EXPECT_NE(log.find("CSafeByteOutstream::Flush: Could not write"), std::string::npos) << log;
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_EQ(Files(), std::vector<std::string>{"data.bin"});

    ASSERT_TRUE(stream->Flush(path)); // once the disk takes it, the same stream is written whole
    EXPECT_EQ(ReadFile(path).size(), stream->Size());
    delete stream;
}

} // namespace
