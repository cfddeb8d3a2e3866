#pragma once
// The engineering range settings of a unit's analogue channels, one per channel number: maximum,
// minimum, unit text, fraction digits and the reversed flag.

#include "runtime/base/cstring.h"

#include <cstdint>
#include <unordered_map>

class CCO_HWRange {
public:
    class CCO_HWRangeItem {
    public:
        virtual ~CCO_HWRangeItem() = default;

        uint16_t m_Channel = 0;
        float m_Max = 0.0f;
        float m_Min = 0.0f;
        CString m_Unit;
        int32_t m_Fraction = 0;
        uint8_t m_Reversed = 0;
    };

    CCO_HWRange() = default;
    CCO_HWRange(const CCO_HWRange&) = delete;
    CCO_HWRange& operator=(const CCO_HWRange&) = delete;
    virtual ~CCO_HWRange() = default;

    // Note the order: minimum before maximum.
    void SetRange(uint16_t channel, float min, float max, const CString& unit, int32_t fraction,
                  bool reversed);
    bool Exists(uint16_t channel) const;
    // A channel without setting reads as the default item: 0.0, 0.0, empty, 0, false.
    float GetMax(uint16_t channel) const;
    float GetMin(uint16_t channel) const;
    CString GetUnit(uint16_t channel) const;
    int32_t GetFraction(uint16_t channel) const;
    bool GetReversed(uint16_t channel) const;
    // Deleting a channel without setting is an internal error (logged first).
    void Delete(uint16_t channel);
    void DeleteAll();
    // Every setting of the other range is set here too; settings of other channels stay.
    void CopyFrom(const CCO_HWRange& other);
    uint32_t Count() const { return static_cast<uint32_t>(m_Items.size()); }

private:
    CCO_HWRangeItem Lookup(uint16_t channel) const;

    std::unordered_map<uint16_t, CCO_HWRangeItem> m_Items;
};
