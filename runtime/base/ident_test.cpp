#include "runtime/base/ident.h"

#include "runtime/base/base_test_util.h"
#include "runtime/base/cstring.h"
#include "runtime/base/heap.h"
#include "runtime/base/list.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using base_test::Text;

// The 32 bytes of an identifier holding text.
std::string Padded(const std::string& text) {
    return text + std::string(kIdentLength - text.size(), ' ');
}

std::string IdentBytes(const char* id) {
    return std::string(id, kIdentLength);
}

class IdentTest : public testing::Test {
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
        SetConsistencyChecks(false);
    }

    pString Make(const char* text, int32_t maximum) {
        pString s = __NewString(0, maximum);
        std::strcpy(StringTextPtr(s), text);
        UpdateStringLength(s);
        strings_.push_back(s);
        return s;
    }

private:
    std::vector<pString> strings_;
};

using IdentDeathTest = IdentTest;

TEST_F(IdentTest, Length) {
    struct Case {
        std::string bytes;
        int32_t length;
    };
    const Case cases[] = {
        {Padded("abc"), 3},
        {Padded("'a b'"), 5},
        {Padded("''"), 2},
        {Padded("a b"), 1},
        {Padded(""), 0},
        {std::string(32, 'x'), 32},
        {"'" + std::string(31, 'q'), 32},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IdentLength(c.bytes.data()), c.length) << c.bytes;
}

TEST_F(IdentTest, FromTexts) {
    ident id;
    TextToIdent(id, "Name");
    EXPECT_EQ(IdentBytes(id), Padded("Name"));
    EXPECT_TRUE(TextToIdentFits(std::string(32, 'a').c_str(), id));
    EXPECT_FALSE(TextToIdentFits(std::string(33, 'b').c_str(), id));
    EXPECT_EQ(IdentBytes(id), std::string(32, 'b'));
    CharsToIdent("xxHello", 3, 4, id);
    EXPECT_EQ(IdentBytes(id), Padded("Hell"));
    CStringToIdent(" \tTrimmed \r\n", id);
    EXPECT_EQ(IdentBytes(id), Padded("Trimmed"));
}

TEST_F(IdentTest, ToTexts) {
    ident id;
    std::memcpy(id, Padded("'a b' c").data(), kIdentLength);
    CString text = "old";
    IdentToCString(id, text);
    EXPECT_EQ(text, "'a b'");
    char buffer[8];
    IdentToText(id, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "'a"); // stops at the first blank
    TextToIdent(id, "LongerName");
    IdentToText(id, buffer, 5);
    EXPECT_STREQ(buffer, "Long");
}

TEST_F(IdentTest, StringToIdentLeavesOutTabs) {
    ident id;
    StringToIdent(Make("a\tb\tc", 10), id);
    EXPECT_EQ(IdentBytes(id), Padded("abc"));
    StringToIdent(Make((std::string(31, 'x') + "\tyz").c_str(), 40), id);
    EXPECT_EQ(IdentBytes(id), Padded(std::string(31, 'x'))); // only the first 32 characters are looked at
}

TEST_F(IdentTest, ScanIdent) {
    struct Case {
        std::string text;
        int32_t pos;
        std::string result;
    };
    const Case cases[] = {
        {"ab_1+c", 1, "ab_1"},
        {"x := _v2;", 6, "_v2"},
        {"1ab", 1, ""},
        {"'open", 1, ""},
        {"'a b'c", 1, "'a b'"},
        {"ab'c", 1, "ab"},
        {"'a\tb'", 1, ""},
        {std::string(33, 'n'), 1, ""},
        {std::string(32, 'n') + "+", 1, std::string(32, 'n')},
        {"'" + std::string(30, 'q') + "'", 1, "'" + std::string(30, 'q') + "'"},
        {"'" + std::string(31, 'q') + "'", 1, ""},
        {"", 1, ""},
        {"abc", 4, ""},
        {"abc", 0, ""},
        {"\xE9t\xE9", 1, "\xE9t\xE9"},
    };
    for (const Case& c : cases) {
        ident id;
        ScanIdent(Make(c.text.c_str(), 40), c.pos, id);
        EXPECT_EQ(IdentBytes(id), Padded(c.result)) << c.text << " @" << c.pos;
    }
}

TEST_F(IdentTest, IntoCountedStrings) {
    ident id;
    TextToIdent(id, "abcd");
    pString s = Make("xyz", 3);
    EXPECT_EQ(IdentToStr(id, s), 4);
    EXPECT_EQ(StringLength(s), 0);
    pString t = Make("xyz", 6);
    EXPECT_EQ(IdentToStr(id, t), 0);
    EXPECT_EQ(Text(t), "abcd");

    AddIdToStr(t, id);
    EXPECT_EQ(Text(t), "abcdab");
    pString u = Make("12", 4);
    AddIdToStrLimited(u, id);
    EXPECT_EQ(Text(u), "12ab");

    pString v = Make("[]", 8);
    int32_t pos = 2, status = -1;
    InsertIdent(v, id, &pos, &status);
    EXPECT_EQ(Text(v), "[abcd]");
    EXPECT_EQ(pos, 6);
    EXPECT_EQ(status, 0);
    InsertIdent(v, id, &pos, &status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(Text(v), "[abcd]");
}

TEST_F(IdentTest, InsertKeepingTheIdentifierInFront) {
    struct Case {
        const char* text;
        int32_t maximum, pos;
        const char* result;
    };
    const Case cases[] = {
        {"[]", 10, 2, "[abcd]"}, {"123456", 8, 3, "12abcd34"}, {"123456", 8, 7, "123456ab"},
        {"12", 4, 2, "1abc"},    {"1234", 4, 5, "1234"},
    };
    ident id;
    TextToIdent(id, "abcd");
    for (const Case& c : cases) {
        pString s = Make(c.text, c.maximum);
        InsertIdentKeepZid(s, id, c.pos);
        EXPECT_EQ(Text(s), c.result) << c.text << " @" << c.pos;
        CheckString(s);
    }
}

TEST_F(IdentTest, AppendNumbers) {
    ident id;
    TextToIdent(id, "X");
    AppendIntToIdent(id, 12);
    EXPECT_EQ(IdentBytes(id), Padded("X12"));
    TextToIdent(id, std::string(31, 'L').c_str());
    AppendIntToIdent(id, 12);
    EXPECT_EQ(IdentBytes(id), std::string(31, 'L') + "1");
    AppendIntToIdent(id, 5); // full: nothing is appended
    EXPECT_EQ(IdentBytes(id), std::string(31, 'L') + "1");
    TextIntToIdent(id, "Tmp", -7);
    EXPECT_EQ(IdentBytes(id), Padded("Tmp-7"));
}

TEST_F(IdentTest, Comparisons) {
    ident a, b;
    TextToIdent(a, "Name");
    TextToIdent(b, "NAME");
    EXPECT_TRUE(CompareIdent32(a, b, false));
    EXPECT_FALSE(CompareIdent32(a, b, true));
    EXPECT_TRUE(IdentsEqual(a, b, false));
    EXPECT_FALSE(IdentsEqual(a, b, true));

    // Equal up to the terminator, different behind it.
    std::memcpy(b, Padded("name junk").data(), kIdentLength);
    EXPECT_TRUE(IdentsEqual(a, b, false));
    EXPECT_FALSE(CompareIdent32(a, b, false));

    std::memcpy(a, Padded("'x y'zz").data(), kIdentLength);
    std::memcpy(b, Padded("'X Y'").data(), kIdentLength);
    EXPECT_TRUE(IdentsEqual(a, b, false));
    std::memcpy(b, Padded("'X Z'").data(), kIdentLength);
    EXPECT_FALSE(IdentsEqual(a, b, false));

    TextToIdent(a, "ab");
    TextToIdent(b, "abc");
    EXPECT_FALSE(IdentsEqual(a, b, false));
    TextToIdent(a, std::string(32, 'q').c_str());
    TextToIdent(b, std::string(32, 'Q').c_str());
    EXPECT_TRUE(IdentsEqual(a, b, false));
}

TEST_F(IdentTest, Order) {
    struct Case {
        const char* a;
        const char* b;
        bool equal, aGreater;
    };
    const Case cases[] = {
        {"abc", "ABC", true, false}, {"abd", "ABC", false, true}, {"ab", "abc", false, false},
        {"abc", "ab", false, true},  {"\xE9", "z", false, true},  {"_a", "a", false, true},
    };
    for (const Case& c : cases) {
        ident a, b;
        TextToIdent(a, c.a);
        TextToIdent(b, c.b);
        bool greater = !c.aGreater;
        EXPECT_EQ(IdentCompareOrder(a, b, &greater), c.equal) << c.a << " " << c.b;
        EXPECT_EQ(greater, c.aGreater) << c.a << " " << c.b;
    }
}

TEST_F(IdentTest, CaseAndCopies) {
    ident id, copy;
    TextToIdent(id, "MiXeD\xC9");
    LowerCaseIdent(id);
    EXPECT_EQ(IdentBytes(id), Padded("mixed\xE9"));
    CopyIdent(id, copy);
    EXPECT_EQ(IdentBytes(copy), IdentBytes(id));
}

TEST_F(IdentTest, HeapIdentifiersAndLists) {
    ident id;
    TextToIdent(id, "Elem");
    char* e = NewIdent(id);
    EXPECT_EQ(ElemType(e), vIdent);
    EXPECT_EQ(IdentBytes(e), IdentBytes(id));
    char* f = NewIdentFromValue(id);
    EXPECT_NE(e, f);

    void* list;
    __NewList(0, &list);
    Into(e, list);
    Into(f, list);
    TextToIdent(f, "Second");
    void* copy = CopyIdentList(list);
    ASSERT_EQ(Cardinality(copy), 2u);
    EXPECT_NE(First(copy), e);
    EXPECT_EQ(IdentBytes(static_cast<char*>(First(copy))), Padded("Elem"));
    EXPECT_EQ(IdentBytes(static_cast<char*>(Last(copy))), Padded("Second"));
    EXPECT_EQ(ElemType(First(copy)), vIdent);
    DisposeList(&copy);
    DisposeList(&list);
}

TEST_F(IdentDeathTest, DroppedCharactersAssertOnlyWithTheSwitchOn) {
    ident id;
    TextToIdent(id, "abcd");
    pString s = Make("", 2);
    AddIdToStr(s, id);
    EXPECT_EQ(Text(s), "ab");
    SetConsistencyChecks(true);
    pString t = Make("", 2);
    EXPECT_EXIT(
        {
            std::fflush(stdout);
            dup2(2, 1);
            AddIdToStr(t, id);
        },
        testing::ExitedWithCode(2), "Assertion: AddIdToStr");
}

} // namespace
