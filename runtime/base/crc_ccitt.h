#pragma once
// The one 16-bit CCITT checksum of the system: polynomial 0x1021, most significant bit first,
// start value 0xFFFF, no final XOR. The byte is XORed in after the table step, not into the
// table index; modules that fold bytes themselves use CrcCcittStep / CrcCcittUpdate so that
// their results equal the class's.

#include "runtime/base/crc.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace crc_ccitt_detail {
constexpr std::array<uint16_t, 256> MakeTable() {
    std::array<uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned r = i << 8;
        for (int bit = 0; bit < 8; ++bit)
            r = (r & 0x8000u) ? (r << 1) ^ 0x1021u : r << 1;
        table[i] = static_cast<uint16_t>(r);
    }
    return table;
}
} // namespace crc_ccitt_detail

constexpr uint16_t kCrcCcittStart = 0xFFFF;

class CRC_CCITT : public CRC {
public:
    static constexpr std::array<uint16_t, 256> m_LookupTable = crc_ccitt_detail::MakeTable();

    CRC_CCITT();
    ~CRC_CCITT() override = default;

    uint32_t GetCRC() const override { return m_crc; }
    void Reset() override { m_crc = kCrcCcittStart; }

protected:
    CRCResult Calculate(const unsigned char* bytes, uint32_t count) override;

private:
    uint32_t m_crc; // 16-bit value, upper half 0
};

constexpr uint16_t CrcCcittStep(uint16_t value, uint8_t byte) {
    return static_cast<uint16_t>(CRC_CCITT::m_LookupTable[value >> 8] ^ (value << 8) ^ byte);
}

// Folds count bytes into value; the table-driven inner loop of every CCITT user.
uint16_t CrcCcittUpdate(uint16_t value, const unsigned char* bytes, size_t count);
