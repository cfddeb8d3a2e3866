#include "source/ApplicationLayer/VorarovIzazade/Build/Tasks/task.h"

#include "source/ApplicationLayer/OpenInterface/Frame/oi_task_model.h"
#include "source/ApplicationLayer/OpenInterface/oi_test_support.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/UnitDocuments/unit_documents.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Controller/controller_model_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/unit_document_records.h"
#include "source/ApplicationLayer/VorarovIzazade/Build/Tasks/task_editor_operations.h"
#include "source/ApplicationLayer/VorarovIzazade/Build/Tasks/task_model_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/controller_task_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/UnitOperations/vmt_test.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class TaskModelTest : public ::testing::Test {
protected:
    void SetUp() override { oitest::UseRuntimeAndEnglishTexts(); }
    void TearDown() override { FreeTaskControlSystem(*controller); }

    Task& Make(const char* name, int32_t priority, int32_t interval) {
        EXPECT_TRUE(CreateTask(*controller, name));
        OITaskValues values;
        values.priority = priority;
        values.intervalTime = interval;
        values.latencyPercentage = 10;
        EXPECT_TRUE(SetTaskAttributes(*controller, name, values, "", false, false));
        return *FindTaskByName(*controller, name);
    }

    std::vector<std::string> Order() {
        std::vector<std::string> names;
        for (const auto& task : GetTaskControlSystem(*controller).GetTasks())
            names.push_back(task->GetTaskName().str());
        return names;
    }

    std::unique_ptr<ControlSystem> controller = std::make_unique<ControlSystem>("C1", "");
};

TEST_F(TaskModelTest, CreateRefusesInvalidAndUsedNamesWithoutRegardToCase) {
    EXPECT_TRUE(CreateTask(*controller, "Fast"));
    EXPECT_FALSE(CreateTask(*controller, "FAST"));
    EXPECT_FALSE(CreateTask(*controller, ""));
    EXPECT_FALSE(CreateTask(*controller, "1st"));
    EXPECT_FALSE(CreateTask(*controller, CString(std::string(26, 'a').c_str())));
    EXPECT_TRUE(CreateTask(*controller, CString(std::string(25, 'a').c_str())));
    EXPECT_NE(FindTaskByName(*controller, "fast"), nullptr);
    DeleteTask(*controller, "fAsT");
    EXPECT_EQ(FindTaskByName(*controller, "Fast"), nullptr);
}

// Each value passes the model's rule, in the order the rules depend on one another.
TEST_F(TaskModelTest, ValuesPassTheRules) {
    struct Case {
        const char* what;
        int32_t sil, priority, interval, offset, percentage;
        int32_t wantPriority, wantInterval, wantOffset, wantPercentage;
    } cases[] = {
        {"kept", 0, 3, 500, 100, 50, 3, 500, 100, 50},
        {"priority above 5", 0, 9, 500, 0, 10, 5, 500, 0, 10},
        {"offset above interval", 0, 1, 500, 800, 10, 1, 500, 500, 10},
        {"negative offset", 0, 1, 500, -5, 10, 1, 500, 0, 10},
        {"percentage below 1", 0, 1, 500, 0, 0, 1, 500, 0, 1},
        {"non-SIL percentage above 100", 0, 1, 500, 0, 150, 1, 500, 0, 150},
        {"SIL2 percentage above 100", 1, 1, 500, 0, 150, 1, 500, 0, 100},
        {"SIL3 interval at least 20", 2, 1, 15, 0, 10, 1, 20, 0, 10},
        {"interval below the minimum", 0, 1, 1, 0, 10, 1, kMinimumTaskInterval, 0, 10},
        {"interval above a day", 0, 1, 90000000, 0, 10, 1, kMaximumTaskInterval, 0, 10},
        {"priority 0 interval capped", 0, 0, 2000000, 0, 10, 0, 1000000, 0, 10},
        {"priority 0 interval at least 1", 0, 0, 0, 0, 10, 0, 1, 0, 10},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(CreateTask(*controller, "T"));
        OITaskValues values;
        values.silLevel = c.sil;
        values.priority = c.priority;
        values.intervalTime = c.interval;
        values.offset = c.offset;
        values.latencyPercentage = c.percentage;
        ASSERT_TRUE(SetTaskAttributes(*controller, "T", values, "", false, false)) << c.what;
        Task& task = *FindTaskByName(*controller, "T");
        EXPECT_EQ(task.GetTaskPriority(), c.wantPriority) << c.what;
        EXPECT_EQ(task.GetTaskInterval(), c.wantInterval) << c.what;
        EXPECT_EQ(task.GetTaskOffset(), c.wantOffset) << c.what;
        EXPECT_EQ(task.GetTaskLatencyPercentage(), c.wantPercentage) << c.what;
        DeleteTask(*controller, "T");
    }
}

TEST_F(TaskModelTest, OnlyOneTaskTakesPriorityZeroAndARefusalChangesNothing) {
    Make("Fast", 0, 5);
    Task& slow = Make("Slow", 2, 1000);
    OITaskValues values;
    values.priority = 0;
    values.intervalTime = 50;
    values.latencyPercentage = 30;
    EXPECT_FALSE(SetTaskAttributes(*controller, "Slow", values, "", false, false));
    EXPECT_EQ(slow.GetTaskPriority(), 2);
    EXPECT_EQ(slow.GetTaskInterval(), 1000);
    EXPECT_EQ(slow.GetTaskLatencyPercentage(), 10);
    // A negative priority also means 0, and is then simply not taken.
    values.priority = -1;
    EXPECT_TRUE(SetTaskAttributes(*controller, "Slow", values, "", false, false));
    EXPECT_EQ(slow.GetTaskPriority(), 2);
}

TEST_F(TaskModelTest, AChangedTaskMovesToItsPlaceExceptInTheStoragesMode) {
    Make("A", 1, 100);
    Make("B", 2, 100);
    Make("C", 2, 500);
    EXPECT_EQ(Order(), (std::vector<std::string>{"A", "B", "C"}));
    OITaskValues values;
    values.priority = 2;
    values.intervalTime = 200;
    values.latencyPercentage = 10;
    ASSERT_TRUE(SetTaskAttributes(*controller, "A", values, "", false, false));
    EXPECT_EQ(Order(), (std::vector<std::string>{"B", "A", "C"}));
    values.priority = 5;
    ASSERT_TRUE(SetTaskAttributes(*controller, "B", values, "", false, true));
    EXPECT_EQ(Order(), (std::vector<std::string>{"B", "A", "C"}));
}

TEST_F(TaskModelTest, DatesGuidAndTypeAreTakenOnlyWhenGiven) {
    Task& task = Make("T", 1, 100);
    const GUID before = task.GetTaskGuid();
    OITaskValues values;
    values.priority = 1;
    values.intervalTime = 100;
    values.latencyPercentage = 10;
    values.saveDate = 77;
    values.changeTime = 88;
    ASSERT_TRUE(SetTaskAttributes(*controller, "T", values, "not a guid", false, false));
    EXPECT_EQ(task.GetTaskGuid(), before);
    EXPECT_EQ(task.GetTaskSaveDate(), 0u);
    EXPECT_NE(task.GetTaskChangeTime(), 88u);
    EXPECT_EQ(task.GetTaskKind(), kTaskKindNormal);
    values.type = kTaskKindVMT;
    ASSERT_TRUE(
        SetTaskAttributes(*controller, "T", values, " {0A1B2C3D-0000-1111-2222-333344445555} ", true, false));
    EXPECT_EQ(task.GetTaskSaveDate(), 77u);
    EXPECT_EQ(task.GetTaskChangeTime(), 88u);
    EXPECT_EQ(task.GetTaskKind(), kTaskKindVMT);
    EXPECT_EQ(GetTaskType(&task), kTaskKindVMT);
    EXPECT_NE(task.GetTaskGuid(), before);
    task.SetTaskKind(7);
    EXPECT_EQ(GetTaskType(&task), 0);
    EXPECT_EQ(GetTaskType(nullptr), 0);
}

} // namespace

// The storage stores the tasks the controller's list holds, in list order, each under its own name and
// identity; a renamed task is stored under its new name, a task of no list not at all.
TEST(TaskStorageTest, TheStorageSeesTheTasksOfAControllersListInItsOrder) {
    oitest::UseRuntimeAndEnglishTexts();
    RegisterTaskModelWithProjectModel();
    auto controller = std::make_unique<ControlSystem>("C1", "");
    ASSERT_TRUE(CreateTask(*controller, "Slow"));
    ASSERT_TRUE(CreateTask(*controller, "Fast"));
    Task* fast = FindTaskByName(*controller, "Fast");
    fast->SetTaskGuid(GUID{7, 0, 0, {}});

    IControllerTaskServices& storage = ControllerTaskServices();
    std::vector<std::string> names;
    for (void* task : storage.GetTasks(*controller)) {
        names.push_back(storage.GetTaskName(task).str());
        EXPECT_EQ(storage.GetTaskController(task), controller.get());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Slow", "Fast"}));

    void* view = fast;
    ASSERT_NE(storage.GetTaskController(view), nullptr);
    fast->SetTaskName("Faster");
    EXPECT_EQ(storage.GetTaskName(view), CString("Faster"));
    EXPECT_EQ(storage.GetTaskGuid(view), (GUID{7, 0, 0, {}}));
    storage.SetTaskSourceCodeStatus(view, 2);
    EXPECT_EQ(fast->GetSourceCodeStatus(), 2);
    // The storage's record of the task's document is made from those answers.
    controller->SetIdentityGUID(GUID{8, 0, 0, {}});
    const TaskListDocument document = TavSourceCodeStorage::DescribeTask(view);
    EXPECT_EQ(document.name, CString("Faster"));
    EXPECT_EQ(document.taskList, (GUID{7, 0, 0, {}}));
    EXPECT_EQ(document.controller, (GUID{8, 0, 0, {}}));

    Task loose("Loose");
    EXPECT_EQ(storage.GetTaskController(&loose), nullptr);
    auto empty = std::make_unique<ControlSystem>("C2", "");
    EXPECT_TRUE(storage.GetTasks(*empty).empty());
    FreeTaskControlSystem(*controller);
    SetControllerTaskServices(nullptr);
}

// The controller's document reads and writes its task list through the storage's controller services,
// which draw on the task model: the list in order with identities and the list's stamp; a stored
// task joins at the end without stamping the list, a removed one stamps it, a moved one goes last.
TEST(TaskStorageTest, TheControllerDocumentsTaskListIsTheTaskModels) {
    oitest::UseRuntimeAndEnglishTexts();
    auto controller = std::make_unique<ControlSystem>("C1", "");
    TavSourceCodeStorage::ControllerModelServices& services = TavSourceCodeStorage::GetControllerModelServices();
    SetControllerTaskServices(nullptr);
    EXPECT_FALSE(services.HasTaskConfiguration(*controller)) << "no task model, no tasks";
    EXPECT_FALSE(services.AddTask(*controller, "Slow", GUID{1, 0, 0, {}}));

    RegisterTaskModelWithProjectModel();
    EXPECT_TRUE(services.HasTaskConfiguration(*controller));
    const TavSourceCodeStorage::DateAndTime stamp{9000, 4000};
    services.SetTaskStructureStamp(*controller, stamp);
    ASSERT_TRUE(services.AddTask(*controller, "Slow", GUID{1, 0, 0, {}}));
    ASSERT_TRUE(services.AddTask(*controller, "Fast", GUID{2, 0, 0, {}}));
    EXPECT_FALSE(services.AddTask(*controller, "FAST", GUID{3, 0, 0, {}})) << "a name already used";
    const TavSourceCodeStorage::DateAndTime kept = services.GetTaskStructureStamp(*controller);
    EXPECT_EQ(kept.Date, stamp.Date);
    EXPECT_EQ(kept.Time, stamp.Time);

    auto listed = [&] {
        std::vector<TavSourceCodeStorage::TaskRefData> tasks;
        services.GetTasks(*controller, tasks);
        std::vector<std::string> names;
        for (const auto& task : tasks)
            names.push_back(task.Name.str() + "/" + std::to_string(task.Guid.Data1));
        return names;
    };
    EXPECT_EQ(listed(), (std::vector<std::string>{"Slow/1", "Fast/2"}));
    EXPECT_EQ(FindTaskByName(*controller, "Fast")->GetTaskGuid(), (GUID{2, 0, 0, {}}));

    services.MoveTaskToEnd(*controller, "slow");
    EXPECT_EQ(listed(), (std::vector<std::string>{"Fast/2", "Slow/1"}));
    services.RemoveTask(*controller, "FAST");
    EXPECT_EQ(listed(), std::vector<std::string>{"Slow/1"});
    EXPECT_NE(services.GetTaskStructureStamp(*controller).Date, stamp.Date) << "a removal stamps the list";
    services.RemoveTask(*controller, "None");
    EXPECT_EQ(listed(), std::vector<std::string>{"Slow/1"});

    FreeTaskControlSystem(*controller);
    SetControllerTaskServices(nullptr);
}

// The project model's self-test software keeps its test task in the controller's real list: made as an
// ordinary task, turned into the test task and placed by its timing, found by its kind, and deleted
// without touching the other tasks.
TEST(TaskProjectModelTest, TheTestTaskLivesInTheControllersList) {
    oitest::UseRuntimeAndEnglishTexts();
    RegisterTaskModelWithProjectModel();
    auto controller = std::make_unique<ControlSystem>("C1", "");
    ASSERT_TRUE(CreateTask(*controller, "Slow"));
    IControllerTaskServices& tasks = ControllerTaskServices();
    EXPECT_EQ(tasks.CreateTask(*controller, "slow"), nullptr) << "the name is taken";
    void* made = tasks.CreateTask(*controller, "VMT");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(tasks.GetTaskKind(made), 1);
    EXPECT_EQ(CVMTTest(controller.get()).FindTask(), nullptr);

    tasks.SetTaskKind(made, kTaskKindVMTest);
    tasks.SetTaskTiming(*controller, made, kVMTTaskInterval, kVMTTaskPriority, true);
    EXPECT_EQ(tasks.GetTasks(*controller).front(), made) << "900 ms runs before the default 1000 ms";
    EXPECT_EQ(tasks.GetTaskInterval(made), 900);
    EXPECT_TRUE(tasks.GetTaskCopyIOOutBeforeExec(made));
    EXPECT_EQ(CVMTTest(controller.get()).FindTask(), made);
    EXPECT_TRUE(CVMTTest(controller.get()).HasExactlyOneTask());

    CVMTTest(controller.get()).DeleteTestTasks();
    ASSERT_EQ(tasks.GetTasks(*controller).size(), 1u);
    EXPECT_EQ(tasks.GetTaskName(tasks.GetTasks(*controller).front()), CString("Slow"));
    FreeTaskControlSystem(*controller);
    SetControllerTaskServices(nullptr);
}
