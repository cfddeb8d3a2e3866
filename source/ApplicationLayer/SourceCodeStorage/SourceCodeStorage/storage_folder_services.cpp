#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/storage_folder_services.h"

namespace TavSourceCodeStorage {

namespace {

IStorageFolderServices* gFolderServices = nullptr;

} // namespace

void SetStorageFolderServices(IStorageFolderServices* services) {
    gFolderServices = services;
}

IStorageFolderServices* GetStorageFolderServices() {
    return gFolderServices;
}

} // namespace TavSourceCodeStorage
