#pragma once
// The change times of an application's variable connections on a controller, as the distribution
// hands them over after reading them from the controller: they go to the application's entry in the
// controller's element of the hardware control-system list.

#include "runtime/base/clock_values.h"
#include "runtime/base/cstring.h"

class ApplicationUnit;
class ControlSystem;

// The hardware model's list: finds the controller's element by name (nothing without one), finds or
// adds the application's entry and sets its stamps of the variable connections and of the analog
// attributes. Registered by the hardware model at its set-up.
using VarConApplicationStampWriter = void (*)(const CString& controller, const CString& application,
                                              const TimeValue& connections,
                                              const TimeValue& analogAttributes);
void SetVarConApplicationStampWriter(VarConApplicationStampWriter writer);

// The texts are date-and-time texts; an empty or unreadable text gives the zero time.
void SetVarConApplicationTimes(const ControlSystem& controller, const CString& application,
                               const CString& connections, const CString& analogAttributes);
void SetVarConApplicationTimes(const ControlSystem& controller, const ApplicationUnit& application,
                               const CString& connections, const CString& analogAttributes);
