#include "runtime/base/text_layout.h"

#include "runtime/base/base_test_util.h"
#include "runtime/base/codepage.h"
#include "runtime/base/heap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <string>
#include <vector>

namespace {

using base_test::Text;

class TextLayoutTest : public testing::Test {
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
        InitCodePage(1252);
    }
    pString Make(const std::string& text, int32_t maximum = 200) {
        pString s = __NewString(0, maximum);
        std::memcpy(StringTextPtr(s), text.c_str(), text.size() + 1);
        UpdateStringLength(s);
        strings_.push_back(s);
        return s;
    }

    // The session-log entries written by f, without their level and time-stamp prefix.
    template <class F> static std::vector<std::string> LogEntries(F f) {
        testing::internal::CaptureStdout();
        f();
        const std::string out = testing::internal::GetCapturedStdout();
        static const std::regex prefix(R"(I \d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} )");
        std::vector<std::string> entries;
        for (std::sregex_token_iterator it(out.begin(), out.end(), prefix, -1), end; it != end; ++it) {
            std::string entry = *it;
            if (entry.empty())
                continue;
            entry.pop_back(); // the newline mPrint adds
            entries.push_back(entry);
        }
        return entries;
    }

private:
    std::vector<pString> strings_;
};

TEST_F(TextLayoutTest, WrapStringLines) {
    const struct {
        std::string text;
        int32_t width, maximum;
        std::string result;
        int32_t st;
    } cases[] = {
        {"aaa bbb ccc", 5, 50, "aaa\rbbb\rccc", 0},
        {std::string(20, 'a'), 8, 50, "aaaaaaaa\raaaaaaaa\raaaa", 0},
        {std::string(20, 'a'), 8, 20, std::string(20, 'a'), 2},
        {"short", 10, 50, "short", 0},
        {"ab\rcdefgh ij", 5, 50, "ab\rcdefg\rh ij", 0},
        {"abcde\rfg hij", 5, 50, "abcde\rfg\rhij", 0},
        {"abcde fghij", 5, 50, "abcde\rfghij", 0},
        // A dotted name far behind the last blank breaks after its ".".
        {"a b.cdefghijkl.mnopqr", 16, 50, "a b.cdefghijkl.\rmnopqr", 0},
        {"a bcdefghi.jklmnop", 16, 50, "a\rbcdefghi.jklmnop", 0},
        {"abc", 0, 50, "abc", 0},
    };
    for (const auto& c : cases) {
        pString s = Make(c.text, c.maximum);
        int32_t st = -1;
        WrapStringLines(s, c.width, &st);
        EXPECT_EQ(Text(s), c.result) << c.text;
        EXPECT_EQ(st, c.st) << c.text;
    }
}

TEST_F(TextLayoutTest, DoubleByteCharactersAreNeverSplit) {
    InitCodePage(932);
    // "ab", then three double-byte characters; a break after 3 bytes would cut the first one.
    pString s = Make("ab\x82\xa0\x82\xa1\x82\xa2");
    int32_t st = -1;
    WrapStringLines(s, 3, &st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(Text(s), "ab\r\x82\xa0\r\x82\xa1\r\x82\xa2");
}

TEST_F(TextLayoutTest, TakeFirstLine) {
    const struct {
        std::string text;
        int32_t width, lineMaximum;
        std::string line, rest;
    } cases[] = {
        {"aaa bbb ccc", 5, 80, "aaa", "bbb ccc"},
        {"ab\rcd", 10, 80, "ab", "cd"},
        {"abc", 10, 80, "abc", ""},
        {"abcdefgh", 5, 80, "abcde", "fgh"},
        {"abcde fgh", 5, 80, "abcde", "fgh"},
        {"abc def", 10, 4, "abc", "def"},
        {"\rabc", 10, 80, "", "abc"},
        {"", 10, 80, "", ""},
    };
    for (const auto& c : cases) {
        pString s = Make(c.text);
        pString line = Make("old", c.lineMaximum);
        TakeFirstLine(s, line, c.width);
        EXPECT_EQ(Text(line), c.line) << c.text;
        EXPECT_EQ(Text(s), c.rest) << c.text;
    }
}

TEST_F(TextLayoutTest, SmallCleanUps) {
    pString s = Make("a   b");
    int32_t pos = 2;
    EXPECT_EQ(SkipBlanksAt(s, &pos), 'b');
    EXPECT_EQ(pos, 5);
    pos = 6;
    EXPECT_EQ(SkipBlanksAt(s, &pos), '\0');

    pString t = Make("a\tb\rc\x01");
    ReplaceNonPrintable(t, '?');
    EXPECT_EQ(Text(t), "a?b?c?");

    const struct {
        const char* text;
        bool none;
        int32_t count;
    } cases[] = {
        {"a (* b", false, 3}, {"x *) (*", false, 6}, {"a*)", false, 2}, {"(a*b)", true, 6}, {"", true, 1}};
    for (const auto& c : cases) {
        int32_t count = -1;
        EXPECT_EQ(HasNoCommentMarkers(Make(c.text), &count), c.none) << c.text;
        EXPECT_EQ(count, c.count) << c.text;
    }
    int32_t count = -1;
    EXPECT_TRUE(HasNoCommentMarkers(nullptr, &count));
    EXPECT_EQ(count, 0);
}

TEST_F(TextLayoutTest, PrintStringWritesEntriesOf69Characters) {
    const std::string text(150, 'x');
    pString s = Make(text);
    EXPECT_EQ(LogEntries([&] { LogString(s); }),
              (std::vector<std::string>{std::string(69, 'x'), std::string(69, 'x'), std::string(12, 'x')}));
    pString lines = Make("ab\rcd");
    EXPECT_EQ(LogEntries([&] { LogString(lines); }), std::vector<std::string>{"ab\ncd"});
    EXPECT_EQ(LogEntries([&] { LogStringFramed(lines); }), std::vector<std::string>{"\"ab\ncd\""});
    EXPECT_EQ(LogEntries([&] { PrintStringEx(lines, true, true); }),
              std::vector<std::string>{"\"ab<CR>\ncd\" (200)"});
    EXPECT_EQ(LogEntries([] { LogString(nullptr); }), std::vector<std::string>{"*** nil ***"});

    void* notString = NewElem(0, 8, 0, vInteger);
    EXPECT_EQ(LogEntries([&] { LogString(static_cast<const CountedString*>(notString)); }),
              std::vector<std::string>{"*** Not a pString ***"});
    FreeElem(&notString);
}

// Many short lines never reach 69 characters, but the 200-byte buffer must not overflow.
TEST_F(TextLayoutTest, PrintStringOfManyShortLinesStaysInItsBuffer) {
    std::string text;
    for (int i = 0; i < 150; ++i)
        text += "a\r";
    pString s = Make(text, 400);
    std::string joined;
    for (const std::string& entry : LogEntries([&] { PrintStringEx(s, true, true); })) {
        EXPECT_LT(entry.size(), 200u);
        joined += entry;
    }
    std::string expected = "\"";
    for (int i = 0; i < 150; ++i)
        expected += "a<CR>\n";
    EXPECT_EQ(joined, expected + "\" (400)");
}

} // namespace
