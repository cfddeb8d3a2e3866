#include "source/DataLayer/CtrlObjects/ModApplic/Services/controller_task_services.h"

namespace {

IControllerTaskServices gNoTasks;
IControllerTaskServices* gTasks = &gNoTasks;

} // namespace

void SetControllerTaskServices(IControllerTaskServices* services) {
    gTasks = services != nullptr ? services : &gNoTasks;
}

IControllerTaskServices& ControllerTaskServices() {
    return *gTasks;
}
