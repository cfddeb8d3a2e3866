#pragma once
// Typed heap elements: a general-purpose heap block with a 16-byte header in front of the payload.
// Callers hold the element pointer (the first payload byte). The header offsets below are shared with
// plug-ins and with code that walks lists itself, so the layout never changes.

#include <cstddef>
#include <cstdint>

#include "runtime/base/heap_types.h"

static_assert(sizeof(void*) == 4, "element links are kept in 32-bit header fields");

// The header, at element pointer - 16.
struct ElemHeader {
    uint32_t size;      // -16: payload bytes as requested at creation
    uint32_t succ;      // -12: successor's element pointer in the ring, 0 when not linked
    uint32_t pred;      //  -8: predecessor's element pointer, 0 when not linked
    uint16_t shortSize; //  -4: compact layout size; always 0 for elements created here
    uint16_t typeWord;  //  -2: type number (bits 0-10) and the flags below
};
static_assert(sizeof(ElemHeader) == 16 && offsetof(ElemHeader, typeWord) == 14, "fixed header layout");

inline constexpr uint16_t kElemTypeMask = 0x07FF;
inline constexpr uint16_t kListHeadBit = 0x2000;
inline constexpr uint16_t kLinkableBit = 0x4000;
inline constexpr uint16_t kLiveBit = 0x8000;

inline constexpr uint32_t kFirstDynamicElemType = 1500;
inline constexpr uint32_t kLastDynamicElemType = 1999;
inline constexpr uint32_t kFirstForeignElemType = 2000;

// Payload size per fixed type number 0..951, written by each module's initialisation.
inline constexpr uint32_t kElementSizeTableCount = 952;
extern uint32_t ElementSizeTable[kElementSizeTableCount];

// Process-wide switches, plain words read without synchronisation.
extern bool HeapConsistencyChecks; // extra consistency assertions; off after InitHeap
extern uint32_t HeapTraceSelector; // modules compare it with private numbers; 0 after InitHeap
extern bool HeapPooling;           // element pools in use; initially on

namespace heap_detail {
inline ElemHeader* Header(const void* elem) {
    return reinterpret_cast<ElemHeader*>(const_cast<char*>(static_cast<const char*>(elem)) -
                                         sizeof(ElemHeader));
}
inline void* FromLink(uint32_t link) {
    return reinterpret_cast<void*>(static_cast<uintptr_t>(link));
}
inline uint32_t ToLink(const void* elem) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(elem));
}

void* CreateOfType(uint32_t type, int32_t kind, bool quiet);
void* CreatePtrCell(void* pointer);
void ReleaseElem(const void* elem);
void ReleaseValueElem(const void* elem);
} // namespace heap_detail

// The one lock around every change of succ and pred links in the program. It is held for a few
// pointer stores only, never across a call out of the heap.
void LockHeap();
void UnlockHeap();
class HeapLockGuard {
public:
    HeapLockGuard() { LockHeap(); }
    ~HeapLockGuard() { UnlockHeap(); }
    HeapLockGuard(const HeapLockGuard&) = delete;
    HeapLockGuard& operator=(const HeapLockGuard&) = delete;
};

// Sets up the heap state; called once by module initialisation before any element or list operation.
void InitHeap();
// Module shut-down entry: phases 0 and 1 register the heap call-back facade again; every phase starts
// a new, empty dynamic-type registry.
void HeapModuleReset(int32_t phase);
// The host-service layer registers the heap call-back facade; InitHeap and HeapModuleReset run this.
using HeapFacadeRegistrar = void (*)();
void SetHeapFacadeRegistrar(HeapFacadeRegistrar registrar);

// Creators. The category argument is accepted and ignored; kind only feeds the failure line.
// An allocation failure is fatal.
void* NewElem(int32_t category, uint32_t size, int32_t kind, uint32_t type);
void* NewElemQuiet(int32_t category, uint32_t size, int32_t ignored, uint32_t type, int32_t ignored2 = 0,
                   int32_t ignored3 = 0, int32_t ignored4 = 0);

// The size registered for the type; the element is returned and stored in *out.
template <class T> T* NewElemOfType(int32_t /*category*/, T** out, uint32_t type) {
    T* elem = static_cast<T*>(heap_detail::CreateOfType(type, 0, false));
    *out = elem;
    return elem;
}
template <class T> T* NewElemOfTypeAlt(int32_t /*category*/, T** out, uint32_t type) {
    T* elem = static_cast<T*>(heap_detail::CreateOfType(type, 1, false));
    *out = elem;
    return elem;
}
template <class T> T* NewElemOfTypeQuiet(int32_t /*category*/, T** out, uint32_t type) {
    T* elem = static_cast<T*>(heap_detail::CreateOfType(type, 0, true));
    *out = elem;
    return elem;
}
// A 4-byte vElement cell holding the pointer.
template <class T> T* NewPtrElem(int32_t /*category*/, T** out, void* pointer) {
    T* elem = static_cast<T*>(heap_detail::CreatePtrCell(pointer));
    *out = elem;
    return elem;
}

// Releases the element in *ref (unlinking it first when it is linkable and linked); *ref becomes nil.
template <class T> void FreeElem(T** ref) {
    heap_detail::ReleaseElem(*ref);
    *ref = nullptr;
}
template <class T> void DisposeElem(T** ref) {
    if (*ref != nullptr)
        FreeElem(ref);
}
// For the value cells of the runtime emulation: only strings, machine code and POU instances.
template <class T> void DisposeValueElem(T** ref) {
    if (*ref != nullptr) {
        heap_detail::ReleaseValueElem(*ref);
        *ref = nullptr;
    }
}

// 11 (vNil) for nil; 726 for a dynamic type, 10 for a foreign type, else the stored number.
inline uint32_t ElemType(const void* elem) {
    if (elem == nullptr)
        return vNil;
    uint32_t type = heap_detail::Header(elem)->typeWord & kElemTypeMask;
    if (type < kFirstDynamicElemType)
        return type;
    return type < kFirstForeignElemType ? vDynamicElements : vExternal;
}
// Replaces the type number; the flag bits stay.
inline void SetElemType(void* elem, uint32_t type) {
    ElemHeader* h = heap_detail::Header(elem);
    h->typeWord = static_cast<uint16_t>((h->typeWord & ~kElemTypeMask) | (type & kElemTypeMask));
}
inline bool IsLinkable(const void* elem) {
    return (heap_detail::Header(elem)->typeWord & kLinkableBit) != 0;
}

// The type's name without its leading "v", at most 20 characters, zero-terminated only when shorter.
// Nothing is written for nil.
void ElemTypeName(const void* elem, char* buffer);
void PrintElemTypeName(const void* elem);

// The next free dynamic type number (1500..1999) for the name, 0 when the range is used up. The name is
// not copied.
uint32_t RegisterDynamicElemType(const char* name);
// The registry: a list of vDynamicTags blocks.
void* DynamicElemTypeRegistry();

uint32_t AlignSize(uint32_t bytes);
uint32_t ElemMemSize(const void* elem);
bool IsInsideElem(const void* elem, const void* address);
// Fatal assertion for nil or a block without the live bit.
void CheckElem(const void* elem);
// 0 for a live element, 900 otherwise.
int32_t ElemStatus(const void* elem);
void SetConsistencyChecks(bool on);

// A zero-filled element of the type for an object of a class that lives on the typed heap under an
// element type of its own; FreeTypedObject gives it back (nothing for null).
void* NewTypedObject(std::size_t size, uint32_t type);
void FreeTypedObject(void* object);

// The allocation pair of such a class.
#define TYPED_HEAP_ALLOCATION(elemType)                                                                      \
    static void* operator new(std::size_t size) {                                                            \
        return NewTypedObject(size, elemType);                                                               \
    }                                                                                                        \
    static void operator delete(void* object) {                                                              \
        FreeTypedObject(object);                                                                             \
    }

// Base of the classes whose objects live on the typed heap as elements of type vHeapObj.
class HeapObj {
public:
    static void* operator new(std::size_t size);
    static void operator delete(void* object);
    virtual ~HeapObj();
};
