#include "source/ApplicationLayer/OpenInterface/Elements/Instances/oi_instance_operations.h"

#include "platform/os/fuzz_test_util.h"
#include "runtime/base/guid.h"
#include "runtime/base/list.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/AppCompiler/scanner/model_scanner_bridge.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_control_modules.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_diagram_types.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_function_blocks.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_storage_services.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/OpenInterface/oi_test_support.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/variable.h"
#include "source/DataLayer/AppObjects/POU/OpenInterface/member_operations.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/diagram_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/AppObjects/POU/Parameters/par_alias.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using oitest::Id;

constexpr char kGuid[] = "0a000000-0000-0000-0000-0000000000f1";

// The types are their own reservable objects, and nobody holds them.
class FreeTypesStorage : public oitest::FakeStorage {
public:
    OIReservationState GetReservationState(Reservable*) override { return OIReservationState::NotReserved; }
};

// A library "Lib1" with the function-block type Pid (a variable Sum), the control-module type Valve
// and the diagram type Area; an application "App1" with the program Prog1.
class OIInstanceOperationsTest : public oitest::OITest {
protected:
    void SetUp() override {
        OITest::SetUp();
        SetOIStorageServices(&typeStorage);
        RegisterScannersWithModel();
        library.application = false;
        model.units["lib1"] = &library;
        types = std::make_unique<TypeDefs>(reinterpret_cast<SourceCodeUnit*>(&library));
        library.typeDefs = types.get();
        pid = Add(new FBType(Id("Pid")));
        pid->AppendVariable(new UserDefVar(Id("Sum")));
        valve = Add(new ReusableModType(Id("Valve")));
        area = Add(new ReusableDiagramType(Id("Area")));
        root = oitest::AddApplicationWithRoot(model, app);
        OIResult created;
        ASSERT_NE(OICreateApplicationProgram(root, "Prog1", created), nullptr);
    }
    void TearDown() override {
        delete app.rootMod;
        for (auto it = library.types.rbegin(); it != library.types.rend(); ++it)
            delete *it;
        types.reset();
        OITest::TearDown();
    }
    template <class Type> Type* Add(Type* type) {
        types->Insert(type);
        library.types.push_back(type);
        return type;
    }
    template <class Get> std::string Written(Get get, const char* path) {
        XMLTextWriter writer;
        EXPECT_EQ(get(&scope, path, writer), S_OK) << scope.GetMessage().GetString();
        return writer.GetText();
    }
    static std::string Document(const std::string& element) {
        return "<" + element.substr(0, element.find(' ')) + " xmlns='TavOpenIFSchema3_0'" +
               element.substr(element.find(' '));
    }
    template <class Inst> static std::vector<std::string> Names(Inst* first) {
        std::vector<std::string> names;
        for (Inst* i = first; i != nullptr; i = static_cast<Inst*>(SuccElem(i)))
            names.push_back(i->GetName().str());
        return names;
    }

    FreeTypesStorage typeStorage;
    oitest::FakeUnit library{"Lib1"};
    oitest::FakeUnit app{"App1"};
    std::unique_ptr<TypeDefs> types;
    FBType* pid = nullptr;
    ReusableModType* valve = nullptr;
    ReusableDiagramType* area = nullptr;
    RootModType* root = nullptr;
    OpenIF scope{false};
    std::u16string messages;
};

TEST_F(OIInstanceOperationsTest, FunctionBlocksAreCreatedReplacedAndWrittenBackAlike) {
    ASSERT_EQ(NewFunctionBlock(&scope, "Inner", "Core", "Lib1.Pid", "", &messages), S_OK)
        << scope.GetMessage().GetString();
    EXPECT_FALSE(messages.empty());
    const FBInst* inner = pid->FirstFBInst();
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->GetInstFlag(0), 1);
    EXPECT_EQ(inner->GetInstFlag(2), 0);
    EXPECT_EQ(inner->GetTypeRefName(), "Core");

    // The content's name and type give way to the arguments; its GUID is taken outside "Use Guids".
    const std::string content =
        Document(std::string("FunctionBlock Name='Other' Type='Other' Guid='") + kGuid +
                 "' TaskConnection='Fast' ExposePropertiesInParent='true'>"
                 "<Description>two\nlines</Description></FunctionBlock>");
    ASSERT_EQ(NewFunctionBlock(&scope, "Outer", "Core", "Lib1.Pid", content.c_str(), &messages), S_OK)
        << scope.GetMessage().GetString();
    EXPECT_EQ(Names(pid->FirstFBInst()), (std::vector<std::string>{"Inner", "Outer"}));
    const FBInst* outer = pid->LastFBInst();
    EXPECT_EQ(GuidToString(outer->GetInstGUID()), kGuid);
    EXPECT_EQ(outer->GetInstFlag(2), 1);
    EXPECT_EQ(outer->CopyDescription(), "two\r\nlines");

    // Its document read back writes the same; a new name renames it in its place.
    const std::string written = Written(GetFunctionBlock, "Lib1.Pid.Outer");
    ASSERT_EQ(SetFunctionBlock(&scope, "Lib1.Pid.Outer", written.c_str(), &messages), S_OK)
        << scope.GetMessage().GetString();
    EXPECT_EQ(Written(GetFunctionBlock, "Lib1.Pid.Outer"), written);
    std::string renamed = written;
    renamed.replace(renamed.find("Name=\"Outer\""), 12, "Name=\"OUTER2\"");
    ASSERT_EQ(SetFunctionBlock(&scope, "Lib1.Pid.Outer", renamed.c_str(), &messages), S_OK);
    EXPECT_EQ(Names(pid->FirstFBInst()), (std::vector<std::string>{"Inner", "OUTER2"}));
    // Its own name in another letter case passes; a variable's name does not.
    std::string sameName = renamed;
    sameName.replace(sameName.find("Name=\"OUTER2\""), 13, "Name=\"outer2\"");
    EXPECT_EQ(SetFunctionBlock(&scope, "Lib1.Pid.OUTER2", sameName.c_str(), &messages), S_OK)
        << scope.GetMessage().GetString();
    std::string taken = sameName;
    taken.replace(taken.find("Name=\"outer2\""), 13, "Name=\"Sum\"");
    EXPECT_EQ(SetFunctionBlock(&scope, "Lib1.Pid.outer2", taken.c_str(), &messages), OI_E_ALREADYEXIST);
    EXPECT_FALSE(messages.empty()) << "the messages document also on a failure";
    EXPECT_EQ(Names(pid->FirstFBInst()), (std::vector<std::string>{"Inner", "outer2"}));
}

TEST_F(OIInstanceOperationsTest, TheOperationsRefuseWhatTheyCannotTake) {
    ASSERT_EQ(NewFunctionBlock(&scope, "Inner", "Core", "Lib1.Pid", "", &messages), S_OK);
    ASSERT_EQ(NewControlModule(&scope, "M1", "Motor", "Lib1.Valve", "", &messages), S_OK);
    const std::string name32(32, 'n');
    const struct {
        const char* what;
        HRESULT (*run)(OpenIF*, std::u16string*);
        HRESULT result;
        uint32_t message;
    } cases[] = {
        {"no messages argument",
         [](OpenIF* s, std::u16string*) { return NewFunctionBlock(s, "A", "Core", "Lib1.Pid", "", nullptr); },
         E_INVALIDARG, 21139},
        {"no name",
         [](OpenIF* s, std::u16string* m) { return NewFunctionBlock(s, "", "Core", "Lib1.Pid", "", m); },
         OI_E_NAME, 21029},
        {"a function block in an application's root module",
         [](OpenIF* s, std::u16string* m) { return NewFunctionBlock(s, "A", "Core", "App1", "", m); },
         OI_E_PATH, 21030},
        {"a program is no function block",
         [](OpenIF* s, std::u16string* m) {
             return SetFunctionBlock(s, "App1.Prog1",
                                     "<FunctionBlock xmlns='TavOpenIFSchema3_0' Name='A' Type='B'/>", m);
         },
         OI_E_DOESNTEXIST, 21026},
        {"a module document for a function block",
         [](OpenIF* s, std::u16string* m) {
             return SetFunctionBlock(s, "Lib1.Pid.Inner",
                                     "<ControlModule xmlns='TavOpenIFSchema3_0' Name='A' Type='B'/>", m);
         },
         OI_E_XML, 21006},
        {"a module in a program",
         [](OpenIF* s, std::u16string* m) { return NewControlModule(s, "A", "Motor", "App1.Prog1", "", m); },
         OI_E_PATH, 21030},
        {"a name of 33 characters",
         [](OpenIF* s, std::u16string* m) {
             return NewControlModule(s, CString(std::string(33, 'n').c_str()), "Motor", "Lib1.Valve", "", m);
         },
         OI_E_NAME, 21029},
        {"the instance part of a single module for a reusable one",
         [](OpenIF* s, std::u16string* m) {
             return SetControlModule(s, "Lib1.Valve.M1",
                                     "<SingleControlModule xmlns='TavOpenIFSchema3_0' Name='M1'/>", m);
         },
         OI_E_XML, 21065},
        {"a diagram instance in a function-block type",
         [](OpenIF* s, std::u16string* m) { return NewDiagramInstance(s, "C", "Cell", "Lib1.Pid", "", m); },
         OI_E_PATH, 21030},
        {"a diagram instance in an application's root module",
         [](OpenIF* s, std::u16string* m) { return NewDiagramInstance(s, "C", "Cell", "App1", "", m); },
         OI_E_PATH, 21030},
        {"a function block is no diagram instance",
         [](OpenIF* s, std::u16string* m) {
             return SetDiagramInstance(s, "Lib1.Pid.Inner",
                                       "<DiagramInstance xmlns='TavOpenIFSchema3_0' Name='C' Type='Cell'/>",
                                       m);
         },
         OI_E_DOESNTEXIST, 21044},
    };
    for (const auto& c : cases) {
        messages = u"old";
        EXPECT_EQ(c.run(&scope, &messages), c.result) << c.what;
        EXPECT_NE(scope.GetMessage().Find(oitest::Text(c.message)), -1)
            << c.what << ": " << scope.GetMessage().GetString();
    }
    EXPECT_EQ(Names(pid->FirstFBInst()), (std::vector<std::string>{"Inner"}));
    EXPECT_EQ(Names(valve->FirstCMInst()), (std::vector<std::string>{"M1"}));
    EXPECT_EQ(NewControlModule(&scope, CString(name32.c_str()), "Motor", "Lib1.Valve", "", &messages), S_OK);
}

TEST_F(OIInstanceOperationsTest, AControlModuleIsChangedInPlaceAndLosesWhatItsElementLacks) {
    ASSERT_EQ(NewControlModule(&scope, "M1", "Motor", "Lib1.Valve", "", &messages), S_OK)
        << scope.GetMessage().GetString();
    CMInst* m1 = valve->FirstCMInst();
    ASSERT_NE(m1, nullptr);
    EXPECT_EQ(m1->GetInstFlag(0), 1);
    EXPECT_EQ(First(GetParAliasList(m1)), nullptr);
    const CString connected("<ControlModule xmlns='TavOpenIFSchema3_0' Name='Ignored' Type='Ignored' "
                            "VisibilityInGraphics='invisible' TaskConnection='Fast'>"
                            "<CMConnections><CMConnection Name='Run' ActualParameter='Cmd'/></CMConnections>"
                            "<Description>  the motor </Description></ControlModule>");
    ASSERT_EQ(SetControlModule(&scope, "Lib1.Valve.M1", connected, &messages), S_OK)
        << scope.GetMessage().GetString();
    EXPECT_EQ(valve->FirstCMInst(), m1) << "changed in place";
    EXPECT_EQ(m1->GetName(), "M1");
    EXPECT_EQ(m1->GetTypeRefName(), "Motor");
    EXPECT_NE(FindParAlias(m1, Id("Run")), nullptr);
    EXPECT_EQ(m1->CopyDescription(), "the motor");
    const std::string written = Written(GetControlModule, "Lib1.Valve.M1");
    EXPECT_NE(written.find("VisibilityInGraphics=\"invisible\""), std::string::npos) << written;
    ASSERT_EQ(SetControlModule(&scope, "Lib1.Valve.M1", written.c_str(), &messages), S_OK);
    EXPECT_EQ(Written(GetControlModule, "Lib1.Valve.M1"), written);

    ASSERT_EQ(SetControlModule(&scope, "Lib1.Valve.M1",
                               "<ControlModule xmlns='TavOpenIFSchema3_0' Name='M1' Type='Motor'/>",
                               &messages),
              S_OK);
    EXPECT_EQ(First(GetParAliasList(m1)), nullptr) << "no connections element removes them all";

    // A content the new module cannot take leaves no module behind.
    EXPECT_EQ(NewControlModule(&scope, "M2", "Motor", "Lib1.Valve",
                               "<FunctionBlock xmlns='TavOpenIFSchema3_0' Name='M2' Type='Motor'/>",
                               &messages),
              OI_E_XML);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(Names(valve->FirstCMInst()), (std::vector<std::string>{"M1"}));
}

TEST_F(OIInstanceOperationsTest, ADiagramInstanceIsReplacedInItsPlace) {
    for (const char* name : {"C1", "C2", "C3"})
        ASSERT_EQ(NewDiagramInstance(&scope, name, "Cell", "Lib1.Area", "", &messages), S_OK)
            << scope.GetMessage().GetString();
    const DiagramInst* c1 = area->FirstDiagramInst();
    EXPECT_EQ(c1->GetAccessLevel(), 4);
    EXPECT_EQ(c1->GetForceLevel(), 0);
    EXPECT_EQ(c1->GetInstFlag(0), 1);
    const GUID before = static_cast<const DiagramInst*>(SuccElem(c1))->GetInstGUID();

    ASSERT_EQ(SetDiagramInstance(&scope, "Lib1.Area.C2",
                                 "<DiagramInstance xmlns='TavOpenIFSchema3_0' Name='Middle' Type='Cell'>"
                                 "<Description> keeps\nits blanks </Description></DiagramInstance>",
                                 &messages),
              S_OK)
        << scope.GetMessage().GetString();
    EXPECT_EQ(Names(area->FirstDiagramInst()), (std::vector<std::string>{"C1", "Middle", "C3"}));
    const auto* middle = static_cast<const DiagramInst*>(SuccElem(area->FirstDiagramInst()));
    EXPECT_NE(middle->GetInstGUID(), before) << "a new identity without Guid";
    EXPECT_EQ(middle->CopyDescription(), " keeps\r\nits blanks ");
    const std::string withGuid = std::string("<DiagramInstance xmlns='TavOpenIFSchema3_0' Name='middle' "
                                             "Type='Cell' Guid='") +
                                 kGuid + "'/>";
    ASSERT_EQ(SetDiagramInstance(&scope, "Lib1.Area.Middle", withGuid.c_str(), &messages), S_OK)
        << scope.GetMessage().GetString();
    EXPECT_EQ(
        GuidToString(static_cast<const DiagramInst*>(SuccElem(area->FirstDiagramInst()))->GetInstGUID()),
        kGuid);
    EXPECT_EQ(SetDiagramInstance(&scope, "Lib1.Area.middle",
                                 "<DiagramInstance xmlns='TavOpenIFSchema3_0' Name='C3' Type='Cell'/>",
                                 &messages),
              OI_E_ALREADYEXIST);
    // A new instance takes the method's name, not the content's.
    ASSERT_EQ(NewDiagramInstance(&scope, "C4", "Cell", "Lib1.Area",
                                 "<DiagramInstance xmlns='TavOpenIFSchema3_0' Name='Other' Type='Other'/>",
                                 &messages),
              S_OK);
    EXPECT_EQ(area->LastDiagramInst()->GetName(), "C4");
    EXPECT_EQ(area->LastDiagramInst()->GetTypeRefName(), "Cell");
}

// Each instance's own document, read into a new instance of its kind, is written back byte for byte.
TEST_F(OIInstanceOperationsTest, InstanceDocumentsAreGolden) {
    using NewOperation =
        HRESULT (*)(OpenIF*, const CString&, const CString&, const CString&, const CString&, std::u16string*);
    using GetOperation = HRESULT (*)(OpenIF*, const CString&, XMLTextWriter&);
    const struct {
        const char* golden;
        NewOperation create;
        const char* name;
        const char* type;
        const char* parent;
        GetOperation get;
    } cases[] = {
        {"function_block.xml", NewFunctionBlock, "Level", "PidLoop", "Lib1.Pid", GetFunctionBlock},
        {"control_module.xml", NewControlModule, "Feed", "Pump", "Lib1.Valve", GetControlModule},
        {"diagram_instance.xml", NewDiagramInstance, "Cell1", "Cell", "Lib1.Area", GetDiagramInstance},
    };
    for (const auto& c : cases) {
        const std::string golden = oitest::ReadTestData(c.golden);
        ASSERT_EQ(c.create(&scope, c.name, c.type, c.parent, golden.c_str(), &messages), S_OK)
            << c.golden << ": " << scope.GetMessage().GetString();
        XMLTextWriter writer;
        writer.SetIndent(true);
        const std::string path = std::string(c.parent) + "." + c.name;
        ASSERT_EQ(c.get(&scope, path.c_str(), writer), S_OK) << scope.GetMessage().GetString();
        EXPECT_EQ(writer.GetText(), golden) << c.golden;
    }
}

// Mutated element documents are read or refused with a text; the owners' lists stay whole.
TEST_F(OIInstanceOperationsTest, FuzzedInstanceDocumentsAreReadOrRefused) {
    ASSERT_EQ(NewFunctionBlock(&scope, "F", "Core", "Lib1.Area", "", &messages), S_OK);
    ASSERT_EQ(NewControlModule(&scope, "M", "Motor", "Lib1.Area", "", &messages), S_OK);
    ASSERT_EQ(NewDiagramInstance(&scope, "D", "Cell", "Lib1.Area", "", &messages), S_OK);
    const struct {
        HRESULT (*set)(OpenIF*, const CString&, const CString&, std::u16string*);
        const char* path;
        std::string seed;
        const char* name;
        ObjInst* (*first)(const POUType&);
    } roads[] = {
        {SetFunctionBlock, "Lib1.Area.F",
         Document("FunctionBlock Name='F' Type='Core' TaskConnection='Fast'><Description>d</Description>"
                  "</FunctionBlock>"),
         "F", [](const POUType& t) -> ObjInst* { return t.FirstFBInst(); }},
        {SetControlModule, "Lib1.Area.M",
         Document(
             "ControlModule Name='M' Type='Motor' VisibilityInGraphics='visible'><CMConnections>"
             "<CMConnection Name='Run' ActualParameter='a.b'/></CMConnections><Description>m</Description>"
             "</ControlModule>"),
         "M", [](const POUType& t) -> ObjInst* { return t.FirstCMInst(); }},
        {SetDiagramInstance, "Lib1.Area.D",
         Document("DiagramInstance Name='D' Type='Cell' AspectObject='0'><Description>c</Description>"
                  "</DiagramInstance>"),
         "D", [](const POUType& t) -> ObjInst* { return t.FirstDiagramInst(); }},
    };
    for (const auto& road : roads) {
        platform::os::testing::MutationFuzzer fuzzer(
            {road.seed}, {"<", ">", "/>", "'", "Name=''", "Name='X'", "Guid='{}'", "<Description/>",
                          "ActualParameter='(('", "TaskConnection='a.b.c'"});
        size_t read = 0;
        fuzzer.MaxSize(4 * 1024).Budget(std::chrono::milliseconds(500)).Run([&](std::string_view input) {
            const HRESULT result =
                road.set(&scope, road.path, CString(std::string(input).c_str()), &messages);
            if (result == S_OK)
                ++read;
            else
                EXPECT_FALSE(scope.GetMessage().IsEmpty()) << input;
            // A read that renamed the instance is taken back for the next mutant.
            if (ObjInst* first = road.first(*area))
                first->SetIdent(Id(road.name));
        });
        EXPECT_GT(read, 0u);
    }
}

} // namespace
