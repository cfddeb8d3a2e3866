#include "runtime/base/ident.h"

#include "runtime/base/codepage.h"
#include "runtime/base/cstring.h"
#include "runtime/base/error_handler.h"
#include "runtime/base/heap.h"
#include "runtime/base/list.h"
#include "runtime/base/string_edit.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

void FillBlanks(char* id) {
    std::memset(id, ' ', kIdentLength);
}

// Copies n characters and pads the rest of the identifier with blanks.
void StoreIdent(char* id, const char* chars, size_t n) {
    n = std::min<size_t>(n, kIdentLength);
    std::memmove(id, chars, n);
    std::memset(id + n, ' ', kIdentLength - n);
}

bool IsQuote(char c) {
    return c == '\'';
}

uint8_t IdentUpper(char c) {
    return ToUpperChar(static_cast<uint8_t>(c));
}

// Walks both identifiers to the terminator. Returns the index of the first difference, or -1 when
// they are equal up to it.
int FirstDifference(const char* a, const char* b, bool exact) {
    const bool quoted = IsQuote(a[0]) && IsQuote(b[0]);
    for (int i = 0; i < kIdentLength; ++i) {
        const bool same = exact ? a[i] == b[i] : IdentUpper(a[i]) == IdentUpper(b[i]);
        if (!same)
            return i;
        if (quoted ? i > 0 && IsQuote(a[i]) : a[i] == ' ')
            return -1;
    }
    return -1;
}

} // namespace

int32_t IdentLength(const char* id) {
    if (IsQuote(id[0])) {
        for (int32_t i = 1; i < kIdentLength; ++i) {
            if (IsQuote(id[i]))
                return i + 1;
        }
        return kIdentLength;
    }
    const void* blank = std::memchr(id, ' ', kIdentLength);
    return blank ? static_cast<int32_t>(static_cast<const char*>(blank) - id) : kIdentLength;
}

void TextToIdent(char* id, const char* text) {
    TextToIdentFits(text, id);
}

bool TextToIdentFits(const char* text, char* id) {
    size_t n = strnlen(text, kIdentLength + 1);
    StoreIdent(id, text, n);
    return n <= kIdentLength;
}

void CharsToIdent(const char* buffer, int32_t pos, int32_t n, char* id) {
    StoreIdent(id, buffer + pos - 1, static_cast<size_t>(std::max(n, 0)));
}

void CStringToIdent(const CString& text, char* id) {
    CString trimmed(text);
    trimmed.Trim();
    TextToIdent(id, trimmed.GetString());
}

void IdentToCString(const char* id, CString& text) {
    text = CString(id, IdentLength(id));
}

void IdentToText(const char* id, char* buffer, int32_t size) {
    if (size <= 0)
        return;
    const int32_t limit = std::min(IdentLength(id), size - 1);
    int32_t n = 0;
    while (n < limit && id[n] != ' ')
        ++n;
    std::memcpy(buffer, id, static_cast<size_t>(n));
    buffer[n] = '\0';
}

void StringToIdent(const CountedString* s, char* id) {
    const char* text = StringTextPtr(s);
    const int32_t count = std::min<int32_t>(s->length, kIdentLength);
    int32_t n = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (text[i] != '\t')
            id[n++] = text[i];
    }
    std::memset(id + n, ' ', static_cast<size_t>(kIdentLength - n));
}

void ScanIdent(const CountedString* s, int32_t pos, char* id) {
    FillBlanks(id);
    if (pos < 1)
        return;
    const char* text = StringTextPtr(s);
    int32_t slot = 0; // characters stored
    bool quoted = false;
    bool closed = false;
    for (int32_t i = pos; i <= s->length; ++i) {
        const char c = text[i - 1];
        const auto u = static_cast<uint8_t>(c);
        if (IsQuote(c)) {
            if (slot == 0) {
                quoted = true;
            } else if (quoted) {
                closed = true;
            } else {
                break; // a quote ends a plain name and is not part of it
            }
        } else if (quoted) {
            if (!IsPrintableChar(u)) {
                slot = 0;
                break;
            }
        } else if (slot == 0) {
            if (!IsLetterChar(u) && c != '_')
                break;
        } else if (!IsAlphaNumChar(u) && c != '_') {
            break;
        }
        if (slot == kIdentLength) {
            slot = 0; // a 33rd character
            break;
        }
        id[slot++] = c;
        if (closed)
            break;
    }
    if (slot == 0 || (quoted && !closed))
        FillBlanks(id);
}

int32_t IdentToStr(const char* id, pString s) {
    const int32_t length = IdentLength(id);
    if (length > s->maximum) {
        ClearString(s);
        return length;
    }
    std::memcpy(StringTextPtr(s), id, static_cast<size_t>(length));
    SetStringLength(s, length);
    s->position = 1;
    return 0;
}

void AddIdToStr(pString s, const char* id) {
    const int32_t length = IdentLength(id);
    const int32_t room = s->maximum - s->length;
    if (length > room && HeapConsistencyChecks)
        Assertion(false, "AddIdToStr");
    AddCharsToStr(s, id, length);
}

void AddIdToStrLimited(pString s, const char* id) {
    AddCharsToStr(s, id, IdentLength(id));
}

void InsertIdent(pString s, const char* id, int32_t* pos, int32_t* status) {
    InsertStringChars(s, id, pos, IdentLength(id), status);
}

void InsertIdentKeepZid(pString s, const char* id, int32_t pos) {
    const int32_t length = IdentLength(id);
    const int32_t m = s->maximum;
    if (s->length + length > m)
        SetStringLength(s, std::min<int32_t>(s->length, std::max(m - length, pos - 1)));
    const int32_t room = m - pos + 1;
    int32_t p = pos;
    int32_t status;
    if (length > room) {
        for (int32_t i = 0; i < room; ++i)
            InsertStringChar(s, id[i], &p, &status);
    } else {
        InsertIdent(s, id, &p, &status);
    }
}

void AppendIntToIdent(char* id, int32_t value) {
    char digits[16];
    const int n = std::snprintf(digits, sizeof digits, "%d", static_cast<int>(value));
    const int32_t length = IdentLength(id);
    const int32_t count = std::min(n, kIdentLength - length);
    std::memcpy(id + length, digits, static_cast<size_t>(std::max(count, 0)));
}

void TextIntToIdent(char* id, const char* text, int32_t value) {
    TextToIdent(id, text);
    AppendIntToIdent(id, value);
}

bool CompareIdent32(const char* a, const char* b, bool exact) {
    if (exact)
        return std::memcmp(a, b, kIdentLength) == 0;
    for (int i = 0; i < kIdentLength; ++i) {
        if (IdentUpper(a[i]) != IdentUpper(b[i]))
            return false;
    }
    return true;
}

bool IdentsEqual(const char* a, const char* b, bool exact) {
    return FirstDifference(a, b, exact) < 0;
}

bool IdentCompareOrder(const char* a, const char* b, bool* aGreater) {
    const int i = FirstDifference(a, b, false);
    *aGreater = i >= 0 && IdentUpper(a[i]) > IdentUpper(b[i]);
    return i < 0;
}

void LowerCaseIdent(char* id) {
    for (int i = 0; i < kIdentLength; ++i)
        id[i] = static_cast<char>(ToLowerChar(static_cast<uint8_t>(id[i])));
}

void CopyIdent(const char* from, char* to) {
    std::memmove(to, from, kIdentLength);
}

char* NewIdent(const char* id) {
    char* elem = static_cast<char*>(NewElem(0, kIdentLength, 1, vIdent));
    CopyIdent(id, elem);
    return elem;
}

char* NewIdentFromValue(const char* id) {
    return NewIdent(id);
}

void* CopyIdentList(const void* list) {
    void* copy;
    __NewList(0, &copy);
    for (void* e = First(list); e; e = SuccElem(e))
        Into(NewIdent(static_cast<const char*>(e)), copy);
    return copy;
}
