#pragma once
// The end of every failure path of the older modules: one error line in the session log, and for
// severity 5 a message to the user and the fatal exit.

#include <cstdint>

// Class 1..3, severity 1..5 (5 is fatal), message 0..53 of the fixed table; text may be nil.
// Returns false; severity 5 does not return.
bool ErrorHandler(int32_t errorClass, int32_t severity, int32_t message, const char* text);

// The message followed by up to two integers; kErrorNoValue leaves a value out.
inline constexpr int32_t kErrorNoValue = 0x7FFFFFFF;
bool ErrorHandlerValues(int32_t errorClass, int32_t severity, int32_t message, int32_t value1,
                        int32_t value2);

// A caller's text without a table message; source is 2, 3 or 5.
bool ErrorHandlerText(int32_t errorClass, int32_t severity, const char* text, int32_t source);

[[noreturn]] void AssertFailed(const char* text);

// A false condition is fatal: ErrorHandler(2, 5, 14, "<Unknown>").
inline void Assert(bool condition) {
    if (!condition)
        AssertFailed("<Unknown>");
}
// A false condition is fatal with the text ("No assert message" for nil).
inline void Assertion(bool condition, const char* text) {
    if (!condition)
        AssertFailed(text != nullptr ? text : "No assert message");
}
[[noreturn]] void TrapAssert();

// Fatal error of the operating-system layer: logs the code, then the fatal hook or exit code 1.
[[noreturn]] void vosFatalError(uint32_t code);
using VosFatalHook = void (*)();
void vosSetFatalHook(VosFatalHook hook);

// Ends the process. The application shell registers its orderly exit (crash report when dump is set,
// then the application's exit processing); without one, or when it returns, the process ends here with
// the exit code.
[[noreturn]] void FatalExit(int32_t exitCode, bool dump);
using FatalExitHandler = void (*)(int32_t exitCode, bool dump);
void SetFatalExitHandler(FatalExitHandler handler);

// Shows the severity-5 notice to the user and returns when it is closed. Without one registered (no
// user interface yet) the text goes to the session log.
using FatalMessageBox = void (*)(const char* text);
void SetFatalMessageBox(FatalMessageBox box);
