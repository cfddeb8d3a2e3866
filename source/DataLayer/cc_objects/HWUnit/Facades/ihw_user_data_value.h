#pragma once
// One user-defined value of a unit's parameter: a type code (the parameter's data type: 1 BOOL, 2 INT,
// 3 REAL, 4 ENUM, 5 ENUMRANGE, 6 STRING, 7 ENUMCONTROL; 0 no value) and one 32-bit value word that the
// type code reads (a byte, an integer, the bits of a float, an enumeration index or a counted string).

#include "runtime/base/pstring.h"
#include "source/DataLayer/cc_objects/HWUnit/cc_objects_unknown.h"

#include <cstdint>

namespace CC_Objects {

class IHWUserDataValue : public IUnknown {
public:
    virtual int32_t GetType() const = 0;
    virtual uint32_t* GetValuePtr() = 0;
    virtual uint8_t GetByteValue() const = 0;
    virtual int32_t GetIntValue() const = 0;
    virtual float GetRealValue() const = 0;
    virtual uint32_t GetEnumValue() const = 0;
    virtual pString GetStringValue() const = 0;
};

} // namespace CC_Objects
