#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser.h"

#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_section_test_support.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_description_test_support.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace hwd_test;
using Texts = std::vector<std::string>;

// One entry of a list as plain values; the fields its list has not stay 0.
struct Entry {
    std::string text;
    uint32_t value;
    uint16_t range[6]; // max, min, overflow, underflow, malfunction high, malfunction low
    uint8_t bipolar;
    uint32_t control;
    Texts compatibleNames;

    bool operator==(const Entry& other) const {
        return text == other.text && value == other.value &&
               std::memcmp(range, other.range, sizeof range) == 0 && bipolar == other.bipolar &&
               control == other.control && compatibleNames == other.compatibleNames;
    }
};

// A value set as plain values: the limits, or the entries.
struct ValueSet {
    uint32_t index;
    int32_t type;
    std::string unitText;
    std::vector<uint32_t> limits;
    std::vector<Entry> entries;

    bool operator==(const ValueSet&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ValueSet& v) {
    out << "{" << v.index << " type " << v.type << " \"" << v.unitText << "\" limits";
    for (uint32_t l : v.limits)
        out << " " << l;
    for (const Entry& e : v.entries) {
        out << " [\"" << e.text << "\" " << e.value;
        for (uint16_t r : e.range)
            out << " " << r;
        out << (e.bipolar != 0 ? " bipolar" : "") << " control " << e.control << " names";
        for (const std::string& n : e.compatibleNames)
            out << " " << n;
        out << "]";
    }
    return out << "}";
}

ValueSet ValueSetValues(HWParVal* r) {
    ValueSet v{r->ParValIndex, r->DataType, RecordText(r->UnitText), {}, {}};
    switch (r->DataType) {
    case kParamInt:
    case kParamReal: {
        const HWLimits* l = ParValLimits(r);
        v.limits = {l->Min, l->Max, l->ConfigMin, l->ConfigMax};
        break;
    }
    case kParamEnum:
        for (uint32_t i = 0; i < r->NrOfValues; ++i) {
            const EnumValue& e = ParValEnumValues(r)[i];
            v.entries.push_back({RecordText(e.Text), e.Value, {}, 0, 0, RecordStrings(e.lCompatibleStrings)});
        }
        break;
    case kParamEnumRange:
        for (uint32_t i = 0; i < r->NrOfValues; ++i) {
            const EnumRangeValue& e = ParValEnumRangeValues(r)[i];
            v.entries.push_back({RecordText(e.Text),
                                 e.Value,
                                 {e.RangeMax, e.RangeMin, e.OverFlowBound, e.UnderFlowBound,
                                  e.MalfunctionHigh, e.MalfunctionLow},
                                 e.Bipolar,
                                 0,
                                 RecordStrings(e.lCompatibleStrings)});
        }
        break;
    default:
        for (uint32_t i = 0; i < r->NrOfValues; ++i) {
            const EnumControlValue& e = ParValEnumControlValues(r)[i];
            v.entries.push_back(
                {RecordText(e.Text), e.Value, {}, 0, e.Control, RecordStrings(e.lCompatibleStrings)});
        }
        break;
    }
    return v;
}

class HWDParValTest : public HWDSectionTest {
protected:
    std::vector<ValueSet> ValueSets() {
        std::vector<ValueSet> sets;
        for (HWParVal* parVal : RecordElements<HWParVal>(record->lSystemData))
            sets.push_back(ValueSetValues(parVal));
        return sets;
    }
    int32_t ParseValueSets(const std::string& entries, bool strict = false) {
        return Parse("PARVALLIST " + entries + " END PARVALLIST\n", strict);
    }
    // One value set of index 1 with the type keyword and its values.
    int32_t ParseValueSet(const std::string& values, bool strict = false) {
        return ParseValueSets("PARVAL PARVALINDEX 1 " + values + " END PARVAL", strict);
    }
    // The range numbers of the entries of the first value set.
    std::vector<std::vector<uint16_t>> Ranges() {
        std::vector<std::vector<uint16_t>> ranges;
        // The value sets are held here: the loop would otherwise walk a temporary's entries.
        const auto sets = ValueSets();
        for (const Entry& e : sets.at(0).entries)
            ranges.emplace_back(e.range, e.range + 6);
        return ranges;
    }
};

TEST_F(HWDParValTest, TheFixtureGivesItsValueSetsInFileOrder) {
    ASSERT_EQ(ParseText(Fixture("value_sets.hwd")), kHWDParseOk);
    EXPECT_EQ(bucket.Texts(), Texts{"Information on line 9: Same ParValIndex is used for another datatype"});
    const std::vector<ValueSet> expected = {
        {1, kParamInt, "mA", {4, 20, 0, 27648}, {}},
        {2, kParamReal, "", {FloatBits(-1.5f), FloatBits(150.0f), FloatBits(0.0f), FloatBits(100.0f)}, {}},
        // The first number decides the form of the limits, whatever the keyword.
        {3, kParamInt, "", {FloatBits(0.5f), FloatBits(1.5f), FloatBits(0.0f), FloatBits(1.0f)}, {}},
        {3, kParamReal, "", {16, 32, 0, 100}, {}},
        {4, kParamEnum, "", {}, {{"Off", 0, {}, 0, 0, {}}, {"On", 1, {}, 0, 0, {"Ein", "An"}}}},
        {5,
         kParamEnumRange,
         "V",
         {},
         {{"0..10 V", 1, {100, 0, 110, 5, 0, 0}, 0, 0, {}},
          // The bounds it leaves out are those of the entry before.
          {"4..20 mA", 2, {200, 10, 110, 5, 0, 0}, 0, 0, {}},
          // Bipolar without a malfunction pair: 0x8000, not used.
          {"+-10 V", 3, {100, 0xFF9C, 110, 5, 0x8000, 0x8000}, 1, 0, {}},
          {"Hex", 4, {100, 0xFF9C, 120, 0xFF88, 130, 0xFF7E}, 1, 0, {"HexRange"}}}},
        {6,
         kParamEnumControl,
         "",
         {},
         {{"Hold", 0, {}, 0, 0, {}}, {"Safe", 1, {}, 0, 1, {}}, {"Reset", 2, {}, 0, 2, {}}}},
        {7, kParamEnum, "", {}, {}},
    };
    EXPECT_EQ(ValueSets(), expected);
}

TEST_F(HWDParValTest, LimitsAreCheckedPairByPair) {
    struct Case {
        const char* values;
        bool strict;
        int32_t result;
        Texts messages;
    };
    const Case cases[] = {
        {"INT 0 10 5 5", true, kHWDParseOk, {}},
        {"INT 10 0 0 1", false, kHWDParseOk, {"Warning in input file at line 4: Limits: Min > Max"}},
        {"INT 0 1 1 0",
         false,
         kHWDParseOk,
         {"Warning in input file at line 4: Limits: ConfigMin > ConfigMax"}},
        {"INT 3 3 0 1",
         false,
         kHWDParseOk,
         {"Warning in input file at line 4: Limits: Min == Max, ConfigMin != ConfigMax"}},
        {"INT 3 3 2 1",
         false,
         kHWDParseOk,
         {"Warning in input file at line 4: Limits: ConfigMin > ConfigMax",
          "Warning in input file at line 4: Limits: Min == Max, ConfigMin != ConfigMax"}},
        {"INT 10 0\n0 1", true, kHWDParseErrors, {"Error in input file at line 4: Limits: Min > Max"}},
        {"REAL 1.0 1.0 0.0 1.0", false, kHWDParseOk, {"Warning in input file at line 4: Limits: Min >= Max"}},
        {"REAL 0.0 1.0\n1.0 1.0",
         false,
         kHWDParseOk,
         {"Warning in input file at line 5: Limits: ConfigMin >= ConfigMax"}},
        {"REAL 5.0 5.0 0.0 10.0",
         false,
         kHWDParseOk,
         {"Warning in input file at line 4: Limits: Min >= Max"}},
        {"INT 0 2147483648 0 1",
         false,
         kHWDParseOk,
         {"Warning in input file at line 4: hw_GetLong(): Over- / UnderFlow"}},
        {"REAL 0.0 1.0E39 0.0 1.0",
         false,
         kHWDParseOk,
         {"Warning in input file at line 4: hw_GetReal(): Over- / UnderFlow"}},
        {"INT 0 1.0 0 1", false, kHWDParseSyntaxError, {"Error in input file at line 4:  IntSym Expected"}},
        {"REAL 0.0 1 0.0 1.0",
         false,
         kHWDParseSyntaxError,
         {"Error in input file at line 4:  RealSym Expected"}},
        {"INT \"0\" 1 0 1",
         false,
         kHWDParseSyntaxError,
         {"Error in input file at line 4: Encountered keyword is not part of valid subset at this point."}},
        {"BOOL 0 1 0 1",
         false,
         kHWDParseSyntaxError,
         {"Error in input file at line 4: Encountered keyword is not part of valid subset at this point."}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseValueSet(c.values, c.strict), c.result) << c.values;
        EXPECT_EQ(bucket.Texts(), c.messages) << c.values;
    }
    ASSERT_EQ(ParseValueSet("INT -2147483648 2147483647 -5 5"), kHWDParseOk);
    EXPECT_EQ(ValueSets().at(0).limits, (std::vector<uint32_t>{0x80000000u, 0x7FFFFFFFu, 0xFFFFFFFBu, 5}));
}

TEST_F(HWDParValTest, RangeEntriesShareTheirNumbers) {
    struct Case {
        const char* entries;
        std::vector<std::vector<uint16_t>> ranges;
        Texts messages;
    };
    const Case cases[] = {
        // A unipolar range of a negative number, the same bits written in hexadecimal on a bipolar one.
        {"\"a\" 1 100 -100",
         {{100, 0xFF9C, 0, 0, 0, 0}},
         {"Warning in input file at line 6: EnumRange: Underflow (previous line)",
          "Warning in input file at line 6: EnumRange: Min > Max"}},
        {"\"a\" 1 100 -100 BIPOLAR", {{100, 0xFF9C, 0x8000, 0x8000, 0x8000, 0x8000}}, {}},
        {"\"a\" 1 100 16#FF9C BIPOLAR", {{100, 0xFF9C, 0x8000, 0x8000, 0x8000, 0x8000}}, {}},
        {"\"a\" 1 65536 0",
         {{0, 0, 0, 0, 0, 0}},
         {"Warning in input file at line 6: EnumRange: Overflow (previous line)"}},
        {"\"a\" 1 32768 0 BIPOLAR",
         {{0x8000, 0, 0x8000, 0x8000, 0x8000, 0x8000}},
         {"Warning in input file at line 6: EnumRange: Overflow (previous line)",
          "Warning in input file at line 6: EnumRange: Min > Max"}},
        {"\"a\" 1 0 10", {{0, 10, 0, 0, 0, 0}}, {"Warning in input file at line 6: EnumRange: Min > Max"}},
        {"\"a\" 1 10 -10 BIPOLAR", {{10, 0xFFF6, 0x8000, 0x8000, 0x8000, 0x8000}}, {}},
        // Malfunction limits lie outside the range; 0 means not used, on unipolar entries only.
        {"\"a\" 1 100 10 0 0 0 0", {{100, 10, 0, 0, 0, 0}}, {}},
        {"\"a\" 1 100 10 0 0 50 20",
         {{100, 10, 0, 0, 50, 20}},
         {"Warning in input file at line 6: EnumRange: MalfunctionHigh < RangeMax",
          "Warning in input file at line 6: EnumRange: MalfunctionLow > RangeMin"}},
        {"\"a\" 1 100 -100 200 -200 0 0 BIPOLAR",
         {{100, 0xFF9C, 200, 0xFF38, 0, 0}},
         {"Warning in input file at line 6: EnumRange: MalfunctionHigh < RangeMax",
          "Warning in input file at line 6: EnumRange: MalfunctionLow > RangeMin"}},
        // A pair left out comes from the entries before it, the mark of the first bipolar entry too.
        {"\"a\" 1 100 10 110 5 120 2\n\"b\" 2 50 3",
         {{100, 10, 110, 5, 120, 2}, {50, 3, 110, 5, 120, 2}},
         {}},
        {"\"a\" 1 100 0 BIPOLAR\n\"b\" 2 50 1",
         {{100, 0, 0x8000, 0x8000, 0x8000, 0x8000}, {50, 1, 0x8000, 0x8000, 0x8000, 0x8000}},
         {}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(ParseValueSet(std::string("ENUMRANGE\n") + c.entries + "\n"), kHWDParseOk) << c.entries;
        EXPECT_EQ(Ranges(), c.ranges) << c.entries;
        EXPECT_EQ(bucket.Texts(), c.messages) << c.entries;
    }
    // 0 0 on a bipolar entry is a range bound like any other.
    LogCapture log;
    ASSERT_EQ(ParseValueSet("ENUMRANGE \"a\" 1 100 -100 0 0 BIPOLAR"), kHWDParseOk);
    ASSERT_EQ(ParseValueSet("ENUMRANGE \"a\" 1 100 0 0 0 0 0"), kHWDParseOk);
    EXPECT_EQ(log.Count("0 0 does not mean not used for Bipolar EnumRanges."), 1);
}

TEST_F(HWDParValTest, ListsKeep256Entries) {
    struct Case {
        const char* keyword;
        const char* entry; // %d is the entry's number
        const char* warning;
    };
    const Case cases[] = {
        {"ENUM", "\"e%d\" %d", "Enum: Too many values"},
        {"ENUMRANGE", "\"e%d\" %d 10 0", "EnumRange: Too many ranges"},
        {"ENUMCONTROL", "\"e%d\" %d HOLDLASTVALUE", "EnumControl: Too many EnumControls"},
    };
    for (const Case& c : cases) {
        std::string values = std::string(c.keyword) + "\n";
        char line[64];
        for (int i = 0; i < 258; ++i) {
            std::snprintf(line, sizeof line, c.entry, i, i);
            values += line;
            values += i == 255 ? " COMPATIBLESTRINGS \"x\" END COMPATIBLESTRINGS\n" : "\n";
        }
        ASSERT_EQ(ParseValueSet(values), kHWDParseOk) << c.keyword;
        EXPECT_EQ(bucket.Texts(), Texts{"Warning in input file at line 261: " + std::string(c.warning)})
            << c.keyword;
        const std::vector<Entry> entries = ValueSets().at(0).entries;
        ASSERT_EQ(entries.size(), 256u) << c.keyword;
        EXPECT_EQ(entries.back().text, "e255") << c.keyword;
        EXPECT_EQ(entries.back().compatibleNames, Texts{"x"}) << c.keyword;
    }
}

TEST_F(HWDParValTest, IndexAndEntryChecks) {
    struct Case {
        std::string entries;
        bool strict;
        int32_t result;
        Texts messages;
        size_t kept;
    };
    const Case cases[] = {
        {"PARVAL PARVALINDEX 4 INT 0 1 0 1 END PARVAL PARVAL PARVALINDEX 4 INT 0 2 0 2 END PARVAL",
         false,
         kHWDParseOk,
         {"Warning in input file at line 4: ParValIndex conflict, this ParVal will never be used"},
         2},
        {"PARVAL PARVALINDEX 4 ENUM END PARVAL PARVAL PARVALINDEX 4 ENUM END PARVAL",
         true,
         kHWDParseErrors,
         {"Error in input file at line 4: ParValIndex conflict, this ParVal will never be used"},
         1},
        {"PARVAL PARVALINDEX 4 ENUM END PARVAL PARVAL PARVALINDEX 4 INT 0 1 0 1 END PARVAL",
         true,
         kHWDParseOk,
         {"Information on line 4: Same ParValIndex is used for another datatype"},
         2},
        {"PARVAL PARVALINDEX 1 ENUM \"a\" 1 COMPATIBLESTRINGS END COMPATIBLESTRINGS END PARVAL",
         false,
         kHWDParseOk,
         {"Warning in input file at line 4: CompatibleStrings section is empty."},
         1},
        {"PARVAL PARVALINDEX -1 ENUM END PARVAL",
         false,
         kHWDParseOk,
         {"Warning in input file at line 4: hw_GetULong(): Negative value"},
         1},
        {"PARVAL PARVALINDEX 1 ENUM \"a\" -1 END PARVAL",
         false,
         kHWDParseOk,
         {"Warning in input file at line 4: hw_GetULong(): Negative value"},
         1},
        {"PARVAL PARVALINDEX 1 ENUMCONTROL \"a\" 1 END PARVAL",
         false,
         kHWDParseSyntaxError,
         {"Error in input file at line 4: Encountered keyword is not part of valid subset at this point."},
         0},
        {"PARVAL PARVALINDEX 1 ENUM \"a\" END PARVAL",
         false,
         kHWDParseSyntaxError,
         {"Error in input file at line 4:  IntSym Expected"},
         0},
        {"PARVAL PARVALINDEX 1 UNITTEXT V ENUM END PARVAL",
         false,
         kHWDParseSyntaxError,
         {"Error in input file at line 4:  StringSym Expected"},
         0},
        {"PARVAL 1 ENUM END PARVAL",
         false,
         kHWDParseSyntaxError,
         {"Error in input file at line 4:  ParValIndexSym Expected"},
         0},
        {"PARVAL PARVALINDEX 1 ENUM END",
         false,
         kHWDParseSyntaxError,
         {"Error in input file at line 4:  ParValSym Expected"},
         0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseValueSets(c.entries, c.strict), c.result) << c.entries;
        EXPECT_EQ(bucket.Texts(), c.messages) << c.entries;
        if (record != nullptr) {
            EXPECT_EQ(ValueSets().size(), c.kept) << c.entries;
        }
    }
}

} // namespace
