#pragma once
// Pack steps that reach or create heap objects. An object reference is packed as its element's pack code
// (0 for no object) followed by the contents its handler packs. Unpacking reads the code, puts the unpack
// placeholder (typed as the element) into the reference and calls the handler, which creates the element
// with UnpackObjectRef or PackUnpackSizedObject. A code outside the table, or of a type that cannot be
// unpacked, fails with kPackCorrupt; a failed unpack never leaves the placeholder in a reference, so the
// partial graph holds empty references where it stopped.

#include "runtime/base/byte_sequence.h"
#include "runtime/base/pstring.h"

#include <cstdint>

void PackUnpackObjectRef(void** ref, int32_t operation, pByteSeq seq, uint32_t* status);
// For operation 77 with the placeholder in *ref: a new element of the placeholder's type (its registered
// size), initialised with operation 34.
void UnpackObjectRef(void** ref, bool permanent, int32_t operation, pByteSeq seq, uint32_t* status);
// Packs count; unpacking with the placeholder in *ref reads the count, creates headerSize + count x
// elementSize bytes of the placeholder's type and hands the count to operation 34 in the count
// placeholder. A count larger than the content left in the stream is corrupt.
void PackUnpackSizedObject(void** ref, bool permanent, uint32_t headerSize, uint32_t count,
                           uint32_t elementSize, int32_t operation, pByteSeq seq, uint32_t* status);

// A counted string: its pack code (68, or 0 for nil), its maximum as a word, then the text and a zero
// byte. Operation 158 deletes the string.
void PackUnpackString(pString* ref, int32_t operation, pByteSeq seq, uint32_t* status);
// The same followed by the string's 16-bit tag, low byte first.
void PackUnpackTaggedString(pString* ref, int32_t operation, pByteSeq seq, uint32_t* status);
// Pack code, the byte count as a double word, then the element's bytes unchanged: at most size bytes
// are packed; an unpacked element holds at least size bytes (zero beyond the packed ones).
void PackUnpackRawObject(void** ref, uint32_t size, int32_t operation, pByteSeq seq, uint32_t* status);
// Pack code, the number of 16-bit words as a double word, then the words.
void PackUnpackWordArray(void** ref, int32_t operation, pByteSeq seq, uint32_t* status);

// The handlers of the element types the dispatcher serves itself: a list packs its members followed by
// an empty reference; a string and an octet string pack their contents after the code that the reference
// step wrote.
void ListObjectOperation(void** ref, int32_t operation, uint32_t* status, void* argument);
void StringObjectOperation(void** ref, int32_t operation, uint32_t* status, void* argument);
void OctetStringObjectOperation(void** ref, int32_t operation, uint32_t* status, void* argument);
