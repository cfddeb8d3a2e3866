#include "source/DataLayer/cc_objects/HWConfiguration/hw_record_helpers.h"

#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// A record with room for its payload, in 32-bit cells so that the words stay aligned.
template <class Record> Record* InCells(std::vector<uint32_t>& cells, size_t payloadBytes) {
    cells.assign((sizeof(Record) + payloadBytes + 3) / 4 + 1, 0xEEEEEEEE);
    return reinterpret_cast<Record*>(cells.data());
}

TEST(HWRecordHelpers, PayloadsAreCopiedWithTheirCountAndNoMore) {
    std::vector<uint32_t> from, to;
    HWConfigDataWords* source = InCells<HWConfigDataWords>(from, 3 * 4);
    source->word = 0x11;
    source->count = 3;
    for (uint32_t i = 0; i < 3; ++i)
        source->values[i] = 100 + i;
    HWConfigDataWords* target = InCells<HWConfigDataWords>(to, 3 * 4);
    CopyHWConfigData(source, target);
    EXPECT_EQ(GetConfigDataWord(*target), 0x11u);
    EXPECT_EQ(GetConfigDataCount(*target), 3u);
    EXPECT_EQ(GetConfigDataValues(*target)[2], 102u);
    EXPECT_EQ(to.back(), 0xEEEEEEEEu); // nothing written past the payload

    SetConfigDataCount(*source, 0);
    SetConfigDataWord(*source, 0);
    CopyHWConfigData(source, target);
    EXPECT_FALSE(HasConfigDataCount(*target));
    EXPECT_FALSE(HasConfigDataWord(*target));

    std::vector<uint32_t> bytesFrom, bytesTo;
    HWConfigDataBytes* bytes = InCells<HWConfigDataBytes>(bytesFrom, 5);
    bytes->word = 7;
    bytes->count = 5;
    for (uint8_t i = 0; i < 5; ++i)
        bytes->bytes[i] = static_cast<uint8_t>(0xA0 + i);
    HWConfigDataBytes* copy = InCells<HWConfigDataBytes>(bytesTo, 5);
    CopyHWConfigBytes(bytes, copy);
    EXPECT_EQ(copy->word, 7);
    EXPECT_EQ(GetConfigBytesCount(*copy), 5);
    EXPECT_EQ(copy->bytes[4], 0xA4);
    EXPECT_EQ(copy->bytes[5], 0xEE);
}

TEST(HWRecordHelpers, ChannelsAreClassedByTheirCopyRoutine) {
    std::vector<uint32_t> cells((sizeof(HWChannelInfo) + 3) / 4, 0);
    auto* channel = reinterpret_cast<HWChannelInfo*>(cells.data());
    const struct {
        uint32_t routine;
        bool is2xx;
        bool isX83;
    } cases[] = {{199, false, false}, {200, true, false},   {283, true, true},  {299, true, false},
                 {300, false, false}, {183, false, true},   {783, false, true}, {883, false, true},
                 {83, false, false},  {1183, false, false}, {0, false, false}};
    for (const auto& c : cases) {
        channel->Routine = c.routine;
        EXPECT_EQ(IsChannelCode2xx(channel), c.is2xx) << c.routine;
        EXPECT_EQ(IsChannelCodeX83(channel), c.isX83) << c.routine;
    }
}

} // namespace
