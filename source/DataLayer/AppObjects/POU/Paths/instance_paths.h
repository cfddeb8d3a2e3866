#pragma once
// Paths of variables: from keys of an instance handle and a member offset, as the compiled application
// lays them out, to path texts (application, instance and member names joined by "."), and from path
// texts back to variables. The path builders push their names onto the model's name stack.

#include "runtime/base/cstring.h"

#include <cstdint>

class DataInst;
class ObjInst;
class ObjType;
class POUInst;

// A key: bits 16 to 31 the instance handle relative to the root, bits 32 to 63 a member offset. A key
// above 2^32 - 1 starts at the root module instance, whose name leads the path.
inline constexpr uint64_t MakeHandleKey(uint16_t handle, uint32_t offset) {
    return uint64_t{offset} << 32 | uint64_t{handle} << 16;
}
inline constexpr uint16_t KeyHandle(uint64_t key) {
    return static_cast<uint16_t>(key >> 16);
}
inline constexpr uint32_t KeyOffset(uint64_t key) {
    return static_cast<uint32_t>(key >> 32);
}

// The handle lies at or above the current online instance handle and below it plus the handle count
// of the instance's type.
bool IsHandleInInstance(ObjInst* instance, uint16_t handle);

// Kinds of GetPathOfKey: 1 the key's handle names a sub-instance, 2 the key's offset a member of the
// instance's own type.
inline constexpr int32_t kKeyBySubInstance = 1;
inline constexpr int32_t kKeyByMember = 2;
// The path of the member the key addresses below the instance; complete when the walk pushed exactly
// depth names (any number for a depth of 0). Another kind gives an empty text.
void GetPathOfKey(POUInst* instance, uint64_t key, int32_t kind, int32_t depth, CString& text,
                  bool& complete);
// Handle 0 names the instance itself; a handle inside the instance's range (its first handle to first
// plus size less 1) names a member of its own, another a sub-instance.
void GetPathOfHandle(POUInst* instance, uint16_t handle, CString& text);
void GetPathOfHandle16(POUInst* instance, uint16_t handle, CString& text);
// From the active program unit's root module instance: the instance the key's handle lies in and its
// path; the text is cleared (and null answered) when the handle lies outside the root.
ObjInst* FindInstanceByPathEx(uint64_t key, CString& text);

// Set by a caller before one path build: the name the start instance reports leads the text, and a
// system-generated member is marked "<SysGen>".
void SetGeneratedNameMarking(bool on);

// What a path text resolves to: the POU instance reached and the data instance in it, with the
// compiler's context for parts that are expressions (array elements, components).
struct DataInstContext {
    ObjInst* holder = nullptr;
    ObjInst* instance = nullptr;
    void* compilerContext = nullptr;
};
// The compiler resolves the rest of a path as an expression in the holder's scope.
class IDataInstContextResolver {
public:
    virtual ~IDataInstContextResolver() = default;
    virtual bool Resolve(ObjInst* holder, const char* text, DataInstContext& context) = 0;
    // The data instance a text names in the active object type.
    virtual DataInst* DataInstFromText(const char* text) = 0;
};
void SetDataInstContextResolver(IDataInstContextResolver* resolver);

// A path whose first part names an application, then members. False for a library, an unknown name
// or a part that neither names a member nor resolves as an expression.
bool FindVariableByPath(const char* path, DataInstContext& context);
// Null without a compiler or when the text names nothing.
DataInst* GetDataInstFromText(const char* text);

// Inside the module under edit: the POU instance that a POU offset from 1 to the subtree size of the
// module's type names; the path receives the module's name and the names on the way when wanted. Null
// for any other offset or without a module under edit.
ObjInst* FindPOUInstanceAtOffset(int32_t offset, CString* path);
