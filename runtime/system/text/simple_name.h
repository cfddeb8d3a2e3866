#pragma once
// Simple names: short display names of attribute bits and other fixed items, each with an optional
// alternative name, read from the "SIMPLENAMES" section of the configuration text file.

#include "runtime/base/pstring.h"

#include <cstdint>

inline constexpr int32_t kSimpleNameCount = 33; // indices 0 to 32

// Empties both tables, then reads the section's lines into the simple names 1 to 9, 12 to 16, 20 and
// 26 to 29, in this order. A line "name ; alternative" gives both, each trimmed of blanks; a line
// without ";" is trimmed and has no alternative name. Called by the colour table's initialisation.
void LoadSimpleNames();

// The table entry; the shared empty string for an empty slot and for an index outside 0..32.
const CountedString* GetSimpleName(int32_t index);
const CountedString* GetAlternativeName(int32_t index);
// Empties out, then copies the entry into it when there is one (cut at out's maximum).
void CopySimpleName(int32_t index, pString out);
// The index of the first simple name equal to the text, ignoring case; 0 when none (and for nil).
int32_t FindSimpleName(const char* id);
int32_t FindSimpleNameString(const CountedString* s);

// The simple name of the one attribute bit (1 to 8 or 12 to 16) that makes up the whole 5-byte set of
// the mask (bytes 0 to 3) and the extension byte (byte 4); empty for no bit, another bit, or more than
// one bit.
void GetAttributeName(uint32_t mask, uint8_t extension, pString out);
