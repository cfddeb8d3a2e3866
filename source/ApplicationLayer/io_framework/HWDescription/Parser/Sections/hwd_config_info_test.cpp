#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser.h"

#include "runtime/base/heap.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_section_test_support.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_description_test_support.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace hwd_test;
using ConfigTexts = std::vector<std::string>;
using ValuePairs = std::vector<std::pair<uint32_t, uint32_t>>;

// A value list as (value, offset) pairs, with its kind: 'W' words, 'B' bytes, '-' none.
struct ValueList {
    char kind = '-';
    ValuePairs values;
    bool operator==(const ValueList&) const = default;
};

ValueList ValueListOf(const void* list) {
    ValueList result;
    if (list == nullptr)
        return result;
    if (ElemType(list) == vHWWord) {
        result.kind = 'W';
        const auto* words = static_cast<const HWWord*>(list);
        for (uint32_t i = 0; i < words->NrOfValues; ++i)
            result.values.emplace_back(words->Values[i].InitialValue, words->Values[i].WordOffset);
    } else {
        result.kind = 'B';
        const auto* bytes = static_cast<const HWByte*>(list);
        for (uint32_t i = 0; i < bytes->NrOfValues; ++i)
            result.values.emplace_back(bytes->Values[i].InitialValue, bytes->Values[i].ByteOffset);
    }
    return result;
}

// A configuration record as plain values.
struct Config {
    uint16_t moduleKey;
    int32_t inAreaType;
    uint16_t inAreaSize, inSubAreaOffset, inSubAreaSize;
    int32_t outAreaType;
    uint16_t outAreaSize, outSubAreaOffset, outSubAreaSize;
    ValueList in, out, conf;
    bool hasConnData;
    std::vector<std::vector<uint8_t>> packages;
    uint8_t synchronize;
    uint8_t emptyConfig;
    bool operator==(const Config&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ValueList& list) {
    out << list.kind << "[";
    for (const auto& [value, offset] : list.values)
        out << " " << value << "@" << offset;
    return out << " ]";
}

std::ostream& operator<<(std::ostream& out, const Config& c) {
    out << "{key " << c.moduleKey << " in " << c.inAreaType << "/" << c.inAreaSize << "/" << c.inSubAreaOffset
        << "/" << c.inSubAreaSize << " out " << c.outAreaType << "/" << c.outAreaSize << "/"
        << c.outSubAreaOffset << "/" << c.outSubAreaSize << " " << c.in << " " << c.out << " " << c.conf
        << " conn " << c.hasConnData;
    for (const auto& package : c.packages) {
        out << " (";
        for (uint8_t byte : package)
            out << " " << int(byte);
        out << " )";
    }
    return out << " sync " << int(c.synchronize) << " empty " << int(c.emptyConfig) << "}";
}

Config ConfigOf(const HWConfigInfo* record) {
    Config c{record->ModuleKey,
             record->InAreaType,
             record->InAreaSize,
             record->InSubAreaOffset,
             record->InSubAreaSize,
             record->OutAreaType,
             record->OutAreaSize,
             record->OutSubAreaOffset,
             record->OutSubAreaSize,
             ValueListOf(record->puInValues),
             ValueListOf(record->puOutValues),
             ValueListOf(record->puConfValues),
             record->puHWCIGIOConnData != nullptr,
             {},
             0,
             record->EmptyConfig};
    if (const HWCIGIOConnData* conn = record->puHWCIGIOConnData) {
        for (int i = 0; i < conn->NrOfPackages; ++i)
            c.packages.emplace_back(conn->Packages[i]->Data,
                                    conn->Packages[i]->Data + conn->Packages[i]->Length);
        for (int i = conn->NrOfPackages; i < kMaxCIGIOPackages; ++i)
            EXPECT_EQ(conn->Packages[i], nullptr) << "slot " << i;
        c.synchronize = conn->SynchronizeDataExchange;
    }
    return c;
}

// A record with only a module key: word areas of size 0 and nothing else.
Config KeyOnly(uint16_t key, uint8_t empty) {
    return {key, kWordArea, 0, 0, 0, kWordArea, 0, 0, 0, {}, {}, {}, false, {}, 0, empty};
}

class HWDConfigInfoTest : public HWDSectionTest {
protected:
    // A unit with one configuration entry around the items.
    int32_t ParseEntry(const std::string& items, bool strict = false) {
        return Parse("CONFIGURATION CONFIGINFO MODULEKEY 1 " + items + " END CONFIGINFO END CONFIGURATION\n",
                     strict);
    }
    Config Normal() const { return ConfigOf(record->puHWConfigInfo); }
};

TEST_F(HWDConfigInfoTest, TheFixtureGivesBothEntriesFieldByField) {
    LogCapture log;
    ASSERT_EQ(ParseText(Fixture("configuration.hwd"), true), kHWDParseOk) << log.Text();
    EXPECT_TRUE(Messages().empty());
    const Config normal = {0x1234,
                           kByteArea,
                           8,
                           4,
                           4,
                           kWordArea,
                           4,
                           1,
                           2,
                           {'B', {{1, 0}, {255, 7}}},
                           {'W', {{0xABCD, 0}, {2, 3}}},
                           {'W', {{5, 100}}},
                           true,
                           {{1, 2, 3}, {}, {255}},
                           1,
                           0};
    ASSERT_NE(record->puHWConfigInfo, nullptr);
    EXPECT_EQ(Normal(), normal);
    ASSERT_NE(record->puHWEmptyConfigInfo, nullptr);
    EXPECT_EQ(ConfigOf(record->puHWEmptyConfigInfo), KeyOnly(7, 1));
}

TEST_F(HWDConfigInfoTest, AnEntryWithOnlyItsKeyHasTheDefaults) {
    ASSERT_EQ(ParseEntry("", true), kHWDParseOk);
    EXPECT_EQ(Normal(), KeyOnly(1, 0));
    EXPECT_EQ(record->puHWEmptyConfigInfo, nullptr);
    // Without the block a unit has neither record.
    ASSERT_EQ(Parse("", true), kHWDParseOk);
    EXPECT_EQ(record->puHWConfigInfo, nullptr);
    EXPECT_EQ(record->puHWEmptyConfigInfo, nullptr);
}

// Each case: the items of one entry, the warnings of a parse that is not strict (a strict parse stops
// at the first), and the in, out and configuration lists that the entry gets.
TEST_F(HWDConfigInfoTest, ValueListsFollowTheirAreas) {
    struct Case {
        std::string items;
        ConfigTexts warnings;
        ValueList in, out, conf;
    };
    const std::string at = "Warning in input file at line 4: ";
    const Case cases[] = {
        {"INAREASIZE 8 BYTE SUBAREAOFFSET 4 SUBAREASIZE 4", {}, {}, {}, {}},
        // Without an in-area clause the in area is a word area; the list is kept all the same.
        {"INBYTE BYTE 1 2", {at + "BYTE in a non Byte area"}, {'B', {{1, 2}}}, {}, {}},
        {"INAREASIZE 4 BYTE INWORD WORD 1 2", {at + "WORD in a non Word area"}, {'W', {{1, 2}}}, {}, {}},
        {"INWORD", {}, {'W', {}}, {}, {}},
        {"INBYTE", {at + "BYTE in a non Byte area"}, {'B', {}}, {}, {}},
        // The configuration data follows the out area, whatever the in area is.
        {"OUTAREASIZE 2 BYTE CONFBYTE BYTE 9 1", {}, {}, {}, {'B', {{9, 1}}}},
        {"INAREASIZE 2 BYTE CONFBYTE BYTE 9 1", {at + "BYTE in a non Byte area"}, {}, {}, {'B', {{9, 1}}}},
        {"OUTAREASIZE 2 BYTE OUTBYTE BYTE 3 0 CONFBYTE", {}, {}, {'B', {{3, 0}}}, {'B', {}}},
        {"OUTAREASIZE 2 WORD OUTWORD WORD 3 0 CONFWORD WORD 4 1", {}, {}, {'W', {{3, 0}}}, {'W', {{4, 1}}}},
        // Values are cut to the width of the list.
        {"INAREASIZE 4 BYTE INBYTE BYTE 300 2",
         {at + "HWDParser::hw_GetUChar(): Overflow"},
         {'B', {{44, 2}}},
         {},
         {}},
        {"INWORD WORD 16#12345 70000",
         {at + "HWDParser::hw_GetUShort(): Overflow", at + "HWDParser::hw_GetUShort(): Overflow"},
         {'W', {{0x2345, 70000 - 65536}}},
         {},
         {}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(ParseEntry(c.items), kHWDParseOk) << c.items;
        EXPECT_EQ(Messages(), c.warnings) << c.items;
        ASSERT_NE(record->puHWConfigInfo, nullptr) << c.items;
        EXPECT_EQ(Normal().in, c.in) << c.items;
        EXPECT_EQ(Normal().out, c.out) << c.items;
        EXPECT_EQ(Normal().conf, c.conf) << c.items;
        EXPECT_EQ(ParseEntry(c.items, true), c.warnings.empty() ? kHWDParseOk : kHWDParseErrors) << c.items;
        EXPECT_EQ(record->puHWConfigInfo == nullptr, !c.warnings.empty()) << c.items;
    }
}

// Each case: items of one entry and the one message that stops the parse.
TEST_F(HWDConfigInfoTest, RefusedEntriesStopTheParse) {
    struct Case {
        std::string items;
        int32_t result;
        std::string message;
    };
    const std::string at = "Error in input file at line 4: ";
    const Case cases[] = {
        {"INAREASIZE 8 BYTE SUBAREAOFFSET 4 SUBAREASIZE 5", kHWDParseErrors,
         "Sub-area must zid within in area."},
        {"OUTAREASIZE 16#FFFF SUBAREAOFFSET 16#FFFF SUBAREASIZE 1", kHWDParseErrors,
         "Sub-area must zid within out area."},
        {"INAREASIZE 2 SUBAREAOFFSET 1 END", kHWDParseSyntaxError, " SubAreaSizeSym Expected"},
        {"OUTAREASIZE 3 SUBAREASIZE 1", kHWDParseSyntaxError, " EndSym Expected"},
        {"INWORD WORD 1", kHWDParseSyntaxError, " IntSym Expected"},
        {"OUTWORD WORD 1 2 INWORD", kHWDParseSyntaxError, " EndSym Expected"},
        {"CIGIOCONNDATA CIGIODATA 1 END CONFIGINFO", kHWDParseSyntaxError, " CIGIOConnDataSym Expected"},
    };
    for (const Case& c : cases) {
        for (bool strict : {false, true}) {
            EXPECT_EQ(ParseEntry(c.items, strict), c.result) << c.items;
            EXPECT_EQ(Messages(), ConfigTexts{at + c.message}) << c.items;
            EXPECT_EQ(record->puHWConfigInfo, nullptr) << c.items;
        }
    }
    EXPECT_EQ(Parse("CONFIGURATION CONFIGINFO 1 END CONFIGINFO END CONFIGURATION\n"), kHWDParseSyntaxError);
    EXPECT_EQ(Messages(), ConfigTexts{at + " ModuleKeySym Expected"});
}

TEST_F(HWDConfigInfoTest, TwoEntriesAreOneNormalAndOneEmpty) {
    const std::string normalAndEmpty =
        "CONFIGURATION CONFIGINFO MODULEKEY 1 END CONFIGINFO\n"
        "CONFIGINFO EMPTYCONFIG MODULEKEY 2 END CONFIGINFO END CONFIGURATION\n";
    for (bool strict : {false, true}) {
        ASSERT_EQ(Parse(normalAndEmpty, strict), kHWDParseOk);
        EXPECT_TRUE(Messages().empty());
        EXPECT_EQ(Normal(), KeyOnly(1, 0));
        EXPECT_EQ(ConfigOf(record->puHWEmptyConfigInfo), KeyOnly(2, 1));
    }
    // Two of one kind: the second takes the unit's reference.
    const std::string twoNormal = "CONFIGURATION CONFIGINFO MODULEKEY 1 END CONFIGINFO\n"
                                  "CONFIGINFO MODULEKEY 2 END CONFIGINFO\nEND CONFIGURATION\n";
    ASSERT_EQ(Parse(twoNormal), kHWDParseOk);
    EXPECT_EQ(Messages(), ConfigTexts{"Warning in input file at line 6: Invalid ConfigInfo combination"});
    EXPECT_EQ(Normal(), KeyOnly(2, 0));
    EXPECT_EQ(record->puHWEmptyConfigInfo, nullptr);
    EXPECT_EQ(Parse(twoNormal, true), kHWDParseErrors);
    // A third entry is not part of the block.
    EXPECT_EQ(
        Parse("CONFIGURATION CONFIGINFO MODULEKEY 1 END CONFIGINFO CONFIGINFO EMPTYCONFIG MODULEKEY 2 END "
              "CONFIGINFO CONFIGINFO MODULEKEY 3 END CONFIGINFO END CONFIGURATION\n"),
        kHWDParseSyntaxError);
    EXPECT_EQ(Messages(), ConfigTexts{"Error in input file at line 4:  EndSym Expected"});
}

TEST_F(HWDConfigInfoTest, CIGIOConnectionData) {
    // Both spellings of the flag; packages in file order, an empty one too.
    for (const char* flag : {"SYNCRONIZEDATAEXCHANGE", "SynchronizeDataExchange", ""}) {
        ASSERT_EQ(
            ParseEntry(std::string("CIGIOCONNDATA CIGIODATA 1 2 3 CIGIODATA ") + flag + " END CIGIOCONNDATA",
                       true),
            kHWDParseOk)
            << flag;
        EXPECT_EQ(Normal().packages, (std::vector<std::vector<uint8_t>>{{1, 2, 3}, {}})) << flag;
        EXPECT_EQ(Normal().synchronize, *flag != 0 ? 1 : 0) << flag;
    }
    // The older spelling of the keywords is the same block.
    ASSERT_EQ(ParseEntry("QCGIOCONNDATA QCGIODATA 7 END QCGIOCONNDATA", true), kHWDParseOk);
    EXPECT_EQ(Normal().packages, (std::vector<std::vector<uint8_t>>{{7}}));
}

// Lists over their limits are read to their end; the first surplus item draws one warning and the surplus
// is dropped.
TEST_F(HWDConfigInfoTest, LimitsOfTheLists) {
    auto repeat = [](const std::string& item, int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += item;
        return text;
    };
    const std::string at = "Warning in input file at line 4: ";

    ASSERT_EQ(ParseEntry("CIGIOCONNDATA CIGIODATA " + repeat("5 ", 257) + "END CIGIOCONNDATA"), kHWDParseOk);
    EXPECT_EQ(Messages(), ConfigTexts{at + "ByteData: Too many bytes"});
    EXPECT_EQ(Normal().packages.at(0), std::vector<uint8_t>(255, 5));

    ASSERT_EQ(ParseEntry("CIGIOCONNDATA " + repeat("CIGIODATA 1 ", 257) + "END CIGIOCONNDATA"), kHWDParseOk);
    EXPECT_EQ(Messages(), ConfigTexts{at + "CIGIOData: Too many packages"});
    EXPECT_EQ(Normal().packages.size(), 255u);

    ASSERT_EQ(ParseEntry("INWORD " + repeat("WORD 1 2 ", 32770)), kHWDParseOk);
    EXPECT_EQ(Messages(), ConfigTexts{at + "Too many words"});
    EXPECT_EQ(Normal().in.values.size(), 32768u);

    ASSERT_EQ(ParseEntry("INAREASIZE 1 BYTE INBYTE " + repeat("BYTE 1 2 ", 65538)), kHWDParseOk);
    EXPECT_EQ(Messages(), ConfigTexts{at + "Too many bytes"});
    EXPECT_EQ(Normal().in.values.size(), 65536u);

    EXPECT_EQ(ParseEntry("INWORD " + repeat("WORD 1 2 ", 32769), true), kHWDParseErrors);
}

// Older connection data is read and dropped with an information; the entry stores none.
TEST_F(HWDConfigInfoTest, ObsoleteConnectionDataIsReadAndDropped) {
    struct Case {
        std::string block;
        std::string note;
    };
    const Case cases[] = {
        {"DPCONNDATA END DPCONNDATA", "DPConnData is obsolete, keyword ignored"},
        {"DPCONNDATA CFGDATA 1 2 USERPRMDATA SLAVEDATA PRMDATA 1 BAUDRATEMAXTSDR 70000 -1 MINSLAVEINTERVAL 1 "
         "MAXINPUTLEN 99999999999 MAXOUTPUTLEN 1 MAXDATALEN 1 MAXUSERPRMDATALEN 1 END SLAVEDATA END "
         "DPCONNDATA",
         "DPConnData is obsolete, keyword ignored"},
        {"BASICIOCONNDATA BASICIODATA 1 2 END GENERICIOCONNDATA",
         "BasicIOConnData is obsolete, keyword ignored"},
        {"GENERICIOCONNDATA BASICIODATA SYNCHRONIZEDATAEXCHANGE END BASICIOCONNDATA",
         "GenericIOConnData is obsolete, keyword ignored"},
        {"GENERICIOCONNDATA GENERICIODATA 3 SYNCRONIZEDATAEXCHANGE END GENERICIOCONNDATA",
         "GenericIOConnData is obsolete, keyword ignored"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        ASSERT_EQ(ParseEntry(c.block, true), kHWDParseOk) << c.block;
        EXPECT_EQ(log.Count("Information on line 4: " + c.note), 1) << c.block;
        EXPECT_TRUE(Messages().empty()) << c.block;
        EXPECT_EQ(Normal(), KeyOnly(1, 0)) << c.block;
    }
    const std::pair<std::string, std::string> refused[] = {
        {"BASICIOCONNDATA END CONFIGINFO", "Encountered keyword is not part of valid subset at this point."},
        {"DPCONNDATA SLAVEDATA BAUDRATEMAXTSDR", " PrmDataSym Expected"},
        {"DPCONNDATA SLAVEDATA PRMDATA MINSLAVEINTERVAL", " BaudrateMaxTSDRSym Expected"},
        {"DPCONNDATA SLAVEDATA PRMDATA BAUDRATEMAXTSDR MAXINPUTLEN", " MinSlaveIntervalSym Expected"},
        {"DPCONNDATA SLAVEDATA PRMDATA BAUDRATEMAXTSDR MINSLAVEINTERVAL 1 MAXOUTPUTLEN",
         " MaxInputLenSym Expected"},
        {"DPCONNDATA SLAVEDATA PRMDATA BAUDRATEMAXTSDR MINSLAVEINTERVAL 1 MAXINPUTLEN 1 MAXDATALEN",
         " MaxOutputLenSym Expected"},
        {"DPCONNDATA SLAVEDATA PRMDATA BAUDRATEMAXTSDR MINSLAVEINTERVAL 1 MAXINPUTLEN 1 MAXOUTPUTLEN 1 END",
         " MaxDataLenSym Expected"},
        {"DPCONNDATA SLAVEDATA PRMDATA BAUDRATEMAXTSDR MINSLAVEINTERVAL END", " IntSym Expected"},
        {"DPCONNDATA SLAVEDATA PRMDATA BAUDRATEMAXTSDR MINSLAVEINTERVAL 1 MAXINPUTLEN 1 MAXOUTPUTLEN 1 "
         "MAXDATALEN 1 END DPCONNDATA",
         " SlaveDataSym Expected"},
        {"DPCONNDATA END CONFIGINFO", " DPConnDataSym Expected"},
    };
    for (const auto& [block, message] : refused) {
        EXPECT_EQ(ParseEntry(block), kHWDParseSyntaxError) << block;
        EXPECT_EQ(Messages(), ConfigTexts{"Error in input file at line 4: " + message}) << block;
    }
}

} // namespace
