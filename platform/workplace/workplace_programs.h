#pragma once
// The platform workplace's servers (its launcher, its path resolver) are programs outside this system.
// A server is found by its class name in the classes store (key "<class name>", value "Program": the
// program's path) and each call starts it with an argument vector: no shell ever sees the names, paths
// and identities passed. Its answer is its exit code (0 for success) and what it writes on standard
// output.

#include "platform/os/win_error.h"

#include <string>
#include <vector>

namespace platform::workplace {

// The program registered for the class name; false when there is none.
bool FindRegisteredProgram(const std::string& className, std::string& program);

// Starts argv[0] with the arguments, waits for it and collects its standard output (at most 1 MiB;
// more is read and dropped). kErrorSuccess when it ran, whatever its exit code; exitCode is 128 +
// the signal for a program a signal ended.
os::WinError RunProgram(const std::vector<std::string>& argv, int& exitCode, std::string& output);

// The file names of the programs running now, as each was started (the last part of its first
// argument), so that a program started through an interpreter or an emulator still shows its own name.
std::vector<std::string> RunningProgramNames();

} // namespace platform::workplace
