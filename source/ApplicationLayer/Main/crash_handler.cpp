#include "source/ApplicationLayer/Main/crash_handler.h"

#include "platform/os/signal_safe.h"
#include "platform/os/hook_ledger.h"
#include "runtime/base/session_log.h"
#include "runtime/system/clock/clock_os_services.h"
#include "runtime/system/logs/message_box.h"
#include "runtime/system/logs/settings.h"
#include "source/ApplicationLayer/Main/crash_report.h"

#include <atomic>
#include <cerrno>
#include <csetjmp>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <fcntl.h>
#include <pthread.h>
#include <semaphore.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace os = platform::os;

// The fault path runs inside a signal handler: it writes with plain system calls from buffers of its
// own (no allocation, no stdio locks) and reads memory through the kernel. What it cannot do that way
// it does before the fault: the alternate signal stack, the crash message thread and the names are
// set up at installation.

namespace {

enum class Verdict { ExecuteHandler, ContinueSearch };

constexpr size_t kNameSize = 260;
constexpr size_t kMessageSize = 1001;
constexpr uint32_t kMaxCrashReports = 3;
constexpr uint32_t kDumpAndContinueReports = 5;
constexpr uint32_t kDumpAndContinueNotices = 100;
constexpr uint32_t kDumpAndContinueReturns = 3;
constexpr uint32_t kInvalidParameterCalls = 3;
constexpr long kMessagePollNs = 50L * 1000 * 1000;
// A fault this close to the stack pointer is the stack running out.
constexpr uintptr_t kStackOverflowReach = 64 * 1024;
// The code under which an abort is reported (the system's fatal application exit).
constexpr uint32_t kFatalAppExit = 0x40000015;

const int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP};

std::atomic<bool> gFullDump{false};
char gProductName[kNameSize] = "";
char gDisplayName[kNameSize] = "";
std::atomic<uint32_t> gCrashCount{0};
std::atomic<bool> gShuttingDown{false};
std::atomic<bool> gMessageBoxFlag{false};
std::atomic<uint32_t> gDumpAndContinueCount{0};
std::atomic<uint32_t> gDumpAndContinueFilterCount{0};
std::atomic<uint32_t> gInvalidParameterCount{0};
std::atomic<bool> gInvalidParameterInstalled{false};
std::atomic<bool> gPureCallInstalled{false};
std::atomic<CrashReleaseRoutine> gSignalSafeInstanceRelease{nullptr};
std::atomic<CrashReleaseRoutine> gInstanceRelease{nullptr};
// A fault's instance release, left for the guarded frame: it may not run in the signal handler.
std::atomic<bool> gInstanceReleasePending{false};
std::atomic<CrashReleaseRoutine> gMailboxClose{nullptr};

// The crash message thread, started at installation and woken by the failing thread.
sem_t gMessageWake;
std::atomic<bool> gMessageThreadRunning{false};
pthread_t gMessageThread;
char gMessageText[kMessageSize];

// One report at a time; the thread that writes one may fail again inside it.
std::atomic<long> gReportOwner{0};
int gReportDepth = 0;

alignas(16) char gAlternateStack[256 * 1024];

// The frame of RunCrashGuarded on this thread.
__thread sigjmp_buf* tRunFrame __attribute__((tls_model("initial-exec"))) = nullptr;

long ThreadId() {
    return ::syscall(SYS_gettid);
}

void Pause(long nanoseconds) {
    struct timespec pause {
        0, nanoseconds
    };
    while (::nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
}

class ReportLock {
public:
    ReportLock() {
        const long self = ThreadId();
        if (gReportOwner.load(std::memory_order_acquire) != self) {
            long expected = 0;
            while (!gReportOwner.compare_exchange_weak(expected, self, std::memory_order_acquire)) {
                expected = 0;
                Pause(1000 * 1000);
            }
        }
        ++gReportDepth;
    }
    ~ReportLock() {
        if (--gReportDepth == 0)
            gReportOwner.store(0, std::memory_order_release);
    }
    ReportLock(const ReportLock&) = delete;
    ReportLock& operator=(const ReportLock&) = delete;

    // A report left by a jump out of it.
    static void Abandon() {
        if (gReportOwner.load(std::memory_order_acquire) == ThreadId()) {
            gReportDepth = 0;
            gReportOwner.store(0, std::memory_order_release);
        }
    }
};

void CopyName(const char* text, char* out) {
    std::snprintf(out, kNameSize, "%s", text ? text : "");
}

void FlushStandardOutput(bool inSignal) {
    if (!inSignal) {
        std::fflush(stdout);
        return;
    }
    // The failing code may hold the stream's lock: then its buffered text stays where it is.
    if (::ftrylockfile(stdout) == 0) {
        ::fflush_unlocked(stdout);
        ::funlockfile(stdout);
    }
}

void* CrashMessageThread(void*) {
    for (;;) {
        if (::sem_wait(&gMessageWake) != 0)
            continue;
        ShowSystemMessageBox(gMessageText, "Error", MessageBoxIcon::Error, true);
        gMessageBoxFlag.store(false, std::memory_order_release);
    }
    return nullptr;
}

void StartCrashMessageThread() {
    if (gMessageThreadRunning.load() || ::sem_init(&gMessageWake, 0, 0) != 0)
        return;
    pthread_attr_t attributes;
    ::pthread_attr_init(&attributes);
    ::pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    if (::pthread_create(&gMessageThread, &attributes, &CrashMessageThread, nullptr) == 0)
        gMessageThreadRunning.store(true);
    ::pthread_attr_destroy(&attributes);
}

// Shows the crash message on its own thread and waits until the user has closed it.
void ShowCrashMessage(const char* logFolder) {
    if (!gMessageThreadRunning.load() || ::pthread_equal(::pthread_self(), gMessageThread))
        return;
    std::snprintf(gMessageText, sizeof gMessageText,
                  "%s has encountered a problem and needs to close.\nWe are sorry for the inconvenience.\n\n"
                  "Log and dump files are stored in\n'%s'",
                  gDisplayName, logFolder);
    // Without a box the text goes to the log; the crashed thread may hold the session-log lock, so it
    // is written here directly rather than through the message thread.
    if (!HasSystemMessageBox()) {
        char line[sizeof gMessageText + 8];
        std::snprintf(line, sizeof line, "Error: %s", gMessageText);
        CrashLogLine(2, line);
        return;
    }
    gMessageBoxFlag.store(true, std::memory_order_release);
    ::sem_post(&gMessageWake);
    while (gMessageBoxFlag.load(std::memory_order_acquire))
        Pause(kMessagePollNs);
}

int OpenTemporaryOutput() {
    char folder[kCrashPathSize];
    const char* tmp = os::FindEnvironmentValue("TMPDIR");
    std::snprintf(folder, sizeof folder, "%s", tmp ? tmp : "/tmp");
    int fd = ::open(folder, O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0)
        return fd;
    // Without unnamed files: a named one, removed at once.
    char name[kCrashPathSize + 40];
    std::snprintf(name, sizeof name, "%s/tavrin-crash-%ld.log", folder, static_cast<long>(::getpid()));
    fd = ::open(name, O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::unlink(name);
    return fd;
}

// The session log goes to its crash name; the rest of the output goes to a temporary file. Files
// open elsewhere can be renamed here, so no stream needs closing first.
void SaveSessionLog(const CrashNames& names) {
    const char* log = os::FindEnvironmentValue("sessionlog");
    const char* base = log ? log : "";
    for (const char* p = base; *p != '\0'; ++p) {
        if (*p == '/' || *p == '\\')
            base = p + 1;
    }
    char saved[4 * kCrashPathSize];
    std::snprintf(saved, sizeof saved, "%s%s %s %s", names.logFolder, gProductName, names.fileTime, base);
    int output = OpenTemporaryOutput();
    if (output >= 0) {
        ::dup2(output, STDOUT_FILENO);
        ::dup2(output, STDERR_FILENO);
        ::close(output);
    }
    if (!log || ::rename(log, saved) != 0)
        CrashLogLine(2, "Failed to rename session log file.\n");
}

void ReleaseInstance(bool inSignal) {
    if (CrashReleaseRoutine release = gSignalSafeInstanceRelease.load())
        release();
    if (inSignal)
        gInstanceReleasePending.store(true);
    else if (CrashReleaseRoutine release = gInstanceRelease.load())
        release();
}

Verdict UnhandledExceptionFilter(const CrashException& exception, bool inSignal) {
    ReleaseInstance(inSignal);
    if (gShuttingDown.load())
        return Verdict::ExecuteHandler;
    FlushStandardOutput(inSignal);
    const uint32_t count = ++gCrashCount;
    if (count <= kMaxCrashReports) {
        {
            ReportLock lock;
            CrashNames names;
            SetUpCrashNames(gProductName, inSignal, names);
            WriteCrashReport(exception, names, gFullDump.load(), inSignal);
            if (!os::FindEnvironmentValue("kw_windowoutput"))
                SaveSessionLog(names);
            ShowCrashMessage(names.logFolder);
        }
        if (CrashReleaseRoutine close = gMailboxClose.load())
            close();
        return Verdict::ExecuteHandler;
    }
    return count == kMaxCrashReports + 1 ? Verdict::ExecuteHandler : Verdict::ContinueSearch;
}

// After the report: back into RunCrashGuarded when the failing thread runs in one, else the process
// ends the way the signal ends it.
[[noreturn]] void EndAfterVerdict(Verdict verdict, int signal) {
    if (verdict == Verdict::ExecuteHandler && tRunFrame)
        siglongjmp(*tRunFrame, 1);
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    ::sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    sigset_t unblock;
    ::sigemptyset(&unblock);
    ::sigaddset(&unblock, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &unblock, nullptr);
    ::raise(signal);
    ::_exit(128 + signal);
}

uint32_t ExceptionCodeOf(int signal, const siginfo_t* info, const ucontext_t* context) {
    switch (signal) {
    case SIGSEGV: {
        const uintptr_t fault = reinterpret_cast<uintptr_t>(info->si_addr);
        const uintptr_t sp = static_cast<uint32_t>(context->uc_mcontext.gregs[REG_ESP]);
        const uintptr_t distance = fault < sp ? sp - fault : fault - sp;
        return distance <= kStackOverflowReach ? 0xC00000FD : 0xC0000005;
    }
    case SIGBUS:
        return info->si_code == BUS_ADRALN ? 0x80000002 : 0xC0000006;
    case SIGFPE:
        switch (info->si_code) {
        case FPE_INTDIV:
            return 0xC0000094;
        case FPE_INTOVF:
            return 0xC0000095;
        case FPE_FLTDIV:
            return 0xC000008E;
        case FPE_FLTOVF:
            return 0xC0000091;
        case FPE_FLTUND:
            return 0xC0000093;
        case FPE_FLTRES:
            return 0xC000008F;
        case FPE_FLTSUB:
            return 0xC000008C;
        default:
            return 0xC0000090;
        }
    case SIGILL:
        return info->si_code == ILL_PRVOPC || info->si_code == ILL_PRVREG ? 0xC0000096 : 0xC000001D;
    case SIGTRAP:
        return info->si_code == TRAP_TRACE ? 0x80000004 : 0x80000003;
    default:
        return kFatalAppExit;
    }
}

// Entered with the stack realigned: qemu's user-mode emulation may deliver a signal on a stack that is
// not 16-byte aligned, which the sanitizers' frame layout relies on.
__attribute__((force_align_arg_pointer)) void FaultHandler(int signal, siginfo_t* info, void* raw) {
    // A fault inside a step of a report being written ends that step only.
    if (sigjmp_buf* guard = CurrentCrashStepGuard())
        siglongjmp(*guard, 1);
    const ucontext_t* context = static_cast<const ucontext_t*>(raw);
    CrashException exception;
    exception.code = ExceptionCodeOf(signal, info, context);
    exception.address = static_cast<uint32_t>(context->uc_mcontext.gregs[REG_EIP]);
    exception.signal = signal;
    exception.signalCode = info->si_code;
    if (signal != SIGABRT)
        exception.faultAddress = reinterpret_cast<uintptr_t>(info->si_addr);
    exception.context = context;
    EndAfterVerdict(UnhandledExceptionFilter(exception, true), signal);
}

void InstallFaultHandlers() {
    stack_t alternate{};
    alternate.ss_sp = gAlternateStack;
    alternate.ss_size = sizeof gAlternateStack;
    ::sigaltstack(&alternate, nullptr);
    struct sigaction action {};
    action.sa_sigaction = &FaultHandler;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    ::sigemptyset(&action.sa_mask);
    for (int signal : kFaultSignals)
        ::sigaction(signal, &action, nullptr);
}

// An exception the program raises itself: its registers as the raising routine took them, with the
// caller's address as the failing one.
CrashException RaisedException(uint32_t code, uintptr_t caller, ucontext_t& context) {
    context.uc_mcontext.gregs[REG_EIP] = static_cast<greg_t>(caller);
    CrashException exception;
    exception.code = code;
    exception.address = caller;
    exception.context = &context;
    return exception;
}

void DumpAndContinueFilter(const CrashException& exception) {
    FlushStandardOutput(false);
    {
        ReportLock lock;
        CrashNames names;
        SetUpCrashNames(gProductName, false, names);
        WriteCrashReport(exception, names, false, false);
        std::fflush(stdout);
    }
    if (++gDumpAndContinueFilterCount > kDumpAndContinueReturns)
        throw Tav_SE_Exception(exception.code, reinterpret_cast<const void*>(exception.address));
}

// The registers are taken in a frame of their own, which the caller's locals do not share.
__attribute__((noinline)) void RaiseDumpAndContinue(uintptr_t caller) {
    ucontext_t context;
    ::getcontext(&context);
    DumpAndContinueFilter(RaisedException(DUMP_AND_CONTINUE_EXCEPTION, caller, context));
}

[[noreturn]] void TerminateHandler() {
    FlushStandardOutput(false);
    CrashPrint("term_func\n");
    try {
        DumpAndContinue();
    } catch (...) {
        // Already on the way to the unhandled-exception path.
    }
    std::abort();
}

} // namespace

// The pure-call handler: called through the table slot of a pure virtual function.
extern "C" [[noreturn]] __attribute__((noinline)) void __cxa_pure_virtual() {
    const uintptr_t caller = reinterpret_cast<uintptr_t>(__builtin_return_address(0));
    if (!gPureCallInstalled.load()) {
        static const char kText[] = "pure virtual method called\n";
        [[maybe_unused]] ssize_t n = ::write(STDERR_FILENO, kText, sizeof kText - 1);
        std::terminate();
    }
    mPrint(2, "PURE VIRTUAL FUNCTION WAS CALLED. THE PROGRAM WILL TERMINATE");
    ucontext_t context;
    ::getcontext(&context);
    CrashException exception = RaisedException(PURE_VIRTUAL_EXCEPTION, caller, context);
    EndAfterVerdict(UnhandledExceptionFilter(exception, false), SIGABRT);
}

void InstallCrashHandlers(const char* productShortName, const char* productDisplayName) {
    std::set_terminate(&TerminateHandler);
    gFullDump.store(GetEnvRef("Qit_FullDump") != nullptr);
    CopyName(productShortName, gProductName);
    CopyName(productDisplayName, gDisplayName);
    SetCrashReportWriter(&WriteFatalExitCrashReport);
    RefreshCrashTimeZone();
    StartCrashMessageThread();
    if (!os::DebuggerAttached())
        InstallFaultHandlers();
    gPureCallInstalled.store(true);
    gInvalidParameterInstalled.store(true);
}

void SetCrashShuttingDown() {
    gShuttingDown.store(true);
}

void SetCrashInstanceRelease(CrashReleaseRoutine signalSafeRelease, CrashReleaseRoutine release) {
    NoteHookSlot("SetCrashInstanceRelease", signalSafeRelease != nullptr && release != nullptr);
    gSignalSafeInstanceRelease.store(signalSafeRelease);
    gInstanceRelease.store(release);
}

void SetCrashMailboxClose(CrashReleaseRoutine close) {
    NoteHookSlot("SetCrashMailboxClose", close != nullptr);
    gMailboxClose.store(close);
}

__attribute__((noinline)) void DumpAndContinue() {
    const uintptr_t caller = reinterpret_cast<uintptr_t>(__builtin_return_address(0));
    const uint32_t count = ++gDumpAndContinueCount;
    if (count <= kDumpAndContinueReports) {
        RaiseDumpAndContinue(caller);
        if (count == kDumpAndContinueReports)
            CrashPrint("Printouts from DumpAndContinue are now disabled\n.");
    } else if (count < kDumpAndContinueNotices) {
        FlushStandardOutput(false);
        CrashPrint("DumpAndContinue was called but the printouts are disabled\n");
    }
}

__attribute__((noinline)) void WriteFatalExitCrashReport() {
    const uintptr_t caller = reinterpret_cast<uintptr_t>(__builtin_return_address(0));
    ucontext_t context;
    ::getcontext(&context);
    UnhandledExceptionFilter(RaisedException(INTERNAL_ERROR_ASSERTION, caller, context), false);
}

bool RunCrashGuarded(void (*body)(void*), void* argument) {
    sigjmp_buf frame;
    sigjmp_buf* const previous = tRunFrame;
    if (sigsetjmp(frame, 1) != 0) {
        tRunFrame = previous;
        ReportLock::Abandon();
        // Out of the signal handler now: what the report could not release there.
        if (gInstanceReleasePending.exchange(false)) {
            if (CrashReleaseRoutine release = gInstanceRelease.load())
                release();
        }
        return true;
    }
    tRunFrame = &frame;
    body(argument);
    tRunFrame = previous;
    return false;
}

void InvalidParameterHandler() {
    if (++gInvalidParameterCount >= kInvalidParameterCalls && gInvalidParameterInstalled.exchange(false)) {
        FlushStandardOutput(false);
        CrashPrint("InvalidParameterHandler disabled\n");
    }
    FlushStandardOutput(false);
    CrashPrint("\n************************************************************\n\n");
    CrashPrint("INVALID PARAMETER WAS DETECTED.\n\n");
    CrashPrint("    More details are available in DEBUG build.\n\n");
    CrashPrint("    GENERATE DUMP FILE AND GENERATE CALL STACK PRINTOUTS.\n");
    CrashPrint("    TRY TO CONTINUE...\n");
    DumpAndContinue();
}

CrashCounts GetCrashCounts() {
    return CrashCounts{gCrashCount.load(), gDumpAndContinueCount.load(), gDumpAndContinueFilterCount.load(),
                       gInvalidParameterCount.load()};
}
