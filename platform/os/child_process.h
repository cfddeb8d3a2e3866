#pragma once
// Programs started as children of this process: unlike a detached start, the program sees this
// process as its parent and can tell when it ends.

#include "platform/os/win_error.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform::os {

// Starts argv[0] (a path, or a name searched on PATH) with the arguments, without waiting for it. It
// inherits the environment and the standard streams, no other descriptor, and no blocked or ignored
// signals.
// kErrorSuccess with its process id, or the system error of the start that failed.
WinError StartChildProcess(const std::vector<std::string>& argv, uint32_t& processId);

// For a forked child just before exec: clears the signal mask and returns ignored signals to their
// default (exec keeps both, and threads of this process block or ignore the exit signals).
// Async-signal-safe.
void ResetSignalsForExec();

// Whether the child has ended; its exit code (128 + signal when a signal ended it) is then collected.
bool ChildProcessEnded(uint32_t processId, int* exitCode = nullptr);

// Asks a child to end (SIGTERM) and waits up to the time for it; one still running then is killed.
// The child is collected either way, so that it is gone when this returns.
void EndChildProcess(uint32_t processId, uint32_t waitMs);

// A command line split as the system splits one: blanks separate, double quotes group.
std::vector<std::string> SplitCommandLine(const std::string& commandLine);

} // namespace platform::os
