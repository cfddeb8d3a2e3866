#include "source/ApplicationLayer/VorarovIzazade/Build/Tasks/task_model_services.h"

#include "source/ApplicationLayer/OpenInterface/Frame/oi_task_model.h"
#include "source/ApplicationLayer/VorarovIzazade/Build/Tasks/task.h"
#include "source/ApplicationLayer/VorarovIzazade/Build/Tasks/task_editor_operations.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/controller_task_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"

#include <memory>

namespace {

class TaskModelServices final : public OITaskModel {
public:
    std::vector<Task*> GetTasks(ControlSystem* controller) override {
        std::vector<Task*> list;
        if (const TaskControlSystem* tasks =
                controller != nullptr ? FindTaskControlSystem(*controller) : nullptr)
            for (const auto& task : tasks->GetTasks())
                list.push_back(task.get());
        return list;
    }
    Task* FindTaskByName(ControlSystem* controller, const CString& name) override {
        return controller != nullptr ? ::FindTaskByName(*controller, name) : nullptr;
    }
    CString GetTaskName(Task* task) override { return task != nullptr ? task->GetTaskName() : CString(); }
    OITaskValues GetTaskValues(Task* task) override {
        OITaskValues values;
        if (task == nullptr)
            return values;
        values.intervalTime = task->GetTaskInterval();
        values.priority = task->GetTaskPriority();
        values.offset = task->GetTaskOffset();
        values.outputFirst = task->GetTaskCopyIOOutBeforeExec();
        values.latencySupervision = task->GetTaskLatencySupervision();
        values.latencyPercentage = task->GetTaskLatencyPercentage();
        values.silLevel = task->GetTaskSIL();
        values.guid = task->GetTaskGuid();
        values.type = GetTaskType(task);
        values.saveDate = task->GetTaskSaveDate();
        values.changeTime = task->GetTaskChangeTime();
        return values;
    }
    bool CreateTask(ControlSystem* controller, const CString& name) override {
        return controller != nullptr && ::CreateTask(*controller, name);
    }
    void DeleteTask(ControlSystem* controller, const CString& name) override {
        if (controller != nullptr)
            ::DeleteTask(*controller, name);
    }
    bool SetTaskAttributes(ControlSystem* controller, const CString& name, const OITaskValues& values,
                           const CString& guidText, bool saveDates, bool storageMode) override {
        return controller != nullptr &&
               ::SetTaskAttributes(*controller, name, values, guidText, saveDates, storageMode);
    }
    void RenameTask(ControlSystem* controller, Task* task, const CString& newName) override {
        if (controller == nullptr || task == nullptr)
            return;
        task->SetTaskName(newName);
        task->StampTask();
        GetTaskControlSystem(*controller).StampTaskList();
        controller->MarkChanged();
    }
    void SetTaskSourceCodeStatus(Task* task, int32_t status) override {
        if (task != nullptr)
            task->SetSourceCodeStatus(status);
    }
};

TaskModelServices gTaskModelServices;

// The project model's self-test software and the storage reach the task list through the project
// model's interface.
class ProjectModelTasks final : public IControllerTaskServices {
public:
    std::vector<void*> GetTasks(ControlSystem& controller) override {
        std::vector<void*> list;
        if (const TaskControlSystem* tasks = FindTaskControlSystem(controller))
            for (const auto& task : tasks->GetTasks())
                list.push_back(task.get());
        return list;
    }
    CString GetTaskName(void* task) override { return task != nullptr ? AsTask(task).GetTaskName() : CString(); }
    int32_t GetTaskKind(void* task) override { return GetTaskType(static_cast<Task*>(task)); }
    int32_t GetTaskInterval(void* task) override { return task != nullptr ? AsTask(task).GetTaskInterval() : 0; }
    int32_t GetTaskPriority(void* task) override { return task != nullptr ? AsTask(task).GetTaskPriority() : 0; }
    bool GetTaskCopyIOOutBeforeExec(void* task) override {
        return task != nullptr && AsTask(task).GetTaskCopyIOOutBeforeExec();
    }
    void* CreateTask(ControlSystem& controller, const CString& name) override {
        return ::CreateTask(controller, name) ? ::FindTaskByName(controller, name) : nullptr;
    }
    void SetTaskName(ControlSystem& controller, void* task, const CString& name) override {
        if (task == nullptr)
            return;
        AsTask(task).SetTaskName(name);
        AsTask(task).StampTask();
        GetTaskControlSystem(controller).StampTaskList();
    }
    void SetTaskKind(void* task, int32_t kind) override {
        if (task != nullptr)
            AsTask(task).SetTaskKind(kind);
    }
    void SetTaskTiming(ControlSystem& controller, void* task, int32_t interval, int32_t priority,
                       bool copyIOOutBeforeExec) override {
        if (task == nullptr)
            return;
        TaskControlSystem& tasks = GetTaskControlSystem(controller);
        tasks.SetTaskPriority(AsTask(task), priority);
        tasks.SetTaskInterval(AsTask(task), interval);
        AsTask(task).SetTaskCopyIOOutBeforeExec(copyIOOutBeforeExec);
        tasks.PlaceTaskInList(AsTask(task));
        AsTask(task).StampTask();
    }
    void StampTaskList(ControlSystem& controller) override { GetTaskControlSystem(controller).StampTaskList(); }
    void DisposeTask(ControlSystem& controller, void* task) override {
        if (TaskControlSystem* tasks = FindTaskControlSystem(controller); tasks != nullptr && task != nullptr)
            tasks->RemoveTask(static_cast<Task*>(task));
    }

    bool HasTaskConfiguration(ControlSystem&) override { return true; }
    ControlSystem* GetTaskController(void* task) override {
        return task != nullptr ? AsTask(task).GetController() : nullptr;
    }
    GUID GetTaskGuid(void* task) override { return task != nullptr ? AsTask(task).GetTaskGuid() : GUID{}; }
    void SetTaskGuid(void* task, const GUID& guid) override {
        if (task != nullptr)
            AsTask(task).SetTaskGuid(guid);
    }
    uint64_t GetTaskSaveDate(void* task) override {
        return task != nullptr ? AsTask(task).GetTaskSaveDate() : 0;
    }
    int32_t GetTaskSourceCodeStatus(void* task) override {
        return task != nullptr ? AsTask(task).GetSourceCodeStatus() : 0;
    }
    void SetTaskSourceCodeStatus(void* task, int32_t status) override {
        if (task != nullptr)
            AsTask(task).SetSourceCodeStatus(status);
    }
    uint64_t GetTaskListStamp(ControlSystem& controller) override {
        const TaskControlSystem* list = FindTaskControlSystem(controller);
        return list != nullptr ? list->GetChangeTime() : 0;
    }
    void SetTaskListStamp(ControlSystem& controller, uint64_t stamp) override {
        GetTaskControlSystem(controller).SetChangeTime(stamp);
    }
    // A stored task joins the list as the document lists it: no value rules, no place by priority.
    bool AddStoredTask(ControlSystem& controller, const CString& name, const GUID& guid) override {
        TaskControlSystem& list = GetTaskControlSystem(controller);
        if (name.IsEmpty() || list.FindTaskByName(name) != nullptr)
            return false;
        auto task = std::make_unique<Task>(name);
        task->SetTaskGuid(guid);
        list.AddTask(std::move(task), false);
        return true;
    }
    void RemoveTaskByName(ControlSystem& controller, const CString& name) override {
        if (TaskControlSystem* list = FindTaskControlSystem(controller))
            if (Task* task = list->FindTaskByName(name))
                list->RemoveTask(task);
    }
    void MoveTaskToEnd(ControlSystem& controller, const CString& name) override {
        if (TaskControlSystem* list = FindTaskControlSystem(controller))
            if (Task* task = list->FindTaskByName(name))
                list->MoveTaskToEnd(*task);
    }

private:
    static Task& AsTask(void* task) { return *static_cast<Task*>(task); }
};

ProjectModelTasks gProjectModelTasks;

} // namespace

void RegisterTaskModelWithOpenInterface() {
    SetOITaskModel(&gTaskModelServices);
}

void RegisterTaskModelWithProjectModel() {
    SetControllerTaskServices(&gProjectModelTasks);
}
