// The value after "DEFAULT" in a parameter description, checked against the parameter's data type.

#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser.h"

#include "runtime/base/pstring.h"
#include "runtime/base/string_convert.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

#include <cstring>

namespace {

constexpr uint16_t kDefaultStringMaximum = 150;
constexpr uint16_t kStringMaximumLimit = 65000;

} // namespace

// A string parameter's slot holds a text it owns: a number refused for it is never stored there,
// where the entry's release would free it as a text.
void HWDParser::Default(HWDefaultValue& value, int32_t dataType) {
    switch (m_sym) {
    case TRUESym:
    case FALSESym:
        if (m_bRunning) {
            if (IsStringDataType(dataType)) {
                SemErr("Value is not a string");
            } else {
                if (dataType != kParamBool)
                    ErrOrWarn("DataType Bool expected");
                value.Value = m_sym == TRUESym ? 1 : 0;
            }
        }
        Advance();
        return;
    case IntSym:
        if (m_bRunning) {
            int32_t number = hw_GetLong();
            if (IsStringDataType(dataType)) {
                SemErr("Value is not a string");
            } else {
                if (dataType != kParamInt && dataType != kParamEnum && dataType != kParamEnumRange &&
                    dataType != kParamEnumControl) {
                    if (number == 0 || (number == 1 && dataType == kParamBool))
                        Info("Unexpected Int", false);
                    else
                        ErrOrWarn("Unexpected Int");
                }
                value.Value = static_cast<uint32_t>(number);
            }
        }
        Advance();
        return;
    case RealSym:
        if (m_bRunning) {
            if (IsStringDataType(dataType)) {
                SemErr("Value is not a string");
            } else {
                if (dataType != kParamReal)
                    ErrOrWarn("DataType Real expected");
                float real = hw_GetReal();
                std::memcpy(&value.Value, &real, sizeof real);
            }
        }
        Advance();
        return;
    case StringSym: {
        char text[kHWDMaxTokenLength + 1] = "";
        if (m_bRunning) {
            if (!IsStringDataType(dataType))
                SemErr("String not expected");
            GetString(text);
        }
        Advance();
        uint16_t maximum = kDefaultStringMaximum;
        if (m_sym == IntSym) {
            if (m_bRunning) {
                maximum = hw_GetUShort();
                if (maximum > kStringMaximumLimit)
                    SemErr("Default: MaxStringLength Overflow");
            }
            Advance();
        }
        if (m_bRunning) {
            if (std::strlen(text) > maximum)
                ErrOrWarn("Default String too long");
            value.String = __NewString(0, maximum);
            TextToShortString(text, value.String);
        }
        return;
    }
    default:
        ChoiceError(20);
        return;
    }
}
