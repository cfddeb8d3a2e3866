#pragma once
// The start log: a plain text file in which start-up, build, download and resolve steps leave
// time-stamped progress lines. It is created anew by the main body and written unbuffered.

#include "runtime/base/pstring.h"

void StartLogOpen();
// "<local time> (<source>) - <text>"
void StartLogWrite(const char* source, const char* text);
// An empty line, 80 "#" and an empty line.
void StartLogSeparator();
// "   " (or "*  " when marked) and the text; the counted-string form wraps into lines of 77.
void StartLogIndented(const CountedString* text, bool marked);
void StartLogIndentedLine(const CountedString* text, bool marked);
void StartLogIndentedText(const char* text, bool marked);
bool IsStartLogOpen();
void CloseStartLog();

// The pieces of at most width characters that the wrapped form writes.
void SplitStartLogLines(const char* text, int width,
                        void (*piece)(const char* line, int length, void* context), void* context);
