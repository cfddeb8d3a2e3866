#include "source/DataLayer/CtrlObjects/ModApplic/Services/controller_object_services.h"



#include "platform/os/hook_ledger.h"

namespace {

IControllerObjectServices gNoObjects;
IControllerObjectServices* gObjects = &gNoObjects;

} // namespace

void SetControllerObjectServices(IControllerObjectServices* services) {
    NoteHookSlot("SetControllerObjectServices", services != nullptr);
    gObjects = services != nullptr ? services : &gNoObjects;
}

IControllerObjectServices& ControllerObjectServices() {
    return *gObjects;
}
