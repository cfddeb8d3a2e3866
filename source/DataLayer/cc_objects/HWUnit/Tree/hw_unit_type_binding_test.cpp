#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

#include "runtime/base/hw_address.h"
#include "runtime/system/host/protocol_handler_facade.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_model.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"
#include "source/DataLayer/cc_objects/Base/hw_type_identifier.h"
#include "source/DataLayer/cc_objects/Connections/hw_control_sys_list.h"
#include "source/DataLayer/cc_objects/Connections/hw_var_connection.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_model_test_util.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_param_test_util.h"
#include "source/DataLayer/cc_objects/HWUnit/Parameters/hw_range.h"
#include "source/DataLayer/cc_objects/HWUnit/Tree/hw_type_lookup.h"
#include "source/DataLayer/cc_objects/HWUnit/Tree/hw_unit_creator.h"
#include "source/DataLayer/cc_objects/HWUnit/Facades/hw_unit_facade_creator.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit_result_codes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

using namespace hw_model_testing;

constexpr uint32_t kModuleA = 0x0A000401;
constexpr uint32_t kModuleB = 0x0A000402;

IHWTypeInfo* gLookupResult = nullptr;
GUID gLookupGuid{};
IHWTypeInfo* LookUp(ControlSystem*, const GUID& guid) {
    return guid == gLookupGuid ? gLookupResult : nullptr;
}

int gBindingFacades = 0;
uint32_t MakeBindingFacades(CCO_HWUnit&, CPhConfigTav_Facade*& configuration,
                            CPhIOAccessTav_Facade*& ioAccess, CPhExternalConfigTav_Facade*&) {
    ++gBindingFacades;
    configuration = new CPhConfigTav_Facade();
    ioAccess = new CPhIOAccessTav_Facade();
    return kHWUnitOk;
}

bool References(IHWTypeInfo* type, CC_Objects::IHWUnit* unit) {
    const auto& units = type->GetHWUnitReferences();
    return std::find(units.begin(), units.end(), unit) != units.end();
}

class TypeBindingTest : public HWModelTest {
protected:
    void SetUp() override {
        HWModelTest::SetUp();
        TypeSpec top;
        top.code = 0x0F500000;
        top.subUnits = {{kModuleA}, {kModuleB}, {0x0A000403}, {0x0A000404}};
        controller_ = std::string("B_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        configuration_.reset(
            CCO_HWConfiguration::CreateHWConfiguration(Type(top), Controller(controller_.c_str())));
        top_ = configuration_->GetTopHWUnit();
        typeA = ModuleType(kModuleA, {{.name = "Gain", .value = 1, .limits = {0, 9, 0, 9}}},
                           {{1, kChannelRealIn, "AI1"}, {2, kChannelBoolIn, "DI2"}});
    }
    void TearDown() override {
        SetHWTypeInfoLookup(nullptr);
        SetHWUnitFacadeCreator(nullptr);
        gLookupResult = nullptr;
        configuration_.reset();
        HWModelTest::TearDown();
    }
    IHWTypeInfo* ModuleType(uint32_t code, std::vector<ParamDef> params, std::vector<ChannelDef> channels,
                            uint32_t interfaceType = 0) {
        TypeSpec spec;
        spec.code = code;
        spec.interfaceType = interfaceType;
        spec.ioSystemType = interfaceType != 0 ? 4 : 0;
        spec.extend = [params, channels](HWUnitInfo* record) {
            AddParams(record, params);
            AddChannels(record, channels, true);
        };
        return Type(spec);
    }
    // A unit read from the storage: identifier, type GUID and parent, no type yet.
    CCO_HWUnit* StoredUnit(uint32_t code, const GUID& typeGuid) {
        auto* unit = new CCO_HWUnit();
        unit->SetHWTypeIdentifier(HWTypeIdentifier(code));
        unit->SetHWTypeGuid(typeGuid);
        unit->SetParentUnit(top_);
        return unit;
    }
    CCO_HWUnit* Placed(IHWTypeInfo* type, uint16_t position) {
        EXPECT_TRUE(top_->AddHWUnit(position, type, position));
        return CCO_HWUnit::From(top_->FindChildAtPosition(position));
    }
    CC_Objects::CCO_HWVarConnection* Connect(const std::string& address) {
        auto* connection = new CC_Objects::CCO_HWVarConnection(
            CC_Objects::CCO_HWControlSysList::Instance()->GetHWControlSysElement(controller_)->GetName());
        connection->SetChannelAddress(address);
        connection->SetApplication("App_" + controller_);
        connection->SetVariableName("V" + address);
        EXPECT_EQ(CC_Objects::CCO_HWControlSysList::Instance()->RegisterVarConnection(connection), 0);
        return connection;
    }
    bool Connected(const std::string& address) {
        int32_t status = 0;
        const CHWAddress hwAddress(address);
        return CC_Objects::CCO_HWControlSysList::Instance()->GetVarConnection(controller_, &hwAddress,
                                                                              status) != nullptr;
    }

    std::string controller_;
    std::unique_ptr<CCO_HWConfiguration> configuration_;
    CC_Objects::IHWUnit* top_ = nullptr;
    IHWTypeInfo* typeA = nullptr;
};

TEST_F(TypeBindingTest, AStoredUnitFindsItsTypeOrKeepsItsIdentityUnderTheUndefinedOne) {
    const GUID guidA = HWTypeInfoModel().GetHWTypeGUID(typeA->GetHWType());
    CCO_HWUnit* lost = StoredUnit(kModuleA, guidA);
    lost->LinkToHWTypeInfo(); // no library answers yet
    EXPECT_TRUE(lost->HasUndefinedType());
    EXPECT_EQ(lost->GetHWTypeIdentifier()->GetIntValue(), kModuleA);
    EXPECT_EQ(lost->GetHWTypeGuid(), guidA);
    EXPECT_TRUE(References(Undefined(), lost));

    SetHWTypeInfoLookup(LookUp);
    gLookupGuid = guidA;
    gLookupResult = typeA;
    CCO_HWUnit* found = StoredUnit(kModuleA, guidA);
    found->LinkToHWTypeInfo();
    EXPECT_EQ(found->GetBoundHWTypeInfo(), typeA);
    EXPECT_TRUE(References(typeA, found));
    EXPECT_EQ(found->GetNumberOfUserDataValues(), 1u);
    EXPECT_TRUE(found->GetRange()->Exists(1)) << "the analogue channel has its default range";
    EXPECT_DEATH(
        {
            LogToStderr();
            found->LinkToHWTypeInfo();
        },
        "HWUnit already linked");
    EXPECT_DEATH(
        {
            LogToStderr();
            StoredUnit(kModuleB, guidA)->LinkToHWTypeInfo();
        },
        "Inconsistent HWTypeIdentifier");
    delete lost;
    delete found;
}

TEST_F(TypeBindingTest, LeavingTheUndefinedTypeBuildsChannelsAndFacades) {
    gBindingFacades = 0;
    SetHWUnitFacadeCreator(MakeBindingFacades);
    IHWTypeInfo* interface = ModuleType(0x0A000403, {}, {{3, kChannelRealOut, "AO3"}}, 24);
    CC_Objects::IHWUnit* unit = IHWUnit_Creator::CreateUndefHWUnit(0x0A000403, TestGuid(0x403));
    ASSERT_EQ(unit->PasteHWUnit(top_, 3, true), kHWUnitOk);
    EXPECT_EQ(gBindingFacades, 0);
    unit->SetHWTypeRef(interface);
    EXPECT_FALSE(unit->HasUndefinedType());
    EXPECT_EQ(gBindingFacades, 1);
    EXPECT_NE(unit->GetConfigurationFacade(), nullptr);
    EXPECT_TRUE(CCO_HWUnit::From(unit)->GetRange()->Exists(3));
    EXPECT_TRUE(References(interface, unit));
    EXPECT_FALSE(References(Undefined(), unit));
    EXPECT_EQ(unit->GetHWTypeGuid(), HWTypeInfoModel().GetHWTypeGUID(interface->GetHWType()));
}

TEST_F(TypeBindingTest, SwitchingTypesKeepsOrConvertsTheValuesAndMovesTheChannels) {
    CCO_HWUnit* unit = Placed(typeA, 1);
    uint32_t five = 5;
    ASSERT_EQ(unit->SetUserDataValue(0, &five), kHWUnitOk);
    Connect("1.1");
    Connect("1.2");

    // The same layout: the values stay as they are.
    IHWTypeInfo* sameLayout = ModuleType(kModuleA, {{.name = "Gain", .value = 1, .limits = {0, 9, 0, 9}}},
                                         {{1, kChannelRealIn, "AI1"}, {2, kChannelBoolIn, "DI2"}});
    unit->SetHWTypeRef(sameLayout);
    EXPECT_EQ(*unit->GetUserDataValue(0)->GetValuePtr(), 5u);
    EXPECT_FALSE(References(typeA, unit));
    EXPECT_TRUE(References(sameLayout, unit));

    // Another layout: the value follows its renamed parameter, the analogue connection its channel.
    IHWTypeInfo* other =
        ModuleType(kModuleA,
                   {{.name = "Offset", .value = 3, .limits = {0, 9, 0, 9}},
                    {.name = "Amplification", .value = 1, .limits = {0, 9, 0, 9}, .compatible = {"Gain"}}},
                   {{2, kChannelBoolIn, "DI2"}, {7, kChannelRealIn, "AI7", {"AI1"}}});
    unit->SetHWTypeRef(other);
    ASSERT_EQ(unit->GetNumberOfUserDataValues(), 2u);
    EXPECT_EQ(*unit->GetUserDataValue(0)->GetValuePtr(), 3u);
    EXPECT_EQ(*unit->GetUserDataValue(1)->GetValuePtr(), 5u);
    EXPECT_TRUE(Connected("1.7"));
    EXPECT_FALSE(Connected("1.1"));
    EXPECT_TRUE(Connected("1.2"));

    // A type without parameters leaves none.
    IHWTypeInfo* bare = ModuleType(kModuleA, {}, {{2, kChannelBoolIn, "DI2"}, {7, kChannelRealIn, "AI7"}});
    unit->SetHWTypeRef(bare);
    EXPECT_EQ(unit->GetNumberOfUserDataValues(), 0u);
}

TEST_F(TypeBindingTest, AnUnlinkedUnitKeepsNothingOfItsType) {
    CCO_HWUnit* unit = Placed(typeA, 1);
    uint32_t result = 0;
    unit->SetChannelInverted(2, true, result);
    Connect("1.1");
    Connect("1.2");
    unit->UnlinkHWTypeInfo();
    EXPECT_FALSE(Connected("1.1"));
    EXPECT_FALSE(Connected("1.2"));
    EXPECT_TRUE(unit->GetInvertedChannels().empty());
    EXPECT_EQ(unit->GetRange()->Count(), 0u);
    EXPECT_EQ(unit->GetNumberOfUserDataValues(), 0u);
    EXPECT_EQ(unit->GetBoundHWTypeInfo(), nullptr);
    EXPECT_FALSE(References(typeA, unit));

    unit->LinkToUndefinedHWTypeInfo();
    EXPECT_TRUE(unit->HasUndefinedType());
    unit->LinkToUndefinedHWTypeInfo(); // already there: nothing changes
    EXPECT_TRUE(References(Undefined(), unit));
    // The unit model answers the type information's requests through the units.
    HWTypeInfoModel().SetHWTypeRef(unit, typeA);
    EXPECT_EQ(unit->GetBoundHWTypeInfo(), typeA);
    HWTypeInfoModel().SetUndefinedHWType(unit);
    EXPECT_TRUE(unit->HasUndefinedType());
    EXPECT_FALSE(References(typeA, unit));
}

TEST_F(TypeBindingTest, ASimulatedUnitSwitchesItsRealTypeAndGetsANewSimulation) {
    CCO_HWUnit* unit = Placed(typeA, 1);
    ASSERT_TRUE(unit->SetSimulationFlag(true));
    ASSERT_TRUE(unit->GetBoundHWTypeInfo()->IsSimulationClone());
    IHWTypeInfo* typeB = ModuleType(kModuleA, {{.name = "Gain", .value = 1, .limits = {0, 9, 0, 9}}},
                                    {{1, kChannelRealIn, "AI1"}, {2, kChannelBoolIn, "DI2"}});
    unit->SetHWTypeRef(typeB);
    EXPECT_EQ(unit->GetSavedHWTypeInfo(), typeB);
    EXPECT_TRUE(unit->GetBoundHWTypeInfo()->IsSimulationClone());
    EXPECT_TRUE(References(typeB, unit));
    EXPECT_FALSE(References(typeA, unit));
}

} // namespace
