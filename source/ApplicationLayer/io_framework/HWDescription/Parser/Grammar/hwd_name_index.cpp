#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_name_index.h"

namespace hwd {

void NameIndex::Clear() {
    m_names.clear();
    m_comparisons = 0;
}

bool NameIndex::Contains(const char* name) {
    return m_names.find(name) != m_names.end();
}

void NameIndex::Add(const char* name) {
    m_names.emplace(name);
}

} // namespace hwd
