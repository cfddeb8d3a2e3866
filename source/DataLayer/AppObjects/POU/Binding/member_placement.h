#pragma once
// Placing members: after a member was put into a type it gets its holding type and is bound to the
// type it names, or to the undefined placeholder of its kind. The same pass runs over every member of
// a type and over every type of a unit's container when the unit's object structure is built.

#include "runtime/base/cstring.h"

#include <cstdint>

class ObjInst;
class ObjType;
class SourceCodeUnit;
class TypeDefs;

// The project model's look-up of a member's type: by name (32 characters), qualifying unit name
// (blank for the searching unit) and id class, in the unit (null: no unit). Null when not found.
using InstanceTypeLookup = ObjType* (*)(SourceCodeUnit* unit, const char* typeName, const char* qualifier,
                                        int32_t idClass);
// Null unregisters: nothing is found then.
void SetInstanceTypeLookup(InstanceTypeLookup lookup);
ObjType* LookUpInstanceType(SourceCodeUnit* unit, const char* typeName, const char* qualifier,
                            int32_t idClass);

// Which bound members a placement looks up again: 0 only those bound to the undefined placeholder; 1
// also those whose type name is the rebind name; 2 every member not bound to the recursive
// placeholder. The rebind operations set it for one pass.
inline constexpr int32_t kRebindUndefined = 0;
inline constexpr int32_t kRebindByName = 1;
inline constexpr int32_t kRebindAll = 2;
int32_t GetRebindMode();
const char* GetRebindName();
void SetRebindMode(int32_t mode, const char* ident);

// The unit in which the members of a type look up their types: the type's own, or for a single type
// the unit of the type holding its instance, outwards.
SourceCodeUnit* FindLookupUnit(const ObjType* holder);

// Makes the holder the instance's holding type and binds the instance (an owned single type first,
// then by its type name); then places the members of an owned single type.
void PlaceInstance(ObjInst* instance, ObjType* holder, int32_t flag);
// PlaceInstance for every member of the type's lists, in the order of its kind.
void PlaceTypeMembers(ObjType* type, int32_t flag);
// PlaceTypeMembers for every type of the container: data, control-module, diagram, function-block,
// program and function types.
void PlaceContainerTypes(TypeDefs& container, int32_t flag);

// Compiles every data type of the container (pass flag clear), then its control-module, diagram,
// function-block and program types (flag set); function types are not compiled. The build registers
// the type compilation; without it nothing is compiled.
using ContainerTypeCompiler = void (*)(ObjType& type, bool passFlag);
void SetContainerTypeCompiler(ContainerTypeCompiler compiler);
void CompileContainerTypes(TypeDefs& container);
// Places the members of a type shown in the control-module editor again, between the editor's begin
// and end of a type replacement.
void ReplaceTypeMembers(ObjType& type);

// What BuildDataMemberName looks for and finds: the instance and the kind of member at a data offset.
struct DataMemberContext {
    int32_t limit = 0;       // a structure larger than this is entered (mode flag set)
    int32_t offsetFound = 0; // the remaining offset at a member of attribute bit 0x004
    bool collectNames = false;
    CString* pathText = nullptr;
    ObjInst* found = nullptr;
    int32_t kind = 0;     // 2 bit 0x004, 4 bit 0x002, 3 parameter, 1 other variables, 0 else
    int32_t maxDepth = 0; // structures are entered down to this depth (mode flag clear)
    bool byLimit = false; // the mode flag
};
// Walks from the data instance into the structure components that hold the word offset.
void BuildDataMemberName(ObjInst* instance, int32_t offset, DataMemberContext& context, int32_t& depth);

// The POU instance that a POU offset of the compiled application names below the start instance
// (offsets below 2 name the start itself); the names on the way are pushed on the name stack when
// asked.
// A missing sub-instance writes two information lines and answers the deepest instance reached.
ObjInst* BuildPOUName(ObjInst* start, int32_t offset, bool pushNames);
