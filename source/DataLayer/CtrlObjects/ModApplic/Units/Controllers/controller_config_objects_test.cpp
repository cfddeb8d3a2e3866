#include "source/DataLayer/CtrlObjects/ModApplic/Services/hardware_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/UnitOperations/unit_operation_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/project_test_support.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using project_test::ProjectFixture;

namespace {

// A configuration object's parts by configuration, as the hardware model keeps them.
class ConfigParts final : public IHardwareServices {
public:
    ConfigParts() { SetHardwareServices(this); }
    ~ConfigParts() override { SetHardwareServices(nullptr); }
    struct Parts {
        void* accessVariables = nullptr;
        void* exportComConfig = nullptr;
        void* task = nullptr;
        void* hardware = nullptr;
    };
    void* GetAccessVariables(CCO_ControllerConfig* c) override { return parts[c].accessVariables; }
    void* GetExportComConfig(CCO_ControllerConfig* c) override { return parts[c].exportComConfig; }
    void* GetTaskConf(CCO_ControllerConfig* c) override { return parts[c].task; }
    void* GetHWConfiguration(CCO_ControllerConfig* c) override { return parts[c].hardware; }
    void DeleteHWConfiguration(CCO_ControllerConfig* c) override {
        deleted.insert(parts[c].hardware);
        parts[c].hardware = nullptr;
    }

    std::map<CCO_ControllerConfig*, Parts> parts;
    std::set<void*> deleted;
};

class ControllerConfigObjects : public ProjectFixture {
protected:
    project_test::FakeControllerServices controllers;
    ConfigParts hardware;
    int access = 0, exportCom = 0, task = 0, hwConfig = 0;
};

TEST_F(ControllerConfigObjects, FetchingCopiesTheConfigurationsPartsAndNothingElse) {
    ControlSystem* controller = AddController("C1");
    ASSERT_NE(controller->GetControllerConfig(), nullptr);
    void* ownTasks = &task;
    controller->SetTaskControlSys(ownTasks);
    hardware.parts[controller->GetControllerConfig()] = {&access, &exportCom, &task, nullptr};

    controller->FetchConfigObjects();
    EXPECT_EQ(controller->GetFetchedAccessVariables(), &access);
    EXPECT_EQ(controller->GetFetchedExportComConfig(), &exportCom);
    EXPECT_EQ(controller->GetFetchedTaskObject(), &task);
    EXPECT_EQ(controller->GetTaskControlSys(), ownTasks); // the task module's own object stays

    // Parts the configuration no longer holds are forgotten on the next fetch.
    hardware.parts[controller->GetControllerConfig()] = {};
    controller->FetchConfigObjects();
    EXPECT_EQ(controller->GetFetchedAccessVariables(), nullptr);
    EXPECT_EQ(controller->GetFetchedTaskObject(), nullptr);
    controller->SetTaskControlSys(nullptr);
}

TEST_F(ControllerConfigObjects, DeletingTheHardwareConfigurationClearsTheControllersPointer) {
    ControlSystem* controller = AddController("C1");
    auto* configuration = reinterpret_cast<CCO_HWConfiguration*>(&hwConfig);
    controller->SetHWConfiguration(configuration);
    hardware.parts[controller->GetControllerConfig()].hardware = configuration;

    controller->DeleteHWConfiguration();
    EXPECT_EQ(hardware.deleted.count(configuration), 1u);
    EXPECT_EQ(controller->GetHWConfiguration(), nullptr);
}

// The distribution's pending actions by unit.
class PendingActions final : public IUnitRuntimeServices {
public:
    PendingActions() { SetUnitRuntimeServices(this); }
    ~PendingActions() override { SetUnitRuntimeServices(nullptr); }
    bool IsDistrActionSelected(const FileOrganizationUnit&, int32_t code) override { return code == action; }
    bool IsOnlineMode() override { return online; }
    bool HasProgramInstance(const ApplicationUnit& application) override { return &application == running; }
    int32_t action = 0;
    bool online = false;
    const ApplicationUnit* running = nullptr;
};

TEST_F(ControllerConfigObjects, AnApplicationIsPendingForInitColdAndAction5Downloads) {
    ApplicationUnit* app = AddApplication("App");
    PendingActions distribution;
    int object = 0;
    const struct {
        int32_t action;
        bool withObject;
        bool pending;
    } cases[] = {
        {3, true, true},  {2, true, true},  {5, true, true},   {1, true, false},
        {4, true, false}, {0, true, false}, {3, false, false},
    };
    for (const auto& c : cases) {
        distribution.action = c.action;
        app->GetDistributionData()->object = c.withObject ? &object : nullptr;
        EXPECT_EQ(app->IsDistributionActionPending(), c.pending) << c.action << " " << c.withObject;
    }
    app->GetDistributionData()->object = nullptr;
}

TEST_F(ControllerConfigObjects, AnApplicationCountsAsInstantiatedOnlineOrWhenItRuns) {
    ApplicationUnit* app = AddApplication("App");
    ApplicationUnit* other = AddApplication("Other");
    PendingActions runtime;
    EXPECT_FALSE(app->IsOnlineOrInstantiated());
    runtime.running = app;
    EXPECT_TRUE(app->IsOnlineOrInstantiated());
    EXPECT_FALSE(other->IsOnlineOrInstantiated());
    runtime.online = true;
    EXPECT_TRUE(other->IsOnlineOrInstantiated());
}

} // namespace
