#pragma once
// The tasks of a controller in documents: the "Task" and "Tasks" elements written and read in one
// place, the look-up of a task by its path, and the operations on tasks and system identities.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

class ControlSystem;
class OIComponent;
class OpenIF;
class Task;
class XMLTextWriter;

// Name, IntervalTime, Priority, Offset, OutputUpdate, LatencySupervision, LatencyPercentage,
// TaskSILLevel; Guid with the scope's GUIDs; BuildVersion, SaveDate, ChangeTime and CodePage with its
// version information; Type ("Normal", "VMT") in source-code form. Standalone: a new document in
// document mode.
void WriteTask(XMLTextWriter& writer, const OIComponent& component, Task* task, bool standalone);
// With an empty path "Tasks" with every task of the controller; else the one task the path names,
// without "Tasks" (OpenIFError OI_E_DOESNTEXIST when the controller has none of that name).
void WriteTasks(XMLTextWriter& writer, const OIComponent& component, const CString& path,
                ControlSystem* controller);
// "controller.task": the task, or null when the path has not exactly two items or names nothing.
Task* FindTaskByPath(const CString& path);

// The automation operations.
HRESULT GetTask(OpenIF* scope, const CString& taskPath, XMLTextWriter& writer);
// The storage's entry: the named task of the controller as a document of its own in the scope's form.
HRESULT GetTask(OpenIF* scope, const CString& taskName, ControlSystem* controller, XMLTextWriter& writer);
// The controller's system identity as the whole (non-XML) result.
HRESULT GetSystemIdentity(OpenIF* scope, ControlSystem* controller, XMLTextWriter& writer);
HRESULT NewTask(OpenIF* scope, const CString& taskName, ControlSystem* controller, const CString& content);
HRESULT SetTask(OpenIF* scope, const CString& taskPath, const CString& content);
HRESULT RenameTask(OpenIF* scope, const CString& taskPath, const CString& newTaskName);
// The storage's entry: one stored "Task" document applied to the controller's task of that name in
// the scope's (the storage's) form.
HRESULT ReadStoredTask(OpenIF* scope, const CString& taskName, ControlSystem* controller,
                       const CString& content);

// Binds the instance at the path to the task the text names ("task" or "controller.task"; empty: no
// task). The type that holds the instance stays the scope's object in work for the save.
HRESULT SetTaskConnection(OpenIF* scope, const CString& objectPath, const CString& taskConnection);
