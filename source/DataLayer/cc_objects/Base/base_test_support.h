#pragma once
// Tests only: the start-up the hardware model's records need (heap, strings, byte sequences, object
// operations and their handlers), pack and unpack through a byte sequence, and a CRC that records what
// it is fed.

#include "runtime/base/byte_sequence.h"
#include "runtime/base/crc.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace cc_objects_testing {

using Bytes = std::vector<uint8_t>;

// Heap, strings, byte sequences, object operations and the model's handlers (once per process).
void InitRecords();

// The bytes f packs into a fresh sequence (with the status it left).
Bytes Packed(const std::function<void(pByteSeq, uint32_t*)>& f, uint32_t* status = nullptr);
// Runs f on a finished sequence holding exactly the bytes; returns the status it left.
uint32_t Unpacked(const Bytes& bytes, const std::function<void(pByteSeq, uint32_t*)>& f);

// Records every byte; its value is the number of bytes fed so far.
class RecordingCRC : public CRC {
public:
    uint32_t GetCRC() const override { return static_cast<uint32_t>(bytes.size()); }
    void Reset() override { bytes.clear(); }
    Bytes bytes;
    // The next add fails with this result (after the bytes went in).
    CRCResult failNext = CRC_SUCCESS;
    int failAfter = -1; // the add number (from 0) that fails

protected:
    CRCResult Calculate(const unsigned char* data, uint32_t n) override;

private:
    int adds_ = 0;
};

// The session-log lines written while f runs (the trace switch on when trace is set).
std::vector<std::string> LogLines(const std::function<void()>& f, bool trace = true);

} // namespace cc_objects_testing
