#pragma once
// The main loop's check whether the platform storage's engineering environment changed under an open
// project; when it did, the workplace goes offline, takes the new environment and reloads the project.

#include "runtime/base/hresult.h"

#include <cstdint>

// The storage services' answer that the environment changed.
inline constexpr HRESULT kEnvironmentChanged = static_cast<HRESULT>(0x8004ABB8u);

// What the check needs of the layers above it; the storage services register it.
class IStorageEnvironmentHost {
public:
    // The loaded project's storage mode: 1 and 2 are the modes bound to an environment.
    virtual int32_t ProjectStorageMode() = 0;
    virtual HRESULT GetStorageEnvironment() = 0;
    virtual bool IsOnline() = 0;
    virtual void GoOffline() = 0;
    // Reads the new environment from the storage services and makes it the project's context.
    virtual void TakeNewEnvironment() = 0;
    // The legacy windows learn of the change (event 21, argument 2).
    virtual void ReportEnvironmentChange() = 0;
    virtual bool ReloadProject() = 0;
    virtual void RefreshStorage() = 0;
    virtual void RefreshProjectFrame() = 0;

protected:
    ~IStorageEnvironmentHost() = default;
};
void SetStorageEnvironmentHost(IStorageEnvironmentHost* host);

void CheckStorageEnvironment();
