#pragma once
// What the hardware model reads of the controller (project model) its configuration belongs to.

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"

class ControlSystem;
class Reservable;

CString ControllerName(ControlSystem* controller);
GUID ControllerGuid(ControlSystem* controller);
// The controller's reservation part.
Reservable* ControllerReservable(ControlSystem* controller);
