#pragma once
// New identity GUIDs for stored objects: random (version 4) GUIDs from the kernel's random source,
// taken in blocks so that drawing one costs no system call in the common case.

#include "runtime/base/guid.h"

namespace platform::os {

// A fresh GUID. Never the null GUID; safe from any thread and across fork.
GUID NewGuid();

} // namespace platform::os
