#include "source/DataLayer/AppObjects/POU/SFC/sfc_viewer_declarations.h"
#include "source/DataLayer/AppObjects/POU/SFC/sfc_xml.h"

#include "runtime/system/xml/xml_text_writer.h"
#include "source/DataLayer/AppObjects/POU/Instances/communication_variable.h"
#include "source/DataLayer/AppObjects/POU/Instances/parameter.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/variable.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/SFC/sfc_test_util.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

using pou_test::Id;
using pou_test::Make;
using pou_test::Ptr;
using namespace sfc_test;

namespace {

// Compares with the golden document; TAVRIN_WRITE_GOLDEN=1 writes it instead.
void ExpectGolden(const std::string& text, const char* name) {
    const std::string path = std::string(TAVRIN_TESTDATA_DIR) + "/" + name;
    if (std::getenv("TAVRIN_WRITE_GOLDEN") != nullptr) {
        std::ofstream(path, std::ios::binary) << text;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(text, golden.str()) << name;
}

class ViewerProject final : public IViewerProjectServices {
public:
    ViewerProject() { SetViewerProjectServices(this); }
    ~ViewerProject() override { SetViewerProjectServices(nullptr); }
    void WriteProjectConstants(XMLTextWriter& writer) override {
        writer.StartElement("ProjectConstant");
        writer.AddAttribute("Name", "Plant.MaxLevel");
        writer.AddAttribute("Type", "dint");
        writer.AddAttribute("InitValue", "90");
        writer.EndElement();
    }
    POUType* ApplicationRootType(SourceCodeUnit*) override { return root; }
    POUType* root = nullptr;
};

std::string KeywordsOf(const ObjInst& member) {
    return member.IsParameter() ? "" : "retain";
}

class SFCDocuments : public ::testing::Test {
protected:
    SFCDocuments() {
        AddSampleTrees(compiler);
        SetMemberAttributeText(&KeywordsOf);
        chart->SetSequenceFlags(SeqBlock::kSequenceControl);
        chart->SetViewerAspect(3);
    }
    ~SFCDocuments() override { SetMemberAttributeText(nullptr); }

    template <class Visitor> std::string Write(bool startDocument) {
        XMLTextWriter writer;
        if (startDocument)
            writer.StartDocument();
        Visitor visitor(writer);
        chart->Accept(visitor);
        EXPECT_TRUE(visitor.Proceed());
        return writer.GetText();
    }

    // The owner "Filler" with one member of every list the viewer writes.
    Ptr<FBType> MakeOwner() {
        Ptr<FBType> owner = Make<FBType>("Filler");
        auto* count = new UserDefVar(Id("Count"));
        count->SetTypeNameIdent(Id("dint"));
        count->SetValueText("5");
        count->SetWritePermission("Operator");
        owner->AppendVariable(count);
        auto* name = new UserDefVar(Id("Label"));
        name->SetTypeNameIdent(Id("string"));
        name->SetStringLength(12);
        owner->AppendVariable(name);
        auto* start = new Parameter(Id("Start"));
        start->SetTypeNameIdent(Id("bool"));
        owner->AppendParameter(start);
        auto* external = new UserDefVar(Id("Level"));
        external->SetTypeNameIdent(Id("real"));
        owner->AppendExternalVariable(external);
        auto* timer = new FBInst(Id("Timer1"));
        timer->SetTypeNameIdent(Id("TON"));
        owner->AppendFBInst(timer);
        chart->SetOwnerPOU(owner.get());
        return owner;
    }

    ConditionCompiler compiler;
    std::unique_ptr<SeqBlock> chart = SampleChart();
};

TEST_F(SFCDocuments, TheCodeBlockFormMatchesItsGoldenDocument) {
    const std::string text = Write<SeqGetXMLVisitor>(true);
    ExpectGolden(text, "sfc_code_block.xml");
    EXPECT_NE(text.find("<SFCBranch SFCPriority=\"high\">"), std::string::npos);
    EXPECT_NE(text.find("<SFCSubSequence>"), std::string::npos); // the unnamed one
    EXPECT_EQ(text.find("P0_Action"), std::string::npos);        // an empty action is left out
    EXPECT_NE(text.find("Dest=\"S1\""), std::string::npos);
}

TEST_F(SFCDocuments, GeneratedVariablesFollowTheStepElapsedTimeFlag) {
    const auto count = [](const std::string& text) {
        size_t n = 0;
        for (size_t p = text.find("<GeneratedVariable "); p != std::string::npos;
             p = text.find("<GeneratedVariable ", p + 1))
            ++n;
        return n;
    };
    // 7 steps and 7 transitions: 3 + 7 x 2 + 7 x 3 without step time, 6 + 7 x 3 + 7 x 3 with it.
    EXPECT_EQ(count(Write<SeqGetGenVarXMLVisitor>(false)), 3u + 14u + 21u);
    chart->SetSequenceFlags(SeqBlock::kStepElapsedTime);
    const std::string timed = Write<SeqGetGenVarXMLVisitor>(false);
    EXPECT_EQ(count(timed), 6u + 21u + 21u);
    ExpectGolden(timed, "sfc_generated_variables.xml");
}

TEST_F(SFCDocuments, TheViewerDocumentCarriesDeclarationsLayoutAndConditionTrees) {
    ViewerProject project;
    Ptr<FBType> owner = MakeOwner();
    Ptr<FBType> root = Make<FBType>("Root"); // stands for the application's root module type
    auto* global = new UserDefVar(Id("Alarm"));
    global->SetTypeNameIdent(Id("bool"));
    root->AppendGlobalVariable(global);
    project.root = root.get();
    const std::string text = Write<SeqSFCViewerXMLVisitor>(false);
    ExpectGolden(text, "sfc_viewer.xml");
    // The first step shares row 1, each transition starts the next row.
    EXPECT_NE(
        text.find("stepName=\"S1\" stepId=\"1\" channel=\"1\" initialStep=\"1\"><ObjectPosition posX=\"1\" "
                  "posY=\"1\"/>"),
        std::string::npos);
    EXPECT_NE(
        text.find("transName=\"T1\" transId=\"1\" channel=\"1\"><ObjectPosition posX=\"1\" posY=\"2\"/>"),
        std::string::npos);
    EXPECT_NE(text.find("<Operator  type=\"or\">\n  <Operand>\n    <OpVariable  tagName=\"X\">"),
              std::string::npos);
    EXPECT_NE(text.find("description=\"(* go *)\""), std::string::npos);
}

TEST_F(SFCDocuments, AnIncorrectConditionLeavesTheViewerDocumentIncomplete) {
    AddTransition(*chart, "T9", "bad");
    XMLTextWriter writer;
    SeqSFCViewerXMLVisitor viewer(writer);
    chart->Accept(viewer);
    EXPECT_FALSE(viewer.Proceed());
    EXPECT_EQ(viewer.GetErrorText().str(), "'T9 condition' : Syntax error near 'bad'\n");
    const std::string text = writer.GetText();
    const size_t t9 = text.find("transName=\"T9\"");
    ASSERT_NE(t9, std::string::npos);
    EXPECT_EQ(text.find("<Condition", t9), std::string::npos);
    EXPECT_NE(text.find("</SFCViewerAspect>"), std::string::npos); // the walk still ends the document
}

TEST(SFCViewerExpressions, ChainsOfOneOperatorBecomeOneElement) {
    std::string out;
    bool ok = false;
    auto orGroup = Expr::Op(41, Expr::Var("B"), Expr::Var("C"));
    auto tree = Expr::Op(38, Expr::Op(38, Expr::Var("A"), std::move(orGroup)), Expr::Key(1));
    WriteConditionExpression(out, tree.get(), 0, ok, 0);
    EXPECT_TRUE(ok);
    EXPECT_EQ(out, "<Operator  type=\"and\">\n"
                   "  <Operand>\n    <OpVariable  tagName=\"A\">\n    </OpVariable>\n  </Operand>\n"
                   "  <Operator  type=\"or\">\n"
                   "    <Operand>\n      <OpVariable  tagName=\"B\">\n      </OpVariable>\n    </Operand>\n"
                   "    <Operand>\n      <OpVariable  tagName=\"C\">\n      </OpVariable>\n    </Operand>\n"
                   "  </Operator>\n"
                   "  <Operand>\n    <OpConstant value=\"false\">\n    </OpConstant>\n  </Operand>\n"
                   "</Operator>\n");

    const struct {
        std::unique_ptr<Expr> tree;
        bool ok;
        const char* contains;
    } cases[] = {
        {Expr::Key(7), false, "<OpConstant value=\"\">"},
        {Expr::Call("", {}), false, ""},
        {std::make_unique<Expr>(9, "odd"), false, ""},
        {Expr::Op(38, Expr::Var("A"), std::make_unique<Expr>(9, "odd")), false, "tagName=\"A\""},
        {Expr::Lit("T#5s and more text that runs on"), true, "value=\"T#5s\""},
        {Expr::Var("a<b&\"c\":INT"), true, "tagName=\"a&lt;b&amp;&quot;c&quot;\""},
        {Expr::Op(99, Expr::Var("A")), true, "<Operator  type=\"\">"},
    };
    for (const auto& c : cases) {
        std::string text;
        bool result = !c.ok;
        WriteConditionExpression(text, c.tree.get(), 0, result, 0);
        EXPECT_EQ(result, c.ok) << c.contains;
        EXPECT_NE(text.find(c.contains), std::string::npos) << text;
    }
}

TEST(SFCViewerDeclarations, CommunicationVariablesWriteTheirCodesAsTexts) {
    Ptr<SingleModType> module(new SingleModType(Id("M")));
    auto* remote = new CommunicationVariable(Id("Remote"));
    remote->SetTypeNameIdent(Id("dint"));
    remote->SetIntervalTime(5);
    remote->SetPriority(1);
    remote->SetIPAddress("10.0.0.7");
    module->AppendCommunicationVariable(remote);
    auto* local = new CommunicationVariable(Id("Local"));
    local->SetIntervalTime(4);
    local->SetPriority(2);
    module->AppendCommunicationVariable(local);
    XMLTextWriter writer;
    WriteViewerDeclarations(writer, *module, true);
    const std::string text = writer.GetText();
    EXPECT_NE(text.find("name=\"Remote\" type=\"dint\""), std::string::npos);
    EXPECT_NE(text.find("intervalTime=\"\" priority=\"high\" IPAddress=\"10.0.0.7\""), std::string::npos);
    EXPECT_NE(text.find("intervalTime=\"very fast\" priority=\"\""), std::string::npos);
    EXPECT_NE(text.find("batchProperty=\"\""), std::string::npos); // a module's members have one
    EXPECT_NE(text.find("<GlobalVariables/>"), std::string::npos); // written even when empty
}

} // namespace
