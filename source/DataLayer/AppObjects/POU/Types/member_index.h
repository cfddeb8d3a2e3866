#pragma once
// The by-name index of a type with many members: the member's name in lower case to the member and
// the number of the member list it lies in (0 for structure components).

#include <cstdint>
#include <string>
#include <unordered_map>

class ObjInst;

struct MemberIndexEntry {
    ObjInst* member;
    int32_t listNumber;
};

class MemberIndex {
public:
    MemberIndex();
    // The first member entered under a name keeps it.
    void Enter(const std::string& lowerName, ObjInst* member, int32_t listNumber);
    const MemberIndexEntry* Find(const std::string& lowerName) const;
    size_t Size() const { return map_.size(); }

private:
    std::unordered_map<std::string, MemberIndexEntry> map_;
};

// The text in lower case through the code page's table.
std::string LowerCaseName(const char* text, size_t length);
