#pragma once
// Editing and searching counted strings in place. Nothing here allocates: an edit either cuts at the
// string's maximum or refuses. Positions are 1-based; the editing operations write at the caller's
// position variable and advance it. Status words: 0 success, 1 refused (nothing changed; also for a
// position below 1), 3 cut at the maximum.

#include "runtime/base/pstring.h"

inline constexpr int32_t kStringOk = 0;
inline constexpr int32_t kStringRefused = 1;
inline constexpr int32_t kStringCut = 3;
inline constexpr int32_t kStringBadChar = 6;
// The most characters InsertStringChars moves in one call.
inline constexpr int32_t kMaxInsertChars = 140;

// Writing at a position; past the end the gap is filled with blanks.
void InsertStringChar(pString s, char ch, int32_t* pos, int32_t* status);
// A full, non-empty string loses its last character first.
void InsertStringCharForced(pString s, char ch, int32_t* pos);
void PutStringChar(pString s, char ch, int32_t* pos, int32_t* status);
void InsertStringChars(pString s, const char* chars, int32_t* pos, int32_t n, int32_t* status);
void InsertStringBlanks(pString s, int32_t* pos, int32_t n, int32_t* status);
// Inserts at the stored position, which then moves on by one (also after a refusal; it is held at
// maximum + 1). Status 6 for a character code above 255.
void InsertStringAtCursor(pString* s, int32_t ch, int32_t* status);
// The first n characters of src; what would pass dst's maximum is dropped (status 3).
void InsertString(pString dst, const CountedString* src, int32_t* pos, int32_t n, int32_t* status);
// Removes n characters at pos; pos stays. The stored position follows the text.
void DeleteStringChars(pString s, int32_t* pos, int32_t n, int32_t* status);
// Makes room by cutting dst's end first, then inserts as much of src as fits before the maximum.
void InsertStringDroppingTail(pString dst, const CountedString* src, int32_t pos);
// dst's text becomes n characters of src from pos; dst's stored position stays.
void GetSubString(const CountedString* src, pString dst, int32_t* pos, int32_t n, int32_t* status);

// Appending, cut at the room left; each returns the new length.
int32_t AddString(pString dst, const CountedString* src);
int32_t AddCharsToStr(pString s, const char* buffer, int32_t n);
int32_t AddTextToStr(pString s, const char* text);
int32_t AddStringChar(pString s, char ch);
// A blank between the two texts unless one of them already has one there.
int32_t AddStringSpaced(pString dst, const CountedString* src);
// A CR before src when dst is not empty.
int32_t AddStringLine(pString dst, const CountedString* src);

// Trimming blanks and case mapping through the code page's tables.
void TrimTrailingBlanks(pString s);
void Trim(pString s);
void UpperCaseString(pString s);
// Copy through the upper- or lower-case table; *status 3 when cut. Returns dst's new stored position.
int32_t CopyStringUpper(const CountedString* src, pString dst, int32_t* status);
int32_t CopyStringLower(const CountedString* src, pString dst, int32_t* status);
void ReplaceStringChar(pString s, char from, char to, bool exact, int32_t* status);

// Reading and searching; a position result of 0 means not found.
char StringCharAt(const CountedString* s, int32_t pos, int32_t* status);
int32_t CharPos(const CountedString* s, char ch, int32_t from, bool exact);
int32_t SubStringPos(const CountedString* s, const CountedString* sub, int32_t from, bool exact);
bool StringsEqual(const CountedString* a, const CountedString* b, bool exact);
// Case-insensitive order of the runtime comparisons: characters compare as signed bytes.
bool StringGreater(const CountedString* a, const CountedString* b);

// Order of sorted name lists: digit runs compare by value ("item9" before "item10"), the rest ignoring
// case. Negative, 0 or positive.
int NaturalCompare(const char* a, const char* b);
int NaturalCompareStrings(const CountedString* a, const CountedString* b);
// For sorting arrays of text pointers: pa and pb point at the texts' pointers.
int NaturalCompareIndirect(const void* pa, const void* pb);
