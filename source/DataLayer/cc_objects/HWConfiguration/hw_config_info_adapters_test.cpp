#include "source/DataLayer/cc_objects/HWConfiguration/hw_config_info_adapters.h"

#include "runtime/base/heap.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_accessor_status.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_configuration_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// A record with byte input values (value, offset) (5, 0), (7, 2), (9, 4) and word configuration
// values (0x1234, 1), (0x00FF, 3); no output values.
class ConfigInfoAdapters : public ::testing::Test {
protected:
    void SetUp() override {
        const HWByteEntry in[] = {{5, 0}, {7, 2}, {9, 4}};
        const HWWordEntry conf[] = {{0x1234, 1}, {0x00FF, 3}};
        config.ModuleKey = 0x21;
        config.InAreaType = kByteArea;
        config.InAreaSize = 8;
        config.OutAreaType = kWordArea;
        config.OutAreaSize = 16;
        config.InSubAreaSize = 99; // not one of the figures the documents take
        config.puInValues = NewHWByte(3, in);
        config.puConfValues = NewHWWord(2, conf);
    }
    void TearDown() override {
        DisposeElem(&config.puInValues);
        DisposeElem(&config.puConfValues);
    }

    HWConfigInfo config{};
};

TEST_F(ConfigInfoAdapters, FiguresAndCountsOfTheRecord) {
    uint16_t key = 0, inSize = 0, outSize = 0;
    int32_t inType = -1, outType = -1;
    GetConfigInfoSizes(&config, key, inType, inSize, outType, outSize);
    EXPECT_EQ(key, 0x21);
    EXPECT_EQ(inType, kByteArea);
    EXPECT_EQ(inSize, 8);
    EXPECT_EQ(outType, kWordArea);
    EXPECT_EQ(outSize, 16);

    const struct {
        uint32_t first, second;
        uint16_t firstCount, secondCount;
    } pairs[] = {
        {kInByteValues, kOutByteValues, 3, 0},
        {kConfWordValues, kInByteValues, 2, 3},
        {kInWordValues, kConfByteValues, 0, 0}, // lists of the other kind count nothing
    };
    for (const auto& pair : pairs) {
        uint16_t first = 0xEEEE, second = 0xEEEE;
        GetConfigInfoPair(&config, first, pair.first, second, pair.second);
        EXPECT_EQ(first, pair.firstCount) << pair.first;
        EXPECT_EQ(second, pair.secondCount) << pair.second;
    }
}

TEST_F(ConfigInfoAdapters, TablesOfWordAndByteLists) {
    uint16_t values[3] = {};
    uint8_t initial[3] = {};
    EXPECT_EQ(GetConfigInfoTables(&config, 3, kInByteValues, values, initial), 0u);
    EXPECT_EQ(values[0], 0);
    EXPECT_EQ(values[2], 4);
    EXPECT_EQ(initial[1], 7);
    EXPECT_EQ(initial[2], 9);

    uint16_t words[2] = {}, offsets[2] = {};
    EXPECT_EQ(GetConfigInfoTables(&config, 2, kConfWordValues, words, offsets), 0u);
    EXPECT_EQ(words[0], 0x1234);
    EXPECT_EQ(words[1], 0x00FF);
    EXPECT_EQ(offsets[1], 3);

    uint16_t only[2] = {};
    EXPECT_EQ(GetConfigInfoTables(&config, 2, kConfWordValues, only, nullptr), 0u) << "extra may be left out";
    EXPECT_EQ(only[1], 0x00FF);
}

TEST_F(ConfigInfoAdapters, TableFailuresGiveTheFirstStatusAndKeepTheGoodEntries) {
    uint16_t values[4] = {0xEEEE, 0xEEEE, 0xEEEE, 0xEEEE};
    uint8_t initial[4] = {};
    EXPECT_EQ(GetConfigInfoTables(&config, 4, kInByteValues, values, initial), kHWDIndexOutOfRange);
    EXPECT_EQ(values[2], 4) << "entries before the failing one are read";
    EXPECT_EQ(GetConfigInfoTables(&config, 1, kOutWordValues, values, nullptr), kHWDMissing) << "no output list";
    EXPECT_EQ(GetConfigInfoTables(&config, 1, kOutByteValues, values, nullptr), kHWDNoByteValueList);
    EXPECT_EQ(GetConfigInfoTables(&config, 1, 6, values, nullptr), kConfigInfoUnknownKind);
    EXPECT_EQ(GetConfigInfoTables(nullptr, 1, kInByteValues, values, nullptr), kHWDMissing);
}

// Counts the calls that reach the accessor.
class CountingAccessor : public IHWDConfigurationInfo {
public:
    int calls = 0;
    uint32_t GetSynchronizedDataExchange(HWConfigInfo*, uint8_t&) override { return ++calls, 0; }
    uint16_t GetInAreaSize(HWConfigInfo*) override { return ++calls, 0; }
    int32_t GetInAreaType(HWConfigInfo*) override { return ++calls, 0; }
    uint16_t GetInSubAreaOffset(HWConfigInfo*) override { return ++calls, 0; }
    uint16_t GetInSubAreaSize(HWConfigInfo*) override { return ++calls, 0; }
    uint16_t GetModuleKey(HWConfigInfo*) override { return ++calls, 0; }
    uint16_t GetOutAreaSize(HWConfigInfo*) override { return ++calls, 0; }
    int32_t GetOutAreaType(HWConfigInfo*) override { return ++calls, 0; }
    uint16_t GetOutSubAreaOffset(HWConfigInfo*) override { return ++calls, 0; }
    uint16_t GetOutSubAreaSize(HWConfigInfo*) override { return ++calls, 0; }
    using IHWDConfigurationInfo::GetConfigInfo;
    HWConfigInfo* GetConfigInfo(IHWTypeInfo*, bool emptyConfig) override {
        ++calls;
        lastEmpty = emptyConfig;
        return nullptr;
    }
    uint32_t GetNrOfInitialValues(HWConfigInfo*, uint32_t) override { return ++calls, 0; }
    uint32_t GetWordInitialValue(HWConfigInfo*, uint32_t, uint32_t, uint16_t&) override { return ++calls, 0; }
    uint32_t GetWordInitialValue(IHWTypeInfo*, bool, uint32_t, uint32_t, uint16_t&) override {
        return ++calls, 0;
    }
    uint32_t GetWordOffset(HWConfigInfo*, uint32_t, uint32_t, uint16_t&) override { return ++calls, 0; }
    uint32_t GetWordOffset(IHWTypeInfo*, bool, uint32_t, uint32_t, uint16_t&) override { return ++calls, 0; }
    uint32_t GetByteInitialValue(HWConfigInfo*, uint32_t, uint32_t, uint8_t&) override { return ++calls, 0; }
    uint32_t GetByteInitialValue(IHWTypeInfo*, bool, uint32_t, uint32_t, uint8_t&) override {
        return ++calls, 0;
    }
    uint32_t GetByteOffset(HWConfigInfo*, uint32_t, uint32_t, uint16_t&) override { return ++calls, 0; }
    uint32_t GetByteOffset(IHWTypeInfo*, bool, uint32_t, uint32_t, uint16_t&) override { return ++calls, 0; }
    uint32_t GetCIGIOData(HWConfigInfo*, uint8_t, uint8_t**, uint8_t*, HWByteData**) override {
        return ++calls, 0;
    }
    bool lastEmpty = false;
};

TEST(ConfigInfoAdapterCalls, NothingIsAskedForAnEmptyTableOrAnUnknownKind) {
    CountingAccessor accessor;
    uint16_t values[1] = {};
    EXPECT_EQ(GetConfigInfoTables(accessor, nullptr, 0, kInWordValues, values, nullptr), 0u);
    EXPECT_EQ(GetConfigInfoTables(accessor, nullptr, 5, 6, values, nullptr), kConfigInfoUnknownKind);
    EXPECT_EQ(accessor.calls, 0);

    EXPECT_EQ(GetConfigInfoDescription(accessor, nullptr, 0), nullptr);
    EXPECT_FALSE(accessor.lastEmpty);
    GetConfigInfoDescription(accessor, nullptr, 1);
    EXPECT_TRUE(accessor.lastEmpty) << "any other selector takes the empty configuration's record";
}

} // namespace
