#pragma once
// The controllers' references to a hardware library that was renamed or given another version.

#include "runtime/base/cstring.h"

class CVersion;
class Project;

// Every hardware-library reference of the project's controllers named oldName (without regard to
// case) with oldVersion gets the new name and version; its controller is marked changed. The number
// of references changed.
int UpdateHWLibraryReferences(Project& project, const CString& oldName, const CVersion& oldVersion,
                              const CString& newName, const CVersion& newVersion);
