#include "runtime/base/hw_names.h"

#include "runtime/base/codepage.h"
#include "runtime/base/cstring.h"
#include "runtime/base/pstring.h"

namespace {

// Letters in the sense of the case bit: only the ASCII ones differ from their other case by 0x20.
bool IsCaseBitLetter(uint8_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigitOrDot(uint8_t c) {
    return (c >= '0' && c <= '9') || c == '.';
}

uint32_t HashChars(const char* text, uint32_t length) {
    uint32_t h = 0;
    for (uint32_t i = 0; i < length; ++i) {
        auto c = static_cast<uint8_t>(text[i]);
        uint32_t folded;
        if (IsCaseBitLetter(c))
            folded = c <= 'Z' ? c + 32u : c;
        else if (IsDigitOrDot(c))
            folded = c;
        else
            folded = ToLowerChar(c);
        h = 33u * h + folded;
    }
    return h;
}

} // namespace

bool HWNamesEqual(const CountedString* a, const CountedString* b) {
    const uint32_t length = a != nullptr ? a->length : 0;
    if (length != (b != nullptr ? b->length : 0))
        return false;
    if (length == 0)
        return true;
    const char* ta = StringTextPtr(a);
    const char* tb = StringTextPtr(b);
    for (uint32_t i = 0; i < length; ++i) {
        const auto ca = static_cast<uint8_t>(ta[i]);
        const auto cb = static_cast<uint8_t>(tb[i]);
        if (ca == cb) {
            if (ca == ' ')
                return true;
            continue;
        }
        if (IsCaseBitLetter(ca)) {
            if ((ca ^ cb) != 0x20)
                return false;
            continue;
        }
        if (IsDigitOrDot(ca) || IsDigitOrDot(cb))
            return false;
        if (ToLowerChar(ca) != ToLowerChar(cb))
            return false;
    }
    return true;
}

uint32_t HashHWName(const char* text) {
    if (text == nullptr)
        return 0;
    uint32_t length = 0;
    while (text[length] != '\0')
        ++length;
    return HashChars(text, length);
}

uint32_t HashHWPString(const CountedString* name) {
    return name != nullptr ? HashChars(StringTextPtr(name), name->length) : 0;
}

void SplitAtFirstDot(const CString& text, CString& head, CString& rest) {
    if (&text != &rest)
        rest = text;
    head.Empty();
    const int dot = rest.Find('.');
    if (dot < 0)
        return;
    head = rest.Left(dot);
    rest = rest.Mid(dot + 1);
}
