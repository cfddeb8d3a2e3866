#include "source/ApplicationLayer/OpenInterface/Settings/oi_variant.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

namespace {

// A decimal integer with optional sign, blanks before and after allowed; false when the text holds
// anything else or the number does not fit 32 bits.
bool ParseDecimal(const CString& text, int32_t& value) {
    const std::string& s = text.str();
    size_t begin = s.find_first_not_of(" \t");
    size_t end = s.find_last_not_of(" \t");
    if (begin == std::string::npos)
        return false;
    const std::string digits = s.substr(begin, end - begin + 1);
    size_t at = digits[0] == '+' || digits[0] == '-' ? 1 : 0;
    if (at == digits.size() || digits.find_first_not_of("0123456789", at) != std::string::npos)
        return false;
    errno = 0;
    const long long parsed = std::strtoll(digits.c_str(), nullptr, 10);
    if (errno == ERANGE || parsed < INT32_MIN || parsed > INT32_MAX)
        return false;
    value = static_cast<int32_t>(parsed);
    return true;
}

} // namespace

OIVariant OIVariant::FromBool(bool value) {
    OIVariant variant;
    variant.kind = Kind::Bool;
    variant.boolValue = value;
    return variant;
}

OIVariant OIVariant::FromInt32(int32_t value) {
    OIVariant variant;
    variant.kind = Kind::Int32;
    variant.intValue = value;
    return variant;
}

OIVariant OIVariant::FromText(const CString& value) {
    OIVariant variant;
    variant.kind = Kind::Text;
    variant.text = value;
    return variant;
}

bool VariantToBool(const OIVariant& value) {
    switch (value.kind) {
    case OIVariant::Kind::Empty:
        return false;
    case OIVariant::Kind::Bool:
        return value.boolValue;
    case OIVariant::Kind::Int32:
        return value.intValue != 0;
    case OIVariant::Kind::Text: {
        CString trimmed = value.text;
        trimmed.Trim();
        if (trimmed.CompareNoCase("true") == 0)
            return true;
        if (trimmed.CompareNoCase("false") == 0)
            return false;
        int32_t number = 0;
        if (ParseDecimal(value.text, number))
            return number != 0;
        break;
    }
    }
    throw OIVariantError("The value is not a boolean.");
}

int32_t VariantToInt32(const OIVariant& value) {
    switch (value.kind) {
    case OIVariant::Kind::Empty:
        return 0;
    case OIVariant::Kind::Bool:
        return value.boolValue ? -1 : 0;
    case OIVariant::Kind::Int32:
        return value.intValue;
    case OIVariant::Kind::Text: {
        int32_t number = 0;
        if (ParseDecimal(value.text, number))
            return number;
        break;
    }
    }
    throw OIVariantError("The value is not a 32-bit integer.");
}

CString VariantToText(const OIVariant& value) {
    switch (value.kind) {
    case OIVariant::Kind::Empty:
        return CString();
    case OIVariant::Kind::Bool:
        return value.boolValue ? "-1" : "0";
    case OIVariant::Kind::Int32:
        return CString(std::to_string(value.intValue).c_str());
    case OIVariant::Kind::Text:
        break;
    }
    return value.text;
}
