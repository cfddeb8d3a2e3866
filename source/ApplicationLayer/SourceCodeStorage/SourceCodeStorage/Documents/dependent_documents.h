#pragma once
// The documents that name another object and are written again when it is renamed or deleted: the
// instances of a type or of a unit's types with the types that hold them, the controllers that have
// an application connected or use a hardware library, and the units that reference a library.

#include <vector>

class ApplicationUnit;
class ControlSystem;
class HWLibraryUnit;
class LibraryUnit;
class ObjInst;
class ObjType;
class Project;
class SourceCodeUnit;

namespace TavSourceCodeStorage {

class WriteSourceCodeVisitor;

// The instances of the type, in its instance chain; only members of a type count.
void CollectTypeInstances(ObjType* type, std::vector<ObjInst*>& instances);
// The instances of the unit's data, function-block, control-module and diagram types.
void CollectUnitTypeInstances(SourceCodeUnit* unit, std::vector<ObjInst*>& instances);
// The distinct types that hold the instances, in first-seen order.
void CollectOwnerTypes(const std::vector<ObjInst*>& instances, std::vector<ObjType*>& owners);
void CollectControllersWithApplication(const Project& project, const ApplicationUnit* application,
                                       std::vector<ControlSystem*>& controllers);
void CollectUnitsWithLibraryReference(const Project& project, const LibraryUnit* library,
                                      std::vector<SourceCodeUnit*>& units);
void CollectControllersWithHWLibrary(const Project& project, const HWLibraryUnit* library,
                                     std::vector<ControlSystem*>& controllers);

// The document that lists the owner's members: its application's document alone for a root module
// type, else the owner's own.
void WriteOwnerDocument(WriteSourceCodeVisitor& writer, ObjType* owner);

} // namespace TavSourceCodeStorage
