#pragma once
// Long texts (SuperStr): a counted string holds at most 65000 characters, so a text that may be longer is
// held as nil, a single pString, or a list head whose members are pString pieces in text order. Pieces
// produced by splitting end with CR LF; a line longer than 64998 characters is cut there and gets a CR LF
// added. A build (open, appends, close) grows its last piece, first in one shared scratch string when
// that is free, and leaves every piece sized to its text.

#include "runtime/base/pstring.h"

#include <cstdint>

class CString;

using SuperStr = void*;

inline constexpr int32_t kSuperPieceMaximum = kStringMaxLength;
// Longest run of a line without its CR LF in one piece.
inline constexpr int32_t kSuperLineCut = kSuperPieceMaximum - 2;

// The piece being read (nil before the first) and the 1-based position in it.
struct SuperStrIter {
    pString piece;
    int32_t pos;
};

// Module initialisation: the shared scratch string and its free flag.
void InitSuperStrings();

// Building.
void OpenSuperString(SuperStr* sp);
// n characters, split into pieces at CR LF as described above.
void AddToSuperString(SuperStr* sp, const char* text, int32_t n);
// n characters into the growing piece, which is first moved out when it cannot take them (keeping room
// for a CR LF unless exact).
void AppendToSuperStr(SuperStr* sp, const char* text, int32_t n, bool exact);
// A CR LF first when the text is not empty, then s's text.
void AddLineToSuperString(SuperStr* sp, const CountedString* s);
void CloseSuperString(SuperStr* sp);
void CStringToSuperString(const CString& text, SuperStr* sp);

// Reading.
int32_t SuperStrLength(const void* sp);
uint32_t SuperStrMemSize(const void* sp);
void SuperStrToCString(const void* sp, CString& text);
void InitSuperStrIter(SuperStrIter* iter);
// The next piece; a single string is returned once. At the end nil, with position 0.
pString NextSuperStrElem(const void* sp, SuperStrIter* iter);
// The character at the iterator (moving on to the next piece as needed), then the position advances;
// NUL at the end.
void SuperStrGetChar(const void* sp, char* ch, SuperStrIter* iter);
bool SuperStrIterAtEnd(const void* sp, const CountedString* piece, int32_t pos);
// The next line: its characters (without the CR LF) inside the current piece and their count; n is 0 at
// the end (and for an empty line).
void NextSuperStrPart(const void* sp, SuperStrIter* iter, const char** chars, int32_t* n);
// s receives the next line; 0, or s's maximum (s left empty) when the line is longer than that.
int32_t SuperStrPartToString(const void* sp, pString s, SuperStrIter* iter);
// The position of the first CR followed by an LF at or after from; 0 when none.
int32_t FindCRLF(const CountedString* s, int32_t from);

// Copying and freeing.
void DuplicateSuperString(const void* sp, SuperStr* copy);
void DisposeSuperString(SuperStr* sp);
