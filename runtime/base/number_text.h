#pragma once
// Numbers written into counted strings: decimal and octal integers, reals with a configurable number of
// significant digits and a switch to exponent form, and integers in the radices of IEC literals.
// Formatting writes at the caller's position variable and advances it (the string-editing conventions);
// status words: 0 success, 1 no room or field too wide (the string is unchanged), 2 invalid real (the
// string receives "overflow" or "error").

#include "runtime/base/pstring.h"

#include <cstdint>

inline constexpr int32_t kNumberOk = 0;
inline constexpr int32_t kNumberNoRoom = 1;
inline constexpr int32_t kNumberInvalidReal = 2;

// Widest field and longest text a formatter builds.
inline constexpr int32_t kNumberFieldSize = 140;
// The largest decimal exponent: bounds the decimals written and the exponent the real scanner accepts.
inline constexpr int32_t kMaxDecimalExponent = 36;
// RadixDigits writes at most 32 binary digits, a sign and the NUL.
inline constexpr int32_t kRadixDigitsBufferSize = 34;

// One set of real-format settings.
struct RealFormat {
    int32_t digits;       // significant digits (general set only), used 1..15
    uint8_t keepZeros;    // 0: trailing zeros are removed
    uint8_t decimalsMode; // 1: FormatRealDecimals, 0: FormatRealRounded
    float upper;          // fixed form below this magnitude ...
    float lower;          // ... and above this one
    int32_t width;
};

// A default copy and a current copy. Callers change the current copy for exactly one formatting call:
// every formatting call copies the default back when it finishes.
struct RealFormatSettings {
    RealFormat defaults;
    RealFormat current;
};
// Serves RealToString, PutRealToString and the runtime's real-to-string conversion.
extern RealFormatSettings GeneralRealFormat;
// Serves the real message parameters.
extern RealFormatSettings ParameterRealFormat;
// Both sets back to their built-in defaults (string initialisation).
void InitRealFormats();
inline void ResetRealFormat(RealFormatSettings& settings) {
    settings.current = settings.defaults;
}

// Integers, right-aligned in width (blanks in front); a width above 140 gives st 1.
void PutIntToString(pString s, int32_t value, int32_t* pos, int32_t width, int32_t* st);
void PutOctalToString(pString s, int32_t value, int32_t* pos, int32_t width, int32_t* st);
// s is cleared and receives the decimal text.
void IntToString(int32_t value, pString s);

// The two real formatters: fixed form when lower < |x| < upper or x is 0, else exponent form ("E+06").
// Decimals are 1..36; FormatRealRounded also takes 0 (no decimal point) and negative decimals down to
// -30, which round x to a multiple of 10^-decimals.
void FormatRealDecimals(pString s, double x, int32_t* pos, int32_t width, int32_t decimals, double lower,
                        double upper, bool trimZeros, int32_t* st);
void FormatRealRounded(pString s, double x, int32_t* pos, int32_t width, int32_t decimals, double lower,
                       double upper, bool trimZeros, int32_t* st);
// The C library's formatting with 0..6 decimals; exponent form when |x| > 1e6 or 0 < |x| < 1e-6.
void PutRealPrintf(pString s, double x, int32_t* pos, int32_t width, int32_t decimals, int32_t* st);
// With the current general settings, which are reset to their defaults afterwards.
void RealToString(double x, pString s);
void PutRealToString(pString s, double x, int32_t* pos, int32_t* st);
// Inserts "overflow" for the codes 1 and 2, "error" for 3, nothing otherwise.
void PutRealErrorText(pString s, int32_t* pos, int32_t code);

// The digits of value, most significant first, NUL-terminated, into kRadixDigitsBufferSize bytes.
// Radices 2, 8 and 16 take the 32 bits as unsigned; radix 10 with isSigned writes "-" and the magnitude
// of a negative value; other radices divide as unsigned. A radix outside 2..39 gives "".
void RadixDigits(uint32_t value, char* buffer, int32_t radix, bool isSigned);
// The IEC prefix of a radix ("16#"); "" for the radices that have none.
const char* RadixPrefix(int32_t radix);

// A new string of maximum 1000 (the caller deletes it) with the prefixed digits; radix 10 without its
// prefix, signed for IntToRadixString. Radices without a prefix and radices above 16 give "".
pString IntToRadixString(int32_t value, int32_t radix);
pString UIntToRadixString(uint32_t value, int32_t radix);
// Into a NUL-terminated buffer of size bytes: "-" (radix 10 only), the prefix when withPrefix, the digits.
// 1 when all of it fitted, 0 otherwise (what fits is written) and for radices without a prefix.
int32_t IntToRadixText(char* buffer, int32_t size, int32_t value, int32_t radix, bool withPrefix);
int32_t UIntToRadixText(char* buffer, int32_t size, uint32_t value, int32_t radix, bool withPrefix);

namespace number_text_detail {
// 0 for a valid single-precision value; 1 plus infinity, 2 minus infinity, 3 NaN, 4 denormal. x is judged
// in its single-precision form, so a double beyond the float range counts as infinite.
int32_t ClassifySingleReal(double x);
} // namespace number_text_detail
