#include "source/DataLayer/CtrlObjects/ModApplic/Services/controller_task_services.h"



#include "platform/os/hook_ledger.h"

namespace {

IControllerTaskServices gNoTasks;
IControllerTaskServices* gTasks = &gNoTasks;

} // namespace

void SetControllerTaskServices(IControllerTaskServices* services) {
    NoteHookSlot("SetControllerTaskServices", services != nullptr);
    gTasks = services != nullptr ? services : &gNoTasks;
}

IControllerTaskServices& ControllerTaskServices() {
    return *gTasks;
}
