#pragma once
// The wide counted string: a heap element of type vStringW with a 12-byte header (position, length and
// maximum, 32 bits each) followed by 16-bit characters and a 16-bit NUL at index length.

#include <cstdint>

struct CountedStringW {
    uint32_t position;
    uint32_t length;
    uint32_t maximum;
};
static_assert(sizeof(CountedStringW) == 12, "the header of a wide counted string is 12 bytes");

using pStringW = CountedStringW*;

inline constexpr uint32_t kStringWHeaderSize = sizeof(CountedStringW);
// The size registered for the element type: the header and 140 characters.
inline constexpr uint32_t kStringWElementSize = kStringWHeaderSize + 140 * sizeof(char16_t);

bool IsStringW(const void* element);
// Fatal assertion unless the header is consistent and the character slot at index maximum lies inside
// the element.
void CheckStringW(const CountedStringW* s);
// Checked first when the consistency-check switch is on.
char16_t* StringWChars(const CountedStringW* s);
uint32_t StringWLength(const CountedStringW* s);
// Registers the element size and the header size.
void InitStringW();
uint32_t StringWHeaderSize();
