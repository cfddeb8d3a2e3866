#include "source/ApplicationLayer/OpenInterface/Lookups/oi_hw_unit_paths.h"

#include "runtime/base/guid.h"
#include "runtime/base/hw_address.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Hardware/oi_hw_test_util.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

#include <gtest/gtest.h>

namespace {

using CC_Objects::IHWUnit;
using PathTypeSpec = hw_model_testing::TypeSpec;

GUID GuidNumber(uint8_t n) {
    GUID guid{};
    guid.Data4[7] = n;
    return guid;
}

// Controller C1: at position 1 the module "Pump", below it at 0 a sub-module without a name, and at
// position 2 a second module "Fan".
class OIHWUnitPathsTest : public oihw::OIHardwareTest {
protected:
    void SetUp() override {
        OIHardwareTest::SetUp();
        controller = NamedController("C1");
        PathTypeSpec top;
        top.code = 0x0F100000;
        top.description = "Controller";
        top.subUnits = {{0x0A000001}};
        PathTypeSpec module;
        module.code = 0x0A000001;
        module.description = "Module";
        module.subUnits = {{0x0A000002}};
        PathTypeSpec sub;
        sub.code = 0x0A000002;
        sub.description = "Sub module";
        CCO_HWConfiguration* configuration = Configuration(Type(top), controller);
        top_ = configuration->GetTopHWUnit();
        IHWTypeInfo* moduleType = Type(module);
        IHWTypeInfo* subType = Type(sub);
        ASSERT_TRUE(top_->AddHWUnit(1, moduleType, 1));
        ASSERT_TRUE(top_->AddHWUnit(2, moduleType, 2));
        pump = top_->FindChildAtPosition(1);
        fan = top_->FindChildAtPosition(2);
        ASSERT_TRUE(pump->AddHWUnit(0, subType, 0));
        sub_ = pump->FindChildAtPosition(0);
        pump->SetInstanceName("Pump");
        fan->SetInstanceName("Fan");
        pump->SetHWUnitGuid(GuidNumber(1));
        fan->SetHWUnitGuid(GuidNumber(2));
        sub_->SetHWUnitGuid(GuidNumber(3));
    }

    ControlSystem* controller = nullptr;
    IHWUnit* top_ = nullptr;
    IHWUnit* pump = nullptr;
    IHWUnit* fan = nullptr;
    IHWUnit* sub_ = nullptr;
};

TEST_F(OIHWUnitPathsTest, UnitsAtAddressesWithTheirParents) {
    const struct {
        const char* address;
        IHWUnit* unit;
        IHWUnit* parent;
    } cases[] = {{"1", pump, top_}, {"1.0", sub_, pump}, {"2", fan, top_}};
    for (const auto& c : cases) {
        IHWUnit* unit = nullptr;
        IHWUnit* parent = nullptr;
        GetHWUnitAtAddress(controller, CHWAddress(std::string(c.address)), unit, parent);
        EXPECT_EQ(unit, c.unit) << c.address;
        EXPECT_EQ(parent, c.parent) << c.address;
    }
    IHWUnit* unit = nullptr;
    IHWUnit* parent = pump;
    GetHWUnitAtAddress(controller, CHWAddress(), unit, parent);
    EXPECT_EQ(unit, top_);
    EXPECT_EQ(parent, nullptr) << "the top unit has no parent";
    GetHWUnitAtAddress(controller, CHWAddress(std::string("7")), unit, parent);
    EXPECT_EQ(unit, nullptr);
    EXPECT_EQ(parent, top_);
    GetHWUnitAtAddress(nullptr, CHWAddress(std::string("1")), unit, parent);
    EXPECT_EQ(unit, nullptr);
    EXPECT_EQ(parent, nullptr);
}

TEST_F(OIHWUnitPathsTest, UnitsByIdentity) {
    EXPECT_EQ(FindHWUnitByGuid(top_, GuidNumber(2), false), fan);
    EXPECT_EQ(FindHWUnitByGuid(top_, GuidNumber(3), false), nullptr) << "a grandchild only when deep";
    EXPECT_EQ(FindHWUnitByGuid(top_, GuidNumber(3), true), sub_);
    EXPECT_EQ(FindHWUnitByGuid(top_, GUID{}, true), nullptr);
    EXPECT_EQ(FindHWUnitByGuid(nullptr, GuidNumber(1), true), nullptr);
}

TEST_F(OIHWUnitPathsTest, PathTexts) {
    EXPECT_EQ(GetHWUnitAddressText(sub_), "1.0");
    EXPECT_EQ(GetHWUnitAddressText(nullptr), "");
    EXPECT_EQ(GetControllerHWUnitPath(*sub_), "C1.1.0");
    EXPECT_EQ(GetControllerHWUnitPath(*top_), "C1") << "the top unit has no address";
    EXPECT_EQ(GetHWUnitNamePath(controller, *sub_), "C1.Pump.0") << "an unnamed unit by its position";
    EXPECT_EQ(GetHWUnitNamePath(controller, *fan), "C1.Fan");
    EXPECT_EQ(GetHWUnitNamePath(nullptr, *fan), ".2") << "without a tree every level by its number";
    EXPECT_STREQ(kHWDefinitionExtension, "hwd");
}

} // namespace
