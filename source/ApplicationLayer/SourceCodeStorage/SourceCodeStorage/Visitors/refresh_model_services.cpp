#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/refresh_model_services.h"



#include "platform/os/hook_ledger.h"

namespace TavSourceCodeStorage {

namespace {

RefreshModelServicesStandIn gStandInRefreshServices;
RefreshModelServices* gRefreshServices = nullptr;

} // namespace

void SetRefreshModelServices(RefreshModelServices* services) {
    NoteHookSlot("SetRefreshModelServices", services != nullptr);
    gRefreshServices = services;
}

RefreshModelServices& GetRefreshModelServices() {
    return gRefreshServices != nullptr ? *gRefreshServices : gStandInRefreshServices;
}

} // namespace TavSourceCodeStorage
