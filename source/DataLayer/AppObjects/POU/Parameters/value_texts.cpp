#include "source/DataLayer/AppObjects/POU/Parameters/value_texts.h"

#include "runtime/base/clock_values.h"
#include "runtime/base/list.h"
#include "runtime/base/pstring.h"
#include "runtime/base/time_text.h"
#include "source/DataLayer/AppObjects/POU/Base/ident_equal.h"
#include "source/DataLayer/AppObjects/POU/Base/member_list.h"
#include "source/DataLayer/AppObjects/POU/Base/model_scanner.h"
#include "source/DataLayer/AppObjects/POU/Declarations/member_builder.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/variable.h"
#include "source/DataLayer/AppObjects/POU/Parameters/par_alias.h"
#include "source/DataLayer/AppObjects/POU/Resolve/generated_variables.h"

#include <cstdio>
#include <string>

namespace {

// The scanners' symbols of the value syntax.
namespace value_symbol {
inline constexpr int32_t kInteger = 3;
inline constexpr int32_t kReal = 4;
inline constexpr int32_t kIdentifier = 5;
inline constexpr int32_t kString = 6;
inline constexpr int32_t kDuration = 8;
inline constexpr int32_t kDateAndTime = 9;
inline constexpr int32_t kDot = 14;
inline constexpr int32_t kPlus = 21;
inline constexpr int32_t kMinus = 22;
inline constexpr int32_t kTrue = 37;
inline constexpr int32_t kFalse = 38;
inline constexpr int32_t kOn = 39;
inline constexpr int32_t kOff = 40;
inline constexpr int32_t kVarExternal = 201;
inline constexpr int32_t kLeftBracket = 212;
inline constexpr int32_t kRightBracket = 213;
inline constexpr int32_t kDurationPrefix = 246;    // "T#"
inline constexpr int32_t kDateAndTimePrefix = 247; // "DT#"
inline constexpr int32_t kBoolPrefix = 248;
inline constexpr int32_t kWordPrefix = 249;
inline constexpr int32_t kDWordPrefix = 250;
inline constexpr int32_t kColon = 305;
inline constexpr int32_t kDurationValue = 317;
inline constexpr int32_t kTimeValue = 318;
} // namespace value_symbol

// Scanner error codes of the value syntax.
inline constexpr int32_t kErrValueAfterSign = 502;
inline constexpr int32_t kErrStringAfterValueKeyword = 503;
inline constexpr int32_t kErrValue = 508;
inline constexpr int32_t kErrConnection = 509;
inline constexpr int32_t kErrIdentifier = 510;
inline constexpr int32_t kErrIdentifierAfterDot = 511;
inline constexpr int32_t kErrIdentifierAfterColon = 512;
inline constexpr int32_t kErrIndexSign = 514;
inline constexpr int32_t kErrIndexInteger = 515;
inline constexpr int32_t kErrIndexClose = 516;
inline constexpr int32_t kErrLiteral = 517;
inline constexpr int32_t kErrSign = 521;
inline constexpr int32_t kErrDuration = 527;
inline constexpr int32_t kErrDateAndTime = 528;
inline constexpr int32_t kErrWordInteger = 530;
inline constexpr int32_t kErrBool = 532;
inline constexpr int32_t kErrBoolAfterPrefix = 533;

// A reference path's text is a counted string of at most this many characters.
inline constexpr int kMaxPathText = 140;

bool IsStringValType(uint32_t type) {
    return type == kValString || type == kValDuration || type == kValTime;
}

// The string literal's text without its apostrophes.
std::string StringLiteralText(const std::string& token) {
    if (token.size() >= 2 && token.front() == '\'' && token.back() == '\'')
        return token.substr(1, token.size() - 2);
    return token;
}

void SetString(TaggedValue* value, uint32_t type, const std::string& text) {
    value->ValType = type;
    value->Value.s = __CreateString(0, text.c_str());
}

bool IsBoolSymbol(int32_t symbol) {
    return symbol == value_symbol::kTrue || symbol == value_symbol::kOn || symbol == value_symbol::kFalse ||
           symbol == value_symbol::kOff;
}

void SetBool(TaggedValue* value, int32_t symbol) {
    value->ValType = kValBool;
    value->Value.i = 0;
    value->Value.b = (symbol == value_symbol::kTrue || symbol == value_symbol::kOn) ? 1 : 0;
}

CString RealText(float real) {
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%g", static_cast<double>(real));
    CString text(buffer);
    if (text.Find('.') < 0 && text.Find('e') < 0 && text.Find("inf") < 0 && text.Find("nan") < 0)
        text += ".0";
    return text;
}

CString StringPayloadText(const TaggedValue& value) {
    return value.Value.s != nullptr ? CString(StringTextPtr(value.Value.s), StringLength(value.Value.s))
                                    : CString();
}

CString CanonicalText(const TaggedValue& value) {
    switch (value.ValType) {
    case kValBool:
        return value.Value.b != 0 ? "true" : "false";
    case kValReal:
        return RealText(value.Value.r);
    case kValDuration:
        return "T#" + StringPayloadText(value);
    case kValTime:
        return "DT#" + StringPayloadText(value);
    case kValString:
        return "'" + StringPayloadText(value) + "'";
    case kValWord:
    case kValDWord:
        return CString(std::to_string(value.Value.u));
    default:
        return CString(std::to_string(value.Value.i));
    }
}

bool DurationTextValid(const CString& text) {
    pString s = __CreateString(0, text.GetString());
    Duration duration;
    int32_t status = 0;
    StringToDuration(s, &duration, &status);
    DeleteString(&s);
    return status == kTimeTextDone;
}

bool TimeTextValue(const CString& text, TimeValue* time) {
    pString s = __CreateString(0, text.GetString());
    int32_t status = 0;
    StringToTime(s, time, &status);
    DeleteString(&s);
    return status == kTimeTextDone;
}

// An index part "[", optional sign, integer, "]" appended to the path text.
void ParseIndexPart(ModelScan& scan, std::string& path) {
    path += scan.TokenText();
    scan.Next();
    if (scan.Symbol() == value_symbol::kPlus) {
        scan.Next();
    } else if (scan.Symbol() == value_symbol::kMinus) {
        path += scan.TokenText();
        scan.Next();
    }
    if (scan.Failed())
        return;
    if (scan.Symbol() != value_symbol::kInteger) {
        scan.SyntaxError(kErrIndexInteger);
        return;
    }
    path += scan.TokenText();
    scan.Next();
    if (scan.Symbol() != value_symbol::kRightBracket) {
        scan.SyntaxError(kErrIndexClose);
        return;
    }
    path += scan.TokenText();
    scan.Next();
}

void ParseReference(ModelScan& scan, ParAlias* alias, CString* canonical) {
    if (scan.Symbol() == value_symbol::kVarExternal)
        scan.Next();
    if (scan.Symbol() != value_symbol::kIdentifier) {
        scan.SyntaxError(kErrIdentifier);
        return;
    }
    std::string path = scan.TokenText();
    scan.Next();
    if (scan.Symbol() == value_symbol::kLeftBracket)
        ParseIndexPart(scan, path);
    while (!scan.Failed() && scan.Symbol() == value_symbol::kDot) {
        path += '.';
        scan.Next();
        if (scan.Symbol() != value_symbol::kIdentifier) {
            scan.SyntaxError(kErrIdentifierAfterDot);
            return;
        }
        path += scan.TokenText();
        scan.Next();
        if (scan.Symbol() == value_symbol::kLeftBracket)
            ParseIndexPart(scan, path);
    }
    if (!scan.Failed() && scan.Symbol() == value_symbol::kColon) {
        path += ':';
        scan.Next();
        if (scan.Symbol() != value_symbol::kIdentifier) {
            scan.SyntaxError(kErrIdentifierAfterColon);
            return;
        }
        path += scan.TokenText();
        scan.Next();
    }
    if (scan.Failed())
        return;
    if (path.size() > static_cast<size_t>(kMaxPathText))
        path.resize(static_cast<size_t>(kMaxPathText));
    alias->kind = kParAliasCompilerText;
    alias->value.text = __CreateString(0, path.c_str());
    if (canonical != nullptr)
        *canonical = CString(path);
}

bool IsLiteralStart(int32_t symbol) {
    switch (symbol) {
    case value_symbol::kPlus:
    case value_symbol::kMinus:
    case value_symbol::kInteger:
    case value_symbol::kReal:
    case value_symbol::kString:
    case value_symbol::kDuration:
    case value_symbol::kDateAndTime:
    case value_symbol::kDurationPrefix:
    case value_symbol::kDateAndTimePrefix:
    case value_symbol::kWordPrefix:
    case value_symbol::kDWordPrefix:
    case value_symbol::kBoolPrefix:
        return true;
    default:
        return IsBoolSymbol(symbol);
    }
}

// Integers of the connection value narrowed to the parameter's type code.
void NarrowToType(TaggedValue& value, int32_t target) {
    if (value.ValType == kValDWord && target == kValReal) {
        value.ValType = kValReal;
        value.Value.r = static_cast<float>(value.Value.u);
        return;
    }
    if (value.ValType != kValDInt)
        return;
    const int32_t i = value.Value.i;
    switch (target) {
    case kValBool:
        if (i == 0 || i == 1) {
            value.ValType = kValBool;
            value.Value.i = 0;
            value.Value.b = static_cast<uint8_t>(i);
        }
        break;
    case kValReal:
        value.ValType = kValReal;
        value.Value.r = static_cast<float>(i);
        break;
    case kValWord:
    case kValUInt:
        if (i >= 0 && i < 65536)
            value.ValType = static_cast<uint32_t>(target);
        break;
    case kValDWord:
        value.ValType = kValDWord;
        break;
    case kValInt:
        if (i >= -32768 && i <= 32767)
            value.ValType = kValInt;
        break;
    default:
        break;
    }
}

} // namespace

const TaggedValue& EmptyValueRecord() {
    static const TaggedValue empty{kValUndefined, {}};
    return empty;
}

void FreeValueRecord(TaggedValue& value) {
    if (IsStringValType(value.ValType))
        DeleteString(&value.Value.s);
    value = EmptyValueRecord();
}

void ParseSign(ModelScan& scan, bool* negative) {
    if (scan.Symbol() == value_symbol::kMinus) {
        *negative = true;
        scan.Next();
    } else if (scan.Symbol() == value_symbol::kPlus) {
        scan.Next();
    } else {
        scan.SyntaxError(kErrSign);
    }
}

void ParseValueSigned(ModelScan& scan, TaggedValue* value) {
    bool negative = false;
    if (scan.Symbol() == value_symbol::kPlus || scan.Symbol() == value_symbol::kMinus)
        ParseSign(scan, &negative);
    if (scan.Failed())
        return;
    if (scan.Symbol() == value_symbol::kReal) {
        const double real = scan.TokenReal();
        value->ValType = kValReal;
        value->Value.r = static_cast<float>(negative ? -real : real);
        scan.Next();
    } else if (scan.Symbol() == value_symbol::kInteger) {
        // A double integer where one holds the number; an unsigned number past that range keeps its
        // 32 bits as a double word. A number neither holds is refused, not cut.
        uint32_t magnitude = 0;
        if (!scan.TokenUnsigned(&magnitude) || (negative && magnitude > 0x80000000u)) {
            scan.SyntaxError(kErrValueAfterSign);
            return;
        }
        if (!negative && magnitude > 0x7FFFFFFFu) {
            value->ValType = kValDWord;
            value->Value.u = magnitude;
        } else {
            value->ValType = kValDInt;
            value->Value.u = negative ? 0u - magnitude : magnitude;
        }
        scan.Next();
    } else {
        scan.SyntaxError(kErrValueAfterSign);
    }
}

void ParseValue(ModelScan& scan, TaggedValue* value) {
    const int32_t symbol = scan.Symbol();
    if (symbol == value_symbol::kPlus || symbol == value_symbol::kMinus || symbol == value_symbol::kReal ||
        symbol == value_symbol::kInteger) {
        ParseValueSigned(scan, value);
    } else if (symbol == value_symbol::kString) {
        SetString(value, kValString, StringLiteralText(scan.TokenText()));
        scan.Next();
    } else if (IsBoolSymbol(symbol)) {
        SetBool(value, symbol);
        scan.Next();
    } else if (symbol == value_symbol::kTimeValue || symbol == value_symbol::kDurationValue) {
        scan.Next();
        if (scan.Symbol() != value_symbol::kString) {
            scan.SyntaxError(kErrStringAfterValueKeyword);
            return;
        }
        SetString(value, symbol == value_symbol::kTimeValue ? kValTime : kValDuration,
                  StringLiteralText(scan.TokenText()));
        scan.Next();
    } else {
        scan.SyntaxError(kErrValue);
    }
}

void ParseValueText(const CString& text, TaggedValue* value, bool* empty) {
    *value = EmptyValueRecord();
    if (empty != nullptr)
        *empty = false;
    bool retry = false;
    {
        ModelScan scan(ModelScannerKind::kMain, text);
        const int32_t first = scan.Symbol();
        TaggedValue parsed = EmptyValueRecord();
        ParseValue(scan, &parsed);
        if (!scan.Failed() && scan.AtEnd()) {
            *value = parsed;
            return;
        }
        FreeValueRecord(parsed);
        // The scanners read a duration or a date as one symbol of its own.
        retry = first == value_symbol::kInteger || first == value_symbol::kDuration ||
                first == value_symbol::kDateAndTime || first == value_symbol::kMinus;
    }
    if (!retry)
        return;
    CString trimmed = text;
    trimmed.Trim();
    if (DurationTextValid(trimmed)) {
        SetString(value, kValDuration, trimmed.str());
        return;
    }
    TimeValue time;
    if (TimeTextValue(trimmed, &time)) {
        SetString(value, kValTime, trimmed.str());
        if (empty != nullptr)
            *empty = time == TimeValue{};
    }
}

void ParseLiteralValue(ModelScan& scan, TaggedValue* value, CString* canonical) {
    const int32_t symbol = scan.Symbol();
    switch (symbol) {
    case value_symbol::kPlus:
    case value_symbol::kMinus:
    case value_symbol::kInteger:
    case value_symbol::kReal:
        ParseValueSigned(scan, value);
        break;
    case value_symbol::kString:
        SetString(value, kValString, StringLiteralText(scan.TokenText()));
        scan.Next();
        break;
    case value_symbol::kDurationPrefix:
    case value_symbol::kDuration:
        if (symbol == value_symbol::kDurationPrefix) {
            scan.Next();
            if (scan.Symbol() != value_symbol::kDuration) {
                scan.SyntaxError(kErrDuration);
                return;
            }
        }
        SetString(value, kValDuration, scan.TokenText());
        scan.Next();
        break;
    case value_symbol::kDateAndTimePrefix:
    case value_symbol::kDateAndTime:
        if (symbol == value_symbol::kDateAndTimePrefix) {
            scan.Next();
            if (scan.Symbol() != value_symbol::kDateAndTime) {
                scan.SyntaxError(kErrDateAndTime);
                return;
            }
        }
        SetString(value, kValTime, scan.TokenText());
        scan.Next();
        break;
    case value_symbol::kWordPrefix:
    case value_symbol::kDWordPrefix:
        scan.Next();
        if (scan.Symbol() != value_symbol::kInteger) {
            scan.SyntaxError(kErrWordInteger);
            return;
        }
        {
            uint32_t bits = 0;
            if (!scan.TokenUnsigned(&bits) || (symbol == value_symbol::kWordPrefix && bits > 0xFFFFu)) {
                scan.SyntaxError(kErrWordInteger);
                return;
            }
            value->ValType = symbol == value_symbol::kWordPrefix ? kValWord : kValDWord;
            value->Value.u = bits;
        }
        scan.Next();
        break;
    case value_symbol::kBoolPrefix:
        scan.Next();
        if (!IsBoolSymbol(scan.Symbol())) {
            scan.SyntaxError(kErrBoolAfterPrefix);
            return;
        }
        SetBool(value, scan.Symbol());
        scan.Next();
        break;
    default:
        if (IsBoolSymbol(symbol)) {
            SetBool(value, symbol);
            scan.Next();
        } else {
            scan.SyntaxError(symbol == value_symbol::kIdentifier ? kErrBool : kErrLiteral);
            return;
        }
        break;
    }
    if (canonical != nullptr && !scan.Failed())
        *canonical = CanonicalText(*value);
}

void ParseConnectionSyntax(ModelScan& scan, ParAlias* alias, CString* canonical) {
    const int32_t symbol = scan.Symbol();
    if (symbol == value_symbol::kIdentifier || symbol == value_symbol::kVarExternal) {
        ParseReference(scan, alias, canonical);
    } else if (IsLiteralStart(symbol)) {
        TaggedValue value = EmptyValueRecord();
        ParseLiteralValue(scan, &value, canonical);
        if (scan.Failed()) {
            FreeValueRecord(value);
            return;
        }
        alias->kind = kParAliasTagged;
        alias->value.tagged = new TaggedValue(value);
    } else {
        scan.SyntaxError(kErrConnection);
    }
}

bool ParseConnectionValue(const CString& text, ParAlias* alias, int32_t targetType) {
    ModelScan scan(ModelScannerKind::kMain, text);
    ParseConnectionSyntax(scan, alias, nullptr);
    if (scan.Failed() || !scan.AtEnd())
        return false;
    if (alias->kind == kParAliasTagged && alias->value.tagged != nullptr)
        NarrowToType(*alias->value.tagged, targetType);
    return true;
}

bool ParseConstantValueEx(ObjType* pou, const CString& text, TaggedValue* value, bool allowReferences) {
    *value = EmptyValueRecord();
    if (allowReferences) {
        std::string path;
        bool wholeName = false;
        {
            ModelScan scan(ModelScannerKind::kMain, text);
            if (scan.Symbol() == value_symbol::kIdentifier) {
                path = scan.TokenText();
                scan.Next();
                while (scan.Symbol() == value_symbol::kDot) {
                    scan.Next();
                    if (scan.Symbol() != value_symbol::kIdentifier)
                        break;
                    path += "." + scan.TokenText();
                    scan.Next();
                }
                wholeName = scan.AtEnd();
            }
        }
        if (wholeName && pou != nullptr) {
            if (ProjGenVar* variable = GetProjectConstantVariable(pou, path.c_str())) {
                *value = variable->GetConstantValue();
                if (IsStringValType(value->ValType) && value->Value.s != nullptr)
                    value->Value.s = DuplicateString(0, value->Value.s);
                return true;
            }
        }
    }
    ModelScan scan(ModelScannerKind::kMain, text);
    TaggedValue parsed = EmptyValueRecord();
    ParseLiteralValue(scan, &parsed, nullptr);
    if (scan.Failed() || !scan.AtEnd()) {
        FreeValueRecord(parsed);
        return false;
    }
    TimeValue time;
    if ((parsed.ValType == kValDuration && !DurationTextValid(StringPayloadText(parsed))) ||
        (parsed.ValType == kValTime && !TimeTextValue(StringPayloadText(parsed), &time))) {
        FreeValueRecord(parsed);
        return false;
    }
    *value = parsed;
    return true;
}

bool ParseConstantValue(const CString& text, TaggedValue* value) {
    return ParseConstantValueEx(nullptr, text, value, false);
}

bool AddParAliasFromText(MemberBuilder& record, const CString& name, const CString& value) {
    if (record.CurrentCMInstance() == nullptr)
        return false;
    char ident[kIdentLength];
    CStringToIdent(name, ident);
    void** list = record.ConnectionsSlot();
    for (void* e = First(*list); e != nullptr; e = SuccElem(e))
        if (ParAliasNameEqual(static_cast<ParAlias*>(e)->name, ident))
            return false;
    CString trimmed = value;
    trimmed.Trim();
    if (trimmed.IsEmpty())
        return true;
    ParAlias* alias = NewParAlias(ident);
    bool ok = false;
    {
        ModelScan scan(ModelScannerKind::kMain, trimmed);
        ParseConnectionSyntax(scan, alias, nullptr);
        ok = !scan.Failed() && scan.AtEnd();
    }
    if (!ok) {
        DeleteParAlias(alias);
        return false;
    }
    AppendToList(list, alias);
    return true;
}

void InstallReadParAliases(MemberBuilder& record) {
    CMInst* instance = record.CurrentCMInstance();
    void** list = record.ConnectionsSlot();
    void* connections = *list;
    *list = nullptr;
    if (instance != nullptr)
        ReplaceParAliasList(instance, connections);
    else
        DeleteParAliasList(&connections);
    record.SetCurrentCMInstance(nullptr);
}
