#pragma once
// Carrying the content of control-module types over: into a newly made type, between the instances
// of a type and a list of instances that exchange their single types, and when an instance changes
// between a reusable and a single module type.

#include <cstdint>

class CMInst;
class CMType;
class ObjType;
class POUType;
class SourceCodeUnit;

// Whether the user has given the unit's protection password (the project model registers it;
// without one, never).
using UnitPasswordQuery = bool (*)(const SourceCodeUnit* unit);
void SetUnitPasswordQuery(UnitPasswordQuery query);

// A new reusable control-module type of that name in the unit of the instance (the type operations
// register it); null when it cannot be made, for instance because the name is taken.
using ReusableModTypeCreator = CMType* (*)(CMInst& instance, const char* name);
void SetReusableModTypeCreator(ReusableModTypeCreator creator);

// Copies the description, the flags of reusable types, the module instances, code blocks, picture,
// module object, parameters, variables, function-block instances and external variables of the source
// into the new target, then places the target's members; the placement's result.
void CopyModTypeContent(CMType& source, CMType& target);

// Each control-module instance of the type that has a namesake of the same type name in the list
// takes its instance GUID, and the two exchange their single types.
void ExchangeSingleTypes(POUType& type, void* list);

// Kind 0: a new reusable type of that name; kind 1: a new single type; the content is carried over and
// the instance rebound. False, nothing changed, when the reusable type cannot be made. Any other kind
// is a fault ("Wrong ModKind").
bool ChangeModKind(CMInst& instance, int32_t kind, const char* typeName);

// Hides (or shows) the picture of an instance's own single type and, recursively, those of its
// sub-modules.
void SetSubModulePicturesHidden(CMInst& instance, bool hide);
