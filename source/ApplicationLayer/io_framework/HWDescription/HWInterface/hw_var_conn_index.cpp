#include "source/ApplicationLayer/io_framework/HWDescription/HWInterface/hw_var_conn_index.h"

#include "runtime/base/hw_names.h"

uint32_t HashTableKeyHash(const tVarConnHashKey& key) {
    return HashHWPString(key.variable) + HashHWPString(key.application);
}

bool VarConnHashKeysEqual(const tVarConnHashKey& a, const tVarConnHashKey& b) {
    return HWNamesEqual(a.application, b.application) && HWNamesEqual(a.variable, b.variable);
}

VarConnHashElement::VarConnHashElement(uint32_t value, const tVarConnHashKey& key)
    : m_Value(value),
      m_Application(key.application != nullptr ? DuplicateString(0, key.application) : nullptr),
      m_Variable(key.variable != nullptr ? DuplicateString(0, key.variable) : nullptr) {}

VarConnHashElement::~VarConnHashElement() {
    DeleteString(&m_Application);
    DeleteString(&m_Variable);
    m_Value = 0;
    m_pNext = nullptr;
}
