#pragma once
// Binding instances to types when the type goes, when it would contain itself, when a control-module
// instance moves or changes its type, and rebinding the members of types by name.

class CMInst;
class ObjInst;
class ObjType;
class POUType;
class SourceCodeUnit;
class TypeDefs;

// Points every instance of the type at the undefined placeholder of its own id class and reports an
// interface change on each holding type; the type's chain ends empty.
void RebindInstancesToUndefined(ObjType* type);
// Points the instance at the recursive placeholder of its id class.
void RebindToRecursive(ObjInst* instance);

// Moves the instance into the holder's control-module instances and places it there; when its type
// then uses the holder, it would contain itself and is bound to the recursive placeholder.
void MoveCMInstance(CMInst* instance, POUType* holder);
// The same move without the recursion test; without a holder the instance is deleted.
void MoveCMInstanceOrDelete(CMInst* instance, POUType* holder);

// Placement with a rebind name: blank rebinds the undefined members, "*" every member, another name
// the members of that type name. The rebind mode is back to 0 afterwards.
void PlaceInstanceWithName(ObjInst* instance, ObjType* holder, const char* name);
void PlaceTypeMembersWithName(ObjType* type, const char* name);
void PlaceContainerTypesWithName(TypeDefs& container, const char* name);
// Rebinds every member of the type and rebuilds its member index.
void RebindAllMembers(ObjType* type);

// Relinks a module instance at its place among its holder's module instances, so that a
// control-module holder takes over the instance's single type; nothing when it is not linked there.
void ReinsertIntoHolder(CMInst* instance);

// Gives a control-module instance another type: a reusable module type is named (with its unit's name
// when asked), anything else is bound directly. An own single type that the instance leaves is
// deleted.
void ChangeModuleInstanceType(CMInst* instance, ObjType* type, bool takeUnitName);
// The type named by "Type" or "Unit.Type" as the unit sees it; false when there is none.
bool ChangeModuleInstanceTypeByName(CMInst* instance, const char* text, SourceCodeUnit* unit);
