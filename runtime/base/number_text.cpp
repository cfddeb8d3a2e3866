#include "runtime/base/number_text.h"

#include "runtime/base/numeric_helpers.h"
#include "runtime/base/string_edit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

using number_text_detail::ClassifySingleReal;

namespace {

constexpr RealFormat kGeneralDefaults{6, 0, 1, 1e6f, 1e-4f, 1};
constexpr RealFormat kParameterDefaults{0, 1, 1, 1e38f, 0.0f, 1};

constexpr char kDigitChars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ$+ ";
constexpr int32_t kMaxRadix = sizeof kDigitChars - 1;
constexpr double kIntegerDigitsLimit = 2147483647.0;
// Doubles from here on round to infinity in single precision: FLT_MAX plus half its last place.
constexpr double kSingleOverflow = 0x1.ffffffp127;
const double kLn10 = std::log(10.0);

// The text of one number, built before it goes into the string with a single insert.
class Field {
public:
    void Put(char c) {
        if (length_ < kNumberFieldSize)
            text_[length_++] = c;
    }
    void Put(const char* text) {
        while (*text != '\0')
            Put(*text++);
    }
    void DropLast() { --length_; }
    char Last() const { return length_ > 0 ? text_[length_ - 1] : '\0'; }
    bool Contains(char c) const { return std::memchr(text_, c, static_cast<size_t>(length_)) != nullptr; }
    int32_t Length() const { return length_; }

    // Right-aligned in width; st 1 and s unchanged when it does not fit.
    void InsertInto(pString s, int32_t* pos, int32_t width, int32_t* st) const {
        const int32_t w = std::max(width, 0);
        const int32_t total = std::max(length_, w);
        if (total > kNumberFieldSize || total > s->maximum - s->length) {
            *st = kNumberNoRoom;
            return;
        }
        char padded[kNumberFieldSize];
        const int32_t blanks = total - length_;
        std::memset(padded, ' ', static_cast<size_t>(blanks));
        std::memcpy(padded + blanks, text_, static_cast<size_t>(length_));
        InsertStringChars(s, padded, pos, total, st);
    }

private:
    char text_[kNumberFieldSize];
    int32_t length_ = 0;
};

// The magnitude's decimal digits, most significant first.
void PutDecimalDigits(Field& field, uint32_t magnitude, uint32_t radix = 10) {
    char digits[33];
    int32_t n = 0;
    do {
        digits[n++] = kDigitChars[magnitude % radix];
        magnitude /= radix;
    } while (magnitude != 0);
    while (n > 0)
        field.Put(digits[--n]);
}

uint32_t Magnitude(int32_t value) {
    return value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
}

void PutInteger(pString s, int32_t value, int32_t* pos, int32_t width, uint32_t radix, int32_t* st) {
    if (width > kNumberFieldSize) {
        *st = kNumberNoRoom;
        return;
    }
    Field field;
    if (value < 0)
        field.Put('-');
    PutDecimalDigits(field, Magnitude(value), radix);
    field.InsertInto(s, pos, width, st);
}

int32_t Digit(double value) {
    return std::clamp(static_cast<int32_t>(value), 0, 9);
}

void FormatReal(pString s, double x, int32_t* pos, int32_t width, int32_t decimals, double lower,
                double upper, bool trimZeros, bool rounded, int32_t* st) {
    int32_t d = 0;
    if (rounded) {
        d = std::max(decimals, -30);
        if (d < 0) {
            x = RoundToStep(x, PowerInt(10.0, -d));
            d = 0;
        }
        d = std::min(d, kMaxDecimalExponent);
    } else {
        d = std::clamp(decimals, 1, kMaxDecimalExponent);
    }
    const int32_t w = std::max(width, 0);
    if (w + 1 + d > kNumberFieldSize) {
        *st = kNumberNoRoom;
        return;
    }
    if (const int32_t code = ClassifySingleReal(x); code != 0) {
        PutRealErrorText(s, pos, code);
        *st = kNumberInvalidReal;
        return;
    }

    double a = std::fabs(x);
    const bool fixed = (lower < a && a < upper) || x == 0;
    int32_t n = 1;
    double p = 1;
    int32_t e = 0;
    if (fixed) {
        a += 5 / PowerInt(10.0, d + 1);
        for (double c = a; c >= 9.999999; c /= 10) {
            p *= 10;
            ++n;
        }
        if (a > 1 && p > a)
            a = p;
    } else {
        if (rounded)
            d = std::max(d, 1);
        const double lg = std::log(a) / kLn10;
        e = static_cast<int32_t>(lg);
        if (lg < 0)
            --e;
        p = PowerInt(10.0, e);
        if (p == 0) {
            a = 0;
            p = 1;
            e = 1;
        }
        a /= p;
        if (a != 0)
            a += 5 / PowerInt(10.0, d + 1);
        if (a >= 10) {
            a /= 10;
            ++e;
        } else if (a < 1) {
            a *= 10;
            --e;
        }
        n = 1;
        p = 1;
    }

    Field field;
    if (x < 0)
        field.Put('-');
    double fraction = 0;
    if (a < kIntegerDigitsLimit) {
        auto whole = static_cast<int64_t>(a);
        fraction = a - static_cast<double>(whole);
        for (auto q = static_cast<int64_t>(std::floor(p + 0.5)); q > 0; q /= 10) {
            field.Put(static_cast<char>('0' + std::clamp<int64_t>(whole / q, 0, 9)));
            whole %= q;
        }
    } else {
        fraction = a - std::floor(a);
        for (int32_t i = 0; i < n; ++i) {
            const int32_t digit = Digit(std::trunc(a / p));
            field.Put(static_cast<char>('0' + digit));
            a -= digit * p;
            p /= 10;
        }
    }
    if (d > 0) {
        field.Put('.');
        for (int32_t i = 0; i < d; ++i) {
            fraction *= 10;
            const int32_t digit = Digit(fraction);
            field.Put(static_cast<char>('0' + digit));
            fraction -= digit;
        }
        // Only decimals are trimmed: the zeros of "1200" are digits of the integer part.
        if (trimZeros) {
            while (field.Last() == '0')
                field.DropLast();
            if (field.Last() == '.')
                field.Put('0');
        }
    }
    if (!fixed) {
        char exponent[16];
        std::snprintf(exponent, sizeof exponent, "E%c%02d", e < 0 ? '-' : '+', e < 0 ? -e : e);
        field.Put(exponent);
    }
    field.InsertInto(s, pos, w, st);
}

} // namespace

RealFormatSettings GeneralRealFormat{kGeneralDefaults, kGeneralDefaults};
RealFormatSettings ParameterRealFormat{kParameterDefaults, kParameterDefaults};

void InitRealFormats() {
    GeneralRealFormat = {kGeneralDefaults, kGeneralDefaults};
    ParameterRealFormat = {kParameterDefaults, kParameterDefaults};
}

int32_t number_text_detail::ClassifySingleReal(double x) {
    if (std::isnan(x))
        return 3;
    if (std::fabs(x) >= kSingleOverflow)
        return x > 0 ? 1 : 2;
    return std::fpclassify(static_cast<float>(x)) == FP_SUBNORMAL ? 4 : 0;
}

void PutIntToString(pString s, int32_t value, int32_t* pos, int32_t width, int32_t* st) {
    PutInteger(s, value, pos, width, 10, st);
}

void PutOctalToString(pString s, int32_t value, int32_t* pos, int32_t width, int32_t* st) {
    PutInteger(s, value, pos, width, 8, st);
}

void IntToString(int32_t value, pString s) {
    ClearString(s);
    int32_t pos = 1;
    int32_t st = 0;
    PutIntToString(s, value, &pos, 1, &st);
}

void FormatRealDecimals(pString s, double x, int32_t* pos, int32_t width, int32_t decimals, double lower,
                        double upper, bool trimZeros, int32_t* st) {
    FormatReal(s, x, pos, width, decimals, lower, upper, trimZeros, false, st);
}

void FormatRealRounded(pString s, double x, int32_t* pos, int32_t width, int32_t decimals, double lower,
                       double upper, bool trimZeros, int32_t* st) {
    FormatReal(s, x, pos, width, decimals, lower, upper, trimZeros, true, st);
}

void PutRealPrintf(pString s, double x, int32_t* pos, int32_t width, int32_t decimals, int32_t* st) {
    if (width > kNumberFieldSize) {
        *st = kNumberNoRoom;
        return;
    }
    const int decimalsShown = std::clamp(decimals, 0, 6);
    const double a = std::fabs(x);
    char text[64];
    if (x == 0)
        std::snprintf(text, sizeof text, "%.1f", 0.0);
    else if (a > 1e6 || a < 1e-6)
        std::snprintf(text, sizeof text, "%.*E", decimalsShown, x);
    else
        std::snprintf(text, sizeof text, "%.*f", decimalsShown, x);
    Field field;
    field.Put(text);
    field.InsertInto(s, pos, width, st);
}

void PutRealToString(pString s, double x, int32_t* pos, int32_t* st) {
    const RealFormat& format = GeneralRealFormat.current;
    int32_t d = std::clamp(format.digits, 1, 15) - 1;
    const double lower = format.lower;
    const double upper = format.upper;
    double m = std::fabs(x);
    if (ClassifySingleReal(x) == 0 && lower < m && m < upper) {
        for (; m >= 10; m /= 10)
            --d;
        for (; m < 1; m *= 10)
            ++d;
    }
    FormatReal(s, x, pos, format.width, d, lower, upper, format.keepZeros == 0, format.decimalsMode == 0, st);
    ResetRealFormat(GeneralRealFormat);
}

void RealToString(double x, pString s) {
    ClearString(s);
    int32_t pos = 1;
    int32_t st = 0;
    PutRealToString(s, x, &pos, &st);
}

void PutRealErrorText(pString s, int32_t* pos, int32_t code) {
    const char* text = code == 1 || code == 2 ? "overflow" : code == 3 ? "error" : nullptr;
    if (text == nullptr)
        return;
    int32_t st = 0;
    InsertStringChars(s, text, pos, static_cast<int32_t>(std::strlen(text)), &st);
}

void RadixDigits(uint32_t value, char* buffer, int32_t radix, bool isSigned) {
    if (radix < 2 || radix > kMaxRadix) {
        buffer[0] = '\0';
        return;
    }
    char digits[33];
    int32_t n = 0;
    if (radix == 2 || radix == 8 || radix == 16) {
        const int shift = radix == 2 ? 1 : radix == 8 ? 3 : 4;
        const auto mask = static_cast<uint32_t>(radix - 1);
        do {
            digits[n++] = kDigitChars[value & mask];
            value >>= shift;
        } while (value != 0);
    } else {
        if (radix == 10 && isSigned && static_cast<int32_t>(value) < 0) {
            *buffer++ = '-';
            value = Magnitude(static_cast<int32_t>(value));
        }
        const auto r = static_cast<uint32_t>(radix);
        do {
            digits[n++] = kDigitChars[value % r];
            value /= r;
        } while (value != 0);
    }
    while (n > 0)
        *buffer++ = digits[--n];
    *buffer = '\0';
}

const char* RadixPrefix(int32_t radix) {
    switch (radix) {
    case 2:
        return "2#";
    case 8:
        return "8#";
    case 10:
        return "10#";
    case 16:
        return "16#";
    default:
        return "";
    }
}

namespace {

pString RadixString(uint32_t value, int32_t radix, bool isSigned) {
    pString s = __NewTempString(kPooledStringMaximum);
    const char* prefix = RadixPrefix(radix);
    if (*prefix == '\0')
        return s;
    char text[8 + kRadixDigitsBufferSize];
    std::strcpy(text, radix == 10 ? "" : prefix);
    RadixDigits(value, text + std::strlen(text), radix, isSigned);
    const auto length = static_cast<int32_t>(std::strlen(text));
    if (length > s->maximum - 1)
        return s;
    std::memcpy(StringTextPtr(s), text, static_cast<size_t>(length) + 1);
    UpdateStringLength(s);
    return s;
}

int32_t RadixText(char* buffer, int32_t size, uint32_t value, int32_t radix, bool withPrefix, bool isSigned) {
    if (size <= 0)
        return 0;
    buffer[0] = '\0';
    const char* prefix = RadixPrefix(radix);
    if (*prefix == '\0')
        return 0;
    char digits[kRadixDigitsBufferSize];
    RadixDigits(value, digits, radix, isSigned);
    const bool negative = digits[0] == '-';
    char text[8 + kRadixDigitsBufferSize];
    std::snprintf(text, sizeof text, "%s%s%s", negative ? "-" : "", withPrefix ? prefix : "",
                  digits + (negative ? 1 : 0));
    const auto length = static_cast<int32_t>(std::strlen(text));
    const int32_t copied = std::min(length, size - 1);
    std::memcpy(buffer, text, static_cast<size_t>(copied));
    buffer[copied] = '\0';
    return copied == length ? 1 : 0;
}

} // namespace

pString IntToRadixString(int32_t value, int32_t radix) {
    return RadixString(static_cast<uint32_t>(value), radix, true);
}

pString UIntToRadixString(uint32_t value, int32_t radix) {
    return RadixString(value, radix, false);
}

int32_t IntToRadixText(char* buffer, int32_t size, int32_t value, int32_t radix, bool withPrefix) {
    return RadixText(buffer, size, static_cast<uint32_t>(value), radix, withPrefix, true);
}

int32_t UIntToRadixText(char* buffer, int32_t size, uint32_t value, int32_t radix, bool withPrefix) {
    return RadixText(buffer, size, value, radix, withPrefix, false);
}
