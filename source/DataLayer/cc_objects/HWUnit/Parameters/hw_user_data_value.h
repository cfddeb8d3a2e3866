#pragma once
// A unit's user-defined value of one parameter. A string value owns its counted string: copies
// duplicate it, destruction deletes it.

#include "source/DataLayer/cc_objects/HWUnit/Facades/ihw_user_data_value.h"

#include <cstdint>

// The type codes of user-defined values (the parameters' data types).
enum HWUserValueType : int32_t {
    kUserValueNone = 0,
    kUserValueBool = 1,
    kUserValueInt = 2,
    kUserValueReal = 3,
    kUserValueEnum = 4,
    kUserValueEnumRange = 5,
    kUserValueString = 6,
    kUserValueEnumControl = 7,
};

class CCO_HWUserDataValue : public CC_Objects::IHWUserDataValue {
public:
    CCO_HWUserDataValue() = default;
    // The word the pointer shows (0 for null); a string is duplicated.
    CCO_HWUserDataValue(int32_t type, const uint32_t* value);
    CCO_HWUserDataValue(const CCO_HWUserDataValue& other);
    CCO_HWUserDataValue& operator=(const CCO_HWUserDataValue& other);
    ~CCO_HWUserDataValue() override;

    int32_t GetType() const override { return m_Type; }
    uint32_t* GetValuePtr() override { return &m_Value; }
    uint8_t GetByteValue() const override { return static_cast<uint8_t>(m_Value); }
    int32_t GetIntValue() const override { return static_cast<int32_t>(m_Value); }
    float GetRealValue() const override;
    uint32_t GetEnumValue() const override { return m_Value; }
    pString GetStringValue() const override;

    // Different types; else by type: bytes, integers, floats (unordered counts as different), indexes,
    // texts (case-sensitive; one null string and one not differ). A value without type, or of an unknown
    // type, always differs.
    bool Differs(const CCO_HWUserDataValue& other) const;

private:
    void Assign(int32_t type, uint32_t value);
    void Release();

    int32_t m_Type = kUserValueNone;
    uint32_t m_Value = 0;
};

// Words of the value cells: a float's bits and a string pointer travel in the 32-bit word (the system
// is a 32-bit program).
uint32_t FloatToWord(float value);
float WordToFloat(uint32_t word);
uint32_t StringToWord(pString text);
pString WordToString(uint32_t word);
