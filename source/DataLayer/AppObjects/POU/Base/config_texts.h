#pragma once
// The models' texts from the configuration file, read through the reader the system services hold.

#include "runtime/base/cstring.h"

#include <cstdint>

// Reads the first count lines of the section into texts (a section with fewer lines leaves the rest
// empty); false, and nothing changed, when the section is missing or no file is open. Section names
// may be given without their blank padding.
bool ReadConfigSectionTexts(const char* section, CString* texts, int32_t count);
