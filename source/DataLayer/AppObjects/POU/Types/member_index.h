#pragma once
// The by-name index of a type with many members: the member's name in lower case to the member and
// the number of the member list it lies in (0 for structure components). The index only speeds up the
// look-up: a name it does not hold is looked for in the lists. A member that is destroyed, renamed or
// moved to another type leaves the index at once, whatever path it takes, so that no look-up can answer
// a member that is gone or no longer has that name.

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
    MemberIndex(const MemberIndex&) = delete;
    MemberIndex& operator=(const MemberIndex&) = delete;
    ~MemberIndex();
    // The first member entered under a name keeps it.
    void Enter(const std::string& lowerName, ObjInst* member, int32_t listNumber);
    const MemberIndexEntry* Find(const std::string& lowerName) const;
    size_t Size() const { return map_.size(); }

private:
    friend void ForgetIndexedMember(const ObjInst* member);
    void Erase(const std::string& lowerName, const ObjInst* member);

    std::unordered_map<std::string, MemberIndexEntry> map_;
};

// Takes the member out of the index that holds it, if any.
void ForgetIndexedMember(const ObjInst* member);

// The text in lower case through the code page's table.
std::string LowerCaseName(const char* text, size_t length);
