#pragma once
// Rebuilding object structures: instances are bound to their types by name, so when types are read,
// renamed, replaced or removed the instances that name them are bound again, in the unit itself and,
// for a library, in every loaded unit that may use it.

class SourceCodeUnit;

// The unit (SourceCodeUnit::RebuildObjectStruct), and for a library every loaded application, then
// every other loaded library of the project, with the same request.
void RebuildObjectStructWithUsers(SourceCodeUnit* unit, const char* request);

// After the storage read or imported a project: applications bound to their controllers, each loaded
// unit's structure built or rebuilt (flag A: library references refreshed and the structure built,
// unless flag B asks for a full rebind instead), the project's opening check, the distribution told.
void RebuildProject(bool refreshReferences, bool rebindAll);
