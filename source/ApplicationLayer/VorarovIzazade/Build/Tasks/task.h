#pragma once
// The tasks of a controller: each task's record and the controller's task control system, the list
// of its tasks ordered by priority and then interval time, with the value rules every change of a
// task passes.

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"

#include <cstdint>
#include <memory>
#include <vector>

class ControlSystem;

inline constexpr int32_t kTaskKindNormal = 1;
inline constexpr int32_t kTaskKindVMT = 2;
// The shortest interval of a task of priority 1 to 5, and the longest (24 hours).
inline constexpr int32_t kMinimumTaskInterval = 10;
inline constexpr int32_t kMaximumTaskInterval = 86400000;

class TaskControlSystem;

// A task is stored as a document of its own: the storage asks for it through the project model's task
// services.
class Task final {
public:
    explicit Task(const CString& name) : name_(name) {}
    ~Task() = default;

    const CString& GetTaskName() const { return name_; }
    void SetTaskName(const CString& name) { name_ = name; }
    int32_t GetTaskInterval() const { return interval_; }
    int32_t GetTaskPriority() const { return priority_; }
    int32_t GetTaskOffset() const { return offset_; }
    bool GetTaskCopyIOOutBeforeExec() const { return outputFirst_; }
    void SetTaskCopyIOOutBeforeExec(bool on) { outputFirst_ = on; }
    bool GetTaskLatencySupervision() const { return latencySupervision_; }
    void SetTaskLatencySupervision(bool on) { latencySupervision_ = on; }
    int32_t GetTaskLatencyPercentage() const { return latencyPercentage_; }
    // 0 non-SIL, 1 SIL2, 2 SIL3.
    int32_t GetTaskSIL() const { return sil_; }
    void SetTaskSIL(int32_t level) { sil_ = level; }
    const GUID& GetTaskGuid() const { return guid_; }
    void SetTaskGuid(const GUID& guid) { guid_ = guid; }
    int32_t GetTaskKind() const { return kind_; }
    void SetTaskKind(int32_t kind) { kind_ = kind; }
    // The storage's date-and-time values (day in the low, millisecond in the high word).
    uint64_t GetTaskSaveDate() const { return saveDate_; }
    void SetTaskSaveDate(uint64_t value) { saveDate_ = value; }
    uint64_t GetTaskChangeTime() const { return changeTime_; }
    void SetTaskChangeTime(uint64_t value) { changeTime_ = value; }
    // The change time becomes the current time.
    void StampTask();
    // 0, 1, 2 as the storage's source-code readers and writers set it.
    int32_t GetSourceCodeStatus() const { return sourceCodeStatus_; }
    void SetSourceCodeStatus(int32_t status) { sourceCodeStatus_ = status; }
    // The controller whose task list holds the task; null for a task of no list.
    ControlSystem* GetController() const;

private:
    friend class TaskControlSystem;

    CString name_;
    int32_t interval_ = 1000;
    int32_t priority_ = 1;
    int32_t offset_ = 0;
    bool outputFirst_ = false;
    bool latencySupervision_ = false;
    int32_t latencyPercentage_ = 10;
    int32_t sil_ = 0;
    GUID guid_{};
    int32_t kind_ = kTaskKindNormal;
    uint64_t saveDate_ = 0;
    uint64_t changeTime_ = 0;
    int32_t sourceCodeStatus_ = 0;
    TaskControlSystem* list_ = nullptr;
};

class TaskControlSystem {
public:
    TaskControlSystem(const CString& controllerName, ControlSystem* owner)
        : controllerName_(controllerName), owner_(owner) {}

    const CString& GetControllerName() const { return controllerName_; }
    void SetControllerName(const CString& name) { controllerName_ = name; }
    ControlSystem* GetOwner() const { return owner_; }
    // The tasks in list order.
    const std::vector<std::unique_ptr<Task>>& GetTasks() const { return tasks_; }
    Task* GetFirstTaskInList() const { return tasks_.empty() ? nullptr : tasks_.front().get(); }
    // Without regard to case; null when there is none.
    Task* FindTaskByName(const CString& name) const;
    // Appends the task; with stamp the list's change time becomes the current time.
    Task* AddTask(std::unique_ptr<Task> task, bool stamp);
    // Takes the task out and deletes it; the list is stamped.
    void RemoveTask(Task* task);

    // The value rules. Priority: above 5 becomes 5; below 1 means 0, taken only when no other task has
    // priority 0 (else the priority stays); a change to or from 0 stamps the list.
    void SetTaskPriority(Task& task, int32_t priority);
    // Whether priority 0 would be taken by the task.
    bool CanTakePriorityZero(const Task& task) const;
    // Interval: a SIL3 task at least 20; priority 0 between 1 and 1000000; priorities 1 to 5 between
    // the minimum and 24 hours. A corrected value is logged as a warning.
    void SetTaskInterval(Task& task, int32_t interval);
    // Offset: negative becomes 0, above the interval the interval.
    void SetTaskOffset(Task& task, int32_t offset);
    // Latency percentage: below 1 becomes 1; a SIL2 or SIL3 task at most 100.
    void SetTaskLatencyPercentage(Task& task, int32_t percentage);
    // Moves the task before the first task of a greater priority, or of the same priority and a
    // greater interval; to the end when there is none.
    void PlaceTaskInList(Task& task);

    // To the end of the list, whatever its priority and interval (as the stored list orders it).
    void MoveTaskToEnd(Task& task);

    uint64_t GetChangeTime() const { return changeTime_; }
    void SetChangeTime(uint64_t value) { changeTime_ = value; }
    void StampTaskList();

private:
    CString controllerName_;
    ControlSystem* owner_;
    std::vector<std::unique_ptr<Task>> tasks_;
    uint64_t changeTime_ = 0;
};

// Inline, as every member of a task: the layers that look into tasks do not link the task model.
inline ControlSystem* Task::GetController() const {
    return list_ != nullptr ? list_->GetOwner() : nullptr;
}

// The controller's task control system, made on first use; FreeTaskControlSystem deletes it (the
// controller's release of its objects calls it).
TaskControlSystem& GetTaskControlSystem(ControlSystem& controller);
TaskControlSystem* FindTaskControlSystem(const ControlSystem& controller);
void FreeTaskControlSystem(ControlSystem& controller);
// The controller's task of that name without regard to case, or null.
Task* FindTaskByName(const ControlSystem& controller, const CString& name);
// The task's kind as a "Task" document names it: 1 "Normal", 2 "VMT", 0 for none.
int32_t GetTaskType(const Task* task);
