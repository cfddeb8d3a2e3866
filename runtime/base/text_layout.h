#pragma once
// Long texts broken into lines for dialogs and logs (a line break is a CR inside the text), small
// clean-ups of counted strings, and counted strings written to the session log for diagnosis.

#include "runtime/base/pstring.h"

#include <cstdint>

inline constexpr char kLineBreak = '\r';

// Breaks s into lines of at most width characters in place: at a CR, at the last blank (which becomes
// a CR), after a "." far behind the last blank, or after width characters. A double-byte character is
// never split. st 2 when a CR must be inserted and s is full (s stays as wrapped so far), else 0.
void WrapStringLines(pString s, int32_t width, int32_t* st);
// Moves the first line of s (by the same rule, at most width and line's maximum characters) into line;
// the taken characters, with the CR or blank at which the line ended, are deleted from the front of s.
void TakeFirstLine(pString s, pString line, int32_t width);

// The first non-blank character at or after pos, pos advanced to it; NUL (pos after the text) when none.
char SkipBlanksAt(const CountedString* s, int32_t* pos);
// Every character the code page does not class as printable becomes ch.
void ReplaceNonPrintable(pString s, char ch);
// True when s holds neither "(*" nor "*)", with count = length + 1; otherwise count is the position of
// the marker found ("(*" is searched first). Nil gives true and count 0.
bool HasNoCommentMarkers(const CountedString* s, int32_t* count);

// Writes s to the session log at level 0 in entries of at most 69 characters per line; framed puts the
// text between double quotes; markBreaks shows each CR of a framed text as "<CR>" and adds the maximum.
void PrintStringEx(const CountedString* s, bool markBreaks, bool framed);
void LogStringFramed(const CountedString* s);
void LogString(const CountedString* s);
