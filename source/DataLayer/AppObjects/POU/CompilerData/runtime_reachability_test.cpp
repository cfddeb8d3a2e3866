#include "source/DataLayer/AppObjects/POU/CompilerData/runtime_reachability.h"

#include "source/DataLayer/AppObjects/POU/CompilerData/inst_compiler_data.h"
#include "source/DataLayer/AppObjects/POU/Instances/components.h"
#include "source/DataLayer/AppObjects/POU/Instances/variable.h"
#include "source/DataLayer/AppObjects/POU/Types/data_type.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"
#include "source/DataLayer/AppObjects/POU/pou_test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using pou_test::Id;

class FakeRuntime final : public IRuntimeValueAccess {
public:
    FakeRuntime() { SetRuntimeValueAccess(this); }
    ~FakeRuntime() override { SetRuntimeValueAccess(nullptr); }
    bool IsRuntimeAddressReachable(const RuntimeAddressDescriptor& d) override {
        asked.push_back(d.typeCode);
        return reachable;
    }
    bool FindsRuntimeDataAddress(const RuntimeAddressDescriptor& d) override {
        programAsked = d;
        return hasProgram;
    }
    bool reachable = false;
    bool hasProgram = false;
    std::vector<int32_t> asked;
    RuntimeAddressDescriptor programAsked;
};

// Types and instances that live for one test.
class Reachability : public ::testing::Test {
protected:
    ~Reachability() override {
        for (HeapObj* object : owned_)
            delete object;
    }
    SimpleType* Simple(int32_t code) {
        auto* type = new SimpleType(Id("T"));
        type->SetTypeCode(code);
        owned_.push_back(type);
        return type;
    }
    UserDefVar* Var(ObjType* type) {
        auto* variable = new UserDefVar(Id("V"));
        variable->SetType(type);
        owned_.push_back(variable);
        return variable;
    }
    StructType* Struct(std::initializer_list<ObjType*> componentTypes) {
        auto* type = new StructType(Id("S"));
        type->SetTypeCode(30);
        for (ObjType* componentType : componentTypes) {
            auto* component = new StructComponent(Id("C"));
            component->SetType(componentType);
            type->AppendComponent(component);
        }
        owned_.insert(owned_.begin(), type);
        return type;
    }
    static RuntimeAddressDescriptor Descriptor(int32_t code) {
        RuntimeAddressDescriptor d;
        d.typeCode = code;
        d.addressKind = 2;
        d.pouNumber = 7;
        d.dataOffset = 12;
        return d;
    }
    FakeRuntime runtime;

private:
    std::vector<HeapObj*> owned_;
};

TEST_F(Reachability, ElementaryAndObjectValuesAreAnsweredByTheRuntime) {
    for (int32_t code : {1, 8, 14, 16}) {
        runtime.reachable = true;
        EXPECT_TRUE(IsValueReachableInRuntime(Var(Simple(30)), Descriptor(code), 0)) << code;
        runtime.reachable = false;
        EXPECT_FALSE(IsValueReachableInRuntime(nullptr, Descriptor(code), 0)) << code;
    }
    SetRuntimeValueAccess(nullptr);
    EXPECT_FALSE(IsValueReachableInRuntime(nullptr, Descriptor(1), 0));
}

TEST_F(Reachability, TheGenericTypeNeedsAProgramInstanceOnlyOnAnInstanceOfItsOwn) {
    EXPECT_TRUE(IsValueReachableInRuntime(Var(Simple(4)), Descriptor(20), 0));
    EXPECT_TRUE(IsValueReachableInRuntime(Var(nullptr), Descriptor(20), 0));
    UserDefVar* generic = Var(Simple(20));
    static_cast<DataInstCompilerData*>(generic->GetCompilerData())->placement = 0x00050024;
    EXPECT_FALSE(IsValueReachableInRuntime(generic, Descriptor(20), 0));
    EXPECT_EQ(runtime.programAsked.typeCode, 20);
    EXPECT_EQ(runtime.programAsked.addressKind, 1);
    EXPECT_EQ(runtime.programAsked.dataOffset, 0x24);
    runtime.hasProgram = true;
    EXPECT_TRUE(IsValueReachableInRuntime(generic, Descriptor(20), 0));
    EXPECT_TRUE(runtime.asked.empty());
}

TEST_F(Reachability, AStructureIsReachableThroughItsFirstReachableComponent) {
    StructType* empty = Struct({});
    StructType* nested = Struct({empty, empty});
    EXPECT_FALSE(IsValueReachableInRuntime(Var(nested), Descriptor(30), 0));
    EXPECT_TRUE(runtime.asked.empty());

    runtime.reachable = true;
    StructType* mixed = Struct({empty, Simple(2), Simple(3)});
    EXPECT_TRUE(IsValueReachableInRuntime(Var(mixed), Descriptor(30), 0));
    // The walk stops at the first component that answers: the runtime was asked once, with the
    // descriptor given.
    EXPECT_EQ(runtime.asked, (std::vector<int32_t>{30}));
    EXPECT_FALSE(IsValueReachableInRuntime(Var(Simple(30)), Descriptor(30), 0));
}

} // namespace
