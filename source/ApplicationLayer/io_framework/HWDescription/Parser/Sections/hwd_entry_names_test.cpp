// The names of a unit's parameters and visible channels: a repeated one is reported, and a section of
// many thousand entries is checked against an index of the names, not entry by entry.

#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser.h"

#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_section_test_support.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_description_test_support.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace hwd_test;
using Texts = std::vector<std::string>;

std::string NamedParameterEntry(const std::string& name, const char* placement = "NUMBERED 1") {
    return "PARAMINFO NAME " + name + " DESCRIPTION \"d\" DATATYPE Bool DEFAULT TRUE PARAMTYPE " + placement +
           " END PARAMINFO\n";
}

std::string NamedChannelEntry(int number, const std::string& name, bool hidden = false) {
    return "CHANNELINFO NUMBER " + std::to_string(number) + " CHANNELNAME \"" + name + "\"" +
           (hidden ? " HIDDEN" : "") +
           " DATATYPE BOOL_IN ROUTINE 100 COPYPARAMETERS 16#30001 1 2 END CHANNELINFO\n";
}

class HWDEntryNamesTest : public HWDSectionTest {};

TEST_F(HWDEntryNamesTest, ARepeatedParameterNameIsReported) {
    struct Case {
        const char* what;
        std::string entries;
        bool strict;
        int32_t result;
        Texts messages;
    };
    const Case cases[] = {
        {"the same name",
         NamedParameterEntry("P") + NamedParameterEntry("P"),
         false,
         kHWDParseOk,
         {"Warning in input file at line 6: Parameter: Name already used"}},
        {"strict",
         NamedParameterEntry("P") + NamedParameterEntry("Q") + NamedParameterEntry("P"),
         true,
         kHWDParseErrors,
         {"Error in input file at line 7: Parameter: Name already used"}},
        {"letter case counts", NamedParameterEntry("P") + NamedParameterEntry("p"), true, kHWDParseOk, {}},
        // An obsolete form is read and dropped: its name is not taken.
        {"after a dropped entry",
         NamedParameterEntry("P", "BASICIODATA 1 2") + NamedParameterEntry("P"),
         true,
         kHWDParseOk,
         {}},
    };
    for (const Case& c : cases) {
        LogCapture log; // the notes on obsolete forms
        const int32_t result = Parse("PARAMETERS\n" + c.entries + "END PARAMETERS\n", c.strict);
        log.Text();
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(bucket.Texts(), c.messages) << c.what;
    }
}

TEST_F(HWDEntryNamesTest, ARepeatedVisibleChannelNameMakesNamesNoIdentifiers) {
    struct Case {
        const char* what;
        std::string entries;
        uint8_t identifiers;
    };
    const Case cases[] = {
        {"distinct names", NamedChannelEntry(1, "A") + NamedChannelEntry(2, "B"), 1},
        {"the same name", NamedChannelEntry(1, "A") + NamedChannelEntry(2, "B") + NamedChannelEntry(3, "A"),
         0},
        {"letter case counts", NamedChannelEntry(1, "A") + NamedChannelEntry(2, "a"), 1},
        {"a hidden channel's name first", NamedChannelEntry(1, "A", true) + NamedChannelEntry(2, "A"), 1},
        {"a hidden channel's name second", NamedChannelEntry(1, "A") + NamedChannelEntry(2, "A", true), 1},
        // Numbers in falling order are sorted in; the names are checked in the order written.
        {"falling numbers", NamedChannelEntry(9, "A") + NamedChannelEntry(5, "B") + NamedChannelEntry(1, "A"),
         0},
    };
    for (const Case& c : cases) {
        LogCapture log;
        const int32_t result = Parse("CHANNELS\n" + c.entries + "END CHANNELS\n", true);
        EXPECT_EQ(log.Count("ChannelName conflict."), 1 - c.identifiers) << c.what;
        ASSERT_EQ(result, kHWDParseOk) << c.what;
        EXPECT_EQ(record->ChannelNamesAreIdentifiers, c.identifiers) << c.what;
    }
}

// Each new name is looked up among the ones before it in about log n comparisons; comparing it with
// every entry before it would take n squared over two in each section (12.5 million here).
TEST_F(HWDEntryNamesTest, ALargeSectionCostsNLogNNameComparisons) {
    constexpr int kEntries = 5000;
    std::string parameters = "PARAMETERS\n";
    std::string channels = "CHANNELS\n";
    for (int i = 0; i < kEntries; ++i) {
        parameters += NamedParameterEntry("P" + std::to_string(i), ("NUMBERED " + std::to_string(i)).c_str());
        channels += NamedChannelEntry(i, "C" + std::to_string(i));
    }
    // The last entries repeat the first names: the index holds every name from the first on.
    parameters += NamedParameterEntry("P0", "NUMBERED 1") + "END PARAMETERS\n";
    channels += NamedChannelEntry(kEntries, "C0") + "END CHANNELS\n";
    const std::string configuration =
        "CONFIGURATION CONFIGINFO MODULEKEY 1 INAREASIZE 2 CIGIOCONNDATA CIGIODATA 1 2 END CIGIOCONNDATA "
        "END CONFIGINFO CONFIGINFO EMPTYCONFIG MODULEKEY 1 END CONFIGINFO END CONFIGURATION\n";

    HWDParser checked;
    checked.SetMessageBucket(BucketCapture::Bucket());
    LogCapture log;
    const int32_t result = checked.Parse(UnitBlock(parameters + channels + configuration), false, record);
    EXPECT_EQ(log.Count("ChannelName conflict."), 1);
    ASSERT_EQ(result, kHWDParseOk);
    EXPECT_EQ(bucket.Texts(), (Texts{"Warning in input file at line " + std::to_string(kEntries + 5) +
                                         ": Parameter: Name already used",
                                     "Information: Channel names are not channel identifiers."}));
    EXPECT_EQ(record->NrOfParameters, kEntries + 1u);
    EXPECT_EQ(record->NrOfChannels, kEntries + 2u) << "with the unit-status channel";

    const uint64_t lookups = 2 * (kEntries + 1);
    const uint64_t height = 2 * static_cast<uint64_t>(std::ceil(std::log2(kEntries + 2.0)));
    EXPECT_GE(checked.NameComparisons(), lookups - 2) << "each name was looked up";
    EXPECT_LE(checked.NameComparisons(), 2 * lookups * (height + 1));
}

} // namespace
