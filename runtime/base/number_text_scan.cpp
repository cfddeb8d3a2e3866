#include "runtime/base/number_text_scan.h"

#include "runtime/base/number_text.h"
#include "runtime/base/numeric_helpers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// The largest magnitude ScanRealPart accepts: the single-precision value nearest to 1e37.
constexpr double kRealPartLimit = 9.999999933815813e36;

int32_t Length(const CountedString* s) {
    return s != nullptr ? s->length : 0;
}

// The character at a 1-based position; NUL outside the text.
char At(const CountedString* s, int32_t pos) {
    return pos >= 1 && pos <= Length(s) ? StringTextPtr(s)[pos - 1] : '\0';
}

bool IsDecimal(char c) {
    return c >= '0' && c <= '9';
}

// A "_" counts only between two digits.
bool IsDigitSeparator(const CountedString* s, int32_t pos, bool (*isDigit)(char)) {
    return At(s, pos) == '_' && isDigit(At(s, pos + 1));
}

int32_t SkipBlanks(const CountedString* s, int32_t pos) {
    while (At(s, pos) == ' ')
        ++pos;
    return pos;
}

// Blanks, an optional sign, then digits of the radix in the signed 32-bit range. With octal, a decimal
// digit that is not octal is no number.
int32_t ScanSigned(const CountedString* s, int32_t* pos, uint32_t radix, int32_t* st) {
    int32_t p = SkipBlanks(s, std::max(*pos, 1));
    bool negative = false;
    if (At(s, p) == '+' || At(s, p) == '-') {
        negative = At(s, p) == '-';
        ++p;
    }
    if (!IsDecimal(At(s, p))) {
        *st = kScanNoNumber;
        return 0;
    }
    const uint64_t limit = negative ? 2147483648u : 2147483647u;
    uint64_t magnitude = 0;
    bool overflow = false;
    bool badDigit = false;
    for (;;) {
        const char c = At(s, p);
        if (IsDecimal(c)) {
            const auto digit = static_cast<uint32_t>(c - '0');
            if (digit >= radix)
                badDigit = true;
            else if (!overflow && (magnitude = magnitude * radix + digit) > limit)
                overflow = true;
            ++p;
        } else if (IsDigitSeparator(s, p, IsDecimal)) {
            ++p;
        } else {
            break;
        }
    }
    *pos = p;
    if (badDigit || overflow) {
        *st = badDigit ? kScanNoNumber : kScanOverflow;
        return 0;
    }
    *st = kScanOk;
    return negative ? static_cast<int32_t>(0u - static_cast<uint32_t>(magnitude))
                    : static_cast<int32_t>(magnitude);
}

} // namespace

int32_t ScanInteger(const CountedString* s, int32_t* pos, int32_t* st) {
    return ScanSigned(s, pos, 10, st);
}

int32_t ScanOctal(const CountedString* s, int32_t* pos, int32_t* st) {
    const int32_t start = *pos;
    int32_t p = start;
    const int32_t value = ScanSigned(s, &p, 8, st);
    *pos = NumberEnd(s, start);
    return value;
}

int32_t NumberEnd(const CountedString* s, int32_t start) {
    enum State { Start, InDigits, AfterSign, AfterBlank, AfterSeparator };
    State state = Start;
    bool digitSeen = false;
    int32_t p = std::max(start, 1);
    for (; p <= Length(s); ++p) {
        const char c = At(s, p);
        const bool digit = IsDecimal(c);
        if (digit) {
            state = InDigits;
            digitSeen = true;
            continue;
        }
        if ((state == Start || state == AfterBlank) && (c == '+' || c == '-'))
            state = AfterSign;
        else if ((state == Start || state == AfterBlank) && c == ' ')
            state = AfterBlank;
        else if (state == InDigits && c == '_')
            state = AfterSeparator;
        else
            break;
    }
    return digitSeen ? p : start;
}

double ScanRealPart(const CountedString* s, int32_t* pos, bool skipBlanks, int32_t* digitCount,
                    bool* negative, int32_t* st) {
    int32_t p = std::max(*pos, 1);
    *digitCount = 0;
    *negative = false;
    *st = kScanOk;
    if (skipBlanks) {
        p = SkipBlanks(s, p);
        if (At(s, p) == '+' || At(s, p) == '-') {
            *negative = At(s, p) == '-';
            ++p;
        }
    }
    double value = 0;
    for (;;) {
        const char c = At(s, p);
        if (IsDecimal(c)) {
            value = value * 10 + (c - '0');
            ++*digitCount;
            ++p;
        } else if (*digitCount > 0 && IsDigitSeparator(s, p, IsDecimal)) {
            ++p;
        } else {
            break;
        }
    }
    if (*digitCount == 0)
        return 0;
    *pos = p;
    if (value > kRealPartLimit)
        *st = kScanOverflow;
    return value;
}

double ScanReal(const CountedString* s, int32_t* pos, int32_t* st) {
    int32_t p = *pos;
    int32_t digits = 0;
    bool negative = false;
    double value = ScanRealPart(s, &p, true, &digits, &negative, st);
    if (digits == 0) {
        *st = kScanNoNumber;
        return 0;
    }
    if (*st == kScanOk && At(s, p) == '.' && IsDecimal(At(s, p + 1))) {
        ++p;
        bool ignored = false;
        const double fraction = ScanRealPart(s, &p, false, &digits, &ignored, st);
        if (digits > kMaxDecimalExponent)
            *st = kScanOverflow;
        else if (*st == kScanOk)
            value += std::round(fraction) / PowerInt(10.0, digits);
    }
    const char e = At(s, p);
    if (*st == kScanOk && (e == 'E' || e == 'e')) {
        int32_t q = p + 1;
        bool exponentNegative = false;
        if ((At(s, q) == '+' || At(s, q) == '-') && IsDecimal(At(s, q + 1))) {
            exponentNegative = At(s, q) == '-';
            ++q;
        }
        if (IsDecimal(At(s, q))) {
            bool ignored = false;
            const double magnitude = ScanRealPart(s, &q, false, &digits, &ignored, st);
            p = q;
            // Normalising moves the exponent by at most 73 places; anything this large stays out of range.
            if (*st == kScanOk && magnitude > 1000)
                *st = kScanOverflow;
            if (*st == kScanOk) {
                auto exponent = static_cast<int32_t>(std::lround(magnitude));
                if (exponentNegative)
                    exponent = -exponent;
                if (value > 0) {
                    for (; value >= 10; value /= 10)
                        ++exponent;
                    for (; value < 1; value *= 10)
                        --exponent;
                }
                if (std::abs(exponent) > kMaxDecimalExponent ||
                    (exponent == kMaxDecimalExponent && value > 1))
                    *st = kScanOverflow;
                else
                    value *= PowerInt(10.0, exponent);
            }
        }
    }
    *pos = p;
    if (*st != kScanOk)
        return 0;
    return negative ? -value : value;
}

int32_t StringToInt(const CountedString* s, int32_t* st) {
    int32_t pos = 1;
    const int32_t value = ScanInteger(s, &pos, st);
    if (*st == kScanOk && pos <= Length(s)) {
        *st = kScanNoNumber;
        return 0;
    }
    return value;
}

double StringToReal(const CountedString* s, int32_t* st) {
    int32_t pos = 1;
    const double value = ScanReal(s, &pos, st);
    if (*st == kScanOk && pos <= Length(s)) {
        *st = kScanNoNumber;
        return 0;
    }
    return value;
}

void ParseDecimalDigits(const CountedString* s, int32_t* value, int32_t* status) {
    *value = -1;
    *status = -30;
    int32_t first = 1;
    int32_t last = Length(s);
    while (first <= last && At(s, first) == ' ')
        ++first;
    while (last >= first && At(s, last) == ' ')
        --last;
    if (first > last)
        return;
    int64_t number = 0;
    bool pointSeen = false;
    for (int32_t p = first; p <= last; ++p) {
        const char c = At(s, p);
        if (IsDecimal(c)) {
            number = number * 10 + (c - '0');
            if (number > INT32_MAX)
                return;
        } else if (c == '.' && !pointSeen && last - p < 3) {
            pointSeen = true;
        } else {
            return;
        }
    }
    *value = static_cast<int32_t>(number);
    *status = 1;
}
