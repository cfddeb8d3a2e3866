#include "source/ApplicationLayer/OpenInterface/Elements/CodeBlocks/oi_code_block.h"

#include "runtime/base/super_str.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Elements/CodeBlocks/oi_sfc_reader.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/OpenInterface/oi_test_support.h"
#include "source/DataLayer/AppObjects/POU/CodeBlocks/code_block.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/SFC/sequence.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace {

using oitest::Id;

SuperStr CodeText(const char* text) {
    SuperStr s = nullptr;
    CStringToSuperString(CString(text), &s);
    return s;
}

// A small chart: an initial step with an action, a transition, a subsequence, a jump back.
SeqRootBase* SmallChart() {
    auto* block = new SeqBlock(Id("Seq"));
    block->SetSequenceFlags(SeqBlock::kSequenceControl);
    OISeqCursor cursor(*block);
    cursor.AddStep("Init", true);
    cursor.AddAction("Init", "Count := 0;\r\nDone := FALSE;", 0);
    cursor.AddTransition("T1", "Count < 3 & Go", "");
    cursor.AddSubSequence("Fill");
    cursor.OpenList();
    cursor.AddStep("Filling", false);
    cursor.CloseList();
    cursor.AddTransition("Back", "Done", "Init");
    return block;
}

class OICodeBlockTest : public oitest::OITest {
protected:
    void SetUp() override {
        OITest::SetUp();
        library.application = false;
        library.types.push_back(pump.get());
        pump->SetOwningUnit(reinterpret_cast<SourceCodeUnit*>(&library));
        model.units["lib"] = &library;

        SuperStr st = CodeText("IF a < b & c THEN\r\n  x := 1;\r\nEND_IF;");
        pump->AppendCodeBlock(new StructuredTextType(Id("Main"), st));
        auto* il = new InstructionListType(Id("Rows"));
        SuperStr ilText = CodeText("\tLD\tA\r\n\tST\tB\r\n");
        il->SetText(ilText);
        pump->AppendCodeBlock(il);
        SuperStr fbd = CodeText("y := AND(a, b);");
        pump->AppendCodeBlock(new STFunctionBlockType(Id("Gates"), fbd));
        SuperStr ld = CodeText("coil := contact;");
        pump->AppendCodeBlock(new STLadderDiagramType(Id("Rungs"), ld));
        SeqRootBase* chart = SmallChart();
        pump->AppendCodeBlock(new SequenceListType(chart));
        SeqRootBase* none = nullptr;
        pump->AppendCodeBlock(new SequenceListType(none));
        pump->AppendCodeBlock(new FunctionDiagramType(
            Id("Drawn"), u"<FunctionDiagram Pages=\"1\"><Page No=\"1\"/></FunctionDiagram>"));
        pump->AppendCodeBlock(new FunctionDiagramType(Id("Blank"), u""));
    }

    std::string Get(const char* path, HRESULT expected = S_OK) {
        XMLTextWriter writer;
        EXPECT_EQ(GetCodeBlock(&scope, path, writer), expected)
            << path << " " << scope.GetMessage().GetString();
        return writer.GetText();
    }

    OpenIF scope{false};
    oitest::FakeUnit library{"Lib"};
    std::unique_ptr<FBType> pump = std::make_unique<FBType>(Id("Pump"));
};

TEST_F(OICodeBlockTest, CodeBlocksListIsGolden) {
    OIComponent component(&scope);
    XMLTextWriter writer;
    writer.SetIndent(true);
    writer.StartDocument();
    writer.SetDefaultNamespace(component.GetNamespace());
    WriteCodeBlocks(writer, component, *pump);
    const std::string written = writer.GetText();
    if (std::getenv("OI_WRITE_GOLDEN") != nullptr)
        std::ofstream(std::string(TAVRIN_TESTDATA_DIR) + "/code_blocks.xml", std::ios::binary) << written;
    ASSERT_EQ(written, oitest::ReadTestData("code_blocks.xml"));
    // The document passes the schema, the diagram's own elements included.
    EXPECT_TRUE(component.ParseOpenIFDocument(CString(written.c_str())))
        << component.GetMessage().GetString();
}

TEST_F(OICodeBlockTest, GetCodeBlockWritesEachKindAsItsOwnDocument) {
    const std::string header = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>";
    struct Case {
        const char* path;
        std::string document;
    } cases[] = {
        {"Lib.Pump.Main", header +
                              "<STCodeBlock xmlns=\"TavOpenIFSchema3_0\" Name=\"Main\"><ST_Code>IF a &lt; b "
                              "&amp; c THEN\r\n  x := 1;\r\nEND_IF;</ST_Code></STCodeBlock>"},
        {"Lib.Pump.Rows", header +
                              "<ILCodeBlock xmlns=\"TavOpenIFSchema3_0\" Name=\"Rows\"><ILRow><Instruction>LD"
                              "</Instruction><Operand>A</Operand></ILRow><ILRow><Instruction>ST</Instruction>"
                              "<Operand>B</Operand></ILRow></ILCodeBlock>"},
        {"Lib.Pump.Gates", header + "<FBDCodeBlock xmlns=\"TavOpenIFSchema3_0\" Name=\"Gates\"><ST_Code>y := "
                                    "AND(a, b);</ST_Code></FBDCodeBlock>"},
        {"Lib.Pump.Rungs", header +
                               "<LDCodeBlock xmlns=\"TavOpenIFSchema3_0\" Name=\"Rungs\"><ST_Code>coil := "
                               "contact;</ST_Code></LDCodeBlock>"},
        {"Lib.Pump.Drawn", header +
                               "<FDCodeBlock xmlns=\"TavOpenIFSchema3_0\" Name=\"Drawn\"><FunctionDiagram "
                               "Pages=\"1\"><Page No=\"1\"/></FunctionDiagram></FDCodeBlock>"},
        {"Lib.Pump.Blank", header + "<FDCodeBlock xmlns=\"TavOpenIFSchema3_0\" Name=\"Blank\"/>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Get(c.path), c.document) << c.path;

    const std::string chart = Get("Lib.Pump.Seq");
    EXPECT_EQ(chart.rfind(header + "<SFCCodeBlock xmlns=\"TavOpenIFSchema3_0\" Name=\"Seq\"", 0), 0u)
        << chart;
}

TEST_F(OICodeBlockTest, GetCodeBlockRefusals) {
    EXPECT_EQ(Get("Lib.Pump.Missing", OI_E_DOESNTEXIST), "");
    EXPECT_EQ(Get("Lib.Pump.", OI_E_NAME), "");

    model.protectedTypes.insert(pump.get());
    EXPECT_EQ(Get("Lib.Pump.Main", static_cast<HRESULT>(0x80070005)), "");
    EXPECT_EQ(scope.GetMessage(), oitest::Text(kOIMsgTypeProtectedWrite));
}

TEST_F(OICodeBlockTest, ChartWithoutSequenceWritesNothingAndSucceeds) {
    SeqRootBase* none = nullptr;
    auto owner = std::make_unique<FBType>(Id("Empty"));
    owner->AppendCodeBlock(new SequenceListType(none));
    OIComponent component(&scope);
    XMLTextWriter writer;
    WriteCodeBlock(writer, component, *static_cast<CodeBlockType*>(owner->FirstCodeBlock()), true);
    EXPECT_TRUE(writer.GetText().empty());
    XMLTextWriter list;
    WriteCodeBlocks(list, component, *owner);
    EXPECT_EQ(list.GetText(), "<CodeBlocks/>");
}

} // namespace
