#include "source/DataLayer/CtrlObjects/ModApplic/Constants/constant_value.h"

#include "runtime/base/clock_values.h"
#include "runtime/base/cstring.h"
#include "runtime/base/ident.h"
#include "runtime/base/number_text_literal.h"
#include "runtime/base/pstring.h"
#include "runtime/base/time_text.h"
#include "runtime/system/text/simple_name.h"
#include "source/ApplicationLayer/io_framework/HWDescription/tagged_value.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool StartsWithNoCase(const std::string& text, const char* prefix) {
    const size_t n = std::strlen(prefix);
    return text.size() >= n && strncasecmp(text.c_str(), prefix, n) == 0;
}

bool IsDuration(const char* text) {
    pString s = __CreateString(0, text);
    Duration duration{};
    int32_t status = 0;
    StringToDuration(s, &duration, &status);
    DeleteString(&s);
    return status == kTimeTextDone;
}

void SetText(uint32_t tag, const std::string& text, TaggedValue* value) {
    value->ValType = tag;
    value->Value.s = __CreateString(0, text.c_str());
}

// An IEC string literal: '...' with $' for a quote and $$ for a dollar sign.
bool ParseStringLiteral(const std::string& text, std::string& out) {
    if (text.size() < 2 || text.front() != '\'' || text.back() != '\'')
        return false;
    for (size_t i = 1; i + 1 < text.size(); ++i) {
        char c = text[i];
        if (c == '\'')
            return false;
        if (c == '$') {
            if (i + 2 >= text.size())
                return false;
            c = text[++i];
            if (c != '\'' && c != '$')
                return false;
        }
        out += c;
    }
    return true;
}

bool ParseBool(const std::string& text, TaggedValue* value) {
    const char* t = text.c_str();
    int32_t truth = -1;
    if (strcasecmp(t, "true") == 0 || strcasecmp(t, "on") == 0)
        truth = 1;
    else if (strcasecmp(t, "false") == 0 || strcasecmp(t, "off") == 0)
        truth = 0;
    if (truth < 0)
        return false;
    value->ValType = kValBool;
    value->Value.u = 0;
    value->Value.b = static_cast<uint8_t>(truth);
    return true;
}

bool ParseNumber(const std::string& text, TaggedValue* value) {
    if (text.empty())
        return false;
    bool ok = false;
    const int32_t integer = LiteralToDInt(CString(text.c_str()), &ok);
    if (ok) {
        value->ValType = kValDInt;
        value->Value.i = integer;
        return true;
    }
    const char first =
        text[text.find_first_not_of("+-") == std::string::npos ? 0 : text.find_first_not_of("+-")];
    if (first < '0' || first > '9')
        return false; // no "inf", "nan" or hexadecimal floats
    errno = 0;
    char* end = nullptr;
    const double real = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0' || errno != 0 || !std::isfinite(real))
        return false;
    value->ValType = kValReal;
    value->Value.r = static_cast<float>(real);
    return true;
}

} // namespace

bool ParseConstantValue(const char* text, TaggedValue* value) {
    *value = UndefinedTaggedValue;
    if (text == nullptr)
        return false;
    CString trimmed(text);
    trimmed.Trim();
    const std::string t = trimmed.GetString();
    std::string inner;
    if (ParseStringLiteral(t, inner)) {
        SetText(kValString, inner, value);
        return true;
    }
    if (StartsWithNoCase(t, "BOOL#"))
        return ParseBool(t.substr(5), value) || (*value = UndefinedTaggedValue, false);
    if (ParseBool(t, value))
        return true;
    if (StartsWithNoCase(t, "T#")) {
        if (!IsDuration(t.substr(2).c_str()))
            return false;
        SetText(kValDuration, t.substr(2), value);
        return true;
    }
    if (StartsWithNoCase(t, "DT#")) {
        TimeValue time{};
        if (!ParseProjConstTime(t.substr(3).c_str(), time))
            return false;
        SetText(kValTime, t.substr(3), value);
        return true;
    }
    const bool word = StartsWithNoCase(t, "WORD#");
    const bool dword = StartsWithNoCase(t, "DWORD#");
    if (word || dword) {
        bool ok = false;
        const uint32_t bits = LiteralToUDInt(CString(t.substr(word ? 5 : 6).c_str()), &ok);
        if (!ok || (word && bits > 0xFFFF))
            return false;
        value->ValType = word ? kValWord : kValDWord;
        value->Value.u = bits;
        return true;
    }
    if (ParseNumber(t, value))
        return true;
    *value = UndefinedTaggedValue;
    return false;
}

bool ConvertValueToType(uint32_t tag, TaggedValue* value) {
    const uint32_t from = value->ValType;
    if (from == tag) {
        if (tag == kValDuration) {
            Duration duration{};
            int32_t status = 0;
            StringToDuration(value->Value.s, &duration, &status);
            return status == kTimeTextDone;
        }
        return true;
    }
    if (tag == kValAnyType)
        return true;
    const bool integer = from >= kValWord && from <= kValUInt;
    if (tag == kValReal && integer) {
        const double number = (from == kValInt || from == kValDInt) ? value->Value.i : value->Value.u;
        value->Value.r = static_cast<float>(number);
        value->ValType = kValReal;
        return true;
    }
    if (from != kValDInt)
        return false;
    const int32_t n = value->Value.i;
    const uint32_t bits = value->Value.u;
    bool fits = false;
    switch (tag) {
    case kValInt:
        fits = n >= -32768 && n <= 32767;
        break;
    case kValUInt:
        fits = n >= 0 && n <= 65535;
        break;
    case kValBool:
        fits = bits <= 1;
        break;
    case kValWord:
        fits = bits <= 0xFFFF;
        break;
    case kValDWord:
        fits = true;
        break;
    default:
        break;
    }
    if (!fits)
        return false;
    value->ValType = tag;
    if (tag == kValBool) {
        value->Value.u = 0;
        value->Value.b = static_cast<uint8_t>(bits);
    }
    return true;
}

bool ParseProjConstTime(const char* text, TimeValue& time) {
    pString s = __CreateString(0, text);
    TimeValue read{};
    int32_t status = 0;
    StringToTime(s, &read, &status);
    DeleteString(&s);
    if (status != kTimeTextDone)
        return false;
    time = read;
    return true;
}

uint32_t TypeTagFromName(const char* ident) {
    if (ident == nullptr || IdentLength(ident) == 0)
        return 0;
    const int32_t index = FindSimpleName(ident);
    return index > 0 ? static_cast<uint32_t>(index) : 0;
}
