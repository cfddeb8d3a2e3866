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
