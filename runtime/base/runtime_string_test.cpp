#include "runtime/base/runtime_string.h"

#include "runtime/base/heap.h"
#include "runtime/base/pstring.h"
#include "runtime/base/string_convert.h"
#include "runtime/base/time_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

class RuntimeStringTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::internal::CaptureStdout();
        InitHeap();
        InitStrings();
        InitTimeTexts();
        testing::internal::GetCapturedStdout();
    }
    void TearDown() override {
        for (pString& s : owned_)
            DeleteString(&s);
        for (pString s : temps_)
            ReleaseTmpString(s);
    }
    // A string of its own with the text (maximum: the text's length unless given).
    pString S(const std::string& text, int32_t maximum = -1) {
        pString s = __NewString(0, maximum < 0 ? static_cast<int32_t>(text.size()) : maximum);
        TextToString(text.c_str(), s);
        owned_.push_back(s);
        return s;
    }
    // The text of a temporary result, which goes back to the pool at the end of the test.
    std::string T(pString s) {
        temps_.push_back(s);
        EXPECT_EQ(StringMaxLength(s), kPooledStringMaximum);
        return Str(s);
    }
    static std::string Str(const CountedString* s) { return std::string(StringTextPtr(s), StringLength(s)); }

    std::vector<pString> owned_;
    std::vector<pString> temps_;
};

TEST_F(RuntimeStringTest, LeftRightMid) {
    pString abc = S("abc");
    pString abcdef = S("abcdef");
    EXPECT_EQ(RtLen(abcdef), 6);
    EXPECT_EQ(T(RtLeft(abc, 5)), "abc");
    EXPECT_EQ(T(RtLeft(abc, -1)), "");
    EXPECT_EQ(T(RtLeft(abc, 2)), "ab");
    EXPECT_EQ(T(RtRight(abcdef, 2)), "ef");
    EXPECT_EQ(T(RtRight(abcdef, 10)), "abcdef");
    EXPECT_EQ(T(RtRight(abcdef, 0)), "");
    EXPECT_EQ(T(RtRight(abcdef, -1)), "");
    EXPECT_EQ(T(RtRight(abcdef, INT_MIN)), "");
    EXPECT_EQ(T(RtRight(abcdef, INT_MAX)), "abcdef");
    EXPECT_EQ(T(RtMid(abcdef, 2, 3)), "bcd");
    EXPECT_EQ(T(RtMid(abc, 4, 1)), "");
    EXPECT_EQ(T(RtMid(abc, 0, 1)), "");
    EXPECT_EQ(T(RtMid(abc, 2, -1)), "");
    EXPECT_EQ(T(RtMid(abc, 2, INT_MAX)), "bc");
    EXPECT_EQ(T(MidString(abcdef, -4, 2)), "ab"); // the position clamped into the text
    EXPECT_EQ(T(MidString(abcdef, 9, 2)), "f");
    EXPECT_EQ(T(MidString(S(""), 1, 2)), "");
}

TEST_F(RuntimeStringTest, InsertDeleteReplace) {
    pString ABC = S("ABC");
    pString XY = S("XY");
    pString abcdef = S("abcdef");
    EXPECT_EQ(T(RtInsert(ABC, XY, 2)), "AXYBC");
    EXPECT_EQ(T(RtInsert(ABC, XY, 9)), "ABCXY");
    EXPECT_EQ(T(RtInsert(ABC, XY, 1)), "XYABC");
    EXPECT_EQ(T(RtInsert(ABC, XY, 0)), "");
    EXPECT_EQ(T(RtDelete(abcdef, 2, 3)), "aef");
    EXPECT_EQ(T(RtDelete(abcdef, 4, 10)), "abc");
    EXPECT_EQ(T(RtDelete(abcdef, 7, 1)), "abcdef");
    EXPECT_EQ(T(RtDelete(abcdef, 0, 1)), "");
    EXPECT_EQ(T(RtDelete(abcdef, 2, -1)), "");
    EXPECT_EQ(T(RtDelete(abcdef, 2, 0)), "abcdef");
    EXPECT_EQ(T(RtReplace(abcdef, XY, 2, 3)), "aXYef");
    EXPECT_EQ(T(RtReplace(abcdef, XY, 5, 9)), "abcdXY");
    EXPECT_EQ(T(RtReplace(abcdef, XY, 7, 1)), "abcdefXY");
    EXPECT_EQ(T(RtReplace(abcdef, XY, 1, 0)), "XYabcdef");
    EXPECT_EQ(T(RtReplace(abcdef, XY, 0, 1)), "");
    EXPECT_EQ(T(RtReplace(abcdef, XY, 1, -1)), "");
    // The inputs are untouched.
    EXPECT_EQ(Str(abcdef), "abcdef");
    EXPECT_EQ(Str(ABC), "ABC");
}

// Results are temporary strings of 1000 characters: longer texts are cut.
TEST_F(RuntimeStringTest, ResultsAreCutAtTheTemporaryMaximum) {
    pString a = S(std::string(600, 'a'));
    pString b = S(std::string(600, 'b'));
    a->position = 5;
    b->position = 600;
    const std::string joined = T(RtConcat(a, b));
    EXPECT_EQ(joined, std::string(600, 'a') + std::string(400, 'b'));
    EXPECT_EQ(GetStringPos(a), 1); // concat starts both at their beginning
    EXPECT_EQ(GetStringPos(b), 1);

    pString big = S(std::string(1500, 'x'));
    EXPECT_EQ(T(RtRight(big, 1200)).size(), 1000u);
    EXPECT_EQ(T(RtMid(big, 2, 1100)).size(), 1000u);
    EXPECT_EQ(T(RtInsert(a, big, 3)), "aa" + std::string(998, 'x'));
    EXPECT_EQ(T(RtReplace(big, b, 1, 1)).size(), 1000u);
    EXPECT_EQ(T(RtDelete(big, 1200, 5)).size(), 1000u); // beyond the cut copy: nothing to delete
    EXPECT_EQ(T(RtConcat(S("ab"), S("cd"))), "abcd");
}

TEST_F(RuntimeStringTest, ConcatStringsFromThePositions) {
    pString a = S("hello");
    pString b = S("world");
    a->position = 2;
    b->position = 6; // at the end + 1: nothing of b
    pString dst = S("", 20);
    dst->position = 3;
    int32_t st = -1;
    ConcatStrings(a, b, dst, &st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(Str(dst), "  ello");
    EXPECT_EQ(GetStringPos(dst), 7);

    pString small = S("", 4);
    b->position = 1;
    ConcatStrings(a, b, small, &st);
    EXPECT_EQ(st, 3);
    EXPECT_EQ(Str(small), "ello");
    EXPECT_EQ(GetStringPos(small), 5);

    pString untouched = S("keep", 10);
    b->position = 7; // beyond the end + 1
    ConcatStrings(a, b, untouched, &st);
    EXPECT_EQ(st, 1);
    EXPECT_EQ(Str(untouched), "keep");
}

TEST_F(RuntimeStringTest, FindAndMatch) {
    EXPECT_EQ(RtFind(S("Hello"), S("LL")), 3);
    EXPECT_EQ(RtFind(S("Hello"), S("lo")), 4);
    EXPECT_EQ(RtFind(S("Hello"), S("x")), 0);
    EXPECT_EQ(RtFind(S("Hello"), S("")), 0);
    EXPECT_EQ(RtFind(S(""), S("a")), 0);

    struct Case {
        const char* text;
        const char* pattern;
        int32_t expected;
    };
    const Case cases[] = {
        {"abcdef", "a*?d*", 1},  {"xabc", "?abc", 2}, {"abc", "b*", 0},    {"abc", "*c", 3},
        {"abc", "???", 3},       {"abc", "ABC", 0},   {"abc", "abc", 1},   {"abcabc", "*b*c", 2},
        {"abcabc", "*bc", 5},    {"abc", "*", 3},     {"abc", "a*b*c", 1}, {"abc", "a*c*b", 0},
        {"ab", "abc", 0},        {"abc", "ab", 0},    {"", "*", 1},        {"abc", "", 0},
        {"abxxcd", "ab**cd", 1}, {"", "", 1}, // an empty text matches; its position stays 1
    };
    for (const Case& c : cases) {
        pString s = S(c.text);
        s->position = 2; // match always starts at 1
        EXPECT_EQ(RtMatch(s, S(c.pattern)), c.expected) << c.text << " / " << c.pattern;
    }
}

TEST_F(RuntimeStringTest, WildcardMatchDetails) {
    int32_t st = 0;
    pString s = S("xAbC");
    s->position = 2;
    EXPECT_TRUE(WildcardMatch(S("a?c"), s, false, &st)); // from the position, ignoring case
    EXPECT_EQ(GetStringPos(s), 2);
    s->position = 2;
    EXPECT_FALSE(WildcardMatch(S("a?c"), s, true, &st));
    EXPECT_EQ(GetStringPos(s), 2);

    pString longText = S(std::string(141, 'a'));
    st = 0;
    EXPECT_FALSE(WildcardMatch(S("*"), longText, true, &st));
    EXPECT_EQ(st, 2);
    st = 0;
    EXPECT_FALSE(WildcardMatch(S(std::string(141, '?')), S("a"), true, &st));
    EXPECT_EQ(st, 2);
    pString limit = S(std::string(140, 'a'));
    EXPECT_TRUE(WildcardMatch(S(std::string(140, '?')), limit, true, &st));
    EXPECT_EQ(GetStringPos(limit), 140);
}

TEST_F(RuntimeStringTest, ComparisonsIgnoreCase) {
    struct Case {
        const char* a;
        const char* b;
        bool gt, ge, le, lt, eq;
    };
    const Case cases[] = {
        {"abc", "ABC", false, true, true, false, true}, {"abd", "ABC", true, true, false, false, false},
        {"ab", "abc", false, false, true, true, false}, {"", "", false, true, true, false, true},
        {"b", "a", true, true, false, false, false},
    };
    for (const Case& c : cases) {
        pString a = S(c.a), b = S(c.b);
        EXPECT_EQ(RtGt(a, b), c.gt) << c.a << " " << c.b;
        EXPECT_EQ(RtGe(a, b), c.ge) << c.a << " " << c.b;
        EXPECT_EQ(RtLe(a, b), c.le) << c.a << " " << c.b;
        EXPECT_EQ(RtLt(a, b), c.lt) << c.a << " " << c.b;
        EXPECT_EQ(RtEq(a, b), c.eq) << c.a << " " << c.b;
        EXPECT_EQ(RtNe(a, b), !c.eq) << c.a << " " << c.b;
    }
}

TEST_F(RuntimeStringTest, AddSuffixAndParameterPassing) {
    pString s = S("abc", 5);
    s->position = 3;
    AddSuffix(s, S("XYZ"));
    EXPECT_EQ(Str(s), "abcXY");
    EXPECT_EQ(GetStringPos(s), 1);
    s->position = 4;
    AddSuffix(s, S("Q"));
    EXPECT_EQ(Str(s), "abcXY");
    EXPECT_EQ(GetStringPos(s), 1);

    pString dst = S("old text", 8);
    dst->position = 5;
    ParPassStrByValue(S("a much longer text"), dst);
    EXPECT_EQ(Str(dst), "a much l");
    EXPECT_EQ(GetStringPos(dst), 1);
    const CountedString* src = S("new");
    ParPassStrByValueRef(&src, dst);
    EXPECT_EQ(Str(dst), "new");
}

TEST_F(RuntimeStringTest, Selection) {
    EXPECT_EQ(T(RtLimit(S("b"), S("z"), S("m"))), "m");
    EXPECT_EQ(T(RtLimit(S("m"), S("a"), S("z"))), "m");
    EXPECT_EQ(T(RtLimit(S("b"), S("k"), S("m"))), "k");
    EXPECT_EQ(T(RtLimit(S("m"), S("k"), S("b"))), "b"); // MX not above MN: MX
    EXPECT_EQ(T(RtLimit(S("b"), S("k"), S("B"))), "B");

    const CountedString* inputs[] = {S("pear"), S("Apple"), S("apple"), S("zebra"), S("ZEBRA")};
    EXPECT_EQ(T(RtMin(inputs, 5)), "Apple"); // the first of equals
    EXPECT_EQ(T(RtMax(inputs, 5)), "zebra");
    EXPECT_EQ(T(RtMin(inputs, 1)), "pear");
    EXPECT_EQ(T(RtMux(-1, inputs, 5)), "pear");
    EXPECT_EQ(T(RtMux(2, inputs, 5)), "apple");
    EXPECT_EQ(T(RtMux(9, inputs, 5)), "ZEBRA");
}

TEST_F(RuntimeStringTest, NumberConversions) {
    for (const char* t : {"true", "TRUE", "On", "1"})
        EXPECT_TRUE(RtStringToBool(S(t))) << t;
    for (const char* t : {"yes", "", "0", "true ", "onx"})
        EXPECT_FALSE(RtStringToBool(S(t))) << t;
    EXPECT_EQ(T(RtBoolToString(3)), "TRUE");
    EXPECT_EQ(T(RtBoolToString(2)), "FALSE");

    EXPECT_EQ(T(RtWordToString(255)), "16#FF");
    EXPECT_EQ(T(RtDWordToString(0xFFFFFFFFu)), "16#FFFFFFFF");
    EXPECT_EQ(RtStringToWord(S("16#FFFF")), 65535u);
    EXPECT_EQ(RtStringToWord(S("WORD#16#10")), 16u);
    EXPECT_EQ(RtStringToWord(S("65536")), 0u);
    EXPECT_EQ(RtStringToUInt(S("1_000")), 1000u);
    EXPECT_EQ(RtStringToUInt(S("abc")), 0u);
    EXPECT_EQ(RtStringToDWord(S("16#FFFFFFFF")), 0xFFFFFFFFu);
    EXPECT_EQ(RtStringToDWord(S("DWORD#2#101")), 5u);
    EXPECT_EQ(RtStringToDWord(S("-1")), 0u);

    EXPECT_EQ(T(RtDIntToString(-5)), "-5");
    EXPECT_EQ(T(RtDIntToString(INT_MIN)), "-2147483648");
    EXPECT_EQ(T(RtIntToString(-32768)), "-32768");
    EXPECT_EQ(T(RtUIntToString(65535)), "65535");
    EXPECT_EQ(RtStringToDInt(S("-2147483648")), INT_MIN);
    EXPECT_EQ(RtStringToDInt(S("2147483648")), 0);
    EXPECT_EQ(RtStringToDInt(S("DINT#16#FFFFFFFF")), -1);
    EXPECT_EQ(RtStringToInt(S("16#8000")), -32768);
    EXPECT_EQ(RtStringToInt(S("32768")), 0);
    EXPECT_EQ(RtStringToInt(S("-32768")), -32768);

    EXPECT_EQ(T(RtWordToStringBase(255, 0)), "16#FF");
    EXPECT_EQ(T(RtWordToStringBase(5, 2)), "2#101");
    EXPECT_EQ(T(RtDIntToStringBase(-5, 10)), "-5");
    EXPECT_EQ(T(RtDIntToStringBase(5, 3)), "");
    EXPECT_EQ(T(RtDIntToStringBase(-1, 16)), "16#FFFFFFFF");
    EXPECT_EQ(T(RtUIntToStringBase(8, 8)), "8#10");
    EXPECT_EQ(T(RtUIntToStringBase(8, 0)), "");
}

TEST_F(RuntimeStringTest, RealConversions) {
    EXPECT_EQ(RtStringToReal(S("1.5E3")), 1500.0f);
    EXPECT_EQ(RtStringToReal(S("-2.25")), -2.25f);
    EXPECT_EQ(RtStringToReal(S("abc")), 0.0f);
    EXPECT_EQ(RtStringToReal(S("9.5E35")), 9.5e35f);
    EXPECT_EQ(RtStringToReal(S("1E37")), 0.0f); // out of the scanner's range
    // A written real reads back as the same single-precision value.
    for (float x : {1.5f, -0.125f, 3.0e10f, 1.0e-5f}) {
        pString text = RtRealToString(x);
        temps_.push_back(text);
        EXPECT_EQ(RtStringToReal(text), x) << Str(text);
    }
}

TEST_F(RuntimeStringTest, TimeConversions) {
    EXPECT_EQ(T(RtTimeToString(Duration{1, 7384005})), "1d2h3m4s5ms");
    int32_t st = 0;
    EXPECT_EQ(RtStringToTime(S("1d2h3m4s5ms"), &st), (Duration{1, 7384005}));
    EXPECT_EQ(st, kTimeTextDone);
    RtStringToTime(S("1x"), &st);
    EXPECT_EQ(st, kDurationTextBad);
    EXPECT_EQ(T(RtDateAndTimeToString(TimeValue{60, 45296789})), "1980-02-29-12:34:56.789");
    EXPECT_EQ(RtStringToDateAndTime(S("1980-02-29-12:34:56.789"), &st), (TimeValue{60, 45296789}));
    EXPECT_EQ(st, kTimeTextDone);
    RtStringToDateAndTime(S("not a time"), &st);
    EXPECT_EQ(st, kTimeTextBad);

    EXPECT_EQ(T(RtDateAndTimeToStringFmt(TimeValue{60, 45296789}, S("DD.MM.YYYY HH:MI"))),
              "29.02.1980 12:34");
    EXPECT_EQ(RtStringToDateAndTimeFmt(S("29.02.1980 12:34:56"), S("DD.MM.YYYY HH:MI:SS"), &st),
              (TimeValue{60, 45296000}));
    EXPECT_EQ(st, kTimeTextDone);
    EXPECT_EQ(T(RtTimeToStringFmt(Duration{0, -1500}, S("ST"))), "-1s500ms");
}

TEST_F(RuntimeStringTest, SerialCharacters) {
    int32_t st = -1;
    pString s = S("x1F", 4);
    EXPECT_EQ(SerialStringFindASCII(s, 1, 'F', &st), 3);
    EXPECT_EQ(st, kSerialOk);
    struct Find {
        int32_t pos, value, expected, st;
    };
    for (const Find& f : {Find{3, '1', 0, kSerialNotFound}, Find{0, 'x', 0, kSerialBadArgument},
                          Find{4, 'x', 0, kSerialBeyondLength}, Find{1, 0, 0, kSerialBadChar},
                          Find{1, 256, 0, kSerialBadChar}, Find{2, '1', 2, kSerialOk}}) {
        EXPECT_EQ(SerialStringFindASCII(s, f.pos, f.value, &st), f.expected) << f.pos << " " << f.value;
        EXPECT_EQ(st, f.st) << f.pos << " " << f.value;
    }
    EXPECT_EQ(SerialStringFindASCII(nullptr, 1, 'x', &st), 0);
    EXPECT_EQ(st, kSerialBeyondLength);

    EXPECT_EQ(SerialStringGetASCII(s, 2, &st), '1');
    EXPECT_EQ(st, kSerialOk);
    SerialStringGetASCII(s, 0, &st);
    EXPECT_EQ(st, kSerialBadArgument);
    SerialStringGetASCII(s, 4, &st);
    EXPECT_EQ(st, kSerialBeyondLength);

    SerialStringPutASCII(s, 1, 0xE9, &st);
    EXPECT_EQ(st, kSerialOk);
    EXPECT_EQ(SerialStringGetASCII(s, 1, &st), 0xE9);
    SerialStringPutASCII(s, 4, 'a', &st);
    EXPECT_EQ(st, kSerialBeyondLength);
    SerialStringPutASCII(s, 1, 300, &st);
    EXPECT_EQ(st, kSerialBadChar);

    SerialStringAppendASCII(s, 0, &st);
    EXPECT_EQ(st, kSerialBadChar);
    SerialStringAppendASCII(s, '!', &st);
    EXPECT_EQ(st, kSerialOk);
    EXPECT_EQ(Str(s), "\xE9"
                      "1F!");
    SerialStringAppendASCII(s, '?', &st);
    EXPECT_EQ(st, kSerialNoRoom);
    SerialStringAppendASCII(nullptr, '?', &st);
    EXPECT_EQ(st, kSerialBeyondLength);
}

TEST_F(RuntimeStringTest, SerialHexadecimal) {
    struct Read {
        const char* text;
        int32_t pos, count;
        uint32_t expected;
        int32_t st;
    };
    const Read reads[] = {
        {"x1F", 2, 2, 31, kSerialOk},        {"G1", 1, 2, 0, kSerialNotFound},
        {"1G", 1, 2, 1, kSerialOk}, // a non-digit after the first ends the number
        {"aBcD", 1, 8, 0xABCD, kSerialOk},   {"FFFFFFFFF", 1, 8, 0xFFFFFFFF, kSerialOk},
        {"12", 0, 1, 0, kSerialBadArgument}, {"12", 1, 0, 0, kSerialBadArgument},
        {"12", 1, 9, 0, kSerialBadArgument}, {"12", 3, 1, 0, kSerialBeyondLength},
    };
    for (const Read& r : reads) {
        int32_t st = -1;
        EXPECT_EQ(SerialStringHexToDWORD(S(r.text), r.pos, r.count, &st), r.expected) << r.text;
        EXPECT_EQ(st, r.st) << r.text;
    }

    int32_t st = -1;
    pString s = S("ABCDEF", 10);
    SerialStringReplaceHex(s, 2, 3, 0x12FAB, &st);
    EXPECT_EQ(st, kSerialOk);
    EXPECT_EQ(Str(s), "AFABEF");
    SerialStringReplaceHex(s, 5, 3, 0, &st);
    EXPECT_EQ(st, kSerialNoRoom);
    SerialStringReplaceHex(s, 7, 1, 0, &st);
    EXPECT_EQ(st, kSerialBeyondLength);
    SerialStringReplaceHex(s, 1, 9, 0, &st);
    EXPECT_EQ(st, kSerialBadArgument);
    EXPECT_EQ(Str(s), "AFABEF");

    SerialStringAppendHex(s, 4, 0xbeef, &st);
    EXPECT_EQ(st, kSerialOk);
    EXPECT_EQ(Str(s), "AFABEFBEEF");
    SerialStringAppendHex(s, 1, 1, &st);
    EXPECT_EQ(st, kSerialNoRoom);
    SerialStringAppendHex(s, 0, 1, &st);
    EXPECT_EQ(st, kSerialBadArgument);
}

TEST_F(RuntimeStringTest, SerialCopies) {
    pString source = S("abcdef");
    pString dst = S("old", 4);
    SerialStringMid(source, 2, 3, dst);
    EXPECT_EQ(Str(dst), "bcd");
    SerialStringMid(source, 2, 10, dst);
    EXPECT_EQ(Str(dst), "bcde"); // the destination's maximum
    SerialStringMid(source, 6, 10, dst);
    EXPECT_EQ(Str(dst), "f");
    SerialStringMid(source, 7, 1, dst);
    EXPECT_EQ(Str(dst), "");
    SerialStringLeft(source, 2, dst);
    EXPECT_EQ(Str(dst), "ab");
    SerialStringMid(source, 2, 0, dst);
    EXPECT_EQ(Str(dst), "");
    SerialStringRight(source, 2, dst);
    EXPECT_EQ(Str(dst), "ef");
    SerialStringRight(source, 9, dst);
    EXPECT_EQ(Str(dst), "cdef");
    SerialStringLeft(source, -1, dst);
    EXPECT_EQ(Str(dst), "");
    SerialStringLeft(nullptr, 2, dst);
    EXPECT_EQ(Str(dst), "");
    SerialStringRight(source, 2, nullptr);
}

// Substring copies give the scheduler its turn.
int gSchedulingPoints = 0;
TEST_F(RuntimeStringTest, SubstringsPassTheSchedulingPoint) {
    SetStringSchedulingPoint([] { ++gSchedulingPoints; });
    gSchedulingPoints = 0;
    T(RtMid(S("abcdef"), 2, 2));
    SerialStringLeft(S("abc"), 2, S("", 4));
    SetStringSchedulingPoint(nullptr);
    EXPECT_EQ(gSchedulingPoints, 2);
}

// A released temporary goes back to the pool emptied, not freed.
TEST_F(RuntimeStringTest, ReleasedTemporariesStayForReuse) {
    pString first = RtLeft(S("abc"), 2);
    ReleaseTmpString(first);
    EXPECT_EQ(ElemStatus(first), 0);
    EXPECT_EQ(StringLength(first), 0);
    EXPECT_EQ(T(RtLeft(S("xyz"), 1)), "x");
}

} // namespace
