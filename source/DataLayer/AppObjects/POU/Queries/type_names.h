#pragma once
// Names and look-ups of types and members across a unit and the system library, the tests of new
// names, and new control-module types and instances made by name.

#include "runtime/base/cstring.h"

#include <cstdint>

class CMInst;
class CMType;
class ObjInst;
class ObjType;
class POUType;
class ReusableModType;
class SingleModType;
class SourceCodeUnit;

// Any id class for FindTypeByName: data and function-block types first, then control-module and
// diagram types.
inline constexpr int32_t kAnyIdClass = 6;

// A valid identifier of fewer than 26 characters.
bool IsValidShortIdentifier(const char* text);
// A type of that name in the unit's own type container; remembered as the last found.
ObjType* FindTypeByName(SourceCodeUnit* unit, const char* ident, int32_t idClass);
ObjType* GetLastFoundType();
// The name is taken in the unit or, when it is loaded, in the system library.
bool IsTypeNameUsed(SourceCodeUnit* unit, const char* ident);
// Answers of CheckNewTypeName.
inline constexpr int32_t kNewTypeNameEmpty = 0;
inline constexpr int32_t kNewTypeNameTaken = 1;
inline constexpr int32_t kNewTypeNameInvalid = 3;
inline constexpr int32_t kNewTypeNameFree = 4;
// The test of a name the user gives a type: the text as an identifier into ident, then empty, not a
// valid identifier of at most 32 characters, taken by another type in the unit or the loaded system
// library (of the type's own id class, or of a kind IsTypeNameUsed looks at), or free.
int32_t CheckNewTypeName(const char* text, char* ident, SourceCodeUnit* unit, const ObjType* type);
// A member of the type (or, for a single program or diagram type, of the type holding its instance)
// or one of its SFC references has the name; false for the blank name.
bool IsMemberNameUsed(const char* ident, const ObjType& type);
// A name beginning with "__" that a ladder-diagram or function-block code block of the type generates
// ("__", the block's name, "_").
bool CheckGeneratedNames(const ObjType& type, const char* name);

// A new reusable control-module type of that name, added to the active application and its object
// structure; null and ok false when the name is no valid identifier of at most 32 characters, is
// taken, or no application is active.
CMType* CreateReusableModTypeByName(const char* name, bool* ok);
// The same tests; the new type is added nowhere.
ReusableModType* NewReusableModType(const char* name, bool* ok);
// A single module type and its control-module instance named "Unnamed"; answers the instance.
CMInst* NewUnnamedSingleModule();
// A control-module instance named "Unnamed" bound to the type of that name in the unit of the given
// type; null and found false when there is none.
CMInst* NewUnnamedCMInstance(const ObjType& type, const char* typeName, bool* found);
// Registered as the module-kind change's creator of reusable types.
CMType* CreateReusableModTypeForInstance(CMInst& instance, const char* name);
