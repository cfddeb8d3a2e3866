#include "source/ApplicationLayer/OpenInterface/Elements/CodeBlocks/oi_code_block_readers.h"

#include "platform/os/fuzz_test_util.h"
#include "platform/xml/xml.h"
#include "runtime/base/list.h"
#include "runtime/base/super_str.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_content_builder.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if_error.h"
#include "source/ApplicationLayer/OpenInterface/oi_test_support.h"
#include "source/DataLayer/AppObjects/POU/CodeBlocks/code_block.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

using oitest::Id;

class OICodeBlockReadersTest : public oitest::OITest {
protected:
    void SetUp() override {
        OITest::SetUp();
        for (const char* name : {"First", "Second", "Third"}) {
            SuperStr text = nullptr;
            CStringToSuperString(CString("x := 1;"), &text);
            pump->AppendCodeBlock(new StructuredTextType(Id(name), text));
        }
    }

    platform::xml::Node Parse(const std::string& element) {
        root = component.ParseOpenIFDocument(
            CString(("<?xml version=\"1.0\"?>" + element.substr(0, element.find(' ')) +
                     " xmlns=\"TavOpenIFSchema3_0\"" + element.substr(element.find(' ')))
                        .c_str()));
        EXPECT_TRUE(root) << element << "\n" << component.GetMessage().str();
        return root;
    }
    std::string Names() const {
        std::string names;
        for (void* b = pump->FirstCodeBlock(); b != nullptr; b = SuccElem(b)) {
            CString name;
            static_cast<CodeBlockType*>(b)->GetNameString(name);
            names += name.str() + " ";
        }
        return names;
    }
    HRESULT Set(int32_t kind, CodeBlockType* existing, const char* name, const std::string& element) {
        MessageBucket bucket;
        const std::string text = "<?xml version=\"1.0\"?>" + element.substr(0, element.find(' ')) +
                                 " xmlns=\"TavOpenIFSchema3_0\"" + element.substr(element.find(' '));
        OIComponent fresh(&scope);
        const HRESULT result =
            SetCodeBlockContent(fresh, kind, existing, *pump, name, CString(text.c_str()), bucket);
        message = fresh.GetMessage();
        return result;
    }
    CodeBlockType* Block(int index) const {
        void* b = pump->FirstCodeBlock();
        while (index-- > 0)
            b = SuccElem(b);
        return static_cast<CodeBlockType*>(b);
    }

    OpenIF scope{false};
    OIComponent component{&scope};
    platform::xml::Node root;
    CString message;
    std::unique_ptr<FBType> pump = std::make_unique<FBType>(Id("Pump"));
};

TEST_F(OICodeBlockReadersTest, TextsOfTheLanguages) {
    EXPECT_EQ(ReadTextCodeBlock(Parse("<STCodeBlock Name=\"A\"><ST_Code>a := 1;\nb := 2;\r\nc := 3;</ST_Code>"
                                      "</STCodeBlock>")),
              "a := 1;\r\nb := 2;\r\nc := 3;");
    EXPECT_EQ(ReadTextCodeBlock(Parse("<STCodeBlock Name=\"A\"><ST_Code/></STCodeBlock>")), "");
    // A code text split by a CDATA section or a comment is read whole.
    EXPECT_EQ(
        ReadTextCodeBlock(Parse("<STCodeBlock Name=\"A\"><ST_Code>a := 1;<![CDATA[ b := x < y; ]]>c := 3;"
                                "</ST_Code></STCodeBlock>")),
        "a := 1; b := x < y; c := 3;");
    EXPECT_EQ(
        ReadTextCodeBlock(Parse("<FBDCodeBlock Name=\"A\"><ST_Code>a := 1;<!-- note -->\nc := 3;</ST_Code>"
                                "</FBDCodeBlock>")),
        "a := 1;\r\nc := 3;");

    EXPECT_EQ(
        ReadILCodeBlock(Parse("<ILCodeBlock Name=\"I\">"
                              "<ILRow><Label>L1</Label><Instruction>LD</Instruction><Operand>x</Operand>"
                              "<Description>start</Description></ILRow>"
                              "<ILRow><Instruction>ST</Instruction><Operand>y</Operand></ILRow>"
                              "<ILRow><Label>(#</Label><Instruction>JMP</Instruction></ILRow>"
                              "<ILRow><ILRowComment> note </ILRowComment></ILRow></ILCodeBlock>")),
        "L1:\tLD\tx\t(*start*)\r\n\tST\ty\t\r\n(#\tJMP\t\t\r\n(*note\tcommentline\t\t*)\r\n");
    EXPECT_EQ(
        ReadILCodeBlock(Parse("<ILCodeBlock Name=\"I\"><ILRow><Instruction>LD</Instruction>"
                              "<Operand>a<![CDATA[<b]]></Operand></ILRow>"
                              "<ILRow><ILRowComment>one<!-- x --> two</ILRowComment></ILRow></ILCodeBlock>")),
        "\tLD\ta<b\t\r\n(*one two\tcommentline\t\t*)\r\n");
    EXPECT_EQ(ReadILCodeBlock(Parse("<ILCodeBlock Name=\"I\"/>")), "\r\n");

    const CString diagram = ReadFDCodeBlock(
        Parse("<FDCodeBlock Name=\"D\"><FunctionDiagram Pages=\"1\" xmlns:k=\"keep\"><Page No=\"1\"/>"
              "</FunctionDiagram></FDCodeBlock>"));
    EXPECT_EQ(diagram.str().find("TavOpenIFSchema3_0"), std::string::npos) << diagram.str();
    EXPECT_NE(diagram.str().find("xmlns:k=\"keep\""), std::string::npos) << diagram.str();
    EXPECT_EQ(diagram.str().find("<FunctionDiagram"), 0u) << diagram.str();
}

TEST_F(OICodeBlockReadersTest, ReplacingAndAddingBlocks) {
    // A replacing block keeps the place of the one it replaces and takes the document's name.
    ASSERT_EQ(
        Set(OI_ST, Block(1), "", "<STCodeBlock Name=\"Middle\"><ST_Code>y := 2;</ST_Code></STCodeBlock>"),
        S_OK)
        << message.str();
    EXPECT_EQ(Names(), "First Middle Third ");
    ASSERT_EQ(Set(OI_ST, Block(1), "", "<STCodeBlock Name=\"MIDDLE\"><ST_Code/></STCodeBlock>"), S_OK);
    EXPECT_EQ(Set(OI_ST, Block(1), "", "<STCodeBlock Name=\"first\"><ST_Code/></STCodeBlock>"),
              OI_E_ALREADYEXIST);
    EXPECT_EQ(
        Set(OI_ST, Block(1), "", "<STCodeBlock Name=\"A2345678901234567890123456\"><ST_Code/></STCodeBlock>"),
        OI_E_NAME);
    EXPECT_EQ(Set(OI_SFC, Block(1), "", "<STCodeBlock Name=\"X\"><ST_Code/></STCodeBlock>"), OI_E_XML);
    EXPECT_EQ(message, oitest::Text(kOIMsgXmlRoot));
    EXPECT_EQ(Set(OI_FD, nullptr, "Drawn", "<FDCodeBlock Name=\"D\"><FunctionDiagram/></FDCodeBlock>"),
              OI_E_TYPE);

    ASSERT_EQ(
        Set(OI_SFC, nullptr, "Chart",
            "<SFCCodeBlock Name=\"Ignored\"><SFCStep Name=\"S\"/><SFCTransition Name=\"T\">Go</SFCTransition>"
            "</SFCCodeBlock>"),
        S_OK)
        << message.str();
    EXPECT_NE(Names().find("Chart"), std::string::npos);
    EXPECT_EQ(Set(OI_SFC, nullptr, "Bad", "<SFCCodeBlock Name=\"B\"><SFCStep Name=\"S\"/></SFCCodeBlock>"),
              E_FAIL);
    EXPECT_EQ(message, oitest::Text(21086));
    EXPECT_EQ(Names().find("Bad"), std::string::npos);
}

// The list of a POU: one block per code-block child in document order, the first 100 children looked
// at, foreign children counted but passed over; the commit replaces the type's blocks.
TEST_F(OICodeBlockReadersTest, AListReplacesTheBlocksOfItsOwner) {
    const auto blocks = [](int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += "<STCodeBlock Name=\"B" + std::to_string(i) + "\"><ST_Code/></STCodeBlock>";
        return text;
    };
    const struct {
        std::string children;
        int expected;
        const char* firstNames;
    } cases[] = {
        {"", 0, ""},
        {blocks(101), 100, "B0 B1 "},
        // A foreign element and a text count towards the hundred.
        {"<Other/>text" + blocks(99), 98, "B0 B1 "},
        {"<STCodeBlock Name=\"Main\"><ST_Code>a := 1;\nb := 2;</ST_Code></STCodeBlock>"
         "<ILCodeBlock Name=\"List\"/><FBDCodeBlock Name=\"Fbd\"><ST_Code/></FBDCodeBlock>"
         "<LDCodeBlock Name=\"Ladder\"><ST_Code/></LDCodeBlock>"
         "<SFCCodeBlock Name=\"Chart\"><SFCStep Name=\"S\"/><SFCTransition Name=\"T\">Go</SFCTransition>"
         "</SFCCodeBlock>",
         5, "Main List Fbd Ladder Chart "},
    };
    for (const auto& c : cases) {
        // Without validation, so that foreign children reach the reader.
        platform::xml::Document document;
        ASSERT_TRUE(document.LoadXml("<CodeBlocks>\n  " + c.children + "\n</CodeBlocks>"));
        MessageBucket bucket;
        {
            OIContentBuilder builder(*pump, false, &bucket);
            ReadCodeBlocks(component, document.DocumentElement(), builder);
            builder.Commit();
        }
        EXPECT_EQ(pump->CountCodeBlocks(), c.expected) << c.children.substr(0, 60);
        EXPECT_EQ(Names().substr(0, std::string(c.firstNames).size()), c.firstNames);
    }
    // Each element made the block of its language.
    EXPECT_NE(dynamic_cast<StructuredTextType*>(Block(0)), nullptr);
    EXPECT_NE(dynamic_cast<InstructionListType*>(Block(1)), nullptr);
    EXPECT_NE(dynamic_cast<STFunctionBlockType*>(Block(2)), nullptr);
    EXPECT_NE(dynamic_cast<STLadderDiagramType*>(Block(3)), nullptr);
    EXPECT_NE(dynamic_cast<SequenceListType*>(Block(4)), nullptr);
}

TEST_F(OICodeBlockReadersTest, AnInvalidChartInAListLeavesTheBlocksAsTheyWere) {
    platform::xml::Document document;
    ASSERT_TRUE(
        document.LoadXml("<CodeBlocks><STCodeBlock Name=\"New\"><ST_Code/></STCodeBlock>"
                         "<SFCCodeBlock Name=\"Bad\"><SFCStep Name=\"S\"/></SFCCodeBlock></CodeBlocks>"));
    MessageBucket bucket;
    OIContentBuilder builder(*pump, false, &bucket);
    EXPECT_THROW(ReadCodeBlocks(component, document.DocumentElement(), builder), OpenIFError);
    EXPECT_EQ(Names(), "First Second Third ");
}

TEST_F(OICodeBlockReadersTest, MalformedBlocksAreReadOrRefused) {
    const char* const seeds[] = {
        "<?xml version=\"1.0\"?><ILCodeBlock xmlns=\"TavOpenIFSchema3_0\" Name=\"I\"><ILRow><Label>L</Label>"
        "<Instruction>LD</Instruction></ILRow><ILRow><ILRowComment>c</ILRowComment></ILRow></ILCodeBlock>",
        "<?xml version=\"1.0\"?><SFCCodeBlock xmlns=\"TavOpenIFSchema3_0\" Name=\"C\"><SFCStep Name=\"S\"/>"
        "<SFCTransition Name=\"T\">Go</SFCTransition></SFCCodeBlock>",
        "<?xml version=\"1.0\"?><STCodeBlock xmlns=\"TavOpenIFSchema3_0\" Name=\"S\"><ST_Code>a := "
        "1;</ST_Code>"
        "</STCodeBlock>"};
    platform::os::testing::MutationFuzzer fuzzer(
        {seeds[0], seeds[1], seeds[2]}, {"<", ">", "/>", "<ILRow>", "<SFCStep Name=\"X\"/>", "Name=\"\""});
    int count = 0;
    fuzzer.MaxSize(8 * 1024).Budget(std::chrono::seconds(2)).Run([&](std::string_view input) {
        MessageBucket bucket;
        OIComponent fresh(&scope);
        const int32_t kind = input.find("ILCodeBlock") != std::string_view::npos    ? OI_IL
                             : input.find("SFCCodeBlock") != std::string_view::npos ? OI_SFC
                                                                                    : OI_ST;
        const std::string name = "B" + std::to_string(++count % 50);
        const HRESULT result = SetCodeBlockContent(fresh, kind, nullptr, *pump, CString(name.c_str()),
                                                   CString(std::string(input).c_str()), bucket);
        EXPECT_TRUE(result == S_OK || FAILED(result));
        EXPECT_LE(pump->CountCodeBlocks(), 100);
    });
}

} // namespace
