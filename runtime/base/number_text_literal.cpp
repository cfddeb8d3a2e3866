#include "runtime/base/number_text_literal.h"

#include "runtime/base/number_text_scan.h"

#include <string>

namespace {

bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The value of c as a digit of the radix, -1 when it is none.
int32_t DigitValue(char c, int32_t radix) {
    int32_t v = -1;
    if (c >= '0' && c <= '9')
        v = c - '0';
    else if (c >= 'A' && c <= 'F')
        v = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
        v = c - 'a' + 10;
    return v < radix ? v : -1;
}

bool ParseDigits(const std::string& digits, int32_t radix, uint32_t* value) {
    if (digits.empty())
        return false;
    uint64_t v = 0;
    for (char c : digits) {
        const int32_t d = DigitValue(c, radix);
        if (d < 0)
            return false;
        v = v * static_cast<uint32_t>(radix) + static_cast<uint32_t>(d);
        if (v > UINT32_MAX)
            return false;
    }
    *value = static_cast<uint32_t>(v);
    return true;
}

// The stripped literal split into its sign and its parsed magnitude.
struct SignedLiteral {
    bool parsed = false;
    bool negative = false;
    uint32_t magnitude = 0;
    int32_t radix = 0;
};

SignedLiteral ParseSignedLiteral(const CString& text) {
    CString body = ParseTypedLiteralPrefix(text);
    SignedLiteral literal;
    if (body.GetLength() > 0 && body[0] == '-') {
        literal.negative = true;
        body = body.Mid(1);
    }
    literal.magnitude = ParseIntLiteral(body, &literal.radix);
    literal.parsed = literal.radix != 0;
    return literal;
}

template <class T> T Judged(bool accepted, T value, bool* ok) {
    *ok = accepted;
    return accepted ? value : T{};
}

} // namespace

CString ParseTypedLiteralPrefix(const CString& text) {
    int32_t letters = 0;
    while (letters < text.GetLength() && IsAsciiLetter(text[letters]))
        ++letters;
    // "([[:alpha:]]+#).+": letters, a "#" and at least one character more.
    if (letters > 0 && letters + 1 < text.GetLength() && text[letters] == '#')
        return text.Mid(letters + 1);
    return text;
}

uint32_t ParseIntLiteral(const CString& text, int32_t* radix) {
    *radix = 0;
    std::string t = text.str();
    std::erase(t, '_');
    if (t.empty() || t[0] == ' ' || t[0] == '-')
        return 0;
    uint32_t value = 0;
    const size_t hash = t.find('#');
    if (hash == std::string::npos) {
        if (!ParseDigits(t, 10, &value))
            return 0;
        *radix = 10;
        return value;
    }
    const std::string base = t.substr(0, hash);
    const int32_t r = base == "2" ? 2 : base == "8" ? 8 : base == "10" ? 10 : base == "16" ? 16 : 0;
    if (r == 0 || !ParseDigits(t.substr(hash + 1), r, &value))
        return 0;
    *radix = r;
    return value;
}

int32_t LiteralToInt(const CString& text, bool* ok) {
    const SignedLiteral l = ParseSignedLiteral(text);
    if (!l.parsed)
        return Judged(false, 0, ok);
    // Negated in unsigned arithmetic: the magnitude may be any 32-bit value before it is judged.
    if (l.negative)
        return Judged(l.radix == 10 && l.magnitude <= 32768, static_cast<int32_t>(0u - l.magnitude), ok);
    if (l.magnitude <= 32767)
        return Judged(true, static_cast<int32_t>(l.magnitude), ok);
    // 16#8000 .. 16#FFFF are the bit patterns of the negative 16-bit values.
    return Judged(l.radix != 10 && l.magnitude <= 65535,
                  static_cast<int32_t>(static_cast<int16_t>(l.magnitude)), ok);
}

int32_t LiteralToDInt(const CString& text, bool* ok) {
    const SignedLiteral l = ParseSignedLiteral(text);
    if (!l.parsed)
        return Judged(false, 0, ok);
    if (l.negative)
        return Judged(l.radix == 10 && l.magnitude <= 2147483648u, static_cast<int32_t>(0u - l.magnitude),
                      ok);
    return Judged(l.radix != 10 || l.magnitude <= 2147483647u, static_cast<int32_t>(l.magnitude), ok);
}

uint32_t LiteralToUInt(const CString& text, bool* ok) {
    const SignedLiteral l = ParseSignedLiteral(text);
    return Judged(l.parsed && !l.negative && l.magnitude <= 65535, l.magnitude, ok);
}

uint32_t LiteralToUDInt(const CString& text, bool* ok) {
    const SignedLiteral l = ParseSignedLiteral(text);
    return Judged(l.parsed && !l.negative, l.magnitude, ok);
}

bool ParseIOAddress(const CString& text, int32_t* area, int32_t* size, uint32_t* value) {
    const int32_t length = text.GetLength();
    if (length < 3 || length > 11 || text[0] != '%')
        return false;
    int32_t a = 0;
    switch (text[1]) {
    case 'I':
        a = kAddressAreaInput;
        break;
    case 'Q':
        a = kAddressAreaOutput;
        break;
    case 'M':
        a = kAddressAreaMemory;
        break;
    default:
        return false;
    }
    int32_t z = kAddressSizeBit;
    int32_t numberAt = 2;
    if (text[2] < '0' || text[2] > '9') {
        switch (text[2]) {
        case 'D':
            z = kAddressSizeDouble;
            break;
        case 'W':
            z = kAddressSizeWord;
            break;
        case 'X':
            z = kAddressSizeBit;
            break;
        default:
            return false;
        }
        numberAt = 3;
    }
    bool ok = false;
    const uint32_t v = LiteralToUInt(text.Mid(numberAt), &ok);
    if (!ok)
        return false;
    *area = a;
    *size = z;
    *value = v;
    return true;
}

bool ParseAddressText(const CountedString* s, int32_t* area, int32_t* size, int32_t* kind, int32_t* value) {
    if (s == nullptr || s->length == 0)
        return false;
    const CString text(StringTextPtr(s), s->length);
    uint32_t ioValue = 0;
    if (ParseIOAddress(text, area, size, &ioValue)) {
        *kind = *size == kAddressSizeBit ? kAddressKindBit : kAddressKindWord;
        *value = static_cast<int32_t>(ioValue);
        return true;
    }
    int32_t pos = text[0] == '%' ? 2 : 1;
    const char letter = pos <= s->length ? text[pos - 1] : '\0';
    if (letter != 'P' && letter != 'R' && letter != 'X')
        return false;
    ++pos;
    int32_t st = 0;
    const int32_t v = letter == 'R' ? ScanInteger(s, &pos, &st) : ScanOctal(s, &pos, &st);
    if (st != kScanOk || pos <= s->length)
        return false;
    *area = kAddressAreaMemory;
    *size = letter == 'X' ? kAddressSizeBit : kAddressSizeDouble;
    *kind = letter == 'X' ? kAddressKindBit : kAddressKindWord;
    *value = v;
    return v >= 0;
}

bool IsAddressText(const CountedString* s) {
    int32_t area = 0, size = 0, kind = 0, value = 0;
    return ParseAddressText(s, &area, &size, &kind, &value);
}

bool ParseAddressValue(const CountedString* s, int32_t* kind, int32_t* value) {
    int32_t area = 0, size = 0;
    return ParseAddressText(s, &area, &size, kind, value);
}
