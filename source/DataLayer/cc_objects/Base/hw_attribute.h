#pragma once
// The presentation attributes of an analogue hardware value (range, decimals, engineering unit,
// direction) as the hardware interface keeps them per connected value, with their contribution to the
// configuration's CRC and their pack form.

#include "runtime/base/crc.h"
#include "runtime/base/heap.h"
#include "runtime/base/pstring.h"

#include <cstddef>
#include <cstdint>
#include <string>

class IHWAttribute : public CRCAble {
public:
    virtual float GetMax() = 0;
    virtual float GetMin() = 0;
    // Number of decimals shown.
    virtual int32_t GetFraction() = 0;
    virtual std::string GetUnit() = 0;
    virtual bool IsReversed() = 0;
};

class HWAttribute : public IHWAttribute {
public:
    // Attributes live on the typed heap.
    TYPED_HEAP_ALLOCATION(vHWAttribute)

    HWAttribute() = default;
    // The unit string is duplicated when the other has one.
    HWAttribute(const HWAttribute& other);
    // The unit becomes a counted string of its own, also when the text is empty.
    HWAttribute(float max, float min, int32_t fraction, const std::string& unit, bool reversed);
    HWAttribute& operator=(const HWAttribute&) = delete;
    ~HWAttribute() override;

    // m_Max and m_Min as floats, m_Fraction, the unit string when there is one, m_Reversed; the first
    // failure ends it. Each value is traced after it was added.
    CRCResult AddToCRC(CRC& crc) override;
    float GetMax() override { return m_Max; }
    float GetMin() override { return m_Min; }
    int32_t GetFraction() override { return m_Fraction; }
    // Empty without a unit string.
    std::string GetUnit() override;
    bool IsReversed() override { return m_Reversed; }

    float m_Max = 100.0f;
    float m_Min = 0.0f;
    int32_t m_Fraction = 1;
    pString m_Unit = nullptr;
    bool m_Reversed = false;
};

// The object-operation handler of attribute elements: pack (76) and unpack (77) of the fields in order,
// release (158) of the unit string. Registered by InitHWModelObjects.
void HWAttributeObjectOperation(void** ref, int32_t operation, uint32_t* status, void* argument);

// Whether the attribute table of a configuration in this format version refers to its values by
// online-table index (true) or by variable offset and POU instance (false).
bool UsesOnlineTableIndex(uint32_t version);
