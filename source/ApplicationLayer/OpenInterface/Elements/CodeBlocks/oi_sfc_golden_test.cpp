#include "source/ApplicationLayer/OpenInterface/Elements/CodeBlocks/oi_sfc_reader.h"

#include "platform/xml/xml.h"
#include "runtime/base/ident.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/DataLayer/AppObjects/POU/SFC/sequence.h"
#include "source/DataLayer/AppObjects/POU/SFC/sfc_xml.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string ModelGoldenDocument(const char* name) {
    std::ifstream in(std::string(TAVRIN_POU_TESTDATA_DIR) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string ReadAndWriteAgain(const std::string& text) {
    platform::xml::Document document;
    document.SetValidateOnParse(false);
    document.SetPreserveWhiteSpace(true);
    EXPECT_TRUE(document.LoadXml(text)) << document.LastError().reason;
    char blank[kIdentLength];
    TextToIdent(blank, "");
    SeqBlock chart(blank);
    ReadSFCCodeBlock(document.DocumentElement(), chart);
    XMLTextWriter writer;
    writer.StartDocument();
    SeqGetXMLVisitor visitor(writer);
    chart.Accept(visitor);
    EXPECT_TRUE(visitor.Proceed());
    return writer.GetText();
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The document the model writes for a chart, read by the open interface's reader and written again,
// keeps every element, name, condition, action and switch. Two changes are the reader's on purpose:
// code lines end in CR LF as the editors keep them, and an unnamed subsequence gets the chart's first
// free name. A second round changes nothing more.
TEST(OISFCGoldenReadBack, TheModelsChartDocumentReadsBackToItself) {
    const std::string golden = ModelGoldenDocument("sfc_code_block.xml");
    ASSERT_NE(golden.find("<SFCSubSequence><SFCStep Name=\"S7\""), std::string::npos);
    const std::string once = ReadAndWriteAgain(golden);
    std::string expected = Replaced(golden, "\r\n", "\n");
    expected = Replaced(expected, "\n", "\r\n");
    expected = Replaced(expected, "<SFCSubSequence><SFCStep Name=\"S7\"",
                        "<SFCSubSequence SubSeqName=\"Subsequence1\"><SFCStep Name=\"S7\"");
    EXPECT_EQ(once, expected);
    EXPECT_EQ(ReadAndWriteAgain(once), once);
}

} // namespace
