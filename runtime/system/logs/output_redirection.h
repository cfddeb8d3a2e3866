#pragma once
// Where the process's standard output and standard error go: the session-log file, or with the
// setting kw_windowoutput a console window, which here is the terminal the program runs in. A second
// instance leaves its output where it is and never touches the running instance's log.

#include <cstdint>

// The single-instance object of the application shell, whose holder is the running instance.
inline constexpr char kSingleInstanceName[] = "Global\\Tavrin is running";

// Called once during folder set-up, after LogFilesDir and sessionlog are set. Ends the process when
// the session-log file cannot be written.
void RedirectStandardOutput();

// True once RedirectStandardOutput has made the output this process's session log (the log file or
// the console window); false in a second instance, whose output is not a session log.
bool OutputIsSessionLog();

// The console's control events: true for the close event (2), false for every other.
bool ConsoleCtrlHandler(uint32_t event);
