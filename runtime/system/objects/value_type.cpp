#include "runtime/system/objects/value_type.h"

#include "runtime/base/codepage.h"
#include "runtime/base/cstring.h"
#include "runtime/base/number_text.h"
#include "runtime/base/number_text_literal.h"
#include "runtime/base/number_text_scan.h"
#include "runtime/base/session_log.h"
#include "runtime/base/string_edit.h"

#include <cstring>

namespace {

constexpr const char* kValTypeNames[] = {
    "undefined",   "bool",     "word", "dword",           "int",       "dint",   "uint",
    "real",        "string",   "task", "Memory Ref",      "Group Ref", "object", "ArrayObject",
    "QueueObject", "duration", "time", "External source", "Default",   "Error",  "AnyType",
};
constexpr uint32_t kValTypeNameCount = sizeof kValTypeNames / sizeof kValTypeNames[0];

constexpr const char* kTrueText = "true";
constexpr const char* kFalseText = "false";

bool EqualsIgnoringCase(const CountedString* s, const char* text) {
    const int32_t n = static_cast<int32_t>(std::strlen(text));
    if (StringLength(s) != n)
        return false;
    const char* chars = StringTextPtr(s);
    for (int32_t i = 0; i < n; ++i) {
        if (ToLowerChar(static_cast<uint8_t>(chars[i])) != ToLowerChar(static_cast<uint8_t>(text[i])))
            return false;
    }
    return true;
}

bool IsTextType(uint32_t type) {
    return type == kValString || type == kValDuration || type == kValTime;
}

// "'" + the text without its apostrophes + "'", as far as out has room.
void PutStringLiteral(const CountedString* text, pString out) {
    AddStringChar(out, '\'');
    if (text != nullptr) {
        const char* chars = StringTextPtr(text);
        for (int32_t i = 0; i < StringLength(text); ++i) {
            if (chars[i] != '\'')
                AddStringChar(out, chars[i]);
        }
    }
    AddStringChar(out, '\'');
}

} // namespace

const char* ValTypeName(uint32_t type) {
    return type < kValTypeNameCount ? kValTypeNames[type] : nullptr;
}

void PrintValTypeName(uint32_t type, FILE* stream) {
    if (const char* name = ValTypeName(type))
        std::fputs(name, stream);
}

bool IsBitValType(uint32_t type) {
    return type >= kValBool && type <= kValDWord;
}

bool IsIntegerValType(uint32_t type) {
    return (type >= kValInt && type <= kValUInt) || type == kValIntegerExtra;
}

bool IsNumericValType(uint32_t type) {
    return (type >= kValInt && type <= kValReal) || type == kValIntegerExtra;
}

bool IsRealValType(uint32_t type) {
    return type == kValReal;
}

void StringToValue(const CountedString* text, TaggedValue* value) {
    if (text == nullptr)
        text = EmptyPString;
    int32_t pos = 1;
    int32_t st = 0;
    switch (value->ValType) {
    case kValBool:
        value->Value.u = EqualsIgnoringCase(text, kTrueText) ? 1 : 0;
        return;
    case kValWord:
    case kValDWord: {
        bool ok = false;
        value->Value.u = LiteralToUDInt(CString(StringTextPtr(text), StringLength(text)), &ok);
        return;
    }
    case kValInt:
    case kValDInt:
    case kValUInt:
        value->Value.i = ScanInteger(text, &pos, &st);
        return;
    case kValReal:
        value->Value.r = static_cast<float>(ScanReal(text, &pos, &st));
        return;
    default:
        break;
    }
    if (IsTextType(value->ValType)) {
        if (value->Value.s == nullptr)
            value->Value.s = DuplicateString(0, text);
        else
            CopyString(text, value->Value.s);
        return;
    }
    mPrint(1, "UTILITIES:StringToValue - ValType of wrong type.");
}

void ValueToString(const TaggedValue* value, pString out) {
    if (out == nullptr)
        return;
    ClearString(out);
    switch (value->ValType) {
    case kValBool:
        AddTextToStr(out, value->Value.b != 0 ? kTrueText : kFalseText);
        break;
    case kValWord:
    case kValDWord: {
        char text[kRadixDigitsBufferSize + 4];
        IntToRadixText(text, sizeof text, value->Value.i, 16, true);
        AddTextToStr(out, text);
        break;
    }
    case kValInt:
    case kValDInt:
    case kValUInt:
        IntToString(value->Value.i, out);
        break;
    case kValReal:
        RealToString(value->Value.r, out);
        break;
    case kValString:
        PutStringLiteral(value->Value.s, out);
        break;
    case kValDuration:
    case kValTime:
        if (value->Value.s != nullptr)
            CopyString(value->Value.s, out);
        break;
    default:
        break;
    }
}
