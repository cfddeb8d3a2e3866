// The documents of function-block, control-module and diagram types and their instances: golden
// documents of each type element, the parts that only some forms carry, the walk below a type to a
// depth or along a rest path, and the operations' refusals.

#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_control_modules.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_diagram_types.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_function_blocks.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_type_children.h"

#include "platform/os/fuzz_test_util.h"
#include "platform/xml/xml.h"
#include "runtime/base/guid.h"
#include "runtime/base/list.h"
#include "runtime/base/super_str.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/AppCompiler/scanner/model_scanner_bridge.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_content_builder.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_declarations.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_parameters.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_pou_type_fields.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_variables.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if_error.h"
#include "source/ApplicationLayer/OpenInterface/oi_test_support.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/sc_utility.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"
#include "source/DataLayer/AppObjects/POU/Binding/member_placement.h"
#include "source/DataLayer/AppObjects/POU/CodeBlocks/code_block.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/diagram_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/func_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/AppObjects/POU/Parameters/par_alias.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

using oitest::Id;

constexpr char kPidLists[] = R"(<Declarations xmlns="TavOpenIFSchema3_0" Owner="PidLoop">
  <Parameters>
    <Parameter Name="Gain" Type="real" Direction="in" InitialValue="0.5"/>
  </Parameters>
  <ExtensibleParameters>
    <ExtensibleParameter Name="Ext" Type="dint" Direction="in_out"/>
  </ExtensibleParameters>
  <Variables>
    <Variable Name="Sum" Type="real"/>
  </Variables>
</Declarations>)";

constexpr char kValveLists[] = R"(<Declarations xmlns="TavOpenIFSchema3_0" Owner="Valve">
  <CMParameters>
    <CMParameter Name="Cmd" Type="bool" Direction="in"/>
  </CMParameters>
  <Variables>
    <Variable Name="Count" Type="dint"/>
  </Variables>
</Declarations>)";

constexpr char kMotorLists[] = R"(<Declarations xmlns="TavOpenIFSchema3_0" Owner="Motor">
  <CMParameters>
    <CMParameter Name="Run" Type="bool" Direction="in"/>
    <CMParameter Name="Speed" Type="real" Direction="in"/>
  </CMParameters>
</Declarations>)";

// A library "Lib1" with the function-block types PidLoop (holding Filter1 of Filter, which holds
// Inner of Core), the control-module types Valve (holding Pid of PidLoop, Motor1 of Motor with Run
// connected, and the single module Sub) and Motor, the diagram types Area (holding F1 of Filter,
// M1 of Motor and Cell1 of Cell) and Cell, and the functions Limit (listed) and Hidden.
class OIPOUDocumentsTest : public oitest::OITest {
protected:
    // Instances read from a document are bound by name among the library's types, as the project
    // model binds them.
    static inline TypeDefs* lookupTypes = nullptr;
    static ObjType* LookUpLibraryType(SourceCodeUnit*, const char* name, const char*, int32_t idClass) {
        return lookupTypes != nullptr ? lookupTypes->FindObjType(name, idClass) : nullptr;
    }

    void SetUp() override {
        OITest::SetUp();
        RegisterScannersWithModel();
        SetInstanceTypeLookup(&LookUpLibraryType);
        library.application = false;
        model.units["lib1"] = &library;
        types = std::make_unique<TypeDefs>(reinterpret_cast<SourceCodeUnit*>(&library));
        library.typeDefs = types.get();
        lookupTypes = types.get();
        core = Add(new FBType(Id("Core")));
        filter = Add(new FBType(Id("Filter")));
        Instance(*filter, new FBInst(Id("Inner")), core);
        pid = Add(new FBType(Id("PidLoop")));
        Read(kPidLists, *pid);
        Instance(*pid, new FBInst(Id("Filter1")), filter);
        Describe(*pid, "loop <control>");
        motor = Add(new ReusableModType(Id("Motor")));
        Read(kMotorLists, *motor);
        valve = Add(new ReusableModType(Id("Valve")));
        Read(kValveLists, *valve);
        Instance(*valve, new FBInst(Id("Pid")), pid);
        motor1 = new CMInst(Id("Motor1"));
        Instance(*valve, motor1, motor);
        bool keep = true;
        SetParAlias(motor1, false, Id("Run"), "Cmd", nullptr, &keep);
        auto* sub = new CMInst(Id("Sub"));
        auto* subType = new SingleModType(Id("Sub"));
        GUID fixed{};
        GuidFromString("5d4548ee-0c70-4bf7-908c-1087d1626a63", &fixed);
        subType->SetGUID(fixed);
        sub->SetSingleType(subType);
        valve->AppendCMInst(sub);
        cell = Add(new ReusableDiagramType(Id("Cell")));
        area = Add(new ReusableDiagramType(Id("Area")));
        Instance(*area, new FBInst(Id("F1")), filter);
        Instance(*area, new CMInst(Id("M1")), motor);
        Instance(*area, new DiagramInst(Id("Cell1")), cell);
        limit = Add(new FuncType(Id("Limit")));
        limit->SetFuncByte(0, 1);
        limit->SetFuncByte(1, 1);
        hidden = Add(new FuncType(Id("Hidden")));
    }
    void TearDown() override {
        // Holders go before the types their instances name.
        for (auto it = library.types.rbegin(); it != library.types.rend(); ++it)
            delete *it;
        SetInstanceTypeLookup(nullptr);
        lookupTypes = nullptr;
        types.reset();
        OITest::TearDown();
    }

    template <class Type> Type* Add(Type* type) {
        types->Insert(type);
        library.types.push_back(type);
        return type;
    }
    template <class Inst> void Instance(POUType& owner, Inst* instance, ObjType* type) {
        instance->SetType(type);
        instance->SetTypeNameIdent(type->OwnIdent());
        if constexpr (std::is_same_v<Inst, FBInst>)
            owner.AppendFBInst(instance);
        else if constexpr (std::is_same_v<Inst, CMInst>)
            owner.AppendCMInst(instance);
        else
            owner.AppendDiagramInst(instance);
    }
    static void Describe(ObjType& type, const char* text) {
        SuperStr description = nullptr;
        CStringToSuperString(CString(text), &description);
        type.SetDescription(description);
    }
    void Read(const char* text, POUType& owner) {
        OIComponent component(&scope);
        platform::xml::Node root = component.ParseOpenIFDocument(CString(text));
        ASSERT_TRUE(root) << component.GetMessage().GetString();
        MessageBucket bucket;
        OIContentBuilder builder(owner, false, &bucket);
        for (platform::xml::Node list = FirstChildElement(root); list; list = NextElementSibling(list)) {
            const std::string name = list.Name();
            if (name == "Parameters" || name == "CMParameters")
                ReadParameters(list, builder, nullptr);
            else if (name == "ExtensibleParameters")
                ReadExtensibleParameters(list, builder);
            else if (name == "Variables")
                ReadVariables(list, builder, nullptr);
        }
        builder.Commit();
        ASSERT_TRUE(bucket.IsEmpty());
    }

    template <class Get> std::string Written(Get get, HRESULT expected = S_OK) {
        XMLTextWriter writer;
        writer.SetIndent(true);
        EXPECT_EQ(get(writer), expected) << scope.GetMessage().GetString();
        return writer.GetText();
    }
    // The written document against its golden file (OI_WRITE_GOLDEN=1 writes it anew).
    static void ExpectGolden(const std::string& written, const char* golden) {
        if (std::getenv("OI_WRITE_GOLDEN") != nullptr)
            std::ofstream(std::string(TAVRIN_TESTDATA_DIR) + "/" + golden, std::ios::binary) << written;
        EXPECT_EQ(written, oitest::ReadTestData(golden)) << golden;
    }
    static size_t Count(const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }

    // The type's document read by the reader of its kind, in the scope given (the fixture's by default).
    HRESULT ReadDocument(POUType& type, const std::string& text, OpenIF* form = nullptr) {
        OIComponent component(form != nullptr ? form : &scope);
        MessageBucket bucket;
        const CString content(text.c_str());
        const HRESULT result =
            type.IsReusableModType()
                ? ReadControlModuleTypeDocument(component, static_cast<CMType&>(type), content, bucket)
            : type.IsDiagramType()
                ? ReadDiagramTypeDocument(component, static_cast<DiagramType&>(type), content, bucket)
                : ReadFunctionBlockTypeDocument(component, static_cast<FBType&>(type), content, bucket);
        readMessage = component.GetMessage();
        return result;
    }
    static std::string RootOf(const POUType& type) {
        return type.IsReusableModType() ? "ControlModuleType"
               : type.IsDiagramType()   ? "DiagramType"
                                        : "FunctionBlockType";
    }

    CString readMessage;
    oitest::FakeUnit library{"Lib1"};
    std::unique_ptr<TypeDefs> types;
    OpenIF scope{false};
    FBType* core = nullptr;
    FBType* filter = nullptr;
    FBType* pid = nullptr;
    ReusableModType* motor = nullptr;
    ReusableModType* valve = nullptr;
    CMInst* motor1 = nullptr;
    ReusableDiagramType* cell = nullptr;
    ReusableDiagramType* area = nullptr;
    FuncType* limit = nullptr;
    FuncType* hidden = nullptr;
};

TEST_F(OIPOUDocumentsTest, TypeDocumentsAreGolden) {
    ExpectGolden(Written([&](XMLTextWriter& w) { return GetFunctionBlockType(&scope, "Lib1.PidLoop", w); }),
                 "function_block_type.xml");
    ExpectGolden(Written([&](XMLTextWriter& w) { return GetControlModuleType(&scope, "Lib1.Valve", w); }),
                 "control_module_type.xml");
    ExpectGolden(Written([&](XMLTextWriter& w) { return GetDiagramType(&scope, "Lib1.Area", w); }),
                 "diagram_type.xml");
    EXPECT_EQ(storage.refreshes, 3) << "each type's unit has its reservation brought up to date";
}

// Event aspects, the safe peer-to-peer kind and the product mask reach the storage and copying
// clients only.
TEST_F(OIPOUDocumentsTest, StorageOnlyAttributes) {
    pid->SetPOUFlags(0x08 | 0x10 | 0x20);
    valve->SetPOUFlags(0x08);
    const struct {
        bool sourceCode;
        bool copy;
        bool expected;
    } cases[] = {{false, false, false}, {true, false, true}, {false, true, true}};
    for (const auto& c : cases) {
        OpenIF form(c.sourceCode);
        form.SetCopyMode(c.copy);
        const std::string fb =
            Written([&](XMLTextWriter& w) { return GetFunctionBlockType(&form, *pid, w); });
        const std::string cm =
            Written([&](XMLTextWriter& w) { return GetControlModuleType(&form, *valve, w); });
        for (const char* attribute :
             {"CreateEventAspect=\"1\"", "CreateSimpleEventAspect=\"1\"", "GetBatchObjectData=\"1\""})
            EXPECT_EQ(fb.find(attribute) != std::string::npos, c.expected)
                << attribute << c.sourceCode << c.copy;
        EXPECT_EQ(cm.find("CreateEventAspect=\"1\"") != std::string::npos, c.expected);
        EXPECT_EQ(cm.find("SafeP2PObject=\"None\"") != std::string::npos, c.expected);
        EXPECT_EQ(cm.find("CreateSimpleEventAspect"), std::string::npos);
    }
}

TEST_F(OIPOUDocumentsTest, ProtectedTypesShowTheirInterfaceOnly) {
    model.protectedTypes = {pid, valve, area};
    const std::string fb =
        Written([&](XMLTextWriter& w) { return GetFunctionBlockType(&scope, "Lib1.PidLoop", w); });
    for (const char* shown : {"<Parameters>", "<ExtensibleParameters>", "<Description>"})
        EXPECT_NE(fb.find(shown), std::string::npos) << shown;
    for (const char* hidden : {"<Variables", "<FunctionBlocks", "<CodeBlocks"})
        EXPECT_EQ(fb.find(hidden), std::string::npos) << hidden;
    const std::string cm =
        Written([&](XMLTextWriter& w) { return GetControlModuleType(&scope, "Lib1.Valve", w); });
    EXPECT_NE(cm.find("<CMParameters>"), std::string::npos);
    EXPECT_EQ(cm.find("<ControlModules"), std::string::npos);
    EXPECT_NE(cm.find("<GraphSize>"), std::string::npos);
    const std::string diagram =
        Written([&](XMLTextWriter& w) { return GetDiagramType(&scope, "Lib1.Area", w); });
    EXPECT_EQ(diagram.find("<DiagramInstances"), std::string::npos);

    // A copying client learns that the content was left out; the override shows it.
    scope.SetCopyMode(true);
    Written([&](XMLTextWriter& w) { return GetFunctionBlockType(&scope, "Lib1.PidLoop", w); }, 1);
    Written([&](XMLTextWriter& w) { return GetDiagramType(&scope, *area, w); }, 1);
    scope.SetProtectionOverride(true);
    EXPECT_NE(Written([&](XMLTextWriter& w) { return GetFunctionBlockType(&scope, "Lib1.PidLoop", w); }, 1)
                  .find("<Variables>"),
              std::string::npos);
}

// Without full content the type lists its instances to the depth asked, and a rest path leads to
// one instance.
TEST_F(OIPOUDocumentsTest, TheWalkBelowATypeFollowsDepthAndPath) {
    const struct {
        int32_t depth;
        size_t functionBlocks;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {-1, 2}};
    for (const auto& c : cases) {
        OIComponent tree(&scope, true, false);
        XMLTextWriter writer;
        WriteFunctionBlockType(writer, tree, *pid, false, CString(), c.depth);
        const std::string text = writer.GetText();
        EXPECT_EQ(Count(text, "<FunctionBlock "), c.functionBlocks) << c.depth << text;
        EXPECT_EQ(text.find("<Parameters"), std::string::npos);
    }

    OIComponent tree(&scope, true, false);
    XMLTextWriter writer;
    WriteFunctionBlockType(writer, tree, *pid, false, "Filter1.Inner", -1);
    EXPECT_EQ(writer.GetText().rfind("<FunctionBlock Name=\"Inner\"", 0), 0u) << writer.GetText();
    XMLTextWriter missing;
    try {
        WriteFunctionBlockType(missing, tree, *pid, false, "Filter1.Nothing", -1);
        FAIL() << "a missing instance is reported";
    } catch (const OpenIFError& error) {
        EXPECT_EQ(error.GetCode(), OI_E_DOESNTEXIST);
        EXPECT_EQ(error.GetMessage(), oitest::Text(21018) + "Nothing" + oitest::Text(21007));
    }
    // A program type lists no control modules, a diagram type its diagram instances too.
    XMLTextWriter diagram;
    WriteDiagramType(diagram, tree, *area, false, CString(), 1);
    EXPECT_EQ(Count(diagram.GetText(), "<DiagramInstance "), 1u);
    EXPECT_EQ(Count(diagram.GetText(), "<ControlModule "), 1u);
}

TEST_F(OIPOUDocumentsTest, EmptyInstanceListsInCompactForm) {
    const std::string plain =
        Written([&](XMLTextWriter& w) { return GetFunctionBlockType(&scope, "Lib1.Core", w); });
    EXPECT_NE(plain.find("<FunctionBlocks/>"), std::string::npos);
    scope.SetCompactForm(true);
    const std::string compact =
        Written([&](XMLTextWriter& w) { return GetFunctionBlockType(&scope, "Lib1.Core", w); });
    EXPECT_EQ(compact.find("<FunctionBlocks"), std::string::npos);
    EXPECT_EQ(compact.find("<ControlModules"), std::string::npos);
}

TEST_F(OIPOUDocumentsTest, ConnectionsOfKnownAndUnknownTypes) {
    XMLTextWriter known;
    WriteCMConnections(known, *motor1);
    EXPECT_EQ(
        known.GetText(),
        "<CMConnections><CMConnection Name=\"Run\" ActualParameter=\"Cmd\" GraphicalConnection=\"0\"/>"
        "<CMConnection Name=\"Speed\" ActualParameter=\"\" GraphicalConnection=\"0\"/></CMConnections>");
    motor1->SetType(nullptr);
    XMLTextWriter unknown;
    WriteCMConnections(unknown, *motor1);
    EXPECT_EQ(unknown.GetText(),
              "<CMConnections><CMConnection Name=\"Run\" ActualParameter=\"Cmd\" GraphicalConnection=\"0\"/>"
              "</CMConnections>");
    motor1->SetType(motor);

    // Placed in a diagram a module has no graphics at all.
    const std::string diagram =
        Written([&](XMLTextWriter& w) { return GetDiagramType(&scope, "Lib1.Area", w); });
    EXPECT_EQ(diagram.find("<CMConnections"), std::string::npos);
    EXPECT_EQ(diagram.find("<GraphPos"), std::string::npos);
}

TEST_F(OIPOUDocumentsTest, TypeListsAndFunctions) {
    OIComponent component(&scope);
    XMLTextWriter functions;
    WriteFunctions(functions, component, *types, CString());
    EXPECT_EQ(functions.GetText(),
              "<Functions><Function Name=\"Limit\" SILLevel=\"NonSIL\" RestrictedSIL=\"0\"><Parameters/><Description/></Function>"
              "</Functions>")
        << "only the listed function";
    XMLTextWriter byName;
    WriteFunctions(byName, component, *types, "Hidden");
    EXPECT_EQ(byName.GetText(), "<Function Name=\"Hidden\" SILLevel=\"NonSIL\" RestrictedSIL=\"0\"><Description/></Function>");
    XMLTextWriter none;
    EXPECT_THROW(WriteFunctions(none, component, *types, "Nothing"), OpenIFError);

    OIComponent tree(&scope, false, false);
    XMLTextWriter blocks;
    WriteFunctionBlockTypes(blocks, tree, *types, CString(), 0);
    EXPECT_EQ(Count(blocks.GetText(), "<FunctionBlockType "), 3u);
    XMLTextWriter modules;
    WriteControlModuleTypes(modules, tree, *types, "Valve.Motor1", -1);
    EXPECT_EQ(modules.GetText().rfind("<ControlModule Name=\"Motor1\"", 0), 0u) << modules.GetText();
    XMLTextWriter diagrams;
    WriteDiagramTypes(diagrams, tree, *types, CString(), 0);
    EXPECT_EQ(Count(diagrams.GetText(), "<DiagramType "), 2u);
    XMLTextWriter missing;
    try {
        WriteDiagramTypes(missing, tree, *types, "Nowhere", 0);
        FAIL() << "a missing type is reported";
    } catch (const OpenIFError& error) {
        EXPECT_EQ(error.GetMessage(), oitest::Text(21017) + "Nowhere" + oitest::Text(21007));
    }
}

TEST_F(OIPOUDocumentsTest, InstanceOperationsAndTheirRefusals) {
    // "Lib1.Valve.Pid" is a function block, "Lib1.Valve.Motor1" a control module.
    const std::string block =
        Written([&](XMLTextWriter& w) { return GetFunctionBlock(&scope, "Lib1.Valve.Pid", w); });
    EXPECT_NE(block.find("<FunctionBlock xmlns=\"TavOpenIFSchema3_0\" Name=\"Pid\""), std::string::npos)
        << block;
    const std::string module =
        Written([&](XMLTextWriter& w) { return GetControlModule(&scope, "Lib1.Valve.Motor1", w); });
    EXPECT_NE(module.find("<CMConnection Name=\"Run\" ActualParameter=\"Cmd\""), std::string::npos) << module;
    const std::string connection =
        Written([&](XMLTextWriter& w) { return GetCMConnection(&scope, "Lib1.Valve.Motor1.Run", w); });
    EXPECT_NE(
        connection.find("<CMConnection xmlns=\"TavOpenIFSchema3_0\" Name=\"Run\" ActualParameter=\"Cmd\""),
        std::string::npos)
        << connection;
    const std::string single =
        Written([&](XMLTextWriter& w) { return GetSingleControlModule(&scope, "Lib1.Valve.Sub", w); });
    EXPECT_NE(single.find("<SingleControlModule xmlns=\"TavOpenIFSchema3_0\" Name=\"Sub\""),
              std::string::npos);
    const std::string instance =
        Written([&](XMLTextWriter& w) { return GetDiagramInstance(&scope, "Lib1.Area.Cell1", w); });
    EXPECT_NE(instance.find("<DiagramInstance xmlns=\"TavOpenIFSchema3_0\" Name=\"Cell1\""),
              std::string::npos);

    const struct {
        const char* what;
        HRESULT (*get)(OpenIF*, const CString&, XMLTextWriter&);
        const char* path;
        HRESULT result;
        CString message;
    } refusals[] = {
        {"a module is no function block", GetFunctionBlock, "Lib1.Area.M1", OI_E_DOESNTEXIST,
         CString("M1") + oitest::Text(21007)},
        {"a function block is no module", GetControlModule, "Lib1.Area.F1", OI_E_DOESNTEXIST,
         CString("F1") + oitest::Text(21007)},
        {"no such parameter", GetCMConnection, "Lib1.Valve.Motor1.Stop", OI_E_DOESNTEXIST,
         CString("Stop") + oitest::Text(21007)},
        {"not single", GetSingleControlModule, "Lib1.Valve.Motor1", OI_E_PATH, oitest::Text(21065)},
        {"a function block is no diagram", GetDiagramInstance, "Lib1.Area.F1", OI_E_DOESNTEXIST,
         CString("F1") + oitest::Text(21007)},
    };
    for (const auto& r : refusals) {
        XMLTextWriter writer;
        EXPECT_EQ(r.get(&scope, r.path, writer), r.result) << r.what;
        EXPECT_EQ(scope.GetMessage(), r.message) << r.what;
    }
    // A member of a protected type stays hidden.
    model.protectedTypes = {valve};
    XMLTextWriter writer;
    EXPECT_EQ(GetFunctionBlock(&scope, "Lib1.Valve.Pid", writer), E_ACCESSDENIED);
    EXPECT_EQ(scope.GetMessage(), oitest::Text(21061));
}

// The application document's root module type with its modules, valid against the schema.
TEST_F(OIPOUDocumentsTest, RootModuleTypeOfTheApplicationDocument) {
    oitest::FakeUnit app{"App1"};
    RootModType* root = oitest::AddApplicationWithRoot(model, app);
    Instance(*root, new CMInst(Id("Line")), valve);
    Describe(*root, "plant");
    XMLTextWriter writer;
    writer.StartDocument();
    writer.SetDefaultNamespace("TavOpenIFSchema3_0");
    OIComponent component(&scope);
    WriteRootModType(writer, component, *root);
    const std::string text = writer.GetText();
    OIComponent reader(&scope);
    EXPECT_TRUE(reader.ParseOpenIFDocument(CString(text.c_str()))) << reader.GetMessage().GetString() << text;
    EXPECT_NE(text.find("<ControlModule Name=\"Line\" Type=\"Valve\""), std::string::npos) << text;
    EXPECT_NE(text.find("<Description>plant</Description>"), std::string::npos);
    delete app.rootMod;
}

// ---- Reading the type documents ----

// An element without children empties the type; the golden document read then writes itself again,
// byte for byte.
TEST_F(OIPOUDocumentsTest, TypeDocumentsReadBackToTheSameText) {
    const struct {
        POUType* type;
        const char* golden;
        std::function<HRESULT(XMLTextWriter&)> write;
    } cases[] = {
        {pid, "function_block_type.xml",
         [&](XMLTextWriter& w) { return GetFunctionBlockType(&scope, *pid, w); }},
        {valve, "control_module_type.xml",
         [&](XMLTextWriter& w) { return GetControlModuleType(&scope, *valve, w); }},
        {area, "diagram_type.xml", [&](XMLTextWriter& w) { return GetDiagramType(&scope, *area, w); }},
    };
    scope.SetDocumentMode(true);
    for (const auto& c : cases) {
        const std::string root = RootOf(*c.type);
        ASSERT_EQ(ReadDocument(*c.type, "<" + root + " xmlns=\"TavOpenIFSchema3_0\" Name=\"Other\"/>"), S_OK)
            << readMessage.str();
        EXPECT_EQ(c.type->FirstParameter(), nullptr) << root;
        EXPECT_EQ(c.type->FirstVariable(), nullptr) << root;
        EXPECT_EQ(c.type->FirstCodeBlock(), nullptr) << root;
        EXPECT_EQ(c.type->GetDescription(), nullptr) << root;
        EXPECT_NE(c.type->GetName(), "Other") << "a client's document does not rename";

        const std::string golden = oitest::ReadTestData(c.golden);
        ASSERT_EQ(ReadDocument(*c.type, golden), S_OK) << readMessage.str();
        // Without "Use Guids" a single module of a client's document gets a type identity of its own.
        const std::regex singleTypeGuid("(<SingleControlModule [^>]*TypeGuid=\")[0-9a-f-]{36}\"");
        EXPECT_EQ(std::regex_replace(Written(c.write), singleTypeGuid, "$1\""),
                  std::regex_replace(golden, singleTypeGuid, "$1\""))
            << c.golden;
    }
}

// The storage's form carries what the client's leaves out: a fresh type read from it writes the
// same document.
TEST_F(OIPOUDocumentsTest, StoredHeadersReadBackToTheSameText) {
    OpenIF storage(true);
    bool ok = false;
    const uint64_t saved = CStringToDateAndTime("2024-01-31-13:45:10.250", ok);
    ASSERT_TRUE(ok);
    const struct {
        POUType* type;
        std::function<POUType*()> fresh;
        std::function<HRESULT(POUType&, XMLTextWriter&)> write;
    } cases[] = {
        {pid, [] { return new FBType(Id("Fresh")); },
         [&](POUType& t, XMLTextWriter& w) { return GetFunctionBlockType(&storage, static_cast<FBType&>(t), w); }},
        {valve, [] { return new ReusableModType(Id("Fresh")); },
         [&](POUType& t, XMLTextWriter& w) { return GetControlModuleType(&storage, static_cast<CMType&>(t), w); }},
        {area, [] { return new ReusableDiagramType(Id("Fresh")); },
         [&](POUType& t, XMLTextWriter& w) { return GetDiagramType(&storage, static_cast<DiagramType&>(t), w); }},
    };
    for (const auto& c : cases) {
        OISetRestrictedSIL(*c.type, true);
        c.type->SetLockText("Loop check");
        c.type->SetSaveDate(saved);
        XMLTextWriter first;
        ASSERT_EQ(c.write(*c.type, first), S_OK);
        const std::string text = first.GetText();
        for (const char* attribute :
             {"RestrictedSIL=\"1\"", "ReservedByFunction=\"Loop check\"", "SaveDate=\"2024-01-31-13:45:10.250\""})
            EXPECT_NE(text.find(attribute), std::string::npos) << attribute << "\n" << text;

        std::unique_ptr<POUType> fresh(c.fresh());
        ASSERT_EQ(ReadDocument(*fresh, text, &storage), S_OK) << readMessage.str() << "\n" << text;
        EXPECT_TRUE(OIRestrictedSIL(*fresh));
        EXPECT_EQ(fresh->GetLockText(), "Loop check");
        EXPECT_EQ(fresh->GetSaveDate(), saved);
        XMLTextWriter second;
        ASSERT_EQ(c.write(*fresh, second), S_OK);
        EXPECT_EQ(second.GetText(), text);
    }
}

// The attributes as each kind reads them, in the form and mode of the reading scope; the cases run in
// order on the same types.
TEST_F(OIPOUDocumentsTest, TypeAttributesByFormAndKind) {
    const struct {
        POUType* type;
        bool storage;
        bool copy;
        const char* attributes;
        std::function<bool()> holds;
    } cases[] = {
        {pid, false, false,
         "InteractionWindow=\"Faceplate\" AlarmOwner=\"true\" EmbeddedGraphicsVisible=\"true\"",
         [&] {
             return pid->GetThirdText() != nullptr && (pid->GetPOUFlags() & kOIAlarmOwner) != 0 &&
                    (pid->GetPOUFlags() & kOIAspectObject) == 0 && OIEmbeddedGraphicsVisible(*pid);
         }},
        // Absent attributes take the schema's defaults: no window, no alarm owner.
        {pid, false, false, "", [&] { return pid->GetThirdText() == nullptr && pid->GetPOUFlags() == 0; }},
        // In the storage's form an absent aspect flag follows the alarm owner.
        {pid, true, false, "AlarmOwner=\"0\"", [&] { return (pid->GetPOUFlags() & kOIAspectObject) == 0; }},
        {pid, true, false, "AlarmOwner=\"true\"",
         [&] { return (pid->GetPOUFlags() & kOIAspectObject) != 0; }},
        // Event aspects reach the type from the storage or a copying client only.
        {pid, false, false, "CreateEventAspect=\"1\" GetBatchObjectData=\"1\"",
         [&] { return (pid->GetPOUFlags() & 0x28) == 0; }},
        {pid, false, true, "CreateEventAspect=\"1\" GetBatchObjectData=\"1\"",
         [&] { return (pid->GetPOUFlags() & 0x28) == 0x28; }},
        {valve, false, false, "BatchObject=\"EquipmentModule\"",
         [&] { return OIBatchObjectKind(*valve) == 3; }},
        {valve, false, false, "BatchObject=\"equipmentModule2\"",
         [&] { return OIBatchObjectKind(*valve) == 0; }},
        {valve, false, false, "SafeP2PObject=\"ServerSIL3\"", [&] { return OISafeP2PKind(*valve) == 0; }},
        {valve, false, true, "SafeP2PObject=\"ServerSIL3\" CreateEventAspect=\"1\"",
         [&] { return OISafeP2PKind(*valve) == 2 && (valve->GetPOUFlags() & 0x08) != 0; }},
        {area, false, false, "BatchObject=\"Phase\" SILLevel=\"SIL3\"",
         [&] { return OIBatchObjectKind(*area) == 4 && area->GetSILLevel() == 2; }},
        // A diagram type has no event aspects to read.
        {area, false, true, "CreateEventAspect=\"1\"", [&] { return (area->GetPOUFlags() & 0x08) == 0; }},
        // The restricted-SIL byte from the storage or a copying client only; a function's reservation
        // from any document, lifted by one without it.
        {valve, true, false, "RestrictedSIL=\"1\" ReservedByFunction=\"Loop check\"",
         [&] { return OIRestrictedSIL(*valve) && valve->GetLockText() == "Loop check"; }},
        {area, false, false, "RestrictedSIL=\"1\" ReservedByFunction=\"Batch\"",
         [&] { return !OIRestrictedSIL(*area) && area->GetLockText() == "Batch"; }},
        {area, false, true, "RestrictedSIL=\"true\"",
         [&] { return OIRestrictedSIL(*area) && area->GetLockText().IsEmpty(); }},
    };
    for (const auto& c : cases) {
        OpenIF form(c.storage);
        form.SetCopyMode(c.copy);
        const std::string text = "<" + RootOf(*c.type) + " xmlns=\"" +
                                 (c.storage ? "TavSourceCodeSchema3_0" : "TavOpenIFSchema3_0") +
                                 "\" Name=\"" + c.type->GetName().str() + "\" " + c.attributes + "/>";
        ASSERT_EQ(ReadDocument(*c.type, text, &form), S_OK) << text << "\n" << readMessage.str();
        EXPECT_TRUE(c.holds()) << text;
    }
    // An older batch name is written in its present form.
    ASSERT_EQ(ReadDocument(*valve, "<ControlModuleType xmlns=\"TavOpenIFSchema3_0\" Name=\"Valve\" "
                                   "BatchObject=\"EquipmentModule\"/>"),
              S_OK);
    EXPECT_NE(Written([&](XMLTextWriter& w) {
                  return GetControlModuleType(&scope, *valve, w);
              }).find("BatchObject=\"EquipmentModuleShared\""),
              std::string::npos);
}

// The children are taken in their one order (generated variables passed over); a failing header, an
// invalid chart or a root of another kind leaves the members as they were.
TEST_F(OIPOUDocumentsTest, TypeChildrenAndFailures) {
    const auto document = [](const std::string& attributes, const std::string& children) {
        return "<FunctionBlockType xmlns=\"TavOpenIFSchema3_0\" Name=\"PidLoop\"" + attributes + ">" +
               children + "</FunctionBlockType>";
    };
    const std::string parameter =
        "<Parameters><Parameter Name=\"Q\" Type=\"real\" Direction=\"in\"/></Parameters>";
    ASSERT_EQ(
        ReadDocument(
            *pid,
            document("", parameter +
                             "<ControlModules/><GeneratedVariables><Any/></GeneratedVariables>"
                             "<CodeBlocks><STCodeBlock Name=\"Main\"><ST_Code>x := 1;\ny := 2;"
                             "</ST_Code></STCodeBlock></CodeBlocks><Description>two\nlines</Description>")),
        S_OK)
        << readMessage.str();
    ASSERT_NE(pid->FirstParameter(), nullptr);
    EXPECT_EQ(pid->FirstParameter()->GetName(), "Q");
    EXPECT_EQ(pid->FirstExtensibleParameter(), nullptr);
    ASSERT_EQ(pid->CountCodeBlocks(), 1);
    EXPECT_EQ(static_cast<STCommonType*>(pid->FirstCodeBlock())->GetTextString(), "x := 1;\r\ny := 2;");
    EXPECT_NE(pid->GetDescription(), nullptr);

    const std::string other =
        "<Parameters><Parameter Name=\"Other\" Type=\"real\" Direction=\"in\"/></Parameters>";
    const struct {
        std::string text;
        HRESULT result;
        CString message;
    } failures[] = {
        {document(" Guid=\"no guid\"", other), OI_E_GUID, CString()},
        {document(
             "",
             other +
                 "<CodeBlocks><SFCCodeBlock Name=\"C\"><SFCStep Name=\"S\"/></SFCCodeBlock></CodeBlocks>"),
         E_FAIL, oitest::Text(21086)},
        {"<DiagramType xmlns=\"TavOpenIFSchema3_0\" Name=\"PidLoop\"/>", OI_E_XML,
         oitest::Text(kOIMsgXmlRoot)},
        {document("", "<Variables/><Parameters/>"), OI_E_XML, CString()},
    };
    scope.SetUseGuids(true);
    for (const auto& f : failures) {
        EXPECT_EQ(ReadDocument(*pid, f.text), f.result) << f.text;
        if (!f.message.IsEmpty()) {
            EXPECT_EQ(readMessage, f.message) << f.text;
        }
        ASSERT_NE(pid->FirstParameter(), nullptr);
        EXPECT_EQ(pid->FirstParameter()->GetName(), "Q") << f.text;
        EXPECT_EQ(pid->CountCodeBlocks(), 1) << f.text;
    }
    scope.SetUseGuids(false);
    // A client's document gives a type its identity only under "Use Guids": without it, the GUID is
    // not even looked at.
    GUID before{};
    pid->GetGUID(before);
    ASSERT_EQ(ReadDocument(*pid, document(" Guid=\"5c000000-0000-0000-0000-0000000000ee\"", parameter)), S_OK);
    GUID after{};
    pid->GetGUID(after);
    EXPECT_EQ(GuidToString(after), GuidToString(before));
    ASSERT_EQ(ReadDocument(*pid, document(" Guid=\"no guid\"", parameter)), S_OK);
}

// The members of a type share one set of names, compared without regard to case, and so do its code
// blocks: a client's document that gives a name twice, or one too long, is refused and changes nothing.
TEST_F(OIPOUDocumentsTest, NamesGivenTwiceOrTooLongRefuseTheTypeDocument) {
    const std::string before =
        Written([&](XMLTextWriter& w) { return GetFunctionBlockType(&scope, *pid, w); });
    const auto document = [](const std::string& children) {
        return "<FunctionBlockType xmlns=\"TavOpenIFSchema3_0\" Name=\"PidLoop\" AlarmOwner=\"1\">" +
               children + "</FunctionBlockType>";
    };
    const std::string block = "<STCodeBlock Name=\"Main\"><ST_Code>;</ST_Code></STCodeBlock>";
    const struct {
        std::string children;
        HRESULT result;
    } cases[] = {
        {"<Parameters><Parameter Name=\"Gain\" Type=\"real\" Direction=\"in\"/></Parameters>"
         "<Variables><Variable Name=\"GAIN\" Type=\"real\"/></Variables>",
         OI_E_ALREADYEXIST},
        {"<ExtensibleParameters><ExtensibleParameter Name=\"Ext\" Type=\"dint\" Direction=\"in_out\"/>"
         "</ExtensibleParameters><ControlModules><ControlModule Name=\"ext\" "
         "Type=\"Motor\"/></ControlModules>",
         OI_E_ALREADYEXIST},
        {"<CodeBlocks>" + block + "<STCodeBlock Name=\"MAIN\"><ST_Code/></STCodeBlock></CodeBlocks>",
         OI_E_ALREADYEXIST},
        {"<Variables><Variable Name=\"" + std::string(33, 'v') + "\" Type=\"real\"/></Variables>", OI_E_NAME},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadDocument(*pid, document(c.children)), c.result) << c.children;
        EXPECT_EQ(Written([&](XMLTextWriter& w) { return GetFunctionBlockType(&scope, *pid, w); }), before)
            << c.children;
    }
}

// A document refused part way, here by a chart that is no valid sequence, leaves the whole type as it
// was: the header and the flags read before the failing content as well as the members.
TEST_F(OIPOUDocumentsTest, ARefusedDocumentLeavesTheHeaderAsItWas) {
    OpenIF storage(true);
    storage.SetUseGuids(true);
    storage.SetVersionInfo(true);
    const std::string header =
        " Protected=\"1\" Hidden=\"1\" Scope=\"private\" Guid=\"5c000000-0000-0000-0000-0000000000f1\""
        " ProductMask=\"7\" SaveDate=\"2024-01-31-13:45:10.250\" ReservedByFunction=\"Batch\""
        " SILLevel=\"SIL3\" RestrictedSIL=\"1\" SimulationMark=\"1\" AlarmOwner=\"1\""
        " InstantiateAsAspectObject=\"1\" EmbeddedGraphicsVisible=\"1\" CreateEventAspect=\"1\"";
    const std::string badChart =
        "<CodeBlocks><SFCCodeBlock Name=\"C\"><SFCStep Name=\"S\"/></SFCCodeBlock></CodeBlocks>";
    const struct {
        POUType* type;
        std::string attributes;
        std::string children;
    } cases[] = {
        {pid, " InteractionWindow=\"Other\" CreateSimpleEventAspect=\"1\" GetBatchObjectData=\"1\"",
         "<Parameters><Parameter Name=\"Other\" Type=\"real\" Direction=\"in\"/></Parameters>"},
        {valve, " InteractionWindow=\"Other\" BatchObject=\"Phase\" SafeP2PObject=\"ServerSIL3\"",
         "<CMTypeGraphics>picture</CMTypeGraphics>"},
        {area, " BatchObject=\"Phase\"", "<Variables><Variable Name=\"Other\" Type=\"dint\"/></Variables>"},
    };
    for (const auto& c : cases) {
        const std::string root = RootOf(*c.type);
        const auto write = [&](XMLTextWriter& w) {
            OIComponent component(&storage);
            if (c.type->IsReusableModType())
                WriteControlModuleType(w, component, static_cast<CMType&>(*c.type), true, CString(), -1);
            else if (c.type->IsDiagramType())
                WriteDiagramType(w, component, static_cast<DiagramType&>(*c.type), true, CString(), -1);
            else
                WriteFunctionBlockType(w, component, static_cast<FBType&>(*c.type), true, CString(), -1);
            return S_OK;
        };
        const std::string before = Written(write);
        const std::string text = "<" + root + " xmlns=\"TavSourceCodeSchema3_0\" Name=\"Renamed\"" + header +
                                 c.attributes + ">" + c.children + badChart + "</" + root + ">";
        EXPECT_EQ(ReadDocument(*c.type, text, &storage), E_FAIL) << text;
        EXPECT_EQ(readMessage, oitest::Text(21086));
        // The internal change time is written too: no change was reported.
        EXPECT_EQ(Written(write), before) << root;
    }
}

TEST_F(OIPOUDocumentsTest, FuzzedTypeDocumentsAreReadOrRefused) {
    const struct {
        const char* golden;
        std::function<POUType*()> make;
    } kinds[] = {
        {"function_block_type.xml", [] { return new FBType(Id("Fuzz")); }},
        {"control_module_type.xml", [] { return new ReusableModType(Id("Fuzz")); }},
        {"diagram_type.xml", [] { return new ReusableDiagramType(Id("Fuzz")); }},
    };
    OpenIF storageForm(true);
    for (const auto& kind : kinds) {
        // Without its declaration: mutated encoding names would only exercise the converters.
        const std::string golden = oitest::ReadTestData(kind.golden);
        platform::os::testing::MutationFuzzer fuzzer(
            {golden.substr(golden.find("?>") + 2)},
            {"<CodeBlocks><STCodeBlock Name=\"M\"><ST_Code>a</ST_Code></STCodeBlock></CodeBlocks>",
             "<GeneratedVariables/>", "<Description>d</Description>", "AlarmOwner=\"true\"",
             "BatchObject=\"Phase\"", "<CMTypeGraphics> </CMTypeGraphics>",
             "<SFCCodeBlock Name=\"C\"><SFCStep Name=\"S\"/></SFCCodeBlock>", "&amp;"});
        size_t read = 0;
        fuzzer.MaxSize(16 * 1024).Budget(std::chrono::milliseconds(700)).Run([&](std::string_view input) {
            std::unique_ptr<POUType> type(kind.make());
            if (ReadDocument(*type, std::string(input)) != S_OK) {
                EXPECT_FALSE(readMessage.IsEmpty());
                return;
            }
            ++read;
            XMLTextWriter writer;
            OIComponent component(&storageForm);
            if (type->IsReusableModType())
                WriteControlModuleType(writer, component, static_cast<CMType&>(*type), true, CString(), -1);
            else if (type->IsDiagramType())
                WriteDiagramType(writer, component, static_cast<DiagramType&>(*type), true, CString(), -1);
            else
                WriteFunctionBlockType(writer, component, static_cast<FBType&>(*type), true, CString(), -1);
            EXPECT_FALSE(writer.GetText().empty());
        });
        EXPECT_GT(read, 0u) << kind.golden;
    }
}

} // namespace
