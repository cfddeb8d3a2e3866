#include "source/ApplicationLayer/AppCompiler/scanner/scanner.h"

#include "platform/os/fuzz_test_util.h"
#include "runtime/base/ident.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Tokens = std::vector<std::pair<int32_t, std::string>>;

Tokens ScanAll(ScannerKind kind, const std::string& text) {
    Tokens tokens;
    ScopedScan scan(kind, text);
    for (int guard = 0; CurrentSymbol() != NoSymbol && guard < 10000; ++guard) {
        tokens.emplace_back(CurrentSymbol(), GetCurrentTokenString());
        GetNextSymbol();
    }
    return tokens;
}

TEST(ScannerTest, MainLexerFollowsTheLongestMatchAndItsRuleOrder) {
    struct Case {
        std::string text;
        Tokens tokens;
    };
    const Case cases[] = {
        {"t#1h30m", {{246, "t#"}, {8, "1h30m"}}},
        {"T#1.5h2m", {{246, "T#"}, {8, "1.5h"}, {8, "2m"}}},
        {"2008-01-31-12:30:00.1234", {{9, "2008-01-31-12:30:00.123"}, {3, "4"}}},
        {"var_input VAR_INPUT", {{5, "var_input"}, {198, "VAR_INPUT"}}},
        {"Batch batch", {{5, "Batch"}, {230, "batch"}}},
        {"_1 a__b _", {{5, "_1"}, {5, "a__b"}, {418, "_"}}},
        {"x\xD0", {{5, "x"}, {418, "\xD0"}}},
        {"'a''b'", {{6, "'a'"}, {6, "'b'"}}},
        {"'open", {{2, "'"}, {5, "open"}}},
        {"1_000 1__0 16#FF 16#G",
         {{3, "1_000"}, {3, "1"}, {5, "__0"}, {3, "16#FF"}, {3, "16"}, {418, "#"}, {5, "G"}}},
        {"1.5e-3 1e5 1.", {{4, "1.5e-3"}, {3, "1"}, {5, "e5"}, {3, "1"}, {14, "."}}},
        {"-1h5ms 5ms", {{8, "-1h5ms"}, {8, "5ms"}}},
        {"01234567-89ab-cdef-0123-456789ABCDEF", {{270, "01234567-89ab-cdef-0123-456789ABCDEF"}}},
        {"a[40] := b, c;",
         {{5, "a"},
          {212, "["},
          {3, "40"},
          {213, "]"},
          {303, ":="},
          {5, "b"},
          {304, ","},
          {5, "c"},
          {306, ";"}}},
        {"IF WHILE by_ref DEFAULT", {{5, "IF"}, {5, "WHILE"}, {220, "by_ref"}, {311, "DEFAULT"}}},
        {"BATCHEQUIPMODULE Unit_ HEADER header",
         {{261, "BATCHEQUIPMODULE"}, {384, "Unit_"}, {407, "HEADER"}, {5, "header"}}},
        {"a (* note *) b (# x (*# y #) #) c",
         {{5, "a"}, {7, "(* note *)"}, {5, "b"}, {7, "(# x (*# y #) #)"}, {5, "c"}}},
        {"a\rb", {{5, "a"}, {418, "\r"}, {5, "b"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScanAll(vMainScanner, c.text), c.tokens) << c.text;
}

TEST(ScannerTest, PropertyLexerReadsAttributeWordsAndNothingElse) {
    EXPECT_EQ(ScanAll(vPOUPropScanner, "retain ColdRetain\tIN_OUT in batch"),
              (Tokens{{217, "retain"}, {218, "ColdRetain"}, {233, "IN_OUT"}, {231, "in"}, {230, "batch"}}));
    // No identifier rule: an unknown word is one unknown symbol per character.
    EXPECT_EQ(
        ScanAll(vPOUPropScanner, "RETAINX Batch"),
        (Tokens{{217, "RETAIN"}, {418, "X"}, {418, "B"}, {418, "a"}, {418, "t"}, {418, "c"}, {418, "h"}}));
}

TEST(ScannerTest, PositionsCountColumnsAndLines) {
    ScopedScan scan(vMainScanner, "ab  cd\r\n\tef");
    int32_t line = 0, start = 0, end = 0;
    uint32_t tabs = 0;
    GetSyntaxErrorPosition(line, start, end, tabs);
    EXPECT_EQ((std::vector<int32_t>{line, start, end}), (std::vector<int32_t>{1, 0, 1}));
    GetNextSymbol();
    GetSyntaxErrorPosition(line, start, end, tabs);
    EXPECT_EQ((std::vector<int32_t>{line, start, end}), (std::vector<int32_t>{1, 4, 5}));
    GetNextSymbol();
    GetSyntaxErrorPosition(line, start, end, tabs);
    EXPECT_EQ((std::vector<int32_t>{line, start, end}), (std::vector<int32_t>{2, 1, 2}));
    EXPECT_EQ(tabs, 1u);
}

TEST(ScannerTest, TheFirstSyntaxErrorOfAParseIsKeptAndEndsTheSymbols) {
    {
        ScopedScan scan(vMainScanner, "a b c");
        GetNextSymbol();
        SyntaxError(39); // a missing integer
        SyntaxError(2);
        GetNextSymbol();
        EXPECT_EQ(CurrentSymbol(), NoSymbol);
        const SyntaxErrorInfo info = GetSyntaxErrorInfo();
        EXPECT_EQ(info.messageNumber, 1134u);
        EXPECT_EQ(info.startColumn, 2);
        EXPECT_EQ(info.text, "Unknown error - unable to read error message file.");
    }
    {
        ScopedScan scan(vMainScanner, "a (* open");
        GetNextSymbol();
        EXPECT_EQ(CurrentSymbol(), NoSymbol);
        const SyntaxErrorInfo info = GetSyntaxErrorInfo();
        EXPECT_EQ(info.messageNumber, 1117u);
        EXPECT_EQ(info.text, "Unexpected end of input");
    }
    ClearSyntaxError();
    EXPECT_EQ(GetSyntaxErrorInfo().messageNumber, 0u);
}

TEST(ScannerTest, SwitchingScannersContinuesTheText) {
    ScopedScan scan(vMainScanner, "name RETAIN x");
    EXPECT_EQ(CurrentSymbol(), kSymIdentifier);
    SetScanner(vPOUPropScanner);
    GetNextSymbol();
    EXPECT_EQ(CurrentSymbol(), kSymRetain);
    SetScanner(vMainScanner);
    GetNextSymbol();
    EXPECT_EQ(GetCurrentTokenString(), "x");
}

TEST(ScannerTest, SymbolVocabulary) {
    EXPECT_EQ(LookupSymbol("end_var"), 182);
    EXPECT_EQ(LookupSymbol("TRUE"), kSymTrue);
    EXPECT_EQ(LookupSymbol("motor"), NoSymbol);
    EXPECT_EQ(TokenTextOf(279), "coldretain ");
    EXPECT_EQ(TokenTextOf(231), "");
    std::string canonical;
    EXPECT_TRUE(IsTypeName("Date_And_Time", &canonical));
    EXPECT_EQ(canonical, "DATE_AND_TIME");
    EXPECT_TRUE(IsWordOperator("xor"));
    EXPECT_FALSE(IsWordOperator("IF"));
    EXPECT_EQ(SyntaxErrorMessageNumber(535), 1323u);
    EXPECT_EQ(SyntaxErrorMessageNumber(536), 0u);
    char ident[32];
    TextToIdent(ident, "BY");
    EXPECT_EQ(LookupSymbolIdent(ident), 52);
}

TEST(ScannerTest, TokenValues) {
    ScopedScan scan(vMainScanner, "'abc' 16#7FFF_FFFF 99999999999 2.5 on");
    std::string text;
    GetSymbolValueText(text);
    EXPECT_EQ(text, "abc");
    GetNextSymbol();
    EXPECT_EQ(GetCurrentTokenInteger(), 0x7FFFFFFF);
    GetNextSymbol();
    EXPECT_EQ(GetCurrentTokenInteger(), 2147483647);
    GetNextSymbol();
    EXPECT_DOUBLE_EQ(GetCurrentTokenReal(), 2.5);
    GetNextSymbol();
    bool value = false, ok = false;
    GetCurrentTokenBool(value, ok); // "on" is a keyword here, not an identifier
    EXPECT_FALSE(ok);
}

TEST(ScannerTest, FuzzedTextsAlwaysEndAndConsumeEverything) {
    platform::os::testing::MutationFuzzer fuzzer({"a[40] := 'x' (* c *) 16#FF 1h2m3s",
                                                  "RETAIN by_ref IN_OUT batch",
                                                  "2008-01-31-12:30:00.1 T#-5ms", "(# (*# #) #) ' \r\n\t _1"},
                                                 {"(*", "*)", "(#", "#)", "'", "16#", "T#", "e-", "\r\n"});
    fuzzer.Run([](std::string_view view) {
        const std::string input(view);
        for (ScannerKind kind : {vMainScanner, vPOUPropScanner}) {
            const Tokens tokens = ScanAll(kind, input);
            size_t characters = 0;
            for (const auto& token : tokens) {
                ASSERT_FALSE(token.second.empty());
                characters += token.second.size();
            }
            ASSERT_LE(characters, input.size());
        }
    });
}

} // namespace
