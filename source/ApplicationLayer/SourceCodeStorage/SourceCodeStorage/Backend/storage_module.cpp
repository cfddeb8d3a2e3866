#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_module.h"

#include "platform/os/file_system.h"
#include "platform/storage/storage_class.h"
#include "runtime/base/session_log.h"
#include "runtime/system/files/file_utility.h"
#include "runtime/system/logs/settings.h"
#include "runtime/system/logs/system_variables.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/FileStore/file_queue.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"

#include <atomic>

namespace {

std::atomic<int32_t*> gDebugPrintout{nullptr};

} // namespace

int32_t StorageDebugPrintout() {
    int32_t* value = gDebugPrintout.load();
    return value ? *value : 0;
}

int32_t* InitStorageTrace() {
    int32_t* value = DefineSysVarInt("SourceDebugPrintout ", 0, 0, 0x7FFFFFFF);
    gDebugPrintout = value;
    return value;
}

void InitStorageModule() {
    InitStorageTrace();
    InitFileStoreTrace();

    NyStorageLocation location;
    const char* setting = GetEnvRef(kStorageConnectionSetting);
    if (setting == nullptr) {
        location.kind = NyStorageLocation::Kind::Sqlite;
        location.path =
            FileUtility::mergePaths(FileUtility::getProjectDirectory(), kDefaultStorageFile).str();
    } else if (!ParseStorageConnection(setting, &location)) {
        mPrint(2,
               "The setting %s is neither \"sqlite:\" nor \"folder:\" followed by a path nor \"postgres:\" "
               "followed by a connection; the central storage is not available.",
               kStorageConnectionSetting);
        return;
    }
    if (location.kind != NyStorageLocation::Kind::Postgres)
        location.path = platform::os::NativePath(location.path);
    HRESULT hr = RegisterNyStorageClass(location);
    if (FAILED(hr))
        mPrint(2, "The central storage could not be registered. hr = 0x%X", static_cast<uint32_t>(hr));
}

void ShutdownStorageModule(int32_t phase) {
    if (phase != 3)
        return;
    ReleaseStorageIfCreated();
    // The worker ends after the entry it works on; files still queued stay in the temporary folder.
    FSD2Handler::StopFileQueue();
    RevokeNyStorageClass();
}
