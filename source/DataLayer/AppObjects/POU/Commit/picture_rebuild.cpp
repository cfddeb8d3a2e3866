#include "source/DataLayer/AppObjects/POU/Commit/picture_rebuild.h"

namespace {

IPictureRebuildServices* gPictureRebuildServices = nullptr;

} // namespace

void SetPictureRebuildServices(IPictureRebuildServices* services) {
    gPictureRebuildServices = services;
}

IPictureRebuildServices* PictureRebuildServices() {
    return gPictureRebuildServices;
}
