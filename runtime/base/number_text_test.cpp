#include "runtime/base/number_text.h"

#include "runtime/base/base_test_util.h"
#include "runtime/base/heap.h"
#include "runtime/base/number_text_literal.h"
#include "runtime/base/number_text_scan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using base_test::Text;

class NumberTextTest : public testing::Test {
protected:
    void SetUp() override {
        testing::internal::CaptureStdout();
        InitHeap();
        InitStrings();
        InitRealFormats();
        testing::internal::GetCapturedStdout();
    }
    void TearDown() override {
        for (pString& s : strings_)
            DeleteString(&s);
    }

    pString Make(const char* text, int32_t maximum = 200) {
        pString s = __NewString(0, maximum);
        std::strcpy(StringTextPtr(s), text);
        UpdateStringLength(s);
        strings_.push_back(s);
        return s;
    }
    pString Own(pString s) {
        strings_.push_back(s);
        return s;
    }

private:
    std::vector<pString> strings_;
};

TEST_F(NumberTextTest, IntegersAreRightAlignedAndRefusedWhenTooWide) {
    struct Case {
        int32_t value, width;
        bool octal;
        const char* result;
        int32_t st, posAfter;
    };
    const Case cases[] = {
        {-42, 5, false, "  -42", 0, 6},
        {INT32_MIN, 1, false, "-2147483648", 0, 12},
        {INT32_MAX, 0, false, "2147483647", 0, 11},
        {7, -3, false, "7", 0, 2},
        {8, 4, true, "  10", 0, 5},
        {-8, 1, true, "-10", 0, 4},
        {INT32_MIN, 1, true, "-20000000000", 0, 13},
        {1, 141, false, "", 1, 1},
        {1, 141, true, "", 1, 1},
    };
    for (const Case& c : cases) {
        pString s = Make("");
        int32_t pos = 1;
        int32_t st = -1;
        (c.octal ? PutOctalToString : PutIntToString)(s, c.value, &pos, c.width, &st);
        EXPECT_EQ(Text(s), c.result) << c.value;
        EXPECT_EQ(st, c.st) << c.value;
        EXPECT_EQ(pos, c.posAfter) << c.value;
    }
}

TEST_F(NumberTextTest, IntegerGoesInAtThePositionOrNotAtAll) {
    pString s = Make("ab", 6);
    int32_t pos = 2;
    int32_t st = -1;
    PutIntToString(s, 123, &pos, 1, &st);
    EXPECT_EQ(Text(s), "a123b");
    EXPECT_EQ(pos, 5);
    // Two characters more than the room left: the string stays as it is.
    PutIntToString(s, 99, &pos, 1, &st);
    EXPECT_EQ(st, kNumberNoRoom);
    EXPECT_EQ(Text(s), "a123b");
    // One that exactly fills the room left goes in.
    st = -1;
    PutIntToString(s, 9, &pos, 1, &st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(Text(s), "a1239b");
    EXPECT_EQ(pos, 6);

    IntToString(-7, s);
    EXPECT_EQ(Text(s), "-7");
}

TEST_F(NumberTextTest, RealToStringWithTheGeneralDefaults) {
    const struct {
        double x;
        const char* text;
    } cases[] = {
        {123.456, "123.456"},   {0.001234, "0.001234"}, {1234567.0, "1.23457E+06"},
        {2.0, "2.0"},           {0.0, "0.0"},           {1e-5, "1.0E-05"},
        {-2.5, "-2.5"},         {999999.0, "999999.0"}, {1e6, "1.0E+06"},
        {1e-4f, "1.0E-04"},     {0.5, "0.5"},           {9.9999999, "10.0"},
        {-1.5e-30, "-1.5E-30"}, {3e38, "3.0E+38"},      {1e-37, "1.0E-37"},
        {100.0, "100.0"},
    };
    pString s = Make("junk");
    for (const auto& c : cases) {
        RealToString(c.x, s);
        EXPECT_EQ(Text(s), c.text) << c.x;
    }
}

TEST_F(NumberTextTest, ChangedSettingsLastForOneCall) {
    pString s = Make("");
    GeneralRealFormat.current.digits = 9;
    RealToString(1.0 / 3.0, s);
    EXPECT_EQ(Text(s), "0.333333333");
    RealToString(1.0 / 3.0, s);
    EXPECT_EQ(Text(s), "0.333333");

    GeneralRealFormat.current.keepZeros = 1;
    GeneralRealFormat.current.width = 12;
    RealToString(2.0, s);
    EXPECT_EQ(Text(s), "     2.00000");
    EXPECT_EQ(std::memcmp(&GeneralRealFormat.current, &GeneralRealFormat.defaults, sizeof(RealFormat)), 0);
}

TEST_F(NumberTextTest, RoundedFormatterTakesZeroAndNegativeDecimals) {
    const struct {
        double x;
        int32_t decimals;
        double upper;
        const char* text;
    } cases[] = {
        {1234.0, -2, 1e6, "1200"}, {1250.0, -2, 1e6, "1300"}, {1234.0, 0, 1e6, "1234"},
        {2.5, 0, 1e6, "3"},        {-0.26, 1, 1e6, "-0.3"},   {1234.5, 2, 1e6, "1234.5"},
        {1e7, 0, 1e6, "1.0E+07"},  {4.0, -40, 1e6, "0"},      {5e9, 0, 1e38, "5000000000"},
    };
    for (const auto& c : cases) {
        pString s = Make("");
        int32_t pos = 1;
        int32_t st = -1;
        FormatRealRounded(s, c.x, &pos, 1, c.decimals, 1e-4, c.upper, true, &st);
        EXPECT_EQ(st, 0) << c.x;
        EXPECT_EQ(Text(s), c.text) << c.x << " " << c.decimals;
    }
}

TEST_F(NumberTextTest, InvalidRealsWriteTheirErrorText) {
    const struct {
        double x;
        const char* text;
    } cases[] = {
        {std::numeric_limits<double>::infinity(), "overflow"},
        {-std::numeric_limits<double>::infinity(), "overflow"},
        {std::numeric_limits<double>::quiet_NaN(), "error"},
        {1e39, "overflow"},  // finite as a double, infinite as a float
        {-1e39, "overflow"}, // ditto
        {1e-40, ""},         // denormal: status only
    };
    for (const auto& c : cases) {
        for (bool rounded : {false, true}) {
            pString s = Make("");
            int32_t pos = 1;
            int32_t st = -1;
            (rounded ? FormatRealRounded : FormatRealDecimals)(s, c.x, &pos, 1, 3, 1e-4, 1e6, true, &st);
            EXPECT_EQ(st, kNumberInvalidReal) << c.x;
            EXPECT_EQ(Text(s), c.text) << c.x;
        }
    }
    pString s = Make("");
    RealToString(std::numeric_limits<double>::quiet_NaN(), s);
    EXPECT_EQ(Text(s), "error");
}

TEST_F(NumberTextTest, RealThatDoesNotFitLeavesTheStringAlone) {
    pString s = Make("ab", 6);
    int32_t pos = 1;
    int32_t st = -1;
    FormatRealDecimals(s, 123.456, &pos, 1, 3, 1e-4, 1e6, true, &st);
    EXPECT_EQ(st, kNumberNoRoom);
    EXPECT_EQ(Text(s), "ab");
    EXPECT_EQ(pos, 1);
    // Field width plus decimals beyond the 140-byte field.
    FormatRealDecimals(s, 1.0, &pos, 130, 10, 1e-4, 1e6, true, &st);
    EXPECT_EQ(st, kNumberNoRoom);
    EXPECT_EQ(Text(s), "ab");
}

TEST_F(NumberTextTest, PrintfFormattingAndErrorTexts) {
    const struct {
        double x;
        int32_t width, decimals;
        const char* text;
    } cases[] = {
        {1.5, 1, 2, "1.50"},   {0.0, 1, 4, "0.0"}, {1e7, 1, 2, "1.00E+07"}, {-2e-7, 1, 9, "-2.000000E-07"},
        {3.0, 6, 0, "     3"}, {0.25, 1, -2, "0"},
    };
    for (const auto& c : cases) {
        pString s = Make("");
        int32_t pos = 1;
        int32_t st = -1;
        PutRealPrintf(s, c.x, &pos, c.width, c.decimals, &st);
        EXPECT_EQ(st, 0);
        EXPECT_EQ(Text(s), c.text) << c.x;
    }
    pString s = Make("[]");
    int32_t pos = 2;
    for (int32_t code : {0, 1, 2, 3, 4})
        PutRealErrorText(s, &pos, code);
    EXPECT_EQ(Text(s), "[overflowoverflowerror]");
}

TEST_F(NumberTextTest, RadixStringsAndTexts) {
    const struct {
        int32_t value, radix;
        const char* text;
    } signedCases[] = {
        {255, 16, "16#FF"}, {-5, 10, "-5"},           {5, 3, ""},      {-1, 16, "16#FFFFFFFF"},
        {5, 2, "2#101"},    {8, 8, "8#10"},           {0, 16, "16#0"}, {INT32_MIN, 10, "-2147483648"},
        {5, 17, ""},        {-1, 8, "8#37777777777"},
    };
    for (const auto& c : signedCases)
        EXPECT_EQ(Text(Own(IntToRadixString(c.value, c.radix))), c.text) << c.value << " " << c.radix;
    EXPECT_EQ(Text(Own(UIntToRadixString(4294967295u, 10))), "4294967295");
    EXPECT_EQ(Text(Own(UIntToRadixString(4294967295u, 2))), "2#" + std::string(32, '1'));

    char buffer[kRadixDigitsBufferSize];
    RadixDigits(35, buffer, 36, false);
    EXPECT_STREQ(buffer, "Z");
    RadixDigits(38, buffer, 39, false);
    EXPECT_STREQ(buffer, " ");
    RadixDigits(5, buffer, 0, false); // no radix: no digits, and no endless division
    EXPECT_STREQ(buffer, "");
    RadixDigits(static_cast<uint32_t>(-3), buffer, 10, false);
    EXPECT_STREQ(buffer, "4294967293");
}

TEST_F(NumberTextTest, RadixTextReportsWhetherEverythingFitted) {
    const struct {
        int32_t size, value, radix;
        bool prefix;
        const char* text;
        int32_t result;
    } cases[] = {
        {20, -5, 10, true, "-10#5", 1}, {20, -5, 10, false, "-5", 1}, {20, 255, 16, true, "16#FF", 1},
        {5, 255, 16, true, "16#F", 0},  {3, 255, 16, false, "FF", 1}, {20, 5, 3, true, "", 0},
        {20, 5, 20, false, "", 0},      {1, 7, 8, false, "", 0},
    };
    for (const auto& c : cases) {
        char buffer[32];
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(IntToRadixText(buffer, c.size, c.value, c.radix, c.prefix), c.result) << c.text;
        EXPECT_STREQ(buffer, c.text);
    }
    char buffer[32];
    EXPECT_EQ(UIntToRadixText(buffer, sizeof buffer, 4294967291u, 10, true), 1);
    EXPECT_STREQ(buffer, "10#4294967291");
}

// Every radix with a prefix: the text written reads back as the same bit pattern.
TEST_F(NumberTextTest, IntegerTextsRoundTripInEveryRadix) {
    const int32_t values[] = {0,     1,      -1,    7,         8,         255,      -256,
                              32767, -32768, 65535, INT32_MAX, INT32_MIN, 123456789};
    for (int32_t value : values) {
        for (int32_t radix : {2, 8, 10, 16}) {
            char buffer[48];
            ASSERT_EQ(IntToRadixText(buffer, sizeof buffer, value, radix, true), 1);
            bool ok = false;
            EXPECT_EQ(LiteralToDInt(CString(buffer), &ok), value) << buffer;
            EXPECT_TRUE(ok) << buffer;
            pString s = Own(IntToRadixString(value, radix));
            ok = false;
            EXPECT_EQ(LiteralToDInt(CString(StringTextPtr(s)), &ok), value) << Text(s);
            EXPECT_TRUE(ok);
        }
        pString s = Make("");
        int32_t pos = 1;
        int32_t st = -1;
        PutIntToString(s, value, &pos, 15, &st);
        pos = 1;
        EXPECT_EQ(ScanInteger(s, &pos, &st), value);
        EXPECT_EQ(st, 0);
        ClearString(s);
        pos = 1;
        PutOctalToString(s, value, &pos, 15, &st);
        pos = 1;
        EXPECT_EQ(ScanOctal(s, &pos, &st), value) << Text(s);
        EXPECT_EQ(st, 0);
        EXPECT_EQ(pos, StringLength(s) + 1);
    }
}

// Each real format reads back within the precision it shows; nine significant digits give a float back
// exactly.
TEST_F(NumberTextTest, RealTextsRoundTripInEachFormat) {
    const float values[] = {1.0f,     0.1f,    123.456f, -98765.43f, 7e-5f,     1234567.0f,
                            1.5e-30f, 2.5e30f, -3.75f,   1e35f,      999999.9f, 0.3333333f};
    struct Format {
        const char* name;
        int32_t digits;
        uint8_t decimalsMode;
        double lower, upper;
    };
    const Format formats[] = {
        {"general", 6, 1, 1e-4, 1e6},   {"rounded", 6, 0, 1e-4, 1e6},      {"nine digits", 9, 1, 1e-4, 1e6},
        {"exponent", 9, 1, 1e30, 1e31}, {"fixed wide", 9, 1, 1e-20, 1e37},
    };
    pString s = Make("");
    for (const Format& f : formats) {
        for (float v : values) {
            GeneralRealFormat.current.digits = f.digits;
            GeneralRealFormat.current.decimalsMode = f.decimalsMode;
            GeneralRealFormat.current.lower = static_cast<float>(f.lower);
            GeneralRealFormat.current.upper = static_cast<float>(f.upper);
            RealToString(v, s);
            int32_t st = -1;
            const double back = StringToReal(s, &st);
            ASSERT_EQ(st, 0) << f.name << " " << Text(s);
            if (f.digits == 9)
                EXPECT_EQ(static_cast<float>(back), v) << f.name << " " << Text(s);
            else
                EXPECT_NEAR(back, v, std::fabs(v) * 5e-6) << f.name << " " << Text(s);
        }
    }
}

} // namespace
