#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_environment_check.h"



#include "platform/os/hook_ledger.h"

#include <atomic>

namespace {

std::atomic<IStorageEnvironmentHost*> gHost{nullptr};

} // namespace

void SetStorageEnvironmentHost(IStorageEnvironmentHost* host) {
    NoteHookSlot("SetStorageEnvironmentHost", host != nullptr);
    gHost = host;
}

void CheckStorageEnvironment() {
    IStorageEnvironmentHost* host = gHost.load();
    if (host == nullptr)
        return;
    int32_t mode = host->ProjectStorageMode();
    if (mode != 1 && mode != 2)
        return;
    if (host->GetStorageEnvironment() != kEnvironmentChanged)
        return;
    if (host->IsOnline())
        host->GoOffline();
    host->TakeNewEnvironment();
    host->ReportEnvironmentChange();
    if (host->ReloadProject())
        host->RefreshStorage();
    host->RefreshProjectFrame();
}
