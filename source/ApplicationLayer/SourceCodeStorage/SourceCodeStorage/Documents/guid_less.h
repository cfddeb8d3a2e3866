#pragma once
// The order of identities in the engine's maps: byte by byte.

#include "runtime/base/guid.h"

#include <cstring>

namespace TavSourceCodeStorage {

struct GuidLess {
    bool operator()(const GUID& a, const GUID& b) const { return std::memcmp(&a, &b, sizeof(GUID)) < 0; }
};

} // namespace TavSourceCodeStorage
