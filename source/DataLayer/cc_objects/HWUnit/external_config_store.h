#pragma once
// A unit's external configuration data goes to the storage, which lies above the hardware model; the
// storage registers its store at start-up.

#include <cstdint>

namespace CC_Objects {
class IHWUnit;
}

// Stores the data for the unit; negative on failure.
using ExternalConfigDataStore = int32_t (*)(CC_Objects::IHWUnit* unit, void* data);

// Null returns to none: data handed over then is refused.
void SetExternalConfigDataStore(ExternalConfigDataStore store);
