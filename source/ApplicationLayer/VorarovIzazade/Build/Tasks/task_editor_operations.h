#pragma once
// The task editor's operations on a controller's tasks, which the open interface and the editor's
// own commands share: create, delete, and set a task's values through the task model's rules.

#include "runtime/base/cstring.h"

class ControlSystem;
struct OITaskValues;

// True when a task of that valid, unused name was appended with the editor's initial values.
bool CreateTask(ControlSystem& controller, const CString& name);
void DeleteTask(ControlSystem& controller, const CString& name);
// False, with nothing changed, when the task is missing or its priority 0 is refused (the warning
// goes to the session log, there being no one to show it to). Otherwise writes SIL, priority,
// interval, offset, output order, latency supervision and percentage through the value rules, the
// GUID when the text parses, the save date with saveDates, the type when not 0; marks the
// controller, places the task in its list (not in the storage's mode), stamps it, and with saveDates
// takes the change time last.
bool SetTaskAttributes(ControlSystem& controller, const CString& name, const OITaskValues& values,
                       const CString& guidText, bool saveDates, bool storageMode);
