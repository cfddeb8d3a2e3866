#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_channels.h"

#include "runtime/base/heap.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_accessor_status.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_accessor_test_support.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

#include <vector>

namespace {

using namespace hwd_accessor_test;

class HWDChannelsTest : public AccessorTest {
protected:
    IHWDChannels* channels = CHWDChannels::GetInstance();

    // A channel as the channel section leaves it; fields a test does not care about stay 0.
    static HWChannelInfo* AddChannel(HWUnitInfo* unit, uint16_t number, const char* name, uint8_t hidden = 0,
                                     void* compatible = nullptr, int32_t dataType = kChannelBoolIn) {
        ++unit->NrOfChannels;
        return AddHWChannelInfo(unit, number, name, compatible, hidden, 0, dataType, 0, 0, nullptr, 0,
                                nullptr, 0, 0);
    }
    // Channels 3, 5 and 8, added out of order; 5 is hidden and 8 has two compatible names.
    static HWUnitInfo* ThreeChannels() {
        HWUnitInfo* unit = NewUnit(1);
        AddChannel(unit, 8, "Out8", 0, StringList({"Q8", "Output 8"}), kChannelBoolOut);
        AddChannel(unit, 3, "In3");
        AddChannel(unit, 5, "In5", 1);
        return unit;
    }
};

TEST_F(HWDChannelsTest, OneInstanceForEveryCaller) {
    EXPECT_EQ(CHWDChannels::GetInstance(), channels);
    EXPECT_NE(channels, nullptr);
}

TEST_F(HWDChannelsTest, ChannelsAreWalkedInNumberOrderAndFoundByNumber) {
    auto type = TypeOver(ThreeChannels());
    EXPECT_EQ(channels->GetNrOfChannels(type.get()), 3u);
    std::vector<uint16_t> numbers;
    for (HWChannelInfo* c = channels->GetFirstChannel(type.get()); c != nullptr;
         c = channels->GetNextChannel(c))
        numbers.push_back(channels->GetChannelNumber(c));
    EXPECT_EQ(numbers, (std::vector<uint16_t>{3, 5, 8}));

    HWChannelInfo* second = channels->GetNextChannel(channels->GetFirstChannel(type.get()));
    EXPECT_EQ(channels->GetChannelByNumber(type.get(), 5), second) << "hidden channels are found by number";
    EXPECT_EQ(channels->GetChannelByNumber(type.get(), 4), nullptr);

    struct Case {
        uint16_t number;
        uint32_t index;
    };
    // A number that no channel has gives 0, the same as the first channel.
    for (const Case& c : {Case{3, 0}, Case{5, 1}, Case{8, 2}, Case{4, 0}, Case{9, 0}})
        EXPECT_EQ(channels->GetChannelIndex(type.get(), c.number), c.index) << c.number;
}

TEST_F(HWDChannelsTest, EmptyListAndNilChannels) {
    auto type = TypeOver(NewUnit(1));
    EXPECT_EQ(channels->GetNrOfChannels(type.get()), 0u);
    EXPECT_EQ(channels->GetFirstChannel(type.get()), nullptr);
    EXPECT_EQ(channels->GetChannelIndex(type.get(), 0), 0u);
    EXPECT_EQ(channels->GetChannelByNumber(type.get(), 0), nullptr);
    OwnedString name("In3");
    EXPECT_EQ(channels->GetChannelByName(type.get(), name.get()), nullptr);
    EXPECT_EQ(channels->GetNextChannel(nullptr), nullptr);
    EXPECT_EQ(channels->GetChannelNumber(nullptr), 0);
}

TEST_F(HWDChannelsTest, UnitStatusChannelOfAUnitWithoutChannelsIsHiddenFromNames) {
    // What the checks after parsing leave for a unit whose text lists no channels.
    HWUnitInfo* unit = NewUnit(1);
    AddChannel(unit, 0, "UnitStatus", 1, nullptr, kChannelStatusIn);
    auto type = TypeOver(unit);
    EXPECT_EQ(channels->GetNrOfChannels(type.get()), 1u);
    HWChannelInfo* status = channels->GetFirstChannel(type.get());
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(channels->IsHidden(status), 1);
    EXPECT_EQ(channels->GetDataType(status), static_cast<uint32_t>(kChannelStatusIn));
    OwnedString name("UnitStatus");
    EXPECT_EQ(channels->GetChannelByName(type.get(), name.get()), nullptr);
}

TEST_F(HWDChannelsTest, NamesFindVisibleChannelsByNameOrCompatibleNameWithCase) {
    auto type = TypeOver(ThreeChannels());
    HWChannelInfo* out8 = channels->GetChannelByNumber(type.get(), 8);
    struct Case {
        const char* name;
        HWChannelInfo* expected;
    };
    const Case cases[] = {
        {"Out8", out8},  {"Q8", out8},     {"Output 8", out8}, {"out8", nullptr},
        {"q8", nullptr}, {"In5", nullptr}, {"Out", nullptr},   {"", nullptr},
    };
    for (const Case& c : cases) {
        OwnedString name(c.name);
        EXPECT_EQ(channels->GetChannelByName(type.get(), name.get()), c.expected) << c.name;
    }
    std::vector<std::string> compatible;
    for (pString s = channels->GetNextCompatibleString(out8, nullptr); s != nullptr;
         s = channels->GetNextCompatibleString(out8, s))
        compatible.push_back(TextOf(s));
    EXPECT_EQ(compatible, (std::vector<std::string>{"Q8", "Output 8"}));
}

TEST_F(HWDChannelsTest, ChannelNameIsCutToTheDestination) {
    auto type = TypeOver(NewUnit(1));
    HWChannelInfo* channel = AddChannel(type->GetHWUnitInfoReference(), 1, "Analog");
    OwnedString shortName(4);
    EXPECT_EQ(channels->GetChannelName(channel, shortName.get()), kHWDTextCut);
    EXPECT_EQ(shortName.text(), "Anal");
    OwnedString fits(6);
    EXPECT_EQ(channels->GetChannelName(channel, fits.get()), kHWDOk);
    EXPECT_EQ(fits.text(), "Analog");
}

TEST_F(HWDChannelsTest, CopyParametersAndExcludedChannelsByIndex) {
    HWUnitInfo* unit = NewUnit(1);
    const uint32_t copy[] = {0x10000, 42};
    const uint16_t excluded[] = {2, 7};
    HWChannelInfo* channel =
        AddHWChannelInfo(unit, 1, "C", nullptr, 0, 0x33, kChannelIntIn, 17, 2, copy, 2, excluded, 4, 2);
    auto type = TypeOver(unit);

    EXPECT_EQ(channels->GetCopyRoutine(channel), 17u);
    EXPECT_EQ(channels->GetNrOfCopyParameters(channel), 2);
    EXPECT_EQ(channels->GetCopyParameter(channel, 0), 0x10000u);
    EXPECT_EQ(channels->GetCopyParameter(channel, 1), 42u);
    {
        LogCapture log;
        EXPECT_EQ(channels->GetCopyParameter(channel, 2), 0u);
        EXPECT_EQ(log.Count("GetCopyParameter: Invalid index (2) for copy routine (17)"), 1);
    }
    EXPECT_EQ(channels->GetNrOfExcludedChannels(channel), 2);
    EXPECT_EQ(channels->GetExcludedChannel(channel, 1), 7);
    {
        LogCapture log;
        EXPECT_EQ(channels->GetExcludedChannel(channel, 2), 0xFFFF);
        EXPECT_EQ(log.Count("GetExcludedChannel: Invalid index (2)"), 1);
    }
    EXPECT_EQ(channels->GetConflictInfo(channel), 0x33);
    EXPECT_EQ(channels->GetTaskRestrictionGroup(channel), 4);
    EXPECT_EQ(channels->GetSIL(channel), 2u);
    EXPECT_EQ(channels->IsHidden(channel), 0);
    EXPECT_EQ(channels->ChannelNamesAreIdentifiers(type.get()), 1);
}

TEST_F(HWDChannelsTest, OutputChannelsByDataType) {
    auto type = TypeOver(NewUnit(1));
    for (int32_t dataType = 0; dataType <= 9; ++dataType) {
        HWChannelInfo* channel = AddChannel(type->GetHWUnitInfoReference(), static_cast<uint16_t>(dataType),
                                            "C", 0, nullptr, dataType);
        const bool output = dataType == 1 || dataType == 3 || dataType == 5 || dataType == 9;
        EXPECT_EQ(channels->IsOutputChannel(channel), output) << dataType;
    }
}

using HWDChannelsDeathTest = HWDChannelsTest;

TEST_F(HWDChannelsDeathTest, NilRecordsAndNameLookUpsWithoutIdentifyingNamesStopTheProgram) {
    EXPECT_EXIT(
        {
            LogToStderr();
            channels->GetDataType(nullptr);
        },
        testing::ExitedWithCode(2), "puChannelInfo is NULL");
    EXPECT_EXIT(
        {
            LogToStderr();
            HWUnitInfo* unit = NewUnit(1);
            HWChannelInfo* channel = AddChannel(unit, 1, "C");
            DisposeElem(&channel->pExclChannels);
            channels->GetNrOfExcludedChannels(channel);
        },
        testing::ExitedWithCode(2), "pExclChannels is NULL");
    EXPECT_EXIT(
        {
            LogToStderr();
            channels->GetNrOfChannels(nullptr);
        },
        testing::ExitedWithCode(2), "pHWTypeInfo is NULL");
    EXPECT_EXIT(
        {
            LogToStderr();
            HWUnitInfo* unit = NewUnit(1);
            unit->ChannelNamesAreIdentifiers = 0;
            auto type = TypeOver(unit);
            OwnedString name("C");
            channels->GetChannelByName(type.get(), name.get());
        },
        testing::ExitedWithCode(2), "Assertion");
}

} // namespace
