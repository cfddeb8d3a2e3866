#pragma once
// The value of a setting as an automation client hands it over or receives it: empty, a boolean, a
// 32-bit integer or a text (already converted from the client's wide text by the automation shell).
// The conversions follow the automation rules; a value that does not convert throws.

#include "runtime/base/cstring.h"

#include <cstdint>
#include <stdexcept>

struct OIVariant {
    enum class Kind { Empty, Bool, Int32, Text };

    static OIVariant FromBool(bool value);
    static OIVariant FromInt32(int32_t value);
    static OIVariant FromText(const CString& value);

    Kind kind = Kind::Empty;
    bool boolValue = false;
    int32_t intValue = 0;
    CString text;
};

// A value that does not convert to the kind asked for.
class OIVariantError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// True for a boolean true, a non-zero integer, the texts "true"/"false" in any case or a decimal
// number in a text; empty is false.
bool VariantToBool(const OIVariant& value);
// A boolean is -1 or 0; a text must be a decimal number in range, blanks around it allowed.
int32_t VariantToInt32(const OIVariant& value);
// A boolean is "-1" or "0", an integer its decimal digits, empty the empty text.
CString VariantToText(const OIVariant& value);
