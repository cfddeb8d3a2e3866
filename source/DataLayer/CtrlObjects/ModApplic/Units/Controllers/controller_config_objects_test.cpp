#include "source/DataLayer/CtrlObjects/ModApplic/Controllers/download_parts.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/controller_object_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/hardware_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/UnitOperations/unit_operation_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/project_test_support.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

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
    void SetTaskConf(CCO_ControllerConfig* c, void* p) override {
        handed.push_back("task");
        parts[c].task = p;
    }
    void SetAccessVariables(CCO_ControllerConfig* c, void* p) override {
        handed.push_back("access");
        parts[c].accessVariables = p;
    }
    void SetExportComConfig(CCO_ControllerConfig* c, void* p) override { parts[c].exportComConfig = p; }

    // A hardware tree of named units: children in index order, a type link and type data records.
    struct Unit {
        std::vector<Unit*> children;
        Unit* parent = nullptr;
        bool linked = true;
        std::map<int32_t, std::string> records;
    };
    void* GetTopHWUnit(CCO_ControllerConfig*) override { return top; }
    void* FirstChildUnit(void* u) override {
        auto& children = static_cast<Unit*>(u)->children;
        return children.empty() ? nullptr : children.front();
    }
    void* NextSiblingUnit(void* u) override {
        const Unit* unit = static_cast<Unit*>(u);
        auto& siblings = unit->parent->children;
        for (size_t i = 0; i + 1 < siblings.size(); ++i)
            if (siblings[i] == unit)
                return siblings[i + 1];
        return nullptr;
    }
    bool IsLinkedToHWType(void* u) override { return static_cast<Unit*>(u)->linked; }
    bool GetHWTypeDataRecord(void* u, int32_t kind, std::vector<uint8_t>& data) override {
        const auto& records = static_cast<Unit*>(u)->records;
        const auto found = records.find(kind);
        if (found == records.end())
            return false;
        data.assign(found->second.begin(), found->second.end());
        return true;
    }

    std::map<CCO_ControllerConfig*, Parts> parts;
    std::set<void*> deleted;
    std::vector<std::string> handed;
    Unit* top = nullptr;
};

// The layers above: objects made by name, access elements refused for names already taken.
class LayerObjects final : public IControllerObjectServices {
public:
    LayerObjects() { SetControllerObjectServices(this); }
    ~LayerObjects() override { SetControllerObjectServices(nullptr); }
    void* CreateTaskControlSys(ControlSystem& c) override { return Make("tasks " + c.GetName().str()); }
    void* CreateAccessVariableElement(const CString& name, int32_t& status) override {
        if (taken.count(name.str()) != 0) {
            status = 5007;
            return nullptr;
        }
        status = 0;
        return Make("access " + name.str());
    }
    void* CreateExportComConfig(ControlSystem& c) override { return Make("export " + c.GetName().str()); }
    void Release(ControllerObjectKind kind, void* object) override {
        released.push_back(std::to_string(static_cast<int>(kind)) + " " + *static_cast<std::string*>(object));
    }
    void* Make(const std::string& name) { return &made.emplace_back(name); }
    static std::string Name(const void* object) {
        return object != nullptr ? *static_cast<const std::string*>(object) : "";
    }

    std::set<std::string> taken;
    std::deque<std::string> made;
    std::vector<std::string> released;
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

TEST_F(ControllerConfigObjects, TheTaskListGoesFirstAndATakenNameGetsNoAccessElement) {
    const struct {
        const char* name;
        bool taken;
        const char* access;
    } cases[] = {{"C1", false, "access C1"}, {"C2", true, ""}};
    for (const auto& c : cases) {
        LayerObjects layers;
        if (c.taken)
            layers.taken.insert(c.name);
        hardware.handed.clear();
        ControlSystem* controller = AddController(c.name);
        controller->CreateTaskAndAccessObjects();
        const ConfigParts::Parts& parts = hardware.parts[controller->GetControllerConfig()];
        EXPECT_EQ(LayerObjects::Name(parts.task), std::string("tasks ") + c.name);
        EXPECT_EQ(LayerObjects::Name(parts.accessVariables), c.access) << c.name;
        EXPECT_EQ(hardware.handed, (std::vector<std::string>{"task", "access"})) << c.name;
        EXPECT_TRUE(layers.released.empty());
        hardware.parts.clear();
    }
}

TEST_F(ControllerConfigObjects, WithoutAConfigurationObjectTheAccessElementIsLetGo) {
    LayerObjects layers;
    SetControllerServices(nullptr);
    {
        auto controller = std::make_unique<ControlSystem>("Lone", "");
        controller->CreateTaskAndAccessObjects();
        EXPECT_TRUE(hardware.handed.empty());
        EXPECT_EQ(layers.released, (std::vector<std::string>{"1 access Lone"}));
        EXPECT_EQ(controller->RecreateExportComConfig(), nullptr);
        EXPECT_EQ(layers.made.size(), 2u) << "no export list without a configuration";
    }
    SetControllerServices(&controllers);
}

TEST_F(ControllerConfigObjects, RecreatingTheExportListReleasesTheOldOneAndForgetsItsReference) {
    LayerObjects layers;
    ControlSystem* controller = AddController("C1");
    ConfigParts::Parts& parts = hardware.parts[controller->GetControllerConfig()];

    void* first = controller->RecreateExportComConfig();
    EXPECT_EQ(LayerObjects::Name(first), "export C1");
    EXPECT_EQ(parts.exportComConfig, first);
    EXPECT_TRUE(layers.released.empty()) << "nothing to release the first time";

    controller->FetchConfigObjects();
    void* second = controller->RecreateExportComConfig();
    EXPECT_NE(second, first);
    EXPECT_EQ(parts.exportComConfig, second);
    EXPECT_EQ(layers.released, (std::vector<std::string>{"2 export C1"}));
    EXPECT_EQ(controller->GetFetchedExportComConfig(), nullptr);
}

// The download part services release the parts they are asked for, by name.
class ReleasedParts final : public IDownloadPartServices {
public:
    ReleasedParts() { SetDownloadPartServices(this); }
    ~ReleasedParts() override { SetDownloadPartServices(nullptr); }
    void ReleaseTaskConfiguration(void*& part) override { Release("tasks", part); }
    void ReleaseVariableAccess(void*& part) override { Release("access", part); }
    void ReleaseFurtherPart(void*& part) override { Release("export", part); }
    void Release(const char* what, void*& part) {
        released.push_back(what);
        part = nullptr;
    }
    std::vector<std::string> released;
};

TEST_F(ControllerConfigObjects, TheRuntimeRecordReleasesOnlyTheObjectsItHolds) {
    ControlSystem* controller = AddController("C1");
    int record = 0, tasks = 0, access = 0, further = 0;
    const struct {
        bool tasks, access, further;
        std::vector<std::string> released;
    } cases[] = {
        {true, true, true, {"tasks", "access", "export"}},
        {false, true, false, {"access"}},
        {false, false, false, {}},
    };
    for (const auto& c : cases) {
        ReleasedParts services;
        DownloadParts& parts = controller->GetDownloadParts();
        parts.configurationRecord = &record;
        parts.taskConfiguration = c.tasks ? &tasks : nullptr;
        parts.variableAccess = c.access ? &access : nullptr;
        parts.furtherPart = c.further ? &further : nullptr;
        controller->ReleaseConfigObjects();
        EXPECT_EQ(services.released, c.released);
        EXPECT_EQ(parts.taskConfiguration, nullptr);
        EXPECT_EQ(parts.variableAccess, nullptr);
        EXPECT_EQ(parts.furtherPart, nullptr);
        EXPECT_EQ(parts.configurationRecord, &record) << "the record itself stays";
    }
    controller->GetDownloadParts().configurationRecord = nullptr;
}

TEST_F(ControllerConfigObjects, ClearingTheBuildObjectsReleasesWhatIsThere) {
    LayerObjects layers;
    ControlSystem* controller = AddController("C1");
    controller->SetCommonControllerSettings(layers.Make("settings"));
    controller->SetHWRecord(layers.Make("hw"));
    controller->SetExtConfigCRC(0x1234);
    controller->ClearBuildObjects();
    EXPECT_EQ(layers.released, (std::vector<std::string>{"3 settings", "4 hw"}));
    EXPECT_EQ(controller->GetCommonControllerSettings(), nullptr);
    EXPECT_EQ(controller->GetHWRecord(), nullptr);
    EXPECT_EQ(controller->GetExtConfigCRC(), 0);

    layers.released.clear();
    controller->ClearBuildObjects();
    EXPECT_TRUE(layers.released.empty());
}

TEST_F(ControllerConfigObjects, TypeDataIsCollectedDepthFirstFromLinkedUnitsWithAKind1Record) {
    using Unit = ConfigParts::Unit;
    Unit top, a, b, c, d, e, f;
    const auto adopt = [](Unit& parent, std::vector<Unit*> children) {
        parent.children = children;
        for (Unit* child : children)
            child->parent = &parent;
    };
    adopt(top, {&a, &b, &c, &e});
    adopt(c, {&d});
    top.records = {{1, "T"}};
    a.records = {{1, "A1"}, {2, "x"}};
    b.records = {{1, "B"}};
    b.linked = false; // unlinked: skipped, but its children are not
    adopt(b, {&f});
    f.records = {{1, "F"}};
    c.records = {{2, "y"}}; // no kind-1 record
    d.records = {{1, "D"}};
    e.records = {{1, ""}, {3, "z"}}; // an empty record adds nothing

    ControlSystem* controller = AddController("C1");
    std::vector<uint8_t> data{'o', 'l', 'd'};
    controller->CollectHWTypeData(data);
    EXPECT_EQ(std::string(data.begin(), data.end()), "");
    hardware.top = &top;
    controller->CollectHWTypeData(data);
    EXPECT_EQ(std::string(data.begin(), data.end()), "TA1FD");

    SetControllerServices(nullptr);
    {
        auto lone = std::make_unique<ControlSystem>("Lone", "");
        lone->CollectHWTypeData(data);
        EXPECT_TRUE(data.empty()) << "no configuration, no units";
    }
    SetControllerServices(&controllers);
    hardware.top = nullptr;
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
