#pragma once
// The texts a container document's root carries for the system that writes it.

#include "runtime/base/cstring.h"

namespace TavSourceCodeStorage {

// The current syntax version of the stored layout ("8").
CString CurrentSyntaxVersionText();
// The writing system's product version.
CString CurrentProductVersionText();

} // namespace TavSourceCodeStorage
