#include "runtime/base/string_convert.h"

#include "runtime/base/codepage.h"
#include "runtime/base/codepage_convert.h"
#include "runtime/base/error_handler.h"
#include "runtime/base/guid.h"
#include "runtime/base/string_edit.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Copies at most the string's maximum characters and a NUL; the stored position stays.
void StoreText(pString s, const char* text, size_t n) {
    const auto count = static_cast<int32_t>(std::min<size_t>(n, s->maximum));
    std::memmove(StringTextPtr(s), text, static_cast<size_t>(count));
    SetStringLength(s, count);
}

void TextToPString(const char* text, size_t n, pString* s, int32_t fresh) {
    const auto maximum = static_cast<int32_t>(std::min<size_t>(n, kStringMaxLength));
    if (fresh != 0 || *s == nullptr || (*s)->maximum < n) {
        if (fresh == 0)
            DeleteString(s);
        *s = __NewString(0, maximum);
    }
    StoreText(*s, text, n);
    UpdateStringLength(*s);
}

pString NewStringHolding(const char* text, size_t n) {
    pString s = __NewString(0, static_cast<int32_t>(std::min<size_t>(n, kStringMaxLength)));
    StoreText(s, text, n);
    return s;
}

void CopyToFixed(const CountedString* s, char* field, int32_t* status, bool upper) {
    if (s->length > kFixedTextSize) {
        *status = kStringRefused;
        return;
    }
    const char* text = StringTextPtr(s);
    for (int32_t i = 0; i < s->length; ++i)
        field[i] = upper ? static_cast<char>(ToUpperChar(static_cast<uint8_t>(text[i]))) : text[i];
    std::memset(field + s->length, ' ', static_cast<size_t>(kFixedTextSize - s->length));
    *status = kStringOk;
}

} // namespace

void pStringToCString(const CountedString* s, CString& text) {
    if (s)
        text = CString(StringTextPtr(s), s->length);
}

void __CStringTopString(const CString& text, pString* s, int32_t fresh, int32_t, int32_t) {
    TextToPString(text.GetString(), static_cast<size_t>(text.GetLength()), s, fresh);
}

void TextTopString(const char* text, pString* s, int32_t fresh, int32_t, int32_t) {
    TextToPString(text, std::strlen(text), s, fresh);
}

pString NewStringFromCString(const CString& text) {
    return NewStringHolding(text.GetString(), static_cast<size_t>(text.GetLength()));
}

pString NewTrimmedStringFromCString(const CString& text) {
    CString trimmed(text);
    trimmed.Trim();
    return NewStringFromCString(trimmed);
}

int CStringStartsWith(const CString& prefix, const CString& text) {
    return text.Left(prefix.GetLength()).Compare(prefix);
}

bool CStringArrayContains(const CStringArray& array, const CString& text) {
    return std::find(array.begin(), array.end(), text) != array.end();
}

void SplitDottedName(CString& text, CStringArray& array) {
    int start = 0;
    for (int dot; (dot = text.Find('.', start)) >= 0; start = dot + 1)
        array.push_back(text.Mid(start, dot - start));
    CString last = text.Mid(start);
    if (!last.IsEmpty())
        array.push_back(last);
    text.Empty();
}

int ReplaceAllInText(std::string& text, const std::string& from, const std::string& to) {
    if (from.empty())
        return 0;
    int count = 0;
    for (size_t pos = 0; (pos = text.find(from, pos)) != std::string::npos; pos += to.size()) {
        text.replace(pos, from.size(), to);
        ++count;
    }
    return count;
}

HRESULT BSTRToString(const std::optional<std::u16string>& bstr, pString* s) {
    *s = nullptr;
    if (!bstr)
        return S_OK;
    try {
        const std::u16string& wide = *bstr;
        std::string text = Utf16ToAnsi(std::u16string_view(wide.c_str()));
        if (text.size() + 1 > static_cast<size_t>(kStringMaxLength))
            return E_FAIL;
        *s = __CreateString(0, text.c_str());
        return S_OK;
    } catch (const std::bad_alloc&) {
        return E_FAIL;
    }
}

HRESULT StringToBSTR(const CountedString* s, std::optional<std::u16string>* bstr) {
    if (!s) {
        bstr->reset();
        return S_OK;
    }
    try {
        *bstr = AnsiToUtf16(std::string_view(StringTextPtr(s), s->length));
        return S_OK;
    } catch (const std::bad_alloc&) {
        bstr->reset();
        return E_OUTOFMEMORY;
    }
}

void TextToString(const char* text, pString s) {
    Assert(text != nullptr);
    Assert(s != nullptr);
    StoreText(s, text, std::strlen(text));
}

void TextToShortString(const char* text, pString s) {
    if (!s)
        return;
    Assert(text != nullptr);
    const size_t limit = std::min<size_t>(s->maximum, kPooledStringMaximum);
    StoreText(s, text, strnlen(text, limit));
}

void TextTailToString(const char* text, pString s) {
    if (!text || !s)
        return;
    PassStringSchedulingPoint();
    size_t length = 0;
    for (; text[length] != '\0'; ++length)
        PassStringSchedulingPoint();
    const size_t rest = length > 0 ? length - 1 : 0;
    const size_t count = std::min<size_t>(rest, s->maximum);
    const char* from = text + (rest - count);
    char* to = StringTextPtr(s);
    for (size_t i = 0; i < count; ++i) {
        PassStringSchedulingPoint();
        to[i] = from[i];
    }
    SetStringLength(s, static_cast<int32_t>(count));
}

void StringToText(const CountedString* s, char* buffer) {
    StringToTextN(s, buffer, kStringToTextBufferSize);
}

void StringToTextN(const CountedString* s, char* buffer, int32_t size) {
    if (size <= 0)
        return;
    const int32_t n = s ? std::min<int32_t>(s->length, size - 1) : 0;
    if (n > 0)
        std::memcpy(buffer, StringTextPtr(s), static_cast<size_t>(n));
    buffer[n] = '\0';
}

void StringToFixedText(const CountedString* s, char* field, int32_t* status) {
    CopyToFixed(s, field, status, false);
}

void StringToFixedTextUpper(const CountedString* s, char* field, int32_t* status) {
    CopyToFixed(s, field, status, true);
}

void TextToFixedText(char* field, const char* text) {
    const size_t n = text ? strnlen(text, kFixedTextSize) : 0;
    std::memcpy(field, text, n);
    std::memset(field + n, ' ', kFixedTextSize - n);
}

void GetGUIDAsString(const GUID& guid, pString s, bool hyphens, bool braces) {
    Assertion(s != nullptr, "GetGUIDAsString pString NULL");
    if (!StringEmpty(s))
        ClearString(s);
    uint8_t bytes[16] = {
        static_cast<uint8_t>(guid.Data1 >> 24), static_cast<uint8_t>(guid.Data1 >> 16),
        static_cast<uint8_t>(guid.Data1 >> 8),  static_cast<uint8_t>(guid.Data1),
        static_cast<uint8_t>(guid.Data2 >> 8),  static_cast<uint8_t>(guid.Data2),
        static_cast<uint8_t>(guid.Data3 >> 8),  static_cast<uint8_t>(guid.Data3),
    };
    std::memcpy(bytes + 8, guid.Data4, 8);
    auto put = [s](char ch) {
        int32_t pos = s->length + 1;
        int32_t status;
        InsertStringChar(s, ch, &pos, &status);
    };
    static constexpr char kDigits[] = "0123456789ABCDEF";
    if (braces)
        put('{');
    for (int digit = 0; digit < 32; ++digit) {
        const uint8_t b = bytes[digit / 2];
        put(kDigits[digit % 2 == 0 ? b >> 4 : b & 0x0F]);
        if (hyphens && (digit == 7 || digit == 11 || digit == 15 || digit == 19))
            put('-');
    }
    if (braces)
        put('}');
}
