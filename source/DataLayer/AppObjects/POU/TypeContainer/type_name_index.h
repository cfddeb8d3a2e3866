#pragma once
// The by-name index of a type container: the folded identifier of each type, with its id class, to
// the types of that name in the order they were entered. Entries are candidates; callers confirm the
// name with IdentEqual.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class ObjType;

class TypeNameIndex {
public:
    void Enter(int32_t idClass, const char* ident, ObjType* type);
    // Removes the type's entry under that name; its id class, or -1 when it had none.
    int32_t Remove(const char* ident, ObjType* type);
    const std::vector<ObjType*>* Find(int32_t idClass, const char* ident) const;
    void Clear() { map_.clear(); }
    size_t Size() const { return map_.size(); }

private:
    static std::string Key(int32_t idClass, const char* ident);

    std::unordered_map<std::string, std::vector<ObjType*>> map_;
};
