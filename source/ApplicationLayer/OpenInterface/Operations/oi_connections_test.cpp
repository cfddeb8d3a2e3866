#include "source/ApplicationLayer/OpenInterface/Operations/oi_connections.h"

#include "source/ApplicationLayer/OpenInterface/Operations/oi_connection_lines.h"
#include "source/DataLayer/AppObjects/POU/Base/change_report.h"

#include "platform/os/fuzz_test_util.h"
#include "platform/xml/xml.h"
#include "runtime/base/codepage_convert.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Operations/oi_operation_texts.h"
#include "source/ApplicationLayer/OpenInterface/Operations/oi_operations_test_util.h"
#include "source/ApplicationLayer/OpenInterface/Settings/oi_settings_texts.h"
#include "source/DataLayer/AppObjects/POU/CodeBlocks/code_block.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/diagram_type.h"
#include "source/DataLayer/AppObjects/POU/Parameters/par_alias.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace {

using oitest::Id;

const char kPage[] = "<Page><Blocks><Invocation Name=\"Inst1\" Type=\"PidLoop\"/>"
                     "<Invocation Name=\"Other\" Type=\"X\"/></Blocks>";

// The text with every identity written as "ID", and the identities found.
std::string WithoutIds(const std::string& text, std::vector<std::string>* ids = nullptr) {
    static const std::regex id("Id=\"([0-9a-f-]{36})\"");
    std::string out;
    auto begin = std::sregex_iterator(text.begin(), text.end(), id);
    size_t at = 0;
    for (auto it = begin; it != std::sregex_iterator(); ++it) {
        out += text.substr(at, static_cast<size_t>(it->position()) - at) + "Id=\"ID\"";
        at = static_cast<size_t>(it->position() + it->length());
        if (ids != nullptr)
            ids->push_back((*it)[1]);
    }
    return out + text.substr(at);
}

TEST(OIDataConnectionTextTest, ThePortsElementIsWrittenIntoItsPage) {
    const std::string kept = "0123abcd-0000-0000-0000-00000000cafe";
    const struct {
        std::string text;
        bool output;
        const char* actual;
        HRESULT result;
        std::string expected; // identities written as "ID"
    } cases[] = {
        {std::string("<FunctionDiagram>") + kPage + "<DataConnections/></Page></FunctionDiagram>", false,
         "a.b", S_OK,
         std::string("<FunctionDiagram>") + kPage +
             "<DataConnections><DataConnection Src=\"a.b\" SrcDirect=\"true\" Dest=\"Inst1.Gain\" "
             "Id=\"ID\"/></DataConnections></Page></FunctionDiagram>"},
        {std::string(kPage) + "<DataConnections/>", true, "y", S_OK,
         std::string(kPage) +
             "<DataConnections><DataConnection Src=\"Inst1.Gain\" Dest=\"y\" DestDirect=\"true\" "
             "Id=\"ID\"/></DataConnections>"},
        // The element of the port is replaced, its identity kept and its layout dropped.
        {std::string(kPage) + "<DataConnections><DataConnection Src=\"old\" Dest=\"Inst1.Gain\" Id=\"" +
             kept +
             "\"><Layout/></DataConnection><DataConnection Src=\"q\" Dest=\"Other.X\"/></DataConnections>",
         false, "new", S_OK,
         std::string(kPage) +
             "<DataConnections><DataConnection Src=\"new\" SrcDirect=\"true\" Dest=\"Inst1.Gain\" "
             "Id=\"ID\"/><DataConnection Src=\"q\" Dest=\"Other.X\"/></DataConnections>"},
        // Another port's element stays; the new one goes last.
        {std::string(kPage) +
             "<DataConnections><DataConnection Src=\"q\" Dest=\"Other.X\"/></DataConnections>",
         false, "z", S_OK,
         std::string(kPage) +
             "<DataConnections><DataConnection Src=\"q\" Dest=\"Other.X\"/><DataConnection "
             "Src=\"z\" SrcDirect=\"true\" Dest=\"Inst1.Gain\" Id=\"ID\"/></DataConnections>"},
        // Markup in the actual parameter cannot change the diagram's shape.
        {std::string(kPage) + "<DataConnections/>", false, "a\"/><x", S_OK,
         std::string(kPage) + "<DataConnections><DataConnection Src=\"a&quot;/&gt;&lt;x\" SrcDirect=\"true\" "
                              "Dest=\"Inst1.Gain\" Id=\"ID\"/></DataConnections>"},
        {std::string(kPage) + "<DataConnections/>", false, "Other.Out", OI_E_PATH, ""},
        {std::string(kPage) + "<DataConnections/>", false, "Other", OI_E_PATH, ""},
        {"<Page><Blocks><Invocation Name=\"Inst2\"/></Blocks><DataConnections/></Page>", false, "a", S_FALSE,
         ""},
        {std::string(kPage) + "</Page>", false, "a", S_FALSE, ""},
        {"", false, "a", S_FALSE, ""},
    };
    for (const auto& c : cases) {
        std::string result;
        std::vector<std::string> ids;
        EXPECT_EQ(SetDataConnectionInText(c.text, "Inst1", "Gain", c.output, c.actual, result), c.result)
            << c.text;
        if (c.result == S_OK) {
            EXPECT_EQ(WithoutIds(result, &ids), c.expected);
            ASSERT_FALSE(ids.empty());
        }
    }
    std::string result;
    ASSERT_EQ(SetDataConnectionInText(cases[2].text, "Inst1", "Gain", false, "new", result), S_OK);
    EXPECT_NE(result.find(kept), std::string::npos) << "the replaced element's identity";
}

// The golden text with "@ID@" where a new identity goes: the result must hold exactly the text around
// it and a new lower-case identity of 36 characters in its place.
void ExpectGoldenText(const std::string& result, const std::string& golden, const char* name) {
    const size_t at = golden.find("@ID@");
    if (at == std::string::npos) {
        EXPECT_EQ(result, golden) << name;
        return;
    }
    const std::string before = golden.substr(0, at);
    const std::string after = golden.substr(at + 4);
    ASSERT_EQ(result.size(), before.size() + 36 + after.size()) << name << "\n" << result;
    EXPECT_EQ(result.substr(0, before.size()), before) << name;
    EXPECT_EQ(result.substr(before.size() + 36), after) << name;
    static const std::regex guid("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
    EXPECT_TRUE(std::regex_match(result.substr(before.size(), 36), guid)) << result.substr(before.size(), 36);
}

TEST(OIDataConnectionTextTest, AWholeDiagramChangesInTheConnectionElementOnly) {
    const std::string before = oitest::ReadTestData("fd_connections/before.xml");
    ASSERT_FALSE(before.empty());
    const struct {
        const char* instance;
        const char* parameter;
        bool output;
        const char* actual;
        const char* golden;
    } cases[] = {
        // An element with a layout, replaced: identity kept, layout gone, the port now the destination.
        {"Inst1", "Gain", false, "Tank.Level", "fd_connections/after_gain.xml"},
        // A self-closed element of an output, replaced: the port stays the source.
        {"Inst1", "Limit", true, "Alarm2", "fd_connections/after_limit.xml"},
        // An empty section of the second page opened; a block of the first page is a valid source.
        {"Inst2", "Gain", false, "Inst1.Limit", "fd_connections/after_page2.xml"},
        // A port without an element: a new one just before the section's end.
        {"Inst1", "Reset", false, "Start", "fd_connections/after_new_port.xml"},
    };
    for (const auto& c : cases) {
        std::string result;
        ASSERT_EQ(SetDataConnectionInText(before, c.instance, c.parameter, c.output, c.actual, result), S_OK)
            << c.golden;
        ExpectGoldenText(result, oitest::ReadTestData(c.golden), c.golden);
        platform::xml::Document parsed;
        EXPECT_TRUE(parsed.LoadXml(result)) << c.golden << ": the edit keeps the text well-formed";
    }
}

TEST(OIDataConnectionTextTest, TheInstancesPageIsFoundAmongSeveral) {
    const std::string text = "<Page><Blocks><Invocation Name=\"A\"/><Invocation Name=\"Src\"/></Blocks>"
                             "<DataConnections/></Page>"
                             "<Page><Blocks><Invocation Name=\"Inst1\"/></Blocks><DataConnections/></Page>";
    std::string result;
    ASSERT_EQ(SetDataConnectionInText(text, "Inst1", "Gain", false, "Src.Out", result), S_OK)
        << "a block of another page is a valid source";
    const size_t secondPage = result.find("<Page>", 1);
    EXPECT_EQ(result.find("Dest=\"Inst1.Gain\""), result.find("Dest=\"Inst1.Gain\"", secondPage));
    EXPECT_EQ(result.substr(0, secondPage), text.substr(0, text.find("<Page>", 1)));
}

TEST(OIDataConnectionTextTest, FuzzedDiagramTextsNeverBreakTheEditor) {
    const std::string sound =
        std::string(kPage) +
        "<DataConnections><DataConnection Src=\"q\" Dest=\"Inst1.Gain\" Id=\"0123abcd-0000-0000-0000-"
        "00000000cafe\"><Layout/></DataConnection></DataConnections></Page>";
    platform::os::testing::MutationFuzzer fuzzer(
        {sound, std::string(kPage) + "<DataConnections/>", "<Blocks></Blocks><DataConnections>"},
        {"<Blocks>", "</Blocks>", "<DataConnections", "</DataConnections>", "</DataConnection>", "Id=\"",
         "\"Inst1.Gain\"", "<Invocation Name=\"Inst1\"", "/>", ">"});
    fuzzer.MaxSize(600).Run([](std::string_view input) {
        std::string result;
        const HRESULT r = SetDataConnectionInText(std::string(input), "Inst1", "Gain", false, "a.b", result);
        EXPECT_TRUE(r == S_OK || r == S_FALSE || r == OI_E_PATH) << r;
        if (r == S_OK) {
            EXPECT_NE(result.find("Dest=\"Inst1.Gain\""), std::string::npos);
        }
    });
}

// In the library: a control-module type Plant holding the module V1 of type Valve (parameters Open
// and Speed), and a diagram type Dia holding the function block Inst1 (a PidLoop: Gain in, Limit out)
// and the module M1.
class OIConnectionsTest : public oitest::OIOperationsTest {
protected:
    void SetUp() override {
        OIOperationsTest::SetUp();
        for (ObjType* type :
             {static_cast<ObjType*>(valve), static_cast<ObjType*>(plant), static_cast<ObjType*>(dia)}) {
            library.types.push_back(type);
            type->SetOwningUnit(reinterpret_cast<SourceCodeUnit*>(&library));
        }
        valve->AppendParameter(new Parameter(Id("Open")));
        valve->AppendParameter(new Parameter(Id("Speed")));
        plant->AppendCMInst(v1);
        v1->BindType(valve);
        v1->SetHoldingType(plant);
        dia->AppendFBInst(inst1);
        inst1->BindType(pid);
        inst1->SetHoldingType(dia);
        dia->AppendCMInst(m1);
        m1->BindType(valve);
        m1->SetHoldingType(dia);
        static_cast<Parameter*>(SuccElem(pid->FirstParameter()))->SetDirection(kParOut);
    }
    void TearDown() override {
        // The holders go before the types their instances are bound to.
        for (ObjType* holder : {static_cast<ObjType*>(plant), static_cast<ObjType*>(dia)}) {
            Forget(holder);
            delete holder;
        }
        OIOperationsTest::TearDown();
    }
    CString AliasText(ObjInst* instance, const char* name) {
        CString text;
        if (ParAlias* alias = FindParAlias(instance, Id(name)))
            GetParAliasValueText(alias, text);
        return text;
    }
    CodeBlockType* AddDiagramBlock(const char* name, const std::string& text) {
        OIResult result;
        return OIInsertCodeBlock(dia, 5, name, text.c_str(), nullptr, true, result);
    }
    static std::string TextOf(CodeBlockType* block) {
        return Utf16ToAnsi(static_cast<FunctionDiagramType*>(block)->GetXml());
    }
    CodeBlockType* BlockNamed(const char* name) {
        for (CodeBlockType* block = dia->FirstCodeBlock(); block != nullptr;
             block = static_cast<CodeBlockType*>(SuccElem(block))) {
            CString own;
            block->GetNameString(own);
            if (own == name)
                return block;
        }
        return nullptr;
    }

    ReusableModType* valve = new ReusableModType(Id("Valve"));
    ReusableModType* plant = new ReusableModType(Id("Plant"));
    ReusableDiagramType* dia = new ReusableDiagramType(Id("Dia"));
    CMInst* v1 = new CMInst(Id("V1"));
    CMInst* m1 = new CMInst(Id("M1"));
    FBInst* inst1 = new FBInst(Id("Inst1"));
    std::u16string messages;
};

TEST_F(OIConnectionsTest, AModuleConnectionIsSetReplacedAndRemoved) {
    ASSERT_EQ(
        SetCMConnection(&scope, "Lib.Plant.V1.open",
                        "<CMConnection xmlns=\"TavOpenIFSchema3_0\" Name=\"x\" ActualParameter=\"a.b\"/>",
                        &messages),
        S_OK)
        << scope.GetMessage().GetString();
    EXPECT_EQ(AliasText(v1, "Open"), "a.b");
    EXPECT_NE(messages.find(u"Messages"), std::u16string::npos);
    EXPECT_EQ(
        SetCMConnection(&scope, "Lib.Plant.V1.Open",
                        "<CMConnection xmlns=\"TavOpenIFSchema3_0\" Name=\"x\" ActualParameter=\"1 2\"/>",
                        &messages),
        OI_E_NAME);
    EXPECT_EQ(scope.GetMessage(), oitest::Text(21029));
    EXPECT_EQ(AliasText(v1, "Open"), "a.b") << "a refused text keeps the connection";
    ASSERT_EQ(SetCMConnection(
                  &scope, "Lib.Plant.V1.Open",
                  "<CMConnection xmlns=\"TavOpenIFSchema3_0\" Name=\"x\" GraphicalConnection=\"true\"/>",
                  &messages),
              S_OK);
    EXPECT_EQ(FindParAlias(v1, Id("Open")), nullptr) << "an empty actual parameter removes it";
}

TEST_F(OIConnectionsTest, RefusedModuleConnectionsChangeNothing) {
    const char* good = "<CMConnection xmlns=\"TavOpenIFSchema3_0\" Name=\"x\" ActualParameter=\"c\"/>";
    const struct {
        const char* path;
        const char* content;
        HRESULT result;
        CString message;
    } cases[] = {
        {"Lib.Dia.Inst1.Gain", good, OI_E_DOESNTEXIST,
         CString("Lib.Dia.Inst1") + oitest::Text(kOIMsgNotControlModule)},
        {"Lib.Dia.M1.Open", good, OI_E_PATH, oitest::Text(21134)},
        {"Lib.Plant.V1.Nope", good, OI_E_DOESNTEXIST, CString("Nope") + oitest::Text(kOIMsgNotFoundSuffix)},
        {"Lib.Plant.V9.Open", good, OI_E_DOESNTEXIST, CString("V9") + oitest::Text(kOIMsgNotFoundSuffix)},
        {"Lib.Plant.V1.Open", "<FDConnection xmlns=\"TavOpenIFSchema3_0\" Name=\"x\" ActualParameter=\"c\"/>",
         OI_E_XML, oitest::Text(kOIMsgXmlRoot)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SetCMConnection(&scope, c.path, c.content, &messages), c.result) << c.path;
        EXPECT_EQ(scope.GetMessage(), c.message) << c.path;
    }
    EXPECT_EQ(SetCMConnection(&scope, "Lib.Plant.V1.Open", "<CMConnection", &messages), OI_E_XML);
    EXPECT_EQ(SetCMConnection(&scope, "Lib.Plant.V1.Open", good, nullptr), E_INVALIDARG);
    model.protectedTypes.insert(plant);
    EXPECT_EQ(SetCMConnection(&scope, "Lib.Plant.V1.Open", good, &messages), E_ACCESSDENIED);
    EXPECT_EQ(FindParAlias(v1, Id("Open")), nullptr);
    EXPECT_EQ(FindParAlias(m1, Id("Open")), nullptr);
}

TEST_F(OIConnectionsTest, ADiagramConnectionEditsTheBlockThatHoldsTheInstance) {
    const std::string other = "<Page><Blocks><Invocation Name=\"Other\"/></Blocks><DataConnections/></Page>";
    const std::string holding = std::string(kPage) + "<DataConnections/></Page>";
    AddDiagramBlock("Second", holding);
    AddDiagramBlock("First", other);
    ASSERT_EQ(
        SetFDConnection(&scope, "Lib.Dia.Inst1.limit",
                        "<FDConnection xmlns=\"TavOpenIFSchema3_0\" Name=\"x\" ActualParameter=\"Out1\"/>",
                        &messages),
        S_OK)
        << scope.GetMessage().GetString();
    EXPECT_EQ(TextOf(BlockNamed("First")), other);
    EXPECT_NE(TextOf(BlockNamed("Second"))
                  .find("<DataConnection Src=\"Inst1.Limit\" Dest=\"Out1\" DestDirect=\"true\""),
              std::string::npos)
        << TextOf(BlockNamed("Second"));
    EXPECT_EQ(SuccElem(BlockNamed("First")), BlockNamed("Second")) << "the block keeps its place";

    EXPECT_EQ(
        SetFDConnection(&scope, "Lib.Dia.Inst1.Gain",
                        "<FDConnection xmlns=\"TavOpenIFSchema3_0\" Name=\"x\" ActualParameter=\"Other.Y\"/>",
                        &messages),
        OI_E_PATH);
    EXPECT_EQ(scope.GetMessage(), oitest::Text(kOIMsgBlockOnSamePage));
    EXPECT_EQ(TextOf(BlockNamed("Second")).find("Dest=\"Inst1.Gain\""), std::string::npos);
}

TEST_F(OIConnectionsTest, TheDiagramsBlockComesBackAsTheGoldenText) {
    AddDiagramBlock("Logic", oitest::ReadTestData("fd_connections/before.xml"));
    ASSERT_EQ(SetFDConnection(&scope, "Lib.Dia.Inst1.Gain",
                              "<FDConnection xmlns=\"TavOpenIFSchema3_0\" Name=\"Gain\" "
                              "ActualParameter=\"Tank.Level\"/>",
                              &messages),
              S_OK)
        << scope.GetMessage().GetString();
    EXPECT_EQ(TextOf(BlockNamed("Logic")), oitest::ReadTestData("fd_connections/after_gain.xml"));
    EXPECT_NE(messages.find(u"Messages"), std::u16string::npos);
}

TEST_F(OIConnectionsTest, RefusedDiagramConnectionsChangeNothing) {
    const std::string holding = std::string(kPage) + "<DataConnections/></Page>";
    AddDiagramBlock("Page1", holding);
    const char* good = "<FDConnection xmlns=\"TavOpenIFSchema3_0\" Name=\"x\" ActualParameter=\"c\"/>";
    const struct {
        const char* path;
        const char* content;
        HRESULT result;
        CString message;
    } cases[] = {
        {"Lib.Plant.V1.Open", good, OI_E_PATH, CString("Lib.Plant") + oitest::Text(kOIMsgNotDiagram)},
        {"Lib.Dia.Inst1.Nope", good, OI_E_DOESNTEXIST, CString("Nope") + oitest::Text(kOIMsgNotFoundSuffix)},
        {"Lib.Dia.Inst1.Gain", "<FDConnection xmlns=\"TavOpenIFSchema3_0\" Name=\"x\"/>", OI_E_XML,
         CString()},
        {"Lib.Dia.Inst1.Gain", "<CMConnection xmlns=\"TavOpenIFSchema3_0\" Name=\"x\"/>", OI_E_XML,
         oitest::Text(kOIMsgXmlRoot)},
    };
    for (const auto& c : cases) {
        scope.SetMessage("");
        EXPECT_EQ(SetFDConnection(&scope, c.path, c.content, &messages), c.result) << c.path;
        if (!c.message.IsEmpty()) {
            EXPECT_EQ(scope.GetMessage(), c.message) << c.path;
        }
    }
    EXPECT_EQ(TextOf(BlockNamed("Page1")), holding);
    // Only a path that names an instance empties messages.
    messages = u"before";
    EXPECT_TRUE(FAILED(SetFDConnection(&scope, "Lib.Dia.Nope.Gain", good, &messages)));
    EXPECT_EQ(messages, u"before");
    EXPECT_EQ(SetFDConnection(&scope, "Lib.Dia.Inst1.Nope", good, &messages), OI_E_DOESNTEXIST);
    EXPECT_EQ(messages, u"");
    AddDiagramBlock("Empty", "");
    EXPECT_EQ(SetFDConnection(&scope, "Lib.Dia.M1.Open", good, &messages), S_OK)
        << "no block holds the instance: nothing to change";
    EXPECT_EQ(TextOf(BlockNamed("Page1")), holding);
}

// What the diagram's drawer was handed.
struct DrawnLine {
    void* diagram;
    ObjInst* instance;
    std::string formal;
    ObjInst* sibling;
    ObjType* owner;
    std::string terminal;
    std::vector<std::pair<double, double>> points;
};
std::vector<DrawnLine> gDrawn;

void RecordLine(OIConnectionLine& line) {
    DrawnLine drawn{line.diagram, line.instance, line.formalName.str(), line.sibling, line.owner, {}, {}};
    drawn.terminal = line.terminal.str();
    for (const OIBendPoint& point : line.points)
        drawn.points.emplace_back(point.x, point.y);
    gDrawn.push_back(std::move(drawn));
}

// The change reports of one type.
struct ChangeReports : IChangeReportListener {
    explicit ChangeReports(ObjType* watched) : type(watched) { AddChangeReportListener(this); }
    ~ChangeReports() override { RemoveChangeReportListener(this); }
    void TypeChanged(SourceCodeUnit*, ObjType* changed, int32_t code) override {
        if (changed == type)
            codes.push_back(code);
    }
    ObjType* type;
    std::vector<int32_t> codes;
};

// Plant also holds the variable Level and a second valve V2; lines go to a recording drawer.
class OIConnectionLinesTest : public OIConnectionsTest {
protected:
    void SetUp() override {
        OIConnectionsTest::SetUp();
        ASSERT_EQ(NewVariable(&scope, OI_VARIABLE, "Level", "real", "Lib.Plant", "", &messages), S_OK)
            << scope.GetMessage().GetString();
        plant->AppendCMInst(v2);
        v2->BindType(valve);
        v2->SetHoldingType(plant);
        plant->SetPicture(&picture);
        gDrawn.clear();
        SetOIConnectionLineDrawer(RecordLine);
    }
    void TearDown() override {
        SetOIConnectionLineDrawer(nullptr);
        plant->SetPicture(nullptr);
        OIConnectionsTest::TearDown();
    }
    static std::string Content(const char* graphical, const char* actual, const char* children = "") {
        return std::string("<CMConnection xmlns=\"TavOpenIFSchema3_0\" Name=\"Open\" ActualParameter=\"") +
               actual + "\" GraphicalConnection=\"" + graphical + "\">" + children + "</CMConnection>";
    }

    CMInst* v2 = new CMInst(Id("V2"));
    int picture = 0;
};

TEST_F(OIConnectionLinesTest, AGraphicalConnectionDrawsItsLineToTheTerminalItNames) {
    const char* bends = "<Point X=\"1.5\" Y=\"2\"/><Point X=\"-3\" Y=\"4.25\"/>";
    const struct {
        std::string content;
        bool drawn;
        bool toSibling; // else to the owner's terminal
        const char* terminal;
        std::vector<std::pair<double, double>> points;
    } cases[] = {
        {Content("true", "Level", bends), true, false, "Level", {{1.5, 2}, {-3, 4.25}}},
        // The first item names the owner's variable: the terminal is the whole text.
        {Content("1", "level.Hi"), true, false, "level.Hi", {}},
        // A sibling module: its terminal of the last item.
        {Content("1", "V2.Speed", bends), true, true, "Speed", {{1.5, 2}, {-3, 4.25}}},
        // A first child that is no point gives a straight line.
        {Content("true", "V2.Speed", "<Other/><Point X=\"1\" Y=\"1\"/>"), true, true, "Speed", {}},
        {Content("True", "Level", bends), false, false, "", {}},
        {Content("0", "Level", bends), false, false, "", {}},
        {Content("false", "Level"), false, false, "", {}},
        // Neither a declaration nor a module of the owner: connected, but not drawn.
        {Content("true", "Outside.X"), false, false, "", {}},
    };
    for (const auto& c : cases) {
        gDrawn.clear();
        ASSERT_EQ(SetCMConnection(&scope, "Lib.Plant.V1.Open", c.content.c_str(), &messages), S_OK)
            << c.content << scope.GetMessage().GetString();
        EXPECT_NE(FindParAlias(v1, Id("Open")), nullptr) << c.content;
        ASSERT_EQ(gDrawn.size(), c.drawn ? 1u : 0u) << c.content;
        if (!c.drawn)
            continue;
        const DrawnLine& line = gDrawn[0];
        EXPECT_EQ(line.diagram, &picture);
        EXPECT_EQ(line.instance, v1);
        EXPECT_EQ(line.formal, "Open") << "the parameter's own name, not the path's spelling";
        EXPECT_EQ(line.sibling, c.toSibling ? v2 : nullptr) << c.content;
        EXPECT_EQ(line.owner, c.toSibling ? nullptr : plant) << c.content;
        EXPECT_EQ(line.terminal, c.terminal) << c.content;
        EXPECT_EQ(line.points, c.points) << c.content;
    }
}

TEST_F(OIConnectionLinesTest, TheDocumentFileDrawsItsLine) {
    ASSERT_EQ(SetCMConnection(&scope, "Lib.Plant.V1.Open", oitest::ReadTestData("cm_connection.xml").c_str(),
                              &messages),
              S_OK)
        << scope.GetMessage().GetString();
    ASSERT_EQ(gDrawn.size(), 1u);
    // The schema's default gives the missing coordinate.
    EXPECT_EQ(gDrawn[0].points, (std::vector<std::pair<double, double>>{{12.5, -3}, {20, 0}}));
    EXPECT_EQ(gDrawn[0].terminal, "Level");
    gDrawn.clear();
    AddDiagramBlock("Logic", oitest::ReadTestData("fd_connections/before.xml"));
    ASSERT_EQ(SetFDConnection(&scope, "Lib.Dia.Inst1.Gain", oitest::ReadTestData("fd_connection.xml").c_str(),
                              &messages),
              S_OK)
        << scope.GetMessage().GetString();
    EXPECT_EQ(TextOf(BlockNamed("Logic")), oitest::ReadTestData("fd_connections/after_gain.xml"));
}

TEST_F(OIConnectionLinesTest, NoLineWithoutAConnectionOrOutsideAModuleDiagram) {
    ASSERT_EQ(SetCMConnection(&scope, "Lib.Plant.V1.Open", Content("true", "Level").c_str(), &messages),
              S_OK);
    gDrawn.clear();
    // An empty actual parameter removes the connection and draws nothing.
    ASSERT_EQ(SetCMConnection(&scope, "Lib.Plant.V1.Open", Content("true", "").c_str(), &messages), S_OK);
    EXPECT_EQ(FindParAlias(v1, Id("Open")), nullptr);
    // A refused text keeps nothing and draws nothing.
    EXPECT_EQ(SetCMConnection(&scope, "Lib.Plant.V1.Open", Content("true", "1 2").c_str(), &messages),
              OI_E_NAME);
    EXPECT_EQ(FindParAlias(v1, Id("Open")), nullptr) << "a refused text makes no connection";
    // A function-block type has no module diagram.
    auto* c1 = new CMInst(Id("C1"));
    pid->AppendCMInst(c1);
    c1->BindType(valve);
    c1->SetHoldingType(pid);
    ASSERT_EQ(SetCMConnection(&scope, "Lib.PidLoop.C1.Open", Content("true", "Gain").c_str(), &messages),
              S_OK)
        << scope.GetMessage().GetString();
    EXPECT_EQ(AliasText(c1, "Open"), "Gain");
    EXPECT_TRUE(gDrawn.empty());
}

TEST_F(OIConnectionLinesTest, WithoutADrawerTheConnectionIsStillSet) {
    SetOIConnectionLineDrawer(nullptr);
    ASSERT_EQ(SetCMConnection(&scope, "Lib.Plant.V1.Open",
                              Content("true", "V2.Speed", "<Point X=\"1\" Y=\"2\"/>").c_str(), &messages),
              S_OK);
    EXPECT_EQ(AliasText(v1, "Open"), "V2.Speed");
}

TEST_F(OIConnectionsTest, BothWorkersReportTheOwnersChange) {
    ChangeReports plantReports(plant);
    ASSERT_EQ(SetCMConnection(&scope, "Lib.Plant.V1.Open",
                              "<CMConnection xmlns=\"TavOpenIFSchema3_0\" Name=\"x\" ActualParameter=\"a\"/>",
                              &messages),
              S_OK);
    EXPECT_NE(std::count(plantReports.codes.begin(), plantReports.codes.end(), kChangeEdit), 0);
    ChangeReports diagramReports(dia);
    // No block holds the instance: nothing changes, the change is reported all the same.
    ASSERT_EQ(SetFDConnection(&scope, "Lib.Dia.Inst1.Gain",
                              "<FDConnection xmlns=\"TavOpenIFSchema3_0\" Name=\"x\" ActualParameter=\"a\"/>",
                              &messages),
              S_OK);
    EXPECT_EQ(diagramReports.codes, std::vector<int32_t>{kChangeEdit});
    diagramReports.codes.clear();
    EXPECT_EQ(SetFDConnection(&scope, "Lib.Dia.Inst1.Gain", "<FDConnection xmlns=\"TavOpenIFSchema3_0\"/>",
                              &messages),
              OI_E_XML);
    EXPECT_TRUE(diagramReports.codes.empty()) << "a refused document reports nothing";
}

TEST_F(OIConnectionLinesTest, ADamagedDocumentChangesNothing) {
    ASSERT_EQ(SetCMConnection(&scope, "Lib.Plant.V1.Open", Content("0", "a.b").c_str(), &messages), S_OK);
    const char* damaged[] = {
        "",
        "<CMConnection xmlns=\"TavOpenIFSchema3_0\" Name=\"Open\" ActualParameter=\"Level\"",
        "<CMConnection xmlns=\"Elsewhere\" Name=\"Open\" ActualParameter=\"Level\" "
        "GraphicalConnection=\"1\"/>",
        "<CMConnection Name=\"Open\" ActualParameter=\"Level\" GraphicalConnection=\"1\"/>",
        // The name is required, though the worker does not read it.
        "<CMConnection xmlns=\"TavOpenIFSchema3_0\" ActualParameter=\"Level\" GraphicalConnection=\"1\"/>",
        "<CMConnection xmlns=\"TavOpenIFSchema3_0\" Name=\"Open\" ActualParameter=\"Level\" "
        "GraphicalConnection=\"1\"><Point X=\"1\" Z=\"2\"/></CMConnection>",
        "<CMConnection xmlns=\"TavOpenIFSchema3_0\" Name=\"Open\" ActualParameter=\"Level\" "
        "GraphicalConnection=\"1\"><Point X=\"1\"></CMConnection>",
        "<FDConnection xmlns=\"TavOpenIFSchema3_0\" Name=\"Open\" ActualParameter=\"Level\"/>",
    };
    for (const char* content : damaged) {
        EXPECT_EQ(SetCMConnection(&scope, "Lib.Plant.V1.Open", content, &messages), OI_E_XML) << content;
        EXPECT_EQ(AliasText(v1, "Open"), "a.b") << content;
        EXPECT_TRUE(gDrawn.empty()) << content;
    }
}

TEST_F(OIConnectionLinesTest, FuzzedModuleConnectionDocumentsChangeNothingWhenRefused) {
    platform::os::testing::MutationFuzzer fuzzer(
        {Content("true", "Level", "<Point X=\"1.5\" Y=\"2\"/><Point X=\"-3\" Y=\"4.25\"/>"),
         Content("1", "V2.Speed"), Content("true", "")},
        {"<Point", "X=\"", "Y=\"", "GraphicalConnection=\"", "ActualParameter=\"", "true", "1", "/>",
         "</CMConnection>", "xmlns=\"TavOpenIFSchema3_0\"", "&amp;", "<!--", "V2.", "Level"});
    fuzzer.MaxSize(2048).Run([&](std::string_view input) {
        const CString before = AliasText(v1, "Open");
        gDrawn.clear();
        const HRESULT r = SetCMConnection(&scope, "Lib.Plant.V1.Open", std::string(input).c_str(), &messages);
        EXPECT_TRUE(r == S_OK || r == OI_E_XML || r == OI_E_NAME) << std::hex << r;
        if (r != S_OK) {
            EXPECT_EQ(AliasText(v1, "Open"), before);
            EXPECT_TRUE(gDrawn.empty());
        }
        EXPECT_LE(gDrawn.size(), 1u);
    });
}

TEST_F(OIConnectionsTest, FuzzedDiagramConnectionDocumentsChangeNothingWhenRefused) {
    AddDiagramBlock("Logic", oitest::ReadTestData("fd_connections/before.xml"));
    platform::os::testing::MutationFuzzer fuzzer(
        {"<FDConnection xmlns=\"TavOpenIFSchema3_0\" Name=\"Gain\" ActualParameter=\"Tank.Level\"/>",
         "<FDConnection xmlns=\"TavOpenIFSchema3_0\" Name=\"Gain\" ActualParameter=\"Sel.Out\"/>"},
        {"ActualParameter=\"", "Name=\"", "Sel", "Inst1", ".", "\"", "&quot;", "&lt;", "/>", "<FDConnection",
         "xmlns=\"TavOpenIFSchema3_0\""});
    fuzzer.MaxSize(1024).Run([&](std::string_view input) {
        const std::string before = TextOf(BlockNamed("Logic"));
        const HRESULT r =
            SetFDConnection(&scope, "Lib.Dia.Inst1.Gain", std::string(input).c_str(), &messages);
        EXPECT_TRUE(r == S_OK || r == OI_E_XML || r == OI_E_PATH) << std::hex << r;
        const std::string after = TextOf(BlockNamed("Logic"));
        if (r != S_OK) {
            EXPECT_EQ(after, before);
        } else {
            platform::xml::Document parsed;
            EXPECT_TRUE(parsed.LoadXml(after))
                << "whatever the actual parameter, the diagram stays well-formed";
        }
    });
}

} // namespace
