#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/refresh_model_services.h"

namespace TavSourceCodeStorage {

namespace {

RefreshModelServicesStandIn gStandInRefreshServices;
RefreshModelServices* gRefreshServices = nullptr;

} // namespace

void SetRefreshModelServices(RefreshModelServices* services) {
    gRefreshServices = services;
}

RefreshModelServices& GetRefreshModelServices() {
    return gRefreshServices != nullptr ? *gRefreshServices : gStandInRefreshServices;
}

} // namespace TavSourceCodeStorage
