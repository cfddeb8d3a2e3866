#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser.h"

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_section_test_support.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_description_test_support.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"
#include "source/DataLayer/cc_objects/Base/hw_type_identifier.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace hwd_test;
using Texts = std::vector<std::string>;
using Positions = std::vector<uint16_t>;

// A sub-unit type entry as plain values; the identifier in its hexadecimal text.
struct SubUnit {
    std::string id;
    uint16_t instances;
    Positions positions;
    Positions defaultPositions;
    Positions fixedPositions;
    bool operator==(const SubUnit&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Positions& positions) {
    out << "{";
    for (uint16_t p : positions)
        out << " " << p;
    return out << " }";
}

std::ostream& operator<<(std::ostream& out, const SubUnit& s) {
    return out << "{" << s.id << " instances " << s.instances << " positions " << s.positions << " default "
               << s.defaultPositions << " fixed " << s.fixedPositions << "}";
}

Positions Of(const HWPositionSet& set) {
    return Positions(set.begin(), set.end());
}

class HWDSubUnitTypesTest : public HWDSectionTest {
protected:
    std::vector<SubUnit> SubUnits() {
        std::vector<SubUnit> types;
        if (record->pSubUnitTypes == nullptr)
            return types;
        for (const SubUnitType& entry : *record->pSubUnitTypes) {
            CString id;
            entry.pHWUnitID->ToString(id, true);
            types.push_back({id.str(), entry.Instances, Of(entry.Positions), Of(entry.DefaultPositions),
                             Of(entry.FixedPositions)});
        }
        return types;
    }
    Positions Numbers() {
        if (record->puHWLogicalVal == nullptr)
            return {};
        return Positions(record->puHWLogicalVal, record->puHWLogicalVal + record->NrOfSubUnits);
    }
    int32_t ParseTypes(const std::string& before, const std::string& items, bool strict = false) {
        return Parse(before + "SUBUNITTYPES " + items + " END SUBUNITTYPES\n", strict);
    }
};

TEST_F(HWDSubUnitTypesTest, TheFixtureGivesItsNumbersAndTypes) {
    LogCapture log;
    int32_t result = ParseText(Fixture("sub_units.hwd"));
    EXPECT_EQ(log.Count("Information on line 8: SubMenu is obsolete, keyword ignored"), 1) << log.Text();
    EXPECT_EQ(log.Count("Information on line 10: Separator is obsolete, keyword ignored"), 1);
    EXPECT_EQ(log.Count("Information on line 12: SubMenuEnd is obsolete, keyword ignored"), 1);
    ASSERT_EQ(result, kHWDParseOk);
    EXPECT_EQ(bucket.Texts(), Texts{});
    EXPECT_EQ(record->NrOfSubUnits, 4);
    EXPECT_EQ(Numbers(), (Positions{1, 2, 3, 7}));
    EXPECT_EQ(record->DiscreteNumbering, 0);
    EXPECT_EQ(record->AutoCreateSubUnits, 0);
    const std::vector<SubUnit> expected = {
        {"AB10001", 2, {1, 2, 3}, {1, 2}, {2}},
        {"5A1E0000-0000-4000-8000-0000000000C1", 0, {1, 2, 7}, {}, {}},
        {"AB10002", 0, {}, {}, {}},
    };
    EXPECT_EQ(SubUnits(), expected);
}

TEST_F(HWDSubUnitTypesTest, NumbersOfTheUnitsPositions) {
    struct Case {
        std::string body;
        bool strict;
        int32_t result;
        uint16_t count;
        Positions numbers;
        uint8_t discrete;
        Texts messages;
    };
    const Case cases[] = {
        {"LOGICALNUMBERS 1..3 7 END LOGICALNUMBERS\n", true, kHWDParseOk, 4, {1, 2, 3, 7}, 0, {}},
        {"LOGICALNUMBERS END LOGICALNUMBERS\n", true, kHWDParseOk, 0, {}, 0, {}},
        {"DISCRETENUMBERS 4 9 END DISCRETENUMBERS\n", true, kHWDParseOk, 2, {4, 9}, 1, {}},
        {"DISCRETENUMBERS END DISCRETENUMBERS\n", true, kHWDParseOk, 0, {}, 0, {}},
        {"LOGICALNUMBERS 1 2 2 END LOGICALNUMBERS\n",
         false,
         kHWDParseOk,
         2,
         {1, 2},
         0,
         {"Warning in input file at line 4: Position already entered"}},
        {"SUBUNITS 4\nLOGICALNUMBERS 1 2 END LOGICALNUMBERS\n",
         false,
         kHWDParseOk,
         2,
         {1, 2},
         0,
         {"Warning in input file at line 6: SubUnits and LogicalNumbers are mutually exclusive."}},
        {"SUBUNITS 4\nLOGICALNUMBERS 1 2 END LOGICALNUMBERS\n",
         true,
         kHWDParseErrors,
         4,
         {},
         0,
         {"Error in input file at line 6: SubUnits and LogicalNumbers are mutually exclusive."}},
        // Numbers given twice: the second list replaces the first, and stays logical.
        {"LOGICALNUMBERS 1 2 END LOGICALNUMBERS\nDISCRETENUMBERS 5 END DISCRETENUMBERS\n",
         false,
         kHWDParseOk,
         1,
         {5},
         0,
         {"Warning in input file at line 6: SubUnits, LogicalNumbers and DiscreteNumbers are mutually "
          "exclusive."}},
        {"SUBUNITS 3\nDISCRETENUMBERS 5 END DISCRETENUMBERS\n",
         false,
         kHWDParseOk,
         1,
         {5},
         1,
         {"Warning in input file at line 6: SubUnits, LogicalNumbers and DiscreteNumbers are mutually "
          "exclusive."}},
        {"LOGICALNUMBERS 0..65535 END LOGICALNUMBERS\n",
         false,
         kHWDParseOk,
         0,
         {},
         0,
         {"Warning in input file at line 5: Too many positions"}},
        {"LOGICALNUMBERS 5..2 END LOGICALNUMBERS\n",
         false,
         kHWDParseErrors,
         0,
         {},
         0,
         {"Error in input file at line 4: Range max < Range min"}},
        {"LOGICALNUMBERS 1 END\n",
         false,
         kHWDParseSyntaxError,
         0,
         {},
         0,
         {"Error in input file at line 5:  LogicalNumbersSym Expected"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Parse(c.body, c.strict), c.result) << c.body;
        EXPECT_EQ(bucket.Texts(), c.messages) << c.body;
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->NrOfSubUnits, c.count) << c.body;
        EXPECT_EQ(Numbers(), c.numbers) << c.body;
        EXPECT_EQ(record->DiscreteNumbering, c.discrete) << c.body;
    }
}

TEST_F(HWDSubUnitTypesTest, AutomaticCreationGivesEachItemTheNextPosition) {
    struct Case {
        std::string before;
        std::string items;
        int32_t result;
        uint16_t count;
        std::vector<SubUnit> types;
        Texts messages;
    };
    const std::string autoCreate = "AUTOCREATESUBUNITS\n";
    const Case cases[] = {
        // Without numbers the positions count from 0, the obsolete items included.
        {autoCreate,
         "HWUNITID 5 SUBMENU \"m\" HWUNITID 6",
         kHWDParseOk,
         3,
         {{"5", 0, {}, {0}, {0}}, {"6", 0, {}, {2}, {2}}},
         {}},
        // With numbers they are taken in turn; a type listed again gets one more sub-unit.
        {autoCreate + "DISCRETENUMBERS 10 20 30 40 END DISCRETENUMBERS\n",
         "HWUNITID 5 SEPARATOR HWUNITID 6 HWUNITID 5",
         kHWDParseOk,
         4,
         {{"5", 0, {}, {10, 40}, {10, 40}}, {"6", 0, {}, {30}, {30}}},
         {}},
        {autoCreate + "LOGICALNUMBERS 10 20 END LOGICALNUMBERS\n",
         "HWUNITID 5 HWUNITID 6 HWUNITID 7",
         kHWDParseErrors,
         2,
         {},
         {"Error in input file at line 6: Cannot create more SubUnits than Logical-/DiscreteNumbers "
          "specified"}},
        {autoCreate,
         "HWUNITID 5 POSITIONS 3",
         kHWDParseOk,
         1,
         {{"5", 0, {0, 3}, {0}, {0}}},
         {"Warning in input file at line 5: AutoCreateSubUnits and Positions cannot be combined."}},
        {autoCreate,
         "HWUNITID 5 INSTANCES 2",
         kHWDParseOk,
         1,
         {{"5", 2, {}, {0}, {0}}},
         {"Warning in input file at line 5: AutoCreateSubUnits and Instances cannot be combined."}},
        {autoCreate,
         "HWUNITID 5 DEFAULTPOSITIONS 3",
         kHWDParseErrors,
         0,
         {},
         {"Error in input file at line 5: AutoCreateSubUnits and Default-/FixedPositions cannot be "
          "combined."}},
        {autoCreate,
         "HWUNITID 5 FIXEDPOSITIONS 3",
         kHWDParseErrors,
         0,
         {},
         {"Error in input file at line 5: AutoCreateSubUnits and Default-/FixedPositions cannot be "
          "combined."}},
    };
    for (const Case& c : cases) {
        LogCapture log;
        int32_t result = ParseTypes(c.before, c.items);
        log.Text();
        EXPECT_EQ(result, c.result) << c.before << c.items;
        EXPECT_EQ(bucket.Texts(), c.messages) << c.before << c.items;
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->NrOfSubUnits, c.count) << c.before << c.items;
        EXPECT_EQ(SubUnits(), c.types) << c.before << c.items;
        EXPECT_EQ(record->AutoCreateSubUnits, c.result == kHWDParseOk ? 0 : 1) << c.before << c.items;
    }
}

TEST_F(HWDSubUnitTypesTest, PositionsOfTheEntries) {
    struct Case {
        std::string before;
        std::string items;
        bool strict;
        int32_t result;
        std::vector<SubUnit> types;
        Texts messages;
    };
    const std::string eight = "SUBUNITS 8\n";
    const Case cases[] = {
        {eight,
         "HWUNITID 5 POSITIONS 8",
         false,
         kHWDParseOk,
         {{"5", 0, {}, {}, {}}},
         {"Warning in input file at line 5: The positions defined must match SubUnits, Logical-, or "
          "DiscreteNumbers"}},
        {eight,
         "HWUNITID 5 FIXEDPOSITIONS 9",
         true,
         kHWDParseErrors,
         {},
         {"Error in input file at line 5: The positions defined must match SubUnits, Logical-, or "
          "DiscreteNumbers"}},
        {eight,
         "HWUNITID 5 DEFAULTPOSITIONS 2 HWUNITID 6 DEFAULTPOSITIONS 1 FIXEDPOSITIONS 2",
         false,
         kHWDParseErrors,
         {},
         {"Error in input file at line 5: Not possible to autocreate two SubUnits in the same position"}},
        {eight,
         "HWUNITID 5 POSITIONS 1 1",
         false,
         kHWDParseOk,
         {{"5", 0, {1}, {}, {}}},
         {"Warning in input file at line 5: Position already entered"}},
        {eight,
         "HWUNITID 5 DEFAULTPOSITIONS 1 1",
         false,
         kHWDParseErrors,
         {},
         {"Error in input file at line 5: Position already entered"}},
        {eight,
         "HWUNITID 5 POSITIONS 0..7 HWUNITID 5 POSITIONS 3",
         false,
         kHWDParseOk,
         {{"5", 0, {0, 1, 2, 3, 4, 5, 6, 7}, {}, {}}, {"5", 0, {3}, {}, {}}},
         {"Warning in input file at line 5: It is not allowed to list the same subunit twice."}},
        {eight,
         "HWUNITID 5 INSTANCES 70000",
         false,
         kHWDParseOk,
         {{"5", 70000 & 0xFFFF, {}, {}, {}}},
         {"Warning in input file at line 5: HWDParser::hw_GetUShort(): Overflow"}},
        {eight,
         "HWUNITID \"5\"",
         false,
         kHWDParseSyntaxError,
         {},
         {"Error in input file at line 5: Encountered keyword is not part of valid subset at this point."}},
        {eight,
         "POSITIONS 3",
         false,
         kHWDParseSyntaxError,
         {},
         {"Error in input file at line 5:  EndSym Expected"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseTypes(c.before, c.items, c.strict), c.result) << c.items;
        EXPECT_EQ(bucket.Texts(), c.messages) << c.items;
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(SubUnits(), c.types) << c.items;
    }
}

TEST_F(HWDSubUnitTypesTest, AtMost256Types) {
    std::string items;
    for (int i = 1; i <= 258; ++i)
        items += "HWUNITID " + std::to_string(i) + "\n";
    ASSERT_EQ(ParseTypes("", items), kHWDParseOk);
    EXPECT_EQ(bucket.Texts(), Texts{"Warning in input file at line 261: Too many types of SubUnits"});
    std::vector<SubUnit> types = SubUnits();
    ASSERT_EQ(types.size(), 256u);
    EXPECT_EQ(types.back().id, "100");
    // A type listed again past the limit is dropped as well, not merged.
    ASSERT_EQ(ParseTypes("AUTOCREATESUBUNITS\n", items + "HWUNITID 1\n"), kHWDParseOk);
    EXPECT_EQ(SubUnits().front().defaultPositions, (Positions{0}));
    EXPECT_EQ(record->NrOfSubUnits, 259);
}

TEST_F(HWDSubUnitTypesTest, EmptySlotsBecomeAutoAttachInformation) {
    const GUID clsid = MakeGuid(0x5A1E);
    const std::string cig =
        "INTERFACEINFO INTERFACE CIGINTERFACE CLSID_Tav {00005a1e-0000-0000-0000-000000000000} CLSID_CTRL "
        "{00000000-0000-0000-0000-000000000000} END INTERFACEINFO\n";
    struct Case {
        std::string before;
        std::string items;
        int32_t result;
        bool converted;
        Positions attachPositions;
        std::vector<SubUnit> types;
        Texts messages;
    };
    const Case cases[] = {
        {cig + "SUBUNITS 4\n",
         "HWUNITID 0 POSITIONS 0..1 HWUNITID 7 HWUNITID {00000000-0000-0000-0000-000000000000} POSITIONS "
         "0..1",
         kHWDParseOk,
         true,
         {0, 1},
         {{"7", 0, {}, {}, {}}},
         {}},
        {cig + "SUBUNITS 4\n",
         "HWUNITID 0 POSITIONS 0..1 INSTANCES 1 HWUNITID 0 POSITIONS 2 INSTANCES 1 HWUNITID 0 POSITIONS 3",
         kHWDParseOk,
         true,
         {0, 1},
         {},
         {"Warning in input file at line 6: Instances constraint is not allowed on Empty slots.",
          "Warning in input file at line 6: Empty slot positions constraint mismatch. Using first "
          "definition."}},
        {cig + "CONNECTIONINFO CONNECTTYPE OWNUNIT IOCONNECT NOFAIL IOCONFIG NOFAIL END CONNECTIONINFO\n",
         "HWUNITID 0",
         kHWDParseOk,
         false,
         {},
         {},
         {"Warning in input file at line 6: Reinterpretation of the deprecated Empty slots failed."}},
        {"INTERFACEINFO INTERFACE TCPIPDRIVER CLSID_Tav {00005a1e-0000-0000-0000-000000000000} CLSID_CTRL "
         "{00000000-0000-0000-0000-000000000000} END INTERFACEINFO\n",
         "HWUNITID 0",
         kHWDParseOk,
         false,
         {},
         {},
         {"Warning in input file at line 5: Reinterpretation of the deprecated Empty slots failed."}},
        {"",
         "HWUNITID 0",
         kHWDParseOk,
         false,
         {},
         {},
         {"Warning in input file at line 4: Reinterpretation of the deprecated Empty slots failed."}},
        {cig + "AUTOATTACHINFO END AUTOATTACHINFO\n",
         "HWUNITID 0",
         kHWDParseErrors,
         false,
         {},
         {},
         {"Error in input file at line 6: Empty slots are not allowed with AutoAttachInfo."}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseTypes(c.before, c.items), c.result) << c.before << c.items;
        EXPECT_EQ(bucket.Texts(), c.messages) << c.before << c.items;
        EXPECT_EQ(parser.AutoAttachReinterpreted(), c.converted) << c.before << c.items;
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(SubUnits(), c.types) << c.before << c.items;
        if (c.converted) {
            ASSERT_NE(record->pAutoAttachInfo, nullptr);
            ASSERT_EQ(record->pAutoAttachInfo->AutoAttachEntries.size(), 1u);
            EXPECT_EQ(record->pAutoAttachInfo->AutoAttachEntries[0].SubTypeGUID, clsid);
            EXPECT_EQ(Of(record->pAutoAttachInfo->AutoAttachEntries[0].Positions), c.attachPositions);
            EXPECT_EQ(record->pAutoAttachInfo->AutoAttachTo, GUID_NULL);
        }
    }
}

} // namespace
