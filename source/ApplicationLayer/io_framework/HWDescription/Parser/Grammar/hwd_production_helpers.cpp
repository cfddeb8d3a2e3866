#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_production_helpers.h"

#include "runtime/base/list.h"
#include "runtime/base/pstring.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

namespace hwd {

StringListOwner::~StringListOwner() {
    pString none = nullptr;
    ReleaseNameAndStrings(&none, &m_list);
}

bool StringListOwner::HasStrings() const {
    return m_list != nullptr && !Empty(m_list);
}

void* StringListOwner::Release() {
    void* list = m_list;
    m_list = nullptr;
    return list;
}

bool ReadKeywordCode(HWDParser& parser, std::initializer_list<KeywordCode> table, int32_t site,
                     int32_t& code) {
    for (const KeywordCode& entry : table) {
        if (entry.keyword != parser.Symbol())
            continue;
        if (parser.Running())
            code = entry.code;
        parser.Advance();
        return true;
    }
    parser.ChoiceError(site);
    return false;
}

} // namespace hwd
