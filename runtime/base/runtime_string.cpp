#include "runtime/base/runtime_string.h"

#include "runtime/base/codepage.h"
#include "runtime/base/cstring.h"
#include "runtime/base/error_handler.h"
#include "runtime/base/number_text.h"
#include "runtime/base/number_text_literal.h"
#include "runtime/base/number_text_scan.h"
#include "runtime/base/string_convert.h"
#include "runtime/base/string_edit.h"
#include "runtime/base/time_text.h"

#include <algorithm>
#include <cstring>

namespace {

char* Text(const CountedString* s) {
    return StringTextPtr(s);
}

// The temporary string that carries a result.
pString Temp() {
    return GetPooledString();
}

pString TempCopy(const CountedString* s) {
    Assert(s != nullptr);
    pString t = Temp();
    CopyString(s, t);
    return t;
}

pString TempText(const char* text) {
    pString t = Temp();
    AddTextToStr(t, text);
    return t;
}

// The prefixed digits of value; radix 10 without its prefix. Radices without a prefix give "".
pString RadixTemp(uint32_t value, int32_t radix, bool isSigned) {
    char text[8 + kRadixDigitsBufferSize];
    if (isSigned)
        IntToRadixText(text, sizeof text, static_cast<int32_t>(value), radix, radix != 10);
    else
        UIntToRadixText(text, sizeof text, value, radix, radix != 10);
    return TempText(text);
}

// True when s holds exactly the upper-case text, ignoring case.
bool EqualsIgnoringCase(const CountedString* s, const char* upper) {
    const auto n = static_cast<int32_t>(std::strlen(upper));
    if (s->length != n)
        return false;
    const char* t = Text(s);
    for (int32_t i = 0; i < n; ++i) {
        if (ToUpperChar(static_cast<uint8_t>(t[i])) != static_cast<uint8_t>(upper[i]))
            return false;
    }
    return true;
}

CString TypeStrippedText(const CountedString* s) {
    Assert(s != nullptr);
    CString text;
    pStringToCString(s, text);
    return ParseTypedLiteralPrefix(text);
}

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

void WriteHexDigits(char* at, int32_t count, uint32_t value) {
    static const char kDigits[] = "0123456789ABCDEF";
    for (int32_t k = 0; k < count; ++k)
        at[k] = kDigits[(value >> (4 * (count - 1 - k))) & 0xFu];
}

// The destination of a serial copy receives n characters of source from position p (1-based), or is
// cleared when that is nothing.
void SerialCopy(const CountedString* source, int32_t p, int32_t n, pString destination) {
    if (destination == nullptr)
        return;
    if (source == nullptr || n < 1) {
        ClearString(destination);
        return;
    }
    int32_t st = kStringOk;
    GetSubString(source, destination, &p, n, &st);
    if (st != kStringOk)
        ClearString(destination);
}

inline constexpr int32_t kWildcardTextLimit = 140;
inline constexpr double kLargestRuntimeReal = 9.999999680285692e37; // 1e38 in single precision

} // namespace

pString MidString(const CountedString* s, int32_t p, int32_t n) {
    Assert(s != nullptr);
    pString t = Temp();
    const int32_t length = s->length;
    if (length == 0)
        return t;
    p = std::clamp(p, 1, length);
    n = std::clamp(n, 0, length - p + 1);
    n = std::min<int32_t>(n, t->maximum);
    int32_t st = kStringOk;
    GetSubString(s, t, &p, n, &st);
    return t;
}

void ConcatStrings(const CountedString* a, const CountedString* b, pString dst, int32_t* st) {
    Assert(a != nullptr && b != nullptr && dst != nullptr && dst != a && dst != b);
    const int32_t countA = a->length - a->position + 1;
    const int32_t countB = b->length - b->position + 1;
    if (countA < 0 || countB < 0) {
        *st = kStringRefused;
        return;
    }
    const int32_t start = dst->position;
    const int32_t maximum = dst->maximum;
    char* t = Text(dst);
    if (start - 1 > dst->length)
        std::memset(t + dst->length, ' ', static_cast<size_t>(start - 1 - dst->length));
    const int32_t total = start - 1 + countA + countB;
    const int32_t length = std::min(total, maximum);
    const int32_t fromA = std::min(countA, length - (start - 1));
    std::memmove(t + start - 1, Text(a) + a->position - 1, static_cast<size_t>(fromA));
    const int32_t fromB = length - (start - 1) - fromA;
    std::memmove(t + start - 1 + fromA, Text(b) + b->position - 1, static_cast<size_t>(fromB));
    SetStringLength(dst, length);
    dst->position = static_cast<uint16_t>(length + 1);
    *st = total > maximum ? kStringCut : kStringOk;
}

bool WildcardMatch(const CountedString* pattern, pString s, bool exact, int32_t* st) {
    Assert(pattern != nullptr && s != nullptr);
    const int32_t start = s->position;
    const int32_t textLength = std::max(0, s->length - start + 1);
    const int32_t patternLength = pattern->length;
    if (patternLength > kWildcardTextLimit || textLength > kWildcardTextLimit) {
        *st = 2;
        return false;
    }
    const char* text = Text(s) + start - 1;
    const char* pat = Text(pattern);
    int32_t remembered = 0;

    auto same = [exact](char p, char c) {
        return exact ? p == c : ToUpperChar(static_cast<uint8_t>(p)) == ToUpperChar(static_cast<uint8_t>(c));
    };
    // Does the segment [from, from + n) of the pattern match the text at offset at?
    auto matchesAt = [&](int32_t from, int32_t n, int32_t at) {
        if (at < 0 || at + n > textLength)
            return false;
        for (int32_t k = 0; k < n; ++k) {
            if (pat[from + k] != '?' && !same(pat[from + k], text[at + k]))
                return false;
        }
        if (remembered == 0) {
            for (int32_t k = 0; k < n; ++k) {
                if (pat[from + k] != '?') {
                    remembered = start + at + k;
                    break;
                }
            }
        }
        return true;
    };

    const char* star = static_cast<const char*>(std::memchr(pat, '*', static_cast<size_t>(patternLength)));
    bool matched;
    if (patternLength == 0) {
        matched = textLength == 0;
    } else if (star == nullptr) {
        matched = patternLength == textLength && matchesAt(0, patternLength, 0);
    } else {
        // The first segment anchored at the start, the middle ones each at the first place that fits after
        // the previous one, the last anchored at the end.
        int32_t segStart = 0;
        int32_t segEnd = static_cast<int32_t>(star - pat);
        matched = matchesAt(0, segEnd, 0);
        int32_t cursor = segEnd;
        while (matched) {
            segStart = segEnd + 1;
            const char* next = static_cast<const char*>(
                std::memchr(pat + segStart, '*', static_cast<size_t>(patternLength - segStart)));
            if (next == nullptr) {
                const int32_t n = patternLength - segStart;
                const int32_t at = textLength - n;
                matched = at >= cursor && matchesAt(segStart, n, at);
                break;
            }
            segEnd = static_cast<int32_t>(next - pat);
            const int32_t n = segEnd - segStart;
            int32_t at = cursor;
            while (at + n <= textLength && !matchesAt(segStart, n, at))
                ++at;
            matched = at + n <= textLength;
            cursor = at + n;
        }
    }
    if (matched)
        SetStringPos(s, remembered != 0 ? remembered : s->length, st);
    return matched;
}

int32_t RtLen(const CountedString* s) {
    Assert(s != nullptr);
    return s->length;
}

pString RtLeft(const CountedString* s, int32_t n) {
    Assert(s != nullptr);
    return MidString(s, 1, std::min<int32_t>(std::max(n, 0), s->length));
}

pString RtRight(const CountedString* s, int32_t n) {
    Assert(s != nullptr);
    // In 64 bits, as n may be anything an application passes; MidString clamps both into the text.
    const int64_t p = static_cast<int64_t>(s->length) - n + 1;
    return MidString(s, static_cast<int32_t>(std::clamp<int64_t>(p, 0, s->length + 1)),
                     std::clamp<int32_t>(n, -1, s->length + 1));
}

pString RtMid(const CountedString* s, int32_t p, int32_t n) {
    Assert(s != nullptr);
    if (p < 1 || n < 0 || p > s->length)
        return Temp();
    return MidString(s, p, std::min(s->length - p + 1, n));
}

pString RtConcat(pString s1, pString s2) {
    Assert(s1 != nullptr && s2 != nullptr);
    s1->position = 1;
    s2->position = 1;
    pString t = Temp();
    int32_t st = kStringOk;
    ConcatStrings(s1, s2, t, &st);
    return t;
}

pString RtInsert(const CountedString* s1, const CountedString* s2, int32_t p) {
    Assert(s1 != nullptr && s2 != nullptr);
    if (p < 1)
        return Temp();
    pString t = TempCopy(s1);
    int32_t at = std::min<int32_t>(p, t->length + 1);
    int32_t st = kStringOk;
    InsertString(t, s2, &at, s2->length, &st);
    return t;
}

pString RtDelete(const CountedString* s, int32_t p, int32_t n) {
    Assert(s != nullptr);
    if (p < 1 || n < 0)
        return Temp();
    pString t = TempCopy(s);
    // The copy may have been cut at the temporary string's maximum.
    if (p <= t->length) {
        int32_t at = p;
        int32_t st = kStringOk;
        DeleteStringChars(t, &at, std::min(n, t->length - p + 1), &st);
    }
    return t;
}

pString RtReplace(const CountedString* s1, const CountedString* s2, int32_t p, int32_t n) {
    Assert(s1 != nullptr && s2 != nullptr);
    if (p < 1 || n < 0)
        return Temp();
    if (p > s1->length) {
        pString t = TempCopy(s1);
        AddString(t, s2);
        return t;
    }
    pString t = RtDelete(s1, p, n);
    int32_t at = std::min<int32_t>(p, t->length + 1);
    int32_t st = kStringOk;
    InsertString(t, s2, &at, s2->length, &st);
    return t;
}

int32_t RtFind(const CountedString* s1, const CountedString* s2) {
    Assert(s1 != nullptr && s2 != nullptr);
    if (s1->length == 0 || s2->length == 0)
        return 0;
    return SubStringPos(s1, s2, 1, false);
}

int32_t RtMatch(pString s, const CountedString* pattern) {
    Assert(s != nullptr && pattern != nullptr);
    s->position = 1;
    int32_t st = kStringOk;
    return WildcardMatch(pattern, s, true, &st) ? s->position : 0;
}

bool RtGt(const CountedString* s1, const CountedString* s2) {
    Assert(s1 != nullptr && s2 != nullptr);
    return StringGreater(s1, s2);
}
bool RtGe(const CountedString* s1, const CountedString* s2) {
    Assert(s1 != nullptr && s2 != nullptr);
    return !StringGreater(s2, s1);
}
bool RtLe(const CountedString* s1, const CountedString* s2) {
    Assert(s1 != nullptr && s2 != nullptr);
    return !StringGreater(s1, s2);
}
bool RtLt(const CountedString* s1, const CountedString* s2) {
    Assert(s1 != nullptr && s2 != nullptr);
    return StringGreater(s2, s1);
}
bool RtEq(const CountedString* s1, const CountedString* s2) {
    Assert(s1 != nullptr && s2 != nullptr);
    return StringsEqual(s1, s2, false);
}
bool RtNe(const CountedString* s1, const CountedString* s2) {
    return !RtEq(s1, s2);
}

void ReleaseTmpString(pString s) {
    Assert(s != nullptr);
    ReleasePooledString(s);
}

void AddSuffix(pString s, const CountedString* suffix) {
    Assert(s != nullptr && suffix != nullptr);
    AddString(s, suffix);
    s->position = 1;
}

pString RtLimit(const CountedString* mn, const CountedString* in, const CountedString* mx) {
    Assert(mn != nullptr && in != nullptr && mx != nullptr);
    if (!StringGreater(mx, mn))
        return TempCopy(mx);
    if (StringGreater(mn, in))
        return TempCopy(mn);
    if (StringGreater(in, mx))
        return TempCopy(mx);
    return TempCopy(in);
}

pString RtMin(const CountedString* const* inputs, int32_t count) {
    Assert(inputs != nullptr && count >= 1);
    const CountedString* best = inputs[0];
    for (int32_t i = 1; i < count; ++i) {
        Assert(inputs[i] != nullptr && best != nullptr);
        if (StringGreater(best, inputs[i]))
            best = inputs[i];
    }
    return TempCopy(best);
}

pString RtMax(const CountedString* const* inputs, int32_t count) {
    Assert(inputs != nullptr && count >= 1);
    const CountedString* best = inputs[0];
    for (int32_t i = 1; i < count; ++i) {
        Assert(inputs[i] != nullptr && best != nullptr);
        if (StringGreater(inputs[i], best))
            best = inputs[i];
    }
    return TempCopy(best);
}

pString RtMux(int32_t k, const CountedString* const* inputs, int32_t count) {
    Assert(inputs != nullptr && count >= 1);
    return TempCopy(inputs[std::clamp(k, 0, count - 1)]);
}

void ParPassStrByValue(const CountedString* src, pString dst) {
    Assert(src != nullptr && dst != nullptr);
    CopyString(src, dst);
}

void ParPassStrByValueRef(const CountedString* const* src, pString dst) {
    Assert(src != nullptr);
    ParPassStrByValue(*src, dst);
}

bool RtStringToBool(const CountedString* s) {
    Assert(s != nullptr);
    return EqualsIgnoringCase(s, "TRUE") || EqualsIgnoringCase(s, "ON") || EqualsIgnoringCase(s, "1");
}

pString RtBoolToString(int32_t value) {
    return TempText((value & 1) != 0 ? "TRUE" : "FALSE");
}

pString RtWordToString(uint32_t value) {
    return RadixTemp(value, 16, false);
}
pString RtDWordToString(uint32_t value) {
    return RadixTemp(value, 16, false);
}

uint32_t RtStringToWord(const CountedString* s) {
    int32_t radix = 0;
    const uint32_t value = ParseIntLiteral(TypeStrippedText(s), &radix);
    return radix == 0 || value > 65535 ? 0 : value;
}
uint32_t RtStringToUInt(const CountedString* s) {
    return RtStringToWord(s);
}

uint32_t RtStringToDWord(const CountedString* s) {
    int32_t radix = 0;
    const uint32_t value = ParseIntLiteral(TypeStrippedText(s), &radix);
    return radix == 0 ? 0 : value;
}

pString RtDIntToString(int32_t value) {
    return RadixTemp(static_cast<uint32_t>(value), 10, true);
}
pString RtIntToString(int32_t value) {
    return RtDIntToString(value);
}
pString RtUIntToString(int32_t value) {
    return RtDIntToString(value);
}

int32_t RtStringToDInt(const CountedString* s) {
    Assert(s != nullptr);
    CString text;
    pStringToCString(s, text);
    bool ok = false;
    const int32_t value = LiteralToDInt(text, &ok);
    return ok ? value : 0;
}

int32_t RtStringToInt(const CountedString* s) {
    Assert(s != nullptr);
    CString text;
    pStringToCString(s, text);
    bool ok = false;
    const int32_t value = LiteralToInt(text, &ok);
    return ok ? value : 0;
}

pString RtRealToString(float value) {
    pString t = Temp();
    RealToString(value, t);
    return t;
}

float RtStringToReal(const CountedString* s) {
    Assert(s != nullptr);
    int32_t pos = 1;
    int32_t st = 0;
    const double x = ScanReal(s, &pos, &st);
    return static_cast<float>(std::clamp(x, -kLargestRuntimeReal, kLargestRuntimeReal));
}

pString RtTimeToString(const Duration& duration) {
    pString t = Temp();
    int32_t st = 0;
    DurationToString(duration, t, &st);
    return t;
}

Duration RtStringToTime(const CountedString* s, int32_t* status) {
    Assert(s != nullptr);
    Duration duration;
    StringToDuration(s, &duration, status);
    return duration;
}

pString RtDateAndTimeToString(const TimeValue& time) {
    pString t = Temp();
    int32_t st = 0;
    TimeToString(time, t, &st);
    return t;
}

TimeValue RtStringToDateAndTime(const CountedString* s, int32_t* status) {
    Assert(s != nullptr);
    TimeValue time;
    StringToTime(s, &time, status);
    return time;
}

pString RtDateAndTimeToStringFmt(const TimeValue& time, const CountedString* format) {
    Assert(format != nullptr);
    pString t = Temp();
    int32_t st = 0;
    TimeToStringFmt(time, format, t, &st);
    return t;
}

TimeValue RtStringToDateAndTimeFmt(const CountedString* s, const CountedString* format, int32_t* status) {
    Assert(s != nullptr && format != nullptr);
    TimeValue time;
    StringToTimeFmt(s, format, &time, status);
    return time;
}

pString RtTimeToStringFmt(const Duration& duration, const CountedString* format) {
    Assert(format != nullptr);
    pString t = Temp();
    int32_t st = 0;
    DurationToStringFmt(duration, format, t, &st);
    return t;
}

pString RtWordToStringBase(uint32_t value, int32_t base) {
    return RadixTemp(value, base == 0 ? 16 : base, false);
}
pString RtDIntToStringBase(int32_t value, int32_t base) {
    return RadixTemp(static_cast<uint32_t>(value), base, true);
}
pString RtUIntToStringBase(uint32_t value, int32_t base) {
    return RadixTemp(value, base, false);
}

int32_t SerialStringFindASCII(const CountedString* s, int32_t pos, int32_t value, int32_t* st) {
    if (s == nullptr) {
        *st = kSerialBeyondLength;
    } else if (pos < 1) {
        *st = kSerialBadArgument;
    } else if (pos > s->length) {
        *st = kSerialBeyondLength;
    } else if (value < 1 || value > 255) {
        *st = kSerialBadChar;
    } else {
        const void* hit = std::memchr(Text(s) + pos - 1, value, static_cast<size_t>(s->length - pos + 1));
        if (hit != nullptr) {
            *st = kSerialOk;
            return static_cast<int32_t>(static_cast<const char*>(hit) - Text(s)) + 1;
        }
        *st = kSerialNotFound;
    }
    return 0;
}

int32_t SerialStringGetASCII(const CountedString* s, int32_t pos, int32_t* st) {
    if (s == nullptr) {
        *st = kSerialBeyondLength;
    } else if (pos < 1) {
        *st = kSerialBadArgument;
    } else if (pos > s->length) {
        *st = kSerialBeyondLength;
    } else {
        *st = kSerialOk;
        return static_cast<uint8_t>(Text(s)[pos - 1]);
    }
    return 0;
}

void SerialStringPutASCII(pString s, int32_t pos, int32_t value, int32_t* st) {
    if (s == nullptr)
        *st = kSerialBeyondLength;
    else if (pos < 1)
        *st = kSerialBadArgument;
    else if (pos > s->length)
        *st = kSerialBeyondLength;
    else if (value < 1 || value > 255)
        *st = kSerialBadChar;
    else {
        Text(s)[pos - 1] = static_cast<char>(value);
        *st = kSerialOk;
    }
}

void SerialStringAppendASCII(pString s, int32_t value, int32_t* st) {
    if (s == nullptr)
        *st = kSerialBeyondLength;
    else if (s->length + 1 > s->maximum)
        *st = kSerialNoRoom;
    else if (value < 1 || value > 255)
        *st = kSerialBadChar;
    else {
        Text(s)[s->length] = static_cast<char>(value);
        SetStringLength(s, s->length + 1);
        *st = kSerialOk;
    }
}

uint32_t SerialStringHexToDWORD(const CountedString* s, int32_t pos, int32_t count, int32_t* st) {
    if (s == nullptr) {
        *st = kSerialBeyondLength;
        return 0;
    }
    if (pos < 1 || count < 1 || count > 8) {
        *st = kSerialBadArgument;
        return 0;
    }
    if (pos > s->length) {
        *st = kSerialBeyondLength;
        return 0;
    }
    const char* t = Text(s);
    if (HexValue(t[pos - 1]) < 0) {
        *st = kSerialNotFound;
        return 0;
    }
    uint32_t value = 0;
    const int32_t end = std::min(pos - 1 + count, static_cast<int32_t>(s->length));
    for (int32_t i = pos - 1; i < end; ++i) {
        const int digit = HexValue(t[i]);
        if (digit < 0)
            break;
        value = value * 16u + static_cast<uint32_t>(digit);
    }
    *st = kSerialOk;
    return value;
}

void SerialStringReplaceHex(pString s, int32_t pos, int32_t count, uint32_t value, int32_t* st) {
    if (s == nullptr)
        *st = kSerialBeyondLength;
    else if (pos < 1 || count < 1 || count > 8)
        *st = kSerialBadArgument;
    else if (pos > s->length)
        *st = kSerialBeyondLength;
    else if (pos + count - 1 > s->length)
        *st = kSerialNoRoom;
    else {
        WriteHexDigits(Text(s) + pos - 1, count, value);
        *st = kSerialOk;
    }
}

void SerialStringAppendHex(pString s, int32_t count, uint32_t value, int32_t* st) {
    if (s == nullptr)
        *st = kSerialBeyondLength;
    else if (count < 1 || count > 8)
        *st = kSerialBadArgument;
    else if (s->length + count > s->maximum)
        *st = kSerialNoRoom;
    else {
        WriteHexDigits(Text(s) + s->length, count, value);
        SetStringLength(s, s->length + count);
        *st = kSerialOk;
    }
}

void SerialStringMid(const CountedString* source, int32_t position, int32_t length, pString destination) {
    if (destination == nullptr)
        return;
    if (source == nullptr || position < 1 || position > source->length) {
        ClearString(destination);
        return;
    }
    const int32_t n =
        std::min({length, source->length - position + 1, static_cast<int32_t>(destination->maximum)});
    SerialCopy(source, position, n, destination);
}

void SerialStringLeft(const CountedString* source, int32_t length, pString destination) {
    if (destination == nullptr)
        return;
    const int32_t available = source != nullptr ? source->length : 0;
    SerialCopy(source, 1, std::min({length, available, static_cast<int32_t>(destination->maximum)}),
               destination);
}

void SerialStringRight(const CountedString* source, int32_t length, pString destination) {
    if (destination == nullptr)
        return;
    const int32_t available = source != nullptr ? source->length : 0;
    const int32_t n = std::min({length, available, static_cast<int32_t>(destination->maximum)});
    SerialCopy(source, available - n + 1, n, destination);
}
