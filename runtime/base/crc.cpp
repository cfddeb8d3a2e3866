#include "runtime/base/crc.h"

#include <bit>
#include <cstddef>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "the byte-order helpers swap unconditionally");

namespace {
// An accumulator that only serves to locate the self word inside CRC.
class Probe final : public CRC {
public:
    uint32_t GetCRC() const override { return 0; }
    void Reset() override {}

protected:
    CRCResult Calculate(const unsigned char*, uint32_t) override { return CRC_SUCCESS; }
};
} // namespace

CRC::CRC() : m_self(this) {}

CRC::CRC(const CRC&) : m_self(this) {}

CRC& CRC::operator=(const CRC&) {
    return *this;
}

// Clearing the self pointer lets the liveness test refuse a stale handle whose memory is still
// readable; the store is volatile so that it is not dropped as a store into a dying object.
CRC::~CRC() {
    static_cast<CRC* volatile&>(m_self) = nullptr;
}

bool CRC::IsLiveAccumulator(const void* handle) {
    if (handle == nullptr)
        return false;
    static const std::ptrdiff_t selfOffset = [] {
        const Probe probe;
        const CRC& base = probe;
        return reinterpret_cast<const char*>(&base.m_self) - reinterpret_cast<const char*>(&base);
    }();
    const void* self = nullptr;
    std::memcpy(&self, static_cast<const char*>(handle) + selfOffset, sizeof self);
    return self == handle;
}

uint16_t CRC::crc_htonus(uint16_t value) {
    return static_cast<uint16_t>((value >> 8) | (value << 8));
}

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

CRCResult CRC::AddFloat(float value) {
    return AddUInt32(std::bit_cast<uint32_t>(value));
}

CRCResult CRC::AddCRCAble(CRCAble* object) {
    if (object == nullptr)
        return CRC_NIL_ARGUMENT;
    return object->AddToCRC(*this);
}
