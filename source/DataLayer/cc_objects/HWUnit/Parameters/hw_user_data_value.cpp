#include "source/DataLayer/cc_objects/HWUnit/Parameters/hw_user_data_value.h"

#include "runtime/base/string_edit.h"

#include <cstring>

static_assert(sizeof(pString) == sizeof(uint32_t), "a string pointer travels in a 32-bit value word");

uint32_t FloatToWord(float value) {
    uint32_t word;
    std::memcpy(&word, &value, sizeof word);
    return word;
}

float WordToFloat(uint32_t word) {
    float value;
    std::memcpy(&value, &word, sizeof value);
    return value;
}

uint32_t StringToWord(pString text) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(text));
}

pString WordToString(uint32_t word) {
    return reinterpret_cast<pString>(static_cast<uintptr_t>(word));
}

CCO_HWUserDataValue::CCO_HWUserDataValue(int32_t type, const uint32_t* value) {
    Assign(type, value != nullptr ? *value : 0);
}

CCO_HWUserDataValue::CCO_HWUserDataValue(const CCO_HWUserDataValue& other) : IHWUserDataValue(other) {
    Assign(other.m_Type, other.m_Value);
}

CCO_HWUserDataValue& CCO_HWUserDataValue::operator=(const CCO_HWUserDataValue& other) {
    if (this == &other)
        return *this;
    Release();
    Assign(other.m_Type, other.m_Value);
    return *this;
}

CCO_HWUserDataValue::~CCO_HWUserDataValue() {
    Release();
}

float CCO_HWUserDataValue::GetRealValue() const {
    return WordToFloat(m_Value);
}

pString CCO_HWUserDataValue::GetStringValue() const {
    return m_Type == kUserValueString ? WordToString(m_Value) : nullptr;
}

void CCO_HWUserDataValue::Assign(int32_t type, uint32_t value) {
    m_Type = type;
    m_Value = value;
    if (type == kUserValueString && value != 0)
        m_Value = StringToWord(DuplicateString(0, WordToString(value)));
}

void CCO_HWUserDataValue::Release() {
    if (m_Type == kUserValueString) {
        pString text = WordToString(m_Value);
        DeleteString(&text);
    }
    m_Value = 0;
}

bool CCO_HWUserDataValue::Differs(const CCO_HWUserDataValue& other) const {
    if (m_Type != other.m_Type)
        return true;
    switch (m_Type) {
    case kUserValueBool:
        return GetByteValue() != other.GetByteValue();
    case kUserValueInt:
        return GetIntValue() != other.GetIntValue();
    case kUserValueReal:
        return !(GetRealValue() == other.GetRealValue());
    case kUserValueEnum:
    case kUserValueEnumRange:
    case kUserValueEnumControl:
        return m_Value != other.m_Value;
    case kUserValueString: {
        const pString a = GetStringValue();
        const pString b = other.GetStringValue();
        if (a == nullptr || b == nullptr)
            return a != b;
        return !StringsEqual(a, b, true);
    }
    default:
        return true;
    }
}
