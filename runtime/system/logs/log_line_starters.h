#pragma once
// The session log's older line starters: the caller starts a line with one of these (prefix and time
// stamp only) and prints the rest, with the closing newline, on standard output itself. No lock is
// taken, so the pieces may interleave with other threads' output.

// "E ", "W " or "I ", then the local time of the process-wide clock, which they create when it does
// not exist yet: unlike mPrint's lines, these never carry the stand-in stamp of 1980.
void WriteError();
void WriteWarning();
void WriteInfo();
