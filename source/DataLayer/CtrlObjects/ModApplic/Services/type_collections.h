#pragma once
// The types that a unit's applications use, collected by walking their run-time instance trees: the
// unit is an application, a controller (its applications) or the project (every application).

#include <vector>

class FileOrganizationUnit;
class ObjType;

// Reports a change on every type the unit's applications use, so that each is seen as revised.
void RevalidateUnitTypes(FileOrganizationUnit* unit);
// The reusable library types the unit's applications use, for the build.
void CollectReusableLibraryTypes(FileOrganizationUnit* unit, std::vector<ObjType*>& result);
// Whether every POU type the unit's applications use still agrees with its compiled runtime
// definition; the walk stops at the first that does not. A type without a definition passes only when
// it cannot be instantiated (any other is a fatal fault of the build).
bool CheckPOUDefinitions(FileOrganizationUnit* unit);
