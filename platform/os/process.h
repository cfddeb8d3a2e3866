#pragma once
// The running process, the processes it starts, its standard streams and its terminal.

#include "platform/os/win_error.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::os {

uint32_t ProcessId();

// The nice value the process started with. Thread priorities are steps from it, so that a program
// started under `nice` keeps every level apart from its neighbours as far as the range allows.
int StartingNice();
// A nice value kept within the system's range, -20 to 19.
int ClampedNice(int nice);

// The login name of the user running the process; empty when unknown.
std::string UserName();

// The error beep: the bell on the controlling terminal when the process has one.
void ErrorBeep();

// Starts a program (searched on PATH) in the given folder (the current one when empty) without
// waiting for it; the started process does not inherit the caller's descriptors beyond the three
// standard ones. Failure to start is reported with the system error.
WinError StartDetachedProcess(const std::vector<std::string>& argv, std::string_view workingFolder);

// Points the descriptors of standard output and standard error at fd.
WinError RedirectStandardStreams(int fd);

// The console window: standard output and standard error are reopened on the process's
// controlling terminal, which gets the title and black text on a white background. Fails
// (changing nothing) when the process has no terminal.
WinError OpenConsole(std::string_view title);

// Console control events as the system numbers them.
constexpr uint32_t kConsoleInterruptEvent = 0; // SIGINT
constexpr uint32_t kConsoleBreakEvent = 1;     // SIGQUIT
constexpr uint32_t kConsoleCloseEvent = 2;     // SIGHUP: the terminal went away

// Installs the handler that hears of the console control events. An interrupt or break that the
// handler answers with true is swallowed; any other answer, and the close event whatever the
// answer (the window is gone), ends the process in the signal's default way.
WinError SetConsoleEventHandler(bool (*handler)(uint32_t event));

} // namespace platform::os
