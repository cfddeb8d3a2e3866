#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser.h"

#include "runtime/base/guid.h"
#include "runtime/base/list.h"
#include "runtime/base/pstring.h"
#include "runtime/base/string_convert.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser_test_support.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_description_test_support.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"
#include "source/DataLayer/cc_objects/Base/hw_type_identifier.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace hwd_test;
using Texts = std::vector<std::string>;

std::vector<uint16_t> PositionsOf(const HWPositions* positions) {
    if (positions == nullptr)
        return {};
    return std::vector<uint16_t>(positions->Positions, positions->Positions + positions->NrOfPositions);
}

std::vector<std::string> StringsOf(void* list) {
    std::vector<std::string> texts;
    for (void* s = list != nullptr ? First(list) : nullptr; s != nullptr; s = SuccElem(s)) {
        CString text;
        pStringToCString(static_cast<pString>(s), text);
        texts.push_back(text.str());
    }
    return texts;
}

class HWDUnitBlockTest : public testing::Test {
protected:
    static void SetUpTestSuite() { InitModules(); }
    void SetUp() override { parser.SetMessageBucket(BucketCapture::Bucket()); }
    void TearDown() override { ReleaseHWUnitInfo(&record); }

    int32_t Parse(HWDParser& p, const std::string& text, bool strict) {
        ReleaseHWUnitInfo(&record);
        bucket.Clear();
        p.SetMessageBucket(BucketCapture::Bucket());
        return p.Parse(text, strict, record);
    }
    int32_t Parse(const std::string& text, bool strict = false) { return Parse(parser, text, strict); }

    BucketCapture bucket;
    HWDParser parser;
    HWUnitInfo* record = nullptr;
};

TEST_F(HWDUnitBlockTest, TheHeaderValuesMakeTheRecord) {
    std::string text =
        UnitBlock("HELPPROJECT \"old.hlp\"\n"
                  "Icons RackIOType\n"
                  "Attributes CPUUnit SystemUnit CompileAlways DontDisplayPos NoBackgroundCopy\n"
                  "  AdapterUnit IOUnit AnalogIn AnalogOut DigitalIn DigitalOut DevelopersProduct\n"
                  "  OnBoardIO\n"
                  "ModuleType 7\n"
                  "MaxNrOfHardwareUnits 12\n"
                  "MaxNrOfVariableConnections 16#200\n"
                  "DownloadLogicalNamesForSubUnits\n"
                  "InstanceNameDisable\n",
                  "HWUnitID 16#0AB10001\nDescription \"DI16 input unit\"\n"
                  "Information \"Sixteen inputs\"\n",
                  "16#0F0F");
    LogCapture log;
    ASSERT_EQ(Parse(text, true), kHWDParseOk);
    EXPECT_TRUE(bucket.Messages().empty());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(*record->pHWUnitID, HWTypeIdentifier(0x0AB10001u));
    CString description;
    CString information;
    pStringToCString(record->Description, description);
    pStringToCString(record->Information, information);
    EXPECT_EQ(description, "DI16 input unit");
    EXPECT_EQ(information, "Sixteen inputs");
    EXPECT_EQ(record->IconType, 8);
    EXPECT_EQ(record->Attributes, 0x8u | 0x10u | 0x800u | 0x1000u | 0x10000u);
    EXPECT_EQ(record->ModuleType, 7);
    EXPECT_EQ(record->MaxNrOfHardwareUnits, 12u);
    EXPECT_EQ(record->MaxNrOfVariableConnections, 0x200u);
    EXPECT_EQ(record->DownloadNamesForSubUnits, 1);
    EXPECT_EQ(record->InstanceNameDisable, 1);
    EXPECT_EQ(record->HWDCRC, 0x0F0Fu);
    EXPECT_EQ(record->pAutoAttachInfo, nullptr);
    EXPECT_FALSE(parser.SafetyIO());
    const char* notes[] = {"HelpProject is obsolete, keyword ignored",
                           "'Icons' is obsolete. Icons are now set on hardware type.",
                           "AdapterUnit is obsolete, keyword ignored",
                           "IOUnit is obsolete, keyword ignored",
                           "AnalogIn is obsolete, keyword ignored",
                           "AnalogOut is obsolete, keyword ignored",
                           "DigitalIn is obsolete, keyword ignored",
                           "DigitalOut is obsolete, keyword ignored",
                           "DevelopersProduct is obsolete, keyword ignored",
                           "OnBoardIO is obsolete, keyword ignored"};
    for (const char* note : notes)
        EXPECT_EQ(log.Count(note), 1) << note;
}

TEST_F(HWDUnitBlockTest, DefaultsAndTheOtherIdentifierForm) {
    ASSERT_EQ(
        Parse(UnitBlock("", "HWUNITID {5A1E0000-0000-4000-8000-00000000ABCD}\nDESCRIPTION \"\"\n"), true),
        kHWDParseOk);
    GUID guid{};
    ASSERT_TRUE(GuidFromString("5a1e0000-0000-4000-8000-00000000abcd", &guid));
    EXPECT_EQ(*record->pHWUnitID, HWTypeIdentifier(guid));
    EXPECT_EQ(record->IconType, kDefaultIconType);
    EXPECT_EQ(record->Attributes, 0u);
    EXPECT_EQ(record->ModuleType, 0);
    EXPECT_EQ(record->AutoCreateSubUnits, 0);
    EXPECT_EQ(record->puAllowedSiblingPositions, nullptr);
    EXPECT_EQ(record->DownloadNamesForSubUnits, 0);
    EXPECT_EQ(record->ChannelNamesAreIdentifiers, 1);
    EXPECT_EQ(record->BackgroundUnderOverflow, 1);

    // Either download keyword sets the one flag; the deprecated attributes set what they stand for.
    LogCapture log;
    ASSERT_EQ(Parse(UnitBlock("ATTRIBUTES AutoAttach SafetyIO\nDOWNLOADINSTANCENAMESFORSUBUNITS\n")),
              kHWDParseOk);
    EXPECT_EQ(record->DownloadNamesForSubUnits, 1);
    // The checks of the record take the deprecated AutoAttach attribute away again; without a class
    // identifier to attach to it cannot be reinterpreted.
    EXPECT_EQ(record->Attributes, 0u);
    EXPECT_EQ(log.Count("Warning: Reinterpretation of deprecated Attribute AutoAttach failed."), 1);
    EXPECT_TRUE(parser.SafetyIO());
    EXPECT_EQ(log.Count("AutoAttach is deprecated, please consider using AutoAttachInfo instead."), 1);
    EXPECT_EQ(log.Count("SafetyIO is deprecated, please consider using SIL on each channel instead."), 1);
}

TEST_F(HWDUnitBlockTest, IconKeywordsGiveTheirKinds) {
    const std::pair<const char*, int32_t> cases[] = {
        {"SER320SYSTEMTYPE", 0}, {"SER317SYSTEMTYPE", 1},
        {"SER325SYSTEMTYPE", 1}, {"DEFAULTADAPTERTYPE", 11},
        {"LOMBBLOCK", 30},       {"COMPACTFLASH", 40},
        {"OPPANEL", 42},         {"LNTYPE", 43},
        {"RZ500_PMTYPE", 48},    {"ETHERNETIP_LINKINGDEVICETYPE", 54},
    };
    LogCapture log;
    for (const auto& [keyword, kind] : cases) {
        ASSERT_EQ(Parse(UnitBlock(std::string("ICONS ") + keyword + "\n")), kHWDParseOk) << keyword;
        EXPECT_EQ(record->IconType, kind) << keyword;
    }
    // The redundancy icons are no unit icons.
    EXPECT_EQ(Parse(UnitBlock("ICONS REDUNDANTCPU\n")), kHWDParseSyntaxError);
    EXPECT_EQ(
        bucket.Texts(),
        Texts{
            "Error in input file at line 4: Encountered keyword is not part of valid subset at this point."});
}

TEST_F(HWDUnitBlockTest, ChecksOfTheHeader) {
    struct Case {
        std::string body;
        std::string header;
        bool strict;
        int32_t result;
        Texts messages;
    };
    const std::string unit = "HWUNITID 1\nDESCRIPTION \"Unit\"\n";
    const Case cases[] = {
        {"",
         "HWUNITID 1\nDESCRIPTION \"a:b\"\n",
         true,
         kHWDParseErrors,
         {"Error in input file at line 3: Description contains illegal characters."}},
        {"",
         "HWUNITID 1\nDESCRIPTION \"a`b\"\n",
         false,
         kHWDParseOk,
         {"Warning in input file at line 3: Description contains illegal characters."}},
        {"MAXNROFHARDWAREUNITS 4\n",
         unit,
         false,
         kHWDParseErrors,
         {"Error in input file at line 4: Keyword only allowed on CPU Units"}},
        {"MAXNROFVARIABLECONNECTIONS 4\n",
         unit,
         false,
         kHWDParseErrors,
         {"Error in input file at line 4: Keyword only allowed on CPU Units"}},
        {"ATTRIBUTES MODULETYPE 3\n", unit, true, kHWDParseOk, {}},
        {"MODULETYPE 3\nATTRIBUTES CPUUNIT\n",
         unit,
         false,
         kHWDParseSyntaxError,
         {"Error in input file at line 5:  CRCIdSym Expected"}},
        {"",
         "HWUNITID 1\n",
         false,
         kHWDParseSyntaxError,
         {"Error in input file at line 3:  DescriptionSym Expected"}},
        {"INFORMATION 5\n",
         unit,
         false,
         kHWDParseSyntaxError,
         {"Error in input file at line 4:  StringSym Expected"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Parse(UnitBlock(c.body, c.header), c.strict), c.result) << c.body << c.header;
        EXPECT_EQ(bucket.Texts(), c.messages) << c.body << c.header;
    }
    // The CRC line and the end are required.
    EXPECT_EQ(Parse("HWUNITINFO\n" + unit + "END HWUNITINFO\n"), kHWDParseSyntaxError);
    EXPECT_EQ(bucket.Texts(), Texts{"Error in input file at line 4:  CRCIdSym Expected"});
    EXPECT_EQ(Parse("HWUNITINFO\n" + unit + "HWUNITINFOCRC 1\nEND\n"), kHWDParseSyntaxError);
    EXPECT_EQ(bucket.Texts(), Texts{"Error in input file at line 6:  UnitInfoSym Expected"});
}

TEST_F(HWDUnitBlockTest, SubUnitCountSiblingPositionsAndCreationMode) {
    ASSERT_EQ(Parse(UnitBlock("SUBUNITS 8\nALLOWEDSIBLINGPOSITIONS 1 3..5 4\nREADONLYCREATESUBUNITS\n")),
              kHWDParseOk);
    EXPECT_EQ(record->NrOfSubUnits, 8);
    EXPECT_EQ(PositionsOf(record->puAllowedSiblingPositions), (std::vector<uint16_t>{1, 3, 4, 5}));
    EXPECT_EQ(record->AutoCreateSubUnits, 2);
    EXPECT_EQ(bucket.Texts(), Texts{"Warning in input file at line 6: Position already entered"});

    // Automatic creation is only a state while the block is read.
    ASSERT_EQ(Parse(UnitBlock("SUBUNITS 4\nAUTOCREATESUBUNITS\n")), kHWDParseOk);
    EXPECT_EQ(
        bucket.Texts(),
        Texts{
            "Warning in input file at line 5: SubUnits should not be defined when using AutoCreateSubUnits"});
    EXPECT_EQ(record->AutoCreateSubUnits, 0);
    ASSERT_EQ(Parse(UnitBlock("AUTOCREATESUBUNITS\n"), true), kHWDParseOk);
    EXPECT_EQ(record->AutoCreateSubUnits, 0);

    // An empty list; every position; a range backwards.
    ASSERT_EQ(Parse(UnitBlock("ALLOWEDSIBLINGPOSITIONS\n")), kHWDParseOk);
    ASSERT_NE(record->puAllowedSiblingPositions, nullptr);
    EXPECT_EQ(record->puAllowedSiblingPositions->NrOfPositions, 0);
    ASSERT_EQ(Parse(UnitBlock("ALLOWEDSIBLINGPOSITIONS 0..65535\n")), kHWDParseOk);
    EXPECT_EQ(bucket.Texts(), Texts{"Warning in input file at line 5: Too many positions"});
    EXPECT_EQ(record->puAllowedSiblingPositions, nullptr);
    ASSERT_EQ(Parse(UnitBlock("ALLOWEDSIBLINGPOSITIONS 0..65534 0..65534 0..65534 7\n")), kHWDParseOk);
    EXPECT_EQ(bucket.Messages().size(), 1u);
    EXPECT_EQ(record->puAllowedSiblingPositions->NrOfPositions, 65535);
    EXPECT_EQ(Parse(UnitBlock("ALLOWEDSIBLINGPOSITIONS 5..3\n")), kHWDParseErrors);
    EXPECT_EQ(bucket.Texts(), Texts{"Error in input file at line 4: Range max < Range min"});
    EXPECT_EQ(Parse(UnitBlock("ALLOWEDSIBLINGPOSITIONS 1..\n")), kHWDParseSyntaxError);
    EXPECT_EQ(bucket.Texts(), Texts{"Error in input file at line 5:  IntSym Expected"});
}

TEST_F(HWDUnitBlockTest, AutoAttachInformation) {
    // The section stands before the sub-unit count; the positions are checked once the count is read.
    std::string body = "AUTOATTACHINFO\n"
                       "  AUTOATTACH {00000001-0000-0000-0000-000000000000} POSITIONS 0..1 3\n"
                       "             {00000002-0000-0000-0000-000000000000}\n"
                       "  AUTOATTACHTO {00000003-0000-0000-0000-000000000000}\n"
                       "END AUTOATTACHINFO\n"
                       "SUBUNITS 4\n";
    ASSERT_EQ(Parse(UnitBlock(body), true), kHWDParseOk);
    ASSERT_NE(record->pAutoAttachInfo, nullptr);
    const AutoAttachInfo& info = *record->pAutoAttachInfo;
    ASSERT_EQ(info.AutoAttachEntries.size(), 2u);
    EXPECT_EQ(info.AutoAttachEntries[0].SubTypeGUID, MakeGuid(1));
    EXPECT_EQ(info.AutoAttachEntries[0].Positions, (HWPositionSet{0, 1, 3}));
    EXPECT_EQ(info.AutoAttachEntries[1].SubTypeGUID, MakeGuid(2));
    EXPECT_TRUE(info.AutoAttachEntries[1].Positions.empty());
    EXPECT_EQ(info.AutoAttachTo, MakeGuid(3));

    // Without entries and default the information is still there.
    ASSERT_EQ(Parse(UnitBlock("AUTOATTACHINFO END AUTOATTACHINFO\n")), kHWDParseOk);
    ASSERT_NE(record->pAutoAttachInfo, nullptr);
    EXPECT_TRUE(record->pAutoAttachInfo->AutoAttachEntries.empty());
    EXPECT_EQ(record->pAutoAttachInfo->AutoAttachTo, GUID_NULL);

    struct Case {
        std::string body;
        int32_t result;
        Texts messages;
    };
    const Case cases[] = {
        {"AUTOATTACHINFO AUTOATTACH {00000001-0000-0000-0000-000000000000} "
         "{00000001-0000-0000-0000-000000000000}\n"
         "END AUTOATTACHINFO\n",
         kHWDParseErrors,
         {"Error in input file at line 4: AutoAttach GUID already specified"}},
        {"AUTOATTACHINFO AUTOATTACH {00000001-0000-0000-0000-000000000000} POSITIONS 1 1\nEND "
         "AUTOATTACHINFO\n",
         kHWDParseErrors,
         {"Error in input file at line 5: Position already entered"}},
        {"AUTOATTACHINFO AUTOATTACH {00000001-0000-0000-0000-000000000000} POSITIONS 4\nEND AUTOATTACHINFO\n"
         "SUBUNITS 4\n",
         kHWDParseErrors,
         {"Error in input file at line 7: Invalid positions in AutoAttach Positions list."}},
        {"AUTOATTACHINFO AUTOATTACHTO 5 END AUTOATTACHINFO\n",
         kHWDParseSyntaxError,
         {"Error in input file at line 4:  GuidSym Expected"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Parse(UnitBlock(c.body)), c.result) << c.body;
        EXPECT_EQ(bucket.Texts(), c.messages) << c.body;
    }
}

// ---- Sections whose productions stand elsewhere ----

class HWDUnitSectionsTest : public HWDUnitBlockTest {
protected:
    void SetUp() override {
        HWDUnitBlockTest::SetUp();
        gState.Reset();
    }
    void TearDown() override {
        gState.Reset();
        HWDUnitBlockTest::TearDown();
    }

    int32_t ParseWithSections(const std::string& body, bool strict = false) {
        return Parse(withSections, UnitBlock(body), strict);
    }

    HWDSectionProductions sections = TestSections();
    HWDParser withSections{sections};
};

TEST_F(HWDUnitSectionsTest, SectionsRunInTheirPlaceAndOrder) {
    std::string body =
        "INTERFACEINFO END INTERFACEINFO\nCONNECTIONINFO END CONNECTIONINFO\n"
        "REDUNDANCYINFO END REDUNDANCYINFO\nEXTERNALCONFIGINFO END EXTERNALCONFIGINFO\n"
        "AUTOATTACHINFO END AUTOATTACHINFO\nAUTOCREATESUBUNITS\n"
        "LOGICALNUMBERS END LOGICALNUMBERS\nDISCRETENUMBERS END DISCRETENUMBERS\n"
        "SUBUNITTYPES END SUBUNITTYPES\n"
        "PARAMETERS PARAMINFO 2 END PARAMINFO PARAMINFO 2 END PARAMINFO END PARAMETERS\n"
        "PARVALLIST PARVAL END PARVAL END PARVALLIST\n"
        "CHANNELS CHANNELINFO END CHANNELINFO CHANNELINFO END CHANNELINFO END CHANNELS\n"
        "DIAGNOSTICS END DIAGNOSTICS\nDIAGVALUELIST END DIAGVALUELIST\n"
        "IOUNITSTATUS END IOUNITSTATUS\nUNITSTATUSTEXT END UNITSTATUSTEXT\n"
        "UNITSTATUSSEVERITY END UNITSTATUSSEVERITY\n"
        "CONFIGURATION CONFIGINFO END CONFIGINFO CONFIGINFO EMPTYCONFIG END CONFIGINFO END CONFIGURATION\n";
    ASSERT_EQ(ParseWithSections(body, true), kHWDParseOk);
    EXPECT_TRUE(bucket.Messages().empty());
    EXPECT_EQ(gState.calls,
              (std::vector<std::string>{
                  "INTERFACEINFO",      "CONNECTIONINFO",  "REDUNDANCYINFO",    "EXTERNALCONFIGINFO",
                  "LOGICALNUMBERS",     "DISCRETENUMBERS", "SUBUNITTYPES auto", "PARAMINFO first",
                  "PARAMINFO",          "PARVAL",          "CHANNELINFO",       "CHANNELINFO",
                  "DIAGNOSTICS",        "DIAGVALUELIST",   "IOUNITSTATUS",      "UNITSTATUSTEXT",
                  "UNITSTATUSSEVERITY", "CONFIGINFO",      "CONFIGINFO",        "checks"}));
    EXPECT_NE(record->puHWConfigInfo, nullptr);
    EXPECT_NE(record->puHWEmptyConfigInfo, nullptr);
    EXPECT_EQ(record->AutoCreateSubUnits, 0);

    // Out of its place a section is not recognised: the block ends in a syntax error there.
    EXPECT_EQ(ParseWithSections("CONNECTIONINFO END CONNECTIONINFO\nINTERFACEINFO END INTERFACEINFO\n"),
              kHWDParseSyntaxError);
    EXPECT_EQ(bucket.Texts(), Texts{"Error in input file at line 5:  CRCIdSym Expected"});
    // Neither is a section whose production the grammar does not have.
    HWDSectionProductions none;
    HWDParser bare{none};
    EXPECT_EQ(Parse(bare, UnitBlock("CHANNELS CHANNELINFO END CHANNELINFO END CHANNELS\n"), false),
              kHWDParseSyntaxError);
    EXPECT_EQ(bucket.Texts(), Texts{"Error in input file at line 4:  EndSym Expected"});
    ASSERT_EQ(Parse(UnitBlock(
                  "PARAMETERS END PARAMETERS\nCHANNELS END CHANNELS\nCONFIGURATION END CONFIGURATION\n")),
              kHWDParseOk);
}

TEST_F(HWDUnitSectionsTest, TheChecksOfTheRecordRunAfterACleanParseOnly) {
    ASSERT_EQ(ParseWithSections("MODULETYPE 99\n"), kHWDParseErrors);
    EXPECT_EQ(bucket.Texts(), Texts{"Error: Module type 99"});
    EXPECT_EQ(record->UnitInfoCRC, 0u);
    gState.calls.clear();
    ASSERT_EQ(ParseWithSections("MODULETYPE x\n"), kHWDParseSyntaxError);
    EXPECT_TRUE(gState.calls.empty());
}

TEST_F(HWDUnitSectionsTest, AtMostTwoConfigurationsOfDifferentKinds) {
    EXPECT_EQ(ParseWithSections(
                  "CONFIGURATION CONFIGINFO END CONFIGINFO CONFIGINFO END CONFIGINFO END CONFIGURATION\n"),
              kHWDParseOk);
    EXPECT_EQ(bucket.Texts(), Texts{"Warning in input file at line 4: Invalid ConfigInfo combination"});
    EXPECT_EQ(
        ParseWithSections(
            "CONFIGURATION CONFIGINFO END CONFIGINFO CONFIGINFO END CONFIGINFO END CONFIGURATION\n", true),
        kHWDParseErrors);
    EXPECT_EQ(ParseWithSections("CONFIGURATION CONFIGINFO END CONFIGINFO CONFIGINFO END CONFIGINFO\n"
                                "CONFIGINFO EMPTYCONFIG END CONFIGINFO END CONFIGURATION\n"),
              kHWDParseSyntaxError);
    // The two read first are judged before the third is refused.
    EXPECT_EQ(bucket.Texts(), (Texts{"Warning in input file at line 5: Invalid ConfigInfo combination",
                                     "Error in input file at line 5:  EndSym Expected"}));
}

TEST_F(HWDUnitSectionsTest, CompatibleStrings) {
    struct Case {
        const char* list;
        bool identifiersOnly;
        bool mustNotBeEmpty;
        int32_t result;
        Texts strings;
        Texts messages;
    };
    const Case cases[] = {
        {"\"In_1\" \"a\"", true, true, kHWDParseOk, {"In_1", "a"}, {}},
        {"\"1a\"", true, true, kHWDParseErrors, {}, {"Error in input file at line 4: Not a valid IdentSym."}},
        {"\"in-1\" \"1a\"", false, true, kHWDParseOk, {"in-1", "1a"}, {}},
        {"",
         false,
         true,
         kHWDParseErrors,
         {},
         {"Error in input file at line 4: CompatibleStrings section must not be empty."}},
        {"",
         false,
         false,
         kHWDParseOk,
         {},
         {"Warning in input file at line 4: CompatibleStrings section is empty."}},
        {"\"\"", false, false, kHWDParseOk, {""}, {}},
    };
    for (const Case& c : cases) {
        gState.identifiersOnly = c.identifiersOnly;
        gState.mustNotBeEmpty = c.mustNotBeEmpty;
        gState.Reset();
        std::string body = std::string("CHANNELS CHANNELINFO COMPATIBLESTRINGS ") + c.list +
                           " END COMPATIBLESTRINGS END CHANNELINFO END CHANNELS\n";
        EXPECT_EQ(ParseWithSections(body), c.result) << c.list;
        EXPECT_EQ(StringsOf(gState.strings), c.strings) << c.list;
        EXPECT_EQ(bucket.Texts(), c.messages) << c.list;
    }
}

TEST_F(HWDUnitSectionsTest, DefaultValuesAreCheckedAgainstTheDataType) {
    auto real = [](float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        return bits;
    };
    struct Case {
        int32_t dataType;
        const char* value;
        int32_t result;
        uint32_t stored;
        Texts messages;
    };
    const Case cases[] = {
        {kParamBool, "TRUE", kHWDParseOk, 1, {}},
        {kParamBool, "FALSE", kHWDParseOk, 0, {}},
        {kParamInt, "TRUE", kHWDParseOk, 1, {"Warning in input file at line 4: DataType Bool expected"}},
        {kParamString, "TRUE", kHWDParseErrors, 0, {"Error in input file at line 4: Value is not a string"}},
        {kParamBool, "1", kHWDParseOk, 1, {}},
        {kParamBool, "2", kHWDParseOk, 2, {"Warning in input file at line 4: Unexpected Int"}},
        {kParamReal, "0", kHWDParseOk, 0, {}},
        {kParamReal, "1", kHWDParseOk, 1, {"Warning in input file at line 4: Unexpected Int"}},
        {kParamEnum, "5", kHWDParseOk, 5, {}},
        {kParamEnumRange, "-5", kHWDParseOk, 0xFFFFFFFBu, {}},
        {kParamEnumControl, "5", kHWDParseOk, 5, {}},
        {kParamInt, "16#7FFF", kHWDParseOk, 0x7FFF, {}},
        {kParamReal, "1.5", kHWDParseOk, real(1.5f), {}},
        {kParamInt,
         "1.5",
         kHWDParseOk,
         real(1.5f),
         {"Warning in input file at line 4: DataType Real expected"}},
        {kParamString, "1.5", kHWDParseErrors, 0, {"Error in input file at line 4: Value is not a string"}},
        {kParamInt, "\"x\"", kHWDParseErrors, 0, {"Error in input file at line 4: String not expected"}},
        {kParamInt,
         "END",
         kHWDParseSyntaxError,
         0,
         {"Error in input file at line 4: Encountered keyword is not part of valid subset at this point."}},
    };
    LogCapture log;
    for (const Case& c : cases) {
        std::string body = "PARAMETERS PARAMINFO " + std::to_string(c.dataType) + " DEFAULT " + c.value +
                           " END PARAMINFO END PARAMETERS\n";
        EXPECT_EQ(ParseWithSections(body), c.result) << c.dataType << " " << c.value;
        if (c.result == kHWDParseOk) {
            EXPECT_EQ(gState.defaultValue.Value, c.stored) << c.dataType << " " << c.value;
        }
        EXPECT_EQ(bucket.Texts(), c.messages) << c.dataType << " " << c.value;
    }
    // 0 for a real and 1 for a boolean are only worth a note.
    EXPECT_EQ(log.Count("Information on line 4: Unexpected Int"), 2);
}

TEST_F(HWDUnitSectionsTest, StringDefaultsHaveAMaximumLength) {
    struct Case {
        std::string value;
        int32_t result;
        int32_t maximum;
        size_t kept;
        Texts messages;
    };
    const Case cases[] = {
        {"\"\"", kHWDParseOk, 150, 0, {}},
        {"\"" + std::string(150, 'a') + "\"", kHWDParseOk, 150, 150, {}},
        {"\"" + std::string(151, 'a') + "\"",
         kHWDParseOk,
         150,
         150,
         {"Warning in input file at line 4: Default String too long"}},
        {"\"abc\" 65000", kHWDParseOk, 65000, 3, {}},
        {"\"abc\" 65001",
         kHWDParseErrors,
         0,
         0,
         {"Error in input file at line 4: Default: MaxStringLength Overflow"}},
        // The low 16 bits of 70000 are 4464.
        {"\"abc\" 70000",
         kHWDParseOk,
         4464,
         3,
         {"Warning in input file at line 4: HWDParser::hw_GetUShort(): Overflow"}},
        {"\"" + std::string(1200, 'a') + "\" 2000", kHWDParseOk, 2000, 1000, {}},
    };
    for (const Case& c : cases) {
        gState.defaultValue.String = nullptr;
        std::string body = "PARAMETERS PARAMINFO 6 DEFAULT " + c.value + " END PARAMINFO END PARAMETERS\n";
        EXPECT_EQ(ParseWithSections(body), c.result) << c.value.substr(0, 20);
        EXPECT_EQ(bucket.Texts(), c.messages) << c.value.substr(0, 20);
        if (c.result != kHWDParseOk)
            continue;
        ASSERT_NE(gState.defaultValue.String, nullptr);
        EXPECT_EQ(gState.defaultValue.String->maximum, c.maximum);
        EXPECT_EQ(gState.defaultValue.String->length, c.kept);
        DeleteString(&gState.defaultValue.String);
    }
}

} // namespace
