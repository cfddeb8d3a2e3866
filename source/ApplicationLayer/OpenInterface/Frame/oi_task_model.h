#pragma once
// What the open interface asks of the controllers' task model: the tasks of a controller's task
// configuration and their values, and the task editor's operations that change them (so that open
// editors and the project view follow every change). The build registers its implementation; the
// built-in one knows no tasks.

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"
#include "runtime/base/hresult.h"

#include <cstdint>
#include <vector>

class ControlSystem;
class Task;

// The values a "Task" document carries besides the name.
struct OITaskValues {
    int32_t intervalTime = 0; // milliseconds
    int32_t priority = 0;     // 0 to 5
    int32_t offset = 0;       // milliseconds
    bool outputFirst = false; // outputs copied before the execution
    bool latencySupervision = false;
    int32_t latencyPercentage = 0;
    int32_t silLevel = 0; // 0 non-SIL, 1 SIL2, 2 SIL3
    GUID guid{};
    int32_t type = 0;        // 1 "Normal", 2 "VMT", 0 none
    uint64_t saveDate = 0;   // the storage's date-and-time value
    uint64_t changeTime = 0; // as the save date
};

class OITaskModel {
public:
    virtual ~OITaskModel();

    // The tasks of the controller's task configuration in list order.
    virtual std::vector<Task*> GetTasks(ControlSystem* controller) = 0;
    // Without regard to case; null when there is none.
    virtual Task* FindTaskByName(ControlSystem* controller, const CString& name) = 0;
    virtual CString GetTaskName(Task* task) = 0;
    virtual OITaskValues GetTaskValues(Task* task) = 0;

    // The task editor's operations. Create: true when a task of that valid, unused name was appended
    // with the editor's initial values.
    virtual bool CreateTask(ControlSystem* controller, const CString& name) = 0;
    virtual void DeleteTask(ControlSystem* controller, const CString& name) = 0;
    // Writes the values through the task model's rules (a type of 0 leaves the type, an empty or
    // unparsable GUID text the GUID, the dates only with saveDates); false, with nothing changed, when
    // the task is missing or its priority 0 is refused.
    virtual bool SetTaskAttributes(ControlSystem* controller, const CString& name, const OITaskValues& values,
                                   const CString& guidText, bool saveDates, bool storageMode) = 0;
    // The task takes the new name; the task, the task list and the controller are stamped and the
    // project view is told.
    virtual void RenameTask(ControlSystem* controller, Task* task, const CString& newName) = 0;
    // The source-code status a client sets on the task (as the storage keeps it).
    virtual void SetTaskSourceCodeStatus(Task* task, int32_t status) = 0;
};

// The registered model (not owned); null restores the built-in one.
void SetOITaskModel(OITaskModel* model);
OITaskModel& GetOITaskModel();

// The storage renames a task's stored data after the model renamed the task: S_OK, or the storage's
// failure code with its text. Unset, nothing is stored under the task's name.
using OITaskStorageRenamer = HRESULT (*)(Task* task, const CString& oldName, CString& errorText);
void SetOITaskStorageRenamer(OITaskStorageRenamer renamer);
OITaskStorageRenamer GetOITaskStorageRenamer();
