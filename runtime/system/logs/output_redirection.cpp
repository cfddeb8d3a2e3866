#include "runtime/system/logs/output_redirection.h"

#include "platform/os/file_system.h"
#include "platform/os/named_lock.h"
#include "platform/os/process.h"
#include "runtime/base/error_handler.h"
#include "runtime/base/session_log.h"
#include "runtime/system/files/file_objects.h"
#include "runtime/system/logs/message_box.h"
#include "runtime/system/logs/settings.h"

#include <atomic>
#include <cstdio>
#include <string>

namespace os = platform::os;

namespace {

constexpr size_t kTitlePathMax = 186;

std::atomic<bool> gOutputIsSessionLog{false};

bool OpenConsoleWindow() {
    std::string title = "OUTPUT FROM  " + os::ExecutablePath().substr(0, kTitlePathMax);
    std::fputs(" \n", stdout);
    std::fflush(stdout);
    if (os::OpenConsole(title) != os::kErrorSuccess)
        return false;
    if (os::SetConsoleEventHandler(ConsoleCtrlHandler) != os::kErrorSuccess)
        mPrint(0, "Could not set console control handler");
    return true;
}

void OpenLogFile() {
    FILE* log = OpenSessionLogFile();
    if (!log) {
        char logFile[kPathBufferSize] = "";
        char folder[kPathBufferSize] = "";
        GetEnvVar("sessionlog", logFile, sizeof logFile);
        GetEnvVar("LogFilesDir", folder, sizeof folder);
        std::string text =
            std::string("The log file or directory is not writeable. Tavrin will not be able to "
                        "start. \n\n") +
            folder + logFile;
        ShowSystemMessageBox(text.c_str(), "Fatal log error", MessageBoxIcon::Error, true);
        FatalExit(-1, false);
    }
    os::RedirectStandardStreams(fileno(log));
}

} // namespace

bool ConsoleCtrlHandler(uint32_t event) {
    return event == os::kConsoleCloseEvent;
}

void RedirectStandardOutput() {
    // In a terminal session every session has its own working folder and log; elsewhere a running
    // instance owns the log.
    if (!QueryTerminalSession(nullptr, nullptr, 0) && os::NamedLockHeldElsewhere(kSingleInstanceName))
        return;
    // Without a terminal to show it, the console window's output goes to the log file after all.
    if (GetEnvRef("kw_windowoutput") == nullptr || !OpenConsoleWindow())
        OpenLogFile();
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    gOutputIsSessionLog = true;
}

bool OutputIsSessionLog() {
    return gOutputIsSessionLog;
}
