#pragma once
// The session log's line writer: levelled, time-stamped lines on standard output, which start-up
// redirects to the session-log file.

#include <cstdarg>
#include <cstdint>

// Level 0 information "I ", 1 warning "W ", 2 error "E " (prefix and time stamp); any other level is a
// bare line. Always adds the newline. One line is never split by another mPrint line.
int mPrint(int32_t level, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The same line with a finished text, printed unchanged; the source values are not printed.
int mPrintEx(int32_t level, uint32_t source1, uint32_t source2, const char* text);

// Body of mPrint and mPrintEx; call only with the session-log lock held.
void PrintLogLine(int32_t level, const char* format, va_list args);

// The recursive session-log lock.
void LockSessionLog();
void UnlockSessionLog();

// The clock service registers the writer of the local-time stamp ("YYYY-MM-DD HH:MI:SS.TTT ").
// Until then lines carry "1980-01-01 00:00:00.000 ". (The older line starters WriteError, WriteWarning
// and WriteInfo, which create the clock first, are the system layer's: log_line_starters.h.)
using LogTimeStampWriter = void (*)();
void SetLogTimeStampWriter(LogTimeStampWriter writer);
