#include "runtime/system/text/simple_name.h"

#include "runtime/base/codepage.h"
#include "runtime/base/ident.h"
#include "runtime/base/string_edit.h"
#include "runtime/system/text/small_helpers.h"

#include <cstring>

namespace {

pString gSimpleNames[kSimpleNameCount] = {};
pString gAlternativeNames[kSimpleNameCount] = {};

// The table slots the section's lines fill, in line order.
constexpr int32_t kLoadedSlots[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 14, 15, 16, 20, 26, 27, 28, 29};
// The attribute bits that have a simple name of the same index, in the order they are tried.
constexpr int32_t kAttributeBits[] = {1, 2, 3, 4, 5, 6, 7, 8, 12, 13, 14, 15, 16};
constexpr int32_t kAttributeSetBytes = 5;

bool InRange(int32_t index) {
    return index >= 0 && index < kSimpleNameCount;
}

pString NewTrimmedString(const char* chars, int32_t n) {
    pString s = __NewString(0, n);
    AddCharsToStr(s, chars, n);
    Trim(s);
    return s;
}

// The simple name and, after a ";", the alternative name of one line; the line is used up.
void SetEntry(int32_t index, pString line) {
    const int32_t separator = CharPos(line, ';', 1, true);
    if (separator == 0) {
        Trim(line);
        gSimpleNames[index] = line;
        return;
    }
    const char* chars = StringTextPtr(line);
    gSimpleNames[index] = NewTrimmedString(chars, separator - 1);
    gAlternativeNames[index] = NewTrimmedString(chars + separator, StringLength(line) - separator);
    DeleteString(&line);
}

bool NameEquals(const CountedString* name, const char* chars, int32_t n) {
    if (name == nullptr || StringLength(name) != n)
        return false;
    const char* text = StringTextPtr(name);
    for (int32_t i = 0; i < n; ++i) {
        if (ToUpperChar(static_cast<uint8_t>(text[i])) != ToUpperChar(static_cast<uint8_t>(chars[i])))
            return false;
    }
    return true;
}

int32_t FindName(const char* chars, int32_t n) {
    for (int32_t index = 0; index < kSimpleNameCount; ++index) {
        if (NameEquals(gSimpleNames[index], chars, n))
            return index;
    }
    return 0;
}

} // namespace

void LoadSimpleNames() {
    for (int32_t index = 0; index < kSimpleNameCount; ++index) {
        DeleteString(&gSimpleNames[index]);
        DeleteString(&gAlternativeNames[index]);
    }
    ConfigFileReader* reader = GetConfigFileReader();
    if (reader == nullptr || !reader->FindConfigSection("SIMPLENAMES "))
        return;
    for (int32_t index : kLoadedSlots) {
        pString line = reader->ReadConfigTextAlloc();
        if (line == nullptr)
            return;
        SetEntry(index, line);
    }
}

const CountedString* GetSimpleName(int32_t index) {
    return InRange(index) && gSimpleNames[index] != nullptr ? gSimpleNames[index] : EmptyPString;
}

const CountedString* GetAlternativeName(int32_t index) {
    return InRange(index) && gAlternativeNames[index] != nullptr ? gAlternativeNames[index] : EmptyPString;
}

void CopySimpleName(int32_t index, pString out) {
    if (out == nullptr)
        return;
    ClearString(out);
    if (InRange(index) && gSimpleNames[index] != nullptr)
        CopyString(gSimpleNames[index], out);
}

int32_t FindSimpleName(const char* id) {
    return FindName(id, IdentLength(id));
}

int32_t FindSimpleNameString(const CountedString* s) {
    return s != nullptr ? FindName(StringTextPtr(s), StringLength(s)) : 0;
}

void GetAttributeName(uint32_t mask, uint8_t extension, pString out) {
    const uint8_t set[kAttributeSetBytes] = {static_cast<uint8_t>(mask), static_cast<uint8_t>(mask >> 8),
                                             static_cast<uint8_t>(mask >> 16),
                                             static_cast<uint8_t>(mask >> 24), extension};
    if (out == nullptr)
        return;
    ClearString(out);
    for (int32_t bit : kAttributeBits) {
        uint8_t single[kAttributeSetBytes] = {};
        single[bit / 8] = static_cast<uint8_t>(1u << (bit % 8));
        if (std::memcmp(set, single, sizeof set) == 0) {
            CopySimpleName(bit, out);
            return;
        }
    }
}
