#include "source/DataLayer/cc_objects/Base/safety_crc.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// Bit by bit, without a table.
uint32_t BitwiseSafetyCrc(int bits, uint32_t poly, uint32_t start, const std::vector<uint8_t>& data) {
    const uint32_t top = 1u << (bits - 1);
    const uint32_t mask = bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
    uint32_t crc = start;
    for (uint8_t byte : data) {
        crc ^= static_cast<uint32_t>(byte) << (bits - 8);
        for (int i = 0; i < 8; ++i)
            crc = (crc & top) != 0 ? ((crc << 1) ^ poly) & mask : (crc << 1) & mask;
    }
    return crc;
}

std::vector<uint8_t> TextBytes(const std::string& text) {
    return {text.begin(), text.end()};
}

TEST(SafetyCrcTest, GivesTheKnownValues) {
    struct Case {
        std::vector<uint8_t> data;
        uint16_t start16, crc16;
        uint32_t start32, crc32;
    };
    // Computed once with a separate bitwise implementation.
    const std::vector<Case> cases = {
        {{0x01}, 0, 0x4EAB, 0, 0xF4ACFB13},
        {{0x80}, 0, 0x81BF, 0, 0xAFF0A10C},
        {TextBytes("123456789"), 0, 0xCEA5, 0, 0x6C9F84A8},
        {TextBytes("123456789"), 0xFFFF, 0xF3D6, 0xFFFFFFFF, 0xC683B9E5},
        {{0x01}, 0xFFFF, 0x7518, 0xFFFFFFFF, 0x92686CEA},
    };
    for (const Case& c : cases) {
        uint16_t crc16 = c.start16;
        uint32_t crc32 = c.start32;
        AddBytesToCrc16(&crc16, c.data.data(), static_cast<uint32_t>(c.data.size()));
        AddBytesToCrc32(&crc32, c.data.data(), static_cast<uint32_t>(c.data.size()));
        EXPECT_EQ(crc16, c.crc16);
        EXPECT_EQ(crc32, c.crc32);
    }
}

TEST(SafetyCrcTest, AgreesWithTheBitwiseFormAcrossSplits) {
    std::mt19937 random(7);
    std::vector<uint8_t> data(61);
    for (uint8_t& byte : data)
        byte = static_cast<uint8_t>(random());
    for (uint32_t split : {0u, 1u, 7u, 8u, 9u, 16u, 33u, 61u}) {
        uint16_t crc16 = 0x1D0F;
        uint32_t crc32 = 0x12345678;
        AddBytesToCrc16(&crc16, data.data(), split);
        AddBytesToCrc16(&crc16, data.data() + split, static_cast<uint32_t>(data.size()) - split);
        AddBytesToCrc32(&crc32, data.data(), split);
        AddBytesToCrc32(&crc32, data.data() + split, static_cast<uint32_t>(data.size()) - split);
        EXPECT_EQ(crc16, BitwiseSafetyCrc(16, 0x4EAB, 0x1D0F, data)) << split;
        EXPECT_EQ(crc32, BitwiseSafetyCrc(32, 0xF4ACFB13, 0x12345678, data)) << split;
    }
}

TEST(SafetyCrcTest, NullOrEmptyInputLeavesTheValue) {
    const uint8_t byte = 0x55;
    uint16_t crc16 = 0xABCD;
    uint32_t crc32 = 0xDEADBEEF;
    AddBytesToCrc16(&crc16, nullptr, 4);
    AddBytesToCrc16(&crc16, &byte, 0);
    AddBytesToCrc32(&crc32, nullptr, 4);
    AddBytesToCrc32(&crc32, &byte, 0);
    EXPECT_EQ(crc16, 0xABCD);
    EXPECT_EQ(crc32, 0xDEADBEEFu);
}

} // namespace
