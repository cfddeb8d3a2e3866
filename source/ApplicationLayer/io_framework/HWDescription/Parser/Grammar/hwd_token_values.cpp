// Values of the current token. Numbers convert as the C library converts them; a value out of range
// is reported as an error-or-warning and the clamped or cut value is used, so that a parse that only
// warns can go on.

#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser.h"

#include "runtime/base/guid.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// The digits after the base prefix.
const char* Digits(const char* token, int32_t base) {
    switch (base) {
    case 2:
    case 8:
        return token + 2;
    case 16:
        return token + 3;
    default:
        return token;
    }
}

} // namespace

int32_t HWDParser::GetIntBase() const {
    const char* t = m_tokenText;
    if ((t[0] == '2' || t[0] == '8') && t[1] == '#')
        return t[0] - '0';
    if (t[0] == '1' && t[1] == '6' && t[2] == '#')
        return 16;
    return 10;
}

int32_t HWDParser::hw_GetLong() {
    int32_t base = GetIntBase();
    errno = 0;
    long long value = std::strtoll(Digits(m_tokenText, base), nullptr, base);
    bool range = errno == ERANGE;
    if (value > std::numeric_limits<int32_t>::max()) {
        value = std::numeric_limits<int32_t>::max();
        range = true;
    } else if (value < std::numeric_limits<int32_t>::min()) {
        value = std::numeric_limits<int32_t>::min();
        range = true;
    }
    if (range)
        ErrOrWarn("hw_GetLong(): Over- / UnderFlow");
    return static_cast<int32_t>(value);
}

uint32_t HWDParser::hw_GetULong() {
    int32_t base = GetIntBase();
    const char* digits = Digits(m_tokenText, base);
    bool negative = digits[0] == '-';
    if (negative)
        ErrOrWarn("hw_GetULong(): Negative value");
    errno = 0;
    unsigned long long magnitude = std::strtoull(negative ? digits + 1 : digits, nullptr, base);
    if (errno == ERANGE || magnitude > std::numeric_limits<uint32_t>::max()) {
        ErrOrWarn("hw_GetULong(): Overflow");
        return std::numeric_limits<uint32_t>::max();
    }
    // A negative number wraps as in 32-bit unsigned arithmetic.
    auto value = static_cast<uint32_t>(magnitude);
    return negative ? 0u - value : value;
}

uint16_t HWDParser::hw_GetUShort() {
    uint32_t value = hw_GetULong();
    if (value > 0xFFFF)
        ErrOrWarn("HWDParser::hw_GetUShort(): Overflow");
    return static_cast<uint16_t>(value);
}

uint8_t HWDParser::hw_GetUChar() {
    uint32_t value = hw_GetULong();
    if (value > 0xFF)
        ErrOrWarn("HWDParser::hw_GetUChar(): Overflow");
    return static_cast<uint8_t>(value);
}

float HWDParser::hw_GetReal() {
    errno = 0;
    double value = std::strtod(m_tokenText, nullptr);
    if (errno == ERANGE || std::fabs(value) > 3.4028234663852886e38)
        ErrOrWarn("hw_GetReal(): Over- / UnderFlow");
    if (std::fabs(value) > FLT_MAX)
        return value > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

void HWDParser::GetTokenText(char* buffer, uint32_t size) const {
    if (size == 0)
        return;
    size_t length = std::strlen(m_tokenText);
    if (length >= size)
        length = size - 1;
    std::memcpy(buffer, m_tokenText, length);
    buffer[length] = '\0';
}

void HWDParser::GetString(char* buffer) const {
    size_t length = std::strlen(m_tokenText);
    if (length < 2) {
        buffer[0] = '\0';
        return;
    }
    size_t end = m_tokenText[length - 1] == '"' ? length - 1 : length;
    std::memcpy(buffer, m_tokenText + 1, end - 1);
    buffer[end - 1] = '\0';
}

void HWDParser::GetGUID(GUID& guid) const {
    char text[40];
    size_t k = 0;
    for (const char* t = m_tokenText; *t != '\0' && k < 36; ++t) {
        if (*t != '{' && *t != '}')
            text[k++] = *t;
    }
    guid = GUID_NULL;
    GuidFromString(std::string_view(text, k), &guid);
}

bool HWDParser::IsIdentifier(const char* text) {
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (text == nullptr || !letter(text[0]))
        return false;
    for (const char* t = text + 1; *t != '\0'; ++t) {
        if (!letter(*t) && !(*t >= '0' && *t <= '9') && *t != '_')
            return false;
    }
    return true;
}
