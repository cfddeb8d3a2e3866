#include "source/DataLayer/CtrlObjects/ModApplic/Constants/constant_value.h"

#include "runtime/base/clock_values.h"
#include "runtime/base/cstring.h"
#include "runtime/base/ident.h"
#include "runtime/base/pstring.h"
#include "runtime/base/time_text.h"
#include "runtime/system/text/simple_name.h"
#include "source/ApplicationLayer/io_framework/HWDescription/tagged_value.h"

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
