#pragma once
// A controller's task list as the project model's self-test software needs it. The tasks belong to the
// build, which registers the implementation at its set-up; handles are the build's task objects. Until
// then a controller has no tasks and none can be made.

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"

#include <cstdint>
#include <vector>

class ControlSystem;

class IControllerTaskServices {
public:
    virtual ~IControllerTaskServices() = default;
    // The tasks in list order.
    virtual std::vector<void*> GetTasks(ControlSystem&) { return {}; }
    virtual CString GetTaskName(void*) { return CString(); }
    // 1 an ordinary task, 2 the virtual-machine test task.
    virtual int32_t GetTaskKind(void*) { return 0; }
    virtual int32_t GetTaskInterval(void*) { return 0; }
    virtual int32_t GetTaskPriority(void*) { return 0; }
    virtual bool GetTaskCopyIOOutBeforeExec(void*) { return false; }
    // A new ordinary task with the name, inserted into the controller's list; null when none is made.
    virtual void* CreateTask(ControlSystem&, const CString& /*name*/) { return nullptr; }
    virtual void SetTaskName(ControlSystem&, void* /*task*/, const CString& /*name*/) {}
    virtual void SetTaskKind(void* /*task*/, int32_t /*kind*/) {}
    // Interval, priority and copy flag as the list's value rules take them; the task is re-sorted
    // into its list and stamped.
    virtual void SetTaskTiming(ControlSystem&, void* /*task*/, int32_t /*interval*/, int32_t /*priority*/,
                               bool /*copyIOOutBeforeExec*/) {}
    virtual void StampTaskList(ControlSystem&) {}
    // Takes the task out of the controller's list and frees it.
    virtual void DisposeTask(ControlSystem&, void* /*task*/) {}

    // ---- The storage's side: each task is a document of its own beside its controller's ----
    // Until the build registers, a controller has no task configuration to store.
    virtual bool HasTaskConfiguration(ControlSystem&) { return false; }
    // The controller whose list holds the task; null for a task of no list.
    virtual ControlSystem* GetTaskController(void* /*task*/) { return nullptr; }
    virtual GUID GetTaskGuid(void* /*task*/) { return GUID{}; }
    virtual void SetTaskGuid(void* /*task*/, const GUID& /*guid*/) {}
    // A storage date (day in the low, millisecond in the high word).
    virtual uint64_t GetTaskSaveDate(void* /*task*/) { return 0; }
    // 0, 1, 2 as the storage's readers and writers set it.
    virtual int32_t GetTaskSourceCodeStatus(void* /*task*/) { return 0; }
    virtual void SetTaskSourceCodeStatus(void* /*task*/, int32_t /*status*/) {}
    // The list's stamp as the controller's document keeps it (a storage date).
    virtual uint64_t GetTaskListStamp(ControlSystem&) { return 0; }
    virtual void SetTaskListStamp(ControlSystem&, uint64_t /*stamp*/) {}
    // A stored task joins the end of the list as its document names it: no value rules, the list's
    // stamp untouched; false when the list refuses it.
    virtual bool AddStoredTask(ControlSystem&, const CString& /*name*/, const GUID& /*guid*/) {
        return false;
    }
    // By name without regard to case: the task leaves the list (which is stamped) and is freed.
    virtual void RemoveTaskByName(ControlSystem&, const CString& /*name*/) {}
    virtual void MoveTaskToEnd(ControlSystem&, const CString& /*name*/) {}
};

// Null restores the answers of an absent build.
void SetControllerTaskServices(IControllerTaskServices* services);
IControllerTaskServices& ControllerTaskServices();
