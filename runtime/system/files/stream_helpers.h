#pragma once
// Look-ahead tests on open text streams for the readers of the controller system layer.

#include <cstdio>

// True when the end-of-file indicator is set; otherwise false for standard input (nothing is read), and
// for other streams one character is read ahead and pushed back, the end counting when that read fails.
bool IsEndOfFile(FILE* stream);
// True when the next character is a newline or the stream is at its end; nothing is consumed.
bool IsEndOfLine(FILE* stream);
// The next character without consuming it; -1 at the end; a newline comes back as a blank (32).
int PeekChar(FILE* stream);
