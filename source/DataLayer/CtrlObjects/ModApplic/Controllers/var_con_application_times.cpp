#include "source/DataLayer/CtrlObjects/ModApplic/Controllers/var_con_application_times.h"

#include "platform/os/hook_ledger.h"
#include "runtime/base/pstring.h"
#include "runtime/base/time_text.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"

namespace {

VarConApplicationStampWriter gVarConStampWriter = nullptr;

TimeValue DateAndTimeFromText(const CString& text) {
    TimeValue time{};
    if (text.IsEmpty())
        return time;
    pString s = __CreateString(0, text.GetString());
    int32_t status = 0;
    StringToTime(s, &time, &status);
    DeleteString(&s);
    return status == kTimeTextDone ? time : TimeValue{};
}

} // namespace

void SetVarConApplicationStampWriter(VarConApplicationStampWriter writer) {
    NoteHookSlot("SetVarConApplicationStampWriter", writer != nullptr);
    gVarConStampWriter = writer;
}

void SetVarConApplicationTimes(const ControlSystem& controller, const CString& application,
                               const CString& connections, const CString& analogAttributes) {
    const TimeValue first = DateAndTimeFromText(connections);
    const TimeValue second = DateAndTimeFromText(analogAttributes);
    if (gVarConStampWriter != nullptr)
        gVarConStampWriter(controller.GetName(), application, first, second);
}

void SetVarConApplicationTimes(const ControlSystem& controller, const ApplicationUnit& application,
                               const CString& connections, const CString& analogAttributes) {
    SetVarConApplicationTimes(controller, application.GetName(), connections, analogAttributes);
}
