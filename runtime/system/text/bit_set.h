#pragma once
// Bit sets in byte arrays: bit i is bit i mod 8 of byte i / 8. Used by the compilers, the hardware
// configuration and the graphics for sets of numbers.

#include <cstdint>

bool BitSetIsEmpty(const uint8_t* set, int32_t byteCount);
// Optionally clears the set, then sets the bit of every index below byteCount * 8; other indices
// (negative ones included) are ignored.
void SetBits(bool clearFirst, uint8_t* set, int32_t byteCount, const int32_t* indices, int32_t indexCount);

inline constexpr int32_t kBitSetUnion = 0;
inline constexpr int32_t kBitSetIntersection = 1;
// Writes A op B into result (which may be A or B); nothing when the result is shorter than the longer
// input or the mode is unknown. The union copies the rest of the longer input; both fill the rest of the
// result with zeros.
void BitSetCombine(int32_t mode, const uint8_t* a, int32_t lengthA, const uint8_t* b, int32_t lengthB,
                   uint8_t* result, int32_t resultLength);

inline constexpr int32_t kBitSetEqual = 0;
inline constexpr int32_t kBitSetOverlap = 1;
inline constexpr int32_t kBitSetSubset = 2;
// Over the shorter length: 0 all bytes equal, 1 some bit set in both (false for length 0), 2 every bit
// of A also in B. Other modes, and modes 0 and 2 over length 0, give true.
bool BitSetCompare(int32_t mode, const uint8_t* a, int32_t lengthA, const uint8_t* b, int32_t lengthB);
