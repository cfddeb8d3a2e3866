#include "source/ApplicationLayer/AppCompiler/scanner/code_text_writer.h"

#include "platform/os/temp_dir_test_util.h"
#include "source/ApplicationLayer/AppCompiler/scanner/parse_helpers.h"
#include "source/ApplicationLayer/AppCompiler/scanner/scanner.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// Writes through the writer into a file of its own and gives the file's text back.
class CodeTextFile {
public:
    CodeTextFile() {
        SetIndentationOn(true);
        SetOneItemPerLine(true);
        EXPECT_EQ(OpenTextFileOutput(CString(path_.c_str())), 1);
    }
    std::string Close() {
        CloseTextFileOutput();
        std::ifstream in(path_, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    platform::os::testing::TempDir folder_{"code_text_writer"};
    std::string path_ = folder_.path() + "/out.txt";
};

TEST(CodeTextWriter, BlocksIndentTheirItemsAndPiecesWrapWhole) {
    CodeTextFile file;
    PutText("Header");
    PutBlockBegin();
    PutSeparator();
    PutText("FileName");
    PutBlank();
    PutStringLiteral("it's");
    PutBlockEnd();
    PutSeparator();
    PutText("Next                            ");
    EXPECT_EQ(file.Close(), "Header ( \r\n   FileName 'its' )\r\nNext\r\n");
}

// At column 75 of 80 a 5-character name still fits, a 6-character one starts a new line.
TEST(CodeTextWriter, APieceThatPassesTheWidthStartsANewLine) {
    CodeTextFile file;
    const std::string filler(74, 'a');
    for (const char* name : {"bcdef", "bcdefg"}) {
        PutText(filler.substr(0, 32).c_str());
        PutText(filler.substr(32, 32).c_str());
        PutText(filler.substr(64).c_str());
        ASSERT_EQ(GetOutputColumn(), 75);
        PutText(name);
        NewOutputLine();
    }
    EXPECT_EQ(file.Close(), filler + "bcdef\r\n" + filler + "\r\nbcdefg\r\n\r\n");
}

TEST(CodeTextWriter, ALongLiteralIsCutToEndAtColumn140) {
    CodeTextFile file;
    SetLineWidth(1500);
    PutText("ten_chars_");
    ASSERT_EQ(GetOutputColumn(), 11);
    PutStringLiteral(CString(std::string(200, 'x').c_str()));
    EXPECT_EQ(GetOutputColumn(), 141);
    EXPECT_EQ(file.Close(), "ten_chars_'" + std::string(128, 'x') + "'\r\n");
    EXPECT_EQ(MakeStringLiteral("a'b'c"), "'abc'");
}

TEST(CodeTextWriter, AFileThatCannotBeOpenedGetsNothing) {
    EXPECT_EQ(OpenTextFileOutput("/nonexistent-folder/x/out.txt"), kCodeTextOpenFailed);
    PutText("lost");
    CloseTextFileOutput();
}

// Skipping one item leaves the symbol after it; a block close stays for the caller.
TEST(CodeTextWriter, SkippingAnItemPassesWholeBlocks) {
    struct Case {
        const char* text;
        int32_t symbolAfter;
        const char* tokenAfter;
    };
    const Case cases[] = {
        {"= = -5 x", kSymIdentifier, "x"},
        {"(1, (2, 3)) y", kSymIdentifier, "y"},
        {"Header ( a 'b' ( c ) ) z", kSymLeftParen, "("},
        {") z", kSymRightParen, ")"},
        {"((((( a", NoSymbol, ""},
    };
    for (const Case& c : cases) {
        ScopedScan scan(vMainScanner, c.text);
        SkipLeadingSymbols();
        EXPECT_EQ(CurrentSymbol(), c.symbolAfter) << c.text;
        if (c.symbolAfter != NoSymbol) {
            EXPECT_EQ(GetCurrentTokenString(), c.tokenAfter) << c.text;
        }
    }
}

} // namespace
