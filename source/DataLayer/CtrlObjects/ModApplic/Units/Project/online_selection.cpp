#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/online_selection.h"

#include "platform/os/hook_ledger.h"
#include "runtime/base/list.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_settings.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

namespace {

StartValuesOnlineQuery gStartValuesOnline = nullptr;

} // namespace

void SetStartValuesOnlineQuery(StartValuesOnlineQuery query) {
    NoteHookSlot("SetStartValuesOnlineQuery", query != nullptr);
    gStartValuesOnline = query;
}

bool IsControllerOnlineSelected(const ControlSystem& controller) {
    return !EnableSelectiveOnline() || controller.GetOnlineSelected();
}

bool IsOnlineSelected(const ApplicationUnit& application) {
    if (!EnableSelectiveOnline())
        return true;
    const FOURef* first = application.FirstTargetSystemRef();
    if (first == nullptr || first->GetTarget() == nullptr)
        return false;
    if (const void* control = application.GetStartValuesControlObject();
        control != nullptr && gStartValuesOnline)
        return gStartValuesOnline(control);
    for (const FOURef* ref = first; ref != nullptr; ref = static_cast<const FOURef*>(SuccElem(ref)))
        if (const auto* controller = static_cast<const ControlSystem*>(ref->GetTarget()))
            if (IsControllerOnlineSelected(*controller))
                return true;
    return false;
}

void GetApplications(const Project& project, std::vector<ApplicationUnit*>& out) {
    out.clear();
    for (ApplicationUnit* a = project.FirstApplication(); a != nullptr;
         a = static_cast<ApplicationUnit*>(SuccElem(a)))
        if (IsOnlineSelected(*a))
            out.push_back(a);
}

void GetControlSystems(const Project& project, std::vector<ControlSystem*>& out) {
    out.clear();
    for (ControlSystem* c = project.FirstControlSystem(); c != nullptr;
         c = static_cast<ControlSystem*>(SuccElem(c)))
        if (IsControllerOnlineSelected(*c))
            out.push_back(c);
}
