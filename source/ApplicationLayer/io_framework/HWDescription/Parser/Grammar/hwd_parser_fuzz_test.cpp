// Mutated unit texts must parse to one of the four results without crashing, hanging or reading out
// of bounds, and a text that parses must give the same record CRC every time. The loop runs for two
// seconds; HWD_PARSER_FUZZ_SECONDS (or TAVRIN_FUZZ_SECONDS) runs it longer by hand (under the sanitizer
// build), and HWD_PARSER_FUZZ_SEED (or TAVRIN_FUZZ_SEED) starts it elsewhere.

#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser.h"

#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser_test_support.h"
#include "source/ApplicationLayer/io_framework/HWDescription/crc_hw_unit_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_description_test_support.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace hwd_test;
using Clock = std::chrono::steady_clock;

const std::vector<std::string> kFragments = {
    "HWUNITINFO",
    "END",
    "HWUNITINFOCRC",
    "HWUNITID",
    "DESCRIPTION",
    "ATTRIBUTES",
    "CPUUNIT",
    "ICONS",
    "LOMBBLOCK",
    "SUBUNITS",
    "AUTOATTACHINFO",
    "AUTOATTACH",
    "POSITIONS",
    "AUTOATTACHTO",
    "ALLOWEDSIBLINGPOSITIONS",
    "PARAMETERS",
    "PARAMINFO",
    "DEFAULT",
    "CHANNELS",
    "CHANNELINFO",
    "COMPATIBLESTRINGS",
    "CONFIGURATION",
    "CONFIGINFO",
    "EMPTYCONFIG",
    "FILEHEADER",
    "SESSIONID",
    "TRUE",
    "0",
    "-1",
    "65536",
    "16#FFFFFFFFF",
    "2#",
    "8#9",
    "1.5E39",
    "..",
    "\"\"",
    "\"a:b\"",
    "(*",
    "*)",
    "(* c *)",
    " _\n",
    "\n",
    " ",
    "\t",
    "\r",
    "\x0E",
    "\x0F",
    "\xFF",
    std::string(1, '\0'),
    "{01234567-89ab-cdef-0123-456789abcdef}",
    "00000000-0000-0000-0000-000000000000",
    "\"3.23\"",
    "\"3.24\"",
    // Long tokens and runs: the 1499-character limit and long lines.
    std::string(1500, 'A'),
    std::string(1499, '0'),
    std::string(1600, ' '),
    "\"" + std::string(1500, 'x') + "\"",
    "(*" + std::string(1500, '*') + "*)",
    // The sections of channels, parameters, value sets and sub-units.
    "LOGICALNUMBERS",
    "DISCRETENUMBERS",
    "AUTOCREATESUBUNITS",
    "SUBUNITTYPES",
    "SUBMENU",
    "SEPARATOR",
    "DEFAULTPOSITIONS",
    "FIXEDPOSITIONS",
    "INSTANCES",
    "NAME",
    "DATATYPE",
    "STRING",
    "ENUMRANGE",
    "PARAMTYPE",
    "CIGIODATA",
    "BASICIODATA",
    "BYTEPARAM",
    "STRINGPARAM",
    "OSPINFO",
    "OSPREF",
    "CHANNEL",
    "OSPDATA",
    "SAFESTATEINFO",
    "PARVAL",
    "PARVALINDEX",
    "BIPOLAR",
    "HOLDLASTVALUE",
    "COPYPARAMETERS",
    "EXCLUDESCHANNELS",
    "SIL",
    "323",
    "16#8000",
    "-32768",
    "INTERFACEINFO",
    "CIGINTERFACE",
    "IOSYSTYPE",
    "CONNECTIONINFO",
    "CONNECTTYPE",
    "ALLUNITS",
    "REDUNDANCYINFO",
    "CONSEQUENCE",
    "REDUNDANCYDATA",
    "EXTERNALCONFIGINFO",
    "DIAGNOSTICS",
    "DIAGINFO",
    "ENUMDIAG",
    "DIAGVALUELIST",
    "DIAGVALUE",
    "IOUNITSTATUS",
    "STATUSTYPE",
    "STATUSDATA",
    "UNITSTATUSTEXT",
    "UNITSTATUSSEVERITY",
    "NE107",
    "TRIGGERALARM",
    "CIGIOCONNDATA",
    "INWORD",
    "BYTE",
    "STATUS_IN",
    "900",
};

// Seeds that reach every production of the unit block, the test sections among them.
std::vector<std::string> Seeds() {
    const std::string full =
        "HELPPROJECT \"h\"\nICONS RACKIOTYPE\nATTRIBUTES CPUUNIT AUTOATTACH SAFETYIO ANALOGIN\nMODULETYPE 3\n"
        "MAXNROFHARDWAREUNITS 2\nMAXNROFVARIABLECONNECTIONS 16#20\nDOWNLOADINSTANCENAMESFORSUBUNITS\n"
        "INSTANCENAMEDISABLE\nINTERFACEINFO END INTERFACEINFO\n"
        "AUTOATTACHINFO AUTOATTACH {00000001-0000-0000-0000-000000000000} POSITIONS 0..2 3\n"
        "  AUTOATTACHTO {00000002-0000-0000-0000-000000000000} END AUTOATTACHINFO\n"
        "SUBUNITS 8\nALLOWEDSIBLINGPOSITIONS 1 3..5\nREADONLYCREATESUBUNITS\nSUBUNITTYPES END SUBUNITTYPES\n"
        "PARAMETERS PARAMINFO 6 DEFAULT \"text\" 20 END PARAMINFO PARAMINFO 3 DEFAULT 1.5 END PARAMINFO\n"
        "  PARAMINFO 1 DEFAULT TRUE END PARAMINFO END PARAMETERS\n"
        "CHANNELS CHANNELINFO COMPATIBLESTRINGS \"a\" \"b_1\" END COMPATIBLESTRINGS END CHANNELINFO END "
        "CHANNELS\n"
        "CONFIGURATION CONFIGINFO END CONFIGINFO CONFIGINFO EMPTYCONFIG END CONFIGINFO END CONFIGURATION\n";
    return {
        FileHeaderText() + "SESSIONID {5A1E0000-0000-4000-8000-000000000001}\n(* a unit *)\n" +
            UnitBlock(full, "HWUNITID 16#0AB10001 (* id *)\nDESCRIPTION \"Unit\" INFORMATION \"i\"\n"),
        UnitBlock("", "HWUNITID {5A1E0000-0000-4000-8000-00000000ABCD} _\nDESCRIPTION \"Unit\"\n"),
        FileHeaderText("3.0") + UnitBlock("ALLOWEDSIBLINGPOSITIONS 0..100 200..300\n"),
    };
}

// Seeds of the grammar's own sections of channels, parameters, value sets and sub-units.
std::vector<std::string> SectionSeeds() {
    const std::string sections =
        "LOGICALNUMBERS 1..3 7 END LOGICALNUMBERS\n"
        "SUBUNITTYPES HWUNITID 16#0AB10001 POSITIONS 3 DEFAULTPOSITIONS 1 FIXEDPOSITIONS 2 INSTANCES 2\n"
        "  SUBMENU \"m\" HWUNITID {5A1E0000-0000-4000-8000-0000000000C1} POSITIONS 7 SEPARATOR SUBMENUEND\n"
        "END SUBUNITTYPES\n"
        "PARAMETERS\n"
        "  PARAMINFO NAME P1 COMPATIBLESTRINGS \"Q1\" END COMPATIBLESTRINGS DESCRIPTION \"d\" "
        "EXTERNALVISIBLE\n"
        "    CONSTANT ISCOMPUTED HIDEFROMPH USEINCOMPUTATION CHANGEREQUIRESRESTART CORRESPONDING 1\n"
        "    COMPILETYPE IOCONNECT DATATYPE EnumRange DEFAULT 1 PARVALINDEX 5\n"
        "    PARAMTYPE CIGIODATA 2 9 1 BYTEPARAM RIGHTSHIFT SCALETORANGE INTEL\n"
        "    SAFESTATEINFO SAFESTATETYPE SAFESTATEVALUE SAFESTATEREF CHANNEL 3 END SAFESTATEINFO END "
        "PARAMINFO\n"
        "  PARAMINFO NAME P2 DESCRIPTION \"d\" HIDDEN DATATYPE Real DEFAULT 1.5 PARVALINDEX 2\n"
        "    PARAMTYPE CONFAREA 4 0 WORDPARAM\n"
        "    OSPINFO OSPTYPE OSPVALUE OSPREF CHANNEL Out_3 OSPDATA 6 2 END OSPINFO END PARAMINFO\n"
        "  PARAMINFO NAME P3 DESCRIPTION \"d\" READONLYVISIBLE DATATYPE String DEFAULT \"abc\" 20\n"
        "    PARAMTYPE CIGIODATA 0 0 1 STRINGPARAM END PARAMINFO\n"
        "  PARAMINFO NAME P4 DESCRIPTION \"d\" DATATYPE Int DEFAULT -3 PARVALINDEX 1\n"
        "    PARAMTYPE PRMDATA 2 3 BYTEOFFSET MOTOROLA END PARAMINFO\n"
        "  PARAMINFO NAME P5 DESCRIPTION \"d\" DATATYPE Enum DEFAULT 0 PARVALINDEX 4\n"
        "    PARAMTYPE BASICIODATA 1 2 END PARAMINFO\n"
        "  PARAMINFO NAME P6 DESCRIPTION \"d\" DATATYPE Bool DEFAULT TRUE PARAMTYPE NUMBERED 7 END "
        "PARAMINFO\n"
        "END PARAMETERS\n"
        "PARVALLIST\n"
        "  PARVAL PARVALINDEX 1 UNITTEXT \"mA\" INT 4 20 0 27648 END PARVAL\n"
        "  PARVAL PARVALINDEX 2 REAL -1.5 1.5E2 0.0 100.0 END PARVAL\n"
        "  PARVAL PARVALINDEX 4 ENUM \"Off\" 0 \"On\" 1 COMPATIBLESTRINGS \"Ein\" END COMPATIBLESTRINGS END "
        "PARVAL\n"
        "  PARVAL PARVALINDEX 5 ENUMRANGE \"a\" 1 100 0 110 5 \"b\" 2 200 10 \"c\" 3 100 -100 BIPOLAR\n"
        "    \"d\" 4 16#0064 16#FF9C 120 16#FF88 130 16#FF7E BIPOLAR END PARVAL\n"
        "  PARVAL PARVALINDEX 6 ENUMCONTROL \"Hold\" 0 HOLDLASTVALUE \"Safe\" 1 USESAFEVALUE END PARVAL\n"
        "END PARVALLIST\n"
        "CHANNELS\n"
        "  CHANNELINFO NUMBER 5 CHANNELNAME \"Out5\" COMPATIBLESTRINGS \"AO5\" END COMPATIBLESTRINGS\n"
        "    DATATYPE REAL_OUT ROUTINE 183 COPYPARAMETERS 0 0 7 0 CONFLICTINFO 2 TASKRESTRICTIONGROUP 3 SIL "
        "3\n"
        "  END CHANNELINFO\n"
        "  CHANNELINFO NUMBER 2 CHANNELNAME \"In2\" DATATYPE DINT_IN ROUTINE 123 COPYPARAMETERS 1 2 3 4\n"
        "    EXCLUDESCHANNELS 1 3 END CHANNELINFO\n"
        "  CHANNELINFO NUMBER 7 HIDDEN DATATYPE BOOL_IN ROUTINE 323 COPYPARAMETERS 4 3 5 0 0 0 0 END "
        "CHANNELINFO\n"
        "END CHANNELS\n";
    return {
        FileHeaderText() + UnitBlock(sections),
        UnitBlock("AUTOCREATESUBUNITS DISCRETENUMBERS 10 20 30 END DISCRETENUMBERS\n"
                  "SUBUNITTYPES HWUNITID 5 SEPARATOR HWUNITID 5 END SUBUNITTYPES\n"),
    };
}

// The fixtures of the configuration, interface, redundancy, diagnostics and unit-status sections;
// each passes the checks of the finished record too.
std::vector<std::string> CheckedSectionSeeds() {
    std::vector<std::string> seeds;
    for (const char* name :
         {"configuration.hwd", "interface_redundancy.hwd", "diagnostics.hwd", "unit_status.hwd"}) {
        std::ifstream in(std::string(TAVRIN_TESTDATA_DIR) + "/sections/" + name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        seeds.push_back(text.str());
    }
    seeds.push_back(UnitBlock(
        "CONNECTIONINFO CONNECTTYPE OWNUNIT IOCONNECT NOFAIL IOCONFIG NOFAIL END CONNECTIONINFO\n"
        "PARAMETERS PARAMINFO NAME R DESCRIPTION \"r\" HIDDEN DATATYPE EnumRange DEFAULT 0 PARVALINDEX 1\n"
        "  PARAMTYPE NUMBERED 1 END PARAMINFO\n"
        "  PARAMINFO NAME C DESCRIPTION \"c\" CORRESPONDING 0 DATATYPE Bool DEFAULT TRUE PARAMTYPE CIGIODATA "
        "0 0 0\n"
        "  END PARAMINFO END PARAMETERS\n"
        "PARVALLIST PARVAL PARVALINDEX 1 ENUMRANGE \"a\" 1 100 0 END PARVAL END PARVALLIST\n"
        "CHANNELS CHANNELINFO NUMBER 1 CHANNELNAME \"In1\" DATATYPE BOOL_IN ROUTINE 100 COPYPARAMETERS "
        "16#30001 1 2\n"
        "  END CHANNELINFO END CHANNELS\n"
        "DIAGNOSTICS MODULEOFFSET 1 DIAGINFO NUMBER 9 DATATYPE BOOL DIAGAREAOFFSET 0 0 0 END DIAGINFO END "
        "DIAGNOSTICS\n"
        "CONFIGURATION CONFIGINFO MODULEKEY 1 INAREASIZE 2 CIGIOCONNDATA CIGIODATA 1 2 END CIGIOCONNDATA END "
        "CONFIGINFO\n"
        "  CONFIGINFO EMPTYCONFIG MODULEKEY 1 END CONFIGINFO END CONFIGURATION\n"));
    return seeds;
}

// Inputs that once failed: a String parameter with a default that is no text, which was stored as a
// text and freed as one when the refused entry was released.
std::vector<std::string> FixedCases() {
    std::vector<std::string> cases;
    for (const char* value : {"5", "1.5", "TRUE", "-1", "16#FFFF"})
        cases.push_back(UnitBlock(std::string("PARAMETERS PARAMINFO NAME P DESCRIPTION \"d\" DATATYPE String "
                                              "DEFAULT ") +
                                  value +
                                  " PARAMTYPE CIGIODATA 0 0 1 STRINGPARAM END PARAMINFO END PARAMETERS\n"));
    return cases;
}

// The parser's own setting, else the one every fuzz loop of the project takes.
int FuzzSetting(const char* name, const char* common, int byDefault) {
    const char* value = std::getenv(name);
    if (value == nullptr)
        value = std::getenv(common);
    return value != nullptr ? std::atoi(value) : byDefault;
}

// One text parses to one of the four results, and one that parses gives its CRC again.
void ParseOnce(HWDParser& parser, const std::string& text, bool strict, int& parsed) {
    HWUnitInfo* record = nullptr;
    int32_t result = parser.Parse(text, strict, record);
    ASSERT_TRUE(result == kHWDParseOk || result == kHWDParseErrors || result == kHWDParseSyntaxError ||
                result == kHWDParseUnsupported)
        << result;
    if (result == kHWDParseOk) {
        ++parsed;
        ASSERT_NE(record, nullptr);
        ASSERT_NE(record->UnitInfoCRC, 0u);
        ASSERT_EQ(record->UnitInfoCRC, CCRCHWUnitInfo(record).CalculateCRC());
        HWUnitInfo* again = nullptr;
        parser.BeginPass(false);
        ASSERT_EQ(parser.Parse(text, strict, again), kHWDParseOk);
        ASSERT_EQ(again->UnitInfoCRC, record->UnitInfoCRC);
        ReleaseHWUnitInfo(&again);
    }
    ReleaseHWUnitInfo(&record);
    gState.Reset();
}

// The fixed cases and mutants of the seeds parse to one of the four results, and one that parses gives
// its CRC again.
void FuzzUnitTexts(HWDParser& parser, const std::vector<std::string>& seeds, const char* what) {
    std::mt19937 random(static_cast<uint32_t>(FuzzSetting("HWD_PARSER_FUZZ_SEED", "TAVRIN_FUZZ_SEED", 23)));
    for (const std::string& seed : seeds) {
        HWUnitInfo* record = nullptr;
        ASSERT_EQ(parser.Parse(seed, true, record), kHWDParseOk) << seed;
        ReleaseHWUnitInfo(&record);
    }
    {
        LogCapture quiet;
        int ignored = 0;
        for (const std::string& text : FixedCases())
            for (bool strict : {false, true}) {
                ParseOnce(parser, text, strict, ignored);
                ASSERT_FALSE(testing::Test::HasFatalFailure()) << text;
            }
        quiet.Text();
    }

    const auto deadline =
        Clock::now() + std::chrono::seconds(FuzzSetting("HWD_PARSER_FUZZ_SECONDS", "TAVRIN_FUZZ_SECONDS", 2));
    int tried = 0;
    int parsed = 0;
    double slowest = 0;
    LogCapture log; // the messages are many; they are not the point here
    // The first mutants are the same in every run, so a floor of them keeps the checks below from
    // depending on how fast a loaded machine runs.
    constexpr int kMutantFloor = 128;
    while (tried < kMutantFloor || Clock::now() < deadline) {
        std::string text = MutateText(seeds[random() % seeds.size()], kFragments, 3, random);
        bool strict = (random() & 1) != 0;
        // Most passes without output, as the second pass runs; some with, for the message texts.
        parser.BeginPass(tried % 8 == 0);
        parser.SetMessageBucket(tried % 16 == 0 ? nullptr : BucketCapture::Bucket());
        auto start = Clock::now();
        ParseOnce(parser, text, strict, parsed);
        ASSERT_FALSE(testing::Test::HasFatalFailure()) << text;
        slowest = std::max(slowest, std::chrono::duration<double>(Clock::now() - start).count());
        ++tried;
    }
    log.Text();
    std::printf("HWD parser fuzz (%s): %d inputs, %d parsed, slowest %.3f s\n", what, tried, parsed, slowest);
    EXPECT_GT(parsed, 0);
    EXPECT_LT(slowest, 5.0);
    testing::Test::RecordProperty("inputs", tried);
}

TEST(HWDParserFuzzTest, MutatedTextsParseToAResultAndAStableCRC) {
    InitModules();
    HWDSectionProductions sections = TestSections();
    HWDParser parser(sections);
    FuzzUnitTexts(parser, Seeds(), "unit block");
}

// The grammar's own sections, without the checks of the finished record, which have their own.
TEST(HWDParserFuzzTest, MutatedSectionsParseToAResultAndAStableCRC) {
    InitModules();
    HWDSectionProductions sections = HWDSections();
    sections.ValidateHWUnitInfo = nullptr;
    HWDParser parser(sections);
    FuzzUnitTexts(parser, SectionSeeds(), "sections");
}

// The new sections' texts, mutated, through the section productions alone and through the whole
// grammar with the checks of the finished record.
TEST(HWDParserFuzzTest, MutatedCheckedSectionsParseToAResultAndAStableCRC) {
    InitModules();
    HWDSectionProductions sections = HWDSections();
    HWDParser checked(sections);
    FuzzUnitTexts(checked, CheckedSectionSeeds(), "checked sections");
    sections.ValidateHWUnitInfo = nullptr;
    HWDParser unchecked(sections);
    FuzzUnitTexts(unchecked, CheckedSectionSeeds(), "unchecked sections");
}

// Texts made to cost much: many comment openers, lexical errors, warnings and long ranges on one line.
TEST(HWDParserFuzzTest, CostlyTextsStayLinear) {
    InitModules();
    HWDParser parser;
    parser.BeginPass(true);
    std::string ranges;
    for (int i = 0; i < 20000; ++i)
        ranges += "0..65535 ";
    const std::string texts[] = {
        UnitBlock(std::string(400000, '(')),
        UnitBlock("(*" + std::string(400000, '*')),
        std::string(200000, '\t') + UnitBlock(),
        UnitBlock("ALLOWEDSIBLINGPOSITIONS " + ranges + "\n"),
        UnitBlock(std::string(100000, ' ') + "(* a *) x (* b *)" + std::string(100000, 'x')),
        UnitBlock("", "HWUNITID 1\nDESCRIPTION \"a.b\"\n") + std::string(200000, 'E') + "\n",
    };
    LogCapture log;
    for (const std::string& text : texts) {
        for (bool strict : {false, true}) {
            HWUnitInfo* record = nullptr;
            auto start = Clock::now();
            parser.Parse(text, strict, record);
            double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            ReleaseHWUnitInfo(&record);
            EXPECT_LT(seconds, 10.0) << text.substr(0, 60);
        }
    }
    // A message shows at most 1000 characters on either side of its token.
    EXPECT_LT(log.Text().size(), 200000u * 3);
}

} // namespace
