#include "source/DataLayer/CtrlObjects/ModApplic/Services/controller_object_services.h"

namespace {

IControllerObjectServices gNoObjects;
IControllerObjectServices* gObjects = &gNoObjects;

} // namespace

void SetControllerObjectServices(IControllerObjectServices* services) {
    gObjects = services != nullptr ? services : &gNoObjects;
}

IControllerObjectServices& ControllerObjectServices() {
    return *gObjects;
}
