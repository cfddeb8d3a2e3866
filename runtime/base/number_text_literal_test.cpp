#include "runtime/base/number_text_literal.h"

#include "platform/os/fuzz_test_util.h"
#include "runtime/base/heap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(NumberLiteralTest, TypedPrefixIsStripped) {
    const struct {
        const char* text;
        const char* result;
    } cases[] = {
        {"DINT#16#FF", "16#FF"}, {"INT#5", "5"}, {"16#FF", "16#FF"}, {"INT#", "INT#"}, {"#5", "#5"},
        {"x1#5", "x1#5"},        {"T#5s", "5s"}, {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseTypedLiteralPrefix(c.text), c.result) << c.text;
}

TEST(NumberLiteralTest, ParseIntLiteral) {
    const struct {
        const char* text;
        uint32_t value;
        int32_t radix;
    } cases[] = {
        {"16#FF", 255, 16},
        {"16#ff", 255, 16},
        {"3#12", 0, 0},
        {"1_000", 1000, 10},
        {"16#FG", 0, 0},
        {"2#1010_0101", 165, 2},
        {"8#777", 511, 8},
        {"8#8", 0, 0},
        {"10#42", 42, 10},
        {"010#42", 0, 0},
        {"4294967295", 4294967295u, 10},
        {"4294967296", 0, 0},
        {"16#100000000", 0, 0},
        {"", 0, 0},
        {" 5", 0, 0},
        {"-5", 0, 0},
        {"16#", 0, 0},
        {"+5", 0, 0},
        {"___", 0, 0},
    };
    for (const auto& c : cases) {
        int32_t radix = -1;
        EXPECT_EQ(ParseIntLiteral(c.text, &radix), c.value) << c.text;
        EXPECT_EQ(radix, c.radix) << c.text;
    }
}

TEST(NumberLiteralTest, LiteralRangesByType) {
    enum Type { Int, DInt, UInt, UDInt };
    const struct {
        Type type;
        const char* text;
        int64_t value;
        bool ok;
    } cases[] = {
        {Int, "INT#16#FFFF", -1, true},
        {Int, "-16#1", 0, false},
        {Int, "40000", 0, false},
        {Int, "-32768", -32768, true},
        {Int, "-32769", 0, false},
        {Int, "32767", 32767, true},
        {Int, "16#8000", -32768, true},
        {Int, "16#10000", 0, false},
        {Int, "x", 0, false},
        {Int, "-2147483648", 0, false},
        {Int, "-4294967295", 0, false},
        {DInt, "-2147483648", INT32_MIN, true},
        {DInt, "-2147483649", 0, false},
        {DInt, "2147483648", 0, false},
        {DInt, "16#80000000", INT32_MIN, true},
        {DInt, "DINT#-10#7", -7, true},
        {DInt, "-2#1", 0, false},
        {UInt, "65535", 65535, true},
        {UInt, "16#10000", 0, false},
        {UInt, "-1", 0, false},
        {UInt, "UINT#8#17", 15, true},
        {UDInt, "4294967295", 4294967295u, true},
        {UDInt, "16#FFFFFFFF", 4294967295u, true},
        {UDInt, "-0", 0, false},
    };
    for (const auto& c : cases) {
        bool ok = !c.ok;
        int64_t value = 0;
        switch (c.type) {
        case Int:
            value = LiteralToInt(c.text, &ok);
            break;
        case DInt:
            value = LiteralToDInt(c.text, &ok);
            break;
        case UInt:
            value = LiteralToUInt(c.text, &ok);
            break;
        case UDInt:
            value = LiteralToUDInt(c.text, &ok);
            break;
        }
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
}

class AddressTextTest : public testing::Test {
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
    pString Make(const char* text) {
        pString s = __CreateString(0, text);
        strings_.push_back(s);
        return s;
    }

private:
    std::vector<pString> strings_;
};

TEST_F(AddressTextTest, IOAddresses) {
    const struct {
        const char* text;
        bool ok;
        int32_t area, size;
        uint32_t value;
    } cases[] = {
        {"%MW10", true, 2, 2, 10},      {"%ID16#FF", true, 0, 3, 255},  {"%QX3", true, 1, 0, 3},
        {"%I7", true, 0, 0, 7},         {"%M65535", true, 2, 0, 65535}, {"%M65536", false, 0, 0, 0},
        {"%MW", false, 0, 0, 0},        {"%A5", false, 0, 0, 0},        {"%MB5", false, 0, 0, 0},
        {"MW10", false, 0, 0, 0},       {"%M", false, 0, 0, 0},         {"%MW000000001", false, 0, 0, 0},
        {"%MW00000001", true, 2, 2, 1},
    };
    for (const auto& c : cases) {
        int32_t area = -1, size = -1;
        uint32_t value = 0;
        EXPECT_EQ(ParseIOAddress(c.text, &area, &size, &value), c.ok) << c.text;
        if (!c.ok)
            continue;
        EXPECT_EQ(area, c.area) << c.text;
        EXPECT_EQ(size, c.size) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST_F(AddressTextTest, ShortAddressTexts) {
    const struct {
        const char* text;
        bool ok;
        int32_t area, size, kind, value;
    } cases[] = {
        {"%MW10", true, 2, 2, 5, 10}, {"%IX3", true, 0, 0, 1, 3}, {"P17", true, 2, 3, 5, 15},
        {"%R17", true, 2, 3, 5, 17},  {"X10", true, 2, 0, 1, 8},  {"P18", false, 0, 0, 0, 0},
        {"R-5", false, 2, 3, 5, -5},  {"R5x", false, 0, 0, 0, 0}, {"Y5", false, 0, 0, 0, 0},
        {"%", false, 0, 0, 0, 0},     {"", false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        pString s = Make(c.text);
        int32_t area = -1, size = -1, kind = -1, value = -1;
        EXPECT_EQ(ParseAddressText(s, &area, &size, &kind, &value), c.ok) << c.text;
        EXPECT_EQ(IsAddressText(s), c.ok) << c.text;
        if (c.ok || c.value < 0) {
            EXPECT_EQ(area, c.area) << c.text;
            EXPECT_EQ(size, c.size) << c.text;
            EXPECT_EQ(kind, c.kind) << c.text;
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    int32_t kind = 0, value = 0;
    EXPECT_TRUE(ParseAddressValue(Make("R300"), &kind, &value));
    EXPECT_EQ(kind, 5);
    EXPECT_EQ(value, 300);
}

} // namespace

// Whatever the text, each reading stays within its type's range or fails with 0, and none of them
// steps outside defined arithmetic (the sanitizer ends the run when one does).
TEST_F(AddressTextTest, FuzzedLiteralsAndAddressesStayInRange) {
    platform::os::testing::MutationFuzzer fuzzer(
        {"INT#16#FFFF", "-32768", "-2147483648", "DINT#-10#7", "2#1010_0101", "16#FFFFFFFF", "4294967295",
         "%MW10", "%IX7", "%QD4294967295", "P17", "%R99", "X777", "R2147483648"},
        {"#", "16#", "8#", "-", "_", "%", "DINT#", "9999999999", "2147483648"});
    size_t runs = fuzzer.MaxSize(64).Run([&](std::string_view input) {
        const CString text{std::string(input)};
        bool ok = true;
        const int32_t i = LiteralToInt(text, &ok);
        EXPECT_TRUE(ok ? i >= -32768 && i <= 32767 : i == 0) << i;
        LiteralToDInt(text, &ok);
        const uint32_t u = LiteralToUInt(text, &ok);
        EXPECT_TRUE(ok ? u <= 65535 : u == 0) << u;
        LiteralToUDInt(text, &ok);
        int32_t radix = 0;
        ParseIntLiteral(text, &radix);
        EXPECT_TRUE(radix == 0 || radix == 2 || radix == 8 || radix == 10 || radix == 16) << radix;
        pString s = __CreateString(0, std::string(input).c_str());
        int32_t area = 0, size = 0, kind = 0, value = 0;
        if (ParseAddressText(s, &area, &size, &kind, &value)) {
            EXPECT_GE(value, 0);
        }
        DeleteString(&s);
    });
    EXPECT_GT(runs, 14u);
}
