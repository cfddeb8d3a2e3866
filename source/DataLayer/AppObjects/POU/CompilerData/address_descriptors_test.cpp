#include "source/DataLayer/AppObjects/POU/CompilerData/address_descriptors.h"

#include "source/DataLayer/AppObjects/POU/CompilerData/inst_compiler_data.h"
#include "source/DataLayer/AppObjects/POU/CompilerData/type_compiler_data.h"
#include "source/DataLayer/AppObjects/POU/Instances/communication_variable.h"
#include "source/DataLayer/AppObjects/POU/Instances/components.h"
#include "source/DataLayer/AppObjects/POU/Instances/parameter.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/variable.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/Types/data_type.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"
#include "source/DataLayer/AppObjects/POU/pou_test_support.h"

#include <gtest/gtest.h>

namespace {

using pou_test::Id;
using pou_test::Make;
using pou_test::Ptr;

void PlaceAt(DataInst* instance, int32_t offset) {
    static_cast<DataInstCompilerData*>(instance->GetCompilerData())->placement = offset;
}
void PlaceAt(POUInst* instance, int32_t offset) {
    static_cast<POUInstCompilerData*>(instance->GetCompilerData())->placement = offset;
}

// A hardware I/O structure: a status word, then the value component the compiler addresses.
class AddressFixture : public ::testing::Test {
protected:
    AddressFixture() : dint_(Make<SimpleType>("dint")), io_(Make<StructType>("IO")), fb_(Make<FBType>("F")) {
        dint_->SetTypeCode(3);
        status_ = Component(*io_, "Status", 0, false);
        value_ = Component(*io_, "Value", 1, true);
        instance_ = Make<FBInst>("i");
        instance_->SetType(fb_.get());
        PlaceAt(instance_.get(), 20);
    }
    StructComponent* Component(StructType& type, const char* name, int32_t offset, bool isValue,
                               ObjType* of = nullptr) {
        auto* component = new StructComponent(Id(name));
        component->SetType(of != nullptr ? of : dint_.get());
        component->isValueComponent = isValue;
        PlaceAt(component, offset);
        type.AppendComponent(component);
        return component;
    }
    template <class Element> Ptr<Element> Placed(const char* name, ObjType* type, int32_t offset) {
        auto element = Make<Element>(name);
        element->SetType(type);
        PlaceAt(element.get(), offset);
        return element;
    }

    Ptr<SimpleType> dint_;
    Ptr<StructType> io_;
    Ptr<FBType> fb_;
    Ptr<FBInst> instance_;
    StructComponent* status_;
    StructComponent* value_;
};

TEST_F(AddressFixture, EachVariantGivesItsKindAndOffsets) {
    auto local = Placed<UserDefVar>("v", dint_.get(), 7);
    auto comm = Placed<CommunicationVariable>("c", dint_.get(), 5);
    auto byRef = Placed<Parameter>("p", dint_.get(), 4);
    byRef->SetDirection(kParInOut);
    byRef->SetPassing(kPassByReference);
    auto structured = Placed<UserDefVar>("s", io_.get(), 10);

    struct Case {
        const char* what;
        MemRef got;
        MemRef expected;
    };
    const MemRef inInstance = GetMemRefInInstance(structured.get(), instance_.get());
    const Case cases[] = {
        {"local", GetMemRef(local.get()), {3, kAddressDirect, 7, 0}},
        {"communication", GetMemRef(comm.get()), {3, kAddressCommunication, 5, 0}},
        {"by reference", GetMemRef(byRef.get()), {3, kAddressIndirect, 3, 0}},
        {"owner's", GetMemRefInOwner(local.get(), fb_.get()), {3, kAddressDirect, 7, 0}},
        {"through instance",
         GetMemRefInInstance(local.get(), instance_.get()),
         {3, kAddressThroughInstance, 20, 7}},
        {"inside module", GetMemRefInModule(local.get(), instance_.get()), {3, kAddressDirect, 27, 0}},
        {"structured", GetMemRef(structured.get()), {0, kAddressDirect, 10, 0}},
        {"component", GetMemRefInParent(value_, GetMemRef(structured.get())), {3, kAddressDirect, 11, 0}},
        {"component through instance",
         GetMemRefInParent(value_, inInstance),
         {3, kAddressThroughInstance, 20, 11}},
        {"instance itself", GetInstanceMemRef(instance_.get()), {0, kAddressDirect, 20, 0}},
        {"no variable", GetMemRef(nullptr), {}},
        {"no instance", GetMemRefInInstance(local.get(), nullptr), {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got.typeCode, c.expected.typeCode) << c.what;
        EXPECT_EQ(c.got.kind, c.expected.kind) << c.what;
        EXPECT_EQ(c.got.first, c.expected.first) << c.what;
        EXPECT_EQ(c.got.second, c.expected.second) << c.what;
    }

    DataInst* first = nullptr;
    const MemRef firstRef = GetFirstComponentMemRef(structured.get(), GetMemRef(structured.get()), &first);
    EXPECT_EQ(first, status_);
    EXPECT_EQ(firstRef, (MemRef{3, kAddressDirect, 10, 0}));
}

TEST_F(AddressFixture, ExtensionCopiesMoveByThePOUWord) {
    auto parameter = Placed<Parameter>("x", dint_.get(), 2);
    parameter->SetPassing(kPassValueKind);
    fb_->SetPOUWord(3);
    EXPECT_EQ(GetExtensionMemRef(parameter.get(), fb_.get(), 1).first, 2);
    EXPECT_EQ(GetExtensionMemRef(parameter.get(), fb_.get(), 3).first, 2 + 2 * 3);
    const MemRef inInstance = GetExtensionMemRefInInstance(parameter.get(), instance_.get(), 3);
    EXPECT_EQ(inInstance, (MemRef{3, kAddressThroughInstance, 20, 2 + 2 * 3}));
}

TEST_F(AddressFixture, TheValueComponentOfAnIOStructureIsAddressed) {
    auto structured = Placed<UserDefVar>("s", io_.get(), 10);
    const MemRef whole = GetMemRef(structured.get());
    StructComponent* component = nullptr;
    EXPECT_EQ(GetValueComponentAddress(structured.get(), whole, &component),
              (MemRef{3, kAddressDirect, 11, 0}));
    EXPECT_EQ(component, value_);

    // A reference with a type code, or to a simple instance, comes back as given.
    component = nullptr;
    const MemRef typed{3, kAddressDirect, 10, 0};
    EXPECT_EQ(GetValueComponentAddress(structured.get(), typed, &component), typed);
    EXPECT_EQ(component, nullptr);
    auto simple = Placed<UserDefVar>("d", dint_.get(), 4);
    EXPECT_EQ(GetValueComponentAddress(simple.get(), whole, &component), whole);

    // A value component that is itself a structure is searched again; of two marked, the last wins.
    auto outer = Make<StructType>("Outer");
    Component(*outer, "Head", 0, false);
    Component(*outer, "Early", 1, true);
    Component(*outer, "Nested", 2, true, io_.get());
    auto nested = Placed<UserDefVar>("n", outer.get(), 30);
    EXPECT_EQ(GetValueComponentAddress(nested.get(), GetMemRef(nested.get()), &component),
              (MemRef{3, kAddressDirect, 30 + 2 + 1, 0}));
    EXPECT_EQ(component, value_);
}

} // namespace
