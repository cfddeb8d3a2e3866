#pragma once
// Dropping type references: before a unit's types go away, every instance bound to one of them is
// unbound and bound to the undefined placeholder of its id class. The walk follows the member lists
// of each type class in a fixed order and descends into the single types of instances.

class ObjInst;
class ObjType;
class SourceCodeUnit;
class TypeDefs;

// unit null: every type.
void DropInstanceTypeReference(ObjInst* instance, SourceCodeUnit* unit);
void DropTypeReferencesOfType(ObjType* type, SourceCodeUnit* unit);
void DropTypeReferencesInList(const void* list, SourceCodeUnit* unit);
// Every type of the container's six lists.
void DropTypeReferencesInContainer(TypeDefs& container, SourceCodeUnit* unit);
