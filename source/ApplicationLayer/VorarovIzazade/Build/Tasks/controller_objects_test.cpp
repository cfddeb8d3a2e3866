#include "source/ApplicationLayer/VorarovIzazade/Build/Tasks/controller_objects.h"

#include "source/ApplicationLayer/OpenInterface/oi_test_support.h"
#include "source/ApplicationLayer/VorarovIzazade/Build/Tasks/task.h"
#include "source/ApplicationLayer/VorarovIzazade/Link/AccessVariables/access_variable_data.h"
#include "source/ApplicationLayer/VorarovIzazade/Link/ExportCom/export_com_config.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/controller_object_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/hardware_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_callbacks.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/cc_objects/ControllerConfig/controller_config.h"
#include "source/DataLayer/cc_objects/ControllerConfig/controller_config_services.h"
#include "source/DataLayer/cc_objects/ControllerConfig/hw_controller_services.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Real configuration objects, as the hardware model makes them for a controller.
class RealConfigs final : public IControllerServices {
public:
    RealConfigs() { SetControllerServices(this); }
    ~RealConfigs() override { SetControllerServices(nullptr); }
    CCO_ControllerConfig* CreateControllerConfig(ControlSystem& controller, const CString&,
                                                 const CString&) override {
        return ::CreateControllerConfig(nullptr, nullptr, &controller);
    }
    void DeleteControllerConfig(CCO_ControllerConfig* config) override { delete config; }
    bool IsControllerConfigLoaded(const CCO_ControllerConfig*) override { return true; }
    void ReleaseControllerObjects(ControlSystem& controller) override { FreeTaskControlSystem(controller); }
    void AddApplicationToController(const CString&, const CString&) override {}
    void RemoveApplication(const CString&) override {}
};

class ControllerObjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        oitest::UseRuntimeAndEnglishTexts();
        RegisterControllerConfigServices();
        RegisterControllerObjectsWithProjectModel();
    }
    void TearDown() override {
        SetControllerObjectServices(nullptr);
        SetHardwareServices(nullptr);
        SetControllerRecordReleasers({});
    }
    RealConfigs configs;
};

TEST_F(ControllerObjectsTest, AControllerHandsItsTaskListAndAccessElementToItsConfiguration) {
    auto first = std::make_unique<ControlSystem>("PLC1", "");
    first->CreateTaskAndAccessObjects();
    CCO_ControllerConfig* config = first->GetControllerConfig();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->GetTaskConfiguration(), FindTaskControlSystem(*first));
    ASSERT_NE(FindTaskControlSystem(*first), nullptr);
    EXPECT_EQ(FindTaskControlSystem(*first)->GetControllerName(), CString("PLC1"));
    EXPECT_EQ(FindTaskControlSystem(*first)->GetOwner(), first.get());
    EXPECT_EQ(config->GetAccessVariables(), FindAccessVariableData("PLC1"));
    ASSERT_NE(config->GetAccessVariables(), nullptr);

    // The name is taken: the second controller's configuration gets no element, the first keeps its own.
    auto second = std::make_unique<ControlSystem>("plc1", "");
    second->CreateTaskAndAccessObjects();
    EXPECT_EQ(second->GetControllerConfig()->GetAccessVariables(), nullptr);
    EXPECT_NE(second->GetControllerConfig()->GetTaskConfiguration(), nullptr);
    EXPECT_EQ(FindAccessVariableData("PLC1"), config->GetAccessVariables());

    first->FetchConfigObjects();
    EXPECT_EQ(first->GetFetchedAccessVariables(), config->GetAccessVariables());
    EXPECT_EQ(first->GetFetchedTaskObject(), FindTaskControlSystem(*first));

    // The configuration releases the element with the controller; the name is free again.
    first.reset();
    EXPECT_EQ(FindAccessVariableData("PLC1"), nullptr);
    second.reset();
    auto again = std::make_unique<ControlSystem>("PLC1", "");
    again->CreateTaskAndAccessObjects();
    EXPECT_NE(again->GetControllerConfig()->GetAccessVariables(), nullptr);
}

TEST_F(ControllerObjectsTest, WithoutAConfigurationNoElementKeepsTheNameTaken) {
    SetControllerServices(nullptr);
    {
        auto controller = std::make_unique<ControlSystem>("Lone", "");
        controller->CreateTaskAndAccessObjects();
        EXPECT_EQ(FindAccessVariableData("Lone"), nullptr);
        EXPECT_NE(FindTaskControlSystem(*controller), nullptr) << "the controller's own task list";
        EXPECT_EQ(controller->RecreateExportComConfig(), nullptr);
        FreeTaskControlSystem(*controller);
    }
    SetControllerServices(&configs);
}

TEST_F(ControllerObjectsTest, RecreatingTheExportListReplacesTheOldOneWithAnEmptyOne) {
    auto owner = std::make_unique<ControlSystem>("PLC2", "");
    ControlSystem& controller = *owner;
    controller.CreateTaskAndAccessObjects();
    auto* first = static_cast<ExportComConfig*>(controller.RecreateExportComConfig());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->owner, owner.get());
    AddExportComItem(first, "App", "PLC3");
    controller.FetchConfigObjects();
    EXPECT_EQ(controller.GetFetchedExportComConfig(), first);

    // The old list is freed (the sanitizer sees any later use); the controller forgets it too.
    auto* second = static_cast<ExportComConfig*>(controller.RecreateExportComConfig());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(controller.GetControllerConfig()->GetTextPairList(), second);
    EXPECT_EQ(controller.GetFetchedExportComConfig(), nullptr);
    EXPECT_TRUE(Empty(second->items));
}

// What the hardware model registers at its set-up: the configuration releases its records, the
// controller its task list, each once (the sanitizer sees a second release).
TEST_F(ControllerObjectsTest, TheHardwareModelsServicesReleaseEveryObjectOnce) {
    RegisterHWControllerServices();
    auto controller = std::make_unique<ControlSystem>("PLC4", "");
    controller->CreateTaskAndAccessObjects();
    ASSERT_NE(controller->RecreateExportComConfig(), nullptr);
    CCO_ControllerConfig* config = controller->GetControllerConfig();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->GetTaskConfiguration(), FindTaskControlSystem(*controller));
    EXPECT_EQ(config->GetAccessVariables(), FindAccessVariableData("PLC4"));

    ControllerServices().ReleaseControllerObjects(*controller);
    EXPECT_EQ(FindTaskControlSystem(*controller), nullptr);
    EXPECT_EQ(config->GetTaskConfiguration(), nullptr);
    GetTaskControlSystem(*controller); // a fresh list, freed with the controller
    controller.reset();
    EXPECT_EQ(FindAccessVariableData("PLC4"), nullptr);
    SetControllerServices(&configs);
}

} // namespace
