#include "source/DataLayer/cc_objects/ControllerConfig/controller_config_answers.h"

#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Controllers/controller_address.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Controllers/controller_keys.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/hardware_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_callbacks.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/controller_hardware.h"
#include "source/DataLayer/CtrlObjects/ModApplic/version.h"
#include "source/DataLayer/cc_objects/ControllerConfig/controller_config.h"
#include "source/DataLayer/cc_objects/ControllerConfig/controller_config_services.h"
#include "source/DataLayer/cc_objects/ControllerConfig/hw_controller_services.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_file_objects.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_type.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_model_test_util.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace controller_config_answers_testing {
namespace {

using namespace hw_model_testing;
using CC_Objects::IHWUnit;

constexpr uint32_t kPlainControllerCode = 0x0F100000;
constexpr uint32_t kModuleCode = 0x0A000501;
constexpr uint32_t kMarkedModuleCode = 0x0A000502;

// Controllers of the project model whose configuration objects and hardware configurations are the
// hardware model's own, answered through the registered services.
class ControllerConfigAnswersTest : public HWModelTest {
protected:
    void SetUp() override {
        HWModelTest::SetUp();
        RegisterControllerConfigServices();
        RegisterHWControllerServices();
    }
    void TearDown() override {
        controllers_.clear();
        SetControllerServices(nullptr);
        SetHardwareServices(nullptr);
        HWModelTest::TearDown();
    }
    // A controller type with a plain module and a marked one below it.
    IHWTypeInfo* ControllerType(uint32_t code, bool marked = false) {
        TypeSpec spec;
        spec.code = code;
        spec.subUnits = {SubUnitSpec(kModuleCode, {1, 2}), SubUnitSpec(kMarkedModuleCode, {1, 2})};
        if (marked)
            spec.extend = [](HWUnitInfo* record) { record->UnitFlagByte = 1; };
        return Type(spec);
    }
    IHWTypeInfo* ModuleType(bool marked) {
        TypeSpec spec;
        spec.code = marked ? kMarkedModuleCode : kModuleCode;
        if (marked)
            spec.extend = [](HWUnitInfo* record) { record->UnitFlagByte = 4; };
        return Type(spec);
    }
    ControlSystem* NewController(const std::string& name) {
        controllers_.push_back(std::make_unique<ControlSystem>(name.c_str(), ""));
        return controllers_.back().get();
    }
    // The configuration the storage makes: held by the configuration object and the controller.
    static CCO_HWConfiguration* GiveConfiguration(ControlSystem& controller, IHWTypeInfo* type) {
        CCO_HWConfiguration* configuration = CCO_HWConfiguration::CreateHWConfiguration(type, &controller);
        controller.GetControllerConfig()->SetHWConfiguration(configuration);
        return configuration;
    }

private:
    std::vector<std::unique_ptr<ControlSystem>> controllers_;
};

// Every controller type gives its id; only the three high-integrity ones are recognised as such, and
// only the loop-check type as loop check.
TEST_F(ControllerConfigAnswersTest, TheControllerTypeIdComesFromTheHardwareConfiguration) {
    const struct {
        uint32_t code;
        bool highIntegrity;
        bool loopCheck;
    } cases[] = {
        {0x0F100000, false, false}, {0x0F200000, false, false}, {0x0F300000, false, false},
        {0x0F400000, false, false}, {0x0F400011, false, false}, {0x0F400012, false, false},
        {0x0F500000, true, false},  {0x0F700000, true, false},  {0x0F800000, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        ControlSystem* controller = NewController("K_" + std::to_string(c.code));
        CCO_HWConfiguration* configuration = GiveConfiguration(*controller, ControllerType(c.code));
        ASSERT_NE(configuration, nullptr);
        EXPECT_EQ(::GetHWConfiguration(*controller), static_cast<void*>(configuration));
        EXPECT_EQ(GetControllerHWTypeId(*controller), static_cast<int32_t>(c.code));
        EXPECT_EQ(IsHighIntegrityController(*controller), c.highIntegrity);
        EXPECT_EQ(IsLoopCheckController(*controller), c.loopCheck);
        EXPECT_EQ(::GetHWVarConnections(*controller), static_cast<void*>(configuration->GetHWControlSysElement()));
        EXPECT_NE(::GetHWVarConnections(*controller), nullptr);
    }
}

// Whichever object holds the configuration, the controller finds it; without one, every answer is
// that of a controller without hardware.
TEST_F(ControllerConfigAnswersTest, AConfigurationIsFoundWhereverItIsHeldAndMissedWhenGone) {
    enum class Holder { None, ConfigurationObject, ControllerOnly, Deleted };
    const struct {
        const char* name;
        Holder holder;
        bool found;
    } cases[] = {
        {"K_None", Holder::None, false},
        {"K_Object", Holder::ConfigurationObject, true},
        {"K_ControllerOnly", Holder::ControllerOnly, true},
        {"K_Deleted", Holder::Deleted, false},
    };
    IHWTypeInfo* type = ControllerType(0x0F500000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ControlSystem* controller = NewController(c.name);
        CCO_HWConfiguration* configuration = nullptr;
        // Freed while its controller lives.
        std::unique_ptr<CCO_HWConfiguration> controllerOnly;
        if (c.holder == Holder::ControllerOnly) {
            controllerOnly.reset(CCO_HWConfiguration::CreateHWConfiguration(type, controller));
            configuration = controllerOnly.get();
        } else if (c.holder != Holder::None)
            configuration = GiveConfiguration(*controller, type);
        if (c.holder == Holder::Deleted) {
            HardwareServices().DeleteHWConfiguration(controller->GetControllerConfig());
            configuration = nullptr;
        }
        EXPECT_EQ(::GetHWConfiguration(*controller), static_cast<void*>(configuration));
        EXPECT_EQ(::GetTopHWUnit(*controller) != nullptr, c.found);
        EXPECT_EQ(IsHighIntegrityController(*controller), c.found);
        EXPECT_EQ(GetControllerHWTypeId(*controller), c.found ? 0x0F500000 : 0);
        EXPECT_EQ(controller->GetHWConfigStateFlag(), 0);
        EXPECT_FALSE(controller->HasMarkedHWType());
        EXPECT_FALSE(controller->IsReservedByOtherUser());
        controller->SetSystemAddress("10.1.2.3:4");
        EXPECT_EQ(controller->GetSystemIdentity(), CString("10.1.2.3:4"));
        if (configuration != nullptr) {
            EXPECT_EQ(configuration->GetSystemAddress(), CString("10.1.2.3:4"));
        }
    }
    // A unit is no configuration.
    ControlSystem* other = NewController("K_Other");
    void* top = CCO_HWUnit::From(GiveConfiguration(*other, type)->GetTopHWUnit());
    EXPECT_EQ(HardwareServices().GetConfigurationHWTypeId(top), 0);
    EXPECT_EQ(HardwareServices().GetConfigurationHWTypeId(nullptr), 0);
    EXPECT_EQ(HardwareServices().GetConfigurationStateFlag(nullptr), 0);
    EXPECT_EQ(HardwareServices().GetHWConfiguration(nullptr), nullptr);
    EXPECT_EQ(HardwareServices().GetHWVarConnections(nullptr), nullptr);
}

// The simulation flag is the state flag the controller mixes into its address code.
TEST_F(ControllerConfigAnswersTest, TheStateFlagFollowsTheSimulationFlag) {
    ControlSystem* controller = NewController("K_State");
    CCO_HWConfiguration* configuration = GiveConfiguration(*controller, ControllerType(0x0F500000));
    controller->SetSystemIdentity("192.168.1.5:3");
    EXPECT_EQ(controller->GetHWConfigStateFlag(), 0);
    EXPECT_EQ(controller->GetAddressCode(), 0x40A80105u) << "suffix 3, flag 0";
    configuration->SetSimulationFlag(true);
    EXPECT_EQ(controller->GetHWConfigStateFlag(), 1);
    EXPECT_EQ(controller->GetAddressCode(), 0x80A80105u) << "suffix 3, flag 1";
    configuration->SetSimulationFlag(false);
    EXPECT_EQ(controller->GetHWConfigStateFlag(), 0);
}

// The address the controller settles on, given or chosen for the type its configuration records,
// reaches that configuration.
TEST_F(ControllerConfigAnswersTest, TheSystemAddressIsHandedToTheConfiguration) {
    struct LocalHost final : IControllerNetworkServices {
        CString GetLocalSystemName() override { return "10.9.8.7:5"; }
    } network;
    SetControllerNetworkServices(&network);
    const struct {
        const char* name;
        uint32_t code;
        const char* text;
        const char* stored;
    } cases[] = {
        {"K_Given", 0x0F800000, "10.0.0.7:3", "10.0.0.7:3"},
        {"K_PlainDefault", kPlainControllerCode, "", "172.16.0.0"},
        {"K_WorkstationDefault", 0x0F200000, "", "10.9.8.7:2"},
        {"K_SoftHighIntegrityDefault", 0x0F700000, "", "10.9.8.7:2"},
        {"K_LoopCheckDefault", 0x0F800000, "", "127.0.0.1:50"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ControlSystem* controller = NewController(c.name);
        CCO_HWConfiguration* configuration = GiveConfiguration(*controller, ControllerType(c.code));
        controller->SetSystemAddress(c.text);
        EXPECT_EQ(controller->GetSystemIdentity(), CString(c.stored));
        EXPECT_EQ(configuration->GetSystemAddress(), CString(c.stored));
    }
    SetControllerNetworkServices(nullptr);
}

// A unit answers for its own reservation only; the controller walks the whole tree for it.
TEST_F(ControllerConfigAnswersTest, AUnitReservedByAnotherUserAnywhereInTheTreeIsSeen) {
    const struct {
        const char* name;
        ReservationState top;
        ReservationState child;
        bool topAnswer;
        bool childAnswer;
        bool controllerAnswer;
    } cases[] = {
        {"K_Free", NotReserved, NotReserved, false, false, false},
        {"K_Mine", ReservedByMe, ReservedByMe, false, false, false},
        {"K_DeepOther", NotReserved, ReservedByOther, false, true, true},
        {"K_TopOther", ReservedByOther, NotReserved, true, false, true},
    };
    IHWTypeInfo* type = ControllerType(kPlainControllerCode);
    IHWTypeInfo* module = ModuleType(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ControlSystem* controller = NewController(c.name);
        CCO_HWConfiguration* configuration = GiveConfiguration(*controller, type);
        IHWUnit* top = configuration->GetTopHWUnit();
        ASSERT_TRUE(top->AddHWUnit(2, module, 2));
        CCO_HWUnit* child = CCO_HWUnit::From(top->FindChildAtPosition(2));
        ASSERT_NE(child, nullptr);
        CCO_HWUnit::From(top)->SetReservationState(c.top);
        child->SetReservationState(c.child);
        EXPECT_EQ(HardwareServices().IsUnitReservedByOtherUser(CCO_HWUnit::From(top)), c.topAnswer);
        EXPECT_EQ(HardwareServices().IsUnitReservedByOtherUser(child), c.childAnswer);
        EXPECT_EQ(controller->IsReservedByOtherUser(), c.controllerAnswer);
    }
    EXPECT_FALSE(HardwareServices().IsUnitReservedByOtherUser(nullptr));
}

// A unit whose type's description carries the flag byte marks the controller, at the top or deep down;
// a unit of the undefined type marks nothing.
TEST_F(ControllerConfigAnswersTest, AMarkedTypeAnywhereInTheTreeMarksTheController) {
    const struct {
        const char* name;
        bool topMarked;
        bool childMarked;
        bool undefinedChild;
        bool expected;
    } cases[] = {
        {"K_Unmarked", false, false, false, false},
        {"K_TopMarked", true, false, false, true},
        {"K_ChildMarked", false, true, false, true},
        {"K_UndefinedChild", false, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ControlSystem* controller = NewController(c.name);
        CCO_HWConfiguration* configuration =
            GiveConfiguration(*controller, ControllerType(kPlainControllerCode, c.topMarked));
        IHWUnit* top = configuration->GetTopHWUnit();
        ASSERT_TRUE(top->AddHWUnit(1, ModuleType(false), 1));
        if (c.childMarked) {
            ASSERT_TRUE(top->AddHWUnit(2, ModuleType(true), 2));
        }
        if (c.undefinedChild)
            top->FindChildAtPosition(1)->LinkToUndefinedHWTypeInfo();
        EXPECT_EQ(HardwareServices().HasTypeMarker(CCO_HWUnit::From(top)), c.topMarked);
        EXPECT_EQ(controller->HasMarkedHWType(), c.expected);
    }
    EXPECT_FALSE(HardwareServices().HasTypeMarker(nullptr));
}

// The firmware's build version of the controller's library type is its system version; a type without
// firmware, or with a blank build version, leaves 1.0.0.
TEST_F(ControllerConfigAnswersTest, TheSystemVersionIsTheBuildVersionOfTheControllerTypesFirmware) {
    const struct {
        const char* name;
        bool firmware;
        const char* buildVersion;
        CVersion expected;
        bool answered;
    } cases[] = {
        {"K_NoFirmware", false, "", CVersion(1, 0, 0), false},
        {"K_Firmware", true, "6.1.1000.69", CVersion(6, 1, 1000), true},
        {"K_OlderFirmware", true, "5.1.1002.3", CVersion(5, 1, 1002), true},
        {"K_BlankBuildVersion", true, "   ", CVersion(1, 0, 0), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IHWTypeInfo* info = ControllerType(0x0F700000);
        HWType* standIn = info->GetHWType();
        auto libraryType = std::make_unique<HWType>("Controller", "4711");
        if (c.firmware)
            libraryType->CreateFWFile("firmware")->SetBuildVersion(c.buildVersion);
        info->SetHWType(libraryType.get());
        ControlSystem* controller = NewController(c.name);
        GiveConfiguration(*controller, info);
        CVersion version(9, 9, 9);
        EXPECT_EQ(HardwareServices().GetFirmwareSystemVersion(*controller, version), c.answered);
        EXPECT_EQ(GetSystemVersion(*controller), c.expected);
        info->SetHWType(standIn);
    }
    ControlSystem* bare = NewController("K_Bare");
    CVersion version;
    EXPECT_FALSE(HardwareServices().GetFirmwareSystemVersion(*bare, version));
}

} // namespace
} // namespace controller_config_answers_testing
