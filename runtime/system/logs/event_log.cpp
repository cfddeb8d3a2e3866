#include "runtime/system/logs/event_log.h"

#include "platform/os/file_system.h"
#include "runtime/base/pstring.h"
#include "runtime/base/session_log.h"
#include "runtime/system/files/file_objects.h"
#include "runtime/system/logs/system_log.h"
#include "runtime/system/logs/system_variables.h"
#include "runtime/system/scheduler/scheduler_state.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace os = platform::os;

namespace {

const char kHeader[] = " CpuTime  PageFaults    Time    Delta    Local     Event";
const char kFileName[] = "eventlog.dat";
constexpr int32_t kLineWidth = 80;
constexpr int32_t kLeadWidth = 48;

struct EventLogState {
    uint32_t startDay = 0;
    uint32_t startMs = 0;
    double startCpuMs = 0;
    double lastEventSeconds = 0;
    int32_t indentation = 1;
    int32_t fileLines = 48;
    int32_t fileThreshold = 45;
    int32_t fileLineCount = 0;
    int32_t screenLines = 40;
    int32_t screenLineCount = 40;
    FILE* stream = nullptr;
    EventCounters last{};
    uint8_t* on = nullptr;
    uint8_t* screenOn = nullptr;
    uint8_t* fileOn = nullptr;
};

EventLogState& E() {
    static EventLogState* state = new EventLogState;
    return *state;
}

double EventLogCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
}

bool Flag(const uint8_t* flag) {
    return flag != nullptr && *flag != 0;
}

void FileLine(const std::string& line) {
    EventLogState& e = E();
    std::fprintf(e.stream, "%s\n", line.c_str());
    ++e.fileLineCount;
}

// Completes a page that reached the threshold and starts the next with its header.
void CompletePageIfFull() {
    EventLogState& e = E();
    if (e.fileLineCount < e.fileThreshold) {
        return;
    }
    while (e.fileLineCount < e.fileLines) {
        FileLine("   ");
    }
    e.fileLineCount = 0;
    FileLine(kHeader);
}

void OpenFile() {
    EventLogState& e = E();
    if (e.stream != nullptr) {
        return;
    }
    char buffer[kFileNameBufferSize];
    std::snprintf(buffer, sizeof buffer, "%s", kFileName);
    const bool exists = GetFileName(buffer, true) && os::IsRegularFile(os::NativePath(buffer));
    pStringHolder name(kFileName);
    e.stream = OpenNamedFile(name.Get(), nullptr, exists ? kFileModeAppend : kFileModeWrite, 0);
    if (e.stream == nullptr) {
        return;
    }
    e.fileLineCount = 0;
    FileLine(exists ? "                   APPEND TO EVENT LOG" : "                   EVENT LOG FILE");
    LocalTimeParts now{};
    char stamp[64] = "";
    if (SystemLocalTime(&now)) {
        FormatTimeLayout("YYYY-MM-DD-HH:MI:SS", now, stamp, sizeof stamp);
    }
    FileLine(stamp);
    FileLine(kHeader);
}

void CloseFile() {
    EventLogState& e = E();
    if (e.stream == nullptr) {
        return;
    }
    FileLine("                   FILE CLOSED BY USER");
    FileObjClose(&e.stream);
    e.stream = nullptr;
}

} // namespace

void InitEventLog() {
    EventLogState& e = E();
    e.startMs = SchedClockMs(&e.startDay);
    e.startCpuMs = EventLogCpuMs();
    e.lastEventSeconds = 0;
    e.indentation = 1;
    e.fileLines = 48;
    e.fileThreshold = 45;
    e.screenLines = 40;
    e.screenLineCount = 40;
    e.on = DefineSysVarBool("EventLogOn", false);
    e.screenOn = DefineSysVarBool("EventLogScreenOn", true);
    e.fileOn = DefineSysVarBool("EventLogFileOn", true);
    if (Flag(e.on) && Flag(e.fileOn)) {
        OpenFile();
    }
}

void EventLogBegin(const char* text, EventCounters* counters) {
    EventLogState& e = E();
    if (!Flag(e.on)) {
        CloseFile();
        return;
    }
    if (!Flag(e.fileOn)) {
        CloseFile();
    }
    const bool toScreen = Flag(e.screenOn);
    const bool toFile = Flag(e.fileOn);
    if (toScreen && e.screenLineCount >= e.screenLines) {
        e.screenLineCount = 2;
        mPrint(3, "\n%s\n", kHeader);
    }
    if (toFile) {
        OpenFile();
        if (e.stream != nullptr) {
            CompletePageIfFull();
        }
    }

    // The counters.
    uint32_t day = 0;
    const uint32_t ms = SchedClockMs(&day);
    const int64_t elapsed =
        (static_cast<int64_t>(day) - e.startDay) * 86400000 + (static_cast<int64_t>(ms) - e.startMs);
    e.last.elapsedMs = static_cast<int32_t>(elapsed);
    e.last.cpuMs = static_cast<float>(EventLogCpuMs() - e.startCpuMs);
    e.last.pageFaults = 0;
    if (counters != nullptr) {
        *counters = e.last;
    }
    const double seconds = e.last.elapsedMs / 1000.0;
    const double delta = seconds - e.lastEventSeconds;
    e.lastEventSeconds = seconds;

    char lead[128];
    std::snprintf(lead, sizeof lead, "%9.2f%9d%9d%9.2f%*s%9.2f   ", e.last.cpuMs / 1000.0, 0,
                  static_cast<int>(e.last.elapsedMs / 1000), delta, e.indentation, "", 0.0);
    // The text in pieces that fit beside the columns; further pieces under the text.
    int32_t width = kLineWidth - kLeadWidth - e.indentation;
    if (width < 1) {
        width = 1;
    }
    const std::string message = text != nullptr ? text : "";
    const std::string first = message.substr(0, static_cast<size_t>(width));
    const std::string continuation(static_cast<size_t>(kLeadWidth + e.indentation), ' ');
    if (toFile && e.stream != nullptr) {
        FileLine(std::string(lead) + "begin " + first);
        for (size_t at = first.size(); at < message.size(); at += static_cast<size_t>(width)) {
            CompletePageIfFull();
            FileLine(continuation + message.substr(at, static_cast<size_t>(width)));
        }
        std::fflush(e.stream);
    }
    if (toScreen) {
        mPrint(3, "%sbegin %s", lead, first.c_str());
        ++e.screenLineCount;
        for (size_t at = first.size(); at < message.size(); at += static_cast<size_t>(width)) {
            mPrint(3, "%s%s", continuation.c_str(), message.substr(at, static_cast<size_t>(width)).c_str());
            ++e.screenLineCount;
        }
    }
    e.indentation += 2;
}

void EventLogLastCounters(EventCounters* counters) {
    *counters = E().last;
}

void CloseEventLog() {
    CloseFile();
}
