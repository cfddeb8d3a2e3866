#pragma once
// The storage's side of the main loop's environment check: whether the loaded project's engineering
// environment is still the platform storage's current one, taking the new one, and reading the project
// again. Going offline, telling the legacy windows and refreshing the project's frame belong to the
// shell, which registers them.

namespace TavSourceCodeStorage {

struct StorageEnvironmentShellHooks {
    bool (*isOnline)() = nullptr;
    void (*goOffline)() = nullptr;
    void (*reportChange)() = nullptr;
    void (*refreshFrame)() = nullptr;
};
// Unset hooks do nothing (and the workplace counts as offline).
void SetStorageEnvironmentShellHooks(const StorageEnvironmentShellHooks& hooks);

// Registers the host of the check and the project's record of the environment the storage sets.
void RegisterStorageEnvironmentHost();

} // namespace TavSourceCodeStorage
