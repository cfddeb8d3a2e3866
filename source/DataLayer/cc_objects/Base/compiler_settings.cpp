#include "source/DataLayer/cc_objects/Base/compiler_settings.h"

#include <algorithm>
#include <vector>

CompilerSettings& CompilerSettings::GetInstance() {
    static CompilerSettings settings;
    return settings;
}

void CompilerSettings::SetDefaults() {
    for (uint32_t key = 0; key < 9; ++key)
        m_levels[key] = 1;
}

void CompilerSettings::GetAll(std::list<Pair>& pairs) const {
    // In key order, so that documents written from it are stable.
    std::vector<Pair> sorted(m_levels.begin(), m_levels.end());
    std::sort(sorted.begin(), sorted.end());
    pairs.assign(sorted.begin(), sorted.end());
}

void CompilerSettings::SetAll(const std::list<Pair>& pairs) {
    m_levels.clear();
    SetDefaults();
    for (const Pair& pair : pairs)
        m_levels[pair.first] = pair.second;
}
