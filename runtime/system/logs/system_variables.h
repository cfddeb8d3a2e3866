#pragma once
// System variables: named, typed tuning values with a default and, for numbers, a range. A module
// defines each variable it uses and keeps a pointer to the live value; values that differ from their
// defaults persist in the system setup file, read once at start-up before the modules define theirs.

#include <cstdint>

#include "runtime/base/cstring.h"
#include "runtime/base/pstring.h"

enum SysVarType : int32_t {
    kSysVarBool = 0,
    kSysVarInt = 1,
    kSysVarReal = 2,
    kSysVarString = 3,
    kSysVarNone = 4, // GetSysVarType of a name without a variable
};

// Status words.
inline constexpr int32_t kSysVarOk = 1;
inline constexpr int32_t kSysVarBadHandle = -2;
inline constexpr int32_t kSysVarCannotCreate = -4;
inline constexpr int32_t kSysVarWrongType = -5;
inline constexpr int32_t kSysVarNotFound = -28;
inline constexpr int32_t kSysVarOutOfRange = -38;
inline constexpr int32_t kSysVarTooLong = -70;

inline constexpr int32_t kSysVarNameLength = 32;
inline constexpr int32_t kSysVarStringLength = 140;

union SysVarScalar {
    uint8_t b;
    int32_t i;
    float r;
    pString s;
};

// The record of one variable (heap element vSystemVariable).
struct SystemVariable {
    pString name;
    int32_t type;
    uint8_t known;  // defined by a module or plug-in, not only named by the setup file
    uint8_t plugIn; // defined through a host-service interface
    void* value;    // vBoolean, vInteger or vReal element, or a counted string of 140
    SysVarScalar deflt;
    uint8_t hasRange;
    SysVarScalar minimum;
    SysVarScalar maximum;
};

// Define or find a variable; the result is the live value (null when the name is taken by another
// type or no key can be formed). Names may be blank-padded fields.
uint8_t* DefineSysVarBool(const char* name, bool deflt, uint8_t** value = nullptr, bool plugIn = false,
                          SystemVariable** handle = nullptr);
int32_t* DefineSysVarInt(const char* name, int32_t deflt, int32_t minimum, int32_t maximum,
                         int32_t** value = nullptr, bool plugIn = false, SystemVariable** handle = nullptr);
float* DefineSysVarReal(const char* name, float deflt, float minimum, float maximum, float** value = nullptr,
                        bool plugIn = false, SystemVariable** handle = nullptr);
pString DefineSysVarString(const char* name, const CountedString* deflt, pString* value = nullptr,
                           bool plugIn = false, SystemVariable** handle = nullptr);

// Status 1, -28 or -5 (a wrong type gives false, 0, 0.0 or null). The status pointer may be null.
bool GetSysVarBool(const char* name, int32_t* status);
int32_t GetSysVarInt(const char* name, int32_t* status);
float GetSysVarReal(const char* name, int32_t* status);
pString GetSysVarString(const char* name, int32_t* status);

// Program changes: status 1, -28, -5, -38 (out of range, unchanged) or -70 (text too long, value
// left empty). A change is recorded in the system log.
void SetSysVarBool(const char* name, bool value, int32_t* status);
void SetSysVarValue(const char* name, int32_t value, int32_t* status);
void SetSysVarReal(const char* name, float value, int32_t* status);
void SetSysVarString(const char* name, const char* text, int32_t* status);

// The same through a record (status -2 when it is not a vSystemVariable element).
SystemVariable* FindSysVar(const char* name);
void SetSysVarBoolByHandle(SystemVariable* var, bool value, int32_t* status);
void SetSysVarIntByHandle(SystemVariable* var, int32_t value, int32_t* status);
void SetSysVarRealByHandle(SystemVariable* var, float value, int32_t* status);
void SetSysVarStringByHandle(SystemVariable* var, const char* text, int32_t* status);
bool GetSysVarBoolByHandle(SystemVariable* var, int32_t* status);
int32_t GetSysVarIntByHandle(SystemVariable* var, int32_t* status);
float GetSysVarRealByHandle(SystemVariable* var, int32_t* status);
pString GetSysVarStringByHandle(SystemVariable* var, int32_t* status);

int32_t GetSysVarType(const char* name);
bool GetKnownSysVarType(const char* name, int32_t* type);
bool SysVarExists(const char* name);

// Texts for the dialog.
void GetSysVarTexts(const char* name, CString& value, CString& minimum, CString& maximum, CString& deflt);
// Result 0 valid, 1 no such (known) variable, 2 unreadable, 3 out of range. An empty text is filled
// with the current value and the default text with the default.
void ValidateSysVarText(const char* name, CString& text, CString& defaultText, int32_t* result,
                        CString& minimum, CString& maximum);
// A user's change; same results. changed tells whether the value was stored.
void SetSysVarFromText(const char* name, CString& text, bool* changed, int32_t* result);
bool FillSysVarArrays(CStringArray& names, CStringArray& values, CStringArray& minima, CStringArray& maxima,
                      CStringArray& defaults);
bool FillAllSysVarArrays(CStringArray& names, CStringArray& values, CStringArray& minima,
                         CStringArray& maxima, CStringArray& defaults);

void MarkSysVarsChanged();
void EnableSysVarSave(bool enable);
void SaveSysVarsIfChanged();
// Writes the named dump file "sysvars" (defaults and ranges of every variable).
void WriteSysVarDump();

// The runtime's service-code register; holding this code asks the next save for the dump instead.
inline constexpr int32_t kSysVarDumpRequestCode = 77;
void SetSysVarServiceCodeRegister(int32_t* reg);
// The audit trail of the dialog changes (name, current value text, new text).
void SetSysVarAuditHook(void (*hook)(const char* name, const char* oldValue, const char* newText));

// Module initialisation: the setup file first, then the variables of this module.
// ReadSystemSetup returns the number of refused pairs.
int32_t ReadSystemSetup();
void InitSystemVariables();
void ShutdownSystemVariables(int32_t phase);

// Walks the variables in list order (null after the last).
SystemVariable* FirstSysVar();
SystemVariable* NextSysVar(SystemVariable* var);
