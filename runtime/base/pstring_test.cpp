#include "runtime/base/pstring.h"

#include "runtime/base/base_test_util.h"
#include "runtime/base/heap.h"
#include "runtime/base/list.h"
#include "runtime/base/string_crc.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

using base_test::LogToStderr;
using base_test::Text;

pString Make(const char* text, int32_t maximum) {
    pString s = __NewString(0, maximum);
    std::strcpy(StringTextPtr(s), text);
    UpdateStringLength(s);
    return s;
}

class PStringTest : public testing::Test {
protected:
    void SetUp() override {
        testing::internal::CaptureStdout();
        InitHeap();
        InitStrings();
        testing::internal::GetCapturedStdout();
    }
};

using PStringDeathTest = PStringTest;

TEST_F(PStringTest, CreatorsCapTheMaximumAndAskForHeaderTextAndNul) {
    struct Case {
        pString (*create)(int32_t);
        int32_t requested, maximum;
    };
    const Case cases[] = {
        {[](int32_t m) { return __NewString(0, m); }, 70000, 65000},
        {[](int32_t m) { return __NewString(0, m); }, 0, 0},
        {[](int32_t m) { return __NewTempString(m); }, 65000, 65000},
        {[](int32_t m) { return NewStringKind0(0, m); }, 12, 12},
        {[](int32_t m) { return NewTempStringDirect(m); }, 65001, 65000},
        {[](int32_t) { return static_cast<pString>(NewMessageString(0)); }, 0, 1000},
    };
    for (const Case& c : cases) {
        pString s = c.create(c.requested);
        EXPECT_EQ(ElemType(s), vString);
        EXPECT_EQ(ElemMemSize(s), 16u + 6u + c.maximum + 1u) << c.requested;
        const auto* raw = reinterpret_cast<const uint8_t*>(s);
        EXPECT_EQ(raw[0] | raw[1] << 8, 1);         // position
        EXPECT_EQ(raw[2] | raw[3] << 8, 0);         // length
        EXPECT_EQ(raw[4] | raw[5] << 8, c.maximum); // maximum
        EXPECT_EQ(raw[6], 0);                       // NUL at index 0
        CheckString(s);
        DeleteString(&s);
        EXPECT_EQ(s, nullptr);
    }
}

TEST_F(PStringTest, CreateStringTakesAtMost65000Characters) {
    std::string text(70000, 'x');
    text[64999] = 'y';
    pString s = __CreateString(0, text.c_str());
    EXPECT_EQ(StringLength(s), 65000);
    EXPECT_EQ(StringMaxLength(s), 65000);
    EXPECT_EQ(StringTextPtr(s)[64999], 'y');
    CheckString(s);
    DeleteString(&s);
    s = __CreateString(0, "ab");
    EXPECT_EQ(Text(s), "ab");
    EXPECT_EQ(StringMaxLength(s), 2);
    DeleteString(&s);
}

TEST_F(PStringTest, DuplicatesKeepPositionLengthAndText) {
    pString s = Make("abc", 10);
    int32_t status = 0;
    SetStringPos(s, 3, &status);

    pString full = DuplicateString(0, s);
    EXPECT_EQ(Text(full), "abc");
    EXPECT_EQ(StringMaxLength(full), 10);
    EXPECT_EQ(GetStringPos(full), 3);

    pString zid = DuplicateStringZid(s);
    EXPECT_EQ(Text(zid), "abc");
    EXPECT_EQ(StringMaxLength(zid), 4);
    EXPECT_EQ(GetStringPos(zid), 3);

    pString kind0 = DuplicateStringZidKind0(s);
    EXPECT_EQ(StringMaxLength(kind0), 4);
    pString kind0Full = DuplicateStringKind0(s);
    EXPECT_EQ(StringMaxLength(kind0Full), 10);

    for (pString* p : {&s, &full, &zid, &kind0, &kind0Full})
        DeleteString(p);
}

TEST_F(PStringTest, TaggedDuplicateStoresTheTagAfterTheNul) {
    pString s = Make("ab", 10);
    pString tagged = DuplicateStringTagged(s, 300);
    EXPECT_EQ(StringMaxLength(tagged), 4);
    const auto* text = reinterpret_cast<const uint8_t*>(StringTextPtr(tagged));
    EXPECT_EQ(text[2], 0);
    EXPECT_EQ(text[3], 0x2C);
    EXPECT_EQ(text[4], 0x01);
    EXPECT_EQ(GetStringTag(tagged), 300);
    CheckString(tagged);
    DeleteString(&tagged);

    tagged = DuplicateStringTagged(s, 70000);
    EXPECT_EQ(GetStringTag(tagged), 65000);
    SetStringTag(tagged, 0x12345);
    EXPECT_EQ(GetStringTag(tagged), 0x2345); // low bytes, not capped
    DeleteString(&tagged);
    DeleteString(&s);
}

// A text of the full capacity still gets its tag bytes inside the element.
TEST_F(PStringTest, TaggedDuplicateOfAFullLengthString) {
    pString s = __CreateString(0, std::string(65000, 'z').c_str());
    pString tagged = DuplicateStringTagged(s, 7);
    EXPECT_EQ(StringMaxLength(tagged), 65000);
    EXPECT_EQ(GetStringTag(tagged), 7);
    EXPECT_TRUE(IsInsideElem(tagged, StringTextPtr(tagged) + 65002));
    CheckString(tagged);
    DeleteString(&tagged);
    DeleteString(&s);
}

TEST_F(PStringTest, Emptiness) {
    pString s = Make("   ", 5);
    EXPECT_TRUE(StringEmpty(nullptr));
    EXPECT_TRUE(StringEmpty(s));
    EXPECT_TRUE(StringEmpty(EmptyPString));
    DeleteString(&s);
    s = Make(" a", 5);
    EXPECT_FALSE(StringEmpty(s));
    EXPECT_EQ(StringCharacters(nullptr), nullptr);
    EXPECT_STREQ(StringCharacters(s), " a");
    DeleteString(&s);
}

TEST_F(PStringTest, SetStringPosAcceptsOneToMaximumPlusOne) {
    pString s = Make("ab", 4);
    int32_t status = 77;
    SetStringPos(s, 5, &status);
    EXPECT_EQ(status, 77); // success leaves the status alone
    EXPECT_EQ(GetStringPos(s), 5);
    for (int32_t bad : {0, 6, -1}) {
        status = 0;
        SetStringPos(s, bad, &status);
        EXPECT_EQ(status, 1) << bad;
        EXPECT_EQ(GetStringPos(s), 5) << bad;
    }
    DeleteString(&s);
}

TEST_F(PStringTest, NextCharacterStaysAtTheMaximum) {
    pString s = Make("ab", 2);
    int32_t status = 9;
    EXPECT_EQ(GetNextStringChar(&s, &status), 'a');
    EXPECT_EQ(status, 0);
    EXPECT_EQ(GetNextStringChar(&s, &status), 'b');
    EXPECT_EQ(GetNextStringChar(&s, &status), 'b');
    EXPECT_EQ(status, 0);
    DeleteString(&s);

    s = Make("ab", 5);
    GetNextStringChar(&s, &status);
    GetNextStringChar(&s, &status);
    EXPECT_EQ(GetNextStringChar(&s, &status), ' ');
    EXPECT_EQ(status, 1);
    EXPECT_EQ(GetStringPos(s), 3);
    DeleteString(&s);
}

TEST_F(PStringTest, LengthAndClear) {
    pString s = Make("abcdef", 8);
    SetStringLength(s, 3);
    EXPECT_EQ(Text(s), "abc");
    EXPECT_EQ(StringTextPtr(s)[3], '\0');
    SetStringLength(s, 5);
    EXPECT_EQ(Text(s), std::string("abc\0e", 5)); // the characters before the new end stay
    SetStringLength(s, 99);
    EXPECT_EQ(StringLength(s), 8);
    int32_t status;
    SetStringPos(s, 4, &status);
    ClearString(s);
    EXPECT_EQ(StringLength(s), 0);
    EXPECT_EQ(GetStringPos(s), 1);
    CheckString(s);
    DeleteString(&s);
}

TEST_F(PStringTest, UpdateStringLengthFindsTheFirstNul) {
    pString s = __NewString(0, 8);
    std::memcpy(StringTextPtr(s), "abc\0de", 7);
    int32_t status;
    SetStringPos(s, 6, &status);
    UpdateStringLength(s);
    EXPECT_EQ(StringLength(s), 3);
    EXPECT_EQ(GetStringPos(s), 1);
    DeleteString(&s);
}

TEST_F(PStringTest, Copies) {
    pString src = Make("0123456789", 10);
    pString dst = __NewString(0, 4);
    int32_t status = 0;
    SetStringPos(dst, 3, &status);
    EXPECT_EQ(CopyStringStatus(src, dst, &status), 4);
    EXPECT_EQ(status, 3);
    EXPECT_EQ(Text(dst), "0123");
    EXPECT_EQ(GetStringPos(dst), 1);
    pString small = Make("ab", 2);
    EXPECT_EQ(CopyStringStatus(small, dst, &status), 2);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(CopyString(src, dst), 1);
    EXPECT_EQ(CopyCheckedString(small, dst), 1);
    EXPECT_EQ(Text(dst), "ab");
    for (pString* p : {&src, &dst, &small})
        DeleteString(p);
}

TEST_F(PStringTest, BufferToStringCutsWithAWarning) {
    pString s = __NewString(0, 4);
    testing::internal::CaptureStdout();
    BufferToString("abc\0e", 5, s);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "W 1980-01-01 00:00:00.000 STRINGS 1: Truncate\n");
    EXPECT_EQ(Text(s), std::string("abc\0", 4));
    testing::internal::CaptureStdout();
    BufferToString("xy", 2, s);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(Text(s), "xy");
    DeleteString(&s);
}

TEST_F(PStringTest, ReleaseOfNilAndOfListMembers) {
    pString s = nullptr;
    DeleteString(&s);
    EXPECT_EQ(s, nullptr);

    void* list;
    __NewList(0, &list);
    pString member = Make("m", 1);
    Into(member, list);
    TakeOutAndDispose(&member);
    EXPECT_EQ(member, nullptr);
    EXPECT_TRUE(Empty(list));
    TakeOutAndDispose(&member);
    DisposeList(&list);
}

TEST_F(PStringTest, InitRegistersSizesAndSharedValues) {
    EXPECT_EQ(ElementSizeTable[vString], 10006u);
    EXPECT_EQ(ElementSizeTable[vIdent], 32u);
    EXPECT_EQ(StringMaxLength(EmptyPString), 0);
    EXPECT_EQ(StringLength(EmptyPString), 0);
    EXPECT_EQ(std::string(BlankField, sizeof BlankField), std::string(140, ' '));
}

// The runtime's CRC calculators are forgotten at start and in the reset phases, kept at exit.
TEST_F(PStringTest, ShutdownClearsTheCrcCalculatorsInResetPhases) {
    pString s = __CreateString(0, "abc");
    for (int32_t phase : {0, 1, 3}) {
        int32_t id = -1, status = -1;
        CreateCRCCalculator(&id, 16, 0x1021, false, false, 0, &status);
        ASSERT_EQ(status, 0);
        ShutdownStrings(phase);
        CalculateCRCString(id, 0, s, 1, 0, &status);
        EXPECT_EQ(status, phase == 3 ? 0 : 8) << phase;
    }
    int32_t id = -1, status = -1;
    CreateCRCCalculator(&id, 16, 0x1021, false, false, 0, &status);
    InitStrings();
    CalculateCRCString(id, 0, s, 1, 0, &status);
    EXPECT_EQ(status, 8);
    DeleteString(&s);
}

TEST_F(PStringTest, TemporaryStringsComeBackFromThePool) {
    pString a = GetPooledString();
    pString b = GetPooledString();
    pString c = GetPooledString(); // beyond the initial two: the pool grows
    for (pString s : {a, b, c}) {
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(ElemType(s), vString);
        EXPECT_EQ(StringMaxLength(s), 1000);
        EXPECT_EQ(StringLength(s), 0);
        EXPECT_FALSE(InList(s));
    }
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    std::strcpy(StringTextPtr(b), "used");
    UpdateStringLength(b);
    int32_t status;
    SetStringPos(b, 3, &status);
    pString released = b;
    ReleasePooledString(b);
    EXPECT_EQ(StringLength(released), 0); // cleared on its way back
    EXPECT_EQ(GetStringPos(released), 1);
    CheckString(released);
    // The one item left from the growth comes first, then the released string.
    pString d = GetPooledString();
    pString e = GetPooledString();
    EXPECT_NE(d, released);
    EXPECT_EQ(e, released);
    ReleasePooledString(nullptr);
    for (pString s : {a, c, d, e})
        ReleasePooledString(s);
}

TEST_F(PStringTest, WithoutPoolingTemporaryStringsAreFreshElements) {
    HeapPooling = false;
    pString a = GetPooledString();
    EXPECT_EQ(StringMaxLength(a), 1000);
    ReleasePooledString(a);
    pString b = GetPooledString();
    EXPECT_EQ(StringLength(b), 0);
    ReleasePooledString(b);
    HeapPooling = true;
}

TEST_F(PStringTest, Holder) {
    {
        pStringHolder big(70000);
        EXPECT_EQ(StringMaxLength(big), 65000);
        pStringHolder none(static_cast<const char*>(nullptr));
        EXPECT_EQ(none.Get(), nullptr);
    }
    pStringHolder a("hello");
    EXPECT_EQ(Text(a), "hello");
    EXPECT_EQ(StringMaxLength(a), 5);
    pStringHolder b(2);
    b = a;
    EXPECT_NE(b.Get(), a.Get());
    EXPECT_EQ(Text(b), "hello");
    EXPECT_EQ(StringMaxLength(b), 5);
    pString before = b.Get();
    b = b;
    EXPECT_EQ(b.Get(), before);
    pStringHolder c(b);
    EXPECT_EQ(Text(c), "hello");
    EXPECT_NE(c.Get(), b.Get());
}

TEST_F(PStringDeathTest, BrokenInvariantsAreFatal) {
    struct Case {
        void (*corrupt)(pString s);
        const char* what;
    };
    const Case cases[] = {
        {[](pString s) { s->length = 6; }, "length above maximum"},
        {[](pString s) { s->position = 7; }, "position above maximum + 1"},
        {[](pString s) { StringTextPtr(s)[s->length] = 'x'; }, "no NUL at length"},
        {[](pString s) { SetElemType(s, vIdent); }, "wrong type"},
        {[](pString s) { s->maximum = 65001; }, "maximum above 65000"},
    };
    for (const Case& c : cases) {
        pString s = Make("abc", 5);
        c.corrupt(s);
        EXPECT_EXIT(
            {
                LogToStderr();
                CheckString(s);
            },
            testing::ExitedWithCode(2), "Assertion: <Unknown>")
            << c.what;
    }
    EXPECT_EXIT(
        {
            LogToStderr();
            CheckString(nullptr);
        },
        testing::ExitedWithCode(2), "Assertion: <Unknown>");
}

TEST_F(PStringDeathTest, UpdateStringLengthLogsBeforeItAsserts) {
    EXPECT_EXIT(
        {
            LogToStderr();
            UpdateStringLength(nullptr);
        },
        testing::ExitedWithCode(2),
        "E 1980-01-01 00:00:00.000 STRINGS: UpdateStringLength - NULL string.\n"
        "E 1980-01-01 00:00:00.000 Assertion: <Unknown>");
    pString s = __NewString(0, 3);
    std::memset(StringTextPtr(s), 'x', 4);
    EXPECT_EXIT(
        {
            LogToStderr();
            UpdateStringLength(s);
        },
        testing::ExitedWithCode(2),
        "E 1980-01-01 00:00:00.000 STRINGS: UpdateStringLength - Missing null termination.\n"
        "E 1980-01-01 00:00:00.000 Assertion: <Unknown>");
}

TEST_F(PStringDeathTest, CheckedReleaseOnlyWithTheSwitchOn) {
    pString s = Make("abc", 5);
    s->length = 9;
    SetConsistencyChecks(true);
    EXPECT_EXIT(
        {
            LogToStderr();
            DeleteString(&s);
        },
        testing::ExitedWithCode(2), "Assertion: <Unknown>");
    SetConsistencyChecks(false);
    DeleteString(&s);
    EXPECT_EQ(s, nullptr);
}

} // namespace
