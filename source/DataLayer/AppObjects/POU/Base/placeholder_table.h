#pragma once
// The "<Undefined>" and "<Recursive>" type of each id class, which instances are bound to when their
// type is missing or would contain itself. Module set-up creates them once; they are never freed. Id
// class 5 (functions) has none.

#include <cstdint>

class ObjType;

ObjType* GetUndefinedPlaceholder(int32_t idClass);
ObjType* GetRecursivePlaceholder(int32_t idClass);
void SetPlaceholderTypes(int32_t idClass, ObjType* undefinedType, ObjType* recursiveType);

bool IsUndefinedPlaceholder(const ObjType* type);
bool IsRecursivePlaceholder(const ObjType* type);
