#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_declaration_operations.h"

#include "platform/os/fuzz_test_util.h"
#include "runtime/base/codepage_convert.h"
#include "runtime/base/list.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/AppCompiler/scanner/model_scanner_bridge.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_declarations.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component_classes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_storage_services.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/OpenInterface/Lookups/oi_type_lookups.h"
#include "source/ApplicationLayer/OpenInterface/oi_test_support.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"
#include "source/DataLayer/AppObjects/POU/Instances/parameter.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/signal.h"
#include "source/DataLayer/AppObjects/POU/Instances/variable.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using oitest::Id;

// The types themselves are the reservable objects here, and nobody holds them.
class TypeReservationStorage : public oitest::FakeStorage {
public:
    OIReservationState GetReservationState(Reservable*) override { return OIReservationState::NotReserved; }
};

// A library with a function-block type, a control-module type and a data type.
class OIDeclarationOperationsTest : public oitest::OITest {
protected:
    void SetUp() override {
        OITest::SetUp();
        SetOIStorageServices(&typeStorage);
        RegisterScannersWithModel();
        library.application = false;
        for (ObjType* type : {static_cast<ObjType*>(pid.get()), static_cast<ObjType*>(valve.get()),
                              static_cast<ObjType*>(record.get())}) {
            library.types.push_back(type);
            type->SetOwningUnit(reinterpret_cast<SourceCodeUnit*>(&library));
        }
        model.units["lib"] = &library;
        ASSERT_EQ(NewParameter(&scope, OI_PARAMETER, "Gain", "real", "Lib.PidLoop", "", &messages), S_OK)
            << scope.GetMessage().GetString();
        ASSERT_EQ(NewParameter(&scope, OI_PARAMETER, "Limit", "real", "Lib.PidLoop", "", &messages), S_OK);
    }

    std::vector<std::string> ParameterNames(const POUType& owner) {
        std::vector<std::string> names;
        for (Parameter* p = owner.FirstParameter(); p != nullptr; p = static_cast<Parameter*>(SuccElem(p)))
            names.push_back(p->GetName().str());
        return names;
    }

    TypeReservationStorage typeStorage;
    OpenIF scope{false};
    oitest::FakeUnit library{"Lib"};
    std::unique_ptr<FBType> pid = std::make_unique<FBType>(Id("PidLoop"));
    std::unique_ptr<ReusableModType> valve = std::make_unique<ReusableModType>(Id("Valve"));
    std::unique_ptr<StructType> record = std::make_unique<StructType>(Id("Record"));
    std::u16string messages;
};

TEST_F(OIDeclarationOperationsTest, NewParameterTakesTheMethodsNameAndTypeAndAppends) {
    const CString content = R"(<?xml version="1.0"?>
<Parameter xmlns="TavOpenIFSchema3_0" Name="Ignored" Type="bool" Direction="out" InitialValue=" 3 ">
  <Description>the output</Description>
</Parameter>)";
    ASSERT_EQ(NewParameter(&scope, OI_PARAMETER, "Out", "dint", "Lib.PidLoop", content, &messages), S_OK)
        << scope.GetMessage().GetString();
    EXPECT_EQ(ParameterNames(*pid), (std::vector<std::string>{"Gain", "Limit", "Out"}));
    Parameter* out = pid->LastParameter();
    EXPECT_EQ(out->GetTypeRefName(), "dint");
    EXPECT_EQ(out->GetDirectionString(), "out");
    EXPECT_EQ(out->CopyDescription(), "the output");
    EXPECT_EQ(out->GetAttributes() & 0x008u, 0x008u) << "the schema's retain";
    EXPECT_EQ(Utf16ToAnsi(messages).rfind("<?xml version=\"1.0\" encoding=\"UTF-16\"?>", 0), 0u);
    EXPECT_EQ(scope.GetObjectInWork(), pid.get());

    ASSERT_EQ(NewParameter(&scope, OI_CMPARAMETER, "Cmd", "bool", "Lib.Valve", "", &messages), S_OK)
        << scope.GetMessage().GetString();
    EXPECT_EQ(valve->FirstParameter()->GetDirectionString(), "unspecified");
    EXPECT_EQ(valve->FirstParameter()->GetParameterClass(), 0);
}

TEST_F(OIDeclarationOperationsTest, SetParameterRenamesInPlaceAndRefusesANameInUse) {
    const char* renamed = R"(<?xml version="1.0"?>
<Parameter xmlns="TavOpenIFSchema3_0" Name="Factor" Type="lreal"/>)";
    ASSERT_EQ(SetParameter(&scope, OI_PARAMETER, "Lib.PidLoop.Gain", renamed, &messages), S_OK)
        << scope.GetMessage().GetString();
    EXPECT_EQ(ParameterNames(*pid), (std::vector<std::string>{"Factor", "Limit"}));
    EXPECT_EQ(pid->FirstParameter()->GetTypeRefName(), "lreal");

    const char* own =
        R"(<?xml version="1.0"?><Parameter xmlns="TavOpenIFSchema3_0" Name="limit" Type="int"/>)";
    EXPECT_EQ(SetParameter(&scope, OI_PARAMETER, "Lib.PidLoop.Limit", own, &messages), S_OK)
        << "its own old name, in another case";
    const char* taken =
        R"(<?xml version="1.0"?><Parameter xmlns="TavOpenIFSchema3_0" Name="Factor" Type="int"/>)";
    EXPECT_EQ(SetParameter(&scope, OI_PARAMETER, "Lib.PidLoop.limit", taken, &messages), OI_E_ALREADYEXIST);
    EXPECT_EQ(scope.GetMessage(), oitest::Text(kOIMsgNameInUse));
    EXPECT_EQ(ParameterNames(*pid), (std::vector<std::string>{"Factor", "limit"})) << "nothing changed";
}

TEST_F(OIDeclarationOperationsTest, FailuresLeaveTheOwnerAsItWas) {
    const CString wrongRoot =
        R"(<?xml version="1.0"?><Variable xmlns="TavOpenIFSchema3_0" Name="A" Type="int"/>)";
    const CString badXml = "<Parameter";
    struct Case {
        const char* what;
        int32_t kind;
        const char* name;
        const char* path;
        CString content;
        HRESULT result;
    } cases[] = {
        {"an empty name", OI_PARAMETER, "", "Lib.PidLoop", "", OI_E_NAME},
        {"a name that is no identifier", OI_PARAMETER, "1st", "Lib.PidLoop", "", OI_E_NAME},
        {"a name of 33 characters", OI_PARAMETER, "abcdefghijabcdefghijabcdefghijabc", "Lib.PidLoop", "",
         OI_E_NAME},
        {"a name in use", OI_PARAMETER, "GAIN", "Lib.PidLoop", "", OI_E_ALREADYEXIST},
        {"no such parent", OI_PARAMETER, "New", "Lib.Nothing", "", OI_E_DOESNTEXIST},
        {"a data type as parent", OI_PARAMETER, "New", "Lib.Record", "", OI_E_PATH},
        {"a control module takes no plain parameter", OI_PARAMETER, "New", "Lib.Valve", "", OI_E_PATH},
        {"a function block takes no control-module parameter", OI_CMPARAMETER, "New", "Lib.PidLoop", "",
         OI_E_PATH},
        {"the element of another kind", OI_PARAMETER, "New", "Lib.PidLoop", wrongRoot, OI_E_XML},
        {"a document that is not well formed", OI_PARAMETER, "New", "Lib.PidLoop", badXml, OI_E_XML},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages = u"stale";
        EXPECT_EQ(NewParameter(&scope, c.kind, c.name, "real", c.path, c.content, &messages), c.result);
        EXPECT_TRUE(messages.empty());
        EXPECT_FALSE(scope.GetMessage().IsEmpty());
        EXPECT_EQ(ParameterNames(*pid), (std::vector<std::string>{"Gain", "Limit"}));
        EXPECT_EQ(valve->FirstParameter(), nullptr);
    }
    EXPECT_EQ(NewParameter(&scope, OI_PARAMETER, "New", "real", "Lib.PidLoop", "", nullptr), E_INVALIDARG);
    model.protectedTypes.insert(pid.get());
    EXPECT_EQ(NewParameter(&scope, OI_PARAMETER, "New", "real", "Lib.PidLoop", "", &messages),
              E_ACCESSDENIED);
    EXPECT_EQ(SetParameter(&scope, OI_PARAMETER, "Lib.PidLoop.Gain", wrongRoot, &messages), E_ACCESSDENIED);
}

TEST_F(OIDeclarationOperationsTest, VariablesGoToTheirOwnListsAndReadBackAsDocuments) {
    EXPECT_EQ(NewVariable(&scope, OI_VARIABLE, "Gain", "real", "Lib.PidLoop", "", &messages), S_OK)
        << "a variable may bear a parameter's name";
    EXPECT_EQ(NewVariable(&scope, OI_GLOBALVARIABLE, "G", "real", "Lib.PidLoop", "", &messages), OI_E_PATH);
    const CString external = R"(<?xml version="1.0"?>
<ExternalVariable xmlns="TavOpenIFSchema3_0" Name="X" Type="int" Attribute="" ReadPermission=" Operate "/>)";
    ASSERT_EQ(NewVariable(&scope, OI_EXTERNALVARIABLE, "Alarm", "bool", "Lib.Valve", external, &messages),
              S_OK)
        << scope.GetMessage().GetString();
    XMLTextWriter writer;
    ASSERT_EQ(GetVariable(&scope, OI_EXTERNALVARIABLE, "Lib.Valve.Alarm", writer), S_OK);
    EXPECT_EQ(writer.GetText(),
              "<?xml version=\"1.0\" encoding=\"UTF-16\"?><ExternalVariable "
              "xmlns=\"TavOpenIFSchema3_0\" Name=\"Alarm\" Type=\"bool\" AccessLevel=\"Read "
              "Only\" SafetyType=\"None\" Attribute=\"\" ReadPermission=\"Operate\" "
              "WritePermission=\"\" AuthenticationLevel=\"None\"/>");
    XMLTextWriter missing;
    EXPECT_EQ(GetVariable(&scope, OI_VARIABLE, "Lib.Valve.Alarm", missing), OI_E_DOESNTEXIST);

    const CString replaced = R"(<?xml version="1.0"?>
<ExternalVariable xmlns="TavOpenIFSchema3_0" Name="Alert" Type="dint"/>)";
    ASSERT_EQ(SetVariable(&scope, OI_EXTERNALVARIABLE, "Lib.Valve.Alarm", replaced, &messages), S_OK);
    EXPECT_EQ(valve->FirstExternalVariable()->GetName(), "Alert");
    EXPECT_EQ(valve->CountExternalVariables(), 1);
}

TEST_F(OIDeclarationOperationsTest, GetParameterAndGetSignalWriteOneDocument) {
    XMLTextWriter parameter;
    ASSERT_EQ(GetParameter(&scope, OI_PARAMETER, "Lib.PidLoop.Limit", parameter), S_OK);
    EXPECT_NE(parameter.GetText().find("<Parameter xmlns=\"TavOpenIFSchema3_0\" Name=\"Limit\""),
              std::string::npos)
        << parameter.GetText();
    EXPECT_NE(parameter.GetText().find("Attribute=\"\""), std::string::npos) << "a function block's words";

    auto station = std::make_unique<SingleModType>(Id("Station"));
    station->SetOwningUnit(reinterpret_cast<SourceCodeUnit*>(&library));
    library.types.push_back(station.get());
    auto* signal = new Signal;
    signal->SetName("Start");
    station->AppendSignal(signal);
    XMLTextWriter found;
    EXPECT_EQ(GetSignal(&scope, 0, "Start", "Lib.Station", found), S_OK) << scope.GetMessage().GetString();
    EXPECT_NE(found.GetText().find("<Signal xmlns=\"TavOpenIFSchema3_0\" Name=\"Start\""), std::string::npos);
    XMLTextWriter none;
    EXPECT_EQ(GetSignal(&scope, 0, "Stop", "Lib.Station", none), OI_E_DOESNTEXIST);
    EXPECT_EQ(scope.GetMessage(), CString("Stop") + oitest::Text(kOIMsgNotFoundSuffix));
    model.protectedTypes.insert(station.get());
    EXPECT_EQ(GetSignal(&scope, 0, "Start", "Lib.Station", none), E_ACCESSDENIED);
    library.types.pop_back();
}

TEST_F(OIDeclarationOperationsTest, GetTaskConnectionGivesTheTaskTextAlone) {
    auto root = std::make_unique<SingleModType>(Id("Root"));
    auto* pump = new CMInst(Id("Pump"));
    pump->SetWithTask(Id("Ctrl"), Id("Fast"));
    root->AppendCMInst(pump);
    oitest::FakeUnit app("App");
    app.rootType = root.get();
    model.units["app"] = &app;
    XMLTextWriter writer;
    writer.AppendString("before:");
    ASSERT_EQ(GetTaskConnection(&scope, "App.Pump", writer), S_OK) << scope.GetMessage().GetString();
    EXPECT_EQ(writer.GetText(), "before:Ctrl.Fast");
    XMLTextWriter none;
    EXPECT_NE(GetTaskConnection(&scope, "App.Valve", none), S_OK);
    EXPECT_TRUE(none.GetText().empty());
}

// Any parameter or variable document: a declaration made or a failure with its text; never a crash.
TEST_F(OIDeclarationOperationsTest, FuzzedDeclarationElementsAreReadOrRefused) {
    platform::os::testing::MutationFuzzer fuzzer(
        {R"(<?xml version="1.0"?>
<Parameter xmlns="TavOpenIFSchema3_0" Name="P" Type="real" Attribute="retain" Direction="in" InitialValue="1">
  <Description>d</Description>
</Parameter>)",
         R"(<?xml version="1.0"?>
<Variable xmlns="TavOpenIFSchema3_0" Name="V" Type="string[10]" BatchProperty="batch" AccessLevel="Confirm"/>)"},
        {"<", ">", "/>", "\"", "&amp;", "Name=\"\"", "Type=\"Lib.\"", "[", "]", "Attribute=\"nosort x\"",
         "<GraphNode Name=\"P.A\" X=\"1\" Y=\"2\"/>", "Direction=\"in_out\"", "</Parameter>"});
    size_t made = 0;
    fuzzer.MaxSize(16 * 1024).Budget(std::chrono::seconds(2)).Run([&](std::string_view input) {
        const CString content(std::string(input).c_str());
        const int32_t before = pid->CountParameters() + pid->CountVariables();
        OIParameter parameters(&scope);
        MessageBucket bucket;
        HRESULT p =
            ReadParameterElement(parameters, OI_PARAMETER, nullptr, *pid, "Fp", "real", content, bucket);
        OIVariable variables(&scope);
        HRESULT v = ReadVariableElement(variables, OI_VARIABLE, nullptr, *pid, "Fv", "real", content, bucket);
        EXPECT_TRUE(SUCCEEDED(p) || !parameters.GetMessage().IsEmpty());
        EXPECT_TRUE(SUCCEEDED(v) || !variables.GetMessage().IsEmpty());
        const int32_t after = pid->CountParameters() + pid->CountVariables();
        EXPECT_EQ(after - before, (SUCCEEDED(p) ? 1 : 0) + (SUCCEEDED(v) ? 1 : 0));
        made += after - before;
        // The names are taken again by the next mutant.
        for (ObjInst* last : {static_cast<ObjInst*>(pid->LastParameter()), pid->LastVariable()})
            if (last != nullptr && (last->GetName() == "Fp" || last->GetName() == "Fv")) {
                TakeOut(last);
                delete last;
            }
    });
    EXPECT_GT(made, 0u);
}

} // namespace
