#include "runtime/system/logs/system_variables.h"

#include "runtime/base/codepage.h"
#include "runtime/base/error_handler.h"
#include "platform/os/hook_ledger.h"
#include "runtime/base/list.h"
#include "runtime/base/session_log.h"
#include "runtime/base/string_edit.h"
#include "runtime/system/files/named_file.h"
#include "runtime/system/logs/event_log.h"
#include "runtime/system/logs/system_log.h"
#include "runtime/system/logs/sysvar_facades.h"
#include "runtime/system/logs/sysvar_setup_file.h"
#include "runtime/system/scheduler/scheduler.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The owner of the variable list (heap element vSystemVariableProxy).
class SystemVariableProxy : public HeapObj {
public:
    SystemVariableProxy() {
        SetElemType(this, vSystemVariableProxy);
        __NewList(0, &list);
    }
    ~SystemVariableProxy() override = default;
    void* list = nullptr;
};

struct SysVarModule {
    SystemVariableProxy* proxy = nullptr;
    int32_t longestName = 0;
    bool reading = false;
    bool changed = false;
    bool savingEnabled = false;
    bool setupWritable = true;
    int32_t* serviceCode = nullptr;
    void (*auditHook)(const char*, const char*, const char*) = nullptr;
};

SysVarModule& M() {
    static SysVarModule* module = new SysVarModule;
    return *module;
}

void* VarList() {
    SysVarModule& m = M();
    if (m.proxy == nullptr) {
        ElementSizeTable[vSystemVariable] = sizeof(SystemVariable);
        m.proxy = new SystemVariableProxy;
    }
    return m.proxy->list;
}

// The key of a name: up to the first character of signed value 32 or less, at most 32, trimmed.
bool FormKey(const char* name, char* key) {
    if (name == nullptr) {
        return false;
    }
    int32_t n = 0;
    while (n<kSysVarNameLength&& static_cast<signed char>(name[n])> 32) {
        key[n] = name[n];
        ++n;
    }
    key[n] = '\0';
    return n > 0;
}

bool KeyEquals(const CountedString* name, const char* key) {
    const char* text = StringTextPtr(name);
    const int32_t length = StringLength(name);
    int32_t i = 0;
    for (; i < length && key[i] != '\0'; ++i) {
        if (ToUpperChar(static_cast<uint8_t>(text[i])) != ToUpperChar(static_cast<uint8_t>(key[i]))) {
            return false;
        }
    }
    return i == length && key[i] == '\0';
}

SystemVariable* FindByKey(const char* key) {
    for (void* it = First(VarList()); it != nullptr; it = SuccElem(it)) {
        SchedulingPoint();
        SystemVariable* var = static_cast<SystemVariable*>(it);
        if (KeyEquals(var->name, key)) {
            return var;
        }
    }
    return nullptr;
}

SystemVariable* FindByName(const char* name) {
    char key[kSysVarNameLength + 1];
    return FormKey(name, key) ? FindByKey(key) : nullptr;
}

bool IsVarHandle(const SystemVariable* var) {
    return var != nullptr && ElemType(var) == vSystemVariable;
}

void SetStatus(int32_t* status, int32_t value) {
    if (status != nullptr) {
        *status = value;
    }
}

uint8_t& BoolValue(SystemVariable* var) {
    return *static_cast<uint8_t*>(var->value);
}
int32_t& IntValue(SystemVariable* var) {
    return *static_cast<int32_t*>(var->value);
}
float& RealValue(SystemVariable* var) {
    return *static_cast<float*>(var->value);
}
pString StringValue(SystemVariable* var) {
    return static_cast<pString>(var->value);
}

std::string IntText(int32_t value) {
    return std::to_string(value);
}

std::string RealText(float value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(value));
    return buffer;
}

// The setup file's and the dialog's text of a real: 4 decimals, exponent form for large magnitudes.
std::string RealFileText(float value) {
    if (std::fabs(value) < 99999.99f) {
        return RealText(value, 4);
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.4E", static_cast<double>(value));
    return buffer;
}

std::string ValueText(SystemVariable* var) {
    switch (var->type) {
    case kSysVarBool:
        return BoolValue(var) != 0 ? "true" : "false";
    case kSysVarInt:
        return IntText(IntValue(var));
    case kSysVarReal:
        return RealFileText(RealValue(var));
    default:
        return StringTextPtr(StringValue(var));
    }
}

bool StringEqualsNoCase(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        if (ToUpperChar(static_cast<uint8_t>(*a)) != ToUpperChar(static_cast<uint8_t>(*b))) {
            return false;
        }
    }
    return *a == *b;
}

void StoreText(pString target, const char* text) {
    ClearString(target);
    AddTextToStr(target, text);
}

void LogChange(SystemVariable* var, bool manual) {
    LogSystemVariableChange(manual, StringTextPtr(var->name), ValueText(var).c_str());
}

void ClampInt(SystemVariable* var) {
    int32_t& value = IntValue(var);
    const int32_t clamped = value < var->minimum.i   ? var->minimum.i
                            : value > var->maximum.i ? var->maximum.i
                                                     : value;
    if (clamped != value) {
        mPrint(1, "System variable %s: value %d outside %d..%d, %d is used", StringTextPtr(var->name), value,
               var->minimum.i, var->maximum.i, clamped);
        value = clamped;
    }
}

void ClampReal(SystemVariable* var) {
    float& value = RealValue(var);
    const float clamped = value < var->minimum.r   ? var->minimum.r
                          : value > var->maximum.r ? var->maximum.r
                                                   : value;
    if (clamped != value) {
        mPrint(1, "System variable %s: value %g outside %g..%g, %g is used", StringTextPtr(var->name),
               static_cast<double>(value), static_cast<double>(var->minimum.r),
               static_cast<double>(var->maximum.r), static_cast<double>(clamped));
        value = clamped;
    }
}

// Creates a new record with the live value at the default.
SystemVariable* NewVariable(const char* key, int32_t type, const SysVarScalar& deflt,
                            const SysVarScalar& minimum, const SysVarScalar& maximum, bool hasRange,
                            bool plugIn) {
    SysVarModule& m = M();
    SystemVariable* var = nullptr;
    NewElemOfType(0, &var, vSystemVariable);
    *var = SystemVariable{};
    var->name = __CreateString(0, key);
    var->type = type;
    var->known = m.reading ? 0 : 1;
    var->plugIn = plugIn ? 1 : 0;
    var->hasRange = hasRange ? 1 : 0;
    var->minimum = minimum;
    var->maximum = maximum;
    switch (type) {
    case kSysVarBool:
        var->value = NewElem(0, 1, 0, vBoolean);
        var->deflt.b = deflt.b;
        BoolValue(var) = deflt.b;
        break;
    case kSysVarInt:
        var->value = NewElem(0, 4, 0, vInteger);
        var->deflt.i = deflt.i;
        IntValue(var) = deflt.i;
        break;
    case kSysVarReal:
        var->value = NewElem(0, 4, 0, vReal);
        var->deflt.r = deflt.r;
        RealValue(var) = deflt.r;
        break;
    default: {
        var->value = __NewString(0, kSysVarStringLength);
        var->deflt.s = __NewString(0, kSysVarStringLength);
        CopyString(deflt.s, StringValue(var));
        CopyString(deflt.s, var->deflt.s);
        break;
    }
    }
    Into(var, VarList());
    return var;
}

// Define of every type: the record (or null) whose value pointer the caller gets.
SystemVariable* Define(const char* name, int32_t type, const SysVarScalar& deflt, const SysVarScalar& minimum,
                       const SysVarScalar& maximum, bool rangeGiven, bool plugIn) {
    SysVarModule& m = M();
    char key[kSysVarNameLength + 1];
    if (!FormKey(name, key)) {
        return nullptr;
    }
    const int32_t length = static_cast<int32_t>(std::strlen(key));
    if (length > m.longestName) {
        m.longestName = length;
    }
    SystemVariable* var = FindByKey(key);
    if (var == nullptr) {
        return NewVariable(key, type, deflt, minimum, maximum, rangeGiven, plugIn);
    }
    if (!m.reading) {
        var->known = 1;
    }
    var->plugIn = plugIn ? 1 : 0;
    if (var->type != type) {
        return nullptr;
    }
    switch (type) {
    case kSysVarBool:
        var->deflt.b = deflt.b;
        break;
    case kSysVarInt:
        var->deflt.i = deflt.i;
        if (rangeGiven) {
            var->hasRange = 1;
            var->minimum.i = minimum.i;
            var->maximum.i = maximum.i;
            ClampInt(var);
        }
        break;
    case kSysVarReal:
        var->deflt.r = deflt.r;
        if (rangeGiven) {
            var->hasRange = 1;
            var->minimum.r = minimum.r;
            var->maximum.r = maximum.r;
            ClampReal(var);
        }
        break;
    default:
        CopyString(deflt.s, var->deflt.s);
        break;
    }
    return var;
}

// Looks a variable up for a get or set: status -28 or -5 and null when it does not fit.
SystemVariable* Lookup(SystemVariable* var, int32_t type, int32_t* status) {
    if (var == nullptr) {
        SetStatus(status, kSysVarNotFound);
        return nullptr;
    }
    if (var->type != type) {
        SetStatus(status, kSysVarWrongType);
        return nullptr;
    }
    SetStatus(status, kSysVarOk);
    return var;
}

void SetBool(SystemVariable* var, bool value, int32_t* status, bool manual) {
    if ((var = Lookup(var, kSysVarBool, status)) == nullptr) {
        return;
    }
    const uint8_t v = value ? 1 : 0;
    const bool differs = BoolValue(var) != v;
    BoolValue(var) = v;
    if (differs) {
        LogChange(var, manual);
    }
}

void SetInt(SystemVariable* var, int32_t value, int32_t* status, bool manual) {
    if ((var = Lookup(var, kSysVarInt, status)) == nullptr) {
        return;
    }
    if (var->hasRange != 0 && (value < var->minimum.i || value > var->maximum.i)) {
        SetStatus(status, kSysVarOutOfRange);
        return;
    }
    const bool differs = IntValue(var) != value;
    IntValue(var) = value;
    if (differs) {
        LogChange(var, manual);
    }
}

void SetReal(SystemVariable* var, float value, int32_t* status, bool manual) {
    if ((var = Lookup(var, kSysVarReal, status)) == nullptr) {
        return;
    }
    if (var->hasRange != 0 && (value < var->minimum.r || value > var->maximum.r)) {
        SetStatus(status, kSysVarOutOfRange);
        return;
    }
    const bool differs = std::fabs(RealValue(var) - value) > 1e-20f;
    RealValue(var) = value;
    if (differs) {
        LogChange(var, manual);
    }
}

void SetText(SystemVariable* var, const char* text, int32_t* status, bool manual) {
    if ((var = Lookup(var, kSysVarString, status)) == nullptr) {
        return;
    }
    if (text == nullptr) {
        text = "";
    }
    pString value = StringValue(var);
    if (static_cast<int32_t>(std::strlen(text)) > kSysVarStringLength) {
        ClearString(value);
        SetStatus(status, kSysVarTooLong);
        return;
    }
    const bool differs = !StringEqualsNoCase(StringTextPtr(value), text);
    StoreText(value, text);
    if (differs) {
        LogChange(var, manual);
    }
}

// Reads a whole decimal integer of 32 bits; false for anything else.
bool ScanInt(const char* text, int32_t* value) {
    while (*text == ' ') {
        ++text;
    }
    if (*text == '\0') {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text, &end, 10);
    while (*end == ' ') {
        ++end;
    }
    if (*end != '\0' || errno != 0 || v < INT32_MIN || v > INT32_MAX) {
        return false;
    }
    *value = static_cast<int32_t>(v);
    return true;
}

bool ScanReal(const char* text, float* value) {
    while (*text == ' ') {
        ++text;
    }
    if (*text == '\0') {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    while (*end == ' ') {
        ++end;
    }
    if (*end != '\0' || errno != 0 || !std::isfinite(v) || std::fabs(v) > 3.4e38) {
        return false;
    }
    *value = static_cast<float>(v);
    return true;
}

void RangeTexts(SystemVariable* var, CString& minimum, CString& maximum) {
    minimum.Empty();
    maximum.Empty();
    if (var->type == kSysVarInt && var->hasRange != 0) {
        minimum = IntText(var->minimum.i);
        maximum = IntText(var->maximum.i);
    } else if (var->type == kSysVarReal && var->hasRange != 0) {
        minimum = RealText(var->minimum.r, 3);
        maximum = RealText(var->maximum.r, 3);
    }
}

// The dialog form of the current and default values (empty text in ValidateSysVarText).
void CurrentAndDefaultTexts(SystemVariable* var, CString& value, CString& deflt) {
    switch (var->type) {
    case kSysVarBool:
        value = BoolValue(var) != 0 ? "true" : "false";
        deflt = var->deflt.b != 0 ? "true" : "false";
        break;
    case kSysVarInt:
        value = IntText(IntValue(var));
        deflt = IntText(var->deflt.i);
        break;
    case kSysVarReal:
        value = RealText(RealValue(var), 4);
        deflt = RealText(var->deflt.r, 4);
        break;
    default:
        value = std::string("\"") + StringTextPtr(StringValue(var)) + "\"";
        deflt = std::string("\"") + StringTextPtr(var->deflt.s) + "\"";
        break;
    }
}

// Checks a user's text; 0 valid (with the parsed value), 2 unreadable, 3 out of range.
int32_t CheckText(SystemVariable* var, const char* text, SysVarScalar* parsed, std::string* stringValue) {
    switch (var->type) {
    case kSysVarBool:
        if (StringEqualsNoCase(text, "true")) {
            parsed->b = 1;
        } else if (StringEqualsNoCase(text, "false")) {
            parsed->b = 0;
        } else {
            return 2;
        }
        return 0;
    case kSysVarInt:
        if (!ScanInt(text, &parsed->i)) {
            return 2;
        }
        return var->hasRange != 0 && (parsed->i < var->minimum.i || parsed->i > var->maximum.i) ? 3 : 0;
    case kSysVarReal:
        if (!ScanReal(text, &parsed->r)) {
            return 2;
        }
        return var->hasRange != 0 && (parsed->r < var->minimum.r || parsed->r > var->maximum.r) ? 3 : 0;
    default: {
        std::string s = text;
        if (s.size() >= 2 && s.front() == '"' && s.back() == '"') {
            s = s.substr(1, s.size() - 2);
        }
        *stringValue = s;
        return 0;
    }
    }
}

const char* const kUserEditable[] = {"CpuTimeQuota",
                                     "MinimumDiscSpace",
                                     "WriteNetworkWarnings",
                                     "MMSProcessNumber",
                                     "WriteMMSCalls",
                                     "WriteMMSWarnings",
                                     "EnableStringTransfer",
                                     "LibraryFilePath",
                                     "PromptSaveEditorChanges",
                                     "DisableDownload",
                                     "FDMaxPages",
                                     "FDMaxObjectsPerPage",
                                     "FDMaxConnectionsPerPage",
                                     "FDMaxNumberUndoRedo",
                                     "PromptCommentOnSave",
                                     "RemoteWriteProtected",
                                     "FiletransClientInTestMode",
                                     "MMSVarClientInTestMode",
                                     "EnableColdRetain",
                                     "SaveColdRetainOnOfflineTransfer",
                                     "PromptBeforeSaveOnOfflineTrans",
                                     "TREVOMasterInTestMode",
                                     "ShowWarningOnInstanceEdit",
                                     "OpenCommClientInTestMode",
                                     "SuppressOnlineSelectionDialog",
                                     "HistoryDrawPeriod",
                                     "InteractionWindowScaleFactor",
                                     "UserInteractTimeout",
                                     "MaxNoOfLoopsShown",
                                     "ReauthenticateDL"};

void AppendDialogRow(SystemVariable* var, CStringArray& names, CStringArray& values, CStringArray& minima,
                     CStringArray& maxima, CStringArray& defaults) {
    CString value, minimum, maximum, deflt;
    GetSysVarTexts(StringTextPtr(var->name), value, minimum, maximum, deflt);
    names.push_back(CString(StringTextPtr(var->name)));
    values.push_back(value);
    minima.push_back(minimum);
    maxima.push_back(maximum);
    defaults.push_back(deflt);
}

bool DiffersFromDefault(SystemVariable* var) {
    switch (var->type) {
    case kSysVarBool:
        return BoolValue(var) != var->deflt.b;
    case kSysVarInt:
        return IntValue(var) != var->deflt.i;
    case kSysVarReal:
        return std::fabs(RealValue(var) - var->deflt.r) * 10000.0f >= 0.0001f;
    default:
        return std::strcmp(StringTextPtr(StringValue(var)), StringTextPtr(var->deflt.s)) != 0;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Define

// Hands the new variable's value cell and handle to the caller's optional out-arguments.
template <class T> T* Publish(SystemVariable* var, T* result, T** value, SystemVariable** handle) {
    if (value != nullptr)
        *value = result;
    if (handle != nullptr && var != nullptr)
        *handle = var;
    return result;
}

uint8_t* DefineSysVarBool(const char* name, bool deflt, uint8_t** value, bool plugIn,
                          SystemVariable** handle) {
    SysVarScalar d{}, none{};
    d.b = deflt ? 1 : 0;
    SystemVariable* var = Define(name, kSysVarBool, d, none, none, false, plugIn);
    return Publish<uint8_t>(var, var != nullptr ? &BoolValue(var) : nullptr, value, handle);
}

int32_t* DefineSysVarInt(const char* name, int32_t deflt, int32_t minimum, int32_t maximum, int32_t** value,
                         bool plugIn, SystemVariable** handle) {
    SysVarScalar d{}, lo{}, hi{};
    d.i = deflt;
    lo.i = minimum;
    hi.i = maximum;
    SystemVariable* var = Define(name, kSysVarInt, d, lo, hi, maximum > minimum, plugIn);
    return Publish<int32_t>(var, var != nullptr ? &IntValue(var) : nullptr, value, handle);
}

float* DefineSysVarReal(const char* name, float deflt, float minimum, float maximum, float** value,
                        bool plugIn, SystemVariable** handle) {
    SysVarScalar d{}, lo{}, hi{};
    d.r = deflt;
    lo.r = minimum;
    hi.r = maximum;
    SystemVariable* var = Define(name, kSysVarReal, d, lo, hi, maximum > minimum, plugIn);
    return Publish<float>(var, var != nullptr ? &RealValue(var) : nullptr, value, handle);
}

pString DefineSysVarString(const char* name, const CountedString* deflt, pString* value, bool plugIn,
                           SystemVariable** handle) {
    SysVarScalar d{}, none{};
    pStringHolder empty(0);
    d.s = const_cast<pString>(deflt != nullptr ? deflt : empty.Get());
    SystemVariable* var = Define(name, kSysVarString, d, none, none, false, plugIn);
    return Publish<CountedString>(var, var != nullptr ? StringValue(var) : nullptr, value, handle);
}

// ---------------------------------------------------------------------------------------------------
// Get and set

SystemVariable* FindSysVar(const char* name) {
    return FindByName(name);
}

bool GetSysVarBool(const char* name, int32_t* status) {
    return GetSysVarBoolByHandle(FindByName(name), status);
}
int32_t GetSysVarInt(const char* name, int32_t* status) {
    return GetSysVarIntByHandle(FindByName(name), status);
}
float GetSysVarReal(const char* name, int32_t* status) {
    return GetSysVarRealByHandle(FindByName(name), status);
}
pString GetSysVarString(const char* name, int32_t* status) {
    return GetSysVarStringByHandle(FindByName(name), status);
}

bool GetSysVarBoolByHandle(SystemVariable* var, int32_t* status) {
    var = Lookup(var, kSysVarBool, status);
    return var != nullptr && BoolValue(var) != 0;
}
int32_t GetSysVarIntByHandle(SystemVariable* var, int32_t* status) {
    var = Lookup(var, kSysVarInt, status);
    return var != nullptr ? IntValue(var) : 0;
}
float GetSysVarRealByHandle(SystemVariable* var, int32_t* status) {
    var = Lookup(var, kSysVarReal, status);
    return var != nullptr ? RealValue(var) : 0.0f;
}
pString GetSysVarStringByHandle(SystemVariable* var, int32_t* status) {
    var = Lookup(var, kSysVarString, status);
    return var != nullptr ? StringValue(var) : nullptr;
}

void SetSysVarBool(const char* name, bool value, int32_t* status) {
    SetBool(FindByName(name), value, status, false);
}
void SetSysVarValue(const char* name, int32_t value, int32_t* status) {
    SetInt(FindByName(name), value, status, false);
}
void SetSysVarReal(const char* name, float value, int32_t* status) {
    SetReal(FindByName(name), value, status, false);
}
void SetSysVarString(const char* name, const char* text, int32_t* status) {
    SetText(FindByName(name), text, status, false);
}

void SetSysVarBoolByHandle(SystemVariable* var, bool value, int32_t* status) {
    if (!IsVarHandle(var)) {
        SetStatus(status, kSysVarBadHandle);
        return;
    }
    SetBool(var, value, status, false);
}
void SetSysVarIntByHandle(SystemVariable* var, int32_t value, int32_t* status) {
    if (!IsVarHandle(var)) {
        SetStatus(status, kSysVarBadHandle);
        return;
    }
    SetInt(var, value, status, false);
}
void SetSysVarRealByHandle(SystemVariable* var, float value, int32_t* status) {
    if (!IsVarHandle(var)) {
        SetStatus(status, kSysVarBadHandle);
        return;
    }
    SetReal(var, value, status, false);
}
void SetSysVarStringByHandle(SystemVariable* var, const char* text, int32_t* status) {
    if (!IsVarHandle(var)) {
        SetStatus(status, kSysVarBadHandle);
        return;
    }
    SetText(var, text, status, false);
}

int32_t GetSysVarType(const char* name) {
    const SystemVariable* var = FindByName(name);
    return var != nullptr ? var->type : kSysVarNone;
}

bool GetKnownSysVarType(const char* name, int32_t* type) {
    const SystemVariable* var = FindByName(name);
    if (var == nullptr || var->known == 0) {
        return false;
    }
    *type = var->type;
    return true;
}

bool SysVarExists(const char* name) {
    return FindByName(name) != nullptr;
}

// ---------------------------------------------------------------------------------------------------
// The dialog

void GetSysVarTexts(const char* name, CString& value, CString& minimum, CString& maximum, CString& deflt) {
    value.Empty();
    minimum.Empty();
    maximum.Empty();
    deflt.Empty();
    SystemVariable* var = FindByName(name);
    if (var == nullptr) {
        return;
    }
    switch (var->type) {
    case kSysVarBool:
        value = BoolValue(var) != 0 ? "true" : "false";
        deflt = var->deflt.b != 0 ? "true" : "false";
        break;
    case kSysVarInt:
        value = IntText(IntValue(var));
        deflt = IntText(var->deflt.i);
        break;
    case kSysVarReal:
        value = RealText(RealValue(var), 3);
        deflt = RealText(var->deflt.r, 3);
        break;
    default:
        value = StringTextPtr(StringValue(var));
        deflt = StringTextPtr(var->deflt.s);
        break;
    }
    RangeTexts(var, minimum, maximum);
}

void ValidateSysVarText(const char* name, CString& text, CString& defaultText, int32_t* result,
                        CString& minimum, CString& maximum) {
    minimum.Empty();
    maximum.Empty();
    SystemVariable* var = FindByName(name);
    if (var == nullptr || var->known == 0) {
        *result = 1;
        return;
    }
    RangeTexts(var, minimum, maximum);
    if (text.IsEmpty()) {
        CurrentAndDefaultTexts(var, text, defaultText);
        *result = 0;
        return;
    }
    SysVarScalar parsed{};
    std::string stringValue;
    *result = CheckText(var, text.GetString(), &parsed, &stringValue);
}

void SetSysVarFromText(const char* name, CString& text, bool* changed, int32_t* result) {
    SysVarModule& m = M();
    *changed = false;
    *result = 0;
    SystemVariable* var = FindByName(name);
    if (var == nullptr || var->known == 0) {
        *result = 1;
        return;
    }
    if (m.auditHook != nullptr) {
        m.auditHook(StringTextPtr(var->name), ValueText(var).c_str(), text.GetString());
    }
    if (text.IsEmpty()) {
        CString deflt;
        CurrentAndDefaultTexts(var, text, deflt);
        return;
    }
    SysVarScalar parsed{};
    std::string stringValue;
    *result = CheckText(var, text.GetString(), &parsed, &stringValue);
    if (*result != 0) {
        return;
    }
    int32_t status = kSysVarOk;
    switch (var->type) {
    case kSysVarBool:
        SetBool(var, parsed.b != 0, &status, true);
        break;
    case kSysVarInt:
        SetInt(var, parsed.i, &status, true);
        break;
    case kSysVarReal:
        SetReal(var, parsed.r, &status, true);
        break;
    default:
        SetText(var, stringValue.c_str(), &status, true);
        break;
    }
    m.changed = true;
    *changed = true;
}

bool FillSysVarArrays(CStringArray& names, CStringArray& values, CStringArray& minima, CStringArray& maxima,
                      CStringArray& defaults) {
    bool all = true;
    for (const char* name : kUserEditable) {
        SystemVariable* var = FindByName(name);
        if (var == nullptr) {
            all = false;
            continue;
        }
        AppendDialogRow(var, names, values, minima, maxima, defaults);
    }
    return all;
}

bool FillAllSysVarArrays(CStringArray& names, CStringArray& values, CStringArray& minima,
                         CStringArray& maxima, CStringArray& defaults) {
    for (void* it = First(VarList()); it != nullptr; it = SuccElem(it)) {
        AppendDialogRow(static_cast<SystemVariable*>(it), names, values, minima, maxima, defaults);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------
// The setup file

void MarkSysVarsChanged() {
    M().changed = true;
}
void EnableSysVarSave(bool enable) {
    M().savingEnabled = enable;
}
void SetSysVarServiceCodeRegister(int32_t* reg) {
    M().serviceCode = reg;
}
void SetSysVarAuditHook(void (*hook)(const char*, const char*, const char*)) {
    NoteHookSlot("SetSysVarAuditHook", hook != nullptr);
    M().auditHook = hook;
}

SystemVariable* FirstSysVar() {
    return static_cast<SystemVariable*>(First(VarList()));
}
SystemVariable* NextSysVar(SystemVariable* var) {
    return static_cast<SystemVariable*>(SuccElem(var));
}

namespace {

// One pair of the setup file: defines the variable with the value as default and live value, known
// flag clear. Returns the status (1 when the pair was taken).
int32_t TakeSetupPair(const std::string& name, const std::string& line) {
    if (line.empty() || (line.size() >= 2 && line[1] != ' ')) {
        return kSysVarCannotCreate;
    }
    const char* text = line.size() > 2 ? line.c_str() + 2 : "";
    switch (line[0]) {
    case 'B': {
        const bool value = text[0] == 't' || text[0] == 'T';
        uint8_t* live = DefineSysVarBool(name.c_str(), value);
        if (live == nullptr) {
            return kSysVarCannotCreate;
        }
        *live = value ? 1 : 0;
        return kSysVarOk;
    }
    case 'I': {
        int32_t value = 0;
        if (!ScanInt(text, &value) || value == INT32_MIN) {
            return kSysVarOutOfRange;
        }
        int32_t* live = DefineSysVarInt(name.c_str(), value, -2147483647, 2147483647);
        if (live == nullptr) {
            return kSysVarCannotCreate;
        }
        *live = value;
        return kSysVarOk;
    }
    case 'F': {
        float value = 0.0f;
        if (!ScanReal(text, &value) || std::fabs(value) > 1e38f) {
            return kSysVarOutOfRange;
        }
        float* live = DefineSysVarReal(name.c_str(), value, -1e38f, 1e38f);
        if (live == nullptr) {
            return kSysVarCannotCreate;
        }
        *live = value;
        return kSysVarOk;
    }
    case 'S': {
        if (std::strlen(text) > static_cast<size_t>(kSysVarStringLength)) {
            return kSysVarTooLong;
        }
        pStringHolder value(text);
        pString live = DefineSysVarString(name.c_str(), value.Get());
        if (live == nullptr) {
            return kSysVarCannotCreate;
        }
        CopyString(value.Get(), live);
        return kSysVarOk;
    }
    default:
        return kSysVarCannotCreate;
    }
}

} // namespace

int32_t ReadSystemSetup() {
    SysVarModule& m = M();
    VarList();
    SetupFileReader reader;
    if (!reader.Open()) {
        m.setupWritable = SetupFileWritable();
        return 0;
    }
    mPrint(0, "Reading %s.", reader.Path());
    m.reading = true;
    int32_t refused = 0;
    std::string name, line;
    bool malformed = false;
    while (reader.ReadPair(&name, &line, &malformed)) {
        const bool knownLetter = !line.empty() && std::strchr("BIFS", line[0]) != nullptr;
        const int32_t status = malformed ? kSysVarCannotCreate : TakeSetupPair(name, line);
        if (status == kSysVarOk) {
            continue;
        }
        ++refused;
        mPrint(2, "*** Error reading systemsetup ***");
        mPrint(3, "System variable: %s", name.c_str());
        mPrint(3, "Value: %s", line.c_str());
        if (knownLetter) {
            mPrint(3, "Status: %d", status);
        }
        mPrint(3, "%s", "");
    }
    reader.Close();
    if (refused > 0) {
        DumpSetupFileToLog(reader.Path());
    }
    m.reading = false;
    m.setupWritable = SetupFileWritable();
    return refused;
}

void SaveSysVarsIfChanged() {
    SysVarModule& m = M();
    if (!m.changed || !m.savingEnabled) {
        return;
    }
    if (m.serviceCode != nullptr && *m.serviceCode == kSysVarDumpRequestCode) {
        WriteSysVarDump();
        *m.serviceCode = 0;
        m.changed = false;
        return;
    }
    if (m.setupWritable) {
        std::string content;
        for (void* it = First(VarList()); it != nullptr; it = SuccElem(it)) {
            SystemVariable* var = static_cast<SystemVariable*>(it);
            if (!DiffersFromDefault(var)) {
                continue;
            }
            content += StringTextPtr(var->name);
            content += '\n';
            static const char kLetters[] = {'B', 'I', 'F', 'S'};
            content += kLetters[var->type];
            content += ' ';
            content += ValueText(var);
            content += '\n';
        }
        WriteSetupFile(content);
    }
    m.changed = false;
}

void WriteSysVarDump() {
    SysVarModule& m = M();
    std::string content;
    for (void* it = First(VarList()); it != nullptr; it = SuccElem(it)) {
        SystemVariable* var = static_cast<SystemVariable*>(it);
        std::string line = StringTextPtr(var->name);
        line.append(static_cast<size_t>(m.longestName + 1) -
                        (line.size() < static_cast<size_t>(m.longestName + 1)
                             ? line.size()
                             : static_cast<size_t>(m.longestName + 1)),
                    ' ');
        switch (var->type) {
        case kSysVarBool:
            line += std::string("B ") + (var->deflt.b != 0 ? "true" : "false");
            break;
        case kSysVarInt:
            line +=
                "I " + IntText(var->deflt.i) + " " + IntText(var->minimum.i) + " " + IntText(var->maximum.i);
            break;
        case kSysVarReal:
            line += "F " + RealFileText(var->deflt.r) + " " + RealFileText(var->minimum.r) + " " +
                    RealFileText(var->maximum.r);
            break;
        default:
            line += std::string("S ") + StringTextPtr(var->deflt.s);
            break;
        }
        content += line;
        content += '\n';
    }
    WriteNamedTextFile("sysvars", "txt", content);
}

// ---------------------------------------------------------------------------------------------------
// Module initialisation

void InitSystemVariables() {
    uint8_t* poolAllowed = DefineSysVarBool("PoolAllowed", true);
    if (poolAllowed != nullptr) {
        HeapPooling = *poolAllowed != 0;
    }
    DefineSysVarBool("EventLogOn", false);
    DefineSysVarBool("EventLogScreenOn", true);
    DefineSysVarBool("EventLogFileOn", true);
    DefineSysVarBool("EventLogHeapOn", false);
    static int32_t* minimumDiscSpace = nullptr;
    minimumDiscSpace = DefineSysVarInt("MinimumDiscSpace", 5, 0, 2147483647);
    if (minimumDiscSpace != nullptr) {
        SetMinimumDiscSpaceQuery([] { return *minimumDiscSpace; });
    }
    DefineSysVarInt("LogFileMaxSize", 0, -2147483647, 2147483647);
    DefineSysVarBool("EnableCategories", true);
    DefineSysVarInt("LibraryInfo", 0, -2147483647, 2147483647);
    InitEventLog();
    RegisterSystemUtilitiesFacades();
}

void ShutdownSystemVariables(int32_t phase) {
    if (phase == 0 || phase == 1) {
        RegisterSystemUtilitiesFacades();
    }
}
