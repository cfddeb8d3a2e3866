#include "runtime/base/crc_ccitt.h"

CRC_CCITT::CRC_CCITT() : m_crc(0) { Reset(); }

CRCResult CRC_CCITT::Calculate(const unsigned char* bytes, uint32_t count) {
    if (bytes == nullptr)
        return CRC_NIL_DATA;
    m_crc = CrcCcittUpdate(static_cast<uint16_t>(m_crc), bytes, count);
    return CRC_SUCCESS;
}

uint16_t CrcCcittUpdate(uint16_t value, const unsigned char* bytes, size_t count) {
    const uint16_t* table = CRC_CCITT::m_LookupTable.data();
    unsigned v = value;
    for (size_t i = 0; i < count; ++i)
        v = (table[(v >> 8) & 0xFF] ^ (v << 8) ^ bytes[i]) & 0xFFFF;
    return static_cast<uint16_t>(v);
}
