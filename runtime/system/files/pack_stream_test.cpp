#include "runtime/system/files/pack_stream.h"

#include "runtime/base/guid.h"
#include "runtime/base/heap.h"
#include "runtime/base/list.h"
#include "runtime/base/pstring.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The content of a finished sequence, read from its segments without moving the cursor.
Bytes Contents(pByteSeq seq) {
    Bytes bytes;
    for (auto* segment = static_cast<const uint8_t*>(First(seq->head->segments)); segment != nullptr;) {
        auto* next = static_cast<const uint8_t*>(SuccElem(segment));
        const int length = next != nullptr ? kByteSeqSegmentSize : seq->head->endPos - 1;
        bytes.insert(bytes.end(), segment, segment + length);
        segment = next;
    }
    return bytes;
}

class PackStreamTest : public testing::Test {
protected:
    void SetUp() override {
        testing::internal::CaptureStdout();
        InitHeap();
        InitStrings();
        InitByteSequences();
        testing::internal::GetCapturedStdout();
    }
    void TearDown() override {
        for (pByteSeq& seq : seqs_)
            ReleaseByteSeq(&seq);
    }

    pByteSeq NewSeq() {
        pByteSeq seq = nullptr;
        bool ok = false;
        NewByteSeq(&seq, &ok);
        seqs_.push_back(seq);
        return seq;
    }
    // A finished sequence holding exactly these bytes, ready to unpack.
    pByteSeq StreamOf(const Bytes& bytes) {
        pByteSeq seq = NewSeq();
        uint32_t status = 0;
        PutBytes(seq, bytes.data(), static_cast<uint32_t>(bytes.size()), &status);
        EndByteSeqWrite(seq, false);
        return seq;
    }
    // Packs with f into a new sequence and returns what was written.
    Bytes Packed(const std::function<void(pByteSeq, uint32_t*)>& f) {
        pByteSeq seq = NewSeq();
        uint32_t status = 0;
        f(seq, &status);
        EXPECT_EQ(status, kPackOk);
        EndByteSeqWrite(seq, false);
        return Contents(seq);
    }

private:
    std::vector<pByteSeq> seqs_;
};

TEST_F(PackStreamTest, ValuesArePackedBigEndianAndReadBack) {
    bool b = true;
    uint8_t byte = 0xAB;
    uint16_t word = 0x1234;
    uint32_t dword = 0x89ABCDEF;
    float real = -1.5f;
    unsigned char shortString[256] = {3, 'a', 'b', 'c'};
    GUID guid{0x01020304, 0x0506, 0x0708, {9, 10, 11, 12, 13, 14, 15, 16}};
    const Bytes bytes = Packed([&](pByteSeq seq, uint32_t* st) {
        PackUnpackBool(&b, kOpPack, seq, st);
        PackUnpackByte(&byte, kOpPack, seq, st);
        PackUnpackWord(&word, kOpPack, seq, st);
        PackUnpackDWord(&dword, kOpPack, seq, st);
        PackUnpackReal(&real, kOpPack, seq, st);
        PackUnpackShortString(shortString, kOpPack, seq, st);
        PackUnpackGUID(&guid, kOpPack, seq, st);
    });
    EXPECT_EQ(bytes,
              (Bytes{1, 0xAB, 0x12, 0x34, 0x89, 0xAB, 0xCD, 0xEF, 0xBF, 0xC0, 0,  0,  3,  'a', 'b', 'c',
                     1, 2,    3,    4,    5,    6,    7,    8,    9,    10,   11, 12, 13, 14,  15,  16}));

    pByteSeq seq = StreamOf(bytes);
    bool b2 = false;
    uint8_t byte2 = 0;
    uint16_t word2 = 0;
    uint32_t dword2 = 0;
    float real2 = 0;
    unsigned char shortString2[256] = {};
    GUID guid2;
    uint32_t st = 0;
    PackUnpackBool(&b2, kOpUnpack, seq, &st);
    PackUnpackByte(&byte2, kOpUnpack, seq, &st);
    PackUnpackWord(&word2, kOpUnpack, seq, &st);
    PackUnpackDWord(&dword2, kOpUnpack, seq, &st);
    PackUnpackReal(&real2, kOpUnpack, seq, &st);
    PackUnpackShortString(shortString2, kOpUnpack, seq, &st);
    PackUnpackGUID(&guid2, kOpUnpack, seq, &st);
    EXPECT_EQ(st, kPackOk);
    EXPECT_TRUE(b2);
    EXPECT_EQ(byte2, byte);
    EXPECT_EQ(word2, word);
    EXPECT_EQ(dword2, dword);
    EXPECT_EQ(real2, real);
    EXPECT_EQ(std::memcmp(shortString2, shortString, 4), 0);
    EXPECT_EQ(guid2, guid);
    EXPECT_FALSE(PackStreamHasBytes(seq, 1));
}

TEST_F(PackStreamTest, StampTripleClearsTheFiveBytesAfterIt) {
    struct {
        int32_t date, time, code;
        uint8_t tail[5];
    } record{145, 1000, 4600, {1, 2, 3, 4, 5}};
    const Bytes bytes =
        Packed([&](pByteSeq seq, uint32_t* st) { PackUnpackStampTriple(&record, kOpPack, seq, st); });
    EXPECT_EQ(bytes, (Bytes{0, 0, 0, 145, 0, 0, 3, 0xE8, 0, 0, 0x11, 0xF8}));
    decltype(record) back{0, 0, 0, {9, 9, 9, 9, 9}};
    uint32_t st = 0;
    PackUnpackStampTriple(&back, kOpUnpack, StreamOf(bytes), &st);
    EXPECT_EQ(st, kPackOk);
    EXPECT_EQ(back.date, 145);
    EXPECT_EQ(back.time, 1000);
    EXPECT_EQ(back.code, 4600);
    EXPECT_EQ(Bytes(back.tail, back.tail + 5), Bytes(5, 0));
}

TEST_F(PackStreamTest, CountCoding) {
    const struct {
        uint32_t count;
        Bytes bytes;
    } cases[] = {
        {0, {0}},
        {254, {254}},
        {255, {255, 0, 255}},
        {65534, {255, 0xFF, 0xFE}},
        {65535, {255, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF}},
        {0xFFFFFFFF, {255, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const auto& c : cases) {
        uint32_t count = c.count;
        EXPECT_EQ(Packed([&](pByteSeq seq, uint32_t* st) { PackUnpackCount(&count, kOpPack, seq, st); }),
                  c.bytes)
            << c.count;
        uint32_t back = 7;
        uint32_t st = 0;
        PackUnpackCount(&back, kOpUnpack, StreamOf(c.bytes), &st);
        EXPECT_EQ(st, kPackOk);
        EXPECT_EQ(back, c.count);
        // Every shorter stream is truncated and leaves the count alone.
        for (size_t k = 0; k < c.bytes.size(); ++k) {
            back = 7;
            st = 0;
            PackUnpackCount(&back, kOpUnpack, StreamOf(Bytes(c.bytes.begin(), c.bytes.begin() + k)), &st);
            EXPECT_EQ(st, kPackTruncated) << c.count << " cut at " << k;
            EXPECT_EQ(back, 7u);
        }
    }
}

// A value that would end beyond the content fails without reading the end marker or what lies behind it.
TEST_F(PackStreamTest, ReadsNeverPassTheEndOfTheContent) {
    const struct {
        const char* name;
        Bytes bytes;
        std::function<void(pByteSeq, uint32_t*)> unpack;
    } cases[] = {
        {"bool",
         {},
         [](pByteSeq s, uint32_t* st) {
             bool v;
             PackUnpackBool(&v, kOpUnpack, s, st);
         }},
        {"word",
         {1},
         [](pByteSeq s, uint32_t* st) {
             uint16_t v;
             PackUnpackWord(&v, kOpUnpack, s, st);
         }},
        {"dword",
         {1, 2, 3},
         [](pByteSeq s, uint32_t* st) {
             uint32_t v;
             PackUnpackDWord(&v, kOpUnpack, s, st);
         }},
        {"real",
         {1, 2},
         [](pByteSeq s, uint32_t* st) {
             float v;
             PackUnpackReal(&v, kOpUnpack, s, st);
         }},
        {"short string",
         {5, 'a', 'b'},
         [](pByteSeq s, uint32_t* st) {
             unsigned char v[256];
             PackUnpackShortString(v, kOpUnpack, s, st);
         }},
        {"guid", Bytes(15, 1),
         [](pByteSeq s, uint32_t* st) {
             GUID v;
             PackUnpackGUID(&v, kOpUnpack, s, st);
         }},
        {"stamp", Bytes(11, 1),
         [](pByteSeq s, uint32_t* st) {
             uint8_t v[17];
             PackUnpackStampTriple(v, kOpUnpack, s, st);
         }},
    };
    for (const auto& c : cases) {
        pByteSeq seq = StreamOf(c.bytes);
        uint32_t st = 0;
        c.unpack(seq, &st);
        EXPECT_EQ(st, kPackTruncated) << c.name;
        EXPECT_TRUE(PackStreamHasBytes(seq, 0));
    }
}

TEST_F(PackStreamTest, AFailedStatusAndOtherOperationsDoNothing) {
    pByteSeq seq = NewSeq();
    uint32_t value = 5;
    uint32_t st = kPackCorrupt;
    PackUnpackDWord(&value, kOpPack, seq, &st);
    st = 0;
    PackUnpackDWord(&value, kOpDispose, seq, &st);
    PackUnpackDWord(&value, 12, seq, &st);
    EXPECT_EQ(st, kPackOk);
    EndByteSeqWrite(seq, false);
    EXPECT_TRUE(Contents(seq).empty());

    pByteSeq in = StreamOf({0, 0, 0, 9});
    st = kPackTruncated;
    PackUnpackDWord(&value, kOpUnpack, in, &st);
    EXPECT_EQ(value, 5u);
    EXPECT_EQ(st, kPackTruncated);
}

TEST_F(PackStreamTest, PackCodesMapBothWays) {
    EXPECT_EQ(PackCodeOfType(vString), 68);
    EXPECT_EQ(PackCodeOfType(vListHead), 5);
    EXPECT_EQ(PackCodeOfType(vOctetString), 26);
    EXPECT_EQ(PackCodeOfType(vHWAttribute), 189);
    EXPECT_EQ(PackCodeOfType(vInteger), 0);
    EXPECT_EQ(PackCodeOfType(5000), 0);
    EXPECT_EQ(TypeOfPackCode(0), vFree);
    EXPECT_EQ(TypeOfPackCode(6), vFree);
    EXPECT_EQ(TypeOfPackCode(255), vFree);
    int codes = 0;
    for (int code = 1; code < 256; ++code) {
        const uint32_t type = TypeOfPackCode(static_cast<uint8_t>(code));
        if (type == vFree)
            continue;
        ++codes;
        EXPECT_EQ(PackCodeOfType(type), code);
    }
    EXPECT_EQ(codes, 144);
}

TEST_F(PackStreamTest, ContentBoundsAcrossSegments) {
    Bytes bytes(6000, 'x');
    bytes[5500] = 0;
    pByteSeq seq = StreamOf(bytes);
    EXPECT_TRUE(PackStreamHasBytes(seq, 6000));
    EXPECT_FALSE(PackStreamHasBytes(seq, 6001));
    uint32_t offset = 0;
    ASSERT_TRUE(PackStreamFindZero(seq, &offset));
    EXPECT_EQ(offset, 5500u);

    Bytes skip(4998);
    uint32_t st = 0;
    GetBytes(seq, skip.data(), 4998, &st);
    uint8_t peek[4] = {};
    ASSERT_TRUE(PackStreamPeek(seq, peek, 4)); // two bytes in each segment
    EXPECT_EQ(Bytes(peek, peek + 4), Bytes(4, 'x'));
    EXPECT_TRUE(PackStreamHasBytes(seq, 1002));
    EXPECT_FALSE(PackStreamHasBytes(seq, 1003));
    ASSERT_TRUE(PackStreamFindZero(seq, &offset));
    EXPECT_EQ(offset, 502u);

    pByteSeq noZero = StreamOf(Bytes(10, 'y'));
    EXPECT_FALSE(PackStreamFindZero(noZero, &offset));
    EXPECT_FALSE(PackStreamHasBytes(nullptr, 1));
}

} // namespace
