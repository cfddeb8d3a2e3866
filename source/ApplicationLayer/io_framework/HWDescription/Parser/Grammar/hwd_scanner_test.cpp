#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser.h"

#include "runtime/base/guid.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser_test_support.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_description_test_support.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace hwd_test;

// A token as the scanner hands it over. A lexical error stops the reporting of the parse, so only the
// first one of a text shows, as the token {-1, "!"} where it was met.
struct Token {
    int32_t symbol;
    std::string text;
    bool operator==(const Token&) const = default;
};

void PrintTo(const Token& t, std::ostream* os) {
    *os << "{" << t.symbol << ", \"" << t.text << "\"}";
}

const Token kLexicalError{-1, "!"};

class HWDScannerTest : public testing::Test {
protected:
    static void SetUpTestSuite() { InitModules(); }
    void SetUp() override { parser.SetMessageBucket(BucketCapture::Bucket()); }

    std::vector<Token> Scan(const std::string& text, bool strict = false) {
        parser.LoadText(text, strict);
        std::vector<Token> tokens;
        for (int guard = 0; guard < 10000; ++guard) {
            bool before = parser.HasErrors();
            int32_t symbol = parser.Get(buffer);
            if (!before && parser.HasErrors() && !bucket.Messages().empty() &&
                bucket.Messages().back().second.find("Lexical Error") != std::string::npos)
                tokens.push_back(kLexicalError);
            if (symbol == EOFSym)
                break;
            tokens.push_back({symbol, buffer});
        }
        return tokens;
    }

    // The current token's value: the text is loaded and its first symbol read.
    void First(const std::string& text, bool strict = false) {
        parser.LoadText(text, strict);
        parser.Advance();
    }

    BucketCapture bucket;
    HWDParser parser;
    char buffer[kHWDMaxTokenLength + 1];
};

TEST_F(HWDScannerTest, EveryKeywordInAnyLetterCaseIsItsSymbol) {
    for (int32_t symbol = 0; symbol < kHWDKeywordCount; ++symbol) {
        std::string lower = HWDKeywordText(symbol);
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::vector<Token> expected = {{symbol, lower}, {symbol, HWDKeywordText(symbol)}};
        ASSERT_EQ(Scan(lower + " " + HWDKeywordText(symbol)), expected) << HWDKeywordText(symbol);
    }
}

TEST_F(HWDScannerTest, SymbolsWithTwoSpellingsAcceptBoth) {
    const std::pair<const char*, int32_t> cases[] = {
        {"SER317SYSTEMTYPE", 54}, {"ser325systemtype", 54}, {"CIGINTERFACE", 148},  {"QCGInterface", 148},
        {"CIGIO", 159},           {"qcgio", 159},           {"CIGIOCONNDATA", 370}, {"QCGIOCONNDATA", 370},
        {"CIGIODATA", 371},       {"QCGIODATA", 371},
    };
    for (const auto& [text, symbol] : cases)
        EXPECT_EQ(Scan(text), (std::vector<Token>{{symbol, text}})) << text;
}

TEST_F(HWDScannerTest, TokensAreTheLongestMatch) {
    struct Case {
        std::string text;
        std::vector<Token> tokens;
    };
    const Case cases[] = {
        {"end End END", {{ENDSym, "end"}, {ENDSym, "End"}, {ENDSym, "END"}}},
        {"ENDX HWUNITINFOX", {{IdentSym, "ENDX"}, {IdentSym, "HWUNITINFOX"}}},
        {"_A", {kLexicalError, {IdentSym, "A"}}},
        {"a_1_ Z9", {{IdentSym, "a_1_"}, {IdentSym, "Z9"}}},
        {"16#ff 2#101 8#17 007", {{IntSym, "16#ff"}, {IntSym, "2#101"}, {IntSym, "8#17"}, {IntSym, "007"}}},
        {"16#", {{IntSym, "16"}, kLexicalError}},
        {"16#G", {{IntSym, "16"}, kLexicalError, {IdentSym, "G"}}},
        {"12#3", {{IntSym, "12"}, kLexicalError, {IntSym, "3"}}},
        {"2#102", {{IntSym, "2#10"}, {IntSym, "2"}}},
        {"-5", {{IntSym, "-5"}}},
        {"- 5", {kLexicalError, {IntSym, "5"}}},
        {"-16#10", {{IntSym, "-16"}, kLexicalError, {IntSym, "10"}}},
        {"-1.5E-3 1.5e3 2.25E+2", {{RealSym, "-1.5E-3"}, {RealSym, "1.5e3"}, {RealSym, "2.25E+2"}}},
        {"1.5E", {{RealSym, "1.5"}, {IdentSym, "E"}}},
        {"1E5", {{IntSym, "1"}, {IdentSym, "E5"}}},
        {"1. ", {{IntSym, "1"}, kLexicalError}},
        {".5", {kLexicalError, {IntSym, "5"}}},
        {"1..5", {{IntSym, "1"}, {RangeSym, ".."}, {IntSym, "5"}}},
        {"\"\" \"a b (* c *)\"", {{StringSym, "\"\""}, {StringSym, "\"a b (* c *)\""}}},
        {"\"a\tb\"", {kLexicalError, {IdentSym, "a"}, {IdentSym, "b"}}},
        {"\"open", {kLexicalError, {IdentSym, "open"}}},
        {"{01234567-89ab-CDEF-0123-456789abcdef}", {{GUIDSym, "{01234567-89ab-CDEF-0123-456789abcdef}"}}},
        {"{01234567-89ab-cdef-0123-456789abcdef 01234567-89ab-cdef-0123-456789abcdef}",
         {{GUIDSym, "{01234567-89ab-cdef-0123-456789abcdef"},
          {GUIDSym, "01234567-89ab-cdef-0123-456789abcdef}"}}},
        {"abcdef01-89ab-cdef-0123-456789abcdef", {{GUIDSym, "abcdef01-89ab-cdef-0123-456789abcdef"}}},
        {"abcdefab-xyz", {{IdentSym, "abcdefab"}, kLexicalError, {IdentSym, "xyz"}}},
        {"(**)\nEND (* a *) (* b *)", {{ENDSym, "END"}}},
        {"(*)", {kLexicalError}},
        {"(* open\nEND", {kLexicalError, {IdentSym, "open"}, {ENDSym, "END"}}},
        {"END\x0E"
         "END",
         {{ENDSym, "END"}, {ENDSym, "END"}}},
        {"END\x0F"
         "END",
         {{ENDSym, "END"}}},
        {"END\rEND", {{ENDSym, "END"}, kLexicalError, {ENDSym, "END"}}},
        {"END\xC4"
         "END",
         {{ENDSym, "END"}, kLexicalError, {ENDSym, "END"}}},
        {"! # * +", {kLexicalError}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Scan(c.text), c.tokens) << c.text;
}

TEST_F(HWDScannerTest, TheEndOfTheTextIsReturnedAgainAndAgain) {
    parser.LoadText("END", false);
    EXPECT_EQ(parser.Get(buffer), ENDSym);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(parser.Get(buffer), EOFSym);
        EXPECT_STREQ(buffer, "");
    }
}

TEST_F(HWDScannerTest, ALexicalErrorStopsTheReportingAndFailsTheParse) {
    Scan("END\tEND\tEND");
    EXPECT_TRUE(parser.HasErrors());
    EXPECT_FALSE(parser.Running());
    ASSERT_EQ(bucket.Messages().size(), 1u);
    EXPECT_EQ(bucket.Messages()[0],
              (std::pair<int32_t, std::string>{5, "Error in input file at line 1: Lexical Error"}));
}

TEST_F(HWDScannerTest, CommentsBetweenCommentsMayOnlyBeBlank) {
    Scan("(* a *)   (* b *) END", true);
    EXPECT_TRUE(bucket.Messages().empty());

    // The text between the comments is no token: it belongs to the one illegal comment.
    EXPECT_EQ(Scan("(* a *) X (* b *) END"), (std::vector<Token>{{ENDSym, "END"}}));
    EXPECT_EQ(bucket.Texts(), std::vector<std::string>{
                                  "Warning in input file at line 1: Illegal comment: \"(* a *) X (* b *)\""});
    EXPECT_TRUE(parser.Running());

    bucket.Clear();
    Scan("(* a *) X (* b *) END", true);
    EXPECT_EQ(bucket.Texts(), std::vector<std::string>{
                                  "Error in input file at line 1: Illegal comment: \"(* a *) X (* b *)\""});
    EXPECT_FALSE(parser.Running());
}

TEST_F(HWDScannerTest, TokensOfMoreThan1499CharactersAreCut) {
    std::string name(1499, 'A');
    EXPECT_EQ(Scan(name), (std::vector<Token>{{IdentSym, name}}));
    EXPECT_TRUE(bucket.Messages().empty());

    std::vector<Token> tokens = Scan(name + "B END");
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[0], (Token{IdentSym, name}));
    EXPECT_EQ(tokens[1].symbol, ENDSym);
    EXPECT_EQ(bucket.Texts(),
              std::vector<std::string>{"Error in input file at line 1: Too long symbol  -  ending at :"});

    // A string of 1500 characters with its quotes.
    bucket.Clear();
    EXPECT_EQ(Scan("\"" + std::string(1497, 'x') + "\"")[0].symbol, StringSym);
    EXPECT_TRUE(bucket.Messages().empty());
    EXPECT_EQ(Scan("\"" + std::string(1498, 'x') + "\"")[0].symbol, StringSym);
    EXPECT_EQ(bucket.Messages().size(), 1u);

    // Even blanks: a run of 1500 is one token, and too long.
    bucket.Clear();
    EXPECT_EQ(Scan(std::string(1500, '\n') + "END"), (std::vector<Token>{{ENDSym, "END"}}));
    EXPECT_EQ(bucket.Messages().size(), 1u);
}

TEST_F(HWDScannerTest, LinesEndingInBlankUnderscoreGoOnInTheNext) {
    EXPECT_EQ(Scan("\"ab _\ncd\" END"), (std::vector<Token>{{StringSym, "\"ab  cd\""}, {ENDSym, "END"}}));
    // Line numbers are those of the text as written.
    parser.LoadText("END _\nEND _\n\n\tEND", false);
    for (int i = 0; i < 3; ++i)
        parser.Get(buffer);
    EXPECT_EQ(bucket.Texts(), std::vector<std::string>{"Error in input file at line 4: Lexical Error"});
}

TEST_F(HWDScannerTest, LineNumbersCountLineFeedsBeforeTheToken) {
    parser.LoadText("END\n\nEND\x0E"
                    "END\n",
                    false);
    EXPECT_EQ(parser.GetLineNumber(), 1);
    parser.Get(buffer);
    EXPECT_EQ(parser.GetLineNumber(), 1);
    parser.Get(buffer);
    EXPECT_EQ(parser.GetLineNumber(), 3);
    // 0x0E separates tokens like a line feed but is no line feed of the text.
    parser.Get(buffer);
    EXPECT_EQ(parser.GetLineNumber(), 3);
    parser.Get(buffer);
    EXPECT_EQ(parser.GetLineNumber(), 4);
}

// ---- Values ----

TEST_F(HWDScannerTest, IntegersConvertInTheirBase) {
    const std::pair<const char*, int32_t> longs[] = {
        {"0", 0},
        {"-17", -17},
        {"2147483647", 2147483647},
        {"16#7FFFFFFF", 2147483647},
        {"16#ff", 255},
        {"2#101", 5},
        {"8#17", 15},
        {"-2147483648", -2147483647 - 1},
    };
    for (const auto& [text, value] : longs) {
        First(text);
        EXPECT_EQ(parser.hw_GetLong(), value) << text;
    }
    EXPECT_TRUE(bucket.Messages().empty());

    First("16#ff");
    EXPECT_EQ(parser.GetIntBase(), 16);
    First("8#1");
    EXPECT_EQ(parser.GetIntBase(), 8);
    First("2#1");
    EXPECT_EQ(parser.GetIntBase(), 2);
    First("21");
    EXPECT_EQ(parser.GetIntBase(), 10);
    First("16#FFFFFFFF");
    EXPECT_EQ(parser.hw_GetULong(), 0xFFFFFFFFu);
    EXPECT_TRUE(bucket.Messages().empty());
}

TEST_F(HWDScannerTest, NumbersOutOfRangeWarnAndAreClampedOrCut) {
    struct Case {
        const char* text;
        int reader; // 0 long, 1 unsigned long, 2 unsigned short, 3 unsigned char
        uint32_t value;
        const char* message;
    };
    const Case cases[] = {
        {"2147483648", 0, 2147483647u, "hw_GetLong(): Over- / UnderFlow"},
        {"-2147483649", 0, 0x80000000u, "hw_GetLong(): Over- / UnderFlow"},
        {"16#100000000", 0, 2147483647u, "hw_GetLong(): Over- / UnderFlow"},
        {"-1", 1, 4294967295u, "hw_GetULong(): Negative value"},
        {"4294967296", 1, 4294967295u, "hw_GetULong(): Overflow"},
        {"99999999999999999999999", 1, 4294967295u, "hw_GetULong(): Overflow"},
        {"70000", 2, 4464, "HWDParser::hw_GetUShort(): Overflow"},
        {"300", 3, 44, "HWDParser::hw_GetUChar(): Overflow"},
    };
    for (const Case& c : cases) {
        bucket.Clear();
        First(c.text);
        uint32_t value = 0;
        switch (c.reader) {
        case 0:
            value = static_cast<uint32_t>(parser.hw_GetLong());
            break;
        case 1:
            value = parser.hw_GetULong();
            break;
        case 2:
            value = parser.hw_GetUShort();
            break;
        default:
            value = parser.hw_GetUChar();
            break;
        }
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(bucket.Texts(),
                  std::vector<std::string>{std::string("Warning in input file at line 1: ") + c.message})
            << c.text;
        EXPECT_TRUE(parser.Running());
    }
    // In a strict parse the same is an error that stops it.
    bucket.Clear();
    First("70000", true);
    EXPECT_EQ(parser.hw_GetUShort(), 4464);
    EXPECT_FALSE(parser.Running());
    EXPECT_TRUE(parser.HasErrors());
}

TEST_F(HWDScannerTest, RealsAreSinglePrecision) {
    First("-1.5E-3");
    EXPECT_FLOAT_EQ(parser.hw_GetReal(), -1.5e-3f);
    First("3.4028234E38");
    EXPECT_FLOAT_EQ(parser.hw_GetReal(), std::numeric_limits<float>::max());
    EXPECT_TRUE(bucket.Messages().empty());
    for (const char* text : {"1.0E39", "-1.0E39", "1.0E-400"}) {
        bucket.Clear();
        First(text);
        float value = parser.hw_GetReal();
        EXPECT_FALSE(std::isnan(value));
        EXPECT_EQ(
            bucket.Texts(),
            std::vector<std::string>{"Warning in input file at line 1: hw_GetReal(): Over- / UnderFlow"})
            << text;
    }
}

TEST_F(HWDScannerTest, StringsAndGUIDsLoseTheirMarks) {
    char text[kHWDMaxTokenLength + 1];
    First("\"a (* b *) c\"");
    parser.GetString(text);
    EXPECT_STREQ(text, "a (* b *) c");
    First("\"\"");
    parser.GetString(text);
    EXPECT_STREQ(text, "");
    First("Chan_1");
    char cut[5];
    parser.GetTokenText(cut, sizeof cut);
    EXPECT_STREQ(cut, "Chan");

    GUID expected{};
    ASSERT_TRUE(GuidFromString("01234567-89ab-cdef-0123-456789abcdef", &expected));
    for (const char* form :
         {"{01234567-89AB-CDEF-0123-456789ABCDEF}", "01234567-89ab-cdef-0123-456789abcdef}",
          "{01234567-89ab-cdef-0123-456789abcdef"}) {
        First(form);
        ASSERT_EQ(parser.Symbol(), GUIDSym);
        GUID guid{};
        parser.GetGUID(guid);
        EXPECT_EQ(guid, expected) << form;
    }
}

TEST_F(HWDScannerTest, IdentifiersBeginWithALetter) {
    EXPECT_TRUE(HWDParser::IsIdentifier("a"));
    EXPECT_TRUE(HWDParser::IsIdentifier("Chan_1"));
    EXPECT_FALSE(HWDParser::IsIdentifier(""));
    EXPECT_FALSE(HWDParser::IsIdentifier("1a"));
    EXPECT_FALSE(HWDParser::IsIdentifier("_a"));
    EXPECT_FALSE(HWDParser::IsIdentifier("a-b"));
    EXPECT_FALSE(HWDParser::IsIdentifier("a b"));
}

TEST_F(HWDScannerTest, SymbolSetsHoldTheirMembers) {
    const std::tuple<int32_t, int32_t, bool> cases[] = {
        {AUTOATTACHSym, kSetAttributes, true},
        {HWCONFIGSym, kSetAttributes, false},
        {CPUUNITSym, kSetAttributes, true},
        {SAFETYIOSym, kSetAttributes, true},
        {NOACTIONSym, kSetDiagActions, true},
        {NOACTIONSym, kSetDiagStatusActions, false},
        {UNITBPRIMARYSym, kSetDiagStatusActions, true},
        {EXTENDEDSTATUS22Sym, kSetDeviceSpecific, true},
        {EASym, kSetDeviceSpecific, false},
        {SYNCRONIZEDATAEXCHANGESym, kSetSynchronize, true},
        {EOFSym, kSetAttributes, false},
        {ENDSym, 0, false},
        {ENDSym, 31, false},
    };
    for (const auto& [symbol, set, member] : cases)
        EXPECT_EQ(parser.InSet(symbol, set), member) << symbol << " in " << set;
}

} // namespace
