#include "source/DataLayer/cc_objects/ControllerConfig/hw_controller_services.h"

#include "runtime/base/pstring.h"
#include "runtime/base/string_convert.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_info.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/controller_object_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/hardware_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_callbacks.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/cc_objects/Connections/ihw_application_list.h"
#include "source/DataLayer/cc_objects/Connections/ihw_control_sys_list.h"
#include "source/DataLayer/cc_objects/ControllerConfig/controller_config.h"
#include "source/DataLayer/cc_objects/ControllerConfig/controller_config_services.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_model_test_util.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace hw_controller_services_testing {
namespace {

using namespace hw_model_testing;

constexpr uint32_t kControllerCode = 0x0F100000;

std::string TextOf(const CountedString* text) {
    CString out;
    pStringToCString(text, out);
    return out.str();
}

// Counts what the controller hands back to the layers that made its objects.
class CountingObjects final : public IControllerObjectServices {
public:
    void Release(ControllerObjectKind kind, void*) override { released.push_back(kind); }
    std::vector<ControllerObjectKind> released;
};

class HWControllerServicesTest : public HWModelTest {
protected:
    void SetUp() override {
        HWModelTest::SetUp();
        RegisterControllerConfigServices();
        RegisterHWControllerServices();
        TypeSpec spec;
        spec.code = kControllerCode;
        controllerType_ = Type(spec);
    }
    void TearDown() override {
        SetControllerServices(nullptr);
        SetHardwareServices(nullptr);
        SetControllerObjectServices(nullptr);
        HWModelTest::TearDown();
    }
    static CC_Objects::IHWControlSysElement* ListElement(const char* controller) {
        return CC_Objects::IHWControlSysList::getInstance()->GetHWControlSysElement(controller);
    }
    // The configuration the hardware model makes for the controller, kept by its configuration object.
    CCO_HWConfiguration* GiveConfiguration(ControlSystem& controller) {
        CCO_HWConfiguration* configuration =
            CCO_HWConfiguration::CreateHWConfiguration(controllerType_, &controller);
        controller.GetControllerConfig()->SetHWConfiguration(configuration);
        return configuration;
    }
    IHWTypeInfo* controllerType_ = nullptr;
};

TEST_F(HWControllerServicesTest, AControllerGetsItsOwnConfigurationObject) {
    auto controller = std::make_unique<ControlSystem>("K_Own", "");
    CCO_ControllerConfig* config = controller->GetControllerConfig();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->GetControlSystem(), controller.get());
    EXPECT_EQ(TextOf(config->GetControllerName()), "K_Own");
    EXPECT_EQ(TextOf(config->GetSecondText()), "");
    EXPECT_TRUE(controller->IsContentLoaded());

    // Without the hardware model, as before: no object and nothing loaded.
    SetControllerServices(nullptr);
    auto bare = std::make_unique<ControlSystem>("K_Bare", "");
    EXPECT_EQ(bare->GetControllerConfig(), nullptr);
    EXPECT_FALSE(bare->IsContentLoaded());
}

// However the hardware configuration goes, its top unit and its control-system entry are freed once
// (the sanitizer sees a second delete) and the controller does not keep a dangling pointer.
TEST_F(HWControllerServicesTest, TheHardwareConfigurationIsFreedOnceWhicheverWayItGoes) {
    enum class Way { DestroyController, DeleteFirst, ServicesDeleteFirst };
    const struct {
        const char* name;
        Way way;
    } cases[] = {
        {"K_Destroy", Way::DestroyController},
        {"K_DeleteFirst", Way::DeleteFirst},
        {"K_ServicesFirst", Way::ServicesDeleteFirst},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto controller = std::make_unique<ControlSystem>(c.name, "");
        CCO_HWConfiguration* configuration = GiveConfiguration(*controller);
        ASSERT_NE(configuration, nullptr);
        EXPECT_EQ(controller->GetHWConfiguration(), configuration);
        EXPECT_TRUE(controllerType_->HasHWUnitReferences());
        EXPECT_NE(ListElement(c.name), nullptr);
        if (c.way == Way::DeleteFirst)
            controller->DeleteHWConfiguration();
        if (c.way == Way::ServicesDeleteFirst)
            HardwareServices().DeleteHWConfiguration(controller->GetControllerConfig());
        if (c.way != Way::DestroyController) {
            EXPECT_EQ(controller->GetHWConfiguration(), nullptr);
            EXPECT_EQ(controller->GetControllerConfig()->GetHWConfiguration(), nullptr);
            EXPECT_FALSE(controllerType_->HasHWUnitReferences());
        }
        controller.reset();
        EXPECT_FALSE(controllerType_->HasHWUnitReferences());
        EXPECT_EQ(ListElement(c.name), nullptr);
    }
}

TEST_F(HWControllerServicesTest, TheControllersTaskListAndSettingsGoWithIt) {
    CountingObjects objects;
    SetControllerObjectServices(&objects);
    int tasks = 0;
    int settings = 0;
    auto controller = std::make_unique<ControlSystem>("K_Objects", "");
    controller->SetTaskControlSys(&tasks);
    controller->SetCommonControllerSettings(&settings);
    ControllerServices().ReleaseControllerObjects(*controller);
    EXPECT_EQ(controller->GetTaskControlSys(), nullptr);
    EXPECT_EQ(controller->GetCommonControllerSettings(), nullptr);
    // Nothing is left to release twice when the controller goes.
    controller.reset();
    EXPECT_EQ(objects.released, (std::vector<ControllerObjectKind>{ControllerObjectKind::TaskControlSys,
                                                                   ControllerObjectKind::CommonControllerSettings}));
}

TEST_F(HWControllerServicesTest, ApplicationsEnterAndLeaveTheHardwareLists) {
    auto controller = std::make_unique<ControlSystem>("K_Apps", "");
    GiveConfiguration(*controller);
    CC_Objects::IHWControlSysElement* element = ListElement("K_Apps");
    ASSERT_NE(element, nullptr);
    IControllerServices& services = ControllerServices();
    CC_Objects::IHWApplicationList* applications = CC_Objects::IHWApplicationList::getInstance();

    services.AddApplicationToController("K_Apps", "App1");
    services.AddApplicationToController("K_Apps", "App1"); // already held: no second entry
    services.AddApplicationToController("K_Nowhere", "App2"); // no entry: nothing to add to
    EXPECT_NE(element->GetVarConnApplication("App1"), nullptr);
    EXPECT_EQ(element->GetVarConnApplications()->size(), 1u);
    EXPECT_TRUE(applications->ExistsApplication("App1"));
    EXPECT_FALSE(applications->ExistsApplication("App2"));

    services.RemoveApplication("App1");
    EXPECT_FALSE(applications->ExistsApplication("App1"));
    services.RemoveApplication("Unknown");
    controller.reset();
}

} // namespace
} // namespace hw_controller_services_testing
