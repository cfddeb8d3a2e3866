#pragma once
// The crash report shared by the crash handler's filters: file names, the exception lines, the dump
// files, registers, stack and call stack, written straight to standard output (the session log)
// with buffers of its own, so that it can run inside a fault handler.

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <ucontext.h>

// What failed: a fault caught as a signal, or an exception the program raised itself.
struct CrashException {
    uint32_t code = 0;
    uintptr_t address = 0; // the failing instruction, or the caller of the raising routine
    int signal = 0;        // 0 for an exception the program raised
    int signalCode = 0;
    uintptr_t faultAddress = 0;
    const ucontext_t* context = nullptr; // registers at the failure
};

inline constexpr size_t kCrashPathSize = 260;

// The crash file names of one report.
struct CrashNames {
    char logFolder[kCrashPathSize] = "";
    char exceptionTime[25] = "";
    char fileTime[25] = "";
    char miniDump[kCrashPathSize] = "";
    char fullDump[kCrashPathSize + 8] = "";
};

// Works out the names (printing the failure line of a rule that fails); inSignal says whether the
// local time must be had without the C library's time-zone lock.
void SetUpCrashNames(const char* productName, bool inSignal, CrashNames& names);
// Keeps the local time's offset from UTC for reports written inside a fault handler.
void RefreshCrashTimeZone();

// The whole report, steps 2 to 7; the full dump only when asked for.
void WriteCrashReport(const CrashException& exception, const CrashNames& names, bool fullDump, bool inSignal);

// The name printed for an exception code ("Unknown Exception" for codes without one).
const char* ExceptionName(uint32_t code);

// Text to standard output, formatted into a buffer of the caller's stack.
void CrashPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A session-log line with level prefix and the time stamp, for the report's own log lines.
void CrashLogLine(int32_t level, const char* text);

// One memory line: "%p : " with up to eight 16-bit words and the 16 bytes as characters; count bytes
// of the 16 are shown (1..16), the rest as missing.
inline constexpr size_t kMemoryLineSize = 75;
void FormatMemoryLine(uintptr_t address, size_t count, char (&line)[kMemoryLineSize]);

// Whether a printed frame ends the call stack: the application's main routine in its library.
bool IsCallStackEnd(const char* symbol, const char* object);

// The guard of the report step running on this thread; null outside a step. A fault inside a step
// jumps back to it and the report goes on with the next step.
sigjmp_buf* CurrentCrashStepGuard();
