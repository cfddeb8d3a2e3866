#pragma once
// Keeping references in step when a unit is renamed, replaced or dropped: the references of other
// units, the controllers' application references with their back references, the task bindings, and
// the order of the project's lists. The four Update functions serve callers that gave the stored unit
// its new name themselves (the storage readers, the open interface); each returns the number of
// references changed.

#include "runtime/base/cstring.h"

#include <cstdint>

class ApplicationUnit;
class CVersion;
class Project;

int UpdateApplicationReferences(Project& project, const CString& oldName, const CVersion& oldVersion,
                                const CString& newName, const CVersion& newVersion);
int UpdateLibraryReferences(Project& project, const CString& oldName, const CVersion& oldVersion,
                            const CString& newName, const CVersion& newVersion);
int UpdateTargetSystemReferences(Project& project, const CString& oldName, const CVersion& oldVersion,
                                 const CString& newName, const CVersion& newVersion);
// UpdateHWLibraryReferences: References/hw_library_references.h.

// Every controller of the project drops the application (used when it is deleted).
void DropApplicationFromAllControllers(Project& project, ApplicationUnit& application);
