#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"

#include "runtime/base/heap.h"
#include "runtime/base/hw_address.h"
#include "runtime/base/string_edit.h"
#include "runtime/system/host/protocol_handler_facade.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/Reservation/reservable.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"
#include "source/DataLayer/cc_objects/Base/hw_type_identifier.h"
#include "source/DataLayer/cc_objects/HWUnit/Tree/controller_links.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_model_test_util.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"
#include "source/DataLayer/cc_objects/HWUnit/Tree/hw_unit_creator.h"
#include "source/DataLayer/cc_objects/HWUnit/Facades/hw_unit_facade_creator.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit_result_codes.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace hw_model_testing;
using CC_Objects::IHWUnit;

constexpr uint32_t kHighIntegrity = 0x0F500000;
constexpr uint32_t kIOInterface = 0x0A200001;
constexpr uint32_t kIOModule = 0x0A200002;

int gFacadesMade = 0;

// The hardware interface's part: a configuration and an I/O access facade per interface unit.
uint32_t MakeFacades(CCO_HWUnit&, CPhConfigTav_Facade*& configuration, CPhIOAccessTav_Facade*& ioAccess,
                     CPhExternalConfigTav_Facade*&) {
    ++gFacadesMade;
    configuration = new CPhConfigTav_Facade();
    ioAccess = new CPhIOAccessTav_Facade();
    return kHWUnitOk;
}

class HWConfigurationTest : public HWModelTest {
protected:
    void TearDown() override {
        SetHWUnitFacadeCreator(nullptr);
        gFacadesMade = 0;
        HWModelTest::TearDown();
    }

    IHWTypeInfo* ControllerType(uint32_t code) {
        TypeSpec spec;
        spec.code = code;
        spec.description = "Controller";
        spec.subUnits = {{kIOInterface}, {kIOModule}};
        return Type(spec);
    }
    IHWTypeInfo* InterfaceType(const GUID& interfaceGuid) {
        TypeSpec spec;
        spec.code = kIOInterface;
        spec.subUnits = {{kIOInterface}, {kIOModule}};
        spec.interfaceType = 24;
        spec.interfaceGuid = interfaceGuid;
        return Type(spec);
    }
    IHWTypeInfo* ModuleType() {
        TypeSpec spec;
        spec.code = kIOModule;
        return Type(spec);
    }
};

// Owns a configuration made by a factory.
using OwnedConfiguration = std::unique_ptr<CCO_HWConfiguration>;

TEST_F(HWConfigurationTest, OnlyAControllerTypeMakesAConfiguration) {
    TypeSpec plain;
    plain.code = 0x0A2000FF;
    EXPECT_EQ(CCO_HWConfiguration::CreateHWConfiguration(Type(plain), Controller("K1")), nullptr);
    EXPECT_EQ(CCO_HWConfiguration::CreateHWConfiguration(static_cast<IHWTypeInfo*>(nullptr), nullptr),
              nullptr);

    IHWTypeInfo* controllerType = ControllerType(kHighIntegrity);
    OwnedConfiguration bare(CCO_HWConfiguration::CreateHWConfiguration(controllerType, nullptr));
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(ElemType(bare.get()), vCCO_HWConfiguration);
    EXPECT_EQ(bare->GetControllerTypeId(), kHighIntegrity);
    EXPECT_EQ(bare->GetTopHWUnit(), nullptr);
    EXPECT_EQ(bare->GetHWControlSysElement(), nullptr);
    EXPECT_FALSE(bare->IsHighIntegrity()); // no top unit
    EXPECT_EQ(bare->GetHWUnitByAddress(CHWAddress("1")), nullptr);
    EXPECT_EQ(bare->GetTopHWType(), nullptr);

    ControlSystem* controller = Controller("K1");
    OwnedConfiguration full(CCO_HWConfiguration::CreateHWConfiguration(controllerType, controller));
    ASSERT_NE(full->GetTopHWUnit(), nullptr);
    EXPECT_TRUE(full->GetTopHWUnit()->IsTopHWUnit());
    EXPECT_EQ(full->GetTopHWUnit()->GetHWConfiguration(), full.get());
    EXPECT_EQ(full->GetTopHWUnit()->GetControlSystem(), controller);
    EXPECT_EQ(full->GetControlSystem(), controller);
    EXPECT_TRUE(full->IsHighIntegrity());
    EXPECT_FALSE(full->IsSoftHighIntegrity());
    EXPECT_EQ(full->GetTopHWType(), controllerType->GetHWType());
    EXPECT_EQ(controllerType->GetHWUnitReferences().size(), 1u);
    full.reset();
    EXPECT_FALSE(controllerType->HasHWUnitReferences()); // the configuration deleted its top unit
}

TEST_F(HWConfigurationTest, AnEmptyConfigurationHasAnUntypedTopUnitAndNoTypeId) {
    OwnedConfiguration empty(CCO_HWConfiguration::CreateEmptyHWConfiguration(Controller("K2")));
    IHWUnit* top = empty->GetTopHWUnit();
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top->IsTopHWUnit());
    EXPECT_EQ(empty->GetControllerTypeId(), 0u);
    EXPECT_FALSE(empty->IsHighIntegrity());
    EXPECT_FALSE(empty->IsSoftHighIntegrity());
    EXPECT_EQ(empty->GetTopHWTypeDescription(nullptr), 6000u);
    EXPECT_EXIT(
        {
            LogToStderr();
            top->GetHWTypeInfo();
        },
        testing::ExitedWithCode(2), "Error in CCO_HWUnit::GetHWTypeInfo, m_pHWTypeInfo == NULL");
    OwnedConfiguration none(CCO_HWConfiguration::CreateEmptyHWConfiguration(nullptr));
    EXPECT_EQ(none->GetTopHWUnit(), nullptr);
}

TEST_F(HWConfigurationTest, TheTypeTestsReadTheControllerTypeId) {
    const struct {
        uint32_t code;
        bool high, soft;
    } cases[] = {{0x0F500000, true, false},
                 {0x0F700000, true, true},
                 {0x0F800000, true, true},
                 {0x0F400000, false, false},
                 {0x0F300000, false, false}};
    for (const auto& c : cases) {
        OwnedConfiguration config(
            CCO_HWConfiguration::CreateHWConfiguration(ControllerType(c.code), Controller("K")));
        ASSERT_NE(config, nullptr) << std::hex << c.code;
        EXPECT_EQ(config->IsHighIntegrity(), c.high) << std::hex << c.code;
        EXPECT_EQ(config->IsSoftHighIntegrity(), c.soft) << std::hex << c.code;
    }
}

TEST_F(HWConfigurationTest, TheSimulationFlagNudgesTheTopUnitsStamp) {
    CCO_HWConfiguration* config = Configuration(ControllerType(kHighIntegrity));
    IHWUnit* top = config->GetTopHWUnit();
    top->SetHWStructureTS({1000, 5000});
    EXPECT_FALSE(config->SetSimulationFlag(false));
    EXPECT_EQ(top->GetHWStructureTS().m_ChangeTime.Time, 5000);
    EXPECT_TRUE(config->SetSimulationFlag(true));
    EXPECT_TRUE(config->GetSimulationFlag());
    EXPECT_EQ(top->GetHWStructureTS().m_ChangeTime.Time, 5010);
    EXPECT_EQ(top->GetHWStructureTS().m_ChangeTime.Date, 1000);
    EXPECT_TRUE(config->SetSimulationFlag(false));
    EXPECT_EQ(top->GetHWStructureTS().m_ChangeTime.Time, 5000);
}

TEST_F(HWConfigurationTest, StampSumsTakeTheLatestOfTheTreeAndCoexTheTopUnitAlone) {
    CCO_HWConfiguration* config = Configuration(ControllerType(kHighIntegrity));
    ModuleType();
    IHWUnit* top = config->GetTopHWUnit();
    ASSERT_TRUE(top->AddHWUnit(1, Type([] {
                                   TypeSpec spec;
                                   spec.code = kIOModule;
                                   return spec;
                               }()),
                               1));
    IHWUnit* child = top->FindChildAtPosition(1);
    top->SetHWStructureTS({100, 10});
    child->SetHWStructureTS({200, 10});
    top->SetHWSettingsTS({300, 10});
    child->SetHWSettingsTS({50, 10});
    ChangeStamp stamp;
    EXPECT_EQ(config->GetStructureTimeStampSum(&stamp), &stamp);
    EXPECT_EQ(stamp.m_ChangeTime.Date, 200);
    config->GetStructureTimeStampCoex(&stamp);
    EXPECT_EQ(stamp.m_ChangeTime.Date, 100);
    config->GetSettingsTimeStampSum(&stamp);
    EXPECT_EQ(stamp.m_ChangeTime.Date, 300);
    config->GetSettingsTimeStampCoex(&stamp);
    EXPECT_EQ(stamp.m_ChangeTime.Date, 300);
}

TEST_F(HWConfigurationTest, FindingAUnitByInterfaceTypeStopsAtTheFirstInPreOrder) {
    SetHWUnitFacadeCreator(MakeFacades);
    CCO_HWConfiguration* config = Configuration(ControllerType(kHighIntegrity));
    IHWTypeInfo* interfaceType = InterfaceType(TestGuid(0x1F));
    IHWUnit* top = config->GetTopHWUnit();
    ASSERT_TRUE(top->AddHWUnit(1, interfaceType, 1));
    IHWUnit* outer = top->FindChildAtPosition(1);
    IHWUnit* inner = IHWUnit_Creator::CopyHWUnit(outer);
    inner->SetParentUnit(nullptr);
    ASSERT_EQ(inner->PasteHWUnit(outer, 2, false), kHWUnitOk);
    IHWUnit* found = nullptr;
    EXPECT_EQ(config->FindHWUnitOfType(24, &found), 0u);
    EXPECT_EQ(found, outer);
    found = top;
    EXPECT_EQ(config->FindHWUnitOfType(77, &found), 0u);
    EXPECT_EQ(found, nullptr);
}

TEST_F(HWConfigurationTest, TheDescriptionOfTheTopType) {
    CCO_HWConfiguration* config = Configuration(ControllerType(kHighIntegrity));
    pString text = __NewString(0, 20);
    EXPECT_EQ(config->GetTopHWTypeDescription(text), 0u);
    EXPECT_STREQ(StringTextPtr(text), "Controller");
    pString shortText = __NewString(0, 4);
    EXPECT_EQ(config->GetTopHWTypeDescription(shortText), 1000u);
    EXPECT_EQ(config->GetTopHWTypeDescription(nullptr), 2u);
    config->GetTopHWUnit()->SetUnitKind(2);
    EXPECT_EQ(config->GetTopHWTypeDescription(text), 6000u);
    DeleteString(&text);
    DeleteString(&shortText);
}

TEST_F(HWConfigurationTest, ARecreatedTopUnitKeepsItsIdentity) {
    IHWTypeInfo* controllerType = ControllerType(kHighIntegrity);
    CCO_HWConfiguration* config = Configuration(controllerType);
    const GUID identity = config->GetTopHWUnit()->GetHWUnitGuid();
    config->RecreateTopHWUnit();
    IHWUnit* top = config->GetTopHWUnit();
    EXPECT_EQ(top->GetHWUnitGuid(), identity);
    EXPECT_EQ(top->GetHWTypeInfo(), controllerType);
    EXPECT_EQ(controllerType->GetHWUnitReferences().size(), 1u);

    // A top unit of a missing type comes back missing, with the type it stood for.
    IHWUnit* lost = IHWUnit_Creator::CreateUndefHWUnit(0x0F400000, TestGuid(0x44), config);
    delete config->GetTopHWUnit();
    config->SetTopHWUnit(lost);
    const GUID lostIdentity = lost->GetHWUnitGuid();
    config->SetSimulationFlag(true);
    config->RecreateTopHWUnit();
    top = config->GetTopHWUnit();
    EXPECT_TRUE(top->HasUndefinedType());
    EXPECT_EQ(top->GetHWTypeIdentifier()->GetIntValue(), 0x0F400000u);
    EXPECT_EQ(top->GetHWTypeGuid(), TestGuid(0x44));
    EXPECT_EQ(top->GetHWUnitGuid(), lostIdentity);
}

TEST_F(HWConfigurationTest, CreatorsAndElementConversions) {
    EXPECT_EQ(IHWUnit_Creator::CastToElement(nullptr), nullptr);
    EXPECT_EQ(IHWUnit_Creator::CastFromElement(nullptr), nullptr);
    EXPECT_EQ(IHWUnit_Creator::CreateUndefHWUnit(0, TestGuid(1)), nullptr);
    IHWUnit* lost = IHWUnit_Creator::CreateUndefHWUnit(0x0A2000AA, TestGuid(0xAA));
    EXPECT_TRUE(lost->HasUndefinedType());
    EXPECT_EQ(lost->GetHWTypeGuid(), TestGuid(0xAA));
    EXPECT_EQ(lost->GetHWTypeIdentifier()->GetIntValue(), 0x0A2000AAu);
    void* element = IHWUnit_Creator::CastToElement(lost);
    EXPECT_EQ(ElemType(element), vCCO_IHWUnit);
    EXPECT_EQ(IHWUnit_Creator::CastFromElement(element), lost);
    delete lost;
    void* other = NewElem(0, 16, 0, vHWAddress);
    EXPECT_EXIT(IHWUnit_Creator::CastFromElement(other), testing::ExitedWithCode(2), "");
    FreeElem(&other);
}

TEST_F(HWConfigurationTest, SimulationSwapsATypeForItsCloneExceptForTheTopAndTheExempt) {
    CCO_HWConfiguration* config = Configuration(ControllerType(kHighIntegrity));
    IHWTypeInfo* moduleType = ModuleType();
    IHWUnit* top = config->GetTopHWUnit();
    ASSERT_TRUE(top->AddHWUnit(1, moduleType, 1));
    IHWUnit* module = top->FindChildAtPosition(1);

    EXPECT_TRUE(module->SetSimulationFlag(false)); // as it is: nothing to do
    EXPECT_TRUE(top->SetSimulationFlag(true));
    EXPECT_TRUE(top->GetSimulationFlag());
    EXPECT_TRUE(module->GetSimulationFlag());
    EXPECT_EQ(top->GetSavedHWTypeInfo(), nullptr); // a top unit changes only its flag
    EXPECT_EQ(module->GetSavedHWTypeInfo(), moduleType);
    EXPECT_TRUE(module->GetHWTypeInfo()->IsSimulationClone());
    EXPECT_EQ(moduleType->GetHWUnitReferences().size(), 1u);

    // A copy of a simulated unit simulates with a clone of its own.
    auto* copy = new CCO_HWUnit(*CCO_HWUnit::From(module));
    EXPECT_TRUE(copy->GetSimulationFlag());
    EXPECT_NE(copy->GetHWTypeInfo(), module->GetHWTypeInfo());
    EXPECT_EQ(copy->GetSavedHWTypeInfo(), moduleType);
    delete copy;

    EXPECT_TRUE(top->SetSimulationFlag(false));
    EXPECT_EQ(module->GetHWTypeInfo(), moduleType);
    EXPECT_TRUE(module->GetSavedHWTypeInfo()->IsSimulationClone()); // kept for the next switch

    // Units of these controller-side classes are never simulated.
    TypeSpec exempt;
    exempt.code = 0x0A2000EE;
    exempt.controllerClassGuid = {
        0x654fea26, 0xa4f9, 0x4317, {0xa9, 0x79, 0x98, 0x47, 0x64, 0x84, 0x8f, 0x5c}};
    IHWUnit* fixed = top->CreateChildUnit(Type(exempt));
    fixed->SaveHWTypeInfo(true);
    EXPECT_FALSE(fixed->GetSimulationFlag());
    delete fixed;
}

TEST_F(HWConfigurationTest, IdentityAndReservationFollowTheController) {
    ControlSystem* controller = Controller("K1");
    CCO_HWConfiguration* config = Configuration(ControllerType(kHighIntegrity), controller);
    IHWTypeInfo* moduleType = ModuleType();
    IHWUnit* top = config->GetTopHWUnit();
    ASSERT_TRUE(top->AddHWUnit(2, moduleType, 2));
    auto* module = CCO_HWUnit::From(top->FindChildAtPosition(2));

    GUID parentGuid = TestGuid(9);
    module->GetParentGuid(parentGuid);
    EXPECT_EQ(parentGuid, top->GetHWUnitGuid());
    top->GetParentGuid(parentGuid);
    EXPECT_EQ(parentGuid, ControllerGuid(controller));

    CString name;
    module->GetReservationName(name);
    EXPECT_EQ(name, "K1.2");
    CCO_HWUnit::From(top)->GetReservationName(name);
    EXPECT_EQ(name, "K1");
    EXPECT_EQ(module->GetReservationOwner(), ControllerReservable(controller));
    module->SetSavedAsEntity(true);
    EXPECT_EQ(module->GetReservationOwner(), static_cast<Reservable*>(module));
    GUID reserved;
    module->GetGUID(reserved);
    EXPECT_EQ(reserved, module->GetHWUnitGuid());
    EXPECT_EQ(module->GetReservable(), static_cast<Reservable*>(module));
}

TEST_F(HWConfigurationTest, InterfaceUnitsShareFacadesByInterfaceGuid) {
    CCO_HWConfiguration* config = Configuration(ControllerType(kHighIntegrity));
    IHWUnit* top = config->GetTopHWUnit();
    // Without the hardware interface no facade can be made: the interface unit is still placed and
    // the failure is reported.
    std::vector<std::string> lines;
    lines = LogLinesOf([&] { EXPECT_FALSE(top->AddHWUnit(1, InterfaceType(TestGuid(0x51)), 1)); });
    EXPECT_TRUE(
        Contains(lines, "Unable to create Ph with class guid: {00000051-0000-0000-0000000000000000}"));
    EXPECT_TRUE(Contains(lines, "CCO_HWUnit::CreateFacade - error code: 1000"));
    EXPECT_EQ(top->GetNumberOfChildUnits(), 0u);
    EXPECT_EQ(top->CreateFacade(), kHWUnitOk); // a top unit never creates facades
    EXPECT_EQ(top->GetConfigurationFacade(), nullptr);
    EXPECT_EQ(CCO_HWUnit::From(top)->DeleteAllFacades(), kHWUnitOk);

    SetHWUnitFacadeCreator(MakeFacades);
    IHWTypeInfo* sameInterface = InterfaceType(TestGuid(0x52));
    ASSERT_TRUE(top->AddHWUnit(1, sameInterface, 1));
    IHWUnit* outer = top->FindChildAtPosition(1);
    EXPECT_EQ(gFacadesMade, 1);
    ASSERT_NE(outer->GetConfigurationFacade(), nullptr);
    // The same interface below shares the facades; another interface gets its own.
    ASSERT_TRUE(outer->AddHWUnit(0, InterfaceType(TestGuid(0x52)), 0));
    EXPECT_EQ(gFacadesMade, 1);
    EXPECT_EQ(outer->FindChildAtPosition(0)->GetConfigurationFacade(), outer->GetConfigurationFacade());
    EXPECT_EQ(outer->FindChildAtPosition(0)->GetIOAccessFacade(), outer->GetIOAccessFacade());
    ASSERT_TRUE(outer->AddHWUnit(1, InterfaceType(TestGuid(0x53)), 1));
    EXPECT_EQ(gFacadesMade, 2);
    EXPECT_NE(outer->FindChildAtPosition(1)->GetConfigurationFacade(), outer->GetConfigurationFacade());
    // A plain unit below an interface unit must be a simple I/O unit of it.
    lines = LogLinesOf([&] { EXPECT_FALSE(outer->AddHWUnit(2, ModuleType(), 2)); });
    EXPECT_TRUE(
        Contains(lines, "CCO_HWUnit::CalculateFacadeStatus: Unit on address '1.2' should be a simple IO"));
    // A unit of undefined type answers no facade, even below an interface unit.
    IHWUnit* lost = IHWUnit_Creator::CreateUndefHWUnit(0x0A2000AB, TestGuid(0xAB));
    ASSERT_EQ(lost->PasteHWUnit(outer, 3, true), kHWUnitOk);
    EXPECT_EQ(lost->GetConfigurationFacade(), nullptr);
    EXPECT_EQ(CCO_HWUnit::From(outer)->DeleteAllFacades(), kHWUnitOk);
    EXPECT_EQ(CCO_HWUnit::From(outer)->GetOwnFacades().configuration, nullptr);
}

} // namespace
