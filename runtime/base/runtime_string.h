#pragma once
// The string functions that applications running in the controller runtime emulation call as system
// functions: the IEC 61131-3 string functions and comparisons, the conversions between strings and the
// elementary types, string parameter passing and the serial-protocol string helpers. The runtime's table
// of system functions leads to these operations by number (given with each).
//
// Functions that return a string return a temporary string from the string pool (maximum 1000, so every
// result is cut at 1000 characters); the application hands it back with ReleaseTmpString. Nil string
// arguments are fatal, except for the serial helpers, which report every failure in their status word.
// Comparisons ignore case.

#include "runtime/base/clock_values.h"
#include "runtime/base/pstring.h"

#include <cstdint>

// Shared operations.
// n characters from p, with p clamped into 1 .. length and n into 0 .. length - p + 1.
pString MidString(const CountedString* s, int32_t p, int32_t n);
// Writes from dst's position (blanks before it) a's characters from a's position, then b's from b's
// position; dst's position becomes length + 1. st: 0, 3 cut at dst's maximum, 1 (nothing written) when
// a position lies beyond its string's end + 1. dst must be neither a nor b.
void ConcatStrings(const CountedString* a, const CountedString* b, pString dst, int32_t* st);
// Matches s from its position against pattern ("*" any run, "?" any one character; case-sensitive when
// exact). On success s's position becomes the place of the first matched pattern character that is not
// "?", or s's length when every matched one was "?". Texts over 140 characters: st 2 and no match.
bool WildcardMatch(const CountedString* pattern, pString s, bool exact, int32_t* st);

// IEC string functions.
int32_t RtLen(const CountedString* s);                       // 65 len
pString RtLeft(const CountedString* s, int32_t n);           // 66 left
pString RtRight(const CountedString* s, int32_t n);          // 67 right
pString RtMid(const CountedString* s, int32_t p, int32_t n); // 68 mid
pString RtConcat(pString s1, pString s2);                    // 69 concat (positions become 1)
pString RtInsert(const CountedString* s1, const CountedString* s2, int32_t p);             // 70 insert
pString RtDelete(const CountedString* s, int32_t p, int32_t n);                            // 71 delete
pString RtReplace(const CountedString* s1, const CountedString* s2, int32_t p, int32_t n); // 72 replace
int32_t RtFind(const CountedString* s1, const CountedString* s2);                          // 73 find
// 74 match: s's position after a case-sensitive WildcardMatch from position 1, 0 without a match.
int32_t RtMatch(pString s, const CountedString* pattern);
bool RtGt(const CountedString* s1, const CountedString* s2); // 75 gt
bool RtGe(const CountedString* s1, const CountedString* s2); // 76 ge
bool RtLe(const CountedString* s1, const CountedString* s2); // 77 le
bool RtLt(const CountedString* s1, const CountedString* s2); // 78 lt
bool RtEq(const CountedString* s1, const CountedString* s2); // 79 eq
bool RtNe(const CountedString* s1, const CountedString* s2); // 80 ne
void ReleaseTmpString(pString s);                            // 81 ReleaseTmpString
// 82 addsuffix: appends what fits in place; s's position becomes 1.
void AddSuffix(pString s, const CountedString* suffix);

// Selection over strings (a copy of the chosen input).
pString RtLimit(const CountedString* mn, const CountedString* in, const CountedString* mx); // 176 limit
// 177 min, 178 max: over count inputs (at least one); the first wins among equals.
pString RtMin(const CountedString* const* inputs, int32_t count);
pString RtMax(const CountedString* const* inputs, int32_t count);
// 179 mux: input k of count; k below 0 gives the first, k beyond the last the last.
pString RtMux(int32_t k, const CountedString* const* inputs, int32_t count);

// 232, 233: dst := src (given directly or through a pointer), cut at dst's maximum; position 1.
void ParPassStrByValue(const CountedString* src, pString dst);
void ParPassStrByValueRef(const CountedString* const* src, pString dst);

// Conversions.
bool RtStringToBool(const CountedString* s);      // 368: "true", "on" or "1", ignoring case
pString RtBoolToString(int32_t value);            // 369: "TRUE" or "FALSE" by the lowest bit
pString RtWordToString(uint32_t value);           // 370: "16#..."
pString RtDWordToString(uint32_t value);          // 372
uint32_t RtStringToWord(const CountedString* s);  // 371: an integer literal; 0 when bad or above 65535
uint32_t RtStringToUInt(const CountedString* s);  // 379
uint32_t RtStringToDWord(const CountedString* s); // 373: 0 when bad
pString RtDIntToString(int32_t value);            // 374, decimal
pString RtIntToString(int32_t value);             // 376
pString RtUIntToString(int32_t value);            // 378
int32_t RtStringToDInt(const CountedString* s);   // 375: as a DINT literal, 0 when not accepted
int32_t RtStringToInt(const CountedString* s);    // 377: as an INT literal, 0 when not accepted
pString RtRealToString(float value);              // 380
float RtStringToReal(const CountedString* s);     // 381: clamped to +-1e38
pString RtTimeToString(const Duration& duration); // 382: IEC duration text
Duration RtStringToTime(const CountedString* s, int32_t* status);                     // 383
pString RtDateAndTimeToString(const TimeValue& time);                                 // 384
TimeValue RtStringToDateAndTime(const CountedString* s, int32_t* status);             // 385
pString RtDateAndTimeToStringFmt(const TimeValue& time, const CountedString* format); // 386
TimeValue RtStringToDateAndTimeFmt(const CountedString* s, const CountedString* format,
                                   int32_t* status);                              // 387
pString RtTimeToStringFmt(const Duration& duration, const CountedString* format); // 388
// 389, 390: in the base with its prefix (16 for base 0); 391, 392 signed; 393 unsigned.
pString RtWordToStringBase(uint32_t value, int32_t base);
pString RtDIntToStringBase(int32_t value, int32_t base);
pString RtUIntToStringBase(uint32_t value, int32_t base);

// Serial-protocol helpers: the string as a byte buffer (Pos counts from 1). Status words:
inline constexpr int32_t kSerialOk = 0;
inline constexpr int32_t kSerialBeyondLength = 1; // also a nil string
inline constexpr int32_t kSerialNoRoom = 3;
inline constexpr int32_t kSerialNotFound = 4;    // also not a hexadecimal digit
inline constexpr int32_t kSerialBadArgument = 5; // bad position or digit count
inline constexpr int32_t kSerialBadChar = 6;     // character code outside 1 .. 255
int32_t SerialStringFindASCII(const CountedString* s, int32_t pos, int32_t value, int32_t* st); // 83
int32_t SerialStringGetASCII(const CountedString* s, int32_t pos, int32_t* st);                 // 84
void SerialStringPutASCII(pString s, int32_t pos, int32_t value, int32_t* st);                  // 85
void SerialStringAppendASCII(pString s, int32_t value, int32_t* st);                            // 86
// 87: up to count (1..8) hexadecimal digits from pos; a non-digit ends the number (st 4 at pos itself).
uint32_t SerialStringHexToDWORD(const CountedString* s, int32_t pos, int32_t count, int32_t* st);
// 88: count characters from pos become the low 4 count bits of value in upper-case hexadecimal.
void SerialStringReplaceHex(pString s, int32_t pos, int32_t count, uint32_t value, int32_t* st);
void SerialStringAppendHex(pString s, int32_t count, uint32_t value, int32_t* st); // 89
// 93, 94, 95: the destination receives the characters, at most its maximum, or is cleared.
void SerialStringMid(const CountedString* source, int32_t position, int32_t length, pString destination);
void SerialStringLeft(const CountedString* source, int32_t length, pString destination);
void SerialStringRight(const CountedString* source, int32_t length, pString destination);
