#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_parameters.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_signals.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_variables.h"

#include "platform/os/fuzz_test_util.h"
#include "platform/xml/xml.h"
#include "runtime/base/guid.h"
#include "runtime/base/list.h"
#include "runtime/base/super_str.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/AppCompiler/scanner/model_scanner_bridge.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_content_builder.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_declarations.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_xml_frame.h"
#include "source/ApplicationLayer/OpenInterface/oi_test_support.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"
#include "source/DataLayer/AppObjects/POU/Instances/parameter.h"
#include "source/DataLayer/AppObjects/POU/Instances/signal.h"
#include "source/DataLayer/AppObjects/POU/Instances/variable.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/diagram_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using oitest::Id;

// A control-module type's lists as the documents give them, with the schema's defaults.
constexpr char kValveInput[] = R"(<?xml version="1.0"?>
<Declarations xmlns="TavOpenIFSchema3_0" Owner="Valve">
  <CMParameters>
    <CMParameter Name="Cmd" Type="bool" Direction="in" FDPort="yes" BatchProperty="batch" AccessLevel="Confirm" SafetyType="Force">
      <Description>open &lt;or&gt;
close</Description>
      <AutoPoint AutoPos="Left"/>
      <GraphNode Name="Cmd.Pin" X="1.5" Y="-2"/>
    </CMParameter>
    <CMParameter Name="Level" Type="Lib.Level" InitialValue="2.5"/>
  </CMParameters>
  <Variables>
    <Variable Name="Count" Type="dint" Attribute="constant" InitialValue="  42 " ReadPermission="Operate" AuthenticationLevel="Reauthenticate"/>
    <Variable Name="Text" Type="string[40]" TypeGuid="{6f1c2d3e-4a5b-4c6d-8e9f-0a1b2c3d4e5f}">
      <GraphNode Name="Text" X="10" Y="20.25"/>
      <GraphNode Name="text.x" X="3" Y="4"/>
    </Variable>
  </Variables>
  <ExternalVariables>
    <ExternalVariable Name="Alarm" Type="bool" Attribute="" WritePermission="Engineer" AuthenticationLevel="Double authenticate"/>
  </ExternalVariables>
</Declarations>
)";

// A function-block type's lists: batch words have no place there, an in-out extensible parameter
// takes no attributes.
constexpr char kPidInput[] = R"(<?xml version="1.0"?>
<Declarations xmlns="TavOpenIFSchema3_0" Owner="PidLoop">
  <Parameters>
    <Parameter Name="Gain" Type="real" Direction="in" InitialValue="0.5" BatchProperty="batch"/>
    <Parameter Name="Tank" Type="Lib.Tank" Attribute="" Direction="in_out"/>
  </Parameters>
  <ExtensibleParameters>
    <ExtensibleParameter Name="Ext" Type="dint" Direction="in_out" Attribute="retain"/>
    <ExtensibleParameter Name="More" Type="int" Attribute="state"><Description>more</Description></ExtensibleParameter>
  </ExtensibleParameters>
  <Variables>
    <Variable Name="Sum" Type="real" BatchProperty="batch"/>
  </Variables>
</Declarations>
)";

class OIDeclarationsTest : public oitest::OITest {
protected:
    // The declaration service reads names and words with the compiler's scanners.
    void SetUp() override {
        OITest::SetUp();
        RegisterScannersWithModel();
    }

    // Reads each list of the document into the owner; the graph nodes that were read are kept.
    void Read(const char* text, POUType& owner) {
        OIComponent component(&scope);
        platform::xml::Node root = component.ParseOpenIFDocument(CString(text));
        ASSERT_TRUE(root) << component.GetMessage().GetString();
        OIContentBuilder builder(owner, false, &bucket);
        for (platform::xml::Node list = FirstChildElement(root); list; list = NextElementSibling(list)) {
            const std::string name = list.Name();
            if (name == "Parameters" || name == "CMParameters")
                ReadParameters(list, builder, &nodes);
            else if (name == "ExtensibleParameters")
                ReadExtensibleParameters(list, builder);
            else if (name == "Variables")
                ReadVariables(list, builder, &nodes);
            else if (name == "ExternalVariables")
                ReadExternalVariables(list, builder, &nodes);
        }
        builder.Commit();
    }

    std::string Write(const POUType& owner) {
        OIComponent component(&scope);
        XMLTextWriter writer;
        writer.SetIndent(true);
        StartOIDocumentElement(writer, component, "Declarations");
        writer.AddAttribute("Owner", owner.GetName().str());
        if (owner.IsCMType()) {
            WriteParameters(writer, component, owner, false, &nodes);
            WriteVariables(writer, component, owner, &nodes);
            WriteExternalVariables(writer, component, owner, &nodes);
        } else {
            WriteParameters(writer, component, owner, true, nullptr);
            WriteExtensibleParameters(writer, component, owner);
            WriteVariables(writer, component, owner, nullptr);
        }
        writer.EndElement();
        return writer.GetText();
    }

    // document -> model -> document is the golden one -> fresh model -> the same document.
    void ExpectGoldenRoundTrip(const char* input, POUType& first, POUType& second, const char* golden) {
        Read(input, first);
        const std::string written = Write(first);
        if (std::getenv("OI_WRITE_GOLDEN") != nullptr)
            std::ofstream(std::string(TAVRIN_TESTDATA_DIR) + "/" + golden, std::ios::binary) << written;
        const std::string expected = oitest::ReadTestData(golden);
        ASSERT_EQ(written, expected);
        nodes.clear();
        Read(expected.c_str(), second);
        EXPECT_EQ(Write(second), expected);
    }

    OpenIF scope{false};
    MessageBucket bucket;
    std::vector<OIGraphNode> nodes;
};

TEST_F(OIDeclarationsTest, ControlModuleListsAreGoldenAndReadBack) {
    auto valveOwner = std::make_unique<ReusableModType>(Id("Valve"));
    auto againOwner = std::make_unique<ReusableModType>(Id("Valve"));
    ReusableModType& again = *againOwner;
    ExpectGoldenRoundTrip(kValveInput, *valveOwner, again, "cm_declarations.xml");

    Parameter* cmd = again.FirstParameter();
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(cmd->GetDirectionString(), "in");
    EXPECT_EQ(cmd->GetBatchFlag(), 1);
    EXPECT_EQ(cmd->GetAccessLevel(), 2);
    EXPECT_EQ(cmd->GetForceLevel(), 1);
    EXPECT_EQ(cmd->CopyDescription(), "open <or>\r\nclose");
    auto* level = static_cast<Parameter*>(SuccElem(cmd));
    EXPECT_EQ(level->GetDirectionString(), "unspecified") << "the schema's default for a control module";
    auto* count = static_cast<DataInst*>(again.FirstVariable());
    EXPECT_EQ(count->GetAttributes(), 0x002u) << "the attribute words replace the schema's retain";
    EXPECT_EQ(count->GetAuthenticationLevel(), 1);
    auto* text = static_cast<DataInst*>(SuccElem(count));
    EXPECT_EQ(text->GetStringLength(), 40);
    EXPECT_EQ(text->GetAttributes(), 0x008u) << "retain from the schema's default";
    EXPECT_EQ(GuidToString(text->GetBoundTypeGUID()), "00000000-0000-0000-0000-000000000000")
        << "a GUID in braces does not parse";
    ASSERT_EQ(nodes.size(), 2u) << "a node of no variable is not written";
    EXPECT_EQ(nodes[0].name, "Cmd.Pin");
    EXPECT_EQ(nodes[0].y, -2.0);
}

// Every function-diagram port text is read into its class and written back as it stood.
TEST_F(OIDeclarationsTest, PortTextsKeepTheirClassBothWays) {
    const struct {
        const char* text;
        int32_t portClass;
    } cases[] = {{"yes", 0}, {"no", 1}, {"yes left", 2}, {"no left", 3}, {"yes right", 4}, {"no right", 5}};
    for (const auto& c : cases) {
        auto owner = std::make_unique<ReusableModType>(Id("Valve"));
        const std::string input = std::string(R"(<?xml version="1.0"?>
<Declarations xmlns="TavOpenIFSchema3_0" Owner="Valve">
  <CMParameters>
    <CMParameter Name="P" Type="bool" Direction="unspecified" FDPort=")") +
                                  c.text + R"("/>
  </CMParameters>
</Declarations>
)";
        Read(input.c_str(), *owner);
        ASSERT_NE(owner->FirstParameter(), nullptr) << c.text;
        EXPECT_EQ(owner->FirstParameter()->GetParameterClass(), c.portClass) << c.text;
        EXPECT_NE(Write(*owner).find(std::string("FDPort=\"") + c.text + "\""), std::string::npos) << c.text;
        EXPECT_TRUE(bucket.IsEmpty()) << c.text;
    }
}

TEST_F(OIDeclarationsTest, FunctionBlockListsAreGoldenAndReadBack) {
    auto pidOwner = std::make_unique<FBType>(Id("PidLoop"));
    auto againOwner = std::make_unique<FBType>(Id("PidLoop"));
    FBType& again = *againOwner;
    ExpectGoldenRoundTrip(kPidInput, *pidOwner, again, "fb_declarations.xml");
    const std::string text = oitest::ReadTestData("fb_declarations.xml");
    EXPECT_EQ(text.find("BatchProperty"), std::string::npos) << "a function block has no batch words";
    Parameter* gain = again.FirstParameter();
    EXPECT_EQ(gain->GetBatchFlag(), 0);
    EXPECT_EQ(CString(StringTextPtr(gain->GetValueText()), gain->GetValueText()->length), "0.5");
    Parameter* ext = again.FirstExtensibleParameter();
    ASSERT_NE(ext, nullptr);
    // 0x100 is the I/O mark of every parameter.
    EXPECT_EQ(ext->GetAttributes() & ~0x100u, 0u)
        << "an in-out extensible parameter drops its attribute words";
    EXPECT_EQ(static_cast<Parameter*>(SuccElem(ext))->GetAttributes() & ~0x100u, 0x004u);
    EXPECT_EQ(again.FirstVariable()->IsDataInst()
                  ? static_cast<DataInst*>(again.FirstVariable())->GetBatchFlag()
                  : -1,
              0);
}

TEST_F(OIDeclarationsTest, AListReplacesTheOwnersListAndRefusedChildrenLeaveMessages) {
    auto valveOwner = std::make_unique<ReusableModType>(Id("Valve"));
    ReusableModType& valve = *valveOwner;
    Read(kValveInput, valve);
    bucket.Clear();
    Read(R"(<?xml version="1.0"?>
<Declarations xmlns="TavOpenIFSchema3_0" Owner="Valve">
  <Variables>
    <Variable Name="1bad" Type="dint"/>
    <Variable Name="Kept" Type="dint"/>
  </Variables>
  <ExternalVariables/>
</Declarations>)",
         valve);
    ASSERT_NE(valve.FirstVariable(), nullptr);
    EXPECT_EQ(valve.FirstVariable()->GetName(), "Kept");
    EXPECT_EQ(valve.CountVariables(), 1);
    EXPECT_EQ(valve.FirstExternalVariable(), nullptr) << "an empty list empties the owner's";
    EXPECT_EQ(valve.CountParameters(), 2) << "a list the document leaves out stays";
    EXPECT_FALSE(bucket.IsEmpty());
}

TEST_F(OIDeclarationsTest, WritersFollowTheOwnerKind) {
    auto valveOwner = std::make_unique<ReusableModType>(Id("Valve"));
    ReusableModType& valve = *valveOwner;
    Read(kValveInput, valve);
    ASSERT_EQ(nodes.size(), 4u);
    EXPECT_TRUE(nodes[0].autoPoint) << "the automatic terminal comes first";
    EXPECT_EQ(nodes[0].name, "Cmd");
    EXPECT_EQ(nodes[0].displayName, "Left");
    OIComponent component(&scope);
    const auto standalone = [&](auto&& write) {
        XMLTextWriter writer;
        write(writer);
        return writer.GetText();
    };
    auto* alarm = static_cast<DataInst*>(valve.FirstExternalVariable());
    alarm->SetValueText("1");
    const std::string external = standalone(
        [&](XMLTextWriter& w) { WriteExternalVariable(w, component, *alarm, valve, true, nullptr); });
    EXPECT_EQ(external.find("InitialValue"), std::string::npos) << external;
    EXPECT_NE(external.find("<ExternalVariable xmlns=\"TavOpenIFSchema3_0\""), std::string::npos) << external;

    // A node named by the variable's name before its first dot, in the same letter case.
    std::vector<OIGraphNode> graph = {
        {"Alarm.In", "In", 1, 2}, {"alarm.Out", "Out", 3, 4}, {"Alarm", "A", 5, 6}};
    const std::string global = standalone(
        [&](XMLTextWriter& w) { WriteGlobalVariable(w, component, *alarm, valve, false, &graph); });
    EXPECT_NE(global.find("<GraphNode Name=\"In\" X=\"1"), std::string::npos) << global;
    EXPECT_EQ(global.find("\"Out\""), std::string::npos) << global;
    EXPECT_NE(global.find("InitialValue=\"1\""), std::string::npos) << global;

    auto diagramOwner = std::make_unique<ReusableDiagramType>(Id("Flow"));
    ReusableDiagramType& diagram = *diagramOwner;
    const std::string diagramVariable =
        standalone([&](XMLTextWriter& w) { WriteVariable(w, component, *alarm, diagram, false, &graph); });
    EXPECT_EQ(diagramVariable.find("BatchProperty"), std::string::npos) << "no batch word, no attribute";
    EXPECT_EQ(diagramVariable.find("GraphNode"), std::string::npos) << "nodes belong to control modules";
    alarm->SetBatchFlag(1);
    EXPECT_NE(standalone([&](XMLTextWriter& w) {
                  WriteVariable(w, component, *alarm, diagram, false, nullptr);
              }).find("BatchProperty=\"batch\""),
              std::string::npos);
}

TEST_F(OIDeclarationsTest, SignalsWriteTheirDirectionAndADescriptionOnlyWhenGiven) {
    auto inOwner = std::make_unique<Signal>();
    Signal& in = *inOwner;
    in.SetName("Start");
    in.SetMemberPath("Pump.Run");
    in.SetText("A1");
    auto oddOwner = std::make_unique<Signal>();
    Signal& odd = *oddOwner;
    odd.SetName("Odd");
    odd.SetValue(7);
    OIComponent component(&scope);
    XMLTextWriter writer;
    WriteSignal(writer, component, in, false);
    WriteSignal(writer, component, odd, false);
    EXPECT_EQ(writer.GetText(),
              "<Signal Name=\"Start\" Path=\"Pump.Run\" Direction=\"in\" AcknowledgeGroup=\"A1\"/>"
              "<Signal Name=\"Odd\" Path=\"\" Direction=\"\" AcknowledgeGroup=\"auto\"/>");
}

// Any document: read into the lists or refused by the parser; never a crash, and what was read writes.
TEST_F(OIDeclarationsTest, FuzzedDeclarationListsAreReadOrRefused) {
    platform::os::testing::MutationFuzzer fuzzer(
        {oitest::ReadTestData("cm_declarations.xml"), oitest::ReadTestData("fb_declarations.xml")},
        {"<", ">", "/>", "\"", "&amp;", "Attribute=\"hidden nosort\"", "Direction=\"in_out\"",
         "FDPort=\"no right\"", "Type=\"Lib.\"", "[7]", "<GraphNode Name=\"A.B\" X=\"1e308\" Y=\"-0\"/>",
         "<AutoPoint/>", "<Description>x</Description>", "Name=\"\""});
    size_t read = 0;
    fuzzer.MaxSize(64 * 1024).Budget(std::chrono::seconds(2)).Run([&](std::string_view input) {
        auto typeOwner = std::make_unique<ReusableModType>(Id("Valve"));
        ReusableModType& owner = *typeOwner;
        OIComponent component(&scope);
        platform::xml::Node root = component.ParseOpenIFDocument(CString(std::string(input).c_str()));
        if (!root) {
            EXPECT_FALSE(component.GetMessage().IsEmpty());
            return;
        }
        ++read;
        nodes.clear();
        OIContentBuilder builder(owner, false, &bucket);
        for (platform::xml::Node list = FirstChildElement(root); list; list = NextElementSibling(list)) {
            ReadParameters(list, builder, &nodes);
            ReadVariables(list, builder, &nodes);
        }
        builder.Commit();
        EXPECT_FALSE(Write(owner).empty());
        bucket.Clear();
    });
    EXPECT_GT(read, 0u);
}

} // namespace
