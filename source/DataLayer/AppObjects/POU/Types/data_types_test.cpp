#include "source/DataLayer/AppObjects/POU/Types/array_type.h"
#include "source/DataLayer/AppObjects/POU/Types/data_type.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"

#include "runtime/base/list.h"
#include "source/DataLayer/AppObjects/POU/Base/model_state.h"
#include "source/DataLayer/AppObjects/POU/Base/placeholder_table.h"
#include "source/DataLayer/AppObjects/POU/CompilerData/type_compiler_data.h"
#include "source/DataLayer/AppObjects/POU/Instances/components.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/variable.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/pou_test_support.h"

#include <gtest/gtest.h>

#include <memory>

using pou_test::FakeUnit;
using pou_test::FakeUnitServices;
using pou_test::Id;
using pou_test::Ptr;

namespace {

class TestMessage final : public MessageBase {
public:
    TestMessage(int32_t level, const char* text) : level_(level), text_(text) {}
    int32_t GetLevel() const override { return level_; }
    bool GetText(CString& text) const override {
        text = text_;
        return true;
    }
    MessageBase* Copy() const override { return new TestMessage(level_, text_); }

private:
    int32_t level_;
    CString text_;
};

StructComponent* AddComponentOfType(StructType* structure, const char* name, ObjType* type) {
    auto* component = new StructComponent(Id(name));
    structure->AppendComponent(component);
    component->SetType(type);
    return component;
}

class SymTableLimit {
public:
    explicit SymTableLimit(int32_t value) : value_(value) { SetSymTableMinLimitSource(&value_); }
    ~SymTableLimit() { SetSymTableMinLimitSource(nullptr); }

private:
    int32_t value_;
};

TEST(DataTypes, NewTypeHasItsIdentityStampsAndCountsInThePopulation) {
    const uint32_t population = GetTypePopulation();
    Ptr<StructType> a(new StructType(Id("Motor")));
    Ptr<StructType> b(new StructType(Id("Motor")));
    EXPECT_EQ(GetTypePopulation(), population + 2);
    EXPECT_EQ(ElemType(a.get()), vStructType);
    EXPECT_EQ(a->GetName(), "Motor");
    GUID ga, gb;
    a->GetGUID(ga);
    b->GetGUID(gb);
    EXPECT_FALSE(GuidIsNull(ga));
    EXPECT_NE(GuidToString(ga), GuidToString(gb));
    EXPECT_TRUE(a->GetDeclarationStamp().IsValid());
    EXPECT_TRUE(a->GetInterfaceStamp().IsValid());
    EXPECT_EQ(a->GetDeclarationStamp().ModelVersion(), static_cast<int32_t>(GetTypeChangeCount()));
    EXPECT_EQ(a->GetProductMask(), -1);
    EXPECT_TRUE(a->IsVisible());
    EXPECT_TRUE(a->GetShown());
    EXPECT_EQ(a->GetSILLevel(), kSILNone);
    b.reset();
    EXPECT_EQ(GetTypePopulation(), population + 3);
}

TEST(DataTypes, APendingRevisionIsCommittedBeforeANewTypeIsStamped) {
    const uint32_t count = GetTypeChangeCount();
    SetPendingRevision();
    Ptr<SimpleType> type(new SimpleType(Id("T")));
    EXPECT_EQ(GetTypeChangeCount(), count + 1);
    EXPECT_FALSE(IsRevisionPending());
    EXPECT_EQ(type->GetDeclarationStamp().ModelVersion(), static_cast<int32_t>(count + 1));
}

TEST(DataTypes, KindTestsAndAbbreviations) {
    Ptr<SimpleType> simple(new SimpleType(Id("S")));
    Ptr<StructType> structure(new StructType(Id("R")));
    Ptr<ArrayType> array(new ArrayType(Id("A")));
    for (ObjType* type : {static_cast<ObjType*>(simple.get()), static_cast<ObjType*>(structure.get()),
                          static_cast<ObjType*>(array.get())}) {
        EXPECT_TRUE(type->IsDataType());
        EXPECT_FALSE(type->IsPOUType());
        EXPECT_FALSE(type->IsAliasType());
        EXPECT_EQ(type->GetIdClass(), kIdClassData);
        EXPECT_STREQ(type->GetKindAbbreviation(), "dt");
        EXPECT_TRUE(type->IsReusable());
        EXPECT_FALSE(type->IsInstantiable());
    }
    EXPECT_TRUE(simple->IsSimpleType());
    EXPECT_FALSE(simple->IsStructType());
    EXPECT_TRUE(structure->IsStructType());
    EXPECT_TRUE(array->IsArrayType());
    EXPECT_EQ(ElemType(array.get()), vArrayType);
    EXPECT_EQ(ElemType(simple.get()), vSimpleType);
}

TEST(DataTypes, ElementaryCodesAndBuiltInIds) {
    Ptr<SimpleType> type(new SimpleType(Id("T")));
    const struct {
        int32_t code;
        bool elementary;
    } codes[] = {{0, false},  {1, true},  {8, true},  {9, false},
                 {14, false}, {15, true}, {16, true}, {17, false}};
    for (const auto& c : codes) {
        type->SetTypeCode(c.code);
        EXPECT_EQ(type->IsElementary(), c.elementary) << c.code;
    }
    for (int32_t id : {99999, 100000, 100016, 100017, 200000}) {
        type->SetTypeId(id);
        EXPECT_EQ(type->IsBuiltInType(), id >= 100000 && id <= 100016) << id;
        EXPECT_EQ(type->IsUserDefined(), !type->IsBuiltInType()) << id;
    }
}

TEST(DataTypes, EmptyStructureHasNoComponentsAndLosesItsIndex) {
    SymTableLimit limit(-1); // any count reaches it: an index is built
    Ptr<StructType> type(new StructType(Id("Empty")));
    EXPECT_EQ(type->FirstComponent(), nullptr);
    EXPECT_EQ(type->LastComponent(), nullptr);
    EXPECT_FALSE(type->IsNotSingletonStruct());
    type->BuildMemberIndex();
    EXPECT_TRUE(type->HasMemberIndex());
    SymTableLimit normal(12);
    type->BuildMemberIndex();
    EXPECT_FALSE(type->HasMemberIndex());
    Ptr<SimpleType> simple(new SimpleType(Id("S")));
    EXPECT_TRUE(simple->IsNotSingletonStruct());
}

TEST(DataTypes, MemberIndexIsBuiltFromTheConfiguredCount) {
    const struct {
        int32_t limit;
        int components;
        bool indexed;
    } cases[] = {{12, 11, false}, {12, 12, true}, {0, 40, false}, {3, 3, true}};
    for (const auto& c : cases) {
        SymTableLimit limit(c.limit);
        Ptr<StructType> type(new StructType(Id("Big")));
        for (int i = 0; i < c.components; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "Comp%d", i);
            AddComponentOfType(type.get(), name, nullptr);
        }
        type->BuildMemberIndex();
        EXPECT_EQ(type->HasMemberIndex(), c.indexed) << c.limit << " " << c.components;
        if (c.indexed) {
            int32_t kind = -1;
            ObjInst* found = type->FindMemberEx("COMP2", &kind);
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->GetName(), "Comp2");
            EXPECT_EQ(kind, 0);
        }
        EXPECT_EQ(type->FindMember(Id("comp1")), type->FindMemberByText("COMP1"));
        EXPECT_EQ(type->FindMemberEx("   ", nullptr), nullptr);
    }
}

TEST(DataTypes, CloneGetsANewIdentityButKeepsNameDescriptionLevelAndUnit) {
    FakeUnitServices services;
    FakeUnit unit;
    Ptr<StructType> source(new StructType(Id("Motor")));
    source->SetOwningUnit(unit.AsUnit());
    source->SetSILLevel(kSIL3);
    source->SetProductMask(5);
    source->SetTypeCode(0);
    source->SetStorageValue(1, 77);
    void* description = nullptr;
    CStringToSuperString("drives the belt", &description);
    source->SetDescription(description);
    source->GetMessages().Add(new TestMessage(3, "old"));
    source->GetCompilerData();
    auto* bound = new UserDefVar(Id("v"));
    bound->SetType(source.get());
    Ptr<UserDefVar> holdBound(bound);
    AddComponentOfType(source.get(), "a", nullptr);
    AddComponentOfType(source.get(), "b", nullptr);

    Ptr<StructType> clone(static_cast<StructType*>(source->Clone()));
    ASSERT_NE(clone.get(), nullptr);
    EXPECT_EQ(ElemType(clone.get()), vStructType);
    EXPECT_EQ(clone->GetName(), "Motor");
    EXPECT_EQ(clone->GetSILLevel(), kSIL3);
    EXPECT_EQ(clone->GetProductMask(), 5);
    EXPECT_EQ(clone->GetStorageValue(1), 77);
    EXPECT_EQ(clone->GetOwningUnit(), unit.AsUnit());
    EXPECT_NE(GuidToString(clone->GUIDRef()), GuidToString(source->GUIDRef()));
    EXPECT_EQ(clone->GetInstanceCount(), 0);
    EXPECT_EQ(clone->FirstInstance(), nullptr);
    EXPECT_TRUE(clone->GetMessages().IsEmpty());
    EXPECT_EQ(clone->PeekCompilerData(), nullptr);
    EXPECT_FALSE(InList(clone.get()));

    CString text;
    SuperStrToCString(clone->GetDescription(), text);
    EXPECT_EQ(text, "drives the belt");
    void* changed = nullptr;
    CStringToSuperString("something else", &changed);
    clone->SetDescription(changed);
    SuperStrToCString(source->GetDescription(), text);
    EXPECT_EQ(text, "drives the belt");

    ASSERT_EQ(clone->CountComponents(), 2);
    EXPECT_NE(clone->FirstComponent(), source->FirstComponent());
    EXPECT_EQ(clone->FirstComponent()->GetHoldingType(), clone.get());
    EXPECT_EQ(clone->LastComponent()->GetName(), "b");
}

TEST(DataTypes, ArrayCloneOwnsADistinctElementDescriptor) {
    Ptr<ArrayType> source(new ArrayType(Id("Arr")));
    ASSERT_NE(source->GetElementDescriptor(), nullptr);
    EXPECT_EQ(ElemType(source->GetElementDescriptor()), vArrayComponent);
    EXPECT_FALSE(source->GetLayoutFlag());
    source->SetArrayValue(0, 10);
    source->SetTypeCode(3);
    source->SetLayoutFlag(true);
    source->GetElementDescriptor()->SetTypeNameIdent(Id("dint"));

    Ptr<ArrayType> clone(static_cast<ArrayType*>(source->Clone()));
    ASSERT_NE(clone->GetElementDescriptor(), nullptr);
    EXPECT_NE(clone->GetElementDescriptor(), source->GetElementDescriptor());
    EXPECT_EQ(clone->GetElementDescriptor()->GetHoldingType(), clone.get());
    EXPECT_TRUE(IdentsEqual(clone->GetElementDescriptor()->GetTypeNameIdent(), Id("DINT"), false));
    EXPECT_EQ(clone->GetArrayValue(0), 10);
    EXPECT_EQ(clone->GetTypeCode(), 3);
    EXPECT_FALSE(clone->GetLayoutFlag());
}

TEST(DataTypes, UsesTypeEndsOnMutuallyContainingStructures) {
    Ptr<StructType> a(new StructType(Id("A")));
    Ptr<StructType> b(new StructType(Id("B")));
    Ptr<StructType> c(new StructType(Id("C")));
    AddComponentOfType(a.get(), "toB", b.get());
    AddComponentOfType(b.get(), "toA", a.get());
    EXPECT_TRUE(a->UsesType(b.get()));
    EXPECT_TRUE(a->UsesType(a.get()));
    EXPECT_TRUE(b->UsesType(a.get()));
    EXPECT_FALSE(a->UsesType(c.get()));
    EXPECT_FALSE(c->UsesType(a.get()));
}

TEST(DataTypes, DestroyingATypeUnbindsItsInstancesWithoutDeletingThem) {
    auto* type = new StructType(Id("Gone"));
    Ptr<UserDefVar> v1(new UserDefVar(Id("v1")));
    Ptr<UserDefVar> v2(new UserDefVar(Id("v2")));
    Ptr<UserDefVar> v3(new UserDefVar(Id("v3")));
    for (UserDefVar* v : {v1.get(), v2.get(), v3.get()})
        v->SetType(type);
    EXPECT_EQ(type->GetInstanceCount(), 3);
    EXPECT_EQ(type->FirstInstance(), v1.get());
    EXPECT_EQ(v2->NextInChain(), v3.get());
    delete type;
    for (UserDefVar* v : {v1.get(), v2.get(), v3.get()}) {
        EXPECT_EQ(v->GetType(), nullptr);
        EXPECT_EQ(v->NextInChain(), nullptr);
        EXPECT_EQ(v->PrevInChain(), nullptr);
    }
}

TEST(DataTypes, StorageNamesUseTheKindAbbreviation) {
    Ptr<StructType> motor(new StructType(Id("Motor")));
    EXPECT_EQ(motor->GetStorageName(), "Motor.dt");
    Ptr<SingleModType> single(new SingleModType(Id("ignored")));
    Ptr<CMInst> instance(new CMInst(Id("Pump")));
    instance->SetType(single.get());
    EXPECT_EQ(single->GetName(), "Pump");
    EXPECT_EQ(single->GetStorageName(), "SM_" + CString(GuidToString(single->GUIDRef()).c_str()) + ".smt");
    instance->SetType(nullptr);
}

TEST(DataTypes, AddComponentStoresTypeNameValueTextAndResolves) {
    FakeUnitServices services;
    Ptr<SimpleType> dint(new SimpleType(Id("dint")));
    services.dataTypes[std::string(Id("dint"), kIdentLength)] = dint.get();
    Ptr<SimpleType> undefined(new SimpleType(Id("<Undefined>")));
    SetPlaceholderTypes(kIdClassData, undefined.get(), nullptr);

    Ptr<StructType> type(new StructType(Id("Rec")));
    TaggedValue five{kValDInt, {}};
    five.Value.i = 5;
    StructComponent* a = type->AddComponent("a", "dint", five, true);
    EXPECT_EQ(a->GetHoldingType(), type.get());
    EXPECT_EQ(a->GetType(), dint.get());
    EXPECT_TRUE(IdentsEqual(a->GetTypeNameIdent(), Id("dint"), false));
    ASSERT_NE(a->GetValueText(), nullptr);
    EXPECT_STREQ(StringTextPtr(a->GetValueText()), "5");

    TaggedValue deflt{kValDefault, {}};
    deflt.Value.u = 0;
    StructComponent* b = type->AddComponent("b", "nosuch", deflt, true);
    EXPECT_STREQ(StringTextPtr(b->GetValueText()), "Default");
    EXPECT_EQ(b->GetType(), undefined.get());

    TaggedValue none{kValUndefined, {}};
    none.Value.u = 0;
    StructComponent* c = type->AddComponent("c", "dint", none, false);
    EXPECT_EQ(c->GetValueText(), nullptr);
    EXPECT_EQ(c->GetType(), nullptr);
    EXPECT_EQ(type->CountComponents(), 3);
    SetPlaceholderTypes(kIdClassData, nullptr, nullptr);
}

TEST(DataTypes, CollectMessagesCopiesAndDropsLevelZero) {
    Ptr<SimpleType> type(new SimpleType(Id("T")));
    type->GetMessages().Add(new TestMessage(0, "note"));
    type->GetMessages().Add(new TestMessage(2, "error"));
    MessageBucket bucket;
    type->CollectMessages(bucket);
    EXPECT_EQ(type->GetMessages().Count(), 2u);
    ASSERT_EQ(bucket.Count(), 1u);
    CString text;
    bucket.First()->GetText(text);
    EXPECT_EQ(text, "error");
}

TEST(DataTypes, RecursiveComponentIsBoundToTheRecursivePlaceholderOncePerPass) {
    Ptr<SimpleType> recursive(new SimpleType(Id("<Recursive>")));
    SetPlaceholderTypes(kIdClassData, nullptr, recursive.get());
    Ptr<StructType> self(new StructType(Id("Self")));
    StructComponent* inner = AddComponentOfType(self.get(), "me", self.get());
    StartReplacePass();
    EXPECT_EQ(self->RunReplaceRecursiveTypesOnce(), 1);
    EXPECT_EQ(inner->GetType(), recursive.get());
    EXPECT_EQ(self->RunReplaceRecursiveTypesOnce(), 0);
    SetPlaceholderTypes(kIdClassData, nullptr, nullptr);
}

} // namespace
