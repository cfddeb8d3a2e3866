#include "runtime/base/hw_names.h"

#include <string>

#include <gtest/gtest.h>

#include "runtime/base/codepage.h"
#include "runtime/base/cstring.h"
#include "runtime/base/heap.h"
#include "runtime/base/pstring.h"

namespace {

class HWNamesTest : public testing::Test {
protected:
    void SetUp() override {
        testing::internal::CaptureStdout();
        InitHeap();
        InitStrings();
        InitCodePage(1252);
        testing::internal::GetCapturedStdout();
    }
};

TEST_F(HWNamesTest, NamesCompareIgnoringCase) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    const Case cases[] = {
        {"Unit1", "uNIT1", true},  {"Unit1", "Unit12", false},
        {"A.B", "A,B", false},                        // a full stop matches only itself
        {"A,B", "A.B", false},     {"1", "!", false}, // '1' ^ '!' is the case bit, but digits match exactly
        {"@", "`", false},                            // not letters: the lower-case table decides
        {"\xC4q", "\xE4Q", true},                     // A-umlaut through the code page's table
        {"\x8A", "\x9A", true}, // S-caron: 0x10 apart, still the same letter in the table
        {"_x", "-x", false},       {"ab cd", "AB xy", true}, // a blank in both ends the comparison
        {"ab cd", "AB-xy", false}, {"", "", true},
        {"Z", "z", true},          {"[", "{", false},
    };
    for (const Case& c : cases) {
        pStringHolder a(c.a);
        pStringHolder b(c.b);
        EXPECT_EQ(HWNamesEqual(a, b), c.equal) << c.a << " / " << c.b;
        if (c.equal && std::string(c.a).find(' ') == std::string::npos) {
            EXPECT_EQ(HashHWName(c.a), HashHWName(c.b)) << c.a;
            EXPECT_EQ(HashHWPString(a), HashHWPString(b)) << c.a;
        }
    }
    pStringHolder empty("");
    EXPECT_TRUE(HWNamesEqual(nullptr, empty));
    EXPECT_FALSE(HWNamesEqual(nullptr, pStringHolder("x")));
}

TEST_F(HWNamesTest, HashValues) {
    EXPECT_EQ(HashHWName("Ab"), 3299u);
    EXPECT_EQ(HashHWName("aB"), 3299u);
    EXPECT_EQ(HashHWName(""), 0u);
    EXPECT_EQ(HashHWName(nullptr), 0u);
    EXPECT_EQ(HashHWPString(nullptr), 0u);
    EXPECT_EQ(HashHWName("0.1"), (33u * '0' + '.') * 33u + '1');
    // Wraps at 32 bits.
    uint32_t h = 0;
    for (int i = 0; i < 20; ++i)
        h = 33u * h + 'z';
    EXPECT_EQ(HashHWName("ZZZZZZZZZZZZZZZZZZZZ"), h);
    // A counted string hashes its length, not up to a NUL.
    pStringHolder s("Unit7");
    EXPECT_EQ(HashHWPString(s), HashHWName("unit7"));
}

TEST_F(HWNamesTest, SplitAtFirstDot) {
    struct Case {
        const char* text;
        const char* head;
        const char* rest;
    };
    const Case cases[] = {
        {"a.b.c", "a", "b.c"}, {"abc", "", "abc"}, {".x", "", "x"}, {"x.", "x", ""}, {"", "", ""},
    };
    for (const Case& c : cases) {
        CString head("old");
        CString rest("old");
        SplitAtFirstDot(CString(c.text), head, rest);
        EXPECT_STREQ(head.GetString(), c.head) << c.text;
        EXPECT_STREQ(rest.GetString(), c.rest) << c.text;
        CString same(c.text);
        SplitAtFirstDot(same, head, same);
        EXPECT_STREQ(head.GetString(), c.head) << c.text;
        EXPECT_STREQ(same.GetString(), c.rest) << c.text;
    }
}

} // namespace
