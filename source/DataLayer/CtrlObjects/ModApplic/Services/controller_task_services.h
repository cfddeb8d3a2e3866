#pragma once
// A controller's task list as the project model's self-test software needs it. The tasks belong to the
// build, which registers the implementation at its set-up; handles are the build's task objects. Until
// then a controller has no tasks and none can be made.

#include "runtime/base/cstring.h"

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
};

// Null restores the answers of an absent build.
void SetControllerTaskServices(IControllerTaskServices* services);
IControllerTaskServices& ControllerTaskServices();
