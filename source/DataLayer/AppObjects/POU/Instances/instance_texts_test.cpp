#include "source/DataLayer/AppObjects/POU/Instances/instance_texts.h"

#include "runtime/base/super_str.h"
#include "runtime/system/text/simple_name.h"
#include "runtime/system/text/small_helpers_test_config.h"
#include "source/DataLayer/AppObjects/POU/Base/model_scope.h"
#include "source/DataLayer/AppObjects/POU/Instances/components.h"
#include "source/DataLayer/AppObjects/POU/Instances/parameter.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/signal.h"
#include "source/DataLayer/AppObjects/POU/Instances/variable.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/func_type.h"
#include "source/DataLayer/AppObjects/POU/Types/built_in_types_test_util.h"
#include "source/DataLayer/AppObjects/POU/Types/data_type.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"
#include "source/DataLayer/AppObjects/POU/pou_test_support.h"

#include <gtest/gtest.h>

using pou_test::Id;
using pou_test::Make;
using pou_test::Ptr;

namespace {

// Holder has the variable Pump of the structure PumpData (component Speed of type real) and the
// function-block instance Ctl of PID, whose parameters are the input In1 (dint) and the in-out Both.
class MemberPaths : public ::testing::Test {
protected:
    MemberPaths() {
        auto* speed = new StructComponent(Id("Speed"));
        speed->SetType(real.get());
        pumpData->AppendComponent(speed);
        auto* pump = new UserDefVar(Id("Pump"));
        pump->SetType(pumpData.get());
        holder->AppendVariable(pump);
        auto* in1 = new Parameter(Id("In1"));
        in1->SetDirection(kParIn);
        in1->SetPassing(kPassValueKind);
        in1->SetType(dint.get());
        pid->AppendParameter(in1);
        auto* both = new Parameter(Id("Both"));
        both->SetDirection(kParInOut);
        both->SetPassing(kPassByReference);
        both->SetType(dint.get());
        pid->AppendParameter(both);
        auto* ctl = new FBInst(Id("Ctl"));
        ctl->SetType(pid.get());
        holder->AppendFBInst(ctl);
        auto* untyped = new UserDefVar(Id("Untyped"));
        holder->AppendVariable(untyped);
    }
    Ptr<SimpleType> real = Make<SimpleType>("real");
    Ptr<SimpleType> dint = Make<SimpleType>("dint");
    Ptr<StructType> pumpData = Make<StructType>("PumpData");
    Ptr<FBType> pid = Make<FBType>("PID");
    Ptr<FBType> holder = Make<FBType>("Holder");
};

TEST_F(MemberPaths, TheTypeAPathOfNamesReaches) {
    struct Case {
        std::vector<CString> parts;
        const ObjType* expected;
    } cases[] = {
        {{"Pump"}, pumpData.get()},
        {{"pump", "SPEED"}, real.get()},
        {{"Pump", "Nothing"}, pumpData.get()}, // stops where the path cannot be followed
        {{"Ctl", "In1"}, dint.get()},
        {{"Ctl", "Both"}, pid.get()}, // an in-out parameter is not followed
        {{"Pump", "Speed", "Deeper"}, real.get()},
        {{"Nobody"}, nullptr},
        {{"Untyped", "X"}, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetPathPartsType(holder.get(), c.parts), c.expected) << c.parts.back().str();
}

TEST_F(MemberPaths, SignalsNameTheTypeOfTheirMemberAndShowTheirDescription) {
    Ptr<Signal> owned(new Signal);
    Signal& signal = *owned;
    signal.SetHoldingType(holder.get());
    struct Case {
        const char* path;
        const char* typeName;
    } cases[] = {
        {"Pump.Speed", "real"}, {"Pump", "PumpData"}, {"Ctl.In1", "dint"}, {"Pump.Missing", ""}, {"", ""},
        {"Untyped", ""}};
    for (const Case& c : cases) {
        signal.SetMemberPath(c.path);
        EXPECT_EQ(GetSignalMemberTypeName(signal), c.typeName) << c.path;
    }

    pStringHolder text(5);
    EXPECT_EQ(GetSignalDescription(signal), "");
    GetSignalDescriptionText(signal, text.Get());
    EXPECT_EQ(StringLength(text.Get()), 0);
    SuperStr description = nullptr;
    CStringToSuperString(CString("first line\r\nsecond"), &description);
    signal.SetDescription(description);
    EXPECT_EQ(GetSignalDescription(signal), "first line\r\nsecond");
    GetSignalDescriptionText(signal, text.Get());
    EXPECT_EQ(std::string(StringTextPtr(text.Get()), StringLength(text.Get())), "first")
        << "cut at the maximum";
}

TEST(InstanceTexts, PicturesOfControlModulesAndTheReportedType) {
    auto valve = Make<ReusableModType>("Valve");
    auto other = Make<ReusableModType>("Other");
    auto block = Make<FBType>("Block");
    int picture = 0;
    valve->SetPicture(&picture);
    auto instance = Make<CMInst>("V1");
    instance->SetType(valve.get());
    EXPECT_EQ(GetCMPicture(valve.get()), &picture);
    EXPECT_EQ(GetCMPicture(instance.get()), &picture);
    EXPECT_EQ(GetCMPicture(block.get()), nullptr);
    EXPECT_EQ(GetCMPicture(static_cast<const ObjType*>(nullptr)), nullptr);
    auto untyped = Make<FBInst>("F");
    EXPECT_EQ(GetCMPicture(untyped.get()), nullptr);

    SetReportedObjectType(valve.get());
    EXPECT_TRUE(IsOfReportedType(instance.get()));
    SetReportedObjectType(other.get());
    EXPECT_FALSE(IsOfReportedType(instance.get()));
    untyped->SetType(block.get());
    SetReportedObjectType(block.get()); // only control-module types are reported
    EXPECT_FALSE(IsOfReportedType(untyped.get()));
    SetReportedObjectType(nullptr);
    EXPECT_FALSE(IsOfReportedType(instance.get()));
    instance->SetType(nullptr);
    untyped->SetType(nullptr);
    valve->SetPicture(nullptr);
}

TEST(InstanceTexts, ResultTypeSILAndDeclarationTime) {
    system_test::TestConfigFile config;
    config.AddSection("SIMPLENAMES", kTestSimpleNamesSection);
    LoadSimpleNames();
    auto function = Make<FuncType>("Add");
    function->SetResultTypeCode(5);
    EXPECT_EQ(GetResultTypeText(*function), "dint");
    auto block = Make<FBType>("Block");
    EXPECT_EQ(GetResultTypeText(*block), "");

    auto instance = Make<FBInst>("F");
    EXPECT_EQ(GetSILLevelText(*instance), "");
    block->SetSILLevel(kSIL3);
    instance->SetType(block.get());
    EXPECT_EQ(GetSILLevelText(*instance), "SIL3");
    instance->SetType(nullptr);

    block->GetDeclarationStamp().m_ChangeTime = {1, 3661001}; // day 0 is 1979-12-31
    pStringHolder text(40);
    GetDeclarationTimeText(*block, text.Get());
    EXPECT_EQ(std::string(StringTextPtr(text.Get()), StringLength(text.Get())), "1980-01-01-01:01:01.001");
    SetConfigFileReader(nullptr);
    LoadSimpleNames();
}

} // namespace

namespace {

TEST(InstanceTexts, GeneratedVariablesShowWhatTheyStandFor) {
    auto name = [](const ObjInst& variable) {
        pStringHolder text(140);
        variable.GetNameString(text.Get());
        return std::string(StringTextPtr(text.Get()), StringLength(text.Get()));
    };
    auto def = Make<DefGenVar>("");
    def->SetInstanceIdent(Id("Pump1"));
    def->SetParameterIdent(Id("Speed"));
    auto graph = Make<GraphGenVar>("");
    for (int i = 0; i < 4; ++i)
        graph->SetEndIdent(i, Id(std::string(1, static_cast<char>('a' + i)).c_str()));
    auto literal = Make<LitGenVar>("");
    literal->SetValueText("16#FF");
    auto constant = Make<ProjGenVar>("Limit");
    struct Case {
        const ObjInst* variable;
        const char* ident;
        const char* display;
    } cases[] = {
        {def.get(), "<Default>", "<Pump1.Speed>"},
        {graph.get(), "<GraphConn>", "<a.b-c.d>"},
        {literal.get(), "<Literal>", "<16#FF>"},
        {constant.get(), "<ProjectConst>", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.variable->GetName(), c.ident);
        EXPECT_EQ(name(*c.variable), c.display) << c.ident;
    }
    SetProjectConstantNameLookup([](const ProjGenVar&) { return CString("Plant.Limits.High"); });
    EXPECT_EQ(name(*constant), "Plant.Limits.High");
    SetProjectConstantNameLookup(nullptr);
}

} // namespace
