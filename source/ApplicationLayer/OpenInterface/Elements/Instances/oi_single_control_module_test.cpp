#include "source/ApplicationLayer/OpenInterface/Elements/Instances/oi_single_control_module.h"

#include "platform/os/fuzz_test_util.h"
#include "platform/xml/xml.h"
#include "runtime/base/list.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/AppCompiler/scanner/model_scanner_bridge.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Instances/oi_instance_readers.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component_classes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Paths/oi_paths.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_lookups.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_units_test_util.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/signal.h"
#include "source/DataLayer/AppObjects/POU/OpenInterface/member_operations.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>

namespace {

// Application Boiler with a program Prog and a reusable control-module type Pump.
class OISingleControlModuleTest : public oiunits::UnitsTest {
protected:
    void SetUp() override {
        UnitsTest::SetUp();
        RegisterScannersWithModel();
        SetOIProjectModel(&lookups);
        boiler = AddApplication("Boiler");
        OIResult result;
        OICreateApplicationProgram(boiler->GetRootModType(), "Prog", result);
        pump = static_cast<CMType*>(OICreateType(*boiler->GetTypeDefs(), "Pump", kIdClassCM, result));
        ASSERT_NE(pump, nullptr);
    }
    void TearDown() override {
        SetOIInstanceListReader(OIInstanceList::ControlModules, nullptr);
        SetOIInstanceListReader(OIInstanceList::FunctionBlocks, nullptr);
        SetOISingleModuleInstanceReader(nullptr);
        UnitsTest::TearDown();
    }

    std::string Get(const char* path) {
        XMLTextWriter writer;
        writer.SetIndent(true);
        EXPECT_EQ(GetSingleControlModule(&scope, path, writer), S_OK) << scope.GetMessage().str();
        return writer.GetText();
    }
    SingleModType* Module(POUType* owner, const char* name) {
        ObjInst* member = owner->FindMember(oitest::Id(name));
        return member != nullptr ? static_cast<SingleModType*>(member->GetType()) : nullptr;
    }
    static CString Document(const std::string& children, const std::string& attributes = "") {
        return ("<SingleControlModule xmlns='TavOpenIFSchema3_0' Name='X' " + attributes + ">" + children +
                "</SingleControlModule>")
            .c_str();
    }
    static std::string Messages(const std::u16string& document) {
        return std::string(document.begin(), document.end());
    }

    oiunits::RealLookupsModel lookups;
    OpenIF scope{false};
    std::u16string messages;
    ApplicationUnit* boiler = nullptr;
    CMType* pump = nullptr;
};

TEST_F(OISingleControlModuleTest, ModuleRoundTrip) {
    const std::string golden = oitest::ReadTestData("single_control_module.xml");
    scope.SetUseGuids(true);
    ASSERT_EQ(NewSingleControlModule(&scope, "Valve", "Boiler", golden.c_str(), &messages), S_OK)
        << scope.GetMessage().str();
    EXPECT_EQ(Get("Boiler.Valve"), golden);
    SingleModType* valve = Module(boiler->GetRootModType(), "Valve");
    ASSERT_NE(valve, nullptr);
    EXPECT_EQ(scope.GetObjectInWork(), valve);
    // Replacing the content with an empty element empties every list and the description.
    ASSERT_EQ(SetSingleControlModule(&scope, "Boiler.Valve", Document(""), &messages), S_OK);
    EXPECT_EQ(valve->FirstVariable(), nullptr);
    EXPECT_EQ(valve->FirstSignal(), nullptr);
    EXPECT_EQ(valve->FirstParameter(), nullptr);
    EXPECT_EQ(valve->GetDescription(), nullptr);
    // The name stays the instance's, whatever the element says.
    EXPECT_EQ(valve->GetSingleInstance()->GetName(), "Valve");
    ASSERT_EQ(SetSingleControlModule(&scope, "Boiler.Valve", golden.c_str(), &messages), S_OK);
    EXPECT_EQ(Get("Boiler.Valve"), golden);
}

// The module's interaction window and batch object come back as written; an absent one clears them.
TEST_F(OISingleControlModuleTest, InteractionWindowAndBatchObjectReadBack) {
    ASSERT_EQ(NewSingleControlModule(&scope, "Valve", "Boiler",
                                     Document("", "InteractionWindow='Faceplate' BatchObject='Phase'"),
                                     &messages),
              S_OK)
        << scope.GetMessage().str();
    const std::string written = Get("Boiler.Valve");
    EXPECT_NE(written.find("InteractionWindow=\"Faceplate\""), std::string::npos) << written;
    EXPECT_NE(written.find("BatchObject=\"Phase\""), std::string::npos) << written;
    ASSERT_EQ(SetSingleControlModule(&scope, "Boiler.Valve", written.c_str(), &messages), S_OK);
    EXPECT_EQ(Get("Boiler.Valve"), written);

    ASSERT_EQ(SetSingleControlModule(&scope, "Boiler.Valve", Document(""), &messages), S_OK);
    const std::string cleared = Get("Boiler.Valve");
    EXPECT_NE(cleared.find("InteractionWindow=\"\" AlarmOwner=\"0\" BatchObject=\"\""), std::string::npos)
        << cleared;
}

// A document refused part way leaves the module as it was, its header included.
TEST_F(OISingleControlModuleTest, ARefusedDocumentLeavesTheModuleAsItWas) {
    scope.SetUseGuids(true);
    ASSERT_EQ(NewSingleControlModule(&scope, "Valve", "Boiler",
                                     oitest::ReadTestData("single_control_module.xml").c_str(), &messages),
              S_OK);
    const std::string before = Get("Boiler.Valve");
    const CString refused = Document(
        "<Variables><Variable Name='Other' Type='dint'/></Variables>"
        "<CodeBlocks><SFCCodeBlock Name='C'><SFCStep Name='S'/></SFCCodeBlock></CodeBlocks>",
        "InteractionWindow='Other' AlarmOwner='0' BatchObject='Phase' SILLevel='SIL3' SimulationMark='0' "
        "ReservedByFunction='Batch' TypeGuid='5c000000-0000-0000-0000-0000000000f2'");
    EXPECT_EQ(SetSingleControlModule(&scope, "Boiler.Valve", refused, &messages), E_FAIL);
    EXPECT_EQ(scope.GetMessage(), oitest::Text(21086));
    EXPECT_EQ(Get("Boiler.Valve"), before);
}

TEST_F(OISingleControlModuleTest, NewModulesNeedANameAndAModuleTypeAsParent) {
    struct Case {
        const char* name;
        const char* parent;
        HRESULT result;
        uint32_t message;
    } cases[] = {
        {"", "Boiler", OI_E_NAME, kOIMsgBadName},
        {"Bad Name", "Boiler", OI_E_NAME, kOIMsgBadName},
        {"Prog", "Boiler", OI_E_ALREADYEXIST, kOIMsgNameInUse},
        {"Valve", "Boiler.Prog", OI_E_PATH, kOIMsgBadPath},
        {"Valve", "Ghost", OI_E_DOESNTEXIST, kOIMsgNoUnit},
    };
    for (const Case& c : cases) {
        messages = u"old";
        EXPECT_EQ(NewSingleControlModule(&scope, c.name, c.parent, "", &messages), c.result)
            << c.name << c.parent;
        EXPECT_EQ(scope.GetMessage(), oitest::Text(c.message)) << c.name << c.parent;
        EXPECT_TRUE(messages.empty());
    }
    EXPECT_EQ(NewSingleControlModule(&scope, "Valve", "Boiler", "", nullptr), E_INVALIDARG);
    EXPECT_EQ(boiler->GetRootModType()->CountCMInsts(), 0);

    // An empty content gives the bare module, with the (empty) messages document.
    ASSERT_EQ(NewSingleControlModule(&scope, "Valve", "Boiler", "", &messages), S_OK);
    EXPECT_NE(Messages(messages).find("<?xml"), std::string::npos);
    ASSERT_NE(Module(boiler->GetRootModType(), "Valve"), nullptr);
    // Modules nest in modules.
    EXPECT_EQ(NewSingleControlModule(&scope, "Inner", "Boiler.Valve", "", &messages), S_OK);
}

TEST_F(OISingleControlModuleTest, AContentThatFailsTakesTheNewModuleAway) {
    for (const char* content :
         {"<SingleControlModule", "<Program xmlns='TavOpenIFSchema3_0' Name='X'/>",
          "<SingleControlModule xmlns='TavOpenIFSchema3_0' Name='X'><Bogus/></SingleControlModule>"}) {
        messages = u"old";
        EXPECT_EQ(NewSingleControlModule(&scope, "Valve", "Boiler", content, &messages), OI_E_XML) << content;
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(boiler->GetRootModType()->CountCMInsts(), 0) << content;
        EXPECT_EQ(scope.GetObjectInWork(), nullptr);
    }
    EXPECT_EQ(NewSingleControlModule(&scope, "Valve", "Boiler",
                                     "<Program xmlns='TavOpenIFSchema3_0' Name='X'/>", &messages),
              OI_E_XML);
    EXPECT_EQ(scope.GetMessage(), oitest::Text(kOIMsgXmlRoot));
}

TEST_F(OISingleControlModuleTest, CommunicationVariablesSignalsAndInitValuesOnlyWhereTheyBelong) {
    const std::string lists =
        "<CommVariables><CommVariable Name='C1' Type='dint' Direction='in'/></CommVariables>"
        "<Signals><Signal Name='S1'/></Signals>";
    ASSERT_EQ(NewSingleControlModule(&scope, "Outer", "Boiler", Document(lists), &messages), S_OK)
        << scope.GetMessage().str();
    SingleModType* outer = Module(boiler->GetRootModType(), "Outer");
    EXPECT_NE(outer->FirstSignal(), nullptr);
    EXPECT_NE(outer->FirstCommunicationVariable(), nullptr);
    EXPECT_EQ(Messages(messages).find("discarded"), std::string::npos);

    ASSERT_EQ(
        NewSingleControlModule(&scope, "Inner", "Boiler.Outer", Document(lists + "<InitValues/>"), &messages),
        S_OK);
    SingleModType* inner = Module(outer, "Inner");
    EXPECT_EQ(inner->FirstSignal(), nullptr);
    EXPECT_EQ(inner->FirstCommunicationVariable(), nullptr);
    const std::string text = Messages(messages);
    EXPECT_NE(text.find("Communication Variables for Boiler.Outer.Inner was discarded"), std::string::npos)
        << text;
    EXPECT_NE(text.find("Signals for Boiler.Outer.Inner was discarded"), std::string::npos) << text;
    // Below the root module the init values belong; an empty list in a reusable type says nothing.
    EXPECT_EQ(text.find("InitValues for"), std::string::npos);

    OISingleControlModule component(&scope, false, true);
    ASSERT_EQ(NewSingleControlModuleIn(component, "InPump", *pump, Document("<InitValues/>"), &messages),
              S_OK);
    EXPECT_EQ(Messages(messages).find("InitValues for"), std::string::npos);
    ASSERT_EQ(NewSingleControlModuleIn(
                  component, "InPump2", *pump,
                  Document("<InitValues><InitValue POUPath='a' Name='b' Value='1'/></InitValues>"),
                  &messages),
              S_OK);
    EXPECT_NE(Messages(messages).find("InitValues for Boiler.Pump.InPump2 was discarded"), std::string::npos)
        << Messages(messages);
}

TEST_F(OISingleControlModuleTest, SetFindsASingleModuleAndKeepsItsInstancePart) {
    ASSERT_EQ(NewSingleControlModule(&scope, "Valve", "Boiler", "", &messages), S_OK);
    static int instanceReads;
    instanceReads = 0;
    SetOISingleModuleInstanceReader(
        [](OIComponent&, const platform::xml::Node&, CMInst&, MessageBucket&) { ++instanceReads; });
    struct Case {
        const char* path;
        HRESULT result;
    } cases[] = {
        {"Boiler", OI_E_PATH}, // the root module: no holder
        {"Boiler.Ghost", OI_E_DOESNTEXIST},
        {"Ghost.Valve", OI_E_DOESNTEXIST},
        {"Boiler.Valve", S_OK},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SetSingleControlModule(&scope, c.path, Document("", "TaskConnection='Fast'"), &messages),
                  c.result)
            << c.path;
    EXPECT_EQ(instanceReads, 0);
    EXPECT_EQ(NewSingleControlModule(&scope, "Second", "Boiler", Document(""), &messages), S_OK);
    EXPECT_EQ(instanceReads, 1);
    EXPECT_EQ(SetSingleControlModule(&scope, "Boiler.Valve", Document(""), nullptr), E_INVALIDARG);
}

TEST_F(OISingleControlModuleTest, InstanceListsGoToTheirReaders) {
    static std::string seen;
    seen.clear();
    SetOIInstanceListReader(OIInstanceList::FunctionBlocks,
                            [](OIComponent&, const platform::xml::Node& element, POUType&, MessageBucket&) {
                                seen += element.Name() + ";";
                            });
    SetOIInstanceListReader(OIInstanceList::ControlModules,
                            [](OIComponent&, const platform::xml::Node& element, POUType&, MessageBucket&) {
                                seen += element.Name() + ";";
                            });
    ASSERT_EQ(NewSingleControlModule(&scope, "Valve", "Boiler",
                                     Document("<FunctionBlocks/><ControlModules/><GeneratedVariables/>"
                                              "<Description>after</Description>"),
                                     &messages),
              S_OK);
    EXPECT_EQ(seen, "FunctionBlocks;ControlModules;");
    EXPECT_NE(Module(boiler->GetRootModType(), "Valve")->GetDescription(), nullptr);
}

TEST_F(OISingleControlModuleTest, GeneratedVariablesOnlyInTheStoragesFormWhenSwitchedOn) {
    ASSERT_EQ(NewSingleControlModule(&scope, "Valve", "Boiler", "", &messages), S_OK);
    const struct {
        bool sourceCode;
        bool generated;
        bool written;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const auto& c : cases) {
        scope.SetSourceCodeForm(c.sourceCode);
        scope.SetGeneratedVariables(c.generated);
        const std::string text = Get("Boiler.Valve");
        // A module without sequences has an empty list.
        EXPECT_EQ(text.find("<GeneratedVariables/>") != std::string::npos, c.written) << text;
    }
}

TEST_F(OISingleControlModuleTest, VisibilityInGraphicsFollowsThePicture) {
    ASSERT_EQ(NewSingleControlModule(&scope, "Valve", "Boiler", "", &messages), S_OK);
    auto* valve = static_cast<CMInst*>(boiler->GetRootModType()->FindMember(oitest::Id("Valve")));
    auto text = [&](const OIComponent& component) {
        XMLTextWriter writer;
        writer.StartElement("I");
        WriteVisibilityInGraphics(writer, component, *valve);
        writer.EndElement();
        return writer.GetText();
    };
    OIComponent full(&scope, false, true);
    EXPECT_EQ(text(full), "<I VisibilityInGraphics=\"default\"/>");
    static int mark = 0;
    OIDiagramServices services;
    services.visibility = [](const CMInst&) { return mark; };
    SetOIDiagramServices(services);
    for (const auto& [value, expected] : {std::pair{1, "visible"}, {2, "invisible"}, {3, "default"}}) {
        mark = value;
        EXPECT_EQ(text(full), std::string("<I VisibilityInGraphics=\"") + expected + "\"/>");
    }
    scope.SetCompactForm(true);
    OIComponent headers(&scope, false, false);
    EXPECT_EQ(text(headers), "<I/>");
    SetOIDiagramServices(OIDiagramServices());
}

TEST_F(OISingleControlModuleTest, FuzzedModulesAreReadOrRefused) {
    ASSERT_EQ(NewSingleControlModule(&scope, "Valve", "Boiler", "", &messages), S_OK);
    platform::os::testing::MutationFuzzer fuzzer({oitest::ReadTestData("single_control_module.xml")},
                                                 {"<", ">", "/>", "\"", "AlarmOwner=\"1\"", "<Signals/>",
                                                  "<CommVariables/>", "<InitValues/>", "SILLevel=\"SIL3\""});
    size_t read = 0;
    fuzzer.MaxSize(16 * 1024).Budget(std::chrono::seconds(2)).Run([&](std::string_view input) {
        if (SetSingleControlModule(&scope, "Boiler.Valve", CString(std::string(input).c_str()), &messages) ==
            S_OK) {
            ++read;
            EXPECT_FALSE(Get("Boiler.Valve").empty());
        } else {
            EXPECT_FALSE(scope.GetMessage().IsEmpty());
        }
    });
    EXPECT_GT(read, 0u);
}

} // namespace
