#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_signals.h"

#include "platform/os/fuzz_test_util.h"
#include "platform/xml/xml.h"
#include "runtime/base/list.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/AppCompiler/scanner/model_scanner_bridge.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_content_builder.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/OpenInterface/oi_test_support.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/signal.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using oitest::Id;

// An application "App1" whose root module takes signals, with a reusable control-module type "Valve",
// which takes none.
class OISignalsTest : public oitest::OITest {
protected:
    void SetUp() override {
        OITest::SetUp();
        RegisterScannersWithModel();
        root = oitest::AddApplicationWithRoot(model, app);
        valve->SetOwningUnit(reinterpret_cast<SourceCodeUnit*>(&app));
        app.types.push_back(valve.get());
    }
    void TearDown() override {
        delete app.rootMod;
        OITest::TearDown();
    }

    std::vector<std::string> Signals(const POUType& owner) {
        std::vector<std::string> names;
        for (Signal* s = owner.FirstSignal(); s != nullptr; s = static_cast<Signal*>(SuccElem(s)))
            names.push_back(s->GetName().str() + "|" + s->GetMemberPath().str() + "|" +
                            std::to_string(s->GetValue()) + "|" + s->GetText().str());
        return names;
    }

    // The "Signals" list as a document of its own.
    std::string ListDocument(POUType& owner) {
        OIComponent component(&scope);
        XMLTextWriter writer;
        writer.SetIndent(true);
        writer.StartDocument();
        writer.SetDefaultNamespace(component.GetNamespace());
        WriteSignals(writer, component, owner);
        return writer.GetText();
    }

    // Reads a "Signals" document into the owner through a content builder; false when it is refused.
    bool ReadList(POUType& owner, const std::string& text) {
        OIComponent component(&scope);
        platform::xml::Node element = component.ParseOpenIFDocument(CString(text.c_str()));
        if (!element || element.Name() != "Signals")
            return false;
        OIContentBuilder builder(owner, false, &bucket);
        ReadSignals(element, builder);
        builder.Commit();
        return true;
    }

    oitest::FakeUnit app{"App1"};
    RootModType* root = nullptr;
    std::unique_ptr<ReusableModType> valve = std::make_unique<ReusableModType>(Id("Valve"));
    OpenIF scope{false};
    MessageBucket bucket;
    std::u16string messages;
};

// The golden list goes into the root module, comes out byte for byte, and into a fresh module again.
TEST_F(OISignalsTest, SignalListsRoundTrip) {
    const std::string golden = oitest::ReadTestData("signals.xml");
    ASSERT_TRUE(ReadList(*root, golden));
    EXPECT_EQ(ListDocument(*root), golden);
    auto fresh = std::make_unique<SingleModType>(Id("Fresh"));
    ASSERT_TRUE(ReadList(*fresh, ListDocument(*root)));
    EXPECT_EQ(ListDocument(*fresh), golden);
    // A later list replaces the whole list.
    ASSERT_TRUE(ReadList(*root, "<Signals xmlns='TavOpenIFSchema3_0'/>"));
    EXPECT_EQ(root->FirstSignal(), nullptr);
}

TEST_F(OISignalsTest, ASILOwnerGivesSignalsWithoutAGroupTheGroupZero) {
    const std::string list =
        "<Signals xmlns='TavOpenIFSchema3_0'><Signal Name='A'/>"
        "<Signal Name='B' AcknowledgeGroup='auto'/><Signal Name='C' Direction='OUT'/></Signals>";
    ASSERT_TRUE(ReadList(*root, list));
    EXPECT_EQ(Signals(*root), (std::vector<std::string>{"A||0|auto", "B||0|auto", "C||1|auto"}));
    root->SetSILLevel(1);
    ASSERT_TRUE(ReadList(*root, list));
    EXPECT_EQ(Signals(*root), (std::vector<std::string>{"A||0|0", "B||0|auto", "C||1|0"}));
}

TEST_F(OISignalsTest, NewSignalAppendsUnderTheMethodsName) {
    ASSERT_EQ(NewSignal(&scope, OI_SIGNAL, "First", "App1", "", &messages), S_OK)
        << scope.GetMessage().GetString();
    ASSERT_EQ(NewSignal(&scope, OI_SIGNAL, "Second", "App1",
                        "<Signal xmlns='TavOpenIFSchema3_0' Name='Ignored' Path='P.Q' Direction='out'/>",
                        &messages),
              S_OK)
        << scope.GetMessage().GetString();
    EXPECT_EQ(Signals(*root), (std::vector<std::string>{"First||0|auto", "Second|P.Q|1|auto"}));
    EXPECT_EQ(scope.GetObjectInWork(), root);

    EXPECT_EQ(NewSignal(&scope, OI_SIGNAL, "second", "App1", "", &messages), OI_E_ALREADYEXIST);
    EXPECT_EQ(NewSignal(&scope, OI_SIGNAL, "", "App1", "", &messages), OI_E_NAME);
    EXPECT_EQ(NewSignal(&scope, OI_SIGNAL, CString(std::string(65, 's').c_str()), "App1", "", &messages),
              OI_E_NAME);
    EXPECT_EQ(NewSignal(&scope, OI_SIGNAL, CString(std::string(64, 's').c_str()), "App1", "", &messages),
              S_OK);
    EXPECT_EQ(NewSignal(&scope, OI_SIGNAL, "X", "App1.Valve", "", &messages), OI_E_PATH);
    EXPECT_EQ(NewSignal(&scope, 1, "X", "App1", "", &messages), OI_E_NAME);
    EXPECT_EQ(NewSignal(&scope, OI_SIGNAL, "X", "App1", "<Signals xmlns='TavOpenIFSchema3_0'/>", &messages),
              OI_E_XML);
    EXPECT_EQ(NewSignal(&scope, OI_SIGNAL, "X", "App1", "", nullptr), E_INVALIDARG);
    EXPECT_EQ(root->CountSignals(), 3);
}

TEST_F(OISignalsTest, SetSignalRenamesInPlaceOrLeavesTheOldOne) {
    for (const char* name : {"A", "B", "C"})
        ASSERT_EQ(NewSignal(&scope, OI_SIGNAL, name, "App1", "", &messages), S_OK);
    ASSERT_EQ(SetSignal(&scope, OI_SIGNAL, "b", "App1", "<Signal xmlns='TavOpenIFSchema3_0' Name='Beta'/>",
                        &messages),
              S_OK)
        << scope.GetMessage().GetString();
    EXPECT_EQ(Signals(*root), (std::vector<std::string>{"A||0|auto", "Beta||0|auto", "C||0|auto"}));
    EXPECT_EQ(SetSignal(&scope, OI_SIGNAL, "Beta", "App1", "<Signal xmlns='TavOpenIFSchema3_0' Name='C'/>",
                        &messages),
              OI_E_ALREADYEXIST);
    ASSERT_EQ(SetSignal(&scope, OI_SIGNAL, "Beta", "App1", "<Signal xmlns='TavOpenIFSchema3_0' Name='BETA'/>",
                        &messages),
              S_OK);
    EXPECT_EQ(Signals(*root), (std::vector<std::string>{"A||0|auto", "BETA||0|auto", "C||0|auto"}));
    EXPECT_EQ(SetSignal(&scope, OI_SIGNAL, "Gamma", "App1", "<Signal xmlns='TavOpenIFSchema3_0' Name='G'/>",
                        &messages),
              OI_E_DOESNTEXIST);
    EXPECT_NE(scope.GetMessage().Find("Gamma"), -1);
    EXPECT_EQ(SetSignal(&scope, 1, "A", "App1", "<Signal xmlns='TavOpenIFSchema3_0' Name='A'/>", &messages),
              OI_E_DOESNTEXIST);
}

// Mutated lists are read or refused, never more.
TEST_F(OISignalsTest, FuzzedSignalListsAreReadOrRefused) {
    platform::os::testing::MutationFuzzer fuzzer(
        {oitest::ReadTestData("signals.xml")},
        {"<", ">", "/>", "\"", "Direction=\"out\"", "Name=\"\"", "\\", "<Description>d</Description>"});
    size_t read = 0;
    fuzzer.MaxSize(16 * 1024).Budget(std::chrono::seconds(2)).Run([&](std::string_view input) {
        auto owner = std::make_unique<SingleModType>(Id("Owner"));
        if (ReadList(*owner, std::string(input))) {
            ++read;
            EXPECT_FALSE(ListDocument(*owner).empty());
        }
    });
    EXPECT_GT(read, 0u);
}

} // namespace
