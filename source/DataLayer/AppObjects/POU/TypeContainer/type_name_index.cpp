#include "source/DataLayer/AppObjects/POU/TypeContainer/type_name_index.h"

#include "source/DataLayer/AppObjects/POU/Base/ident_equal.h"

#include <algorithm>

std::string TypeNameIndex::Key(int32_t idClass, const char* ident) {
    return static_cast<char>('0' + idClass) + IdentFoldKey(ident);
}

void TypeNameIndex::Enter(int32_t idClass, const char* ident, ObjType* type) {
    map_[Key(idClass, ident)].push_back(type);
}

int32_t TypeNameIndex::Remove(const char* ident, ObjType* type) {
    for (int32_t idClass = 0; idClass < 6; ++idClass) {
        auto it = map_.find(Key(idClass, ident));
        if (it == map_.end())
            continue;
        auto& types = it->second;
        auto at = std::find(types.begin(), types.end(), type);
        if (at == types.end())
            continue;
        types.erase(at);
        if (types.empty())
            map_.erase(it);
        return idClass;
    }
    return -1;
}

const std::vector<ObjType*>* TypeNameIndex::Find(int32_t idClass, const char* ident) const {
    auto it = map_.find(Key(idClass, ident));
    return it != map_.end() ? &it->second : nullptr;
}
