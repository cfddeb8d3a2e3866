#include "runtime/base/string_crc.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/crc_ccitt.h"
#include "runtime/base/heap.h"
#include "runtime/base/pstring.h"

namespace {

class StringCrcTest : public testing::Test {
protected:
    void SetUp() override {
        InitHeap();
        ClearCRCCalculators();
    }
    void TearDown() override {
        SetCRCTraceQuery(nullptr);
        ClearCRCCalculators();
        for (pString& s : m_strings)
            DeleteString(&s);
    }
    // A string of the given maximum holding text.
    pString Str(const char* text, int32_t maximum) {
        pString s = __NewString(0, maximum);
        std::string_view view(text);
        std::copy(view.begin(), view.end(), StringTextPtr(s));
        SetStringLength(s, static_cast<int32_t>(view.size()));
        m_strings.push_back(s);
        return s;
    }

    std::vector<pString> m_strings;
};

// The maximum goes in as a big-endian 32-bit integer, then the characters; the stored checksums of
// every model object depend on this order.
TEST_F(StringCrcTest, StringAddsItsMaximumThenItsCharacters) {
    struct Case {
        const char* text;
        int32_t maximum;
        uint32_t expected; // hand-computed over 00 00 00 max, then the text
    };
    for (const Case& c : {Case{"", 10, 0x84CA}, Case{"abc", 10, 0x00E1}, Case{"a", 10, 0x1B6D},
                          Case{"ABCDEFGHIJKL", 20, 0xA3C9}}) {
        CRC_CCITT crc;
        EXPECT_EQ(CalcPStringCRC(Str(c.text, c.maximum), &crc), CRC_SUCCESS) << c.text;
        EXPECT_EQ(crc.GetCRC(), c.expected) << c.text;
    }
}

TEST_F(StringCrcTest, NilStringAddsNothing) {
    CRC_CCITT crc;
    EXPECT_EQ(CalcPStringCRC(nullptr, &crc), CRC_NIL_ARGUMENT);
    EXPECT_EQ(crc.GetCRC(), 0xFFFFu);
}

TEST_F(StringCrcTest, TraceLinesWhileTracingIsOn) {
    SetCRCTraceQuery([] { return true; });
    struct Case {
        const char* text;
        int32_t maximum;
        const char* lines;
    };
    const Case cases[] = {
        {"abc", 10,
         "INT32 0x0000000a (\"StringMaxLength(eString)\") CRC=33994\n"
         "char[]  0x61  0x62  0x63   (\"pCharArrayRef\") CRC=225\n"},
        {"a", 10,
         "INT32 0x0000000a (\"StringMaxLength(eString)\") CRC=33994\n"
         "UINT8   0x61  (\"pCharArrayRef\") CRC=7021\n"},
        {"", 10,
         "INT32 0x0000000a (\"StringMaxLength(eString)\") CRC=33994\n"
         "A string of length 0 was added.\n"},
        {"ABCDEFGHIJKL", 20, // only the first ten characters are shown
         "INT32 0x00000014 (\"StringMaxLength(eString)\") CRC=34004\n"
         "char[]  0x41  0x42  0x43  0x44  0x45  0x46  0x47  0x48  0x49  0x4a   (\"pCharArrayRef\") CRC=41929\n"},
    };
    for (const Case& c : cases) {
        pString s = Str(c.text, c.maximum);
        CRC_CCITT crc;
        testing::internal::CaptureStdout();
        CalcPStringCRC(s, &crc);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.lines);
    }
    SetCRCTraceQuery([] { return false; });
    CRC_CCITT crc;
    testing::internal::CaptureStdout();
    CalcPStringCRC(Str("abc", 10), &crc);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(StringCrcTest, ANonStringIsAFatalAssertion) {
    EXPECT_DEATH(
        {
            std::fflush(stdout);
            dup2(2, 1);
            InitHeap();
            void* notAString = NewElem(0, 16, 0, vIdent);
            CRC_CCITT crc;
            CalcPStringCRC(static_cast<const CountedString*>(notAString), &crc);
        },
        "Assertion: CalcPStringCRC");
}

// Standard check values over "123456789".
TEST_F(StringCrcTest, CalculatorCheckValues) {
    struct Case {
        int32_t width;
        uint32_t polynomial;
        bool reflectIn, reflectOut;
        uint32_t xorOut, init, expected;
    };
    const Case cases[] = {
        {16, 0x1021, false, false, 0, 0xFFFF, 0x29B1},
        {16, 0x1021, false, false, 0, 0, 0x31C3},
        {16, 0x8005, true, true, 0, 0, 0xBB3D},
        {24, 0x864CFB, false, false, 0, 0xB704CE, 0x21CF02},
        {32, 0x04C11DB7, true, true, 0, 0xFFFFFFFF, 0x340BC6D9},
        {32, 0x04C11DB7, true, false, 0, 0xFFFFFFFF, 0x9B63D02C}, // as the runtime's system function creates it
        {32, 0x04C11DB7, true, true, 0xFFFFFFFF, 0xFFFFFFFF, 0xCBF43926},
    };
    pString digits = Str("123456789", 20);
    for (const Case& c : cases) {
        int32_t id = -5, st = -5;
        CreateCRCCalculator(&id, c.width, c.polynomial, c.reflectIn, c.reflectOut, c.xorOut, &st);
        ASSERT_EQ(st, 0);
        EXPECT_EQ(CalculateCRCString(id, c.init, digits, 1, 0, &st), c.expected) << std::hex << c.expected;
        EXPECT_EQ(st, 0);
        ClearCRCCalculators();
    }
}

TEST_F(StringCrcTest, CalculatorsAreReusedAndLimitedToSix) {
    int32_t id = -5, st = -5;
    CreateCRCCalculator(&id, 16, 0x1021, false, false, 0, &st);
    EXPECT_EQ(id, 0);
    int32_t again = -5;
    CreateCRCCalculator(&again, 16, 0x1021, false, false, 0, &st);
    EXPECT_EQ(again, 0);
    EXPECT_EQ(st, 0);
    for (int32_t i = 1; i < 6; ++i) {
        CreateCRCCalculator(&id, 16, 0x1021, false, false, static_cast<uint32_t>(i), &st);
        EXPECT_EQ(id, i);
        EXPECT_EQ(st, 0);
    }
    CreateCRCCalculator(&id, 32, 0x04C11DB7, false, false, 0, &st);
    EXPECT_EQ(st, 7);

    CreateCRCCalculator(&id, 8, 0x07, false, false, 0, &st);
    EXPECT_EQ(st, 2);
    EXPECT_EQ(id, -1);
    CreateCRCCalculator(nullptr, 16, 0x1021, false, false, 0, &st);
    EXPECT_EQ(st, 1);

    ClearCRCCalculators();
    pString digits = Str("123456789", 20);
    EXPECT_EQ(CalculateCRCString(0, 0, digits, 1, 0, &st), 0u);
    EXPECT_EQ(st, 8);
    CreateCRCCalculator(&id, 32, 0x04C11DB7, false, false, 0, &st);
    EXPECT_EQ(id, 0);
}

TEST_F(StringCrcTest, CalculateRangesAndTheirErrors) {
    int32_t id = -1, st = -1;
    CreateCRCCalculator(&id, 16, 0x1021, false, false, 0, &st);
    pString digits = Str("123456789", 12);
    pString tail = Str("3456789", 12);
    pString middle = Str("34", 12);
    const uint32_t ofTail = CalculateCRCString(id, 0xFFFF, tail, 1, 0, &st);
    EXPECT_EQ(CalculateCRCString(id, 0xFFFF, digits, 3, 0, &st), ofTail); // length 0: to the end
    EXPECT_EQ(CalculateCRCString(id, 0xFFFF, digits, 3, 7, &st), ofTail);
    EXPECT_EQ(CalculateCRCString(id, 0xFFFF, digits, 3, 2, &st), CalculateCRCString(id, 0xFFFF, middle, 1, 2, &st));
    EXPECT_EQ(CalculateCRCString(id, 0xFFFF, middle, 1, 0, &st), 0x3B1Eu);

    struct Case {
        const char* name;
        int32_t id;
        pString s;
        int32_t start, length, st;
    };
    const Case cases[] = {
        {"id below range", -1, digits, 1, 0, 1},
        {"id above range", 6, digits, 1, 0, 1},
        {"nil string", id, nullptr, 1, 0, 3},
        {"length above the maximum", id, digits, 1, 13, 3},
        {"start 0", id, digits, 0, 1, 4},
        {"start past the text", id, digits, 10, 0, 4},
        {"negative length", id, digits, 1, -1, 5},
        {"range past the end", id, digits, 5, 6, 5},
        {"no such calculator", 3, digits, 1, 0, 8},
    };
    for (const Case& c : cases) {
        st = -1;
        EXPECT_EQ(CalculateCRCString(c.id, 0xFFFF, c.s, c.start, c.length, &st), 0u) << c.name;
        EXPECT_EQ(st, c.st) << c.name;
    }
}

TEST_F(StringCrcTest, Reflection) {
    int32_t st = -1;
    EXPECT_EQ(ReflectWord(1, 16, &st), 0x8000u);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(ReflectWord(0x00010001, 24, &st), 0x800080u);
    EXPECT_EQ(ReflectWord(0x12345678, 32, &st), 0x1E6A2C48u);
    EXPECT_EQ(ReflectWord(0x12340001, 16, &st), 0x12348000u);
    EXPECT_EQ(ReflectWord(1, 8, &st), 0u);
    EXPECT_EQ(st, 2);
    EXPECT_EQ(ReflectBits(0x12345601, 8), 0x12345680u); // the bits above are kept
    EXPECT_EQ(ReflectBits(0xABCD, 0), 0xABCDu);
}

TEST_F(StringCrcTest, ByteSum) {
    pString abc = Str("abc", 5);
    uint32_t sum = 0;
    int32_t st = -1;
    StringByteSum(abc, 1, 3, &sum, &st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(sum, 294u);
    StringByteSum(abc, 2, 2, &sum, &st);
    EXPECT_EQ(sum, 98u);
    pString high = Str("\xFF\xFF", 5); // bytes count unsigned
    StringByteSum(high, 1, 2, &sum, &st);
    EXPECT_EQ(sum, 510u);

    struct Case {
        const char* name;
        pString s;
        int32_t from, to;
    };
    for (const Case& c : {Case{"nil", nullptr, 1, 1}, Case{"from 0", abc, 0, 2}, Case{"from after to", abc, 3, 2},
                          Case{"past the length", abc, 1, 4}}) {
        sum = 77;
        st = -1;
        StringByteSum(c.s, c.from, c.to, &sum, &st);
        EXPECT_EQ(st, 1) << c.name;
        EXPECT_EQ(sum, 77u) << c.name;
    }
    StringByteSum(abc, 1, 1, nullptr, &st);
    EXPECT_EQ(st, 1);
}

} // namespace
