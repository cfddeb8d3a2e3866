#pragma once
// The pack stream: object graphs are packed into a byte sequence (operation 76) and unpacked from it
// (operation 77) through small steps, each (value reference, operation, stream, status). Integers are
// big-endian. Once the status is non-zero every later step does nothing; other operation codes do
// nothing either. Unpacking never reads past the content of the sequence: a value that would end
// beyond it fails with kPackTruncated and leaves the value untouched.
//
// This file holds the element pack codes and the steps for plain values; the steps that create or
// reach heap objects are in pack_stream_objects.h.

#include "runtime/base/byte_sequence.h"

#include <cstdint>

struct GUID;

inline constexpr int32_t kOpDraw = 9;
inline constexpr int32_t kOpInitialise = 34;
inline constexpr int32_t kOpPack = 76;
inline constexpr int32_t kOpUnpack = 77;
inline constexpr int32_t kOpDispose = 158;

inline constexpr uint32_t kPackOk = 0;
inline constexpr uint32_t kPackFailed = 1;    // allocation or byte-sequence failure
inline constexpr uint32_t kPackTruncated = 2; // the content ends before the value does
inline constexpr uint32_t kPackCorrupt = 3;   // content that cannot be unpacked

// The one-byte pack code of an element type, 0 for a type that has none; and the inverse, 0 (vFree) for a
// code outside the table.
uint8_t PackCodeOfType(uint32_t elemType);
uint32_t TypeOfPackCode(uint8_t code);

// Whether n more content bytes follow the cursor, before the end marker.
bool PackStreamHasBytes(pByteSeq seq, uint32_t n);
// The number of content bytes before the next zero byte at or after the cursor; false when the content
// ends first.
bool PackStreamFindZero(pByteSeq seq, uint32_t* offset);
// Copies the next n content bytes without moving the cursor; false when fewer are left.
bool PackStreamPeek(pByteSeq seq, void* buffer, uint32_t n);

void PackUnpackBool(bool* value, int32_t operation, pByteSeq seq, uint32_t* status);
void PackUnpackByte(uint8_t* value, int32_t operation, pByteSeq seq, uint32_t* status);
void PackUnpackWord(uint16_t* value, int32_t operation, pByteSeq seq, uint32_t* status);
void PackUnpackDWord(uint32_t* value, int32_t operation, pByteSeq seq, uint32_t* status);
// The 32-bit pattern of the single-precision value.
void PackUnpackReal(float* value, int32_t operation, pByteSeq seq, uint32_t* status);
// Length byte first, then the characters.
void PackUnpackShortString(unsigned char* shortString, int32_t operation, pByteSeq seq, uint32_t* status);
void PackUnpackGUID(GUID* value, int32_t operation, pByteSeq seq, uint32_t* status);
// Three 32-bit values (date, time, code) at record; unpacking also clears the five bytes that follow them.
void PackUnpackStampTriple(void* record, int32_t operation, pByteSeq seq, uint32_t* status);
// One byte below 255; 255 and a word below 65535; else 255, 65535 and a double word.
void PackUnpackCount(uint32_t* count, int32_t operation, pByteSeq seq, uint32_t* status);
