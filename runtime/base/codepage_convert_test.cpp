#include "runtime/base/codepage_convert.h"

#include "runtime/base/codepage.h"

#include <gtest/gtest.h>

namespace {

class CodePageConvertTest : public testing::Test {
protected:
    void TearDown() override { Select(1252); }
    static void Select(uint32_t codePage) {
        testing::internal::CaptureStdout();
        InitCodePage(codePage);
        testing::internal::GetCapturedStdout();
    }
};

TEST_F(CodePageConvertTest, WesternBytesRoundTripThroughUnicode) {
    std::string all;
    for (int c = 1; c < 256; ++c)
        all.push_back(static_cast<char>(c));
    const std::u16string wide = AnsiToUtf16(all);
    ASSERT_EQ(wide.size(), all.size());
    EXPECT_EQ(wide[0x80 - 1], u'\u20AC');
    EXPECT_EQ(wide[0x9F - 1], u'\u0178');
    EXPECT_EQ(wide[0xE9 - 1], u'\u00E9');
    EXPECT_EQ(Utf16ToAnsi(wide), all);
    EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(all)), all);
}

TEST_F(CodePageConvertTest, WesternTextAndUtf8) {
    EXPECT_EQ(AnsiToUtf8("Gr\xFC\xDF"
                         "e \x80"),
              "Gr\u00FC\u00DFe \u20AC");
    EXPECT_EQ(Utf8ToAnsi("\u00C9t\u00E9"), "\xC9t\xE9");
}

TEST_F(CodePageConvertTest, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    EXPECT_EQ(Utf16ToAnsi(u"a\u0416b"), "a?b");
    EXPECT_EQ(Utf16ToAnsi(u"x\U0001F600y"), "x?y");
    EXPECT_EQ(Utf16ToAnsi(std::u16string(u"a") + char16_t(0xD800) + u"b"), "a?b");
    EXPECT_EQ(Utf8ToAnsi("a\xC3("), "a?(");
    EXPECT_EQ(Utf8ToAnsi("\xE2\x82"), "??");
    EXPECT_EQ(Utf8ToAnsi("\xC0\xAF"), "??"); // overlong form
}

TEST_F(CodePageConvertTest, OtherCodePagesConvertThroughTheirOwnTables) {
    Select(1251);
    EXPECT_EQ(AnsiToUtf16("\xC0\xFF"), u"\u0410\u044F");
    EXPECT_EQ(Utf16ToAnsi(u"\u0416\u00E9"), "\xC6?");
    Select(932);
    EXPECT_EQ(AnsiToUtf16("a\x82\xA0"), u"a\u3042");
    EXPECT_EQ(Utf16ToAnsi(u"\u3042z"), "\x82\xA0z");
    EXPECT_EQ(AnsiToUtf8("\x82"), "\uFFFD"); // a cut double-byte character
}

} // namespace
