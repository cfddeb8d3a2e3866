#include "source/ApplicationLayer/OpenInterface/Elements/Instances/oi_application_variables.h"

#include "platform/os/fuzz_test_util.h"
#include "runtime/base/list.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/AppCompiler/scanner/model_scanner_bridge.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/OpenInterface/oi_test_support.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/signal.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/prog_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using oitest::Id;

// An application "App1" whose root module holds a program "Prog1".
class OIApplicationVariablesTest : public oitest::OITest {
protected:
    void SetUp() override {
        OITest::SetUp();
        RegisterScannersWithModel();
        root = oitest::AddApplicationWithRoot(model, app);
        auto* program = new ProgInst(Id("Prog1"));
        program->SetSingleType(new SingleProgType(Id("Prog1")));
        root->AppendProgram(program);
    }
    void TearDown() override {
        delete app.rootMod;
        OITest::TearDown();
    }

    SourceCodeUnit* Application() { return reinterpret_cast<SourceCodeUnit*>(&app); }

    std::string Get() {
        XMLTextWriter writer;
        writer.SetIndent(true);
        EXPECT_EQ(GetApplicationVariables(&scope, "App1", writer), S_OK) << scope.GetMessage().GetString();
        return writer.GetText();
    }

    HRESULT Set(const std::string& children) {
        return SetApplicationVariables(&scope, Application(),
                                       CString(("<ApplicationVariables xmlns='TavOpenIFSchema3_0'>" +
                                                children + "</ApplicationVariables>")
                                                   .c_str()),
                                       &messages);
    }

    oitest::FakeUnit app{"App1"};
    RootModType* root = nullptr;
    OpenIF scope{false};
    std::u16string messages;
};

TEST_F(OIApplicationVariablesTest, ApplicationVariablesRoundTrip) {
    const std::string golden = oitest::ReadTestData("application_variables.xml");
    ASSERT_EQ(SetApplicationVariables(&scope, Application(), CString(golden.c_str()), &messages), S_OK)
        << scope.GetMessage().GetString();
    EXPECT_EQ(Get(), golden);
    ASSERT_EQ(Set(""), S_OK);
    ASSERT_EQ(SetApplicationVariables(&scope, Application(), CString(golden.c_str()), &messages), S_OK);
    EXPECT_EQ(Get(), golden);
}

TEST_F(OIApplicationVariablesTest, WhatTheElementLacksEndsUpEmptyAndTheProgramsStay) {
    ASSERT_EQ(SetApplicationVariables(&scope, Application(),
                                      CString(oitest::ReadTestData("application_variables.xml").c_str()),
                                      &messages),
              S_OK);
    ASSERT_EQ(Set("<Signals><Signal Name='Only'/></Signals>"), S_OK) << scope.GetMessage().GetString();
    EXPECT_EQ(root->FirstGlobalVariable(), nullptr);
    EXPECT_EQ(root->FirstVariable(), nullptr);
    ASSERT_NE(root->FirstSignal(), nullptr);
    EXPECT_EQ(root->FirstSignal()->GetName(), "Only");
    EXPECT_EQ(root->GetDescription(), nullptr);
    ASSERT_EQ(Set(""), S_OK);
    EXPECT_EQ(root->FirstSignal(), nullptr);
    EXPECT_NE(root->FirstProgram(), nullptr);
}

TEST_F(OIApplicationVariablesTest, FailuresChangeNothing) {
    ASSERT_EQ(Set("<Signals><Signal Name='Kept'/></Signals>"), S_OK);
    EXPECT_EQ(
        SetApplicationVariables(&scope, Application(), "<Signals xmlns='TavOpenIFSchema3_0'/>", &messages),
        OI_E_XML);
    // Out of the schema's order the document does not pass.
    EXPECT_EQ(Set("<Signals/><Variables/>"), OI_E_XML);
    EXPECT_EQ(SetApplicationVariables(&scope, nullptr, "<ApplicationVariables xmlns='TavOpenIFSchema3_0'/>",
                                      &messages),
              OI_E_DOESNTEXIST);
    EXPECT_EQ(SetApplicationVariables(&scope, Application(), "", nullptr), E_INVALIDARG);
    model.protectedTypes.insert(root);
    EXPECT_EQ(Set(""), E_ACCESSDENIED);
    ASSERT_NE(root->FirstSignal(), nullptr);
    XMLTextWriter writer;
    EXPECT_EQ(GetApplicationVariables(&scope, "Nowhere", writer), OI_E_DOESNTEXIST);
    EXPECT_TRUE(writer.GetText().empty());
}

// Mutated documents are read or refused, never more.
TEST_F(OIApplicationVariablesTest, FuzzedApplicationVariablesAreReadOrRefused) {
    platform::os::testing::MutationFuzzer fuzzer({oitest::ReadTestData("application_variables.xml")},
                                                 {"<", ">", "/>", "\"", "Type=\"bool\"", "Name=\"\"",
                                                  "<Signals/>", "<GraphNode Name=\"x\" X=\"1.5\" Y=\"2\"/>"});
    size_t read = 0;
    fuzzer.MaxSize(16 * 1024).Budget(std::chrono::seconds(2)).Run([&](std::string_view input) {
        if (SetApplicationVariables(&scope, Application(), CString(std::string(input).c_str()), &messages) ==
            S_OK) {
            ++read;
            EXPECT_FALSE(Get().empty());
        } else {
            EXPECT_FALSE(scope.GetMessage().IsEmpty());
        }
    });
    EXPECT_GT(read, 0u);
}

} // namespace
