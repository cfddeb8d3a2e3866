#pragma once
// The analogue attributes of a connected channel: reversed scale, range, fraction digits and unit. The
// values are stored as given; nothing checks that the minimum lies below the maximum.

#include "source/DataLayer/cc_objects/Connections/ihw_attributes.h"

namespace CC_Objects {

class CCO_HWAttributes : public IHWAttributes {
public:
    bool GetReversed() override { return m_bReversed; }
    float GetMax() override { return m_Max; }
    float GetMin() override { return m_Min; }
    int32_t GetFraction() override { return m_Fraction; }
    std::string GetUnit() override { return m_Unit; }
    void SetReversed(bool reversed) override { m_bReversed = reversed; }
    void SetMax(float max) override { m_Max = max; }
    void SetMin(float min) override { m_Min = min; }
    void SetFraction(int32_t fraction) override { m_Fraction = fraction; }
    void SetUnit(const std::string& unit) override {
        if (&unit != &m_Unit)
            m_Unit = unit;
    }

private:
    bool m_bReversed = false;
    float m_Max = 100.0f;
    float m_Min = 0.0f;
    int32_t m_Fraction = 1;
    std::string m_Unit;
};

} // namespace CC_Objects
