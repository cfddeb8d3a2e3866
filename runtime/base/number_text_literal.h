#pragma once
// IEC 61131-3 integer literals ("DINT#16#FF", "2#1010_0101", "-42") and the short address texts of the
// controllers ("%MW10", "P17").

#include "runtime/base/cstring.h"
#include "runtime/base/pstring.h"

#include <cstdint>

// The part after a leading type name and "#" ("DINT#16#FF" gives "16#FF"); otherwise the text itself.
CString ParseTypedLiteralPrefix(const CString& text);
// Decimal digits (radix 10) or "2#", "8#", "10#" or "16#" and digits of that radix, "_" ignored, within
// 32 bits unsigned. On failure 0 with radix 0.
uint32_t ParseIntLiteral(const CString& text, int32_t* radix);

// The type prefix stripped, an optional "-", then judged against the type's range: negative values
// only in radix 10; the 16-bit types take 32768..65535 in radix 2, 8 and 16 as bit patterns. On failure
// 0 and ok false.
int32_t LiteralToInt(const CString& text, bool* ok);
int32_t LiteralToDInt(const CString& text, bool* ok);
uint32_t LiteralToUInt(const CString& text, bool* ok);
uint32_t LiteralToUDInt(const CString& text, bool* ok);

// Address areas and sizes.
inline constexpr int32_t kAddressAreaInput = 0;  // I
inline constexpr int32_t kAddressAreaOutput = 1; // Q
inline constexpr int32_t kAddressAreaMemory = 2; // M
inline constexpr int32_t kAddressSizeBit = 0;    // X or no size letter
inline constexpr int32_t kAddressSizeWord = 2;   // W
inline constexpr int32_t kAddressSizeDouble = 3; // D
inline constexpr int32_t kAddressKindBit = 1;
inline constexpr int32_t kAddressKindWord = 5;

// "%" and M, I or Q, then a number, or D, W or X and a number (read as LiteralToUInt); 3 to 11 characters.
bool ParseIOAddress(const CString& text, int32_t* area, int32_t* size, uint32_t* value);
// The "%" forms above, or (with an optional "%") P and an octal number or R and a decimal number (words),
// or X and an octal number (bits), all in the memory area. The whole text must be read; true for a
// value of 0 or more.
bool ParseAddressText(const CountedString* s, int32_t* area, int32_t* size, int32_t* kind, int32_t* value);
bool IsAddressText(const CountedString* s);
bool ParseAddressValue(const CountedString* s, int32_t* kind, int32_t* value);
