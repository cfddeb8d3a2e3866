#include "source/DataLayer/AppObjects/POU/Types/member_lookups.h"

#include "source/DataLayer/AppObjects/POU/Base/model_state.h"
#include "source/DataLayer/AppObjects/POU/CodeBlocks/code_block.h"
#include "source/DataLayer/AppObjects/POU/CompilerData/inst_compiler_data.h"
#include "source/DataLayer/AppObjects/POU/CompilerData/type_compiler_data.h"
#include "source/DataLayer/AppObjects/POU/Instances/components.h"
#include "source/DataLayer/AppObjects/POU/Instances/parameter.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/variable.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/diagram_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/Types/data_type.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"
#include "source/DataLayer/AppObjects/POU/pou_test_support.h"

#include <gtest/gtest.h>

using pou_test::Id;
using pou_test::Make;

namespace {

void Place(ObjInst* instance, int32_t offset) {
    static_cast<DataInstCompilerData*>(instance->GetCompilerData())->placement = offset;
}

TEST(MemberLookups, DataMembersByOffset) {
    auto word = Make<SimpleType>("dint");
    word->GetCompilerData()->instanceSize = 1;
    auto pair = Make<SimpleType>("time");
    pair->GetCompilerData()->instanceSize = 2;
    auto type = Make<FBType>("F");
    auto* a = new UserDefVar(Id("a"));
    auto* b = new UserDefVar(Id("b"));
    auto* p = new Parameter(Id("p"));
    for (auto [instance, t, offset] : {std::tuple<DataInst*, ObjType*, int32_t>{a, word.get(), 0},
                                       {b, pair.get(), 1},
                                       {p, word.get(), 5}}) {
        instance->SetType(t);
        Place(instance, offset);
    }
    type->AppendVariable(a);
    type->AppendVariable(b);
    type->AppendParameter(p);
    EXPECT_EQ(FindDataMemberAtOffset(type.get(), 0), a);
    EXPECT_EQ(FindDataMemberAtOffset(type.get(), 2), b);
    EXPECT_EQ(FindDataMemberAtOffset(type.get(), 5), p);
    EXPECT_EQ(FindDataMemberAtOffset(type.get(), 4), nullptr);
    bool ok = false;
    EXPECT_EQ(GetMemberPathOffset(type.get(), "b", &ok), 1);
    EXPECT_TRUE(ok);
    EXPECT_EQ(GetMemberPathOffset(type.get(), "", &ok), 0);
    EXPECT_TRUE(ok) << "an empty list of names";
    EXPECT_EQ(GetMemberPathOffset(type.get(), "b.x", &ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(GetMemberPathOffset(type.get(), "1bad", &ok), 0);
    EXPECT_FALSE(ok);
    for (DataInst* instance :
         {static_cast<DataInst*>(a), static_cast<DataInst*>(b), static_cast<DataInst*>(p)})
        instance->SetType(nullptr);
}

TEST(MemberLookups, BoundTypesOfControlModulesMatchOneForOne) {
    auto motor = Make<ReusableModType>("Motor");
    auto valve = Make<ReusableModType>("Valve");
    auto holder = Make<ReusableModType>("H");
    auto* m1 = new CMInst(Id("m1"));
    m1->SetType(motor.get());
    auto* m2 = new CMInst(Id("m2"));
    m2->SetType(motor.get());
    holder->AppendCMInst(m1);
    holder->AppendCMInst(m2);
    auto other = Make<CMInst>("x");
    other->SetType(motor.get());
    auto third = Make<CMInst>("y");
    third->SetType(valve.get());
    auto unbound = Make<CMInst>("z");
    std::vector<GUID> onlyInType;
    std::vector<GUID> onlyInList;
    DiffBoundTypeGUIDs(holder.get(), {other.get(), third.get(), unbound.get()}, onlyInType, onlyInList);
    EXPECT_EQ(onlyInType, std::vector<GUID>{motor->GUIDRef()});
    EXPECT_EQ(onlyInList, std::vector<GUID>{valve->GUIDRef()});
    for (ObjInst* i : {static_cast<ObjInst*>(m1), static_cast<ObjInst*>(m2),
                       static_cast<ObjInst*>(other.get()), static_cast<ObjInst*>(third.get())})
        i->SetType(nullptr);
}

TEST(MemberLookups, InstancesByIdentityAndByName) {
    auto inner = Make<FBType>("Inner");
    auto* deep = new FBInst(Id("Deep"));
    inner->AppendFBInst(deep);
    auto outer = Make<FBType>("Outer");
    auto* mid = new FBInst(Id("Mid"));
    mid->SetType(inner.get());
    outer->AppendFBInst(mid);
    int32_t length = 0;
    EXPECT_EQ(FindInstanceByIdentity(outer.get(), Id("deep"), &length), deep);
    EXPECT_EQ(length, 7);
    EXPECT_EQ(FindInstanceByIdentity(outer.get(), Id("none"), &length), nullptr);
    EXPECT_EQ(FindModuleOrFBInstance("mid", outer.get()), mid);
    auto* parameter = new Parameter(Id("In1"));
    inner->AppendParameter(parameter);
    Parameter* found = nullptr;
    ObjType* foundType = nullptr;
    FindInstanceTypeParameter("in1", mid, &found, &foundType);
    EXPECT_EQ(found, parameter);
    FindInstanceTypeParameter("in2", mid, &found, &foundType);
    EXPECT_EQ(found, nullptr);
    mid->SetType(nullptr);
}

TEST(MemberLookups, MembersOfOneKindByIdentifierAndByText) {
    auto root = Make<RootModType>("App");
    auto* valve = new CMInst(Id("Valve"));
    auto* timer = new FBInst(Id("Timer"));
    auto* plan = new DiagramInst(Id("Plan"));
    auto* level = new UserDefVar(Id("Level"));
    auto* quoted = new CMInst(Id("'Tank A'"));
    root->AppendCMInst(valve);
    root->AppendCMInst(quoted);
    root->AppendFBInst(timer);
    root->AppendDiagramInst(plan);
    root->AppendGlobalVariable(level);
    const std::string longName(40, 'v');
    struct Case {
        const char* text;
        ObjInst* subModule;
        ObjInst* fbInstance;
        ObjInst* diagram;
        ObjInst* global;
    } cases[] = {
        {"valve", valve, nullptr, nullptr, nullptr},
        {"TIMER", nullptr, timer, nullptr, nullptr},
        {"plan", nullptr, nullptr, plan, nullptr},
        {"Level", nullptr, nullptr, nullptr, level},
        {"'Tank A'", quoted, nullptr, nullptr, nullptr},
        {"Valv", nullptr, nullptr, nullptr, nullptr},
        // Cut to 32 characters it would be another name; a text that long names nothing.
        {longName.c_str(), nullptr, nullptr, nullptr, nullptr},
        {"", nullptr, nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(root->FindSubModuleByText(c.text), c.subModule);
        EXPECT_EQ(FindFBInstanceByText(root.get(), c.text), c.fbInstance);
        EXPECT_EQ(FindDiagramInstanceByText(root.get(), c.text), c.diagram);
        EXPECT_EQ(FindGlobalVariableByText(root.get(), c.text), c.global);
    }
    EXPECT_EQ(root->FindSubModule(Id("VALVE")), valve);
    EXPECT_EQ(FindFBInstance(root.get(), Id("timer")), timer);
    // Kinds a type does not hold, and no type at all, find nothing rather than failing.
    auto data = Make<SimpleType>("dint");
    EXPECT_EQ(FindFBInstance(data.get(), Id("Timer")), nullptr);
    EXPECT_EQ(FindGlobalVariable(nullptr, Id("Level")), nullptr);
    auto module = Make<ReusableModType>("Pump");
    EXPECT_EQ(FindDiagramInstance(module.get(), Id("Plan")), nullptr);
    EXPECT_EQ(FindGlobalVariableByText(module.get(), "Level"), nullptr);
}

TEST(MemberLookups, FurtherMembersOfAnInstanceCompareQuotedNamesExactly) {
    auto holder = Make<FBInst>("Holder");
    FBInst& instance = *holder;
    auto* plain = new UserDefVar(Id("Speed"));
    auto* quoted = new UserDefVar(Id("'Max Speed'"));
    instance.AppendInstMember(plain);
    instance.AppendInstMember(quoted);
    struct Case {
        const char* name;
        ObjInst* found;
    } cases[] = {
        {"speed", plain},
        {"SPEED", plain},
        {"'Max Speed'", quoted},
        {"'max speed'", nullptr},
        {"Spee", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(instance.FindInListByName(Id(c.name)), c.found) << c.name;
    EXPECT_EQ(instance.FindInListByName(nullptr), nullptr);
    auto empty = Make<ProgInst>("P");
    EXPECT_EQ(empty->FindInListByName(Id("Speed")), nullptr);
}

TEST(MemberLookups, AngleBracketNamesFindGeneratedVariablesByDisplayName) {
    auto type = Make<FBType>("F");
    auto* def = new DefGenVar(Id(""));
    def->SetInstanceIdent(Id("Pump1"));
    def->SetParameterIdent(Id("Speed"));
    auto* literal = new LitGenVar(Id(""));
    literal->SetValueText("16#FF");
    type->AppendSysGenVar(def);
    type->AppendSysGenVar(literal);
    type->AppendVariable(new UserDefVar(Id("x")));
    int32_t kind = 0;
    struct Case {
        const char* name;
        ObjInst* found;
    } cases[] = {
        {"<pump1.speed>", def},
        {"<16#ff>", literal},
        {"<Pump1.Speed", nullptr},
        {"<Default>", nullptr}, // the identifier is not what is shown
        {"<", nullptr},
    };
    for (const Case& c : cases) {
        kind = 0;
        EXPECT_EQ(type->FindMemberEx(c.name, &kind), c.found) << c.name;
        EXPECT_EQ(kind, c.found != nullptr ? 10 : 0) << c.name;
    }
    // A display name longer than any identifier is still found, and one that only starts like a
    // longer one is not.
    const std::string text(200, '7');
    literal->SetValueText(text.c_str());
    EXPECT_EQ(type->FindMemberEx(("<" + text + ">").c_str(), &kind), literal);
    EXPECT_EQ(type->FindMemberEx(("<" + text.substr(0, 150)).c_str(), &kind), nullptr);
    EXPECT_EQ(type->FindMemberEx("x", &kind)->GetName(), "x");
    EXPECT_EQ(kind, 8);
}

TEST(MemberLookups, FlagsOfHardwareIOTypesAggregate) {
    auto io = Make<StructType>("BoolIO");
    io->SetTypeId(200007);
    auto* value = new StructComponent(Id("Value"));
    value->SetAttributes(0x008);
    io->AppendComponent(value);
    auto variable = Make<UserDefVar>("v");
    variable->SetType(io.get());
    EXPECT_EQ(GetFlags(variable.get()), kAttrIO);
    variable->SetAttributes(kAttrConstant);
    EXPECT_EQ(GetAggregatedFlags(variable.get()), kAttrConstant | kAttrIO | 0x008);
    variable->SetType(nullptr);
}

TEST(MemberLookups, ActiveCodeBlockByName) {
    auto owner = Make<FBType>("FB1");
    auto* main = new StructuredTextType(Id("Main"), nullptr);
    owner->AppendCodeBlock(main);
    EXPECT_EQ(FindActiveCodeBlock(Id("main")), nullptr) << "no active type";
    SetActiveObject(owner.get());
    EXPECT_EQ(FindActiveCodeBlock(Id("MAIN")), main);
    EXPECT_EQ(FindActiveCodeBlock(Id("Other")), nullptr);
    SetActiveObject(nullptr);
}

} // namespace
