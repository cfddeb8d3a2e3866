#include "runtime/system/host/protocol_handler_unit.h"

namespace {

IPhUnitServices* gUnitServices = nullptr;

} // namespace

void SetPhUnitServices(IPhUnitServices* services) {
    gUnitServices = services;
}

IPhUnitServices* GetPhUnitServices() {
    return gUnitServices;
}
