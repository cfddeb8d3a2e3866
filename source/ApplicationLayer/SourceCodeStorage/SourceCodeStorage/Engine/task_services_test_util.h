#pragma once
// Tests only: one task of a controller as the project model's task services hand it to the storage.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/backend_test_util.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/controller_task_services.h"

namespace engine_testing {

// A task of a controller: its name, a fixed identity and a good source-code status.
struct StoredTaskStandIn {
    StoredTaskStandIn(ControlSystem* owner, const char* taskName) : controller(owner), name(taskName) {}
    ControlSystem* controller;
    CString name;
    GUID guid = backend_testing::Id(30);
};

// Task services that answer every task with the one stored task; without it no controller holds the
// task. No controller lists tasks of its own.
class OneTaskServices : public IControllerTaskServices {
public:
    ControlSystem* GetTaskController(void*) override { return task != nullptr ? task->controller : nullptr; }
    CString GetTaskName(void*) override { return task != nullptr ? task->name : CString(); }
    GUID GetTaskGuid(void*) override { return task != nullptr ? task->guid : GUID{}; }
    int32_t GetTaskSourceCodeStatus(void*) override { return 1; }

    StoredTaskStandIn* task = nullptr;
};

} // namespace engine_testing
