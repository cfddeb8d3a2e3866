#include "source/DataLayer/cc_objects/HWUnit/Tree/controller_links.h"

#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"

CString ControllerName(ControlSystem* controller) {
    return controller->GetName();
}

GUID ControllerGuid(ControlSystem* controller) {
    return controller->GetIdentityGUID();
}

Reservable* ControllerReservable(ControlSystem* controller) {
    return controller;
}
