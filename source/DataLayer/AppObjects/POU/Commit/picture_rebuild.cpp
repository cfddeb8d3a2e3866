#include "source/DataLayer/AppObjects/POU/Commit/picture_rebuild.h"



#include "platform/os/hook_ledger.h"

namespace {

IPictureRebuildServices* gPictureRebuildServices = nullptr;

} // namespace

void SetPictureRebuildServices(IPictureRebuildServices* services) {
    NoteHookSlot("SetPictureRebuildServices", services != nullptr);
    gPictureRebuildServices = services;
}

IPictureRebuildServices* PictureRebuildServices() {
    return gPictureRebuildServices;
}
