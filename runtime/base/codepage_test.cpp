#include "runtime/base/codepage.h"

#include "runtime/base/codepage_language.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Every test leaves the Western tables behind, as start-up on a default machine does.
class CodePageTest : public testing::Test {
protected:
    void TearDown() override { Select(1252); }

    static std::string Select(uint32_t codePage) {
        testing::internal::CaptureStdout();
        InitCodePage(codePage);
        return testing::internal::GetCapturedStdout();
    }
};

TEST_F(CodePageTest, InitLogsCodePageAndCharacterSet) {
    struct Case {
        uint32_t codePage;
        const char* line;
        uint32_t number;
    };
    const Case cases[] = {
        {1252, "CodePage: 1252, Character set: ANSI - Western/Latin I", 1},
        {1251, "CodePage: 1251, Character set: ANSI - Cyrillic", 3},
        {950, "CodePage: 950, Character set: ANSI/OEM - Traditional Chinese (Taiwan, Hong Kong SAR, PRC)",
         11},
        {1361, "CodePage: 1361, Character set: ANSI/OEM - Korean (Johab)", 15},
        {437, "CodePage: 437, Character set: Unsupported character set", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Select(c.codePage), std::string("I 1980-01-01 00:00:00.000 ") + c.line + "\n");
        uint32_t number = 0;
        GetCharacterSetNumber(&number);
        EXPECT_EQ(number, c.number) << c.codePage;
    }
}

TEST_F(CodePageTest, InitSetsPi) {
    Select(1252);
    EXPECT_DOUBLE_EQ(gPi, 3.14159265358979323846);
    EXPECT_EQ(gTwoPi, gPi + gPi);
}

TEST_F(CodePageTest, LowerHalfIsTheSameForEverySet) {
    for (uint32_t codePage : {1252u, 1253u, 932u}) {
        Select(codePage);
        for (int c = 0; c < 128; ++c) {
            const bool upper = c >= 'A' && c <= 'Z';
            const bool lower = c >= 'a' && c <= 'z';
            const bool digit = c >= '0' && c <= '9';
            const bool punct = c > 0x20 && c < 0x7F && !upper && !lower && !digit;
            EXPECT_EQ(CharClass(static_cast<uint8_t>(c)),
                      (upper ? kCharUpper : 0) | (lower ? kCharLower : 0) | (digit ? kCharDigit : 0) |
                          (punct ? kCharPunct : 0) | (c >= 0x20 && c < 0x7F ? kCharPrintable : 0))
                << codePage << " " << c;
            EXPECT_EQ(ToUpperChar(static_cast<uint8_t>(c)), lower ? c - 32 : c);
            EXPECT_EQ(ToLowerChar(static_cast<uint8_t>(c)), upper ? c + 32 : c);
        }
    }
}

TEST_F(CodePageTest, CaseMappingOfTheUpperHalf) {
    struct Case {
        uint32_t codePage;
        uint8_t code, upper, lower;
    };
    const Case cases[] = {
        {1252, 0xE9, 0xC9, 0xE9}, {1252, 0xFF, 0x9F, 0xFF}, {1252, 0xDF, 0xDF, 0xDF},
        {1252, 0x8A, 0x8A, 0x9A}, {1252, 0xD7, 0xD7, 0xD7}, {1252, 0xB5, 0xB5, 0xB5},
        {1254, 0xFF, 0x9F, 0xFF}, {1250, 0xA5, 0xA5, 0xB9}, {1250, 0xB9, 0xA5, 0xB9},
        {1250, 0xBC, 0xBC, 0xBE}, {1250, 0xFF, 0xFF, 0xFF}, {1251, 0x80, 0x80, 0x90},
        {1251, 0x83, 0x81, 0x83}, {1251, 0xDF, 0xDF, 0xFF}, {1251, 0xA3, 0xA3, 0xBC},
        {1253, 0xF2, 0xD3, 0xF2}, {1253, 0xC0, 0xDA, 0xC0}, {1253, 0xA2, 0xA2, 0xDC},
        {1253, 0xD2, 0xD2, 0xD2}, {1257, 0xBF, 0xAF, 0xBF}, {1257, 0xFF, 0xFF, 0xFF},
        {437, 0xE9, 0xC9, 0xE9},
    };
    for (const Case& c : cases) {
        Select(c.codePage);
        EXPECT_EQ(ToUpperChar(c.code), c.upper) << c.codePage << " " << int(c.code);
        EXPECT_EQ(ToLowerChar(c.code), c.lower) << c.codePage << " " << int(c.code);
    }
}

TEST_F(CodePageTest, ClassesOfTheUpperHalf) {
    struct Case {
        uint32_t codePage;
        uint8_t code;
        bool letter, alphaNum, printable;
    };
    const Case cases[] = {
        {1252, 0xA0, false, false, true},  {1252, 0x81, false, false, false},
        {1252, 0xD7, false, false, true},  {1252, 0xDF, true, true, true},
        {1252, 0x9F, true, true, true},    {1250, 0xFF, false, false, true},
        {1251, 0xA0, false, false, true},  {1251, 0x98, false, false, false},
        {1253, 0xD2, false, false, false}, {1253, 0xC0, true, true, true},
        {1257, 0xA5, false, false, false}, {1255, 0xA0, false, false, false},
    };
    for (const Case& c : cases) {
        Select(c.codePage);
        EXPECT_EQ(IsLetterChar(c.code), c.letter) << c.codePage << " " << int(c.code);
        EXPECT_EQ(IsAlphaNumChar(c.code), c.alphaNum) << c.codePage << " " << int(c.code);
        EXPECT_EQ(IsPrintableChar(c.code), c.printable) << c.codePage << " " << int(c.code);
        EXPECT_FALSE(IsDigitChar(c.code));
    }
}

// Outside the listed exceptions every letter of the Western and Central European sets has a partner
// that maps back to it; a slip in the exception tables breaks one of these pairs.
TEST_F(CodePageTest, LettersAndTheirPartnersMapBack) {
    for (uint32_t codePage : {1252u, 1250u, 1251u, 1257u}) {
        Select(codePage);
        for (int c = 0x80; c < 0x100; ++c) {
            const auto code = static_cast<uint8_t>(c);
            if (code == 0xDF && codePage != 1251)
                continue; // the sharp s is its own partner in both directions
            if (CharClass(code) & kCharUpper) {
                EXPECT_EQ(ToUpperChar(ToLowerChar(code)), code) << codePage << " " << c;
            }
            if (CharClass(code) & kCharLower) {
                EXPECT_EQ(ToLowerChar(ToUpperChar(code)), code) << codePage << " " << c;
            }
            if (!IsLetterChar(code)) {
                EXPECT_EQ(ToUpperChar(code), code) << codePage << " " << c;
                EXPECT_EQ(ToLowerChar(code), code) << codePage << " " << c;
            }
        }
    }
}

TEST_F(CodePageTest, DoubleByteSetsHaveNoClassesAbove127) {
    for (uint32_t codePage : {874u, 932u, 936u, 949u, 950u, 1255u, 1256u, 1258u, 1361u}) {
        Select(codePage);
        for (int c = 0x80; c < 0x100; ++c) {
            const auto code = static_cast<uint8_t>(c);
            EXPECT_EQ(CharClass(code), 0) << codePage << " " << c;
            EXPECT_EQ(ToUpperChar(code), code);
            EXPECT_EQ(ToLowerChar(code), code);
        }
    }
}

TEST_F(CodePageTest, SystemCodePageFollowsTheLocaleCharacterSet) {
    const char* saved = std::getenv("LC_ALL");
    std::string savedValue = saved ? saved : "";
    setenv("LC_ALL", "C.UTF-8", 1);
    EXPECT_EQ(SystemAnsiCodePage(), 1252u);
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(SystemAnsiCodePage(), 1252u);
    if (saved)
        setenv("LC_ALL", savedValue.c_str(), 1);
    else
        unsetenv("LC_ALL");
}

class LanguageTest : public testing::Test {
protected:
    void TearDown() override { SetSystemLanguage("enu"); }
};

TEST_F(LanguageTest, AbbreviationSelectsTheLanguageIgnoringCase) {
    EXPECT_EQ(GetSystemLanguageId(), 0x0409);
    SetSystemLanguage("DEU");
    EXPECT_EQ(GetSystemLanguageId(), 0x0407);
    SetSystemLanguage("sve");
    EXPECT_EQ(GetSystemLanguageId(), 0x041D);
    SetSystemLanguage("ENU");
    EXPECT_EQ(GetSystemLanguageId(), 0x0409);
    SetSystemLanguage("enu");
    EXPECT_EQ(GetSystemLanguageId(), 0x0409);
}

TEST_F(LanguageTest, IdentifiersGiveTheirAbbreviation) {
    EXPECT_STREQ(GetLanguageAbbreviation(0x0409), "ENU");
    EXPECT_STREQ(GetLanguageAbbreviation(0x0C07), "DEA");
    EXPECT_EQ(GetLanguageAbbreviation(0x0000), nullptr);
    EXPECT_EQ(GetLanguageAbbreviation(0x0417), nullptr);
    SetSystemLanguage(GetLanguageAbbreviation(0x041D));
    EXPECT_EQ(GetSystemLanguageId(), 0x041D);
}

TEST_F(LanguageTest, UnknownAbbreviationKeepsTheLanguage) {
    SetSystemLanguage("xyz");
    EXPECT_EQ(GetSystemLanguageId(), 0x0409);
    SetSystemLanguage("jpn");
    SetSystemLanguage("");
    SetSystemLanguage("jp");
    EXPECT_EQ(GetSystemLanguageId(), 0x0411);
}

TEST_F(LanguageTest, MultiByteLanguages) {
    EXPECT_TRUE(IsMultiByteLanguage(0x0411));
    EXPECT_TRUE(IsMultiByteLanguage(0x0804));
    EXPECT_TRUE(IsMultiByteLanguage(0x0404));
    EXPECT_TRUE(IsMultiByteLanguage(0x0412));
    EXPECT_FALSE(IsMultiByteLanguage(0x0409));
    EXPECT_FALSE(IsMultiByteLanguage(0x0419));
    EXPECT_FALSE(IsMultiByteLanguage(0x0000));
    EXPECT_FALSE(IsMultiByteLanguage(0x7FFF));
}

TEST(CLocaleTest, OneLocaleParsesAPointDecimal) {
    locale_t c = GetCLocale();
    ASSERT_NE(c, static_cast<locale_t>(0));
    EXPECT_EQ(GetCLocale(), c);
    EXPECT_EQ(strtod_l("2.5", nullptr, c), 2.5);
}

} // namespace
