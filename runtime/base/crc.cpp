#include "runtime/base/crc.h"

#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "the byte-order helpers swap unconditionally");

CRC::CRC() : m_self(this) {}

// Clearing the self pointer lets isThisYou refuse a stale handle whose memory is still readable.
CRC::~CRC() { m_self = nullptr; }

uint16_t CRC::crc_htonus(uint16_t value) { return static_cast<uint16_t>((value >> 8) | (value << 8)); }

int16_t CRC::crc_htonss(int16_t value) {
    return static_cast<int16_t>(crc_htonus(static_cast<uint16_t>(value)));
}

uint32_t CRC::crc_htonui(uint32_t value) {
    return (value >> 24) | ((value >> 8) & 0x0000FF00u) | ((value << 8) & 0x00FF0000u) | (value << 24);
}

int32_t CRC::crc_htonsi(int32_t value) {
    return static_cast<int32_t>(crc_htonui(static_cast<uint32_t>(value)));
}

CRCResult CRC::AddBool(int value) {
    const unsigned char byte = value == 1 ? 1 : 0;
    return Calculate(&byte, 1);
}

CRCResult CRC::AddUChar(const unsigned char* bytes, uint32_t count) {
    if (bytes == nullptr)
        return CRC_NIL_ARGUMENT;
    return Calculate(bytes, count);
}

CRCResult CRC::AddUChar(const unsigned char* byte) {
    if (byte == nullptr)
        return CRC_NIL_ARGUMENT;
    return Calculate(byte, 1);
}

CRCResult CRC::AddInt16(int16_t value) {
    const int16_t big = crc_htonss(value);
    unsigned char bytes[2];
    std::memcpy(bytes, &big, sizeof bytes);
    return Calculate(bytes, sizeof bytes);
}

CRCResult CRC::AddUInt16(uint16_t value) {
    const uint16_t big = crc_htonus(value);
    unsigned char bytes[2];
    std::memcpy(bytes, &big, sizeof bytes);
    return Calculate(bytes, sizeof bytes);
}

CRCResult CRC::AddInt32(int32_t value) {
    const int32_t big = crc_htonsi(value);
    unsigned char bytes[4];
    std::memcpy(bytes, &big, sizeof bytes);
    return Calculate(bytes, sizeof bytes);
}

CRCResult CRC::AddUInt32(uint32_t value) {
    const uint32_t big = crc_htonui(value);
    unsigned char bytes[4];
    std::memcpy(bytes, &big, sizeof bytes);
    return Calculate(bytes, sizeof bytes);
}

CRCResult CRC::AddFloat(float value) { return AddUInt32(std::bit_cast<uint32_t>(value)); }

CRCResult CRC::AddCRCAble(CRCAble* object) {
    if (object == nullptr)
        return CRC_NIL_ARGUMENT;
    return object->AddToCRC(*this);
}
