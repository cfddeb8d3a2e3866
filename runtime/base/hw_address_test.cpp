#include "runtime/base/hw_address.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/base/base_test_util.h"
#include "runtime/base/byte_sequence.h"
#include "runtime/base/heap.h"
#include "runtime/base/pstring.h"

namespace {

using base_test::LogToStderr;

class HWAddressTest : public testing::Test {
protected:
    void SetUp() override {
        testing::internal::CaptureStdout();
        InitHeap();
        InitStrings();
        InitByteSequences();
        testing::internal::GetCapturedStdout();
    }
    static std::vector<uint16_t> LevelsOf(const CHWAddress& a) {
        std::vector<uint16_t> levels;
        for (int i = 0; i < a.Length(); ++i)
            levels.push_back(a[i]);
        return levels;
    }
};

using Levels = std::vector<uint16_t>;

TEST_F(HWAddressTest, TextIsReadAndWrittenBack) {
    struct Case {
        const char* text;
        Levels levels;
        const char* written;
    };
    const Case cases[] = {
        {"0.11.2", {0, 11, 2}, "0.11.2"},
        {"7", {7}, "7"},
        {"65535.65535.65535.65535.65535.65535",
         {65535, 65535, 65535, 65535, 65535, 65535},
         "65535.65535.65535.65535.65535.65535"},
        {"1.2.3.4.5.6.7", {1, 2, 3, 4, 5, 6}, "1.2.3.4.5.6"}, // levels after the sixth are ignored
        {"1.2.3.4.5.6.x", {}, ""},                            // but the whole text must be digits and dots
        {"1.a", {}, ""},
        {"-1", {}, ""},
        {" 1", {}, ""},
        {"", {}, ""},
        {"65536", {}, ""}, // out of range: no address
        {"1.70000.2", {}, ""},
        {"1..2", {1, 0, 2}, "1.0.2"}, // an empty level reads as 0, as the validity test counts it
        {".5", {0, 5}, "0.5"},
        {"5.", {5, 0}, "5.0"},
        {"007.010", {7, 10}, "7.10"},
    };
    for (const Case& c : cases) {
        CHWAddress a(std::string{c.text});
        EXPECT_EQ(LevelsOf(a), c.levels) << c.text;
        EXPECT_EQ(a.ToString(), c.written) << c.text;
        EXPECT_EQ(a.IsEmpty(), c.levels.empty()) << c.text;
        pStringHolder counted(c.text);
        EXPECT_EQ(CHWAddress(counted.Get()), a) << c.text;
    }
    CHWAddress none;
    none.SetFromString(static_cast<const char*>(nullptr));
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_TRUE(CHWAddress(static_cast<const CountedString*>(nullptr)).IsEmpty());
}

// Only the first 36 characters are read.
TEST_F(HWAddressTest, LongTextIsCutAt36Characters) {
    std::string text = std::string(34, '0') + "12.5"; // the 36th character is '2'
    CHWAddress a(text);
    EXPECT_EQ(a.ToString(), "12");
    std::string bad = std::string(36, '1') + "x"; // beyond the considered part
    EXPECT_TRUE(CHWAddress(bad).IsEmpty());       // 36 ones: far above 65535
}

TEST_F(HWAddressTest, ValidityOfTexts) {
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"65535.1", true}, {"1..2", true},           {"0", true},      {"1.2.3.4.5.6", true},
        {".", true},       {"00000000065535", true}, {"65536", false}, {"1.2.3.4.5.6.7", false},
        {"", false},       {"1.a", false},           {"1.2.", true},   {"1 .2", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CHWAddress::IsValidString(c.text), c.valid) << c.text;
}

TEST_F(HWAddressTest, BuildingAndShortening) {
    CHWAddress a;
    EXPECT_TRUE(a.IsEmpty());
    a.Push(3);
    a.Push(40);
    EXPECT_EQ(a.Push(500), 500);
    EXPECT_EQ(a.ToString(), "3.40.500");
    EXPECT_EQ(a.Last(), 500);
    a.SetAt(1, 41);
    EXPECT_EQ(a[1], 41);
    EXPECT_EQ(a.Pop(), 500);
    EXPECT_EQ(a.ToString(), "3.41");
    a.SetLength(3); // Pop cleared the level
    EXPECT_EQ(a[2], 0);
    a.SetLength(1);
    a.SetLength(2); // SetLength keeps what is beyond the count
    EXPECT_EQ(a[1], 41);
    const uint16_t raw[] = {9, 8, 7};
    CHWAddress b(3, raw);
    EXPECT_EQ(b.ToString(), "9.8.7");
    b.Assign(a);
    EXPECT_EQ(b, a);
    b.SetLength(3);
    EXPECT_EQ(b[2], 0); // Assign clears the levels first
    CHWAddress c;
    c = b;
    c = c;
    EXPECT_EQ(c, b);
    c.Clear();
    EXPECT_TRUE(c.IsEmpty());
    EXPECT_FALSE(CHWAddress::IsTooLong(6));
    EXPECT_TRUE(CHWAddress::IsTooLong(7));
}

TEST_F(HWAddressTest, EqualityAndPrefixes) {
    const CHWAddress empty;
    const CHWAddress a(std::string("1.2.3"));
    EXPECT_TRUE(a.StartsWith(empty));
    EXPECT_TRUE(empty.StartsWith(empty));
    EXPECT_TRUE(a.StartsWith(CHWAddress(std::string("1.2"))));
    EXPECT_TRUE(a.StartsWith(a));
    EXPECT_FALSE(a.StartsWith(CHWAddress(std::string("1.3"))));
    EXPECT_FALSE(a.StartsWith(CHWAddress(std::string("1.2.3.4"))));
    EXPECT_FALSE(empty.StartsWith(a));
    EXPECT_EQ(a, CHWAddress(std::string("1.2.3")));
    EXPECT_NE(a, CHWAddress(std::string("1.2")));
    EXPECT_NE(a, CHWAddress(std::string("1.2.4")));
}

TEST_F(HWAddressTest, Order) {
    struct Case {
        const char* a;
        const char* b;
    };
    // a orders strictly before b.
    const Case before[] = {
        {"1.2", "1.2.0"}, {"1.3", "1.2.0"}, {"1.2.0", "1.2.1"}, {"2", "10"},  {"1.5", "1.3.7"},
        {"1.4", "1.5"},   {"", "0"},        {"0.9", "1.0"},     {"2", "1.0"},
    };
    for (const Case& c : before) {
        CHWAddress a{std::string(c.a)};
        CHWAddress b{std::string(c.b)};
        EXPECT_TRUE(a < b) << c.a << " < " << c.b;
        EXPECT_FALSE(b < a) << c.b << " < " << c.a;
    }
    CHWAddress e1;
    CHWAddress e2;
    EXPECT_FALSE(e1 < e2);
    CHWAddress same{std::string("4.4")};
    EXPECT_FALSE(same < same);
    // A strict weak order: sorting works and is stable under reshuffling.
    std::vector<CHWAddress> sorted;
    for (const char* t : {"1.3.7", "1.5", "2", "10", "1.2", "1.2.0", "", "1.2.1"})
        sorted.emplace_back(std::string(t));
    std::sort(sorted.begin(), sorted.end());
    std::string order;
    for (const CHWAddress& a : sorted)
        order += "[" + a.ToString() + "]";
    EXPECT_EQ(order, "[][2][10][1.2][1.5][1.2.0][1.2.1][1.3.7]");
}

TEST_F(HWAddressTest, TextForms) {
    const CHWAddress a(std::string("0.11.2"));
    char buffer[CHWAddress::kTextBufferSize];
    EXPECT_EQ(a.Format(buffer, sizeof buffer), buffer);
    EXPECT_STREQ(buffer, "0.11.2");
    CHWAddress().Format(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "");
    std::ostringstream out;
    out << a << "|" << CHWAddress();
    EXPECT_EQ(out.str(), "0.11.2|");
    CountedString* s = a.ToPString(true);
    EXPECT_EQ(std::string(StringTextPtr(s), s->length), "0.11.2");
    EXPECT_EQ(s->maximum, 6);
    DeleteString(&s);
}

TEST_F(HWAddressTest, HeapObjectsAreHardwareAddressElements) {
    CHWAddress* a = new CHWAddress(std::string("1.2"));
    EXPECT_EQ(ElemType(a), vHWAddress);
    EXPECT_EQ(heap_detail::Header(a)->size, AlignSize(sizeof(CHWAddress)));
    EXPECT_EQ(a->ToString(), "1.2");
    delete a;
}

// A finished sequence holding the bytes, rewound for reading.
pByteSeq SequenceOf(const std::vector<uint8_t>& bytes) {
    pByteSeq seq = nullptr;
    bool ok = false;
    NewByteSeq(&seq, &ok);
    uint32_t status = 0;
    PutBytes(seq, bytes.data(), static_cast<uint32_t>(bytes.size()), &status);
    EndByteSeqWrite(seq, false);
    return seq;
}

std::vector<uint8_t> BytesOf(pByteSeq seq, uint32_t count) {
    std::vector<uint8_t> bytes(count);
    uint32_t status = 0;
    GetBytes(seq, bytes.data(), count, &status);
    EXPECT_EQ(status, 0u);
    return bytes;
}

TEST_F(HWAddressTest, PackedAsBigEndianWords) {
    pByteSeq seq = nullptr;
    bool ok = false;
    NewByteSeq(&seq, &ok);
    ASSERT_TRUE(ok);
    uint32_t status = 0;
    CHWAddress a(std::string("0.11.2"));
    a.Pack(76, &seq, &status);
    CHWAddress empty;
    empty.Pack(76, &seq, &status);
    CHWAddress big(std::string("65535.258.1.2.3.4"));
    big.Pack(76, &seq, &status);
    a.Pack(34, &seq, &status); // not a pack operation: nothing
    EXPECT_EQ(status, 0u);
    EndByteSeqWrite(seq, false);
    EXPECT_EQ(BytesOf(seq, 10), (std::vector<uint8_t>{0, 3, 0, 0, 0, 11, 0, 2, 0, 0}));
    RewindByteSeq(seq);

    CHWAddress back(std::string("9.9.9.9"));
    back.Pack(77, &seq, &status);
    EXPECT_EQ(back, a);
    back.Pack(77, &seq, &status);
    EXPECT_TRUE(back.IsEmpty());
    back.Pack(77, &seq, &status);
    EXPECT_EQ(back, big);
    EXPECT_EQ(status, 0u);
    EXPECT_TRUE(ByteSeqAtEnd(seq));
    ReleaseByteSeq(&seq);
}

// A damaged count is refused through the status; the program goes on.
TEST_F(HWAddressTest, UnpackRefusesDamagedData) {
    struct Case {
        std::vector<uint8_t> bytes;
        const char* what;
    };
    const Case cases[] = {
        {{0, 7, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7}, "seven levels"},
        {{0xFF, 0xFF}, "count 65535"},
    };
    for (const Case& c : cases) {
        pByteSeq seq = SequenceOf(c.bytes);
        uint32_t status = 0;
        CHWAddress a(std::string("4.4"));
        a.Pack(77, &seq, &status);
        EXPECT_EQ(status, 1u) << c.what;
        EXPECT_TRUE(a.IsEmpty()) << c.what;
        ReleaseByteSeq(&seq);
    }
    uint32_t status = 0;
    CHWAddress a(std::string("4.4"));
    pByteSeq none = nullptr;
    a.Pack(76, &none, &status);
    EXPECT_EQ(status, 1u);
    pByteSeq seq = SequenceOf({0, 1, 0, 5});
    a.Pack(77, &seq, &status); // a set status: nothing happens
    EXPECT_EQ(a.ToString(), "4.4");
    ReleaseByteSeq(&seq);
}

using HWAddressDeathTest = HWAddressTest;

TEST_F(HWAddressDeathTest, IndexErrorsAreLoggedAndFatal) {
    EXPECT_EXIT(
        {
            LogToStderr();
            CHWAddress a(std::string("1.2"));
            (void)a[6];
        },
        testing::ExitedWithCode(2), "Invalid index: 6\n.*Assertion: <Unknown>");
    EXPECT_EXIT(
        {
            LogToStderr();
            CHWAddress a(std::string("1.2"));
            a.SetAt(2, 5);
        },
        testing::ExitedWithCode(2), "Invalid index: 2 \\(Length = 2\\)\n.*Assertion: <Unknown>");
    EXPECT_EXIT(
        {
            LogToStderr();
            CHWAddress a(std::string("1.2.3.4.5.6"));
            a.Push(7);
        },
        testing::ExitedWithCode(2), "Assertion: <Unknown>");
    EXPECT_EXIT(
        {
            LogToStderr();
            char small[35];
            CHWAddress().Format(small, sizeof small);
        },
        testing::ExitedWithCode(2), "Assertion: <Unknown>");
}

} // namespace
