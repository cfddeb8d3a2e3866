#include "source/DataLayer/AppObjects/POU/Instances/communication_variable.h"
#include "source/DataLayer/AppObjects/POU/Instances/components.h"
#include "source/DataLayer/AppObjects/POU/Instances/parameter.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/signal.h"
#include "source/DataLayer/AppObjects/POU/Instances/variable.h"

#include "runtime/base/super_str.h"
#include "source/DataLayer/AppObjects/POU/Base/model_state.h"
#include "source/DataLayer/AppObjects/POU/CompilerData/inst_compiler_data.h"
#include "source/DataLayer/AppObjects/POU/CompilerData/type_compiler_data.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/prog_type.h"
#include "source/DataLayer/AppObjects/POU/Types/data_type.h"
#include "source/DataLayer/AppObjects/POU/pou_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <unistd.h>

using pou_test::Id;
using pou_test::Make;
using pou_test::Ptr;

namespace {

struct InstanceRow {
    const char* label;
    std::function<ObjInst*()> make;
    uint32_t elemType;
    int32_t idClass;
    bool pou, fb, prog, mod, cm, diagram, data, variable, sysGen, parameter, component;
};

TEST(Instances, KindTestsElementTypesAndIdClasses) {
    const InstanceRow rows[] = {
        {"FBInst", [] { return new FBInst(Id("x")); }, vFBInst, 3, true, true, false, false, false, false,
         false, false, false, false, false},
        {"ProgInst", [] { return new ProgInst(Id("x")); }, vProgInst, 4, true, false, true, false, false,
         false, false, false, false, false, false},
        {"CMInst", [] { return new CMInst(Id("x")); }, vCMInst, 1, true, false, false, true, true, false,
         false, false, false, false, false},
        {"DiagramInst", [] { return new DiagramInst(Id("x")); }, vDiagramInst, 2, true, false, false, true,
         false, true, false, false, false, false, false},
        {"UserDefVar", [] { return new UserDefVar(Id("x")); }, vUserDefVar, 0, false, false, false, false,
         false, false, true, true, false, false, false},
        {"CompGenVar", [] { return new CompGenVar(Id("x")); }, vCompGenVar, 0, false, false, false, false,
         false, false, true, true, true, false, false},
        {"FDCompGenVar", [] { return new FDCompGenVar("a long function diagram name"); }, vSysGenVar, 0,
         false, false, false, false, false, false, true, true, true, false, false},
        {"ProjGenVar", [] { return new ProjGenVar(Id("x")); }, vProjGenVar, 0, false, false, false, false,
         false, false, true, true, true, false, false},
        {"Parameter", [] { return new Parameter(Id("x")); }, vParameter, 0, false, false, false, false, false,
         false, true, false, false, true, false},
        {"CommunicationVariable", [] { return new CommunicationVariable(Id("x")); }, vCommunicationVariable,
         0, false, false, false, false, false, false, true, false, false, false, false},
        {"StructComponent", [] { return new StructComponent(Id("x")); }, vStructComponent, 0, false, false,
         false, false, false, false, true, false, false, false, true},
        {"ArrayComponent", [] { return new ArrayComponent(Id("x")); }, vArrayComponent, 0, false, false,
         false, false, false, false, true, false, false, false, false},
    };
    for (const InstanceRow& row : rows) {
        SCOPED_TRACE(row.label);
        Ptr<ObjInst> inst(row.make());
        EXPECT_EQ(ElemType(inst.get()), row.elemType);
        EXPECT_EQ(inst->GetIdClass(), row.idClass);
        EXPECT_EQ(inst->IsPOUInst(), row.pou);
        EXPECT_EQ(inst->IsFBInst(), row.fb);
        EXPECT_EQ(inst->IsProgInst(), row.prog);
        EXPECT_EQ(inst->IsModInst(), row.mod);
        EXPECT_EQ(inst->IsCMInst(), row.cm);
        EXPECT_EQ(inst->IsDiagramInst(), row.diagram);
        EXPECT_EQ(inst->IsDataInst(), row.data);
        EXPECT_EQ(inst->IsVariable(), row.variable);
        EXPECT_EQ(inst->IsSysGenVar(), row.sysGen);
        EXPECT_EQ(inst->IsParameter(), row.parameter);
        EXPECT_EQ(inst->IsStructComponent(), row.component);
        EXPECT_FALSE(inst->IsExternalVar());
        EXPECT_FALSE(inst->IsAliasComponent());
        EXPECT_EQ(inst->GetAccessLevel(), kAccessReadOnly);
        EXPECT_EQ(inst->GetForceLevel(), kForceNone);
    }
}

TEST(Instances, StringLengthDefaultsToForty) {
    Ptr<UserDefVar> v(new UserDefVar(Id("s")));
    EXPECT_EQ(v->GetStringLength(), 40);
    EXPECT_FALSE(v->HasStringLength());
    v->SetStringLength(0);
    EXPECT_TRUE(v->HasStringLength());
    EXPECT_EQ(v->GetStringLength(), 0);
    Ptr<FBInst> fb(new FBInst(Id("f")));
    EXPECT_EQ(fb->GetStringLength(), 40);
}

TEST(Instances, NewParameterIsAModuleInOutWithTheIOBit) {
    Ptr<Parameter> p(new Parameter(Id("p")));
    EXPECT_EQ(p->GetDirection(), kParInOut);
    EXPECT_EQ(p->GetPassing(), kPassModuleKind);
    EXPECT_NE(p->GetAttributes() & kAttrIO, 0u);
    EXPECT_TRUE(p->IsModuleInOut());
    EXPECT_FALSE(p->IsValueKind());
}

TEST(Instances, DirectionTextsFollowDirectionPassingAndVariant) {
    const struct {
        int32_t direction, passing;
        bool variant;
        const char* text;
    } cases[] = {
        {kParInOut, kPassModuleKind, true, "unspecified"},
        {kParInOut, kPassModuleKind, false, "in_out"},
        {kParInOut, kPassByReference, false, "in_out"},
        {kParInOut, kPassValueKind, false, ""},
        {kParIn, kPassValueKind, false, "in"},
        {kParIn, kPassModuleKind, false, "in"},
        {kParOut, kPassByReference, false, "out"},
        {kParOut, kPassModuleKind, true, "out"},
        {kParNone, kPassModuleKind, false, ""},
    };
    Ptr<Parameter> p(new Parameter(Id("p")));
    for (const auto& c : cases) {
        p->SetDirection(c.direction);
        p->SetPassing(c.passing);
        p->SetVariant(c.variant);
        EXPECT_EQ(p->GetDirectionString(), c.text) << c.direction << "/" << c.passing << "/" << c.variant;
    }
    p->SetDirection(kParNone);
    EXPECT_TRUE(p->IsPlainModuleVariable());
    Ptr<UserDefVar> v(new UserDefVar(Id("v")));
    EXPECT_EQ(v->GetDirectionString(), "");
    Ptr<CommunicationVariable> c(new CommunicationVariable(Id("c")));
    EXPECT_EQ(c->GetDirectionString(), "in");
    c->SetDirection(1);
    EXPECT_EQ(c->GetDirectionString(), "out");
    c->SetDirection(5);
    EXPECT_EQ(c->GetDirectionString(), "");
}

TEST(Instances, DeletingTheLastInstanceOfASingleTypeDeletesTheType) {
    const uint32_t population = GetTypePopulation();
    auto* single = new SingleProgType(Id("x"));
    auto* program = new ProgInst(Id("P"));
    program->SetSingleType(single);
    EXPECT_EQ(single->GetName(), "P");
    delete program;
    EXPECT_EQ(GetTypePopulation(), population + 2); // made and destroyed

    Ptr<FBType> reusable(new FBType(Id("R")));
    auto* a = new FBInst(Id("a"));
    Ptr<FBInst> b(new FBInst(Id("b")));
    a->SetType(reusable.get());
    b->SetType(reusable.get());
    EXPECT_EQ(reusable->GetInstanceCount(), 2);
    delete a;
    EXPECT_EQ(reusable->GetInstanceCount(), 1);
    EXPECT_EQ(reusable->FirstInstance(), b.get());
    EXPECT_EQ(b->PrevInChain(), nullptr);
}

TEST(Instances, AReusableTypeBoundDirectlyIsNeverDeletedWithItsInstance) {
    Ptr<FBType> reusable(new FBType(Id("R")));
    auto* a = new FBInst(Id("a"));
    a->SetSingleType(reusable.get());
    Ptr<ObjInst> copy(a->Clone());
    EXPECT_EQ(copy->GetSingleType(), nullptr);
    delete a;
    EXPECT_EQ(reusable->GetInstanceCount(), 0);
    EXPECT_EQ(reusable->GetName(), "R");
}

TEST(Instances, ClonedProgramInstanceIsUnboundWithZeroIdentity) {
    Ptr<FBType> holder(new FBType(Id("H")));
    Ptr<ReusableProgType> type(new ReusableProgType(Id("T")));
    auto* program = new ProgInst(Id("P"));
    holder->AppendFBInst(program);
    program->SetType(type.get());
    program->SetTypeNameIdent(Id("T"));
    program->SetWithTask(Id("Ctrl"), Id("Fast"));
    program->SetInstFlag(2, 1);
    EXPECT_FALSE(GuidIsNull(program->GetInstGUID()));

    Ptr<ProgInst> clone(static_cast<ProgInst*>(program->Clone()));
    EXPECT_EQ(ElemType(clone.get()), vProgInst);
    EXPECT_TRUE(GuidIsNull(clone->GetInstGUID()));
    EXPECT_EQ(clone->GetType(), nullptr);
    EXPECT_EQ(clone->GetHoldingType(), nullptr);
    EXPECT_EQ(clone->GetName(), "P");
    EXPECT_TRUE(IdentsEqual(clone->GetTypeNameIdent(), Id("T"), true));
    ASSERT_NE(clone->GetTaskName(), nullptr);
    EXPECT_NE(clone->GetTaskName(), program->GetTaskName());
    EXPECT_TRUE(IdentsEqual(clone->GetTaskName(), Id("Fast"), true));
    EXPECT_TRUE(IdentsEqual(clone->GetTaskQualifier(), Id("Ctrl"), true));
    EXPECT_EQ(clone->GetInstFlag(2), 1);
    EXPECT_EQ(type->GetInstanceCount(), 1);
}

TEST(Instances, CloneOfAModuleInstanceOwnsACloneOfItsSingleType) {
    auto* single = new SingleModType(Id("x"));
    Ptr<CMInst> instance(new CMInst(Id("M")));
    instance->SetSingleType(single);
    single->AppendVariable(new UserDefVar(Id("v")));
    Ptr<CMInst> clone(static_cast<CMInst*>(instance->Clone()));
    ASSERT_NE(clone->GetSingleType(), nullptr);
    EXPECT_NE(clone->GetSingleType(), single);
    EXPECT_EQ(static_cast<SingleModType*>(clone->GetSingleType())->CountVariables(), 1);
    // The copy is its own single type's instance, so that the type can be found when either goes.
    EXPECT_EQ(clone->GetType(), clone->GetSingleType());
    EXPECT_EQ(clone->GetSingleType()->GetName(), "M");
}

TEST(Instances, CommunicationVariableTakesTheIOBitFromAnIOType) {
    Ptr<SimpleType> io(new SimpleType(Id("BoolIO")));
    io->SetTypeId(200000);
    Ptr<SimpleType> plain(new SimpleType(Id("bool")));
    plain->SetTypeId(100000);

    Ptr<CommunicationVariable> c(new CommunicationVariable(Id("c")));
    EXPECT_EQ(c->GetAttributes(), kAttrCommunication);
    c->SetType(plain.get());
    EXPECT_EQ(c->GetAttributes(), kAttrCommunication);
    c->SetType(io.get());
    EXPECT_EQ(c->GetAttributes(), kAttrCommunication | kAttrIO);

    Ptr<CommunicationVariable> preset(new CommunicationVariable(Id("d")));
    preset->SetAttributes(kAttrCommunication | kAttrIO | kAttrReverse);
    preset->SetType(io.get());
    EXPECT_EQ(preset->GetAttributes(), kAttrCommunication | kAttrIO | kAttrReverse);

    Ptr<ProjGenVar> constant(new ProjGenVar(Id("k")));
    EXPECT_EQ(constant->GetAttributes(), kAttrConstant);
    EXPECT_FALSE(constant->NeedsStorage());
    constant->SetUsed(true);
    EXPECT_TRUE(constant->NeedsStorage());
    constant->SetType(io.get());
    EXPECT_EQ(constant->GetAttributes(), kAttrConstant | kAttrIO);
}

TEST(Instances, BindingCopiesTheTypesModuleFlagWhileAsked) {
    Ptr<ReusableModType> type(new ReusableModType(Id("T")));
    type->SetPOUFlags(0x1); // bit 1 clear
    Ptr<CMInst> instance(new CMInst(Id("i")));
    EXPECT_EQ(instance->GetInstFlag(0), 1);
    instance->SetType(type.get()); // second flag clear: nothing copied
    EXPECT_EQ(instance->GetInstFlag(0), 1);
    instance->SetType(nullptr);
    instance->SetInstFlag(1, 1);
    instance->SetType(type.get());
    EXPECT_EQ(instance->GetInstFlag(0), 0);
    EXPECT_EQ(instance->GetInstFlag(1), 0);
}

TEST(Instances, DataSizeRules) {
    Ptr<SimpleType> dint(new SimpleType(Id("dint")));
    dint->GetCompilerData()->instanceSize = 1;
    Ptr<SimpleType> any(new SimpleType(Id("AnyType")));
    any->SetTypeCode(20);
    any->GetCompilerData()->instanceSize = 2;

    Ptr<UserDefVar> v(new UserDefVar(Id("v")));
    EXPECT_EQ(v->GetDataSize(), 0);
    v->SetType(dint.get());
    EXPECT_EQ(v->GetDataSize(), 1);
    v->SetAttributes(kAttrDoubleSize);
    EXPECT_EQ(v->GetDataSize(), 2);

    Ptr<CommunicationVariable> c(new CommunicationVariable(Id("c")));
    c->SetType(dint.get());
    EXPECT_EQ(c->GetDataSize(), 4);

    const struct {
        int32_t passing;
        ObjType* type;
        int32_t words;
    } parameters[] = {{kPassValueKind, dint.get(), 1},  {kPassModuleKind, dint.get(), 2},
                      {kPassModuleKind, any.get(), 4},  {kPassByReference, dint.get(), 1},
                      {kPassByReference, any.get(), 3}, {7, dint.get(), 0}};
    Ptr<Parameter> p(new Parameter(Id("p")));
    for (const auto& c2 : parameters) {
        p->SetPassing(c2.passing);
        p->SetType(c2.type);
        EXPECT_EQ(p->GetDataSize(), c2.words) << c2.passing;
    }
}

TEST(Instances, ResetAllocationMarksThePlaceUnallocated) {
    Ptr<UserDefVar> v(new UserDefVar(Id("v")));
    auto* data = static_cast<DataInstCompilerData*>(v->GetCompilerData());
    data->placement = 12;
    v->ResetAllocation();
    EXPECT_EQ(data->placement, -1);
    Ptr<FBInst> fb(new FBInst(Id("f")));
    auto* pouData = static_cast<POUInstCompilerData*>(fb->GetCompilerData());
    pouData->placement = 3;
    fb->ResetAllocation();
    EXPECT_EQ(static_cast<uint32_t>(pouData->placement) & 0xFFFF, 0xFFFFu);
}

TEST(Instances, DataCopiesOwnTheirValuesAndTexts) {
    Ptr<UserDefVar> v(new UserDefVar(Id("v")));
    pString s = __CreateString(0, "hello");
    TaggedValue value{kValString, {}};
    value.Value.s = s;
    v->SetInitialValue(value);
    DeleteString(&s);
    v->SetValueText("'hello'");
    v->SetReadPermission("op");
    v->SetAuthenticationLevel(kAuthDouble);
    void* description = nullptr;
    CStringToSuperString("line", &description);
    v->SetDescription(description);

    Ptr<UserDefVar> copy(static_cast<UserDefVar*>(v->Clone()));
    ASSERT_EQ(copy->GetInitialValue().ValType, kValString);
    EXPECT_NE(copy->GetInitialValue().Value.s, v->GetInitialValue().Value.s);
    EXPECT_STREQ(StringTextPtr(copy->GetInitialValue().Value.s), "hello");
    EXPECT_STREQ(StringTextPtr(copy->GetValueText()), "'hello'");
    EXPECT_EQ(copy->GetReadPermission(), "op");
    EXPECT_EQ(copy->GetAuthenticationLevel(), kAuthDouble);
    EXPECT_NE(copy->GetDescription(), v->GetDescription());
    EXPECT_EQ(copy->GetVariableKind(), kVarUserDefined);

    Ptr<Signal> signal(new Signal());
    signal->SetName("S1");
    signal->SetMemberPath("a.b");
    signal->SetValue(7);
    Ptr<FBType> holder(new FBType(Id("H")));
    signal->SetHoldingType(holder.get());
    Ptr<Signal> signalCopy(signal->Clone());
    EXPECT_EQ(signalCopy->GetName(), "S1");
    EXPECT_EQ(signalCopy->GetMemberPath(), "a.b");
    EXPECT_EQ(signalCopy->GetValue(), 7);
    EXPECT_EQ(signalCopy->GetText(), "auto");
    EXPECT_EQ(signalCopy->GetHoldingType(), nullptr);
}

TEST(InstancesDeathTest, SystemGeneratedVariablesRefuseToBeCopied) {
    EXPECT_DEATH(
        {
            std::fflush(stdout);
            dup2(2, 1); // the session log goes where the death assertion looks
            ObjInst* v = new CompGenVar(Id("tmp"));
            CopyHeapObject(v);
        },
        "Should not be copied");
}

} // namespace
