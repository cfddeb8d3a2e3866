#include "source/DataLayer/AppObjects/POU/Types/member_index.h"

#include "runtime/base/codepage.h"

#include <utility>

namespace {

struct IndexedPlace {
    MemberIndex* index;
    std::string lowerName;
};

// Which index holds a member and under which name: the member's own fields stay as they are, and a
// member can be found out without reading its (possibly dead) holding type. Never freed, so that
// indexes destroyed at exit still find it.
std::unordered_map<const ObjInst*, IndexedPlace>& IndexedMembers() {
    static auto* members = new std::unordered_map<const ObjInst*, IndexedPlace>();
    return *members;
}

} // namespace

MemberIndex::MemberIndex() : map_(8) {
    map_.max_load_factor(1.0f);
}

MemberIndex::~MemberIndex() {
    auto& members = IndexedMembers();
    for (const auto& [name, entry] : map_)
        members.erase(entry.member);
}

void MemberIndex::Enter(const std::string& lowerName, ObjInst* member, int32_t listNumber) {
    if (member == nullptr)
        return;
    auto [it, entered] = map_.emplace(lowerName, MemberIndexEntry{member, listNumber});
    if (!entered)
        return;
    // A member lies in one index under one name: an earlier entry of it goes.
    ForgetIndexedMember(member);
    IndexedMembers().emplace(member, IndexedPlace{this, lowerName});
}

const MemberIndexEntry* MemberIndex::Find(const std::string& lowerName) const {
    auto it = map_.find(lowerName);
    return it != map_.end() ? &it->second : nullptr;
}

void MemberIndex::Erase(const std::string& lowerName, const ObjInst* member) {
    auto it = map_.find(lowerName);
    if (it != map_.end() && it->second.member == member)
        map_.erase(it);
}

void ForgetIndexedMember(const ObjInst* member) {
    auto& members = IndexedMembers();
    if (members.empty())
        return;
    auto it = members.find(member);
    if (it == members.end())
        return;
    IndexedPlace place = std::move(it->second);
    members.erase(it);
    place.index->Erase(place.lowerName, member);
}

std::string LowerCaseName(const char* text, size_t length) {
    std::string lower(text, length);
    for (char& c : lower)
        c = static_cast<char>(ToLowerChar(static_cast<uint8_t>(c)));
    return lower;
}
