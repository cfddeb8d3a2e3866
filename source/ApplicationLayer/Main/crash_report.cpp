#include "source/ApplicationLayer/Main/crash_report.h"

#include "platform/os/signal_safe.h"
#include "platform/os/win_error.h"
#include "runtime/system/logs/settings.h"
#include "source/ApplicationLayer/Main/crash_dump.h"
#include "source/ApplicationLayer/Main/crash_handler.h"
#include "source/ApplicationLayer/Main/crash_map_file.h"

#include <atomic>
#include <cerrno>
#include <csetjmp>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

namespace os = platform::os;

namespace {

// Set while a guarded step of a report runs on this thread; a fault inside jumps back to it.
__thread sigjmp_buf* tStepGuard __attribute__((tls_model("initial-exec"))) = nullptr;

std::atomic<long> gUtcOffsetSeconds{0};

// Buffers of the report (reports are serialised by the crash handler).
char gMapText[256 * 1024];
char gMapLine[10000];
char gMapRead[64 * 1024];

constexpr size_t kMaxCallFrames = 100;
constexpr size_t kMaxUnwoundFrames = 256;
os::StackFrame gUnwound[kMaxUnwoundFrames];

struct CallFrame {
    uintptr_t address;
    bool returnAddress;
    bool inModule;
    bool inProgram;
    uintptr_t loadBias;
};
CallFrame gFrames[kMaxCallFrames + 1];
char gModules[kMaxCallFrames + 1][kCrashPathSize];
MapSymbolQuery gQueries[kMaxCallFrames + 1];

// The application's main routine and the library that holds it end the call stack.
constexpr char kMainRoutine[] = "CMainApp::Run";
constexpr char kMainObject[] = "libapplicationlayer_main.a(";

struct ExceptionNameEntry {
    uint32_t code;
    const char* name;
};
constexpr ExceptionNameEntry kExceptionNames[] = {
    {0x40010005, "DBG_CONTROL_C"},
    {0x80000002, "EXCEPTION_DATATYPE_MISALIGNMENT"},
    {0x80000003, "EXCEPTION_BREAKPOINT"},
    {0x80000004, "EXCEPTION_SINGLE_STEP"},
    {0xC0000005, "EXCEPTION_ACCESS_VIOLATION"},
    {0xC0000006, "EXCEPTION_IN_PAGE_ERROR"},
    {0xC000001D, "EXCEPTION_ILLEGAL_INSTRUCTION"},
    {0xC0000025, "EXCEPTION_NONCONTINUABLE_EXCEPTION"},
    {0xC0000026, "EXCEPTION_INVALID_DISPOSITION"},
    {0xC000008C, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED"},
    {0xC000008D, "EXCEPTION_FLT_DENORMAL_OPERAND"},
    {0xC000008E, "EXCEPTION_FLT_DIVIDE_BY_ZERO"},
    {0xC000008F, "EXCEPTION_FLT_INEXACT_RESULT"},
    {0xC0000090, "EXCEPTION_FLT_INVALID_OPERATION"},
    {0xC0000091, "EXCEPTION_FLT_OVERFLOW"},
    {0xC0000092, "EXCEPTION_FLT_STACK_CHECK"},
    {0xC0000093, "EXCEPTION_FLT_UNDERFLOW"},
    {0xC0000094, "EXCEPTION_INT_DIVIDE_BY_ZERO"},
    {0xC0000095, "EXCEPTION_INT_OVERFLOW"},
    {0xC0000096, "EXCEPTION_PRIV_INSTRUCTION"},
    {0xC00000FD, "EXCEPTION_STACK_OVERFLOW"},
    {INTERNAL_ERROR_ASSERTION, "INTERNAL_ERROR_ASSERTION"},
    {BUFFER_OVERRUN_EXCEPTION, "BUFFER_OVERRUN_EXCEPTION"},
    {PURE_VIRTUAL_EXCEPTION, "PURE_VIRTUAL_EXCEPTION"},
    {DUMP_AND_CONTINUE_EXCEPTION, "DUMP_AND_CONTINUE_EXCEPTION"},
    {TOP_LEVEL_FILTER_EXCEPTION, "TOP_LEVEL_FILTER_EXCEPTION"},
};

void WriteOut(const char* text, size_t length) {
    while (length > 0) {
        ssize_t n = ::write(STDOUT_FILENO, text, length);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        text += n;
        length -= static_cast<size_t>(n);
    }
}

void WriteText(const char* text) {
    WriteOut(text, std::strlen(text));
}

// Runs one step of the report; false when it faulted (the fault handler jumped back here).
bool RunGuarded(void (*step)(void*), void* argument) {
    sigjmp_buf guard;
    sigjmp_buf* const previous = tStepGuard;
    if (sigsetjmp(guard, 1) != 0) {
        tStepGuard = previous;
        return false;
    }
    tStepGuard = &guard;
    step(argument);
    tStepGuard = previous;
    return true;
}

struct LocalTime {
    int year, month, day, hour, minute, second, millisecond;
};

// Days since 1970-01-01 as a civil date.
void CivilFromDays(int64_t days, int& year, int& month, int& day) {
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

bool NowLocal(bool inSignal, LocalTime& local) {
    struct timespec now {};
    if (::clock_gettime(CLOCK_REALTIME, &now) != 0)
        return false;
    local.millisecond = static_cast<int>(now.tv_nsec / 1000000);
    if (!inSignal) {
        time_t seconds = now.tv_sec;
        struct tm parts {};
        if (::localtime_r(&seconds, &parts)) {
            gUtcOffsetSeconds.store(parts.tm_gmtoff, std::memory_order_relaxed);
            local.year = parts.tm_year + 1900;
            local.month = parts.tm_mon + 1;
            local.day = parts.tm_mday;
            local.hour = parts.tm_hour;
            local.minute = parts.tm_min;
            local.second = parts.tm_sec;
            return true;
        }
    }
    // Inside a fault handler the time zone is not looked up again: the offset kept last is used.
    int64_t seconds = static_cast<int64_t>(now.tv_sec) + gUtcOffsetSeconds.load(std::memory_order_relaxed);
    int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
    int64_t secondOfDay = seconds - days * 86400;
    CivilFromDays(days, local.year, local.month, local.day);
    local.hour = static_cast<int>(secondOfDay / 3600);
    local.minute = static_cast<int>(secondOfDay / 60 % 60);
    local.second = static_cast<int>(secondOfDay % 60);
    return true;
}

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

void TemporaryFolder(char* out, size_t size) {
    const char* tmp = os::FindEnvironmentValue("TMPDIR");
    if (!tmp)
        tmp = "/tmp";
    size_t length = std::strlen(tmp);
    bool slash = length > 0 && IsSeparator(tmp[length - 1]);
    if (static_cast<size_t>(std::snprintf(out, size, "%s%s", tmp, slash ? "" : "/")) >= size)
        std::snprintf(out, size, "/tmp/");
}

// ---- Registers and stack ----

uint32_t Reg(const mcontext_t& registers, int index) {
    return static_cast<uint32_t>(registers.gregs[index]);
}

void PrintPlainRegister(const char* name, uint32_t value) {
    CrashPrint("%s: 0x%08lx\r\n", name, static_cast<unsigned long>(value));
}

void PrintMemoryRegister(const char* name, uint32_t value) {
    char line[kMemoryLineSize];
    FormatMemoryLine(value, 16, line);
    CrashPrint("%s: %s\r\n", name, line);
}

void RegistersStep(void* argument) {
    const CrashException& exception = *static_cast<const CrashException*>(argument);
    if (!exception.context)
        return;
    const mcontext_t& r = exception.context->uc_mcontext;
    PrintMemoryRegister("EBP  ", Reg(r, REG_EBP));
    PrintMemoryRegister("EIP  ", Reg(r, REG_EIP));
    PrintPlainRegister("CS   ", Reg(r, REG_CS));
    PrintPlainRegister("FLAGS", Reg(r, REG_EFL));
    PrintMemoryRegister("ESP  ", Reg(r, REG_ESP));
    PrintPlainRegister("SS   ", Reg(r, REG_SS));
    PrintMemoryRegister("EDI  ", Reg(r, REG_EDI));
    PrintMemoryRegister("ESI  ", Reg(r, REG_ESI));
    PrintMemoryRegister("EBX  ", Reg(r, REG_EBX));
    PrintMemoryRegister("EDX  ", Reg(r, REG_EDX));
    PrintMemoryRegister("ECX  ", Reg(r, REG_ECX));
    PrintMemoryRegister("EAX  ", Reg(r, REG_EAX));
    PrintPlainRegister("GS   ", Reg(r, REG_GS));
    PrintPlainRegister("FS   ", Reg(r, REG_FS));
    PrintPlainRegister("ES   ", Reg(r, REG_ES));
    PrintPlainRegister("DS   ", Reg(r, REG_DS));
    // The debug registers are not part of a signal context.
    if (const auto* fp = r.fpregs) {
        PrintPlainRegister("ControlWord  ", static_cast<uint32_t>(fp->cw));
        PrintPlainRegister("StatusWord   ", static_cast<uint32_t>(fp->sw));
        PrintPlainRegister("TagWord      ", static_cast<uint32_t>(fp->tag));
        PrintPlainRegister("ErrorOffset  ", static_cast<uint32_t>(fp->ipoff));
        PrintPlainRegister("ErrorSelector", static_cast<uint32_t>(fp->cssel));
        PrintPlainRegister("DataOffset   ", static_cast<uint32_t>(fp->dataoff));
        PrintPlainRegister("DataSelector ", static_cast<uint32_t>(fp->datasel));
    }
}

void StackStep(void* argument) {
    const CrashException& exception = *static_cast<const CrashException*>(argument);
    if (!exception.context)
        return;
    const mcontext_t& r = exception.context->uc_mcontext;
    const uintptr_t sp = Reg(r, REG_ESP);
    const uintptr_t fp = Reg(r, REG_EBP);
    const uintptr_t end = fp > sp && fp - sp > 0x200 ? sp + 0x200 : fp;
    char line[kMemoryLineSize];
    for (uintptr_t at = sp; at < end; at += 16) {
        FormatMemoryLine(at, end - at < 16 ? end - at : 16, line);
        CrashPrint("%s\r\n", line);
    }
}

// ---- Dump files ----

struct DumpStep {
    const CrashException* exception;
    const os::MemoryMapSnapshot* map;
    const char* name;
    uint32_t type;
    int fd;
};

void DumpFileStep(void* argument) {
    DumpStep& step = *static_cast<DumpStep*>(argument);
    step.fd = ::open(step.name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (step.fd < 0) {
        CrashPrint("Failed to create dump file '%s' (error %d)\n", step.name,
                   static_cast<int>(os::WinErrorFromErrno(errno)));
        return;
    }
    int error = WriteCrashDump(step.fd, *step.exception, step.type, *step.map);
    ::close(step.fd);
    step.fd = -1;
    if (error == 0)
        CrashPrint("Saved dump file to '%s'\n", step.name);
    else
        CrashPrint("Failed to save dump file to '%s' (error %d)\n", step.name,
                   static_cast<int>(os::WinErrorFromErrno(error)));
}

void WriteDumpFile(const CrashException& exception, const os::MemoryMapSnapshot& map, const char* name,
                   uint32_t type) {
    DumpStep step{&exception, &map, name, type, -1};
    if (!RunGuarded(&DumpFileStep, &step)) {
        if (step.fd >= 0)
            ::close(step.fd);
        CrashPrint("Exception when writing dump file '%s'\n", name);
    }
}

// ---- Call stack ----

struct CallStackStep {
    const CrashException* exception;
    const os::MemoryMapSnapshot* map;
};

bool InRegion(const os::MemoryMapSnapshot& map, uintptr_t address) {
    os::MemoryRegion region;
    return map.Find(address, region);
}

// The frames from the failure outwards: from the unwinder when it reaches the failing frame, else by
// walking the saved frame pointers.
size_t CollectCallFrames(const CrashException& exception, const os::MemoryMapSnapshot& map) {
    size_t count = 0;
    size_t unwound = os::CaptureStackFrames(gUnwound, kMaxUnwoundFrames);
    size_t first = unwound;
    for (size_t i = 0; i < unwound; ++i) {
        if (gUnwound[i].address == exception.address) {
            first = i;
            break;
        }
    }
    if (first < unwound) {
        for (size_t i = first; i < unwound && count <= kMaxCallFrames; ++i) {
            if (!InRegion(map, gUnwound[i].address))
                break;
            gFrames[count++] = CallFrame{gUnwound[i].address, !gUnwound[i].interrupted, false, false, 0};
        }
        return count;
    }
    if (!exception.context)
        return 0;
    uintptr_t ip = exception.address;
    uintptr_t fp = Reg(exception.context->uc_mcontext, REG_EBP);
    bool returnAddress = exception.signal == 0;
    while (count <= kMaxCallFrames && InRegion(map, ip)) {
        gFrames[count++] = CallFrame{ip, returnAddress, false, false, 0};
        uint32_t saved[2];
        if (fp % 4 != 0 || !os::ReadProcessMemory(fp, saved, sizeof saved))
            break;
        fp = saved[0];
        ip = saved[1];
        returnAddress = true;
    }
    return count;
}

void CallStackStepBody(void* argument) {
    const CallStackStep& step = *static_cast<const CallStackStep*>(argument);
    WriteText("\nDUMPING THE CALL STACK:\n");
    WriteText("Note: This call stack contains no static routines\n");
    WriteText("The symbols shown are the closest match of global routines in the map file\n");
    WriteText("For a more accurate result, use the dump file\n\n");

    char program[kCrashPathSize] = "";
    char programMap[kCrashPathSize] = "";
    os::ReadExecutablePath(program, sizeof program);
    MapFileOf(program, programMap, sizeof programMap);
    LinkerMapFile file(gMapLine, sizeof gMapLine, gMapRead, sizeof gMapRead);
    if (int error = file.Open(programMap); error != 0) {
        CrashPrint("Failed to open map file '%s' (error %d)\n", programMap,
                   static_cast<int>(os::WinErrorFromErrno(error)));
        WriteText("\n");
        return;
    }
    file.Close();
    CrashPrint("        %-10s  %s\n", "Address", "Symbol");

    const size_t count = CollectCallFrames(*step.exception, *step.map);
    for (size_t i = 0; i < count; ++i) {
        CallFrame& frame = gFrames[i];
        uintptr_t bias = 0;
        frame.inModule = step.map->ModuleOf(frame.address, gModules[i], sizeof gModules[i], bias);
        frame.inProgram = frame.inModule && std::strcmp(gModules[i], program) == 0;
        frame.loadBias = bias;
        gQueries[i] = MapSymbolQuery{};
        // A return address belongs to the call just before it.
        gQueries[i].target = frame.address - (frame.returnAddress ? 1 : 0) - bias;
    }
    // One pass over each module's map file resolves all of that module's frames.
    MapSymbolQuery* batch[kMaxCallFrames + 1];
    for (size_t i = 0; i < count; ++i) {
        if (!gFrames[i].inModule)
            continue;
        bool seen = false;
        for (size_t j = 0; j < i && !seen; ++j)
            seen = gFrames[j].inModule && std::strcmp(gModules[j], gModules[i]) == 0;
        if (seen)
            continue;
        char mapFile[kCrashPathSize];
        if (gFrames[i].inProgram)
            std::memcpy(mapFile, programMap, sizeof mapFile);
        else if (!MapFileOf(gModules[i], mapFile, sizeof mapFile))
            continue;
        size_t batchCount = 0;
        for (size_t j = i; j < count; ++j) {
            if (gFrames[j].inModule && std::strcmp(gModules[j], gModules[i]) == 0)
                batch[batchCount++] = &gQueries[j];
        }
        if (file.Open(mapFile) == 0)
            file.Resolve(batch, batchCount);
        file.Close();
    }

    for (size_t i = 0; i < count; ++i) {
        if (i == kMaxCallFrames) {
            WriteText("Call stack dump aborted.\n");
            WriteText("\n");
            return;
        }
        const CallFrame& frame = gFrames[i];
        const MapSymbolQuery& query = gQueries[i];
        const char* symbol = query.found ? query.symbol : "?";
        const char* object = query.found ? query.object : "";
        void* address = reinterpret_cast<void*>(frame.address);
        if (frame.inModule && !frame.inProgram)
            CrashPrint("Call at %p  %s in %s (%s)\n", address, symbol, object, gModules[i]);
        else
            CrashPrint("Call at %p  %s in %s\n", address, symbol, object);
        if (IsCallStackEnd(symbol, object))
            return;
    }
}

} // namespace

sigjmp_buf* CurrentCrashStepGuard() {
    return tStepGuard;
}

void RefreshCrashTimeZone() {
    time_t now = ::time(nullptr);
    struct tm parts {};
    if (::localtime_r(&now, &parts))
        gUtcOffsetSeconds.store(parts.tm_gmtoff, std::memory_order_relaxed);
}

void CrashPrint(const char* format, ...) {
    char text[2048];
    va_list args;
    va_start(args, format);
    int length = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (length < 0)
        return;
    WriteOut(text, static_cast<size_t>(length) < sizeof text ? static_cast<size_t>(length) : sizeof text - 1);
}

void CrashLogLine(int32_t level, const char* text) {
    LocalTime now{};
    if (!NowLocal(true, now))
        now = LocalTime{1980, 1, 1, 0, 0, 0, 0};
    const char* prefix = level == 0 ? "I " : level == 1 ? "W " : "E ";
    CrashPrint("%s%04d-%02d-%02d %02d:%02d:%02d.%03d %s\n", prefix, now.year, now.month, now.day, now.hour,
               now.minute, now.second, now.millisecond, text);
}

const char* ExceptionName(uint32_t code) {
    for (const ExceptionNameEntry& entry : kExceptionNames) {
        if (entry.code == code)
            return entry.name;
    }
    return "Unknown Exception";
}

void FormatMemoryLine(uintptr_t address, size_t count, char (&line)[kMemoryLineSize]) {
    unsigned char bytes[16];
    if (count > 16)
        count = 16;
    int used = std::snprintf(line, sizeof line, "%p : ", reinterpret_cast<void*>(address));
    if (used < 0)
        used = 0;
    size_t at = static_cast<size_t>(used);
    if (count == 0 || !os::ReadProcessMemory(address, bytes, count)) {
        std::snprintf(line + at, sizeof line - at,
                      "**** **** **** **** **** **** **** **** : ****************");
        return;
    }
    for (size_t word = 0; word < 8; ++word) {
        if (word * 2 + 1 < count)
            at += static_cast<size_t>(std::snprintf(line + at, sizeof line - at, "%04x ",
                                                    bytes[word * 2] | (bytes[word * 2 + 1] << 8)));
        else
            at += static_cast<size_t>(std::snprintf(line + at, sizeof line - at, "**** "));
    }
    at += static_cast<size_t>(std::snprintf(line + at, sizeof line - at, ": "));
    for (size_t i = 0; i < 16 && at + 1 < sizeof line; ++i) {
        unsigned char c = bytes[i];
        line[at++] = i >= count                ? '*'
                     : (c < 0x20 || c == 0x7F) ? static_cast<char>(0xB7)
                                               : static_cast<char>(c);
    }
    line[at] = '\0';
}

bool IsCallStackEnd(const char* symbol, const char* object) {
    return ::strcasecmp(symbol, kMainRoutine) == 0 &&
           ::strncasecmp(object, kMainObject, sizeof kMainObject - 1) == 0;
}

void SetUpCrashNames(const char* productName, bool inSignal, CrashNames& names) {
    // The log folder: the folder of the session log, else the temporary folder.
    names.logFolder[0] = '\0';
    if (const char* log = os::FindEnvironmentValue("sessionlog")) {
        size_t folder = 0;
        for (size_t i = 0; log[i] != '\0'; ++i) {
            if (IsSeparator(log[i]))
                folder = i + 1;
        }
        if (folder >= sizeof names.logFolder) {
            CrashPrint("Failed to set up the log files folder '%s'\n", log);
        } else {
            std::memcpy(names.logFolder, log, folder);
            names.logFolder[folder] = '\0';
        }
    }
    if (names.logFolder[0] == '\0')
        TemporaryFolder(names.logFolder, sizeof names.logFolder);

    LocalTime now{};
    if (NowLocal(inSignal, now) &&
        std::snprintf(names.exceptionTime, sizeof names.exceptionTime, "%4d-%02d-%02d %02d:%02d:%02d.%03d",
                      now.year, now.month, now.day, now.hour, now.minute, now.second, now.millisecond) < 25) {
        std::memcpy(names.fileTime, names.exceptionTime, sizeof names.fileTime);
        for (char& c : names.fileTime) {
            if (c == ':')
                c = '.';
        }
    } else {
        CrashPrint("Failed to set up the exception time '%s'\n", names.exceptionTime);
    }

    const char* product = productName ? productName : "";
    int mini = std::snprintf(names.miniDump, sizeof names.miniDump, "%s%s %s.dmp", names.logFolder, product,
                             names.fileTime);
    int full = std::snprintf(names.fullDump, sizeof names.fullDump, "%s%s %s FULL.dmp", names.logFolder,
                             product, names.fileTime);
    if (mini < 0 || static_cast<size_t>(mini) >= sizeof names.miniDump || full < 0 ||
        static_cast<size_t>(full) >= sizeof names.fullDump)
        CrashPrint("Failed to set up the dump file name '%s'\n", names.miniDump);
}

void WriteCrashReport(const CrashException& exception, const CrashNames& names, bool fullDump,
                      bool inSignal) {
    WriteText("\n");
    WriteText("************************************************************\n");
    WriteText("\n");
    CrashPrint("E %s  %s at %p\n", names.exceptionTime, ExceptionName(exception.code),
               reinterpret_cast<void*>(exception.address));

    os::MemoryMapSnapshot map(gMapText, sizeof gMapText);
    map.Load();

    WriteText("\nCREATING A MINI DUMP FILE:\n");
    WriteDumpFile(exception, map, names.miniDump, kDumpWithIndirectMemory);
    if (fullDump)
        WriteDumpFile(exception, map, names.fullDump, kDumpFullMemory);

    WriteText("\nDUMPING REGISTERS:\n");
    RunGuarded(&RegistersStep, const_cast<CrashException*>(&exception));
    WriteText("\nDUMPING THE STACK:\n");
    RunGuarded(&StackStep, const_cast<CrashException*>(&exception));
    CallStackStep callStack{&exception, &map};
    RunGuarded(&CallStackStepBody, &callStack);

    if (inSignal) {
        // The session-log writer may wait for locks that the failing code holds.
        char line[100];
        std::snprintf(line, sizeof line, "Open handles: %4u, GDI objects: %4u, User objects: %4u",
                      os::CountOpenDescriptors(), 0u, 0u);
        CrashLogLine(0, line);
    } else {
        LogOpenHandles();
    }
}
