// A program that installs the crash handlers and then fails in the way its first argument names, for
// the crash tests. Its session log is the file named by the setting "sessionlog"; the crash messages
// go to the file named by TAVRIN_CRASH_TEST_MESSAGES and its progress notes to TAVRIN_CRASH_TEST_TRACE,
// because standard output moves away with the session log.

#include "runtime/base/error_handler.h"
#include "runtime/base/session_log.h"
#include "runtime/system/clock/clock_os_services.h"
#include "runtime/system/logs/message_box.h"
#include "source/ApplicationLayer/Main/crash_handler.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

int gTrace = -1;
int gMessages = -1;
char gFullDumpMarker[64];

void Note(const std::string& text) {
    if (gTrace >= 0) {
        std::string line = text + "\n";
        [[maybe_unused]] ssize_t n = ::write(gTrace, line.data(), line.size());
    }
}

void RecordMessage(const char* text, const char* caption, MessageBoxIcon icon, bool topmost) {
    std::string entry = std::string(caption) + "|" + (icon == MessageBoxIcon::Error ? "error" : "other") +
                        "|" + (topmost ? "topmost" : "normal") + "|" + text + "\n";
    if (gMessages >= 0) {
        [[maybe_unused]] ssize_t n = ::write(gMessages, entry.data(), entry.size());
    }
}

void NoteRaw(const char* line) {
    if (gTrace >= 0) {
        [[maybe_unused]] ssize_t n = ::write(gTrace, line, std::strlen(line));
    }
}

bool OnSignalStack() {
    stack_t current{};
    return ::sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_ONSTACK) != 0;
}

// The instance release as the application shell registers it, telling where it ran.
void RegisterInstanceRelease() {
    SetCrashInstanceRelease(
        [] { NoteRaw(OnSignalStack() ? "safe release in the handler\n" : "safe release\n"); },
        [] { NoteRaw(OnSignalStack() ? "release in the handler\n" : "release outside the handler\n"); });
}

int OpenAppend(const char* path) {
    return path ? ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
}

} // namespace

// The failures, as functions with names the call stack can show.
struct CrashScenario {
    __attribute__((noinline, no_sanitize("undefined"))) static void WriteToInvalidAddress() {
        volatile int* volatile target = reinterpret_cast<int*>(uintptr_t{16});
        *target = 1;
    }
    __attribute__((noinline, no_sanitize("undefined"))) static int DivideByZero(int zero) {
        volatile int divisor = zero;
        return 100 / divisor;
    }
    __attribute__((noinline)) static void IllegalInstruction() { __builtin_trap(); }
    __attribute__((noinline)) static void Abort() { std::abort(); }
    __attribute__((noinline)) static void Throw() { throw std::runtime_error("not caught"); }
    __attribute__((noinline)) static int Recurse(int levels) {
        volatile int depth = levels;
        if (depth == 0) {
            WriteToInvalidAddress();
            return 0;
        }
        return Recurse(depth - 1) + 1;
    }
    __attribute__((noinline)) static int Overflow(int level) {
        volatile int depth = level;
        volatile char pad[256];
        pad[0] = static_cast<char>(depth);
        if (depth < 0)
            return 0;
        return Overflow(depth + 1) + pad[0];
    }
    __attribute__((noinline)) static void CallDumpAndContinue(int times) {
        for (int i = 1; i <= times; ++i) {
            try {
                DumpAndContinue();
                Note("returned " + std::to_string(i));
            } catch (const Tav_SE_Exception& e) {
                char text[40];
                std::snprintf(text, sizeof text, "caught %d 0x%x", i, e.Code());
                Note(text);
            }
        }
    }
};

struct PureBase {
    PureBase() { Call(); }
    virtual ~PureBase() = default;
    __attribute__((noinline)) void Call() { Run(); }
    virtual void Run() = 0;
};
struct PureDerived : PureBase {
    void Run() override {}
};

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    const std::string scenario = argv[1];
    const int count = argc > 2 ? std::atoi(argv[2]) : 1;

    // The session log, as the folder set-up redirects standard output into it.
    if (int log = OpenAppend(std::getenv("sessionlog")); log >= 0) {
        ::dup2(log, STDOUT_FILENO);
        ::dup2(log, STDERR_FILENO);
        ::close(log);
    }
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    gTrace = OpenAppend(std::getenv("TAVRIN_CRASH_TEST_TRACE"));
    gMessages = OpenAppend(std::getenv("TAVRIN_CRASH_TEST_MESSAGES"));
    if (gMessages >= 0)
        SetSystemMessageBox(&RecordMessage);

    InstallCrashHandlers("CrashTest", "Crash Test Program");
    Note("installed");

    if (scenario == "segv") {
        CrashScenario::WriteToInvalidAddress();
    } else if (scenario == "segv-inside-log-line") {
        LockSessionLog();
        CrashScenario::WriteToInvalidAddress();
    } else if (scenario == "fpe") {
        CrashScenario::DivideByZero(0);
    } else if (scenario == "ill") {
        CrashScenario::IllegalInstruction();
    } else if (scenario == "abort") {
        CrashScenario::Abort();
    } else if (scenario == "exception") {
        CrashScenario::Throw();
    } else if (scenario == "purecall") {
        PureDerived derived;
    } else if (scenario == "deep") {
        CrashScenario::Recurse(150);
    } else if (scenario == "overflow") {
        CrashScenario::Overflow(0);
    } else if (scenario == "fullmarker") {
        // Built here, so that the text stands nowhere else in memory.
        std::string marker = "MARKER";
        marker = "TAVRIN-FULL-DUMP-" + marker;
        std::memcpy(gFullDumpMarker, marker.data(), marker.size());
        marker.assign(marker.size(), ' ');
        CrashScenario::WriteToInvalidAddress();
    } else if (scenario == "shutdown") {
        SetCrashShuttingDown();
        CrashScenario::WriteToInvalidAddress();
    } else if (scenario == "release-segv") {
        RegisterInstanceRelease();
        CrashScenario::WriteToInvalidAddress();
    } else if (scenario == "release-guarded") {
        RegisterInstanceRelease();
        bool faulted = RunCrashGuarded([](void*) { CrashScenario::WriteToInvalidAddress(); }, nullptr);
        Note(faulted ? "guarded faulted" : "guarded returned");
        return 7;
    } else if (scenario == "release-fatal") {
        RegisterInstanceRelease();
        InstallFatalHook();
        FatalExit(5, true);
    } else if (scenario == "guarded") {
        // One fault after another, each inside the frame of the main routine.
        for (int i = 1; i <= count; ++i) {
            bool faulted = RunCrashGuarded([](void*) { CrashScenario::WriteToInvalidAddress(); }, nullptr);
            Note("guarded " + std::to_string(i) + (faulted ? " faulted" : " returned"));
        }
        return 7;
    } else if (scenario == "fatal") {
        // The fatal exit as module initialisation installs it.
        InstallFatalHook();
        FatalExit(5, true);
    } else if (scenario == "dumpandcontinue") {
        CrashScenario::CallDumpAndContinue(count);
        Note("done");
        return 0;
    } else if (scenario == "invalidparameter") {
        for (int i = 0; i < count; ++i)
            InvalidParameterHandler();
        Note("done");
        return 0;
    }
    Note("not failed");
    return 3;
}
