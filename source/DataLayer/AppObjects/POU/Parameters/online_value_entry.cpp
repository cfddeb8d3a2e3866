#include "source/DataLayer/AppObjects/POU/Parameters/online_value_entry.h"

#include "runtime/base/clock_values.h"
#include "platform/os/hook_ledger.h"
#include "runtime/base/pstring.h"
#include "runtime/base/session_log.h"
#include "runtime/base/string_convert.h"
#include "runtime/base/time_text.h"
#include "source/DataLayer/AppObjects/POU/Base/pou_model_module.h"
#include "source/DataLayer/AppObjects/POU/Instances/obj_inst.h"
#include "source/DataLayer/AppObjects/POU/Parameters/value_texts.h"

namespace {

IOnlineValueEntry* gOnlineValueEntry = nullptr;

inline constexpr int32_t kTimeTextMaximum = 140;

CString EntryTextOf(const CountedString* s) {
    return s != nullptr ? CString(StringTextPtr(s), StringLength(s)) : CString();
}

// A text converted by a time-text conversion into a fresh string; false (logged) when it failed.
template <class Convert> bool ConvertEntryText(Convert convert, CString& out, const char* what) {
    pString s = __NewString(0, kTimeTextMaximum);
    int32_t status = 0;
    convert(s, &status);
    const bool ok = status == kTimeTextDone;
    if (ok)
        out = EntryTextOf(s);
    else
        mPrint(-1, "ERROR in SetVariableValueDialog - %s", what);
    DeleteString(&s);
    return ok;
}

bool NumericRange(int32_t code, double* minimum, double* maximum) {
    switch (code) {
    case kValWord:
    case kValUInt:
        *minimum = 0;
        *maximum = 65535;
        return true;
    case kValDWord:
        *minimum = 0;
        *maximum = 2147483647.0;
        return true;
    case kValInt:
        *minimum = -32768;
        *maximum = 32767;
        return true;
    case kValDInt:
        *minimum = -2147483648.0;
        *maximum = 2147483647.0;
        return true;
    case kValReal:
        *minimum = -1e38;
        *maximum = 1e38;
        return true;
    default:
        return false;
    }
}

double NumberOf(const TaggedValue& value) {
    switch (value.ValType) {
    case kValReal:
        return value.Value.r;
    case kValWord:
    case kValDWord:
    case kValUInt:
        return value.Value.u;
    default:
        return value.Value.i;
    }
}

void SetEntryNumber(TaggedValue& value, int32_t code, double number) {
    value.ValType = static_cast<uint32_t>(code);
    if (code == kValReal)
        value.Value.r = static_cast<float>(number);
    else if (code == kValWord || code == kValDWord || code == kValUInt)
        value.Value.u = static_cast<uint32_t>(number);
    else
        value.Value.i = static_cast<int32_t>(number);
}

void SetEntryText(TaggedValue& value, int32_t code, const CString& text) {
    FreeValueRecord(value);
    value.ValType = static_cast<uint32_t>(code);
    value.Value.s = __CreateString(0, text.GetString());
}

// The current value into the dialog; false when it cannot be shown.
bool PrepareDialog(ValueDialogRequest& request, const TaggedValue& current, const ObjInst* variable) {
    const int32_t code = request.typeCode;
    if (NumericRange(code, &request.minimum, &request.maximum)) {
        request.numeric = true;
        request.number = NumberOf(current);
        return true;
    }
    const CString text =
        current.Value.s != nullptr && (current.ValType == kValString || current.ValType == kValDuration ||
                                       current.ValType == kValTime)
            ? EntryTextOf(current.Value.s)
            : CString();
    if (code == kValString) {
        request.maxLength = variable->GetStringLength();
        request.text = text;
        if (text.GetLength() > request.maxLength) {
            request.text = text.Left(request.maxLength);
            if (gOnlineValueEntry != nullptr)
                gOnlineValueEntry->ShowOkBox(request.text);
        }
        return true;
    }
    if (code == kValDuration) {
        request.format = TimePresFormat();
        pString in = __CreateString(0, text.GetString());
        pString format = __CreateString(0, request.format.GetString());
        Duration duration;
        int32_t status = 0;
        StringToDuration(in, &duration, &status);
        const bool ok =
            status == kTimeTextDone &&
            ConvertEntryText([&](pString s, int32_t* st) { DurationToStringFmt(duration, format, s, st); },
                             request.text, "DurationToString");
        if (status != kTimeTextDone)
            mPrint(-1, "ERROR in SetVariableValueDialog - DurationToString");
        DeleteString(&in);
        DeleteString(&format);
        return ok;
    }
    if (code == kValTime) {
        request.format = DateAndTimeFormat();
        pString in = __CreateString(0, text.GetString());
        pString format = __CreateString(0, request.format.GetString());
        TimeValue time;
        int32_t status = 0;
        StringToTime(in, &time, &status);
        const bool ok =
            status == kTimeTextDone &&
            ConvertEntryText([&](pString s, int32_t* st) { TimeToStringFmt(time, format, s, st); },
                             request.text, "TimeToString");
        if (status != kTimeTextDone)
            mPrint(-1, "ERROR in SetVariableValueDialog - TimeToString");
        DeleteString(&in);
        DeleteString(&format);
        return ok;
    }
    return false;
}

// The dialog's answer as the value to write; false (logged) when it does not convert.
bool TakeAnswer(const ValueDialogRequest& request, TaggedValue& value) {
    const int32_t code = request.typeCode;
    if (request.numeric) {
        if (request.number < request.minimum || request.number > request.maximum)
            return false;
        SetEntryNumber(value, code, request.number);
        return true;
    }
    if (code == kValString) {
        SetEntryText(value, code, request.text.Left(request.maxLength));
        return true;
    }
    pString in = __CreateString(0, request.text.GetString());
    CString canonical;
    bool ok = false;
    if (code == kValDuration) {
        Duration duration;
        int32_t status = 0;
        StringToDuration(in, &duration, &status);
        ok = status == kTimeTextDone;
        if (!ok)
            mPrint(-1, "ERROR in SetVariableValueDialog - StringToDuration");
        else
            ok = ConvertEntryText([&](pString s, int32_t* st) { DurationToString(duration, s, st); },
                                  canonical, "DurationToString");
    } else {
        pString format = __CreateString(0, request.format.GetString());
        TimeValue time;
        int32_t status = 0;
        StringToTimeFmt(in, format, &time, &status);
        ok = status == kTimeTextDone;
        if (!ok)
            mPrint(-1, "ERROR in SetVariableValueDialog - StringToTime");
        else
            ok = ConvertEntryText([&](pString s, int32_t* st) { TimeToString(time, s, st); }, canonical,
                                  "TimeToString");
        DeleteString(&format);
    }
    DeleteString(&in);
    if (ok)
        SetEntryText(value, code, canonical);
    return ok;
}

} // namespace

void SetOnlineValueEntry(IOnlineValueEntry* entry) {
    NoteHookSlot("SetOnlineValueEntry", entry != nullptr);
    gOnlineValueEntry = entry;
}

void EnterVariableValue(void* handle, ObjInst* variable, int32_t typeCode) {
    if (gOnlineValueEntry == nullptr || variable == nullptr || typeCode < static_cast<int32_t>(kValWord) ||
        typeCode > static_cast<int32_t>(kValTime))
        return;
    TaggedValue value = EmptyValueRecord();
    if (!gOnlineValueEntry->ReadValue(handle, variable, value))
        return;
    ValueDialogRequest request;
    request.typeCode = typeCode;
    if (PrepareDialog(request, value, variable) && gOnlineValueEntry->RunValueDialog(request) &&
        TakeAnswer(request, value))
        gOnlineValueEntry->WriteValue(handle, variable, value);
    FreeValueRecord(value);
}
