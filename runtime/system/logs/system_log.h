#pragma once
// The system log: a tab-separated record file of operator-relevant events (start and stop, changes of
// system variables by program and by hand), kept read-only while it is closed. Also the tagged
// session-log lines of the online client and the storage.

#include <cstdarg>
#include <cstdint>

// Categories of the records.
inline constexpr int32_t kSysLogPrivileges = 1;
inline constexpr int32_t kSysLogLogon = 2;
inline constexpr int32_t kSysLogSysVarManual = 3;
inline constexpr int32_t kSysLogSysVarProgram = 4;
inline constexpr int32_t kSysLogSystemOperation = 5;

// The neighbours the texts of the records come from; each may stay empty.
struct SystemLogHooks {
    // The language configuration file's text of a 12-character key; null when it lacks the key.
    const char* (*configText)(const char* key) = nullptr;
    // The communication stack's local node identifier as text.
    const char* (*localNodeIdentifier)() = nullptr;
    // The permission manager's current user; the process's user when empty.
    const char* (*currentUser)() = nullptr;
};
void SetSystemLogHooks(const SystemLogHooks& hooks);

void InitSystemLog();
// Writes one record when its category is switched on (categories outside 1..5 always); the file stays
// open.
void WriteSystemLog(int32_t severity, int32_t category, const char* text);
// The same, then the file is closed (read-only again).
void WriteSystemLogAndClose(int32_t severity, int32_t category, const char* text);
void CloseSystemLog();
// The logical file name (the text of "SYSLOGFNAME ").
const char* GetSystemLogName();
// The configured text of a key; empty when the configuration lacks it.
const char* SystemLogText(const char* key);

// A change of a system variable: program changes (category 4) or changes by hand (category 3).
void LogSystemVariableChange(bool manual, const char* name, const char* valueText);

// A levelled session-log line with two tags: "[tag1/tag2] text" (levels 0, 1, 2 only).
void LogTagged(int32_t level, const char* tag1, const char* tag2, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
void LogTaggedV(int32_t level, const char* tag1, const char* tag2, const char* format, va_list args);

// Fills the lowest-numbered "%0".."%9" placeholder of a template with a text.
void FillLowestPlaceholder(char* text, int32_t size, const char* value);

// The local date and time with milliseconds; false when the time cannot be split.
struct LocalTimeParts {
    int32_t year, month, day, hour, minute, second, millisecond;
};
bool SystemLocalTime(LocalTimeParts* parts);
// Where SystemLocalTime takes the time: the time service, unless a test gives its own (nullptr: back
// to the time service).
using LocalTimePartsSource = bool (*)(LocalTimeParts* parts);
void SetLocalTimeSource(LocalTimePartsSource source);
// A layout with the tokens "YYYY", "MM", "DD", "HH", "MI", "SS" filled in.
void FormatTimeLayout(const char* layout, const LocalTimeParts& parts, char* out, int32_t size);
