#include "runtime/system/host/protocol_handler_unit.h"



#include "platform/os/hook_ledger.h"

namespace {

IPhUnitServices* gUnitServices = nullptr;

} // namespace

void SetPhUnitServices(IPhUnitServices* services) {
    NoteHookSlot("SetPhUnitServices", services != nullptr);
    gUnitServices = services;
}

IPhUnitServices* GetPhUnitServices() {
    return gUnitServices;
}
