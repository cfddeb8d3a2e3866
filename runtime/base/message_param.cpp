#include "runtime/base/message_param.h"

#include "runtime/base/cstring.h"
#include "runtime/base/ident.h"
#include "runtime/base/number_text.h"
#include "runtime/base/string_edit.h"

#include <algorithm>

namespace {

constexpr int32_t kTemplateMaximum = 420;
constexpr int32_t kParameterMaximum = 140;
// Room for the decimal text of any 32-bit integer.
constexpr int32_t kIntTextLength = 11;

pString gTemplate = nullptr;
pString gParameter = nullptr;

char CharAt(const CountedString* s, int32_t pos) {
    return StringTextPtr(s)[pos - 1];
}

bool IsParamDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsPlaceholderAt(const CountedString* s, int32_t pos) {
    return pos < s->length && CharAt(s, pos) == '%' && IsParamDigit(CharAt(s, pos + 1));
}

// Removes the placeholder at pos and inserts the characters of par there, cut at the maximum.
void FillPlaceholder(pString s, int32_t pos, const CountedString* par) {
    int32_t st = 0;
    DeleteStringChars(s, &pos, 2, &st);
    if (par != nullptr && par->length > 0)
        InsertString(s, par, &pos, par->length, &st);
}

void FillPlaceholder(pString s, int32_t pos, const char* text, int32_t n) {
    pString par = __NewTempString(n);
    AddCharsToStr(par, text, n);
    FillPlaceholder(s, pos, par);
    DeleteString(&par);
}

void ResolveAllPluralForms(pString s, int32_t value, int32_t start) {
    for (bool found = true; found;)
        ChoosePluralForm(s, value, start, &found);
}

// The shared string, replaced by a larger one when it cannot hold needed characters.
pString SharedString(pString* shared, int32_t initialMaximum, int32_t needed) {
    if (*shared == nullptr)
        *shared = __NewString(0, initialMaximum);
    if (needed > (*shared)->maximum) {
        DeleteString(shared);
        *shared = __NewString(0, std::min(needed, kStringMaxLength));
    }
    ClearString(*shared);
    return *shared;
}

pString TemplateString(const CString& templ, int32_t extra) {
    pString s = SharedString(&gTemplate, kTemplateMaximum, templ.GetLength() + extra);
    AddCharsToStr(s, templ.GetString(), templ.GetLength());
    return s;
}

} // namespace

int32_t FindLowestParPos(const CountedString* s) {
    if (s == nullptr)
        return 0;
    int32_t found = 0;
    char lowest = '9' + 1;
    for (int32_t pos = 1; pos < s->length; ++pos) {
        if (IsPlaceholderAt(s, pos) && CharAt(s, pos + 1) < lowest) {
            lowest = CharAt(s, pos + 1);
            found = pos;
        }
    }
    return found;
}

bool HasParPlaceholder(const CountedString* s) {
    return FindLowestParPos(s) != 0;
}

void ReplaceStringPar(pString s, const CountedString* par) {
    if (const int32_t pos = FindLowestParPos(s); pos != 0)
        FillPlaceholder(s, pos, par);
}

void ReplaceIdentPar(pString s, const char* ident) {
    if (const int32_t pos = FindLowestParPos(s); pos != 0)
        FillPlaceholder(s, pos, ident, IdentLength(ident));
}

void ReplaceIntPar(pString s, int32_t value) {
    const int32_t pos = FindLowestParPos(s);
    if (pos == 0)
        return;
    ResolveAllPluralForms(s, value, pos + 2);
    pString number = __NewTempString(kIntTextLength);
    IntToString(value, number);
    FillPlaceholder(s, pos, number);
    DeleteString(&number);
    if (FindLowestParPos(s) == 0)
        ResolveAllPluralForms(s, value, 1);
}

void ReplaceRealPar(pString s, double x) {
    const int32_t pos = FindLowestParPos(s);
    if (pos == 0) {
        ResetRealFormat(GeneralRealFormat);
        return;
    }
    pString number = __NewTempString(kNumberFieldSize);
    RealToString(x, number);
    FillPlaceholder(s, pos, number);
    DeleteString(&number);
}

void ReplaceRealParDecimals(pString s, double x, int32_t decimals) {
    const int32_t pos = FindLowestParPos(s);
    if (pos != 0) {
        const RealFormat& f = ParameterRealFormat.current;
        pString number = __NewTempString(kNumberFieldSize);
        int32_t at = 1;
        int32_t st = 0;
        (f.decimalsMode == 1 ? FormatRealDecimals : FormatRealRounded)(
            number, x, &at, f.width, decimals, f.lower, f.upper, f.keepZeros == 0, &st);
        FillPlaceholder(s, pos, number);
        DeleteString(&number);
    }
    ResetRealFormat(ParameterRealFormat);
}

void ChoosePluralForm(pString s, int32_t value, int32_t start, bool* found) {
    *found = false;
    int32_t open = 0;
    int32_t slash = 0;
    int32_t close = 0;
    for (int32_t pos = std::max(start, 1); pos <= s->length && !IsPlaceholderAt(s, pos); ++pos) {
        const char c = CharAt(s, pos);
        if (c == '<') {
            open = pos;
            slash = 0;
        } else if (c == '/' && open != 0) {
            slash = pos;
        } else if (c == '>' && open != 0) {
            close = pos;
            break;
        }
    }
    if (close == 0)
        return;
    int32_t st = 0;
    int32_t at = 0;
    if (value == 1) {
        // The singular stays: "<child/children>" gives "child", "<s>" gives "".
        at = slash != 0 ? slash : open;
        DeleteStringChars(s, &at, close - at + 1, &st);
        if (slash != 0) {
            at = open;
            DeleteStringChars(s, &at, 1, &st);
        }
    } else {
        at = close;
        DeleteStringChars(s, &at, 1, &st);
        at = open;
        DeleteStringChars(s, &at, slash != 0 ? slash - open + 1 : 1, &st);
    }
    *found = true;
}

void PutStringPar(const CString& templ, const CString& par, CString& result) {
    pString s = TemplateString(templ, par.GetLength());
    pString p = SharedString(&gParameter, kParameterMaximum, par.GetLength());
    AddCharsToStr(p, par.GetString(), par.GetLength());
    ReplaceStringPar(s, p);
    result = CString(StringTextPtr(s), s->length);
}

void PutIntPar(const CString& templ, int32_t value, CString& result) {
    pString s = TemplateString(templ, kIntTextLength);
    ReplaceIntPar(s, value);
    result = CString(StringTextPtr(s), s->length);
}

void InitStringPar() {
    if (gTemplate == nullptr)
        gTemplate = __NewString(0, kTemplateMaximum);
    if (gParameter == nullptr)
        gParameter = __NewString(0, kParameterMaximum);
}
