#include "source/ApplicationLayer/VorarovIzazade/Build/Tasks/task_editor_operations.h"

#include "platform/os/guid_source.h"
#include "runtime/base/session_log.h"
#include "runtime/system/xml/xml_utility.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_name_checks.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_task_model.h"
#include "source/ApplicationLayer/VorarovIzazade/Build/Tasks/task.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"

bool CreateTask(ControlSystem& controller, const CString& name) {
    if (!IsValidTaskName(name))
        return false;
    TaskControlSystem& tasks = GetTaskControlSystem(controller);
    if (tasks.FindTaskByName(name) != nullptr)
        return false;
    auto task = std::make_unique<Task>(name);
    task->SetTaskGuid(platform::os::NewGuid());
    task->StampTask();
    tasks.AddTask(std::move(task), true);
    controller.MarkChanged();
    return true;
}

void DeleteTask(ControlSystem& controller, const CString& name) {
    TaskControlSystem* tasks = FindTaskControlSystem(controller);
    Task* task = tasks != nullptr ? tasks->FindTaskByName(name) : nullptr;
    if (task == nullptr)
        return;
    tasks->RemoveTask(task);
    controller.MarkChanged();
}

bool SetTaskAttributes(ControlSystem& controller, const CString& name, const OITaskValues& values,
                       const CString& guidText, bool saveDates, bool storageMode) {
    TaskControlSystem* tasks = FindTaskControlSystem(controller);
    Task* task = tasks != nullptr ? tasks->FindTaskByName(name) : nullptr;
    if (task == nullptr)
        return false;
    if (values.priority == 0 && !tasks->CanTakePriorityZero(*task)) {
        mPrint(2, "%s: another task of the controller already has priority 0.",
               task->GetTaskName().GetString());
        return false;
    }
    task->SetTaskSIL(values.silLevel);
    tasks->SetTaskPriority(*task, values.priority);
    tasks->SetTaskInterval(*task, values.intervalTime);
    tasks->SetTaskOffset(*task, values.offset);
    task->SetTaskCopyIOOutBeforeExec(values.outputFirst);
    task->SetTaskLatencySupervision(values.latencySupervision);
    tasks->SetTaskLatencyPercentage(*task, values.latencyPercentage);
    GUID guid{};
    if (!guidText.IsEmpty() && XMLUtility::TryStringToGuid(guidText, guid))
        task->SetTaskGuid(guid);
    if (saveDates)
        task->SetTaskSaveDate(values.saveDate);
    if (values.type != 0)
        task->SetTaskKind(values.type);
    controller.MarkChanged();
    if (!storageMode)
        tasks->PlaceTaskInList(*task);
    task->StampTask();
    if (saveDates)
        task->SetTaskChangeTime(values.changeTime);
    return true;
}
