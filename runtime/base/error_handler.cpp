#include "runtime/base/error_handler.h"



#include "platform/os/hook_ledger.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "runtime/base/session_log.h"

namespace {

constexpr int32_t kMessageCount = 54;
constexpr int32_t kAssertionMessage = 14;

// Fixed 60-byte fields; the trailing blanks belong to the texts.
constexpr char kMessages[kMessageCount][60] = {
    "Overrun detected in task ",
    "Fatal Overrun detected in task ",
    "Latency detected in task ",
    "Changed timecritical cycletime",
    "Protected Data Command Invoker:",
    "Protected Data Command:",
    "Protected Data POU Definition:",
    "Protected Data POU Instance:",
    "Protected Data POU InitValues:",
    "Protected Data POU Keep:",
    "Protected Data Longjob:",
    "Protected Data Heap:",
    "Protected Data Object:",
    "Protected Data Schedule:",
    "Assertion:",
    "HWError 16#",
    "MMSWriteProxy:",
    "FWIntVerSM:CRC did not match original",
    "FWIntVerSM:Address parameter failure",
    "HWConf",
    "Protocol handler did not respond",
    "FB has too big variable",
    "IOAccess config error",
    "IOAccess cyclic error",
    "Seq. ver.: no contact with SM",
    "Error in 1131 application",
    "SSP was never initialized",
    "FPGA stall timer not started",
    "Call to SM failed",
    "Vital call to SM failed",
    "Application domain corrupt",
    "Application run-time structure corrupt",
    "Application download heap check failed",
    "Diff. results in dbl. app. compilation",
    "App. source vs. output check failed",
    "Service rejected for safety reasons",
    "CCI runtime CRC check failed in PM",
    "IOInterface config error",
    "CRC check failed when reading file",
    "ProgControl ScanGroup cyclic error ",
    "ProgControl ScanGroup transient error ",
    "HWBackground IOScan cyclic error ",
    "CRC check failed when reading source",
    "VerifyPutValueInModuleInst failed",
    "OLU App State Transfer failed in Trainee",
    "Timeout during collection of CoRV data in SM",
    "CRC check of CORV data failed in SM",
    "Invalid CoRV data detected for some SIL-3 application",
    "OLU switch failed in Primary",
    "OLU supervision expired",
    "OLU switch failed in Trainee",
    "Starvation detected:",
    "The update of unit status is taking too long.",
    "Low level hardware error detected",
};

constexpr const char* kBadCall = "ErrorHandler: Called with erroneous parameters.";
constexpr const char* kFatalNotice = "Fatal call to ErrorHandler, see the log for further information";

std::atomic<FatalExitHandler> gFatalExitHandler{nullptr};
std::atomic<FatalMessageBox> gFatalMessageBox{nullptr};
std::atomic<VosFatalHook> gVosFatalHook{nullptr};
std::atomic<bool> gExiting{false};

[[noreturn]] void EndProcess(int32_t exitCode) {
    // Static destructors are not run: other threads may still be working on the state they own.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

void CheckClassAndSeverity(int32_t errorClass, int32_t severity) {
    Assertion(errorClass >= 1 && errorClass <= 3, kBadCall);
    Assertion(severity >= 1 && severity <= 5, kBadCall);
}

void CheckMessage(int32_t message) {
    Assertion(message >= 0 && message < kMessageCount, kBadCall);
}

// Severity 5: tell the user, then end with exit code 2 and a crash report.
bool Conclude(int32_t severity) {
    if (severity < 5)
        return false;
    if (FatalMessageBox box = gFatalMessageBox.load(std::memory_order_acquire))
        box(kFatalNotice);
    else
        mPrint(2, "%s", kFatalNotice);
    FatalExit(2, true);
}

} // namespace

bool ErrorHandler(int32_t errorClass, int32_t severity, int32_t message, const char* text) {
    CheckClassAndSeverity(errorClass, severity);
    CheckMessage(message);
    if (text != nullptr)
        mPrint(2, "%s %s", kMessages[message], text);
    else
        mPrint(2, "%s", kMessages[message]);
    return Conclude(severity);
}

bool ErrorHandlerValues(int32_t errorClass, int32_t severity, int32_t message, int32_t value1,
                        int32_t value2) {
    CheckClassAndSeverity(errorClass, severity);
    CheckMessage(message);
    // Each part is cut to the room left in the line.
    char line[200];
    size_t used = 0;
    auto account = [&](int written) {
        if (written > 0)
            used = std::min(sizeof line - 1, used + static_cast<size_t>(written));
    };
    account(std::snprintf(line, sizeof line, "%s", kMessages[message]));
    for (int32_t value : {value1, value2}) {
        if (value != kErrorNoValue)
            account(std::snprintf(line + used, sizeof line - used, " %d", value));
    }
    mPrint(2, "%s", line);
    return Conclude(severity);
}

bool ErrorHandlerText(int32_t errorClass, int32_t severity, const char* text, int32_t source) {
    CheckClassAndSeverity(errorClass, severity);
    Assertion(text != nullptr, kBadCall);
    Assertion(source == 2 || source == 3 || source == 5, kBadCall);
    mPrint(2, "%s", text);
    return Conclude(severity);
}

void AssertFailed(const char* text) {
    ErrorHandler(2, 5, kAssertionMessage, text);
    FatalExit(2, true); // not reached: severity 5 ends the process
}

void TrapAssert() {
    AssertFailed("TrapAssert");
}

void vosSetFatalHook(VosFatalHook hook) {
    gVosFatalHook.store(hook, std::memory_order_release);
}

void vosFatalError(uint32_t code) {
    mPrint(0, "vosFatalError: 0x%x", code);
    if (VosFatalHook hook = gVosFatalHook.load(std::memory_order_acquire))
        hook();
    EndProcess(1);
}

void SetFatalExitHandler(FatalExitHandler handler) {
    NoteHookSlot("SetFatalExitHandler", handler != nullptr);
    gFatalExitHandler.store(handler, std::memory_order_release);
}

void SetFatalMessageBox(FatalMessageBox box) {
    NoteHookSlot("SetFatalMessageBox", box != nullptr);
    gFatalMessageBox.store(box, std::memory_order_release);
}

void FatalExit(int32_t exitCode, bool dump) {
    // A failure inside the orderly exit must not run it again.
    if (!gExiting.exchange(true)) {
        if (FatalExitHandler handler = gFatalExitHandler.load(std::memory_order_acquire))
            handler(exitCode, dump);
    }
    EndProcess(exitCode);
}
