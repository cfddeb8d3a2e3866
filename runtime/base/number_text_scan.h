#pragma once
// Numbers read from counted strings at the caller's 1-based position variable, which the scanners
// advance. Status words: 0 success, 1 no number (also characters after the number where the whole
// string must be one), 2 overflow. On failure the result is 0.

#include "runtime/base/pstring.h"

#include <cstdint>

inline constexpr int32_t kScanOk = 0;
inline constexpr int32_t kScanNoNumber = 1;
inline constexpr int32_t kScanOverflow = 2;

// Skips blanks, takes an optional sign, then decimal digits with single "_" between digits; the whole
// signed 32-bit range. On success pos is just after the last digit.
int32_t ScanInteger(const CountedString* s, int32_t* pos, int32_t* st);
// The same for octal digits; a digit 8 or 9 gives st 1. Afterwards pos is NumberEnd of the start.
int32_t ScanOctal(const CountedString* s, int32_t* pos, int32_t* st);
// The position just after the number token at start (blanks, a sign, digits with single "_"); start
// when the token has no digit.
int32_t NumberEnd(const CountedString* s, int32_t start);

// Digits (with single "_" between them) accumulated in double precision; a value above the largest
// single-precision power of ten gives st 2, the digits still consumed. With skipBlanks, blanks and a
// sign are taken first.
double ScanRealPart(const CountedString* s, int32_t* pos, bool skipBlanks, int32_t* digitCount,
                    bool* negative, int32_t* st);
// A real: digits, an optional fraction after "." and an optional exponent after "E" or "e"; an exponent
// of more than 36, or a fraction of more than 36 digits, gives st 2. An "E" without digits is left.
double ScanReal(const CountedString* s, int32_t* pos, int32_t* st);

// From position 1; the whole string must be the number.
int32_t StringToInt(const CountedString* s, int32_t* st);
double StringToReal(const CountedString* s, int32_t* st);

// The trimmed, non-blank text of digits, with one "." allowed among its last three characters, read as
// one decimal number with the "." ignored ("1.25" gives 125). status 1 on success; -30 and value -1
// otherwise.
void ParseDecimalDigits(const CountedString* s, int32_t* value, int32_t* status);
