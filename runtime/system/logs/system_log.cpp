#include "runtime/system/logs/system_log.h"

#include "platform/os/file_system.h"
#include "runtime/base/error_handler.h"
#include "platform/os/hook_ledger.h"
#include "runtime/base/pstring.h"
#include "runtime/base/session_log.h"
#include "runtime/system/clock/utc.h"
#include "runtime/system/files/file_objects.h"
#include "runtime/system/files/named_file.h"
#include "runtime/system/logs/log_line_starters.h"
#include "runtime/system/logs/system_variables.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace os = platform::os;

namespace {

struct SystemLogState {
    bool initialised = false;
    FILE* stream = nullptr;
    std::string fileName;
    std::string header;
    pString timeLayout = nullptr;
    pString dateLayout = nullptr;
    uint8_t* categoryOn[6] = {};
    SystemLogHooks hooks;
};

SystemLogState& S() {
    static SystemLogState* state = new SystemLogState;
    return *state;
}

std::string LogText(const char* key) {
    const SystemLogState& s = S();
    const char* text = s.hooks.configText != nullptr ? s.hooks.configText(key) : nullptr;
    return text != nullptr ? std::string(text) : std::string();
}

std::string CategoryName(int32_t category) {
    switch (category) {
    case kSysLogPrivileges:
        return LogText("SYSLOGPRVCAT");
    case kSysLogLogon:
        return LogText("SYSLOGLOGCAT");
    case kSysLogSysVarManual:
    case kSysLogSysVarProgram:
        return LogText("SYSLOGVARCAT");
    case kSysLogSystemOperation:
        return LogText("SYSLOGOPCAT ");
    default:
        return " ";
    }
}

std::string UserName() {
    const SystemLogState& s = S();
    const char* user = s.hooks.currentUser != nullptr ? s.hooks.currentUser() : nullptr;
    if (user != nullptr && user[0] != '\0') {
        return user;
    }
    passwd entry{};
    passwd* found = nullptr;
    char buffer[1024];
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr) {
        return found->pw_name;
    }
    return "";
}

std::string ResolvedPath() {
    const SystemLogState& s = S();
    if (s.fileName.empty()) {
        return "";
    }
    char buffer[kFileNameBufferSize];
    std::snprintf(buffer, sizeof buffer, "%s", s.fileName.c_str());
    return GetFileName(buffer, true) ? os::NativePath(buffer) : std::string();
}

// Read-only while closed; hidden stays as it was.
void SetReadOnly(bool readOnly) {
    const SystemLogState& s = S();
    if (s.fileName.empty()) {
        return;
    }
    pStringHolder name(s.fileName.c_str());
    bool wasReadOnly = false;
    bool hidden = false;
    if (GetNamedFileAttributes(name.Get(), &wasReadOnly, &hidden, nullptr, nullptr)) {
        SetNamedFileAttributes(name.Get(), nullptr, readOnly, hidden);
    }
}

void WriteRecord(int32_t severity, int32_t category, const char* text);

bool OpenLog() {
    SystemLogState& s = S();
    if (s.stream != nullptr) {
        return true;
    }
    const std::string path = ResolvedPath();
    if (path.empty()) {
        return false;
    }
    const bool exists = os::IsRegularFile(path);
    if (exists) {
        SetReadOnly(false);
    }
    pStringHolder name(s.fileName.c_str());
    s.stream = OpenNamedFile(name.Get(), nullptr, exists ? kFileModeAppend : kFileModeWrite, 0);
    if (s.stream == nullptr) {
        return false; // the caller's entry is lost
    }
    if (!exists) {
        std::fprintf(s.stream, "%s\n", s.header.c_str());
        const char* node = s.hooks.localNodeIdentifier != nullptr ? s.hooks.localNodeIdentifier() : nullptr;
        char entry[512];
        std::snprintf(entry, sizeof entry, "%s", LogText("SYSLOGCREENT").c_str());
        FillLowestPlaceholder(entry, sizeof entry, node != nullptr ? node : "");
        WriteRecord(0, kSysLogSystemOperation, entry);
    }
    return true;
}

void WriteRecord(int32_t severity, int32_t category, const char* text) {
    SystemLogState& s = S();
    LocalTimeParts now{};
    char date[64] = "";
    char time[64] = "";
    if (SystemLocalTime(&now)) {
        FormatTimeLayout(StringTextPtr(s.dateLayout), now, date, sizeof date);
        FormatTimeLayout(StringTextPtr(s.timeLayout), now, time, sizeof time);
    }
    const char letter = severity == 2 ? 'E' : severity == 1 ? 'W' : 'I';
    std::fprintf(s.stream, "%c\t%s\t%s\t%s\t%s\t%s\n", letter, date, time, CategoryName(category).c_str(),
                 UserName().c_str(), text != nullptr ? text : "");
    std::fflush(s.stream);
}

bool CategoryOn(int32_t category) {
    const SystemLogState& s = S();
    if (category < 1 || category > 5) {
        return true;
    }
    return s.categoryOn[category] == nullptr || *s.categoryOn[category] != 0;
}

} // namespace

void SetSystemLogHooks(const SystemLogHooks& hooks) {
    NoteHookSlot("SetSystemLogHooks", true);
    S().hooks = hooks;
}

const char* SystemLogText(const char* key) {
    static thread_local std::string text;
    text = LogText(key);
    return text.c_str();
}

void InitSystemLog() {
    SystemLogState& s = S();
    s.fileName = LogText("SYSLOGFNAME ");
    static const char kTimeDefault[] = "HH:MI:SS";
    static const char kDateDefault[] = "YYYY-MM-DD";
    pStringHolder timeDefault(kTimeDefault);
    pStringHolder dateDefault(kDateDefault);
    s.timeLayout = DefineSysVarString("TimeOfDayPresFormat", timeDefault.Get());
    s.dateLayout = DefineSysVarString("DatePresFormat", dateDefault.Get());
    if (s.timeLayout == nullptr) {
        s.timeLayout = __CreateString(0, kTimeDefault);
    }
    if (s.dateLayout == nullptr) {
        s.dateLayout = __CreateString(0, kDateDefault);
    }
    s.categoryOn[1] = DefineSysVarBool("SysLogPrivCatInLog", true);
    s.categoryOn[2] = DefineSysVarBool("SysLogLogonCatInLog", true);
    s.categoryOn[3] = DefineSysVarBool("SysLogSysVarManInLog", true);
    s.categoryOn[4] = DefineSysVarBool("SysLogSysVarPrgInLog", true);
    s.categoryOn[5] = DefineSysVarBool("SysLogSysOpCatInLog", true);
    s.header = LogText("SYSLOGSEVHDR") + "\t" + LogText("SYSLOGDATHDR") + "\t" + LogText("SYSLOGTIMHDR") +
               "\t" + LogText("SYSLOGCATHDR") + "\t" + LogText("SYSLOGUSRHDR") + "\t" +
               LogText("SYSLOGDESHDR");
    s.initialised = true;
    if (CategoryOn(kSysLogSystemOperation)) {
        WriteSystemLogAndClose(0, kSysLogSystemOperation, LogText("SYSLOGSTAENT").c_str());
    }
}

void WriteSystemLog(int32_t severity, int32_t category, const char* text) {
    if (!S().initialised || !CategoryOn(category) || !OpenLog()) {
        return;
    }
    WriteRecord(severity, category, text);
}

void WriteSystemLogAndClose(int32_t severity, int32_t category, const char* text) {
    WriteSystemLog(severity, category, text);
    CloseSystemLog();
}

void CloseSystemLog() {
    SystemLogState& s = S();
    if (s.stream == nullptr) {
        return;
    }
    FileObjClose(&s.stream);
    s.stream = nullptr;
    SetReadOnly(true);
}

const char* GetSystemLogName() {
    return S().fileName.c_str();
}

void LogSystemVariableChange(bool manual, const char* name, const char* valueText) {
    char entry[512];
    std::snprintf(entry, sizeof entry, "%s", LogText(manual ? "SYSLOGSV2ENT" : "SYSLOGSV1ENT").c_str());
    FillLowestPlaceholder(entry, sizeof entry, name);
    FillLowestPlaceholder(entry, sizeof entry, valueText);
    WriteSystemLog(0, manual ? kSysLogSysVarManual : kSysLogSysVarProgram, entry);
}

void FillLowestPlaceholder(char* text, int32_t size, const char* value) {
    int32_t found = -1;
    char lowest = '9' + 1;
    const int32_t length = static_cast<int32_t>(std::strlen(text));
    for (int32_t i = 0; i + 1 < length; ++i) {
        if (text[i] == '%' && text[i + 1] >= '0' && text[i + 1] < lowest) {
            lowest = text[i + 1];
            found = i;
        }
    }
    if (found < 0) {
        return;
    }
    std::string result(text, static_cast<size_t>(found));
    result += value != nullptr ? value : "";
    result += text + found + 2;
    std::snprintf(text, static_cast<size_t>(size), "%s", result.c_str());
}

std::atomic<LocalTimePartsSource> gLocalTimeSource{nullptr};

void SetLocalTimeSource(LocalTimePartsSource source) {
    NoteHookSlot("SetLocalTimeSource", source != nullptr);
    gLocalTimeSource = source;
}

bool SystemLocalTime(LocalTimeParts* parts) {
    if (LocalTimePartsSource source = gLocalTimeSource.load()) {
        return source(parts);
    }
    TimeValue local{};
    TimeStruct fields{};
    if (UTChandl::Instance()->GetLocalTime(local) != kUtcOk ||
        TimeConversions::TimeToTimeStruct(local, fields) != kUtcOk) {
        return false;
    }
    parts->year = fields.year;
    parts->month = fields.month;
    parts->day = fields.day;
    parts->hour = fields.hour;
    parts->minute = fields.minute;
    parts->second = fields.second;
    parts->millisecond = fields.millisecond;
    return true;
}

void FormatTimeLayout(const char* layout, const LocalTimeParts& p, char* out, int32_t size) {
    std::string result;
    for (const char* c = layout; *c != '\0';) {
        char field[16];
        if (std::strncmp(c, "YYYY", 4) == 0) {
            std::snprintf(field, sizeof field, "%04d", p.year);
            c += 4;
        } else if (std::strncmp(c, "MM", 2) == 0) {
            std::snprintf(field, sizeof field, "%02d", p.month);
            c += 2;
        } else if (std::strncmp(c, "DD", 2) == 0) {
            std::snprintf(field, sizeof field, "%02d", p.day);
            c += 2;
        } else if (std::strncmp(c, "HH", 2) == 0) {
            std::snprintf(field, sizeof field, "%02d", p.hour);
            c += 2;
        } else if (std::strncmp(c, "MI", 2) == 0) {
            std::snprintf(field, sizeof field, "%02d", p.minute);
            c += 2;
        } else if (std::strncmp(c, "SS", 2) == 0) {
            std::snprintf(field, sizeof field, "%02d", p.second);
            c += 2;
        } else {
            field[0] = *c++;
            field[1] = '\0';
        }
        result += field;
    }
    std::snprintf(out, static_cast<size_t>(size), "%s", result.c_str());
}

void LogTaggedV(int32_t level, const char* tag1, const char* tag2, const char* format, va_list args) {
    switch (level) {
    case 0:
        WriteInfo();
        break;
    case 1:
        WriteWarning();
        break;
    case 2:
        WriteError();
        break;
    default:
        Assert(false);
        return;
    }
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    mPrint(3, "[%s/%s] %s", tag1 != nullptr ? tag1 : "", tag2 != nullptr ? tag2 : "", text);
}

void LogTagged(int32_t level, const char* tag1, const char* tag2, const char* format, ...) {
    va_list args;
    va_start(args, format);
    LogTaggedV(level, tag1, tag2, format, args);
    va_end(args);
}
