#pragma once
// The model's objects answer the generic object operations of the older modules: delete (21), copy
// (23 and 27, the copy handed back in the result word) and query (37, result 0). The model copies
// and deletes the elements of its member lists through these operations, so that elements of other
// modules (parameter aliases, pictures, code blocks) are handled by their own modules.

#include "runtime/base/heap.h"

#include <cstddef>
#include <cstdint>

// The allocation of every model class: a zero-filled typed-heap element of the class's own element
// type, so that a heap object's class family shows in its header. Freed by HeapObj's delete.
void* NewModelObject(std::size_t size, uint32_t elemType);

// The allocation pair that every concrete model class declares.
#define MODEL_HEAP_ALLOCATION(elemType)                                                                      \
    static void* operator new(std::size_t size) {                                                            \
        return NewModelObject(size, elemType);                                                               \
    }                                                                                                        \
    static void operator delete(void* object) {                                                              \
        HeapObj::operator delete(object);                                                                    \
    }

inline constexpr int32_t kObjOpDelete = 21;
inline constexpr int32_t kObjOpCopy = 23;
inline constexpr int32_t kObjOpCopyAlt = 27;
inline constexpr int32_t kObjOpQuery = 37;

// The copy (operation 27) of a heap object; null for null or when its module makes no copy.
void* CopyHeapObject(void* object);
// Deletes a heap object through operation 21; an element whose type has no handler is freed as it
// is. Nothing for null.
void DeleteHeapObject(void* object);

// A new list holding copies of the list's elements, in order; elements that yield no copy are left
// out. Null when the list is missing or empty.
void* CopyObjectList(const void* list);
// Deletes every element (DeleteHeapObject), frees the head and clears *list.
void DeleteObjectList(void** list);

// Module set-up of the model's objects: the object-operation handlers of types, instances, signals
// and code blocks, and the revision counter that change stamps read.
void InitPOUModelObjects();
