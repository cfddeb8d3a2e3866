#pragma once
// What the storage asks of a controller's parts that the layers above it keep: its hardware
// configuration and configuration object (hardware model), its tasks (the build's task model), its
// access-variable table (the linker) and the stamps of its applications in the hardware control-system
// list. The distribution settings belong to the distribution, which is not built: a controller has none.

#include <cstdint>

namespace TavSourceCodeStorage {
class ControllerModelServices;
}

// The implementation itself, for tests that ask it directly.
TavSourceCodeStorage::ControllerModelServices& ControllerStorageParts();

// Registers it with the storage (module set-up); ReleaseControllerPartsFromStorage takes it back
// (shut-down).
void RegisterControllerPartsWithStorage();
void ReleaseControllerPartsFromStorage(int32_t phase);
