#include "source/ApplicationLayer/OpenInterface/Elements/Instances/oi_diagram.h"

#include "platform/os/fuzz_test_util.h"
#include "platform/xml/xml.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/AppCompiler/scanner/model_scanner_bridge.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Instances/oi_program.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Instances/oi_single_pou.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/OpenInterface/oi_test_support.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

// An application "App1" with an empty root module.
class OIDiagramTest : public oitest::OITest {
protected:
    void SetUp() override {
        OITest::SetUp();
        RegisterScannersWithModel();
        root = oitest::AddApplicationWithRoot(model, app);
    }
    void TearDown() override {
        delete app.rootMod;
        OITest::TearDown();
    }

    SourceCodeUnit* Application() { return reinterpret_cast<SourceCodeUnit*>(&app); }
    DiagramInst* Diagram() { return root->FirstDiagramInst(); }

    std::string Get() {
        XMLTextWriter writer;
        writer.SetIndent(true);
        EXPECT_EQ(GetDiagram(&scope, "App1.Diag1", writer), S_OK) << scope.GetMessage().GetString();
        return writer.GetText();
    }

    static CString Document(const std::string& attributes, const std::string& children) {
        return CString(
            ("<Diagram xmlns='TavOpenIFSchema3_0' Name='Diag1' " + attributes + ">" + children + "</Diagram>")
                .c_str());
    }

    oitest::FakeUnit app{"App1"};
    RootModType* root = nullptr;
    OpenIF scope{false};
    std::u16string messages;
};

TEST_F(OIDiagramTest, DiagramRoundTrip) {
    const std::string golden = oitest::ReadTestData("diagram.xml");
    ASSERT_EQ(NewDiagram(&scope, "Diag1", Application(), CString(golden.c_str()), &messages), S_OK)
        << scope.GetMessage().GetString();
    EXPECT_EQ(Get(), golden);
    ASSERT_EQ(SetDiagram(&scope, "App1.Diag1", Document("", ""), &messages), S_OK);
    EXPECT_EQ(Diagram()->GetBatchObjectKind(), 0);
    EXPECT_EQ(Get().find("BatchObject"), std::string::npos);
    ASSERT_EQ(SetDiagram(&scope, "App1.Diag1", CString(golden.c_str()), &messages), S_OK);
    EXPECT_EQ(Get(), golden);
}

TEST_F(OIDiagramTest, BatchObjectKinds) {
    const struct {
        const char* text;
        int32_t kind;
    } cases[] = {{"Unit", 1},
                 {"EquipmentModule", 3},
                 {"EquipmentModuleShared", 3},
                 {"Core", 8},
                 {"CorePhase", 8},
                 {"Attribute", 10},
                 {"unit", 0},
                 {"", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(BatchObjectKindFromText(c.text), c.kind) << c.text;
}

// Instance lists the diagram does not read yet are stepped over in their place.
TEST_F(OIDiagramTest, ChildrenAfterInstanceListsAreRead) {
    ASSERT_EQ(NewDiagram(&scope, "Diag1", Application(), "", &messages), S_OK);
    ASSERT_EQ(
        SetDiagram(&scope, "App1.Diag1",
                   Document("", "<Signals><Signal Name='S1'/></Signals><ControlModules/><DiagramInstances/>"
                                "<Description>after</Description>"),
                   &messages),
        S_OK)
        << scope.GetMessage().GetString();
    EXPECT_NE(static_cast<POUType*>(Diagram()->GetType())->FirstSignal(), nullptr);
    EXPECT_NE(Diagram()->GetType()->GetDescription(), nullptr);
}

TEST_F(OIDiagramTest, FailuresAndTheChecksThatDifferFromPrograms) {
    EXPECT_EQ(NewDiagram(&scope, "Diag1", Application(), "<Signals xmlns='TavOpenIFSchema3_0'/>", &messages),
              OI_E_XML);
    EXPECT_EQ(scope.GetMessage(), oitest::Text(21006));
    EXPECT_EQ(Diagram(), nullptr);
    EXPECT_EQ(NewDiagram(&scope, "Diag1", nullptr, "", &messages), OI_E_DOESNTEXIST);
    EXPECT_EQ(NewDiagram(&scope, "", Application(), "", &messages), OI_E_NAME);
    EXPECT_EQ(NewDiagram(&scope, "Diag1", Application(), "", nullptr), E_INVALIDARG);

    ASSERT_EQ(NewProgram(&scope, "Prog1", Application(), "", &messages), S_OK);
    EXPECT_EQ(NewDiagram(&scope, "PROG1", Application(), "", &messages), OI_E_ALREADYEXIST);
    EXPECT_EQ(SetDiagram(&scope, "App1.Prog1", Document("", ""), &messages), OI_E_DOESNTEXIST);
    EXPECT_TRUE(messages.empty());

    // A protected root module keeps new programs out, not new diagrams.
    model.protectedTypes.insert(root);
    EXPECT_EQ(NewProgram(&scope, "Prog2", Application(), "", &messages), E_ACCESSDENIED);
    ASSERT_EQ(NewDiagram(&scope, "Diag1", Application(), "", &messages), S_OK);
    ASSERT_EQ(
        SetDiagram(&scope, "App1.Diag1", Document("", "<Signals><Signal Name='Kept'/></Signals>"), &messages),
        S_OK);
    EXPECT_EQ(SetDiagram(&scope, "App1.Diag1", Document("BatchObject='Unit'", "<Description/><Signals/>"),
                         &messages),
              OI_E_XML);
    EXPECT_FALSE(messages.empty());
    EXPECT_EQ(Diagram()->GetBatchObjectKind(), 0);
    model.protectedTypes.insert(Diagram()->GetType());
    EXPECT_EQ(SetDiagram(&scope, "App1.Diag1", Document("", ""), &messages), E_ACCESSDENIED);
    EXPECT_EQ(scope.GetMessage(), oitest::Text(21062));
    EXPECT_NE(static_cast<POUType*>(Diagram()->GetType())->FirstSignal(), nullptr);
}

// Mutated documents are read or refused, never more.
TEST_F(OIDiagramTest, FuzzedDiagramsAreReadOrRefused) {
    ASSERT_EQ(NewDiagram(&scope, "Diag1", Application(), "", &messages), S_OK);
    platform::os::testing::MutationFuzzer fuzzer({oitest::ReadTestData("diagram.xml")},
                                                 {"<", ">", "/>", "\"", "BatchObject=\"Core\"", "Name=\"\"",
                                                  "<ControlModules/>",
                                                  "<DiagramInstances><x/></DiagramInstances>"});
    size_t read = 0;
    fuzzer.MaxSize(16 * 1024).Budget(std::chrono::seconds(2)).Run([&](std::string_view input) {
        if (SetDiagram(&scope, "App1.Diag1", CString(std::string(input).c_str()), &messages) == S_OK) {
            ++read;
            EXPECT_FALSE(Get().empty());
        } else {
            EXPECT_FALSE(scope.GetMessage().IsEmpty());
        }
    });
    EXPECT_GT(read, 0u);
}

} // namespace
