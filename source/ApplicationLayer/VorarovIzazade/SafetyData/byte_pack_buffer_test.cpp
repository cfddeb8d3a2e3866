#include "source/ApplicationLayer/VorarovIzazade/SafetyData/byte_pack_buffer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<uint8_t> Written(const BytePackBuffer& buffer) {
    return {buffer.GetData(), buffer.GetData() + buffer.GetSize()};
}

TEST(BytePackBufferTest, FramesTheBytesWithHeaderAndCrc) {
    BytePackBuffer buffer(BytePackBuffer::Mode::Stream, 1);
    buffer.PutByte(0);
    buffer.Finish();
    EXPECT_TRUE(buffer.IsValid());
    // CCITT (start 0xFFFF) of 00 01 00 01 00, computed once with a separate implementation of the system CRC.
    EXPECT_EQ(Written(buffer), (std::vector<uint8_t>{0x00, 0x01, 0x00, 0x01, 0x00, 0x23, 0x3D}));

    BytePackBuffer words(BytePackBuffer::Mode::Stream, 0x1234);
    words.PutWord(0xABCD);
    words.PutDWord(0x01020304);
    words.Finish();
    const std::vector<uint8_t> bytes = Written(words);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end() - 2),
              (std::vector<uint8_t>{0x00, 0x01, 0x12, 0x34, 0xAB, 0xCD, 0x01, 0x02, 0x03, 0x04}));
}

TEST(BytePackBufferTest, AFixedBufferMarksAnOverflow) {
    BytePackBuffer buffer(BytePackBuffer::Mode::Fixed, 1, 6);
    buffer.PutByte(1);
    buffer.PutByte(2);
    EXPECT_TRUE(buffer.IsValid());
    buffer.PutByte(3);
    EXPECT_FALSE(buffer.IsValid());
}

} // namespace
