#pragma once
// The byte-wise update steps of the safety profile's parameter checksums: the 16-bit CRC over the
// F-parameters and the 32-bit CRC over the individual device parameters. Most significant bit first, no
// reflection, no final XOR; the caller chooses the start value and any final processing.

#include <cstdint>

// Nothing happens for a null byte pointer or a count of 0.
void AddBytesToCrc16(uint16_t* crc, const uint8_t* bytes, uint32_t count);
void AddBytesToCrc32(uint32_t* crc, const uint8_t* bytes, uint32_t count);
