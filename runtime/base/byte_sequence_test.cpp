#include "runtime/base/byte_sequence.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/base/base_test_util.h"
#include "runtime/base/heap.h"
#include "runtime/base/pstring.h"

namespace {

using base_test::LogToStderr;

class ByteSequenceTest : public testing::Test {
protected:
    void SetUp() override {
        InitHeap();
        InitByteSequences();
    }
    void TearDown() override { SetByteSeqSchedulerHooks({}); }
};

using Bytes = std::vector<uint8_t>;

// In a death test the session log must reach stderr, where the death assertion looks.

Bytes Pattern(uint32_t n) {
    Bytes bytes(n);
    for (uint32_t i = 0; i < n; ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 % 251 + 2); // never 0 or the end marker 1
    return bytes;
}

// The content of a finished object, read through its segments.
Bytes Content(CByteSequence& seq) {
    Bytes out;
    uint8_t* address = nullptr;
    uint32_t length = 0;
    for (uint32_t i = 1;; ++i) {
        seq.GetSegment(i, &address, &length);
        if (address == nullptr)
            break;
        out.insert(out.end(), address, address + length);
    }
    return out;
}

int16_t EndPosOf(CByteSequence& seq) {
    pByteSeq raw = seq.Detach();
    const int16_t endPos = GetByteSeqEndPos(raw);
    seq.Attach(raw);
    return endPos;
}

TEST_F(ByteSequenceTest, NewObjectIsEmptyAndWriting) {
    CByteSequence* seq = new CByteSequence;
    EXPECT_EQ(ElemType(seq), vSafeByteSequence);
    EXPECT_EQ(seq->Mode(), BYTESEQ_WRITING);
    EXPECT_EQ(seq->Size(), 0u);
    EXPECT_EQ(seq->Position(), 0u);
    EXPECT_EQ(seq->Capacity(), 5000u);
    EXPECT_TRUE(seq->IsValid());
    delete seq;
}

// Filling position 5000 appends the next segment at once, so the end marker always has room.
TEST_F(ByteSequenceTest, SegmentBoundaries) {
    struct Case {
        uint32_t written, capacity;
        int16_t endPos;
    };
    for (const Case& c : {Case{4999, 5000, 5000}, Case{5000, 10000, 1}, Case{5001, 10000, 2},
                          Case{10000, 15000, 1}, Case{0, 5000, 1}}) {
        CByteSequence seq;
        const Bytes data = Pattern(c.written);
        ASSERT_TRUE(seq.WriteBytes(data.data(), c.written));
        EXPECT_EQ(seq.Size(), c.written);
        seq.EndWrite();
        EXPECT_EQ(seq.Mode(), BYTESEQ_READING);
        EXPECT_EQ(seq.Capacity(), c.capacity) << c.written;
        EXPECT_EQ(EndPosOf(seq), c.endPos) << c.written;
        EXPECT_EQ(seq.Size(), c.written);
        EXPECT_EQ(Content(seq), data) << c.written;

        Bytes back(c.written + 10);
        uint32_t copied = 0;
        seq.ReadBytes(back.data(), static_cast<uint32_t>(back.size()), &copied);
        EXPECT_EQ(copied, c.written);
        back.resize(copied);
        EXPECT_EQ(back, data);
        EXPECT_EQ(seq.Position(), c.written);
        EXPECT_TRUE(seq.IsValid());
    }
}

TEST_F(ByteSequenceTest, ValuesReadBackAndReadingPastTheEndFailsForGood) {
    CByteSequence seq;
    ASSERT_TRUE(seq.WriteUInt32(0xDEADBEEF));
    ASSERT_TRUE(seq.WriteUInt16(0xA55A));
    ASSERT_TRUE(seq.WriteByte(1));
    seq.EndWrite();
    EXPECT_EQ(Content(seq), (Bytes{0xDE, 0xAD, 0xBE, 0xEF, 0xA5, 0x5A, 0x01}));

    uint32_t u32 = 0;
    uint16_t u16 = 0;
    bool flag = false;
    EXPECT_TRUE(seq.ReadUInt32(&u32));
    EXPECT_EQ(u32, 0xDEADBEEFu);
    EXPECT_TRUE(seq.ReadUInt16(&u16));
    EXPECT_EQ(u16, 0xA55A);
    EXPECT_TRUE(seq.ReadBool(&flag));
    EXPECT_TRUE(flag);

    uint8_t byte = 0;
    EXPECT_FALSE(seq.ReadByte(&byte));
    EXPECT_EQ(seq.Mode(), BYTESEQ_FAILED);
    EXPECT_FALSE(seq.IsValid());
    seq.SetPosition(0);
    EXPECT_FALSE(seq.ReadByte(&byte)); // failed is final
}

TEST_F(ByteSequenceTest, WideReadNeedsAllItsBytes) {
    CByteSequence seq;
    seq.WriteBytes("\x10\x20\x30", 3);
    seq.EndWrite();
    uint32_t value = 0x11111111;
    EXPECT_FALSE(seq.ReadUInt32(&value));
    EXPECT_EQ(value, 0x11111111u);
    EXPECT_EQ(seq.Mode(), BYTESEQ_FAILED);
}

TEST_F(ByteSequenceTest, WritingOrReadingInTheWrongModeFails) {
    CByteSequence reading;
    reading.EndWrite();
    EXPECT_FALSE(reading.WriteByte(7));
    EXPECT_EQ(reading.Mode(), BYTESEQ_FAILED);

    CByteSequence writing;
    uint8_t byte = 0;
    EXPECT_FALSE(writing.ReadByte(&byte));
    EXPECT_EQ(writing.Mode(), BYTESEQ_FAILED);
}

TEST_F(ByteSequenceTest, ValueSplitOverTwoSegments) {
    CByteSequence seq;
    const Bytes lead = Pattern(4997);
    seq.WriteBytes(lead.data(), 4997); // cursor at position 4998
    ASSERT_TRUE(seq.WriteUInt32(0x01020304));
    seq.EndWrite();
    uint8_t* first = nullptr;
    uint8_t* second = nullptr;
    uint32_t length = 0;
    seq.GetSegment(1, &first, &length);
    EXPECT_EQ(length, 5000u);
    EXPECT_EQ(first[4997], 0x01);
    EXPECT_EQ(first[4998], 0x02);
    EXPECT_EQ(first[4999], 0x03);
    seq.GetSegment(2, &second, &length);
    EXPECT_EQ(length, 1u);
    EXPECT_EQ(second[0], 0x04);

    seq.SetPosition(4997);
    uint32_t value = 0;
    EXPECT_TRUE(seq.ReadUInt32(&value));
    EXPECT_EQ(value, 0x01020304u);
}

TEST_F(ByteSequenceTest, SegmentsOfAFinishedSequence) {
    CByteSequence seq;
    const Bytes data = Pattern(12000);
    seq.WriteBytes(data.data(), 12000);
    seq.EndWrite();
    const uint32_t expected[] = {5000, 5000, 2000};
    for (uint32_t i = 1; i <= 3; ++i) {
        uint8_t* address = nullptr;
        uint32_t length = 0;
        seq.GetSegment(i, &address, &length);
        ASSERT_NE(address, nullptr);
        EXPECT_EQ(length, expected[i - 1]);
        EXPECT_EQ(std::memcmp(address, data.data() + 5000 * (i - 1), length), 0);
    }
    uint8_t* address = reinterpret_cast<uint8_t*>(&seq);
    uint32_t length = 9;
    seq.GetSegment(4, &address, &length);
    EXPECT_EQ(address, nullptr);
    EXPECT_EQ(length, 0u);
    seq.GetSegment(2, &address, &length); // going back works too
    EXPECT_EQ(std::memcmp(address, data.data() + 5000, 5000), 0);
}

TEST_F(ByteSequenceTest, SetPositionAndPosition) {
    CByteSequence seq;
    const Bytes data = Pattern(10003);
    seq.WriteBytes(data.data(), 10003);
    seq.EndWrite();
    for (uint32_t offset : {0u, 1u, 4999u, 5000u, 10002u, 10003u}) {
        seq.SetPosition(offset);
        EXPECT_EQ(seq.Position(), offset);
        uint8_t byte = 0;
        if (offset < 10003) {
            EXPECT_TRUE(seq.ReadByte(&byte));
            EXPECT_EQ(byte, data[offset]);
        }
    }
    EXPECT_TRUE(seq.IsValid());
}

TEST_F(ByteSequenceTest, SetPositionBeyondTheContentIsFatal) {
    EXPECT_DEATH(
        {
            LogToStderr();
            InitHeap();
            CByteSequence seq;
            seq.WriteBytes("abc", 3);
            seq.EndWrite();
            seq.SetPosition(3); // allowed
            seq.SetPosition(4);
        },
        "Assertion: <Unknown>");
}

TEST_F(ByteSequenceTest, BeginWriteOutsideReadingIsFatal) {
    EXPECT_DEATH(
        {
            LogToStderr();
            InitHeap();
            CByteSequence seq;
            seq.BeginWrite(0);
        },
        "Assertion: <Unknown>");
}

TEST_F(ByteSequenceTest, BeginWriteOverwritesAndEndsTheContentThere) {
    CByteSequence seq;
    seq.WriteBytes("0123456789", 10);
    seq.EndWrite();
    seq.BeginWrite(5);
    EXPECT_EQ(seq.Mode(), BYTESEQ_WRITING);
    seq.WriteByte('x');
    seq.EndWrite();
    EXPECT_EQ(seq.Size(), 6u);
    const Bytes expected{'0', '1', '2', '3', '4', 'x'};
    EXPECT_EQ(Content(seq), expected);
}

// Rewriting from an earlier segment must not leave the later segments counted as content.
TEST_F(ByteSequenceTest, RewriteFromAnEarlierSegmentDropsTheLaterOnes) {
    CByteSequence seq;
    const Bytes data = Pattern(12000);
    seq.WriteBytes(data.data(), 12000);
    seq.EndWrite();
    seq.BeginWrite(100);
    EXPECT_EQ(seq.Size(), 100u);
    seq.WriteByte(0xEE);
    EXPECT_EQ(seq.Size(), 101u);
    seq.EndWrite();
    EXPECT_EQ(seq.Size(), 101u);
    EXPECT_EQ(seq.Capacity(), 5000u);
    Bytes expected(data.begin(), data.begin() + 100);
    expected.push_back(0xEE);
    EXPECT_EQ(Content(seq), expected);
}

TEST_F(ByteSequenceTest, DetachAndAttach) {
    CByteSequence seq;
    EXPECT_EQ(seq.Detach(), nullptr); // only while reading
    seq.WriteBytes("hello", 5);
    seq.EndWrite();
    pByteSeq raw = seq.Detach();
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(seq.Mode(), BYTESEQ_DETACHED);
    EXPECT_EQ(seq.Capacity(), 0u);
    EXPECT_EQ(seq.Size(), 0u);
    EXPECT_EQ(seq.Position(), 0u);
    EXPECT_FALSE(seq.Attach(nullptr));
    EXPECT_TRUE(seq.Attach(raw));
    EXPECT_EQ(seq.Mode(), BYTESEQ_READING);
    EXPECT_FALSE(seq.Attach(raw));
    EXPECT_EQ(Content(seq), (Bytes{'h', 'e', 'l', 'l', 'o'}));
}

TEST_F(ByteSequenceTest, CopyFromAnotherSequence) {
    CByteSequence source;
    const Bytes data = Pattern(7000);
    source.WriteBytes(data.data(), 7000);
    source.EndWrite();

    CByteSequence target;
    target.WriteByte('X');
    ASSERT_TRUE(target.CopyFrom(&source, 4990, 20)); // across the source's segment boundary
    target.EndWrite();
    Bytes expected{'X'};
    expected.insert(expected.end(), data.begin() + 4990, data.begin() + 5010);
    EXPECT_EQ(Content(target), expected);
    EXPECT_EQ(source.Size(), 7000u); // the source keeps its segments
}

TEST_F(ByteSequenceTest, CopyBeyondTheSourceIsFatal) {
    EXPECT_DEATH(
        {
            LogToStderr();
            InitHeap();
            CByteSequence source;
            source.WriteBytes("abc", 3);
            source.EndWrite();
            CByteSequence target;
            target.CopyFrom(&source, 1, 3);
        },
        "Assertion: <Unknown>");
}

// --- raw sequences ---

TEST_F(ByteSequenceTest, RawTextsAndIntegers) {
    pByteSeq seq = nullptr;
    bool ok = false;
    NewByteSeq(&seq, &ok);
    ASSERT_TRUE(ok);
    uint32_t status = 0;
    const unsigned char ab[] = {2, 'A', 'B'};
    PutText(seq, ab, &status);
    const uint16_t words[] = {0x0102, 0xFFFE};
    PutUInt16Array(seq, words, 2, &status);
    std::string longText(300, 'q');
    PutBytes(seq, longText.c_str(), 301, &status); // with its zero byte
    PutUInt32(seq, 0x0A0B0C0D, &status);
    ASSERT_EQ(status, 0u);
    EndByteSeqWrite(seq, false);

    const Bytes expectedStart{'A', 'B', 0, 0x01, 0x02, 0xFF, 0xFE, 'q'};
    EXPECT_EQ(Bytes(FirstByteSeqSegment(seq), FirstByteSeqSegment(seq) + 8), expectedStart);

    unsigned char text[256] = {};
    GetText(seq, text, &status);
    EXPECT_EQ(text[0], 2);
    EXPECT_EQ(std::memcmp(text + 1, "AB", 2), 0);
    uint16_t back[2] = {};
    GetUInt16Array(seq, back, 2, &status);
    EXPECT_EQ(back[0], 0x0102);
    EXPECT_EQ(back[1], 0xFFFE);
    GetText(seq, text, &status); // cut at 255, read to its zero byte
    EXPECT_EQ(text[0], 255);
    uint32_t value = 0;
    GetUInt32(seq, &value, &status);
    EXPECT_EQ(value, 0x0A0B0C0Du);
    EXPECT_EQ(status, 0u);
    EXPECT_TRUE(ByteSeqAtEnd(seq));
    ReleaseByteSeq(&seq);
    EXPECT_EQ(seq, nullptr);
}

TEST_F(ByteSequenceTest, CountedStringsAreTextsWithoutTheirLength) {
    pByteSeq seq = nullptr;
    bool ok = false;
    NewByteSeq(&seq, &ok);
    uint32_t status = 0;
    pString ab = __CreateString(0, "AB");
    pString longer = __CreateString(0, "wxyz");
    PutPString(seq, ab, &status);
    PutPString(seq, longer, &status);
    PutByte(seq, 0x7E, &status);
    EndByteSeqWrite(seq, false);
    EXPECT_EQ(Bytes(FirstByteSeqSegment(seq), FirstByteSeqSegment(seq) + 9),
              (Bytes{'A', 'B', 0, 'w', 'x', 'y', 'z', 0, 0x7E}));

    pString target = __NewString(0, 4);
    SetStringLength(target, 1);
    StringTextPtr(target)[0] = '>';
    GetPString(seq, target, &status); // appends
    EXPECT_STREQ(StringCharacters(target), ">AB");
    GetPString(seq, target, &status); // cut at the maximum, read to the zero byte
    EXPECT_STREQ(StringCharacters(target), ">ABw");
    uint8_t next = 0;
    GetByte(seq, &next, &status);
    EXPECT_EQ(next, 0x7E);
    EXPECT_EQ(status, 0u);
    PutPString(seq, nullptr, &status);
    EXPECT_EQ(status, 1u);
    DeleteString(&ab);
    DeleteString(&longer);
    DeleteString(&target);
    ReleaseByteSeq(&seq);
}

TEST_F(ByteSequenceTest, RawReadingFreesPassedSegmentsAndStopsAtTheLast) {
    pByteSeq seq = nullptr;
    bool ok = false;
    NewByteSeq(&seq, &ok);
    uint32_t status = 0;
    const Bytes data = Pattern(10000);
    PutBytes(seq, data.data(), 10000, &status);
    EndByteSeqWrite(seq, false);
    EXPECT_EQ(GetByteSeqCapacity(seq), 15000u);

    Bytes back(5000);
    GetBytes(seq, back.data(), 5000, &status);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(back, Bytes(data.begin(), data.begin() + 5000));
    EXPECT_EQ(GetByteSeqCapacity(seq), 10000u); // the first segment is gone

    // The status word: once set, later operations do nothing.
    Bytes rest(5001);
    GetBytes(seq, rest.data(), 5001, &status);
    EXPECT_EQ(status, 0u); // the last byte read is the marker in the third segment
    GetBytes(seq, rest.data(), 5000, &status);
    EXPECT_EQ(status, 1u);
    PutByte(seq, 9, &status);
    EXPECT_EQ(status, 1u);
    ReleaseByteSeq(&seq);
}

TEST_F(ByteSequenceTest, SharedSegmentsOutliveTheFirstRelease) {
    pByteSeq first = nullptr;
    bool ok = false;
    NewByteSeq(&first, &ok);
    uint32_t status = 0;
    PutBytes(first, "xyz", 3, &status);
    EndByteSeqWrite(first, false);

    auto* second = static_cast<pByteSeq>(NewElem(0, sizeof(ByteSeqCursor), 0, vByteSequence));
    *second = *first;
    ++first->head->refCount;
    ReleaseByteSeq(&first);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(second->head->refCount, 1u);
    uint8_t bytes[3] = {};
    GetBytes(second, bytes, 3, &status);
    EXPECT_EQ(std::memcmp(bytes, "xyz", 3), 0);
    ReleaseByteSeq(&second);
}

TEST_F(ByteSequenceTest, VersionWord) {
    pByteSeq seq = nullptr;
    bool ok = false;
    NewByteSeq(&seq, &ok);
    EXPECT_EQ(GetByteSeqVersion(seq), 0u);
    SetByteSeqVersion(seq, 7484);
    EXPECT_EQ(GetByteSeqVersion(seq), 7484u);
    SetByteSeqVersion(nullptr, 1); // nothing for nil
    ReleaseByteSeq(&seq);
}

// --- files ---

std::string FileOf(pByteSeq seq) {
    std::ostringstream out;
    bool ok = true;
    WriteByteSeqStream(out, seq, &ok);
    EXPECT_TRUE(ok);
    return out.str();
}

TEST_F(ByteSequenceTest, FileOfAOneSegmentSequence) {
    pByteSeq seq = nullptr;
    bool ok = false;
    NewByteSeq(&seq, &ok);
    uint32_t status = 0;
    PutBytes(seq, "\xC1\xC2\xC3", 3, &status);
    EndByteSeqWrite(seq, false);
    EXPECT_EQ(FileOf(seq), std::string("\x00\x00\x13\x88\x00\x00\x00\x04\xC1\xC2\xC3\x01", 12));
    ReleaseByteSeq(&seq);
}

TEST_F(ByteSequenceTest, FileRoundTripOverSeveralSegments) {
    CByteSequence object;
    const Bytes data = Pattern(11000);
    object.WriteBytes(data.data(), 11000);
    object.EndWrite();
    pByteSeq raw = object.Detach();
    const std::string file = FileOf(raw);
    object.Attach(raw);
    ASSERT_EQ(file.size(), 8u + 10000u + 1001u);
    EXPECT_EQ(file.substr(0, 8), std::string("\x00\x00\x3A\x98\x00\x00\x03\xE9", 8));
    EXPECT_EQ(file.back(), '\x01');

    std::istringstream in(file);
    pByteSeq back = nullptr;
    bool ok = false;
    ReadByteSeqStream(in, &back, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(GetByteSeqCapacity(back), 15000u);
    EXPECT_EQ(GetByteSeqEndPos(back), 1001);
    Bytes read(11000);
    uint32_t status = 0;
    GetBytes(back, read.data(), 11000, &status);
    EXPECT_EQ(read, data);
    EXPECT_TRUE(ByteSeqAtEnd(back));
    ReleaseByteSeq(&back);
}

TEST_F(ByteSequenceTest, BadFilesAreRefusedWithoutLeavingASequence) {
    const std::string good("\x00\x00\x13\x88\x00\x00\x00\x02\x41\x01", 10);
    struct Case {
        const char* name;
        std::string bytes;
        bool ok;
    };
    const Case cases[] = {
        {"good", good, true},
        {"only the end-position field's last two bytes count",
         std::string("\x00\x00\x13\x88\xFF\xFF\x00\x02\x41\x01", 10), true},
        {"truncated content", good.substr(0, 9), false},
        {"truncated header", good.substr(0, 5), false},
        {"empty", "", false},
        {"capacity 0", std::string("\x00\x00\x00\x00\x00\x00\x00\x02\x41\x01", 10), false},
        {"capacity not whole segments", std::string("\x00\x00\x13\x89\x00\x00\x00\x02\x41\x01", 10), false},
        {"end position 0", std::string("\x00\x00\x13\x88\x00\x00\x00\x00\x41\x01", 10), false},
        {"end position at the segment's end",
         std::string("\x00\x00\x13\x88\x00\x00\x13\x88", 8) + std::string(4999, 'A') + "\x01", true},
        // Content for all 5001 bytes, so only the bound on the end position can refuse it.
        {"end position past the segment",
         std::string("\x00\x00\x13\x88\x00\x00\x13\x89", 8) + std::string(5000, 'A') + "\x01", false},
        {"a second segment that is missing", std::string("\x00\x00\x27\x10\x00\x00\x00\x02\x41\x01", 10),
         false},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.bytes);
        pByteSeq seq = reinterpret_cast<pByteSeq>(&in);
        bool ok = !c.ok;
        ReadByteSeqStream(in, &seq, &ok);
        EXPECT_EQ(ok, c.ok) << c.name;
        EXPECT_EQ(seq != nullptr, c.ok) << c.name;
        ReleaseByteSeq(&seq);
    }
}

TEST_F(ByteSequenceTest, FailedFileWriteClearsOk) {
    pByteSeq seq = nullptr;
    bool ok = false;
    NewByteSeq(&seq, &ok);
    EndByteSeqWrite(seq, false);
    std::ostringstream out;
    out.setstate(std::ios::badbit);
    WriteByteSeqStream(out, seq, &ok);
    EXPECT_FALSE(ok);
    ReleaseByteSeq(&seq);
}

TEST_F(ByteSequenceTest, PrintShowsTheContentUpToTheEndMarker) {
    pByteSeq seq = nullptr;
    bool ok = false;
    NewByteSeq(&seq, &ok);
    uint32_t status = 0;
    PutBytes(seq, "A\0", 2, &status);
    EndByteSeqWrite(seq, false);
    testing::internal::CaptureStdout();
    PrintByteSeq(&seq);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "I 1980-01-01 00:00:00.000 Size of content =         5000\n"
              "I 1980-01-01 00:00:00.000 A EOL EOC\n");
    ReleaseByteSeq(&seq);
}

// --- object operations ---

TEST_F(ByteSequenceTest, PackAndUnpack) {
    CByteSequence* object = new CByteSequence;
    object->WriteBytes("\x01\x02\x03", 3);
    object->EndWrite();

    pByteSeq packed = nullptr;
    bool ok = false;
    NewByteSeq(&packed, &ok);
    uint32_t status = 0;
    PackByteSequence(&object, kByteSeqPackOperation, packed, &status);
    ASSERT_EQ(status, 0u);
    EXPECT_EQ(object->Mode(), BYTESEQ_READING);
    EXPECT_EQ(object->Size(), 3u);
    EndByteSeqWrite(packed, false);
    EXPECT_EQ(Bytes(FirstByteSeqSegment(packed), FirstByteSeqSegment(packed) + 8),
              (Bytes{0, 0, 0, 3, 1, 2, 3, kByteSeqEndMarker}));

    CByteSequence* unpacked = nullptr;
    PackByteSequence(&unpacked, kByteSeqUnpackOperation, packed, &status);
    ASSERT_EQ(status, 0u);
    ASSERT_NE(unpacked, nullptr);
    // Finished: it reads, and packs again like the object it came from.
    EXPECT_EQ(unpacked->Mode(), BYTESEQ_READING);
    EXPECT_EQ(unpacked->Size(), 3u);
    EXPECT_EQ(Content(*unpacked), (Bytes{1, 2, 3}));
    pByteSeq repacked = nullptr;
    NewByteSeq(&repacked, &ok);
    PackByteSequence(&unpacked, kByteSeqPackOperation, repacked, &status);
    ASSERT_EQ(status, 0u);
    EndByteSeqWrite(repacked, false);
    EXPECT_EQ(Bytes(FirstByteSeqSegment(repacked), FirstByteSeqSegment(repacked) + 8),
              (Bytes{0, 0, 0, 3, 1, 2, 3, kByteSeqEndMarker}));
    ReleaseByteSeq(&repacked);

    CByteSequence* none = object;
    PackByteSequence(&none, kByteSeqPackOperation, nullptr, &status);
    EXPECT_EQ(status, 1u);
    delete unpacked;
    delete object;
    ReleaseByteSeq(&packed);
}

TEST_F(ByteSequenceTest, UnpackingATruncatedRecordLeavesNoObject) {
    pByteSeq packed = nullptr;
    bool ok = false;
    NewByteSeq(&packed, &ok);
    uint32_t status = 0;
    PutUInt32(packed, 9000, &status); // claims more than follows
    PutBytes(packed, "abc", 3, &status);
    EndByteSeqWrite(packed, false);
    CByteSequence* unpacked = reinterpret_cast<CByteSequence*>(&status);
    PackByteSequence(&unpacked, kByteSeqUnpackOperation, packed, &status);
    EXPECT_EQ(status, 1u);
    EXPECT_EQ(unpacked, nullptr);
    ReleaseByteSeq(&packed);
}

// --- scheduling points ---

int gPoints = 0;
int gServices = 0;

TEST_F(ByteSequenceTest, LongOperationsPassSchedulingPoints) {
    gPoints = gServices = 0;
    SetByteSeqSchedulerHooks({[] { ++gPoints; }, [] { ++gServices; }});
    pByteSeq seq = nullptr;
    bool ok = false;
    NewByteSeq(&seq, &ok);
    uint32_t status = 0;
    const Bytes data = Pattern(10400);
    PutBytes(seq, data.data(), 10400, &status);
    EXPECT_EQ(gPoints, 1);   // one per operation
    EXPECT_EQ(gServices, 2); // one per new segment
    EndByteSeqWrite(seq, false);

    gPoints = gServices = 0;
    Bytes back(10400);
    GetBytes(seq, back.data(), 10400, &status);
    EXPECT_GE(gPoints, 10400 / 26);
    EXPECT_EQ(gServices, 2);
    EXPECT_EQ(back, data);

    // With the yield flag the writer passes a point before every byte.
    pByteSeq yielding = nullptr;
    NewByteSeq(&yielding, &ok);
    yielding->yield = 1;
    gPoints = 0;
    PutBytes(yielding, data.data(), 100, &status);
    EXPECT_EQ(gPoints, 100);
    ReleaseByteSeq(&yielding);
    ReleaseByteSeq(&seq);
}

} // namespace
