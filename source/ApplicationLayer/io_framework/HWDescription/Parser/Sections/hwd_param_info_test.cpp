#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser.h"

#include "runtime/base/pstring.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_production_helpers.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_section_test_support.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_description_test_support.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace hwd_test;
using Texts = std::vector<std::string>;

struct SafeState {
    int32_t type;
    int32_t reference;
    uint16_t channel;
    bool operator==(const SafeState&) const = default;
};
struct OldSafeState {
    int32_t type;
    int32_t reference;
    std::string referenceName;
    uint16_t offset;
    uint16_t bitOffset;
    bool operator==(const OldSafeState&) const = default;
};

// A parameter record as plain values; a string default is its text.
struct Parameter {
    std::string name;
    Texts compatibleNames;
    std::string description;
    uint32_t defaultValue;
    std::string defaultText;
    int32_t visibility;
    uint8_t flags[5];
    uint16_t corresponding;
    int32_t compileType;
    int32_t dataType;
    int32_t kind;
    uint32_t parValIndex;
    uint32_t number;
    uint16_t offset;
    uint16_t bitOffset;
    uint16_t cigioIndex;
    uint32_t typeFlags;
    std::optional<OldSafeState> osp;
    std::optional<SafeState> safeState;

    bool operator==(const Parameter& other) const {
        return name == other.name && compatibleNames == other.compatibleNames &&
               description == other.description && defaultValue == other.defaultValue &&
               defaultText == other.defaultText && visibility == other.visibility &&
               std::memcmp(flags, other.flags, sizeof flags) == 0 && corresponding == other.corresponding &&
               compileType == other.compileType && dataType == other.dataType && kind == other.kind &&
               parValIndex == other.parValIndex && number == other.number && offset == other.offset &&
               bitOffset == other.bitOffset && cigioIndex == other.cigioIndex &&
               typeFlags == other.typeFlags && osp == other.osp && safeState == other.safeState;
    }
};

std::ostream& operator<<(std::ostream& out, const Parameter& p) {
    out << "{" << p.name << " \"" << p.description << "\" default " << p.defaultValue << " \""
        << p.defaultText << "\" visibility " << p.visibility << " flags";
    for (uint8_t f : p.flags)
        out << " " << int(f);
    out << " corresponding " << p.corresponding << " compile " << p.compileType << " type " << p.dataType
        << " kind " << p.kind << " parval " << p.parValIndex << " number " << p.number << " at " << p.offset
        << "." << p.bitOffset << " index " << p.cigioIndex << " flags 0x" << std::hex << p.typeFlags
        << std::dec;
    if (p.osp)
        out << " osp " << p.osp->type << " " << p.osp->reference << " \"" << p.osp->referenceName << "\" "
            << p.osp->offset << "." << p.osp->bitOffset;
    if (p.safeState)
        out << " safe state " << p.safeState->type << " " << p.safeState->reference << " "
            << p.safeState->channel;
    return out << "}";
}

Parameter ParameterValues(const HWParamInfo* r) {
    Parameter p{RecordText(r->Name),
                RecordStrings(r->lCompatibleStrings),
                RecordText(r->Description),
                r->DataType == kParamString ? 0 : r->DefaultValue.Value,
                r->DataType == kParamString ? RecordText(r->DefaultValue.String) : "",
                r->Visibility,
                {r->Constant, r->IsComputed, r->HideFromPH, r->UseInComputation, r->ChangeRequiresRestart},
                r->Corresponding,
                r->CompileType,
                r->DataType,
                r->ParamType,
                r->ParValIndex,
                r->ParamNumber,
                r->ParamCode.Offset,
                r->ParamCode.BitOffset,
                r->ParamCode.CIGIOIndex,
                r->ParamCode.ParamFlags,
                std::nullopt,
                std::nullopt};
    if (const HWOSPInfo* osp = r->puHWOSPInfo)
        p.osp = OldSafeState{osp->OSPType, osp->OSPRef, RecordText(osp->OSPRefName), osp->OSPDataOffset,
                             osp->OSPDataBitOffset};
    if (const HWxSPInfo* xsp = r->puHWSafeStateInfo)
        p.safeState = SafeState{xsp->SafeStateType, xsp->SafeStateRef, xsp->SafeStateChannel};
    return p;
}

class HWDParamInfoTest : public HWDSectionTest {
protected:
    std::vector<Parameter> Parameters() {
        std::vector<Parameter> parameters;
        for (const HWParamInfo* param : RecordElements<HWParamInfo>(record->lParamInfo))
            parameters.push_back(ParameterValues(param));
        return parameters;
    }
    // A unit whose parameter block holds the entries.
    int32_t ParseParameters(const std::string& entries, bool strict = false) {
        return Parse("PARAMETERS " + entries + " END PARAMETERS\n", strict);
    }
    // One entry named P with its items from the data type on.
    int32_t ParseParameter(const std::string& items, bool strict = false) {
        return ParseParameters("PARAMINFO NAME P DESCRIPTION \"d\" " + items + " END PARAMINFO", strict);
    }
};

TEST_F(HWDParamInfoTest, TheFixtureGivesItsParametersInFileOrder) {
    LogCapture log;
    int32_t result = ParseText(Fixture("parameters.hwd"));
    EXPECT_EQ(log.Count("OSPInfo is deprecated, consider using SafeStateInfo instead."), 2);
    EXPECT_EQ(log.Count("Information on line 32: PrmData is obsolete, keyword ignored"), 1) << log.Text();
    EXPECT_EQ(log.Count("Information on line 36: BasicIOData is obsolete, parameter ignored"), 1);
    ASSERT_EQ(result, kHWDParseOk);
    EXPECT_EQ(bucket.Texts(), Texts{});
    const std::vector<Parameter> expected = {
        {"P1", {}, "Minimal", 1, "", 0, {0, 0, 0, 0, 0}, 0xFFFF, 0, kParamBool, 0, 0, 7, 0, 0, 0, 0, {}, {}},
        {"Range_1",
         {"OldRange", "Range1"},
         "Input range",
         2,
         "",
         2,
         {1, 1, 1, 1, 1},
         4,
         2,
         kParamEnumRange,
         4,
         3,
         0,
         4,
         9,
         2,
         0x0002 | 0x0020 | 0x0080 | 0x0800 | 0x0004,
         {},
         SafeState{1, 3, 5}},
        {"Hidden",
         {},
         "A keyword as name",
         FloatBits(1.5f),
         "",
         1,
         {0, 0, 0, 0, 0},
         0xFFFF,
         0,
         kParamReal,
         1,
         2,
         0,
         4,
         0,
         0,
         0x0015,
         OldSafeState{1, 3, "Out_3", 6, 2},
         {}},
        {"Tag",
         {},
         "Tag name",
         0,
         "abc",
         3,
         {0, 0, 0, 0, 0},
         0xFFFF,
         1,
         kParamString,
         4,
         0,
         0,
         0,
         0,
         1,
         0x1000 | 0x0004 | 0x0010,
         {},
         {}},
        {"Gain",
         {},
         "Gain",
         0xFFFFFFFDu,
         "",
         0,
         {0, 0, 0, 0, 0},
         0xFFFF,
         4,
         kParamInt,
         2,
         1,
         0,
         2,
         3,
         0,
         0x0001 | 0x0008 | 0x0400 | 0x0040 | 0x0010,
         {},
         {}},
        {"Gone",
         {},
         "Named like the dropped one",
         1,
         "",
         0,
         {0, 0, 0, 0, 0},
         0xFFFF,
         0,
         kParamEnumControl,
         0,
         5,
         0xFFFFFFFFu,
         0,
         0,
         0,
         0,
         OldSafeState{0, 0, "", 0, 0},
         {}},
    };
    EXPECT_EQ(Parameters(), expected);
    const auto records = RecordElements<HWParamInfo>(record->lParamInfo);
    ASSERT_EQ(records.size(), 6u);
    EXPECT_EQ(records[3]->DefaultValue.String->maximum, 20);
    EXPECT_EQ(record->NrOfParameters, 0u) << "counted by the checks of the finished record";
}

TEST_F(HWDParamInfoTest, TypeFlagsInTheirGroupsWithDefaults) {
    struct Case {
        const char* flags;
        uint16_t bitOffset;
        uint32_t stored;
        Texts messages;
    };
    const Case cases[] = {
        {"", 0, 0x0015, {}},
        {"BYTEPARAM INTEL", 0, 0x0002 | 0x0800 | 0x0004 | 0x0010, {}},
        {"WORDPARAM BYTEPARAM INTPARAM",
         0,
         0x0103 | 0x0014,
         {"Warning in input file at line 4: More than one Param type"}},
        {"WORDOFFSET BYTEOFFSET",
         0,
         0x0001 | 0x000C | 0x0010,
         {"Warning in input file at line 4: More than one Offset type"}},
        {"LEFTSHIFT RIGHTSHIFT",
         0,
         0x0001 | 0x0004 | 0x0030,
         {"Warning in input file at line 4: More than one Shift type"}},
        {"INTEL MOTOROLA", 0, 0x0C15, {"Warning in input file at line 4: More than one Endian type"}},
        {"SWAPPED", 0, 0x0055, {}},
        {"BYTEPARAM SWAPPED",
         0,
         0x0002 | 0x0040 | 0x0014,
         {"Warning in input file at line 4: Swapped is only valid with WordParam"}},
        {"BYTEPARAM", 9, 0x0016, {"Warning in input file at line 4: ParamType: Illegal BitOffset"}},
        {"BYTEPARAM RIGHTSHIFT",
         8,
         0x0026,
         {"Warning in input file at line 4: ParamType: Illegal BitOffset"}},
        {"WORDPARAM", 15, 0x0015, {}},
    };
    for (const Case& c : cases) {
        std::string items = "CORRESPONDING 1 DATATYPE Int DEFAULT 0 PARVALINDEX 1 PARAMTYPE CONFAREA 0 " +
                            std::to_string(c.bitOffset) + " " + c.flags;
        ASSERT_EQ(ParseParameter(items), kHWDParseOk) << c.flags;
        EXPECT_EQ(Parameters().at(0).typeFlags, c.stored) << c.flags;
        EXPECT_EQ(bucket.Texts(), c.messages) << c.flags;
    }
    // A byte past the first is reachable shifted right into a scaled range, which needs its partner.
    ASSERT_EQ(
        ParseParameter("DATATYPE Int DEFAULT 0 PARVALINDEX 1 PARAMTYPE CONFAREA 0 9 BYTEPARAM RIGHTSHIFT "
                       "SCALETORANGE"),
        kHWDParseOk);
    EXPECT_EQ(bucket.Texts(), Texts{"Warning in input file at line 4: ScaleToRange without Corresponding"});
}

TEST_F(HWDParamInfoTest, EnumRangeParametersComeVisibleExternalHidden) {
    auto entry = [](const char* name, const char* visibility) {
        return std::string("PARAMINFO NAME ") + name + " DESCRIPTION \"d\" " + visibility +
               " DATATYPE EnumRange DEFAULT 0 PARVALINDEX 1 PARAMTYPE NUMBERED 1 END PARAMINFO\n";
    };
    struct Case {
        std::vector<std::pair<const char*, const char*>> entries;
        Texts messages;
    };
    const Case cases[] = {
        {{{"A", ""}, {"B", "READONLYVISIBLE"}, {"C", "EXTERNALVISIBLE"}, {"D", "HIDDEN"}, {"E", "HIDDEN"}},
         {}},
        {{{"A", "HIDDEN"}, {"B", ""}},
         {"Warning in input file at line 6: Visible EnumRange parameter after non visible EnumRange "
          "parameter"}},
        {{{"A", "EXTERNALVISIBLE"}, {"B", "READONLYVISIBLE"}},
         {"Warning in input file at line 6: Visible EnumRange parameter after non visible EnumRange "
          "parameter"}},
        {{{"A", "HIDDEN"}, {"B", "EXTERNALVISIBLE"}},
         {"Warning in input file at line 6: ExternalVisible EnumRange parameter after hidden EnumRange "
          "parameter"}},
    };
    for (const Case& c : cases) {
        std::string entries = "\n";
        for (const auto& [name, visibility] : c.entries)
            entries += entry(name, visibility);
        ASSERT_EQ(ParseParameters(entries), kHWDParseOk) << entries;
        EXPECT_EQ(bucket.Texts(), c.messages) << entries;
    }
    // Each block starts afresh, in the same unit text and in the next.
    ASSERT_EQ(ParseParameters("\n" + entry("A", "HIDDEN")), kHWDParseOk);
    ASSERT_EQ(ParseParameters("\n" + entry("A", "")), kHWDParseOk);
    EXPECT_EQ(bucket.Texts(), Texts{});
    // Other data types do not take part.
    ASSERT_EQ(ParseParameters("\n" + entry("A", "HIDDEN") +
                              "PARAMINFO NAME B DESCRIPTION \"d\" DATATYPE Enum DEFAULT 0 PARVALINDEX 1 "
                              "PARAMTYPE NUMBERED 1 END PARAMINFO\n"),
              kHWDParseOk);
    EXPECT_EQ(bucket.Texts(), Texts{});
}

TEST_F(HWDParamInfoTest, ValueChecksRefuse) {
    struct Case {
        std::string entries;
        bool strict;
        int32_t result;
        Texts messages;
    };
    const std::string p = "PARAMINFO NAME P DESCRIPTION \"d\" ";
    const std::string intItems = "DATATYPE Int DEFAULT 0 PARVALINDEX 1 ";
    const std::string end = " END PARAMINFO";
    const Case cases[] = {
        {p + "DATATYPE Bool DEFAULT TRUE PARAMTYPE NUMBERED 1" + end + " " + p +
             "DATATYPE Bool DEFAULT TRUE PARAMTYPE NUMBERED 2" + end,
         false,
         kHWDParseOk,
         {"Warning in input file at line 4: Parameter: Name already used"}},
        {"PARAMINFO NAME P COMPATIBLESTRINGS \"in-1\" END COMPATIBLESTRINGS DESCRIPTION \"d\" DATATYPE Bool "
         "DEFAULT TRUE PARAMTYPE NUMBERED 1" +
             end,
         false,
         kHWDParseErrors,
         {"Error in input file at line 4: Not a valid IdentSym."}},
        {"PARAMINFO NAME P COMPATIBLESTRINGS END COMPATIBLESTRINGS DESCRIPTION \"d\" DATATYPE Bool DEFAULT "
         "TRUE "
         "PARAMTYPE NUMBERED 1" +
             end,
         false,
         kHWDParseErrors,
         {"Error in input file at line 4: CompatibleStrings section must not be empty."}},
        {p + "CORRESPONDING 65535 " + intItems + "PARAMTYPE NUMBERED 1" + end,
         false,
         kHWDParseErrors,
         {"Error in input file at line 4: Corresponding value out of range"}},
        {p + "CORRESPONDING 65536 " + intItems + "PARAMTYPE NUMBERED 1" + end,
         false,
         kHWDParseOk,
         {"Warning in input file at line 4: HWDParser::hw_GetUShort(): Overflow"}},
        {p + "DATATYPE Bool DEFAULT TRUE PARVALINDEX 1 PARAMTYPE NUMBERED 1" + end,
         false,
         kHWDParseOk,
         {"Warning in input file at line 4: ParValIndex not allowed"}},
        {p + "DATATYPE String DEFAULT \"x\" PARVALINDEX 1 PARAMTYPE NUMBERED 1" + end,
         true,
         kHWDParseErrors,
         {"Error in input file at line 4: ParValIndex not allowed"}},
        {p + "DATATYPE Enum DEFAULT 0 PARAMTYPE NUMBERED 1" + end,
         false,
         kHWDParseOk,
         {"Warning in input file at line 4: ParValIndex missing"}},
        {p + intItems + "PARAMTYPE CONFAREA 256 0" + end,
         false,
         kHWDParseOk,
         {"Warning in input file at line 4: ParamType: Illegal Offset"}},
        {p + intItems + "PARAMTYPE CONFAREA 0 16" + end,
         false,
         kHWDParseOk,
         {"Warning in input file at line 4: ParamType: Illegal BitOffset"}},
        {p + intItems + "PARAMTYPE CIGIODATA 0 0 256" + end,
         false,
         kHWDParseOk,
         {"Warning in input file at line 4: ParamType: Illegal CIGIO Index"}},
        {p + intItems + "PARAMTYPE CONFAREA 0 0 3" + end,
         false,
         kHWDParseOk,
         {"Warning in input file at line 4: ParamType: Too many parameters"}},
        {p + intItems + "PARAMTYPE CIGIODATA 0 0 1 STRINGPARAM" + end,
         false,
         kHWDParseErrors,
         {"Error in input file at line 4: DataType String expected for StringParam"}},
        {p + "DATATYPE String DEFAULT \"x\" PARAMTYPE CONFAREA 0 0 STRINGPARAM" + end,
         false,
         kHWDParseErrors,
         {"Error in input file at line 4: ParamType CIGIOData expected for StringParam"}},
        {p + intItems + "PARAMTYPE CONFAREA 0 0 SCALETORANGE" + end,
         true,
         kHWDParseErrors,
         {"Error in input file at line 4: ScaleToRange without Corresponding"}},
        {p + "DATATYPE Int DEFAULT 0 PARVALINDEX -1 PARAMTYPE NUMBERED 1" + end,
         false,
         kHWDParseOk,
         {"Warning in input file at line 4: hw_GetULong(): Negative value"}},
        // Syntax.
        {"PARAMINFO NAME \"P\" DESCRIPTION \"d\" DATATYPE Bool DEFAULT TRUE PARAMTYPE NUMBERED 1" + end,
         false,
         kHWDParseSyntaxError,
         {"Error in input file at line 4:  IdentSym Expected"}},
        {"PARAMINFO NAME P DATATYPE Bool DEFAULT TRUE PARAMTYPE NUMBERED 1" + end,
         false,
         kHWDParseSyntaxError,
         {"Error in input file at line 4:  DescriptionSym Expected"}},
        {p + "COMPILETYPE NUMBERED " + intItems + "PARAMTYPE NUMBERED 1" + end,
         false,
         kHWDParseSyntaxError,
         {"Error in input file at line 4: Encountered keyword is not part of valid subset at this point."}},
        {p + "DATATYPE Bool_In DEFAULT TRUE PARAMTYPE NUMBERED 1" + end,
         false,
         kHWDParseSyntaxError,
         {"Error in input file at line 4: Encountered keyword is not part of valid subset at this point."}},
        {p + "DEFAULT TRUE PARAMTYPE NUMBERED 1" + end,
         false,
         kHWDParseSyntaxError,
         {"Error in input file at line 4:  DatatypeSym Expected"}},
        {p + "DATATYPE Bool PARAMTYPE NUMBERED 1" + end,
         false,
         kHWDParseSyntaxError,
         {"Error in input file at line 4:  DefaultSym Expected"}},
        {p + intItems + end,
         false,
         kHWDParseSyntaxError,
         {"Error in input file at line 4:  ParamTypeSym Expected"}},
        {p + intItems + "PARAMTYPE WORDPARAM" + end,
         false,
         kHWDParseSyntaxError,
         {"Error in input file at line 4: Encountered keyword is not part of valid subset at this point."}},
        {p + intItems +
             "PARAMTYPE NUMBERED 1 OSPINFO OSPTYPE OSPCONTROL END OSPINFO SAFESTATEINFO SAFESTATETYPE "
             "SAFESTATECONTROL SAFESTATEREF UNIT END SAFESTATEINFO" +
             end,
         false,
         kHWDParseSyntaxError,
         {"Error in input file at line 4:  EndSym Expected"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseParameters(c.entries, c.strict), c.result) << c.entries;
        EXPECT_EQ(bucket.Texts(), c.messages) << c.entries;
    }
}

TEST_F(HWDParamInfoTest, SafeStateBlocks) {
    struct Case {
        std::string block;
        int32_t result;
        std::optional<SafeState> safeState;
        std::optional<OldSafeState> osp;
        Texts messages;
    };
    const Case cases[] = {
        {"SAFESTATEINFO SAFESTATETYPE SAFESTATECONTROL SAFESTATEREF CONNECTION END SAFESTATEINFO",
         kHWDParseOk,
         SafeState{0, 1, 0},
         {},
         {}},
        {"SAFESTATEINFO SAFESTATETYPE SAFESTATEVALUE SAFESTATEREF UNIT END SAFESTATEINFO",
         kHWDParseOk,
         SafeState{1, 2, 0},
         {},
         {}},
        {"SAFESTATEINFO SAFESTATETYPE SAFESTATEVALUE SAFESTATEREF CHANNEL END SAFESTATEINFO",
         kHWDParseSyntaxError,
         {},
         {},
         {"Error in input file at line 4:  IntSym Expected"}},
        {"SAFESTATEINFO SAFESTATETYPE OSPVALUE SAFESTATEREF UNIT END SAFESTATEINFO",
         kHWDParseSyntaxError,
         {},
         {},
         {"Error in input file at line 4: Encountered keyword is not part of valid subset at this point."}},
        {"SAFESTATEINFO SAFESTATETYPE SAFESTATEVALUE SAFESTATEREF 5 END SAFESTATEINFO",
         kHWDParseSyntaxError,
         {},
         {},
         {"Error in input file at line 4: Encountered keyword is not part of valid subset at this point."}},
        {"SAFESTATEINFO SAFESTATEREF UNIT END SAFESTATEINFO",
         kHWDParseSyntaxError,
         {},
         {},
         {"Error in input file at line 4:  SafeStateTypeSym Expected"}},
        {"OSPINFO OSPTYPE OSPCONTROL OSPREF UNIT END OSPINFO",
         kHWDParseOk,
         {},
         OldSafeState{0, 2, "", 0, 0},
         {}},
        // A channel is named by the next word when it spells an identifier, a keyword too.
        {"OSPINFO OSPTYPE OSPVALUE OSPREF CHANNEL Hidden END OSPINFO",
         kHWDParseOk,
         {},
         OldSafeState{1, 3, "Hidden", 0, 0},
         {}},
        {"OSPINFO OSPTYPE OSPVALUE OSPREF CHANNEL OSPDATA 70000 3 END OSPINFO",
         kHWDParseOk,
         {},
         OldSafeState{1, 3, "", 70000 & 0xFFFF, 3},
         {}},
        {"OSPINFO OSPTYPE OSPVALUE OSPREF CHANNEL 5 END OSPINFO",
         kHWDParseSyntaxError,
         {},
         {},
         {"Error in input file at line 4:  EndSym Expected"}},
        {"OSPINFO OSPTYPE SAFESTATEVALUE END OSPINFO",
         kHWDParseSyntaxError,
         {},
         {},
         {"Error in input file at line 4: Encountered keyword is not part of valid subset at this point."}},
        {"OSPINFO OSPTYPE OSPVALUE OSPREF NAME END OSPINFO",
         kHWDParseSyntaxError,
         {},
         {},
         {"Error in input file at line 4: Encountered keyword is not part of valid subset at this point."}},
        {"OSPINFO OSPREF UNIT END OSPINFO",
         kHWDParseSyntaxError,
         {},
         {},
         {"Error in input file at line 4:  OSPTypeSym Expected"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseParameter("DATATYPE Bool DEFAULT TRUE PARAMTYPE NUMBERED 1 " + c.block), c.result)
            << c.block;
        EXPECT_EQ(bucket.Texts(), c.messages) << c.block;
        if (c.result != kHWDParseOk)
            continue;
        EXPECT_EQ(Parameters().at(0).safeState, c.safeState) << c.block;
        EXPECT_EQ(Parameters().at(0).osp, c.osp) << c.block;
    }
    // The older block's obsolete parts are noted, not kept.
    LogCapture log;
    ASSERT_EQ(ParseParameter(
                  "DATATYPE Bool DEFAULT TRUE PARAMTYPE NUMBERED 1 OSPINFO OSPTYPE OSPCONTROL OSPDATA 1 2 3 "
                  "END OSPINFO"),
              kHWDParseOk);
    ASSERT_EQ(ParseParameter(
                  "DATATYPE Bool DEFAULT TRUE PARAMTYPE NUMBERED 1 OSPINFO OSPTYPE OSPCONTROL OSPDATA 1 2 "
                  "BYTEPARAM END OSPINFO"),
              kHWDParseOk);
    ASSERT_EQ(ParseParameter(
                  "DATATYPE Bool DEFAULT TRUE PARAMTYPE NUMBERED 1 OSPINFO OSPTYPE OSPCONTROL OSPDATA 1 2 "
                  "WORDPARAM WORDOFFSET LEFTSHIFT END OSPINFO"),
              kHWDParseOk);
    EXPECT_EQ(log.Count("OSPData Index is obsolete (ignored)"), 1);
    EXPECT_EQ(log.Count("OSPData Flags are obsolete (ignored)"), 1);
}

TEST_F(HWDParamInfoTest, ObsoleteForms) {
    LogCapture log;
    for (const char* form : {"PRMDATA", "USERPRMDATA", "CFGDATA"}) {
        ASSERT_EQ(ParseParameter(std::string("DATATYPE Bool DEFAULT TRUE PARAMTYPE ") + form + " 1 2"),
                  kHWDParseOk);
        EXPECT_EQ(Parameters().at(0).kind, 2) << form;
        EXPECT_EQ(Parameters().at(0).offset, 1) << form;
    }
    for (const char* form : {"BASICIODATA", "GENERICIODATA"}) {
        ASSERT_EQ(ParseParameter(std::string("DATATYPE String DEFAULT \"text\" PARAMTYPE ") + form +
                                 " 1 2 BYTEPARAM SWAPPED"),
                  kHWDParseOk);
        EXPECT_TRUE(Parameters().empty()) << form;
    }
    EXPECT_EQ(bucket.Texts(),
              (Texts{"Warning in input file at line 4: Swapped is only valid with WordParam"}));
    for (const char* text :
         {"PrmData is obsolete, keyword ignored", "UserPrmData is obsolete, keyword ignored",
          "CfgData is obsolete, keyword ignored", "BasicIOData is obsolete, parameter ignored",
          "GenericIOData is obsolete, parameter ignored"})
        EXPECT_EQ(log.Count(std::string("on line 4: ") + text), 1) << text;
}

TEST_F(HWDParamInfoTest, NothingOfAStoppedEntryStays) {
    // The default string, the compatible names and the safe state of an entry the parse stopped in are
    // freed with it (the leak check of the native sanitizer build sees it otherwise).
    ASSERT_EQ(
        ParseParameters("PARAMINFO NAME A DESCRIPTION \"a\" DATATYPE Bool DEFAULT TRUE PARAMTYPE NUMBERED 1 "
                        "END PARAMINFO "
                        "PARAMINFO NAME B COMPATIBLESTRINGS \"Bee\" END COMPATIBLESTRINGS DESCRIPTION \"b\" "
                        "DATATYPE String DEFAULT \"text\" PARAMTYPE NUMBERED 2 "
                        "SAFESTATEINFO SAFESTATETYPE SAFESTATEVALUE SAFESTATEREF UNIT END SAFESTATEINFO "
                        "END PARAMETERS"),
        kHWDParseSyntaxError);
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(Parameters().size(), 1u);
    EXPECT_EQ(Parameters()[0].name, "A");
}

// A String parameter takes only a text as its default: a number, a real or a truth value is refused,
// and the refused entry is released without taking the number for a text.
TEST_F(HWDParamInfoTest, AStringParameterRefusesADefaultThatIsNoText) {
    for (const char* value : {"5", "1.5", "TRUE", "FALSE", "-1", "16#7FFF"}) {
        for (bool strict : {false, true}) {
            EXPECT_EQ(ParseParameter(
                          std::string("DATATYPE String DEFAULT ") + value + " PARAMTYPE NUMBERED 1", strict),
                      kHWDParseErrors)
                << value;
            EXPECT_EQ(bucket.Texts(), Texts{"Error in input file at line 4: Value is not a string"}) << value;
            ASSERT_NE(record, nullptr);
            EXPECT_TRUE(Parameters().empty()) << value;
        }
    }
}

} // namespace
