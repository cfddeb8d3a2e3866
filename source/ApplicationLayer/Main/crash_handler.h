#pragma once
// Crash handling. A fault the program cannot recover from (a signal for an invalid memory access,
// a bus error, an arithmetic fault, an illegal instruction, an abort, an uncaught exception) leaves a
// dump file and a crash report (registers, stack, call stack) in the log folder, the session log
// saved under a crash name, and a message to the user. DumpAndContinue writes the same report for
// code that meets an inconsistent state and goes on.

#include <cstdint>

// Exception codes of the program's own.
inline constexpr uint32_t INTERNAL_ERROR_ASSERTION = 0x1000;
inline constexpr uint32_t BUFFER_OVERRUN_EXCEPTION = 0x1001;
inline constexpr uint32_t PURE_VIRTUAL_EXCEPTION = 0x1002;
inline constexpr uint32_t DUMP_AND_CONTINUE_EXCEPTION = 0x1003;
inline constexpr uint32_t TOP_LEVEL_FILTER_EXCEPTION = 0x1004;

// A failure carried as a C++ exception: its exception code and where it happened.
class Tav_SE_Exception {
public:
    Tav_SE_Exception(uint32_t code, const void* address) : code_(code), address_(address) {}
    uint32_t Code() const { return code_; }
    const void* Address() const { return address_; }

private:
    uint32_t code_;
    const void* address_;
};

// Installs every handler, once, at the start of the main routine (before the instance check): the
// terminate handler; the full-dump switch from the setting Qit_FullDump; the product's short name
// for the crash file names and its display name for the crash message; the fault handlers (unless a
// debugger is attached); the pure-call and invalid-parameter handlers; the crash report of the fatal
// exit.
void InstallCrashHandlers(const char* productShortName, const char* productDisplayName);

// From the orderly shut-down's phase 3 on, faults end the process without a report.
void SetCrashShuttingDown();

// What the failing process gives up before its report: the application shell's single-instance
// object and instance-table entry, and the communication stack's mailboxes to the MMS server.
// A fault is reported inside its signal handler, where only async-signal-safe work may run: there
// only signalSafeRelease runs (the single-instance lock), and release (the instance-table entry, with
// its log lines and locks) follows once the guarded main body has been left. A fault outside it ends
// the process, whose table entry the next start frees. The failures that are not signals run both.
using CrashReleaseRoutine = void (*)();
void SetCrashInstanceRelease(CrashReleaseRoutine signalSafeRelease, CrashReleaseRoutine release);
void SetCrashMailboxClose(CrashReleaseRoutine close);

// Writes a crash report and returns. The sixth and later calls write none (up to the 99th they say
// so); the fourth report leaves the caller with a Tav_SE_Exception.
void DumpAndContinue();

// The crash report of the fatal exit (FatalExit asked for a dump): exception 0x1000 through the
// unhandled-exception path, with the message to the user; returns to the fatal exit.
void WriteFatalExitCrashReport();

// Runs body; when a fault on this thread is handled by the crash report, body is left and the result
// is true (the main routine then returns 1).
bool RunCrashGuarded(void (*body)(void* argument), void* argument);

// The run-time library's invalid-parameter hook: reports and lets the failing call go on with its
// error result; disables itself from its third call on.
void InvalidParameterHandler();

// How often each path was taken in this process.
struct CrashCounts {
    uint32_t crashes;
    uint32_t dumpAndContinue;
    uint32_t dumpAndContinueReports;
    uint32_t invalidParameter;
};
CrashCounts GetCrashCounts();
