#include "runtime/base/string_edit.h"

#include "runtime/base/base_test_util.h"
#include "runtime/base/codepage.h"
#include "runtime/base/heap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using base_test::Text;

class StringEditTest : public testing::Test {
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

    // A string released by the fixture; position set when pos is given.
    pString Make(const char* text, int32_t maximum, int32_t pos = 1) {
        pString s = __NewString(0, maximum);
        std::strcpy(StringTextPtr(s), text);
        UpdateStringLength(s);
        int32_t status;
        SetStringPos(s, pos, &status);
        strings_.push_back(s);
        return s;
    }

    // Every edit must keep the invariants, whatever it refuses or cuts.
    static void Check(const CountedString* s) { CheckString(s); }

private:
    std::vector<pString> strings_;
};

TEST_F(StringEditTest, InsertStringCharShiftsPadsAndRefuses) {
    struct Case {
        const char* text;
        int32_t maximum, pos;
        char ch;
        const char* result;
        int32_t status, posAfter;
    };
    const Case cases[] = {
        {"ab", 10, 5, 'x', "ab  x", 0, 6}, {"ab", 10, 1, 'x', "xab", 0, 2}, {"ab", 10, 3, 'x', "abx", 0, 4},
        {"abc", 3, 2, 'x', "abc", 1, 2},   {"ab", 3, 5, 'x', "ab", 1, 5},   {"", 0, 1, 'x', "", 1, 1},
        {"ab", 10, 0, 'x', "ab", 1, 0},
    };
    for (const Case& c : cases) {
        pString s = Make(c.text, c.maximum);
        int32_t pos = c.pos, status = -1;
        InsertStringChar(s, c.ch, &pos, &status);
        EXPECT_EQ(Text(s), c.result) << c.text << " @" << c.pos;
        EXPECT_EQ(status, c.status) << c.text << " @" << c.pos;
        EXPECT_EQ(pos, c.posAfter) << c.text << " @" << c.pos;
        Check(s);
    }
}

TEST_F(StringEditTest, InsertStringCharKeepsPositionAt65000) {
    pString s = Make("", 65000);
    int32_t pos = 65000, status;
    InsertStringChar(s, 'x', &pos, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(pos, 65000);
    EXPECT_EQ(StringLength(s), 65000);
    EXPECT_EQ(StringTextPtr(s)[64999], 'x');
    EXPECT_EQ(StringTextPtr(s)[0], ' ');
}

TEST_F(StringEditTest, ForcedInsertDropsTheLastCharacter) {
    pString s = Make("abc", 3);
    int32_t pos = 1;
    InsertStringCharForced(s, 'x', &pos);
    EXPECT_EQ(Text(s), "xab");
    EXPECT_EQ(pos, 2);
    pString empty = Make("", 0);
    pos = 1;
    InsertStringCharForced(empty, 'x', &pos);
    EXPECT_EQ(Text(empty), "");
    Check(empty);
}

TEST_F(StringEditTest, PutStringCharOverwritesAndPads) {
    pString s = Make("abc", 6);
    int32_t pos = 2, status = -1;
    PutStringChar(s, 'X', &pos, &status);
    EXPECT_EQ(Text(s), "aXc");
    EXPECT_EQ(pos, 3);
    EXPECT_EQ(status, 0);
    pos = 6;
    PutStringChar(s, 'Z', &pos, &status);
    EXPECT_EQ(Text(s), "aXc  Z");
    pos = 7;
    PutStringChar(s, 'Q', &pos, &status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(pos, 7);
    EXPECT_EQ(Text(s), "aXc  Z");
    Check(s);
}

TEST_F(StringEditTest, InsertCharsAndBlanks) {
    pString s = Make("ad", 8);
    int32_t pos = 2, status = -1;
    InsertStringChars(s, "bc", &pos, 2, &status);
    EXPECT_EQ(Text(s), "abcd");
    EXPECT_EQ(pos, 4);
    InsertStringBlanks(s, &pos, 2, &status);
    EXPECT_EQ(Text(s), "abc  d");
    EXPECT_EQ(pos, 6);
    EXPECT_EQ(status, 0);
    InsertStringChars(s, "xyz", &pos, 3, &status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(Text(s), "abc  d");

    const std::string many(141, 'm');
    pString big = Make("", 1000);
    pos = 1;
    InsertStringChars(big, many.c_str(), &pos, 141, &status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(StringLength(big), 0);
    InsertStringChars(big, many.c_str(), &pos, 140, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(StringLength(big), 140);

    // Characters taken from the string itself are read before the text moves.
    pString self = Make("abc", 10);
    pos = 1;
    InsertStringChars(self, StringTextPtr(self), &pos, 3, &status);
    EXPECT_EQ(Text(self), "abcabc");
}

TEST_F(StringEditTest, InsertAtCursor) {
    pString s = Make("ab", 10);
    int32_t status = -1;
    InsertStringAtCursor(&s, '.', &status);
    EXPECT_EQ(Text(s), ".ab");
    EXPECT_EQ(GetStringPos(s), 2);
    EXPECT_EQ(status, 0);
    pString t = Make("ab", 10);
    InsertStringAtCursor(&t, 300, &status);
    EXPECT_EQ(status, 6);
    EXPECT_EQ(Text(t), "ab");
    EXPECT_EQ(GetStringPos(t), 2);
    // A refusal at the end of a full string keeps the position within maximum + 1.
    pString full = Make("abc", 3, 4);
    InsertStringAtCursor(&full, 'x', &status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(GetStringPos(full), 4);
    Check(full);
}

TEST_F(StringEditTest, InsertStringCutsAtTheMaximum) {
    struct Case {
        const char* dst;
        int32_t maximum;
        const char* src;
        int32_t pos, n;
        const char* result;
        int32_t status, posAfter;
    };
    const Case cases[] = {
        {"abcd", 6, "12345", 3, 5, "ab1234", 3, 7}, {"abcd", 5, "XY", 2, 2, "aXYbc", 3, 4},
        {"abcd", 10, "XYZ", 2, 2, "aXYbcd", 0, 4},  {"ab", 6, "123", 5, 3, "ab  12", 3, 7},
        {"ab", 6, "123", 4, 3, "ab 123", 0, 7},     {"ab", 6, "123", 7, 1, "ab", 1, 7},
        {"ab", 6, "123", 1, 4, "ab", 1, 1},         {"ab", 6, "123", 0, 1, "ab", 1, 0},
    };
    for (const Case& c : cases) {
        pString dst = Make(c.dst, c.maximum);
        pString src = Make(c.src, 20);
        int32_t pos = c.pos, status = -1;
        InsertString(dst, src, &pos, c.n, &status);
        EXPECT_EQ(Text(dst), c.result) << c.dst << " + " << c.src << " @" << c.pos;
        EXPECT_EQ(status, c.status) << c.dst << " + " << c.src << " @" << c.pos;
        EXPECT_EQ(pos, c.posAfter) << c.dst << " + " << c.src << " @" << c.pos;
        Check(dst);
    }
    pString self = Make("abc", 8);
    int32_t pos = 2, status;
    InsertString(self, self, &pos, 3, &status);
    EXPECT_EQ(Text(self), "aabcbc");
}

TEST_F(StringEditTest, DeleteMovesTheStoredPosition) {
    struct Case {
        int32_t stored, expected;
    };
    for (Case c : {Case{5, 3}, Case{2, 2}, Case{3, 2}, Case{1, 1}, Case{7, 5}}) {
        pString s = Make("abcdef", 10, c.stored);
        int32_t pos = 2, status = -1;
        DeleteStringChars(s, &pos, 2, &status);
        EXPECT_EQ(Text(s), "adef");
        EXPECT_EQ(pos, 2);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(GetStringPos(s), c.expected) << c.stored;
    }
    pString s = Make("abc", 5);
    int32_t pos = 2, status = -1;
    DeleteStringChars(s, &pos, 3, &status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(Text(s), "abc");
}

TEST_F(StringEditTest, InsertDroppingTail) {
    pString dst = Make("abcdef", 7);
    InsertStringDroppingTail(dst, Make("xyz", 5), 1);
    EXPECT_EQ(Text(dst), "xyzabcd");
    pString near = Make("abcdef", 7);
    InsertStringDroppingTail(near, Make("xyz", 5), 6);
    EXPECT_EQ(Text(near), "abcdexy");
    pString wide = Make("ab", 3);
    InsertStringDroppingTail(wide, Make("wxyz", 5), 2);
    EXPECT_EQ(Text(wide), "awx");
    Check(wide);
}

TEST_F(StringEditTest, GetSubStringKeepsTheStoredPosition) {
    pString src = Make("abcdef", 10);
    pString dst = Make("zz", 4, 3);
    int32_t pos = 2, status = -1;
    GetSubString(src, dst, &pos, 3, &status);
    EXPECT_EQ(Text(dst), "bcd");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(GetStringPos(dst), 3);
    for (auto [p, n] : {std::pair{0, 1}, std::pair{2, -1}, std::pair{1, 5}, std::pair{5, 3}}) {
        pos = p;
        GetSubString(src, dst, &pos, n, &status);
        EXPECT_EQ(status, 1) << p << "," << n;
        EXPECT_EQ(Text(dst), "bcd");
    }
}

TEST_F(StringEditTest, GetSubStringPassesASchedulingPoint) {
    static int points;
    points = 0;
    SetStringSchedulingPoint([] { ++points; });
    int32_t pos = 1, status;
    GetSubString(Make("ab", 2), Make("", 2), &pos, 1, &status);
    SetStringSchedulingPoint(nullptr);
    EXPECT_EQ(points, 1);
}

TEST_F(StringEditTest, AppendingCutsAtTheRoomLeft) {
    pString s = Make("ab", 6);
    EXPECT_EQ(AddString(s, Make("cd", 5)), 4);
    EXPECT_EQ(AddTextToStr(s, "efgh"), 6);
    EXPECT_EQ(Text(s), "abcdef");
    EXPECT_EQ(AddStringChar(s, 'x'), 6);
    EXPECT_EQ(AddCharsToStr(s, "xyz", 3), 6);
    EXPECT_EQ(Text(s), "abcdef");
    pString t = Make("", 3);
    EXPECT_EQ(AddCharsToStr(t, "a\0b", 3), 3);
    EXPECT_EQ(Text(t), std::string("a\0b", 3));
    Check(t);
}

TEST_F(StringEditTest, AddSpacedAndLine) {
    struct Case {
        const char* dst;
        int32_t maximum;
        const char* src;
        const char* result;
    };
    const Case spaced[] = {
        {"a", 10, "b", "a b"}, {"a", 10, " b", "a b"}, {"a ", 10, "b", "a b"}, {"", 10, "b", "b"},
        {"a", 10, "", "a"},    {"a", 1, "b", "a"},     {"a", 2, "bc", "a "},
    };
    for (const Case& c : spaced) {
        pString dst = Make(c.dst, c.maximum);
        AddStringSpaced(dst, Make(c.src, 10));
        EXPECT_EQ(Text(dst), c.result) << c.dst << "|" << c.src;
    }
    pString lines = Make("", 10);
    AddStringLine(lines, Make("one", 5));
    AddStringLine(lines, Make("two", 5));
    EXPECT_EQ(Text(lines), "one\rtwo");
}

TEST_F(StringEditTest, TrimmingMovesTheStoredPosition) {
    pString s = Make("  ab  ", 10, 5);
    Trim(s);
    EXPECT_EQ(Text(s), "ab");
    EXPECT_EQ(GetStringPos(s), 3);
    pString t = Make("  ab  ", 10, 2);
    Trim(t);
    EXPECT_EQ(GetStringPos(t), 1);
    pString u = Make("ab   ", 10, 6);
    TrimTrailingBlanks(u);
    EXPECT_EQ(Text(u), "ab");
    EXPECT_EQ(GetStringPos(u), 3);
    pString blanks = Make("   ", 3, 4);
    Trim(blanks);
    EXPECT_EQ(Text(blanks), "");
    EXPECT_EQ(GetStringPos(blanks), 1);
    Check(blanks);
}

TEST_F(StringEditTest, CaseCopiesFollowTheCodePage) {
    pString src = Make("ab\xE9"
                       "cd",
                       10, 5);
    pString dst = Make("", 3);
    int32_t status = -1;
    EXPECT_EQ(CopyStringUpper(src, dst, &status), 3);
    EXPECT_EQ(Text(dst), "AB\xC9");
    EXPECT_EQ(status, 3);
    pString big = Make("", 10);
    EXPECT_EQ(CopyStringLower(Make("X\xC9", 5, 2), big, &status), 2);
    EXPECT_EQ(Text(big), "x\xE9");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(CopyStringLower(Make("", 5), big, &status), 1);
    UpperCaseString(src);
    EXPECT_EQ(Text(src), "AB\xC9"
                         "CD");
}

TEST_F(StringEditTest, ReplaceCharacters) {
    pString s = Make("aAbA", 5);
    int32_t status = -1;
    ReplaceStringChar(s, 'a', '-', true, &status);
    EXPECT_EQ(Text(s), "-AbA");
    EXPECT_EQ(status, 0);
    ReplaceStringChar(s, 'a', '+', false, &status);
    EXPECT_EQ(Text(s), "-+b+");
}

TEST_F(StringEditTest, Searching) {
    pString s = Make("abcb", 10);
    int32_t status = -1;
    EXPECT_EQ(StringCharAt(s, 2, &status), 'b');
    EXPECT_EQ(status, 0);
    EXPECT_EQ(StringCharAt(s, 5, &status), '\0');
    EXPECT_EQ(status, 1);
    EXPECT_EQ(CharPos(s, 'b', 3, true), 4);
    EXPECT_EQ(CharPos(s, 'b', 5, true), 0);
    EXPECT_EQ(CharPos(s, 'B', -4, false), 2);
    EXPECT_EQ(CharPos(s, 'B', 1, true), 0);
    EXPECT_EQ(CharPos(Make("", 3), 'b', 1, true), 0);

    pString text = Make("xxAbCab", 10);
    EXPECT_EQ(SubStringPos(text, Make("ab", 2), 1, true), 6);
    EXPECT_EQ(SubStringPos(text, Make("ab", 2), 1, false), 3);
    EXPECT_EQ(SubStringPos(text, Make("ab", 2), 4, false), 6);
    EXPECT_EQ(SubStringPos(text, Make("abx", 3), 1, false), 0);
    EXPECT_EQ(SubStringPos(text, Make("", 3), 1, false), 0);
}

TEST_F(StringEditTest, Comparing) {
    EXPECT_TRUE(StringsEqual(Make("ab\xE9", 5), Make("AB\xC9", 3), false));
    EXPECT_FALSE(StringsEqual(Make("ab", 5), Make("AB", 3), true));
    EXPECT_FALSE(StringsEqual(Make("ab", 5), Make("abc", 3), false));
    EXPECT_FALSE(StringGreater(Make("abc", 5), Make("ABD", 5)));
    EXPECT_TRUE(StringGreater(Make("abd", 5), Make("ABC", 5)));
    EXPECT_TRUE(StringGreater(Make("abcd", 5), Make("ABC", 5)));
    EXPECT_FALSE(StringGreater(Make("ABC", 5), Make("abc", 5)));
    // Bytes from 128 order before plain ASCII.
    EXPECT_FALSE(StringGreater(Make("\xC9", 5), Make("A", 5)));
    EXPECT_TRUE(StringGreater(Make("A", 5), Make("\xC9", 5)));
}

TEST_F(StringEditTest, NaturalOrder) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    const Case cases[] = {
        {"item10", "item9", 1}, {"a007", "a7", -1},  {"Abc", "abd", -1},  {"abc", "ABC", 0},
        {"x2y10", "x2y9", 1},   {"a01b", "a1a", -1}, {"a0", "a", 1},      {"", "", 0},
        {"a10", "a010", 1},     {"0", "00", 1},      {"a1b2", "a1b2", 0}, {"a_", "ab", -1},
    };
    for (const Case& c : cases) {
        const int r = NaturalCompare(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
        const int back = NaturalCompare(c.b, c.a);
        EXPECT_EQ((back > 0) - (back < 0), -c.sign) << c.b << " vs " << c.a;
    }
    EXPECT_GT(NaturalCompareStrings(Make("item10", 10), Make("item9", 10)), 0);
    std::vector<const char*> names = {"n10", "n9", "N1", "n02"};
    std::qsort(names.data(), names.size(), sizeof(const char*), NaturalCompareIndirect);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.end()),
              (std::vector<std::string>{"N1", "n02", "n9", "n10"}));
}

} // namespace
