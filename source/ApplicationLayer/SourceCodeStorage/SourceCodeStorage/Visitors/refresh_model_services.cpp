#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/refresh_model_services.h"

namespace TavSourceCodeStorage {

namespace {

RefreshModelServicesStandIn gStandInRefreshServices;
RefreshModelServices* gRefreshServices = nullptr;
StoredTaskSource* gStoredTaskSource = nullptr;

} // namespace

void RefreshModelServices::GetTasks(ControlSystem& controller, std::vector<IStoredTask*>& tasks) {
    tasks.clear();
    if (gStoredTaskSource != nullptr)
        gStoredTaskSource->GetTasks(controller, tasks);
}

IStoredTask* RefreshModelServices::GetStoredTask(Task& task) {
    return gStoredTaskSource != nullptr ? gStoredTaskSource->GetStoredTask(task) : nullptr;
}

void SetStoredTaskSource(StoredTaskSource* source) {
    gStoredTaskSource = source;
}

StoredTaskSource* GetStoredTaskSource() {
    return gStoredTaskSource;
}

void SetRefreshModelServices(RefreshModelServices* services) {
    gRefreshServices = services;
}

RefreshModelServices& GetRefreshModelServices() {
    return gRefreshServices != nullptr ? *gRefreshServices : gStandInRefreshServices;
}

} // namespace TavSourceCodeStorage
