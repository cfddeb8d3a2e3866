#include "source/ApplicationLayer/VorarovIzazade/SafetyData/byte_pack_buffer.h"

#include "runtime/base/crc_ccitt.h"
#include "runtime/base/error_handler.h"

BytePackBuffer::BytePackBuffer(Mode mode, uint16_t messageType, uint32_t capacity)
    : mode_(mode), capacity_(capacity) {
    PutWord(0x0001);
    PutWord(messageType);
}

void BytePackBuffer::PutByte(uint8_t value) {
    if (finished_ || (mode_ == Mode::Fixed && bytes_.size() >= capacity_)) {
        overflow_ = true;
        return;
    }
    bytes_.push_back(value);
}

void BytePackBuffer::PutWord(uint16_t value) {
    PutByte(static_cast<uint8_t>(value >> 8));
    PutByte(static_cast<uint8_t>(value));
}

void BytePackBuffer::PutDWord(uint32_t value) {
    PutWord(static_cast<uint16_t>(value >> 16));
    PutWord(static_cast<uint16_t>(value));
}

void BytePackBuffer::Finish() {
    if (finished_)
        return;
    const uint16_t crc = CrcCcittUpdate(kCrcCcittStart, bytes_.data(), bytes_.size());
    PutWord(crc);
    finished_ = true;
}

uint32_t BytePackBuffer::GetSize() const {
    Assertion(finished_, "BytePackBuffer: size of an unfinished buffer");
    return static_cast<uint32_t>(bytes_.size());
}

const uint8_t* BytePackBuffer::GetData() const {
    Assertion(finished_, "BytePackBuffer: data of an unfinished buffer");
    return bytes_.data();
}
