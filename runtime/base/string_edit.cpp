#include "runtime/base/string_edit.h"

#include "runtime/base/codepage.h"
#include "runtime/base/heap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

char* EditChars(const CountedString* s) {
    return StringTextPtr(s);
}

void SetLength(pString s, int32_t length) {
    s->length = static_cast<uint16_t>(length);
    EditChars(s)[length] = '\0';
}

void CheckWhenSwitchedOn(const CountedString* s) {
    if (HeapConsistencyChecks)
        CheckString(s);
}

uint8_t Upper(char c) {
    return ToUpperChar(static_cast<uint8_t>(c));
}

bool SameChar(char a, char b, bool exact) {
    return exact ? a == b : Upper(a) == Upper(b);
}

// The common insertion: n characters (blanks when chars is nil) at pos, padding a gap before it.
// False, with nothing changed, when the result would not fit.
bool InsertAt(pString s, const char* chars, int32_t n, int32_t pos) {
    const int32_t l = s->length;
    const int32_t newLength = pos > l ? pos - 1 + n : l + n;
    if (pos < 1 || n < 0 || newLength > s->maximum)
        return false;
    char* t = EditChars(s);
    if (pos <= l)
        std::memmove(t + pos - 1 + n, t + pos - 1, static_cast<size_t>(l - pos + 1));
    else
        std::memset(t + l, ' ', static_cast<size_t>(pos - 1 - l));
    if (chars)
        std::memcpy(t + pos - 1, chars, static_cast<size_t>(n));
    else
        std::memset(t + pos - 1, ' ', static_cast<size_t>(n));
    SetLength(s, newLength);
    return true;
}

// Appends as much of n characters as the room left holds.
int32_t Append(pString s, const char* chars, int32_t n) {
    CheckWhenSwitchedOn(s);
    const int32_t count = std::clamp(n, 0, s->maximum - s->length);
    std::memmove(EditChars(s) + s->length, chars, static_cast<size_t>(count));
    SetLength(s, s->length + count);
    return s->length;
}

int32_t CopyThroughTable(const CountedString* src, pString dst, int32_t* status, const uint8_t* table) {
    const int32_t count = std::min<int32_t>(src->length, dst->maximum);
    const char* from = EditChars(src);
    char* to = EditChars(dst);
    for (int32_t i = 0; i < count; ++i)
        to[i] = static_cast<char>(table[static_cast<uint8_t>(from[i])]);
    SetLength(dst, count);
    *status = count < src->length ? kStringCut : kStringOk;
    int32_t position = std::min<int32_t>(src->position, count);
    if (position == 0)
        position = 1;
    dst->position = static_cast<uint16_t>(position);
    return position;
}

} // namespace

void InsertStringChar(pString s, char ch, int32_t* pos, int32_t* status) {
    CheckWhenSwitchedOn(s);
    if (!InsertAt(s, &ch, 1, *pos)) {
        *status = kStringRefused;
        return;
    }
    *status = kStringOk;
    if (*pos < kStringMaxLength)
        ++*pos;
}

void InsertStringCharForced(pString s, char ch, int32_t* pos) {
    if (s->length > 0 && s->length >= s->maximum)
        SetLength(s, s->length - 1);
    int32_t status;
    InsertStringChar(s, ch, pos, &status);
}

void PutStringChar(pString s, char ch, int32_t* pos, int32_t* status) {
    CheckWhenSwitchedOn(s);
    const int32_t p = *pos;
    if (p < 1 || p > s->maximum) {
        *status = kStringRefused;
        return;
    }
    char* t = EditChars(s);
    if (p > s->length + 1)
        std::memset(t + s->length, ' ', static_cast<size_t>(p - 1 - s->length));
    t[p - 1] = ch;
    if (p > s->length)
        SetLength(s, p);
    *status = kStringOk;
    ++*pos;
}

void InsertStringChars(pString s, const char* chars, int32_t* pos, int32_t n, int32_t* status) {
    CheckWhenSwitchedOn(s);
    // The characters may come from s itself, which the shift would overwrite.
    char copy[kMaxInsertChars];
    if (n > kMaxInsertChars || n < 0) {
        *status = kStringRefused;
        return;
    }
    std::memcpy(copy, chars, static_cast<size_t>(n));
    if (!InsertAt(s, copy, n, *pos)) {
        *status = kStringRefused;
        return;
    }
    *status = kStringOk;
    *pos += n;
}

void InsertStringBlanks(pString s, int32_t* pos, int32_t n, int32_t* status) {
    CheckWhenSwitchedOn(s);
    if (!InsertAt(s, nullptr, n, *pos)) {
        *status = kStringRefused;
        return;
    }
    *status = kStringOk;
    *pos += n;
}

void InsertStringAtCursor(pString* s, int32_t ch, int32_t* status) {
    pString str = *s;
    CheckWhenSwitchedOn(str);
    const int32_t position = str->position;
    if (ch > 255) {
        *status = kStringBadChar;
    } else {
        int32_t pos = position;
        InsertStringChar(str, static_cast<char>(ch), &pos, status);
    }
    str->position = static_cast<uint16_t>(std::min(position + 1, str->maximum + 1));
}

void InsertString(pString dst, const CountedString* src, int32_t* pos, int32_t n, int32_t* status) {
    CheckWhenSwitchedOn(dst);
    const int32_t l = dst->length;
    const int32_t m = dst->maximum;
    const int32_t p = *pos;
    if (p < 1 || p > m || n < 0 || n > src->length) {
        *status = kStringRefused;
        return;
    }
    // Inserting a string into itself reads the characters before they move.
    std::string own;
    const char* chars = EditChars(src);
    if (src == dst) {
        own.assign(chars, static_cast<size_t>(n));
        chars = own.data();
    }
    char* t = EditChars(dst);
    int32_t newLength;
    *status = kStringOk;
    if (p > l) {
        newLength = p - 1 + n;
        if (newLength > m) {
            newLength = m;
            n = m - p + 1;
            *status = kStringCut;
        }
        std::memset(t + l, ' ', static_cast<size_t>(p - 1 - l));
    } else {
        newLength = l + n;
        if (newLength > m) {
            newLength = m;
            if (p + n - 1 > m)
                n = m - p + 1;
            *status = kStringCut;
        }
        // Characters whose new place lies beyond the maximum are dropped.
        const int32_t kept = std::max(0, newLength - (p - 1) - n);
        std::memmove(t + p - 1 + n, t + p - 1, static_cast<size_t>(kept));
    }
    std::memcpy(t + p - 1, chars, static_cast<size_t>(n));
    SetLength(dst, newLength);
    *pos = p + n;
}

void DeleteStringChars(pString s, int32_t* pos, int32_t n, int32_t* status) {
    CheckWhenSwitchedOn(s);
    const int32_t p = *pos;
    if (p < 1 || n < 0 || p + n - 1 > s->length) {
        *status = kStringRefused;
        return;
    }
    char* t = EditChars(s);
    std::memmove(t + p - 1, t + p - 1 + n, static_cast<size_t>(s->length - (p - 1 + n)));
    SetLength(s, s->length - n);
    if (s->position > p + n - 1)
        s->position = static_cast<uint16_t>(s->position - n);
    else if (s->position >= p)
        s->position = static_cast<uint16_t>(p);
    *status = kStringOk;
}

void InsertStringDroppingTail(pString dst, const CountedString* src, int32_t pos) {
    const int32_t m = dst->maximum;
    const int32_t srcLength = src->length;
    if (dst->length + srcLength > m)
        SetLength(dst, std::min<int32_t>(dst->length, std::max(m - srcLength, pos - 1)));
    int32_t p = pos;
    int32_t status;
    InsertString(dst, src, &p, std::min(srcLength, m - pos + 1), &status);
}

void GetSubString(const CountedString* src, pString dst, int32_t* pos, int32_t n, int32_t* status) {
    PassStringSchedulingPoint();
    const int32_t p = *pos;
    if (p < 1 || n < 0 || n > dst->maximum || p + n - 1 > src->length) {
        *status = kStringRefused;
        return;
    }
    std::memmove(EditChars(dst), EditChars(src) + p - 1, static_cast<size_t>(n));
    SetLength(dst, n);
    *status = kStringOk;
}

int32_t AddString(pString dst, const CountedString* src) {
    return Append(dst, EditChars(src), src->length);
}

int32_t AddCharsToStr(pString s, const char* buffer, int32_t n) {
    return Append(s, buffer, n);
}

int32_t AddTextToStr(pString s, const char* text) {
    return Append(s, text, static_cast<int32_t>(std::strlen(text)));
}

int32_t AddStringChar(pString s, char ch) {
    int32_t pos = s->length + 1;
    int32_t status;
    InsertStringChar(s, ch, &pos, &status);
    return s->length;
}

int32_t AddStringSpaced(pString dst, const CountedString* src) {
    if (dst->length > 0 && src->length > 0 && dst->length < dst->maximum &&
        EditChars(dst)[dst->length - 1] != ' ' && EditChars(src)[0] != ' ')
        Append(dst, " ", 1);
    return AddString(dst, src);
}

int32_t AddStringLine(pString dst, const CountedString* src) {
    if (dst->length > 0)
        Append(dst, "\r", 1);
    return AddString(dst, src);
}

void TrimTrailingBlanks(pString s) {
    CheckWhenSwitchedOn(s);
    int32_t length = s->length;
    const char* t = EditChars(s);
    while (length > 0 && t[length - 1] == ' ')
        --length;
    SetLength(s, length);
    if (s->position > length)
        s->position = static_cast<uint16_t>(length + 1);
}

void Trim(pString s) {
    TrimTrailingBlanks(s);
    char* t = EditChars(s);
    int32_t leading = 0;
    while (leading < s->length && t[leading] == ' ')
        ++leading;
    if (leading == 0)
        return;
    std::memmove(t, t + leading, static_cast<size_t>(s->length - leading));
    SetLength(s, s->length - leading);
    s->position = static_cast<uint16_t>(s->position > leading ? s->position - leading : 1);
}

void UpperCaseString(pString s) {
    CheckWhenSwitchedOn(s);
    char* t = EditChars(s);
    for (int32_t i = 0; i < s->length; ++i)
        t[i] = static_cast<char>(Upper(t[i]));
}

int32_t CopyStringUpper(const CountedString* src, pString dst, int32_t* status) {
    return CopyThroughTable(src, dst, status, codepage_detail::tables.toUpper);
}

int32_t CopyStringLower(const CountedString* src, pString dst, int32_t* status) {
    return CopyThroughTable(src, dst, status, codepage_detail::tables.toLower);
}

void ReplaceStringChar(pString s, char from, char to, bool exact, int32_t* status) {
    if (s->length > s->maximum) {
        *status = kStringRefused;
        return;
    }
    char* t = EditChars(s);
    for (int32_t i = 0; i < s->length; ++i) {
        if (SameChar(t[i], from, exact))
            t[i] = to;
    }
    *status = kStringOk;
}

char StringCharAt(const CountedString* s, int32_t pos, int32_t* status) {
    if (pos < 1 || pos > s->length) {
        *status = kStringRefused;
        return '\0';
    }
    *status = kStringOk;
    return EditChars(s)[pos - 1];
}

int32_t CharPos(const CountedString* s, char ch, int32_t from, bool exact) {
    const char* t = EditChars(s);
    for (int32_t i = std::max(from, 1); i <= s->length; ++i) {
        if (SameChar(t[i - 1], ch, exact))
            return i;
    }
    return 0;
}

int32_t SubStringPos(const CountedString* s, const CountedString* sub, int32_t from, bool exact) {
    const int32_t n = sub->length;
    if (s->length == 0 || n == 0 || n > s->maximum)
        return 0;
    const char* t = EditChars(s);
    const char* u = EditChars(sub);
    for (int32_t i = std::max(from, 1); i + n - 1 <= s->length; ++i) {
        int32_t k = 0;
        while (k < n && SameChar(t[i - 1 + k], u[k], exact))
            ++k;
        if (k == n)
            return i;
    }
    return 0;
}

bool StringsEqual(const CountedString* a, const CountedString* b, bool exact) {
    if (a->length != b->length)
        return false;
    const char* ta = EditChars(a);
    const char* tb = EditChars(b);
    if (exact)
        return std::memcmp(ta, tb, a->length) == 0;
    for (int32_t i = 0; i < a->length; ++i) {
        if (Upper(ta[i]) != Upper(tb[i]))
            return false;
    }
    return true;
}

bool StringGreater(const CountedString* a, const CountedString* b) {
    const int32_t common = std::min(a->length, b->length);
    const char* ta = EditChars(a);
    const char* tb = EditChars(b);
    for (int32_t i = 0; i < common; ++i) {
        const auto ca = static_cast<int8_t>(Upper(ta[i]));
        const auto cb = static_cast<int8_t>(Upper(tb[i]));
        if (ca != cb)
            return ca > cb;
    }
    return a->length > b->length;
}

int NaturalCompare(const char* a, const char* b) {
    const auto* pa = reinterpret_cast<const unsigned char*>(a);
    const auto* pb = reinterpret_cast<const unsigned char*>(b);
    while (*pa || *pb) {
        if (IsDigitChar(*pa) && IsDigitChar(*pb)) {
            int zerosA = 0, zerosB = 0;
            while (*pa == '0') {
                ++pa;
                ++zerosA;
            }
            while (*pb == '0') {
                ++pb;
                ++zerosB;
            }
            int runA = 0, runB = 0, firstDifference = 0;
            while (IsDigitChar(pa[runA]))
                ++runA;
            while (IsDigitChar(pb[runB]))
                ++runB;
            if (runA != runB)
                return runA > runB ? 1 : -1;
            for (int i = 0; i < runA && firstDifference == 0; ++i)
                firstDifference = pa[i] - pb[i];
            if (firstDifference != 0)
                return firstDifference;
            // Equal values: the side with fewer leading zeros is greater.
            if (zerosA != zerosB)
                return zerosA < zerosB ? 1 : -1;
            pa += runA;
            pb += runB;
            continue;
        }
        const int ca = ToLowerChar(*pa);
        const int cb = ToLowerChar(*pb);
        if (ca != cb)
            return ca - cb;
        ++pa;
        ++pb;
    }
    return 0;
}

int NaturalCompareStrings(const CountedString* a, const CountedString* b) {
    return NaturalCompare(a ? EditChars(a) : "", b ? EditChars(b) : "");
}

int NaturalCompareIndirect(const void* pa, const void* pb) {
    return NaturalCompare(*static_cast<const char* const*>(pa), *static_cast<const char* const*>(pb));
}
