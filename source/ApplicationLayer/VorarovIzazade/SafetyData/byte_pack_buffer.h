#pragma once
// The writer of the safety messages: 00 01 and the message type, then the caller's bytes, closed by the
// CCITT CRC over everything before it. Integers most significant byte first.

#include <cstdint>
#include <vector>

class BytePackBuffer {
public:
    enum class Mode { Stream, Fixed };

    // A fixed buffer holds capacity bytes and marks an overflow instead of growing.
    BytePackBuffer(Mode mode, uint16_t messageType, uint32_t capacity = 0);

    void PutByte(uint8_t value);
    void PutWord(uint16_t value);
    void PutDWord(uint32_t value);
    // Appends the CRC; later writes are refused as an overflow.
    void Finish();

    bool IsValid() const { return !overflow_; }
    bool IsFinished() const { return finished_; }
    // Only for a finished buffer.
    uint32_t GetSize() const;
    const uint8_t* GetData() const;

private:
    std::vector<uint8_t> bytes_;
    Mode mode_;
    uint32_t capacity_;
    bool overflow_ = false;
    bool finished_ = false;
};
