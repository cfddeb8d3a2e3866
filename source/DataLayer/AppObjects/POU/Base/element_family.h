#pragma once
// Code that holds a plain heap pointer tells the model's class families apart by element type: a heap
// object is a type, an instance, a signal or a code block exactly when its element type lies in that
// family's range.

#include "runtime/base/heap.h"

#include <cstdint>

inline bool IsTypeElemType(uint32_t type) {
    return (type >= vObjType && type <= vAliasType) || type == vExFuncType;
}
inline bool IsInstanceElemType(uint32_t type) {
    return type >= vObjInst && type <= vAliasComponent;
}

inline bool IsTypeElement(const void* object) {
    return object != nullptr && IsTypeElemType(ElemType(object));
}
inline bool IsInstanceElement(const void* object) {
    return object != nullptr && IsInstanceElemType(ElemType(object));
}
inline bool IsSignalElement(const void* object) {
    return object != nullptr && ElemType(object) == vSignal;
}
inline bool IsCodeBlockElement(const void* object) {
    return object != nullptr && ElemType(object) == vCodeBlockType;
}
