#pragma once
// Byte-sequence files through the FILES layer: the caller opens the file with OpenBinFile and passes
// its descriptor variable. The format is the one of WriteByteSeqStream and ReadByteSeqStream.

#include "runtime/base/byte_sequence.h"

#include <cstdint>

// A failed write clears *ok; nothing is written when *ok is already false.
void WriteByteSeqFile(const int32_t* descriptor, pByteSeq seq, bool* ok);
// A new sequence, rewound; on failure nothing is left behind, *ref is nil and *ok false.
void ReadByteSeqFile(const int32_t* descriptor, pByteSeq* ref, bool* ok);
