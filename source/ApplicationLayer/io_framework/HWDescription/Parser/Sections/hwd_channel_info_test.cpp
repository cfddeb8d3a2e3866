#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser.h"

#include "runtime/base/list.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_production_helpers.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_section_test_support.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_description_test_support.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace hwd_test;
using Texts = std::vector<std::string>;

// A channel record as plain values.
struct Channel {
    uint16_t number;
    std::string name;
    Texts compatibleNames;
    uint8_t hidden;
    uint16_t conflictInfo;
    int32_t dataType;
    uint32_t routine;
    std::vector<uint32_t> copyParameters;
    std::vector<uint16_t> excludedChannels;
    uint16_t taskRestrictionGroup;
    int32_t sil;

    bool operator==(const Channel&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Channel& c) {
    out << "{" << c.number << " \"" << c.name << "\" hidden " << int(c.hidden) << " conflict "
        << c.conflictInfo << " type " << c.dataType << " routine " << c.routine << " params";
    for (uint32_t p : c.copyParameters)
        out << " " << p;
    out << " excl";
    for (uint16_t e : c.excludedChannels)
        out << " " << e;
    return out << " group " << c.taskRestrictionGroup << " sil " << c.sil << "}";
}

Channel ChannelValues(const HWChannelInfo* record) {
    return {
        record->Number,
        RecordText(record->ChannelName),
        RecordStrings(record->lCompatibleStrings),
        record->Hidden,
        record->ConflictInfo,
        record->DataType,
        record->Routine,
        std::vector<uint32_t>(record->CopyParameters, record->CopyParameters + record->NrOfCopyParameters),
        std::vector<uint16_t>(record->pExclChannels->ExclChannels,
                              record->pExclChannels->ExclChannels + record->pExclChannels->NrOfExclChannels),
        record->TaskRestrictionGroup,
        record->SIL};
}

class HWDChannelInfoTest : public HWDSectionTest {
protected:
    std::vector<Channel> Channels() {
        std::vector<Channel> channels;
        for (const HWChannelInfo* channel : RecordElements<HWChannelInfo>(record->lChannelInfo))
            channels.push_back(ChannelValues(channel));
        return channels;
    }
    // A unit with one channel entry around the items.
    int32_t ParseChannel(const std::string& items, bool strict = false, const std::string& before = "") {
        return Parse(before + "CHANNELS CHANNELINFO NUMBER 1 " + items + " END CHANNELINFO END CHANNELS\n",
                     strict);
    }
};

TEST_F(HWDChannelInfoTest, TheFixtureGivesItsChannelsInNumberOrder) {
    LogCapture log;
    int32_t result = ParseText(Fixture("channels.hwd"));
    EXPECT_EQ(log.Count("Information on line 29: ChannelName conflict."), 1) << log.Text();
    ASSERT_EQ(result, kHWDParseOk);
    EXPECT_EQ(bucket.Texts(), Texts{"Warning in input file at line 23: Wrong number of copyparameters"});
    const std::vector<Channel> expected = {
        {1, "In2", {}, 0, 0, kChannelStatusIn, 280, {}, {}, 0, 0},
        {2, "In2", {}, 0, 0, kChannelIntIn, 123, {1, 2, 0, 3, 0, 0}, {1, 3, 4}, 0, 0},
        {5, "Out5", {"Output5", "AO-5"}, 0, 0x102, kChannelRealOut, 183, {7, 0}, {}, 3, 2},
        {5, "", {}, 1, 0, kChannelBoolIn, 323, {4, 0xF8, 3, 5, 0, 0, 0, 0, 0, 0}, {}, 0, 0},
    };
    EXPECT_EQ(Channels(), expected);
    // A visible channel named like an earlier visible one: names do not identify channels here.
    EXPECT_EQ(record->ChannelNamesAreIdentifiers, 0);
    EXPECT_EQ(record->NrOfChannels, 0u) << "counted by the checks of the finished record";
}

TEST_F(HWDChannelInfoTest, OnlyTheRequiredItems) {
    ASSERT_EQ(ParseChannel("DATATYPE BOOL_OUT ROUTINE 7"), kHWDParseOk);
    EXPECT_EQ(bucket.Texts(), Texts{"Warning in input file at line 4: No ChannelName specified."});
    EXPECT_EQ(Channels(), (std::vector<Channel>{{1, "", {}, 0, 0, kChannelBoolOut, 7, {}, {}, 0, 0}}));
    EXPECT_EQ(record->ChannelNamesAreIdentifiers, 0);

    // Hidden channels are neither named nor compared.
    ASSERT_EQ(
        Parse("CHANNELS\n"
              "CHANNELINFO NUMBER 1 CHANNELNAME \"A\" DATATYPE BOOL_IN ROUTINE 7 END CHANNELINFO\n"
              "CHANNELINFO NUMBER 2 CHANNELNAME \"A\" HIDDEN DATATYPE BOOL_IN ROUTINE 7 END CHANNELINFO\n"
              "CHANNELINFO NUMBER 3 HIDDEN DATATYPE BOOL_IN ROUTINE 7 END CHANNELINFO\n"
              "END CHANNELS\n",
              true),
        kHWDParseOk);
    EXPECT_TRUE(bucket.Messages().empty());
    EXPECT_EQ(record->ChannelNamesAreIdentifiers, 1);
}

TEST_F(HWDChannelInfoTest, DataTypeKeywordsGiveTheirCodes) {
    const std::pair<const char*, int32_t> cases[] = {
        {"BOOL_IN", 0}, {"BOOL_OUT", 1}, {"INT_IN", 2},    {"DINT_IN", 2},  {"INT_OUT", 3},   {"DINT_OUT", 3},
        {"REAL_IN", 4}, {"REAL_OUT", 5}, {"STATUS_IN", 6}, {"DWORD_IN", 8}, {"DWORD_OUT", 9},
    };
    for (const auto& [keyword, code] : cases) {
        ASSERT_EQ(ParseChannel(std::string("CHANNELNAME \"c\" DATATYPE ") + keyword + " ROUTINE 7", true),
                  kHWDParseOk)
            << keyword;
        EXPECT_EQ(Channels().at(0).dataType, code) << keyword;
    }
}

TEST_F(HWDChannelInfoTest, CopyParametersAreNormalised) {
    struct Case {
        uint32_t routine;
        const char* written;
        std::vector<uint32_t> stored;
        Texts messages;
    };
    const Case cases[] = {
        // Up to two zeros before the first value that counts are dropped.
        {7, "0 0 0", {0}, {}},
        {7, "0 0", {}, {}},
        {7, "0 7", {7}, {}},
        {7, "0 0 5 0", {5, 0}, {}},
        {7, "0 0 0 5", {0, 5}, {}},
        {7, "5 0 0", {5, 0, 0}, {}},
        {123,
         "1 2 3",
         {1, 2, 0, 3, 0, 0},
         {"Warning in input file at line 4: Wrong number of copyparameters"}},
        {123, "1 2 3 4", {1, 2, 3, 4, 0, 0}, {}},
        {123, "1 2", {1, 2}, {}},
        {323, "4 3 5 0 0 0 0", {4, 0xF8, 3, 5, 0, 0, 0, 0, 0, 0}, {}},
        {323, "1 30 2 3 4 5 6 7 8", {1, 0xC0000000u, 30, 2, 3, 4, 5, 6, 7, 8}, {}},
        {323, "1 0 32 0 0 0 0", {1, 0xFFFFFFFFu, 0, 32, 0, 0, 0, 0, 0, 0}, {}},
        {323, "1 2 3", {1, 2, 3}, {}},
        {523, "1 2 3 4 5 6", {1, 2, 3, 4, 5, 6, 0, 0}, {}},
        {710, "1 2 3 4 5 6", {1, 2, 3, 4, 5, 6, 0, 0}, {}},
        {710, "1 2 3 4 5", {1, 2, 3, 4, 5}, {}},
        {723, "0 0 1 2 3 4", {1, 2, 3, 4, 0, 0}, {}},
    };
    for (const Case& c : cases) {
        std::string items = "CHANNELNAME \"c\" DATATYPE BOOL_IN ROUTINE " + std::to_string(c.routine) +
                            " COPYPARAMETERS " + c.written;
        ASSERT_EQ(ParseChannel(items), kHWDParseOk) << c.routine << ": " << c.written;
        EXPECT_EQ(Channels().at(0).copyParameters, c.stored) << c.routine << ": " << c.written;
        EXPECT_EQ(bucket.Texts(), c.messages) << c.routine << ": " << c.written;
    }
    // 25 are kept; the 26th draws one warning, however many follow.
    std::string many;
    for (int i = 1; i <= 27; ++i)
        many += std::to_string(i) + " ";
    ASSERT_EQ(ParseChannel("CHANNELNAME \"c\" DATATYPE BOOL_IN ROUTINE 7 COPYPARAMETERS " + many),
              kHWDParseOk);
    EXPECT_EQ(Channels().at(0).copyParameters.size(), 25u);
    EXPECT_EQ(Channels().at(0).copyParameters.back(), 25u);
    EXPECT_EQ(bucket.Texts(), Texts{"Warning in input file at line 4: Too many copy parameters"});
}

TEST_F(HWDChannelInfoTest, UpdatingWithoutParametersIsAnInternalError) {
    parser.LoadText("x", true);
    uint16_t count = 3;
    hwd::UpdateCopyParameters(parser, 123, count, nullptr);
    EXPECT_FALSE(parser.Running());
    EXPECT_EQ(bucket.Texts(),
              Texts{"Error in input file at line 1: Internal error in HWDParser::UpdateCopyParameters()"});
}

TEST_F(HWDChannelInfoTest, ValueChecksRefuse) {
    struct Case {
        std::string items;
        bool strict;
        int32_t result;
        Texts messages;
        std::string before = "";
    };
    const std::string named = "CHANNELNAME \"c\" DATATYPE BOOL_IN ";
    const Case cases[] = {
        {"CHANNELNAME \"c\" COMPATIBLESTRINGS \"d\" END COMPATIBLESTRINGS HIDDEN DATATYPE BOOL_IN ROUTINE 7",
         false,
         kHWDParseErrors,
         {"Error in input file at line 4: CompatibleStrings is not allowed for Hidden channels."}},
        {"CHANNELNAME \"c\" COMPATIBLESTRINGS END COMPATIBLESTRINGS DATATYPE BOOL_IN ROUTINE 7",
         false,
         kHWDParseErrors,
         {"Error in input file at line 4: CompatibleStrings section must not be empty."}},
        {"CHANNELNAME \"\" DATATYPE BOOL_IN ROUTINE 7",
         true,
         kHWDParseErrors,
         {"Error in input file at line 4: No ChannelName specified."}},
        {named + "ROUTINE 123 COPYPARAMETERS 1 2 3",
         true,
         kHWDParseErrors,
         {"Error in input file at line 4: Wrong number of copyparameters"}},
        {named + "ROUTINE 323 COPYPARAMETERS 1 2 3 4 5 6 7 8",
         false,
         kHWDParseErrors,
         {"Error in input file at line 4: Wrong number of copyparameters"}},
        {named + "ROUTINE 323 COPYPARAMETERS 1 2 3 4 5 6 7 8 9 10",
         false,
         kHWDParseErrors,
         {"Error in input file at line 4: Wrong number of copyparameters"}},
        {named + "ROUTINE 323 COPYPARAMETERS 1 31 2 0 0 0 0",
         false,
         kHWDParseErrors,
         {"Error in input file at line 4: Illegal value shift ( max 30 )"}},
        {named + "ROUTINE 323 COPYPARAMETERS 1 0 1 0 0 0 0",
         false,
         kHWDParseErrors,
         {"Error in input file at line 4: Illegal Size parameter ( min 2, max 32 )"}},
        {named + "ROUTINE 323 COPYPARAMETERS 1 0 33 0 0 0 0",
         false,
         kHWDParseErrors,
         {"Error in input file at line 4: Illegal Size parameter ( min 2, max 32 )"}},
        {named + "ROUTINE 323 COPYPARAMETERS 1 20 13 0 0 0 0",
         false,
         kHWDParseErrors,
         {"Error in input file at line 4: Value shift + Size exceeds number of bits (32)"}},
        {named + "ROUTINE 7 TASKRESTRICTIONGROUP 0",
         false,
         kHWDParseOk,
         {"Warning in input file at line 4: TaskRestrictionGroup is 0"}},
        {named + "ROUTINE 183 SIL 2",
         false,
         kHWDParseErrors,
         {"Error in input file at line 5: Channel SIL is not allowed with SafetyIO"},
         "ATTRIBUTES SafetyIO\n"},
        {named + "ROUTINE 123 SIL 1",
         false,
         kHWDParseErrors,
         {"Error in input file at line 4: SIL channel must use safety copy routine"}},
        {named + "ROUTINE 883 SIL 4",
         false,
         kHWDParseErrors,
         {"Error in input file at line 4: SIL must be 0, 1, 2, or 3"}},
        {named + "ROUTINE 123 SIL 0", true, kHWDParseOk, {}},
        // The number readers cut what does not fit and say so.
        {named + "ROUTINE 7 SIL 256",
         false,
         kHWDParseOk,
         {"Warning in input file at line 4: HWDParser::hw_GetUChar(): Overflow"}},
        {named + "ROUTINE -7",
         false,
         kHWDParseOk,
         {"Warning in input file at line 4: hw_GetULong(): Negative value"}},
        // Syntax: compatible names only after a name, one of the two conflict items, the data types.
        {"COMPATIBLESTRINGS \"d\" END COMPATIBLESTRINGS DATATYPE BOOL_IN ROUTINE 7",
         false,
         kHWDParseSyntaxError,
         {"Warning in input file at line 4: No ChannelName specified.",
          "Error in input file at line 4:  DataTypeSym Expected"}},
        {named + "ROUTINE 7 CONFLICTINFO 1 EXCLUDESCHANNELS 2",
         false,
         kHWDParseSyntaxError,
         {"Error in input file at line 4:  EndSym Expected"}},
        {"CHANNELNAME \"c\" DATATYPE BOOL ROUTINE 7",
         false,
         kHWDParseSyntaxError,
         {"Error in input file at line 4: Encountered keyword is not part of valid subset at this point."}},
        {"CHANNELNAME \"c\" DATATYPE BOOL_IN",
         false,
         kHWDParseSyntaxError,
         {"Error in input file at line 4:  RoutineSym Expected"}},
        {"CHANNELNAME 5 DATATYPE BOOL_IN ROUTINE 7",
         false,
         kHWDParseSyntaxError,
         {"Error in input file at line 4:  StringSym Expected"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseChannel(c.items, c.strict, c.before), c.result) << c.items;
        EXPECT_EQ(bucket.Texts(), c.messages) << c.items;
        if (c.result != kHWDParseOk) {
            EXPECT_TRUE(Channels().empty()) << "no record for a refused entry: " << c.items;
        }
    }
    // A channel number that does not fit: the low 16 bits.
    ASSERT_EQ(Parse("CHANNELS CHANNELINFO NUMBER 65537 CHANNELNAME \"c\" DATATYPE BOOL_IN ROUTINE 7 END "
                    "CHANNELINFO END CHANNELS\n"),
              kHWDParseOk);
    EXPECT_EQ(bucket.Texts(), Texts{"Warning in input file at line 4: HWDParser::hw_GetUShort(): Overflow"});
    EXPECT_EQ(Channels().at(0).number, 1);
}

TEST_F(HWDChannelInfoTest, ExcludedChannelsHaveALimit) {
    std::string numbers;
    numbers.reserve(65537 * 6);
    for (uint32_t i = 0; i <= 65535; ++i)
        numbers += std::to_string(i) + " ";
    ASSERT_EQ(ParseChannel("CHANNELNAME \"c\" DATATYPE BOOL_IN ROUTINE 7 EXCLUDESCHANNELS " + numbers + "1"),
              kHWDParseOk);
    EXPECT_EQ(bucket.Texts(), Texts{"Warning in input file at line 4: Too many excluded channels"});
    const std::vector<uint16_t> kept = Channels().at(0).excludedChannels;
    ASSERT_EQ(kept.size(), 65535u);
    EXPECT_EQ(kept.front(), 0);
    EXPECT_EQ(kept.back(), 65534);
}

TEST_F(HWDChannelInfoTest, RecordsBeforeAStoppedEntryStay) {
    ASSERT_EQ(
        Parse("CHANNELS\n"
              "CHANNELINFO NUMBER 1 CHANNELNAME \"a\" DATATYPE BOOL_IN ROUTINE 7 END CHANNELINFO\n"
              "CHANNELINFO NUMBER 2 CHANNELNAME \"b\" DATATYPE BOOL_IN ROUTINE 123 SIL 2 END CHANNELINFO\n"
              "END CHANNELS\n"),
        kHWDParseErrors);
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(Channels().size(), 1u);
    EXPECT_EQ(Channels()[0].name, "a");
}

} // namespace
