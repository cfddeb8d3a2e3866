#include "runtime/base/string_convert.h"

#include "runtime/base/base_test_util.h"
#include "runtime/base/guid.h"
#include "runtime/base/heap.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using base_test::Text;

class StringConvertTest : public testing::Test {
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

    pString Make(const char* text, int32_t maximum, int32_t pos = 1) {
        pString s = __NewString(0, maximum);
        std::strcpy(StringTextPtr(s), text);
        UpdateStringLength(s);
        int32_t status;
        SetStringPos(s, pos, &status);
        strings_.push_back(s);
        return s;
    }
    pString Keep(pString s) {
        strings_.push_back(s);
        return s;
    }

private:
    std::vector<pString> strings_;
};

using StringConvertDeathTest = StringConvertTest;

TEST_F(StringConvertTest, CountedStringToFrameworkString) {
    CString text = "kept";
    pStringToCString(nullptr, text);
    EXPECT_EQ(text, "kept");
    pString s = Make("abc", 5);
    SetStringLength(s, 4); // an embedded NUL is part of the text
    pStringToCString(s, text);
    EXPECT_EQ(text.str(), std::string("abc\0", 4));
}

TEST_F(StringConvertTest, FrameworkStringIntoACountedString) {
    pString s = __NewString(0, 10);
    pString before = s;
    __CStringTopString("abc", &s, 0);
    EXPECT_EQ(s, before); // reused: the maximum holds the text
    EXPECT_EQ(Text(s), "abc");
    EXPECT_EQ(StringMaxLength(s), 10);

    __CStringTopString("a longer text", &s, 0);
    EXPECT_EQ(Text(s), "a longer text");
    EXPECT_EQ(StringMaxLength(s), 13);
    Keep(s);

    pString fresh = s; // fresh != 0 does not look at the old value
    __CStringTopString("xy", &fresh, 1);
    EXPECT_NE(fresh, s);
    EXPECT_EQ(Text(fresh), "xy");
    EXPECT_EQ(StringMaxLength(fresh), 2);
    Keep(fresh);

    pString none = nullptr;
    TextTopString("t\0u", &none, 0);
    EXPECT_EQ(Text(Keep(none)), "t");

    pString nul = nullptr;
    __CStringTopString(CString(std::string("ab\0cd", 5)), &nul, 0);
    EXPECT_EQ(Text(Keep(nul)), "ab"); // the length follows the first NUL
    EXPECT_EQ(GetStringPos(nul), 1);

    pString big = nullptr;
    __CStringTopString(CString(std::string(70000, 'b')), &big, 0);
    EXPECT_EQ(StringLength(Keep(big)), 65000);
    CheckString(big);
}

TEST_F(StringConvertTest, NewStringsFromFrameworkStrings) {
    pString s = Keep(NewStringFromCString(" a b "));
    EXPECT_EQ(Text(s), " a b ");
    EXPECT_EQ(StringMaxLength(s), 5);
    pString t = Keep(NewTrimmedStringFromCString(" \ta b\r\n"));
    EXPECT_EQ(Text(t), "a b");
    EXPECT_EQ(StringMaxLength(t), 3);
}

TEST_F(StringConvertTest, FrameworkStringHelpers) {
    EXPECT_EQ(CStringStartsWith("Lib", "Libraries:x"), 0);
    EXPECT_NE(CStringStartsWith("lib", "Libraries:x"), 0);
    EXPECT_NE(CStringStartsWith("Libraries:xy", "Lib"), 0);
    EXPECT_EQ(CStringStartsWith("", "x"), 0);

    CStringArray array{"a", "B"};
    EXPECT_TRUE(CStringArrayContains(array, "B"));
    EXPECT_FALSE(CStringArrayContains(array, "b"));

    CString name = "Proj.Unit.Var";
    CStringArray pieces{"first"};
    SplitDottedName(name, pieces);
    EXPECT_EQ(pieces, (CStringArray{"first", "Proj", "Unit", "Var"}));
    EXPECT_TRUE(name.IsEmpty());
    CString single = "x";
    CStringArray one;
    SplitDottedName(single, one);
    EXPECT_EQ(one, CStringArray{"x"});
}

TEST_F(StringConvertTest, ReplaceAllResumesAfterTheReplacement) {
    std::string text = "aXbXc";
    EXPECT_EQ(ReplaceAllInText(text, "X", "XX"), 2);
    EXPECT_EQ(text, "aXXbXXc");
    text = "aaa";
    EXPECT_EQ(ReplaceAllInText(text, "a", "ba"), 3);
    EXPECT_EQ(text, "bababa");
    EXPECT_EQ(ReplaceAllInText(text, "", "q"), 0);
    EXPECT_EQ(ReplaceAllInText(text, "zz", "q"), 0);
    EXPECT_EQ(text, "bababa");
}

TEST_F(StringConvertTest, AutomationStrings) {
    pString s = Make("x", 1);
    EXPECT_EQ(BSTRToString(std::nullopt, &s), S_OK);
    EXPECT_EQ(s, nullptr);

    EXPECT_EQ(BSTRToString(std::u16string(), &s), S_OK);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(StringLength(Keep(s)), 0);

    EXPECT_EQ(BSTRToString(std::u16string(u"Gr\u00FC\u00DFe \u20AC\u0416"), &s), S_OK);
    EXPECT_EQ(Text(Keep(s)), "Gr\xFC\xDF"
                             "e \x80?");

    EXPECT_EQ(BSTRToString(std::u16string(64999, u'w'), &s), S_OK);
    EXPECT_EQ(StringLength(Keep(s)), 64999);
    EXPECT_EQ(BSTRToString(std::u16string(65000, u'w'), &s), E_FAIL);
    EXPECT_EQ(s, nullptr);

    std::optional<std::u16string> bstr = u"old";
    EXPECT_EQ(StringToBSTR(nullptr, &bstr), S_OK);
    EXPECT_FALSE(bstr.has_value());
    EXPECT_EQ(StringToBSTR(Make("\xE9t\xE9", 5), &bstr), S_OK);
    EXPECT_EQ(bstr, std::u16string(u"\u00E9t\u00E9"));
}

TEST_F(StringConvertTest, NulTerminatedTextsKeepTheStoredPosition) {
    pString s = Make("", 4, 3);
    TextToString("abcdef", s);
    EXPECT_EQ(Text(s), "abcd");
    EXPECT_EQ(GetStringPos(s), 3);

    pString big = Make("", 1500);
    TextToShortString(std::string(1200, 'k').c_str(), big);
    EXPECT_EQ(StringLength(big), 1000);
    TextToShortString("ab", big);
    EXPECT_EQ(Text(big), "ab");
    TextToShortString("ab", nullptr);

    char buffer[kStringToTextBufferSize + 10];
    std::memset(buffer, 'z', sizeof buffer);
    StringToText(Keep(__CreateString(0, std::string(2000, 'q').c_str())), buffer);
    EXPECT_EQ(std::strlen(buffer), 999u);
    StringToText(nullptr, buffer);
    EXPECT_STREQ(buffer, "");
    StringToTextN(Make("abcdef", 6), buffer, 4);
    EXPECT_STREQ(buffer, "abc");
}

TEST_F(StringConvertTest, TextTailDropsTheLastCharacterAndKeepsTheEnd) {
    struct Case {
        const char* text;
        int32_t maximum;
        const char* result;
    };
    const Case cases[] = {
        {"abc ", 10, "abc"},
        {"abcdef ", 3, "def"},
        {"x", 5, ""},
        {"", 5, ""},
    };
    static int points;
    SetStringSchedulingPoint([] { ++points; });
    for (const Case& c : cases) {
        pString s = Make("zz", c.maximum, 2);
        points = 0;
        TextTailToString(c.text, s);
        EXPECT_EQ(Text(s), c.result) << c.text;
        EXPECT_EQ(GetStringPos(s), 2);
        // Once at the start, then for each character counted and each copied.
        EXPECT_EQ(points, 1 + static_cast<int>(std::strlen(c.text)) + StringLength(s)) << c.text;
    }
    SetStringSchedulingPoint(nullptr);
    TextTailToString(nullptr, Make("q", 1));
    TextTailToString("ab", nullptr);
}

TEST_F(StringConvertTest, FixedTextFields) {
    char field[kFixedTextSize];
    int32_t status = -1;
    StringToFixedText(Make("ab\xE9", 10), field, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(std::string(field, 140), "ab\xE9" + std::string(137, ' '));
    StringToFixedTextUpper(Make("ab\xE9", 10), field, &status);
    EXPECT_EQ(std::string(field, 4), "AB\xC9 ");

    std::memset(field, '#', sizeof field);
    StringToFixedText(Keep(__CreateString(0, std::string(141, 'l').c_str())), field, &status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(std::string(field, 140), std::string(140, '#'));

    TextToFixedText(field, "");
    EXPECT_EQ(std::string(field, 140), std::string(140, ' '));
    TextToFixedText(field, std::string(200, 'f').c_str());
    EXPECT_EQ(std::string(field, 140), std::string(140, 'f'));
}

TEST_F(StringConvertTest, GuidText) {
    GUID g;
    ASSERT_TRUE(GuidFromString("6b29fc40-ca47-1067-b31d-00dd010662da", &g));
    pString s = Make("", 40);
    GetGUIDAsString(g, s, true, true);
    EXPECT_EQ(Text(s), "{6B29FC40-CA47-1067-B31D-00DD010662DA}");
    EXPECT_EQ(StringLength(s), 38);
    GetGUIDAsString(g, s, false, false);
    EXPECT_EQ(Text(s), "6B29FC40CA471067B31D00DD010662DA");

    pString blanks = Make("  ", 40);
    GetGUIDAsString(g, blanks, false, true);
    EXPECT_EQ(Text(blanks), "  {6B29FC40CA471067B31D00DD010662DA}");

    pString small = Make("", 10);
    GetGUIDAsString(g, small, true, true);
    EXPECT_EQ(Text(small), "{6B29FC40-");
}

TEST_F(StringConvertDeathTest, NilArgumentsAssert) {
    EXPECT_EXIT(
        {
            std::fflush(stdout);
            dup2(2, 1);
            GetGUIDAsString(GUID{}, nullptr, true, true);
        },
        testing::ExitedWithCode(2), "Assertion: GetGUIDAsString pString NULL");
    EXPECT_EXIT(
        {
            std::fflush(stdout);
            dup2(2, 1);
            TextToString(nullptr, Make("", 1));
        },
        testing::ExitedWithCode(2), "Assertion: <Unknown>");
}

} // namespace
