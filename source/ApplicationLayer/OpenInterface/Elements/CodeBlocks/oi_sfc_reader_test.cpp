#include "source/ApplicationLayer/OpenInterface/Elements/CodeBlocks/oi_sfc_reader.h"

#include "platform/os/fuzz_test_util.h"
#include "platform/xml/xml.h"
#include "runtime/base/ident.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/OpenInterface/oi_test_support.h"
#include "source/DataLayer/AppObjects/POU/CodeBlocks/code_block.h"
#include "source/DataLayer/AppObjects/POU/SFC/sequence.h"
#include "source/DataLayer/AppObjects/POU/SFC/sfc_xml.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace {

using oitest::Id;

// Every element of the vocabulary, with the schema's defaults left out where it allows.
constexpr char kChartInput[] = R"(<?xml version="1.0"?>
<SFCCodeBlock xmlns="TavOpenIFSchema3_0" Name="Batch" StepElapsedTime="true" SFCViewerAspect="1">
  <SFCStep Name="Idle" InitialStep="true">
    <P1_Action><ST_Code>Count := 0;</ST_Code></P1_Action>
    <N_Action><ST_Code>Count := Count + 1;
Done := Count &gt; 3;</ST_Code></N_Action>
  </SFCStep>
  <SFCTransition Name="Start">Go AND NOT Fault</SFCTransition>
  <SFCSelection>
    <SFCBranch SFCPriority="high">
      <SFCTransition Name="Hot">Temp &gt; 80.0</SFCTransition>
      <SFCStep Name="Cool"><P0_Action><ST_Code>Fan := FALSE;</ST_Code></P0_Action></SFCStep>
      <SFCTransition Name="Cooled">Temp &lt; 60.0</SFCTransition>
    </SFCBranch>
    <SFCBranch>
      <SFCTransition Name="Abort" Dest="Idle">Fault</SFCTransition>
    </SFCBranch>
  </SFCSelection>
  <SFCSimultaneous>
    <SFCBranch><SFCStep Name="Mix"/></SFCBranch>
    <SFCBranch><SFCStep Name="Heat"/></SFCBranch>
  </SFCSimultaneous>
  <SFCTransition Name="Ready"/>
  <SFCSubSequence SubSeqName="Drain">
    <SFCStep Name="Open"/>
    <SFCTransition Name="Empty">Level &lt; 1</SFCTransition>
    <SFCStep Name="Close"/>
  </SFCSubSequence>
  <SFCTransition Name="Done">TRUE</SFCTransition>
</SFCCodeBlock>
)";

class OISFCReaderTest : public oitest::OITest {
protected:
    // Parsed against the schema, as every input document is.
    std::unique_ptr<SeqBlock> Read(const std::string& text) {
        auto block = std::make_unique<SeqBlock>(Id(""));
        OIComponent component(&scope);
        platform::xml::Node root = component.ParseOpenIFDocument(CString(text.c_str()));
        EXPECT_TRUE(root) << component.GetMessage().GetString();
        if (root)
            ReadSFCCodeBlock(root, *block);
        return block;
    }

    std::string Write(SeqBlock& block) {
        OIComponent component(&scope);
        XMLTextWriter writer;
        writer.SetIndent(true);
        writer.StartDocument();
        writer.SetDefaultNamespace(component.GetNamespace());
        SeqGetXMLVisitor visitor(writer);
        block.Accept(visitor);
        return writer.GetText();
    }

    // A chart element with the given content and the schema's defaults.
    std::unique_ptr<SeqBlock> ReadElements(const std::string& content) {
        return Read("<SFCCodeBlock xmlns=\"TavOpenIFSchema3_0\" Name=\"C\">" + content + "</SFCCodeBlock>");
    }

    OpenIF scope{false};
};

std::string CodeOf(const CodeBlockType* block) {
    return block != nullptr ? static_cast<const TextBlockType*>(block)->GetTextString().str() : "<none>";
}

TEST_F(OISFCReaderTest, ChartIsGoldenAndReadsBackToTheSameDocument) {
    auto first = Read(kChartInput);
    const std::string written = Write(*first);
    if (std::getenv("OI_WRITE_GOLDEN") != nullptr)
        std::ofstream(std::string(TAVRIN_TESTDATA_DIR) + "/sfc_chart.xml", std::ios::binary) << written;
    const std::string expected = oitest::ReadTestData("sfc_chart.xml");
    ASSERT_EQ(written, expected);
    auto second = Read(expected);
    EXPECT_EQ(Write(*second), expected);

    EXPECT_EQ(second->GetNameText(), "Batch");
    EXPECT_EQ(second->GetSequenceFlags(), SeqBlock::kSequenceControl | SeqBlock::kStepElapsedTime)
        << "sequence control is on by the schema's default";
    EXPECT_EQ(second->GetViewerAspect(), 1);
    ASSERT_EQ(second->Count(), 7u);
    auto* idle = static_cast<SeqStep*>(second->At(0));
    EXPECT_EQ(CodeOf(idle->GetActiveAction()), "Count := Count + 1;\r\nDone := Count > 3;");
    EXPECT_EQ(CodeOf(idle->GetExitAction()), "<none>");
    CString actionName;
    idle->GetEntryAction()->GetNameString(actionName);
    EXPECT_EQ(actionName, "Idle_P1");
    auto* selection = static_cast<SeqAlternative*>(second->At(2));
    ASSERT_EQ(selection->BranchCount(), 2u);
    EXPECT_EQ(selection->Branch(0)->GetPriority(), 4);
    EXPECT_EQ(selection->Branch(1)->GetPriority(), 0);
    auto* abort = static_cast<SeqTrans*>(selection->Branch(1)->At(0));
    ASSERT_TRUE(abort->IsJump());
    EXPECT_TRUE(CompareIdent32(abort->FirstJumpTarget()->NameIdent(), Id("Idle"), true));
    auto* drain = static_cast<SeqMacro*>(second->At(5));
    ASSERT_NE(drain->GetBody(), nullptr);
    EXPECT_EQ(drain->GetBody()->Count(), 3u);
}

TEST_F(OISFCReaderTest, AttributesAndTextsAsTheDocumentGivesThem) {
    auto block =
        ReadElements(R"(<SFCStep Name="A" InitialStep="1"/><SFCStep Name="B" InitialStep="true"/>)"
                     R"(<SFCStep Name="C" InitialStep="false"/><SFCStep Name="D"/>)"
                     R"(<SFCTransition Name="E"/><SFCTransition Name="F">x
AND y</SFCTransition>)"
                     R"(<SFCStep Name="G"><N_Action><ST_Code>a := 1;
b := 2;</ST_Code></N_Action></SFCStep>)"
                     R"(<SFCSubSequence><SFCStep Name="H"/></SFCSubSequence>)"
                     R"(<SFCSubSequence SubSeqName="Subsequence2"><SFCStep Name="I"/></SFCSubSequence>)"
                     R"(<SFCSubSequence><SFCStep Name="J"/></SFCSubSequence>)");
    ASSERT_EQ(block->Count(), 10u);
    const bool initial[] = {true, true, false, false};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(static_cast<SeqStep*>(block->At(i))->IsInitialStep(), initial[i]) << i;
    auto* empty = static_cast<SeqTrans*>(block->At(4));
    EXPECT_EQ(CodeOf(empty->GetCondition()), "");
    EXPECT_FALSE(empty->IsJump()) << "no destination, no jump";
    EXPECT_EQ(CodeOf(static_cast<SeqTrans*>(block->At(5))->GetCondition()), "x\nAND y")
        << "a condition keeps its line feeds";
    auto* g = static_cast<SeqStep*>(block->At(6));
    EXPECT_EQ(CodeOf(g->GetActiveAction()), "a := 1;\r\nb := 2;") << "an action's line feeds become CR LF";
    EXPECT_EQ(g->GetEntryAction(), nullptr);
    EXPECT_EQ(g->GetExitAction(), nullptr);
    // Unnamed subsequences take the first default name that the chart does not hold yet.
    EXPECT_EQ(block->At(7)->GetNameText(), "Subsequence1");
    EXPECT_EQ(block->At(9)->GetNameText(), "Subsequence3");
}

// A condition or an action split by a comment or a CDATA section is read whole.
TEST_F(OISFCReaderTest, TextsSplitByCommentsAndCDATAAreReadWhole) {
    auto block =
        ReadElements(R"(<SFCStep Name="A"><N_Action><ST_Code>a := 1;<!-- why -->
b := 2;<![CDATA[ c := x < y; ]]></ST_Code></N_Action></SFCStep>)"
                     R"(<SFCTransition Name="T">Go<!-- note --> AND <![CDATA[x < y]]> OR z</SFCTransition>)");
    ASSERT_EQ(block->Count(), 2u);
    EXPECT_EQ(CodeOf(static_cast<SeqStep*>(block->At(0))->GetActiveAction()),
              "a := 1;\r\nb := 2; c := x < y; ");
    EXPECT_EQ(CodeOf(static_cast<SeqTrans*>(block->At(1))->GetCondition()), "Go AND x < y OR z");
}

TEST_F(OISFCReaderTest, SimultaneousBranchesMayCarryNoPriority) {
    auto block =
        ReadElements(R"(<SFCSimultaneous><SFCBranch SFCPriority="none"><SFCStep Name="A"/></SFCBranch>)"
                     R"(<SFCBranch><SFCStep Name="B"/></SFCBranch></SFCSimultaneous>)");
    ASSERT_EQ(block->Count(), 1u);
    auto* group = static_cast<SeqParallel*>(block->At(0));
    ASSERT_EQ(group->BranchCount(), 2u);
    EXPECT_EQ(group->Branch(0)->GetPriority(), 0);
    EXPECT_EQ(group->Branch(1)->GetPriority(), 0);
    EXPECT_EQ(group->Branch(1)->At(0)->GetNameText(), "B");
}

// Outside the schema: the operations refuse what they cannot append and the reader goes on.
TEST(OISFCCursor, RefusedOperationsLeaveTheRestStanding) {
    platform::xml::Document document;
    ASSERT_TRUE(document.LoadXml(
        "<C><SFCStep Name=\"\"/><SFCStep Name=\"ThisNameIsFarTooLongForAnIdentifierToHold\"/>"
        "<SFCSubSequence SubSeqName=\"Empty\"/>"
        "<N_Action><ST_Code>x</ST_Code></N_Action><Unknown/>text"
        "<SFCStep Name=\"Kept\"/></C>"));
    SeqBlock block(Id("C"));
    OISeqCursor cursor(block);
    SeqElem* first = ReadSFCElements(document.DocumentElement().FirstChild(), cursor);
    ASSERT_EQ(block.Count(), 2u);
    EXPECT_EQ(first, block.At(0));
    EXPECT_EQ(block.At(0)->GetNameText(), "Empty");
    EXPECT_EQ(static_cast<SeqMacro*>(block.At(0))->GetBody(), nullptr)
        << "a subsequence without children adds no list";
    EXPECT_EQ(block.At(1)->GetNameText(), "Kept");
    EXPECT_EQ(&cursor.Current(), &block) << "the cursor ends where it began";
    EXPECT_FALSE(cursor.CloseList()) << "the root has no list above it";
}

TEST(OISFCCursor, PriorityTexts) {
    const char* texts[] = {"default", "lowest", "low", "medium", "high", "highest"};
    for (int32_t code = 0; code < 6; ++code)
        EXPECT_EQ(SeqPriorityCode(texts[code]), code) << texts[code];
    EXPECT_EQ(SeqPriorityCode("High"), 0);
    EXPECT_EQ(SeqPriorityCode("none"), 0);
    EXPECT_EQ(SeqPriorityCode(""), 0);
}

TEST_F(OISFCReaderTest, FuzzedChartsAreReadOrRefused) {
    // Without its declaration: mutated encoding names make the parser load one converter after another.
    const std::string chart = oitest::ReadTestData("sfc_chart.xml");
    platform::os::testing::MutationFuzzer fuzzer(
        {chart.substr(chart.find("?>") + 2)},
        {"<SFCStep Name=\"X\"/>", "<SFCTransition Name=\"T\" Dest=\"X\">a</SFCTransition>", "<SFCBranch>",
         "</SFCBranch>", "<SFCSelection>", "</SFCSelection>", "<SFCSubSequence>", "</SFCSubSequence>",
         "SFCPriority=\"low\"", "InitialStep=\"1\"", "<N_Action><ST_Code>x</ST_Code></N_Action>", "&amp;"});
    size_t read = 0;
    fuzzer.MaxSize(16 * 1024).Budget(std::chrono::seconds(2)).Run([&](std::string_view input) {
        OIComponent component(&scope);
        platform::xml::Node root = component.ParseOpenIFDocument(CString(std::string(input).c_str()));
        if (!root) {
            EXPECT_FALSE(component.GetMessage().IsEmpty());
            return;
        }
        SeqBlock block(Id(""));
        ReadSFCCodeBlock(root, block);
        ++read;
        EXPECT_FALSE(Write(block).empty());
    });
    EXPECT_GT(read, 0u);
}

} // namespace
