#include "runtime/base/number_text_scan.h"

#include "runtime/base/heap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

class NumberScanTest : public testing::Test {
protected:
    void SetUp() override {
        testing::internal::CaptureStdout();
        InitHeap();
        InitStrings();
        testing::internal::GetCapturedStdout();
    }
    void TearDown() override {
        for (pString& s : strings_)
            DeleteString(&s);
    }
    pString Make(const std::string& text) {
        pString s = __NewString(0, static_cast<int32_t>(text.size()));
        std::memcpy(StringTextPtr(s), text.c_str(), text.size() + 1);
        UpdateStringLength(s);
        strings_.push_back(s);
        return s;
    }

private:
    std::vector<pString> strings_;
};

TEST_F(NumberScanTest, ScanInteger) {
    const struct {
        const char* text;
        int32_t value, st, posAfter;
    } cases[] = {
        {" -1_000x", -1000, 0, 8},
        {"2147483648", 0, 2, 11},
        {"-2147483648", INT32_MIN, 0, 12},
        {"+2147483647", INT32_MAX, 0, 12},
        {"", 0, 1, 1},
        {"  x", 0, 1, 1},
        {"- 5", 0, 1, 1},
        {"1__0", 1, 0, 2},
        {"12_", 12, 0, 3},
        {"007", 7, 0, 4},
        {"99999999999999999999", 0, 2, 21},
    };
    for (const auto& c : cases) {
        pString s = Make(c.text);
        int32_t pos = 1;
        int32_t st = -1;
        EXPECT_EQ(ScanInteger(s, &pos, &st), c.value) << c.text;
        EXPECT_EQ(st, c.st) << c.text;
        EXPECT_EQ(pos, c.posAfter) << c.text;
    }
}

TEST_F(NumberScanTest, ScanOctalEndsWhereTheNumberTokenEnds) {
    const struct {
        const char* text;
        int32_t value, st, posAfter;
    } cases[] = {
        {"17", 15, 0, 3},   {"18", 0, 1, 3},           {" -7 ", -7, 0, 4},
        {"1_7x", 15, 0, 4}, {"20000000000", 0, 2, 12}, {"x", 0, 1, 1},
    };
    for (const auto& c : cases) {
        pString s = Make(c.text);
        int32_t pos = 1;
        int32_t st = -1;
        EXPECT_EQ(ScanOctal(s, &pos, &st), c.value) << c.text;
        EXPECT_EQ(st, c.st) << c.text;
        EXPECT_EQ(pos, c.posAfter) << c.text;
    }
}

TEST_F(NumberScanTest, NumberEnd) {
    const struct {
        const char* text;
        int32_t start, end;
    } cases[] = {
        {"12ab", 1, 3}, {" -12", 1, 5}, {"1_2", 1, 4},  {"ab", 1, 1},  {"- 1", 1, 1},
        {"12_x", 1, 4}, {"1__2", 1, 3}, {"x 42", 2, 5}, {"1-2", 1, 2}, {"", 1, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberEnd(Make(c.text), c.start), c.end) << c.text;
}

TEST_F(NumberScanTest, ScanReal) {
    const struct {
        const char* text;
        double value;
        int32_t st, posAfter;
    } cases[] = {
        {"1.5E3", 1500, 0, 6},
        {"1.5E", 1.5, 0, 4},
        {"1E37", 0, 2, 5},
        {"1E36", 1e36, 0, 5},
        {"2E36", 0, 2, 5},
        {"10E35", 1e36, 0, 6},
        {" -0.25", -0.25, 0, 7},
        {"1.", 1, 0, 2},
        {"1e-3", 0.001, 0, 5},
        {"1_000.5", 1000.5, 0, 8},
        {"abc", 0, 1, 1},
        {"1E+", 1, 0, 2},
        {"1E+x", 1, 0, 2},
        {"E5", 0, 1, 1},
        {"0.5e-35", 5e-36, 0, 8},
        {"0.5e-36", 0, 2, 8},
        {"1e-37", 0, 2, 6},
        {"99999999999999999999999999999999999999", 0, 2, 39},
        {"1.0000000000000000000000000000000000001", 0, 2, 40},
        {"1000000000000000000000000000000E-60", 1e-30, 0, 36},
        {"1E99999999999999999999", 0, 2, 23},
    };
    for (const auto& c : cases) {
        pString s = Make(c.text);
        int32_t pos = 1;
        int32_t st = -1;
        const double v = ScanReal(s, &pos, &st);
        EXPECT_NEAR(v, c.value, std::fabs(c.value) * 1e-12) << c.text;
        EXPECT_EQ(st, c.st) << c.text;
        EXPECT_EQ(pos, c.posAfter) << c.text;
    }
}

TEST_F(NumberScanTest, WholeStringConversionsRefuseTrailingCharacters) {
    int32_t st = -1;
    EXPECT_EQ(StringToInt(Make("12"), &st), 12);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(StringToInt(Make("12 "), &st), 0);
    EXPECT_EQ(st, 1);
    EXPECT_EQ(StringToInt(nullptr, &st), 0);
    EXPECT_EQ(st, 1);
    EXPECT_DOUBLE_EQ(StringToReal(Make(" 2.5E1"), &st), 25.0);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(StringToReal(Make("1.5x"), &st), 0.0);
    EXPECT_EQ(st, 1);
    EXPECT_EQ(StringToReal(Make("1E40"), &st), 0.0);
    EXPECT_EQ(st, 2);
}

TEST_F(NumberScanTest, ParseDecimalDigits) {
    const struct {
        const char* text;
        int32_t value, status;
    } cases[] = {
        {" 1.25 ", 125, 1},
        {"12.", 12, 1},
        {"42", 42, 1},
        {"1.234", -1, -30},
        {"", -1, -30},
        {"   ", -1, -30},
        {"1a", -1, -30},
        {"1.2.3", -1, -30},
        {"-5", -1, -30},
        {"2147483647", INT32_MAX, 1},
        {"99999999999", -1, -30},
    };
    for (const auto& c : cases) {
        int32_t value = 0;
        int32_t status = 0;
        ParseDecimalDigits(Make(c.text), &value, &status);
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(status, c.status) << c.text;
    }
}

} // namespace
