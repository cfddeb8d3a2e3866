// The execution order of an application's diagrams and the function-diagram connection of a
// parameter, as documents.

#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_diagram_types.h"

#include "runtime/base/codepage_convert.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Operations/oi_operations_test_util.h"
#include "source/DataLayer/AppObjects/POU/CodeBlocks/code_block.h"
#include "source/DataLayer/AppObjects/POU/Queries/small_operations.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using oitest::Id;

// The application App1 (root task "Fast") with the program Main, the module Motor and the diagrams
// given; the library's PidLoop has the parameters Gain and Limit.
class OIDiagramTypesTest : public oitest::OIOperationsTest {
protected:
    DiagramInst* AddDiagram(const char* name, const char* task) {
        OIResult result;
        DiagramInst* diagram = OICreateApplicationDiagram(root, name, result);
        EXPECT_NE(diagram, nullptr) << name;
        if (diagram != nullptr && task != nullptr)
            SetWithTaskText(*diagram, task);
        return diagram;
    }
    std::string Get(int32_t kind = 0) {
        XMLTextWriter writer;
        EXPECT_EQ(GetExecutionOrder(&scope, kind, "App1", writer), S_OK) << scope.GetMessage().GetString();
        const std::string text = writer.GetText();
        return text.substr(text.find("<ExecutionOrder"));
    }
};

TEST_F(OIDiagramTypesTest, ExecutionGroupsByTaskInByteOrder) {
    SetWithTaskText(*static_cast<POUInst*>(app.rootMod), "Fast");
    AddDiagram("D1", "Slow");
    AddDiagram("D2", nullptr);
    AddDiagram("D3", "\xE4quator");
    AddDiagram("D4", "Slow");
    EXPECT_EQ(Get(),
              "<ExecutionOrder xmlns=\"TavOpenIFSchema3_0\">"
              "<ExecutionGroup TaskName=\"Fast\"><ExecutionInstance Name=\"D2\"/></ExecutionGroup>"
              "<ExecutionGroup TaskName=\"Slow\"><ExecutionInstance Name=\"D1\"/>"
              "<ExecutionInstance Name=\"D4\"/></ExecutionGroup>"
              "<ExecutionGroup TaskName=\"\xE4quator\"><ExecutionInstance Name=\"D3\"/></ExecutionGroup>"
              "</ExecutionOrder>")
        << "a diagram without a task runs with the application's";

    // Without a task anywhere the group has no name and follows every named one, but not a name
    // above the tilde in byte order.
    SetWithTaskText(*static_cast<POUInst*>(app.rootMod), "");
    EXPECT_EQ(Get(),
              "<ExecutionOrder xmlns=\"TavOpenIFSchema3_0\">"
              "<ExecutionGroup TaskName=\"Slow\"><ExecutionInstance Name=\"D1\"/>"
              "<ExecutionInstance Name=\"D4\"/></ExecutionGroup>"
              "<ExecutionGroup TaskName=\"\"><ExecutionInstance Name=\"D2\"/></ExecutionGroup>"
              "<ExecutionGroup TaskName=\"\xE4quator\"><ExecutionInstance Name=\"D3\"/></ExecutionGroup>"
              "</ExecutionOrder>");
    EXPECT_EQ(Get(1), "<ExecutionOrder xmlns=\"TavOpenIFSchema3_0\"/>") << "only diagrams have an order";

    XMLTextWriter writer;
    EXPECT_EQ(GetExecutionOrder(&scope, 0, "Nowhere", writer), OI_E_DOESNTEXIST);
    EXPECT_EQ(scope.GetMessage(), oitest::Text(21008));
}

TEST_F(OIDiagramTypesTest, FunctionDiagramConnectionsBothWays) {
    DiagramInst* diagram = AddDiagram("D1", nullptr);
    ASSERT_NE(diagram, nullptr);
    auto* type = static_cast<POUType*>(diagram->GetType());
    auto* block = new FBInst(Id("P1"));
    block->SetType(pid);
    block->SetTypeNameIdent(pid->OwnIdent());
    type->AppendFBInst(block);
    auto* code = static_cast<FunctionDiagramType*>(type->FirstCodeBlock());
    ASSERT_NE(code, nullptr);
    ASSERT_TRUE(code->IsFunctionDiagram());
    code->SetXml(AnsiToUtf16("<FunctionDiagram><Pages><Page><DataConnections>"
                             "<DataConnection Src=\"Level.Out\" Dest=\"p1.gain\"/>"
                             "<DataConnection Src=\"P1.Limit\" Dest=\"Alarm.In\"/>"
                             "</DataConnections></Page></Pages></FunctionDiagram>"));
    const struct {
        const char* path;
        const char* actual;
    } cases[] = {{"App1.D1.P1.Gain", "Level.Out"}, {"App1.D1.P1.Limit", "Alarm.In"}};
    for (const auto& c : cases) {
        XMLTextWriter writer;
        ASSERT_EQ(GetFDConnection(&scope, c.path, writer), S_OK) << scope.GetMessage().GetString();
        const std::string text = writer.GetText();
        EXPECT_NE(text.find(std::string("ActualParameter=\"") + c.actual + "\""), std::string::npos) << text;
    }
    code->SetXml(u"");
    XMLTextWriter unconnected;
    ASSERT_EQ(GetFDConnection(&scope, "App1.D1.P1.Gain", unconnected), S_OK);
    EXPECT_NE(unconnected.GetText().find(
                  "<FDConnection xmlns=\"TavOpenIFSchema3_0\" Name=\"Gain\" ActualParameter=\"\"/>"),
              std::string::npos)
        << unconnected.GetText();

    const struct {
        const char* path;
        HRESULT result;
    } refusals[] = {{"App1.D1.P1.Nothing", OI_E_DOESNTEXIST}, {"App1.D1.P9.Gain", OI_E_DOESNTEXIST}};
    for (const auto& r : refusals) {
        XMLTextWriter writer;
        EXPECT_EQ(GetFDConnection(&scope, r.path, writer), r.result) << r.path;
        EXPECT_FALSE(scope.GetMessage().IsEmpty());
    }
    model.protectedTypes.insert(type);
    XMLTextWriter hidden;
    EXPECT_EQ(GetFDConnection(&scope, "App1.D1.P1.Gain", hidden), E_ACCESSDENIED);
}

} // namespace
