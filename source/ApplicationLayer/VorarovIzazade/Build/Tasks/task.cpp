#include "source/ApplicationLayer/VorarovIzazade/Build/Tasks/task.h"

#include "runtime/base/session_log.h"
#include "runtime/system/objects/change_stamp.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"

#include <strings.h>

#include <algorithm>

namespace {

constexpr int32_t kMaxPriority = 5;
constexpr int32_t kSIL3 = 2;
constexpr int32_t kMinimumSIL3Interval = 20;
constexpr int32_t kMaximumPriorityZeroInterval = 1000000;

uint64_t Now() {
    ChangeStamp stamp;
    stamp.SetNow();
    const ChangeStamp::ChangeTime& time = stamp.GetChangeTime();
    return static_cast<uint32_t>(time.Date) | (static_cast<uint64_t>(static_cast<uint32_t>(time.Time)) << 32);
}

} // namespace

void Task::StampTask() {
    changeTime_ = Now();
}

Task* TaskControlSystem::FindTaskByName(const CString& name) const {
    for (const auto& task : tasks_)
        if (strcasecmp(task->GetTaskName().GetString(), name.GetString()) == 0)
            return task.get();
    return nullptr;
}

Task* TaskControlSystem::AddTask(std::unique_ptr<Task> task, bool stamp) {
    task->list_ = this;
    tasks_.push_back(std::move(task));
    if (stamp)
        StampTaskList();
    return tasks_.back().get();
}

void TaskControlSystem::RemoveTask(Task* task) {
    auto at = std::find_if(tasks_.begin(), tasks_.end(), [task](const auto& t) { return t.get() == task; });
    if (at == tasks_.end())
        return;
    tasks_.erase(at);
    StampTaskList();
}

bool TaskControlSystem::CanTakePriorityZero(const Task& task) const {
    return std::none_of(tasks_.begin(), tasks_.end(),
                        [&task](const auto& t) { return t.get() != &task && t->priority_ == 0; });
}

void TaskControlSystem::SetTaskPriority(Task& task, int32_t priority) {
    int32_t taken = std::min(priority, kMaxPriority);
    if (taken < 1)
        taken = CanTakePriorityZero(task) ? 0 : task.priority_;
    if ((taken == 0) != (task.priority_ == 0))
        StampTaskList();
    task.priority_ = taken;
}

void TaskControlSystem::SetTaskInterval(Task& task, int32_t interval) {
    int32_t used = interval;
    if (task.sil_ == kSIL3)
        used = std::max(used, kMinimumSIL3Interval);
    if (task.priority_ == 0)
        used = std::clamp(used, 1, kMaximumPriorityZeroInterval);
    else
        used = std::clamp(used, kMinimumTaskInterval, kMaximumTaskInterval);
    if (used != interval)
        mPrint(2, "Task \"%s\" had illegal interval time %d, using %d instead.", task.name_.GetString(),
               interval, used);
    task.interval_ = used;
}

void TaskControlSystem::SetTaskOffset(Task& task, int32_t offset) {
    task.offset_ = std::clamp(offset, 0, std::max(task.interval_, 0));
}

void TaskControlSystem::SetTaskLatencyPercentage(Task& task, int32_t percentage) {
    int32_t taken = std::max(percentage, 1);
    if (task.sil_ == 1 || task.sil_ == kSIL3)
        taken = std::min(taken, 100);
    task.latencyPercentage_ = taken;
}

void TaskControlSystem::PlaceTaskInList(Task& task) {
    auto at = std::find_if(tasks_.begin(), tasks_.end(), [&task](const auto& t) { return t.get() == &task; });
    if (at == tasks_.end())
        return;
    std::unique_ptr<Task> moved = std::move(*at);
    tasks_.erase(at);
    auto before = std::find_if(tasks_.begin(), tasks_.end(), [&task](const auto& t) {
        return t->priority_ > task.priority_ ||
               (t->priority_ == task.priority_ && t->interval_ > task.interval_);
    });
    tasks_.insert(before, std::move(moved));
}

void TaskControlSystem::MoveTaskToEnd(Task& task) {
    auto at = std::find_if(tasks_.begin(), tasks_.end(), [&task](const auto& t) { return t.get() == &task; });
    if (at == tasks_.end())
        return;
    std::unique_ptr<Task> moved = std::move(*at);
    tasks_.erase(at);
    tasks_.push_back(std::move(moved));
}

void TaskControlSystem::StampTaskList() {
    changeTime_ = Now();
}

TaskControlSystem& GetTaskControlSystem(ControlSystem& controller) {
    if (auto* tasks = static_cast<TaskControlSystem*>(controller.GetTaskControlSys()))
        return *tasks;
    auto* tasks = new TaskControlSystem(controller.GetName(), &controller);
    controller.SetTaskControlSys(tasks);
    return *tasks;
}

TaskControlSystem* FindTaskControlSystem(const ControlSystem& controller) {
    return static_cast<TaskControlSystem*>(controller.GetTaskControlSys());
}

void FreeTaskControlSystem(ControlSystem& controller) {
    delete static_cast<TaskControlSystem*>(controller.GetTaskControlSys());
    controller.SetTaskControlSys(nullptr);
}

Task* FindTaskByName(const ControlSystem& controller, const CString& name) {
    const TaskControlSystem* tasks = FindTaskControlSystem(controller);
    return tasks != nullptr ? tasks->FindTaskByName(name) : nullptr;
}

int32_t GetTaskType(const Task* task) {
    if (task == nullptr)
        return 0;
    const int32_t kind = task->GetTaskKind();
    return kind == kTaskKindNormal || kind == kTaskKindVMT ? kind : 0;
}
