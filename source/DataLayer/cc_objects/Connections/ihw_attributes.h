#pragma once
// The interface of a connected channel's analogue attributes. The order of its operations is fixed.

#include "source/DataLayer/cc_objects/HWUnit/cc_objects_unknown.h"

#include <cstdint>
#include <string>

namespace CC_Objects {

class IHWAttributes : public IUnknown {
public:
    virtual bool GetReversed() = 0;
    virtual float GetMax() = 0;
    virtual float GetMin() = 0;
    virtual int32_t GetFraction() = 0;
    virtual std::string GetUnit() = 0;
    virtual void SetReversed(bool reversed) = 0;
    virtual void SetMax(float max) = 0;
    virtual void SetMin(float min) = 0;
    virtual void SetFraction(int32_t fraction) = 0;
    virtual void SetUnit(const std::string& unit) = 0;
};

} // namespace CC_Objects
