#pragma once
// Library folders of the installation written in their symbolic form ("Libraries:", "HWLibraries:").

#include "runtime/base/cstring.h"

// Replaces the folder of the setting at the start of the path (case-insensitive) by the symbolic
// folder; false when the setting is not set, the path is empty or does not start with the folder.
bool ReplaceLibraryFolder(CString& path, const char* setting, const char* symbolic);
