#pragma once
// Identifiers: 32 bytes, blank-padded, not NUL-terminated. A name is plain (letters, digits and "_",
// not starting with a digit) or quoted ("'" to the closing "'", printable characters inside). Case is
// ignored through the code page's tables unless a compare asks to be exact.

#include "runtime/base/pstring.h"

class CString;

inline constexpr int32_t kIdentLength = 32;
using ident = char[kIdentLength];

// Quoted: the position of the closing quote (at most 32); plain: the characters before the first blank.
int32_t IdentLength(const char* id);

// At most 32 characters of text, blank-padded.
void TextToIdent(char* id, const char* text);
// The same; true when the text ended within 32 characters.
bool TextToIdentFits(const char* text, char* id);
// n (at most 32) characters of buffer from the 1-based position pos, blank-padded.
void CharsToIdent(const char* buffer, int32_t pos, int32_t n, char* id);
// The text trimmed of white space at both ends, then as TextToIdent.
void CStringToIdent(const CString& text, char* id);
// The first IdentLength characters.
void IdentToCString(const char* id, CString& text);
// The same, also stopping at the first blank and at size - 1; NUL-terminated.
void IdentToText(const char* id, char* buffer, int32_t size);
// The first min(length, 32) characters of s without their TABs, blank-padded.
void StringToIdent(const CountedString* s, char* id);
// A valid identifier read at pos; all blanks when there is none.
void ScanIdent(const CountedString* s, int32_t pos, char* id);

// s's text becomes the identifier. Returns 0, or IdentLength when it does not fit (s is left empty).
int32_t IdentToStr(const char* id, pString s);
// Appends what fits; with the consistency-check switch on, a dropped character is fatal.
void AddIdToStr(pString s, const char* id);
void AddIdToStrLimited(pString s, const char* id);
// As InsertStringChars: status 1 when it does not fit; pos advances.
void InsertIdent(pString s, const char* id, int32_t* pos, int32_t* status);
// Makes room by cutting s's end, then inserts as much of the identifier as fits before the maximum.
void InsertIdentKeepZid(pString s, const char* id, int32_t pos);

// The decimal text of value after the identifier's characters, cut at 32 characters.
void AppendIntToIdent(char* id, int32_t value);
void TextIntToIdent(char* id, const char* text, int32_t value);

// All 32 bytes equal.
bool CompareIdent32(const char* a, const char* b, bool exact);
// Equal up to the terminator: the first blank, or the closing quote when both are quoted.
bool IdentsEqual(const char* a, const char* b, bool exact);
// Case-insensitive equality up to the terminator; when different, *aGreater tells whether a's first
// differing upper-cased character is the greater unsigned byte.
bool IdentCompareOrder(const char* a, const char* b, bool* aGreater);
void LowerCaseIdent(char* id);
void CopyIdent(const char* from, char* to);

// A new vIdent element holding a copy.
char* NewIdent(const char* id);
char* NewIdentFromValue(const char* id);
// A new list of new vIdent elements copied from a list of them.
void* CopyIdentList(const void* list);
