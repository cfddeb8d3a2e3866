#include "source/DataLayer/AppObjects/POU/Types/member_index.h"

#include "runtime/base/codepage.h"

MemberIndex::MemberIndex() : map_(8) {
    map_.max_load_factor(1.0f);
}

void MemberIndex::Enter(const std::string& lowerName, ObjInst* member, int32_t listNumber) {
    map_.emplace(lowerName, MemberIndexEntry{member, listNumber});
}

const MemberIndexEntry* MemberIndex::Find(const std::string& lowerName) const {
    auto it = map_.find(lowerName);
    return it != map_.end() ? &it->second : nullptr;
}

std::string LowerCaseName(const char* text, size_t length) {
    std::string lower(text, length);
    for (char& c : lower)
        c = static_cast<char>(ToLowerChar(static_cast<uint8_t>(c)));
    return lower;
}
