#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser.h"

#include "runtime/base/guid.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_section_test_support.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_description_test_support.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace hwd_test;
using InterfaceTexts = std::vector<std::string>;

const char kChoiceRefused[] = "Encountered keyword is not part of valid subset at this point.";

GUID GuidOf(const char* text) {
    GUID guid{};
    EXPECT_TRUE(GuidFromString(text, &guid)) << text;
    return guid;
}

class HWDInterfaceSectionsTest : public HWDSectionTest {
protected:
    void SetUp() override {
        HWDSectionTest::SetUp();
        parser.SetShowInformation(true);
    }
};

TEST_F(HWDInterfaceSectionsTest, TheFixtureGivesEveryValue) {
    LogCapture log;
    ASSERT_EQ(ParseText(Fixture("interface_redundancy.hwd"), true), kHWDParseOk) << log.Text();
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(
        log.Count(
            "Information on line 14: 'RedundancyIcon' is obsolete. Icons are now set on hardware type."),
        1);
    EXPECT_EQ(record->Interface, 24u);
    EXPECT_EQ(record->IoSysType, 4u);
    EXPECT_EQ(record->CLSID_Tav, GuidOf("5a1e0000-0000-4000-8000-0000000000b1"));
    EXPECT_EQ(record->CLSID_Ctrl, GuidOf("5a1e0000-0000-4000-8000-0000000000b2"));
    EXPECT_EQ(record->HWConfig, 2u);
    EXPECT_EQ(record->ConnectType, 3);
    EXPECT_EQ(record->IOConnect, 2);
    EXPECT_EQ(record->IOConfig, 1);

    const HWRedundancyInfo* r = record->puHWRedundancyInfo;
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->RedundancyIcon, 37u);
    EXPECT_EQ(r->Consequence, 4u);
    EXPECT_EQ(r->SupportSwitchover, 1);
    EXPECT_EQ(r->SupportResetBackup, 1);
    EXPECT_EQ(r->BackupPositionOffset, 16);
    EXPECT_EQ(r->BackupInPair, 0);
    ASSERT_NE(r->puRedundancyData, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(r->puRedundancyData->Data,
                                   r->puRedundancyData->Data + r->puRedundancyData->Length),
              (std::vector<uint8_t>{1, 2, 255}));
    EXPECT_EQ(r->CIGIOData, 1);
    EXPECT_EQ(r->CIGIOByteOffset, 2);
    EXPECT_EQ(r->CIGIOBitOffset, 7);
    EXPECT_EQ(r->CIGIOIndex, 0);
    EXPECT_EQ(r->UseInComputation, 1);

    const HWExtConfigInfo* e = record->puHWExtConfigInfo;
    ASSERT_NE(e, nullptr);
    EXPECT_EQ((std::vector<int>{e->ConfigAtDownload, e->ConfigOnDemand,
                                e->ShowExternalChannelDescriptionColumn, e->UseExternalSignalInfo}),
              (std::vector<int>{1, 1, 1, 1}));
}

TEST_F(HWDInterfaceSectionsTest, EmptySectionsGiveTheirDefaults) {
    ASSERT_EQ(Parse("", true), kHWDParseOk);
    EXPECT_EQ(record->HWConfig, 1u);
    EXPECT_EQ(record->IOConnect, 1);
    EXPECT_EQ(record->puHWRedundancyInfo, nullptr);
    EXPECT_EQ(record->puHWExtConfigInfo, nullptr);

    ASSERT_EQ(Parse("INTERFACEINFO INTERFACE CPUDRIVER HWCONFIG FAIL END INTERFACEINFO\n"
                    "INTERFACEINFO END INTERFACEINFO\n"),
              kHWDParseSyntaxError);
    ASSERT_EQ(
        Parse("INTERFACEINFO END INTERFACEINFO\nREDUNDANCYINFO CONSEQUENCE NOACTION END REDUNDANCYINFO\n"
              "EXTERNALCONFIGINFO END EXTERNALCONFIGINFO\n",
              true),
        kHWDParseOk);
    EXPECT_EQ(record->Interface, 0u);
    EXPECT_EQ(record->IoSysType, 0u);
    EXPECT_EQ(record->HWConfig, 1u);
    EXPECT_EQ(record->CLSID_Tav, GUID_NULL);
    EXPECT_EQ(record->CLSID_Ctrl, GUID_NULL);
    const HWRedundancyInfo* r = record->puHWRedundancyInfo;
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->RedundancyIcon, 38u);
    EXPECT_EQ(r->Consequence, 0u);
    EXPECT_EQ(r->puRedundancyData, nullptr);
    EXPECT_EQ(r->CIGIOData, 0);
    const HWExtConfigInfo* e = record->puHWExtConfigInfo;
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->ConfigAtDownload + e->ConfigOnDemand + e->ShowExternalChannelDescriptionColumn +
                  e->UseExternalSignalInfo,
              0);
}

// Each case: the keyword after INTERFACE, the interface number, the information it gives.
TEST_F(HWDInterfaceSectionsTest, InterfaceKeywordsAndTheirNumbers) {
    struct Case {
        const char* keyword;
        uint32_t number;
        const char* note;
    };
    const Case cases[] = {
        {"CPUDRIVER", 1, nullptr},
        {"SERIALDRIVER", 3, nullptr},
        {"TREVOPROTOCOL", 4, nullptr},
        {"TREVOSBPROTOCOL", 5, nullptr},
        {"MODBUSPROTOCOL", 6, nullptr},
        {"MODEMDRIVER", 7, nullptr},
        {"TCPIPDRIVER", 8, nullptr},
        {"SERIALPROTOCOL", 10, nullptr},
        {"SIEMENS3964RPROTOCOL", 11, nullptr},
        {"PRINTERPROTOCOL", 14, nullptr},
        {"PPPPROTOCOL", 15, nullptr},
        {"ETHERNETPROTOCOL", 17, nullptr},
        {"BRENBUSPROTOCOL", 20, nullptr},
        {"CIGINTERFACE", 24, nullptr},
        {"QCGINTERFACE", 24, nullptr},
        {"COMPACTFLASHREADER", 25, nullptr},
        {"COMPACTFLASHCARD", 26, nullptr},
        {"QC602DRIVER", 27, nullptr},
        {"FieldBusDriverDP", 0, "FieldBusDriverDP is obsolete, Interface ignored"},
        {"FIELDBUSDRIVERFF", 0, "FieldBusDriverFF is obsolete, Interface ignored"},
        {"BRENLINKPROTOCOL", 0, "Unsupported interface."},
        {"FIXEDBRENLINKPROTOCOL", 0, "Unsupported interface."},
        {"OPBOARDPROTOCOL", 0, "Unsupported interface."},
        {"PROFIBUSFMSPROTOCOL", 0, "Unsupported interface."},
        {"PROFIBUSCOMREFPROTOCOL", 0, "Unsupported interface."},
        {"DATAHIGHWAYPROTOCOL", 0, "Unsupported interface."},
    };
    for (const Case& c : cases) {
        LogCapture log;
        // The section goes on after an unsupported keyword.
        ASSERT_EQ(
            Parse(std::string("INTERFACEINFO INTERFACE ") + c.keyword + " HWCONFIG FAIL END INTERFACEINFO\n",
                  true),
            kHWDParseOk)
            << c.keyword;
        EXPECT_EQ(record->Interface, c.number) << c.keyword;
        EXPECT_EQ(record->HWConfig, 2u) << c.keyword;
        if (c.note != nullptr) {
            EXPECT_EQ(log.Count(std::string("Information on line 4: ") + c.note), 1) << c.keyword;
        }
    }
}

// Each case: a section and the values it stores, with the information it gives.
TEST_F(HWDInterfaceSectionsTest, ObsoleteChoicesAreReadAndInform) {
    struct Case {
        std::string section;
        uint32_t ioSysType;
        int32_t connectType;
        const char* note;
    };
    auto connect = [](const char* type) {
        return std::string("CONNECTIONINFO CONNECTTYPE ") + type +
               " IOCONNECT NOFAIL IOCONFIG FAIL END CONNECTIONINFO";
    };
    const Case cases[] = {
        {"INTERFACEINFO IOSYSTYPE PROFIBUSDP END INTERFACEINFO", 0, 0,
         "ProfiBusDP is obsolete, IoSysType ignored"},
        {"INTERFACEINFO IOSYSTYPE BASICIO END INTERFACEINFO", 0, 0, "BasicIO is obsolete, IoSysType ignored"},
        {"INTERFACEINFO IOSYSTYPE GENERICIO END INTERFACEINFO", 0, 0,
         "GenericIO is obsolete, IoSysType ignored"},
        {"INTERFACEINFO IOSYSTYPE QCGIO END INTERFACEINFO", 4, 0, nullptr},
        {connect("NOCONNECT"), 0, 0, nullptr},
        {connect("OWNUNIT"), 0, 1, nullptr},
        {connect("ONEUNIT"), 0, 0, "OneUnit is obsolete, interpreted as NoConnect"},
        {connect("SEVERALUNITS"), 0, 2, "SeveralUnits is obsolete, intrepreted as AllUnits"},
        {connect("ALLUNITS"), 0, 2, nullptr},
        {connect("ALLUNITSSKIPCHECK"), 0, 3, nullptr},
    };
    for (const Case& c : cases) {
        LogCapture log;
        ASSERT_EQ(Parse(c.section + "\n", true), kHWDParseOk) << c.section;
        EXPECT_EQ(record->IoSysType, c.ioSysType) << c.section;
        EXPECT_EQ(record->ConnectType, c.connectType) << c.section;
        if (c.note != nullptr) {
            EXPECT_EQ(log.Count(std::string("Information on line 4: ") + c.note), 1) << c.section;
        }
    }
    ASSERT_EQ(Parse(connect("ALLUNITS") + "\n", true), kHWDParseOk);
    EXPECT_EQ(record->IOConnect, 1);
    EXPECT_EQ(record->IOConfig, 2);
}

TEST_F(HWDInterfaceSectionsTest, RedundancyValues) {
    struct Case {
        std::string items;
        uint32_t consequence;
        uint16_t backupOffset;
        uint8_t backupInPair;
    };
    const Case cases[] = {
        {"CONSEQUENCE NOACTION", 0, 0, 0},
        {"CONSEQUENCE HWCONFIG BACKUPINPAIR", 1, 0, 1},
        {"CONSEQUENCE IOCONNECT BACKUPPOSITIONOFFSET 3", 2, 3, 0},
        {"CONSEQUENCE IOCONFIG SUPPORTRESETBACKUP", 4, 0, 0},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Parse("REDUNDANCYINFO " + c.items + " END REDUNDANCYINFO\n", true), kHWDParseOk) << c.items;
        EXPECT_EQ(record->puHWRedundancyInfo->Consequence, c.consequence) << c.items;
        EXPECT_EQ(record->puHWRedundancyInfo->BackupPositionOffset, c.backupOffset) << c.items;
        EXPECT_EQ(record->puHWRedundancyInfo->BackupInPair, c.backupInPair) << c.items;
    }
    // An offset of 0 warns and is kept; a strict parse refuses it.
    ASSERT_EQ(Parse("REDUNDANCYINFO CONSEQUENCE NOACTION BACKUPPOSITIONOFFSET 0 END REDUNDANCYINFO\n"),
              kHWDParseOk);
    EXPECT_EQ(Messages(), InterfaceTexts{"Warning in input file at line 4: BackupPositionOffset is 0"});
    ASSERT_NE(record->puHWRedundancyInfo, nullptr);
    EXPECT_EQ(Parse("REDUNDANCYINFO CONSEQUENCE NOACTION BACKUPPOSITIONOFFSET 0 END REDUNDANCYINFO\n", true),
              kHWDParseErrors);
    EXPECT_EQ(record->puHWRedundancyInfo, nullptr);
    // Redundancy data keeps 255 bytes at most.
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += "7 ";
    ASSERT_EQ(Parse("REDUNDANCYINFO CONSEQUENCE NOACTION REDUNDANCYDATA " + bytes + "END REDUNDANCYINFO\n"),
              kHWDParseOk);
    EXPECT_EQ(Messages(), InterfaceTexts{"Warning in input file at line 4: ByteData: Too many bytes"});
    EXPECT_EQ(record->puHWRedundancyInfo->puRedundancyData->Length, 255);
}

// Each case: a unit body and the one message that stops its parse.
TEST_F(HWDInterfaceSectionsTest, RefusedSectionsStopTheParse) {
    struct Case {
        std::string body;
        int32_t result;
        std::string message;
    };
    const Case cases[] = {
        {"INTERFACEINFO INTERFACE NOFAIL END INTERFACEINFO", kHWDParseSyntaxError, kChoiceRefused},
        {"INTERFACEINFO IOSYSTYPE CPUDRIVER END INTERFACEINFO", kHWDParseSyntaxError, kChoiceRefused},
        {"INTERFACEINFO HWCONFIG IOCONFIG END INTERFACEINFO", kHWDParseSyntaxError, kChoiceRefused},
        {"INTERFACEINFO CLSID_Tav END INTERFACEINFO", kHWDParseSyntaxError, " GUIDSym Expected"},
        {"INTERFACEINFO CLSID_Tav {5A1E0000-0000-4000-8000-0000000000B1} END INTERFACEINFO",
         kHWDParseSyntaxError, " IIDSym Expected"},
        {"INTERFACEINFO CLSID_Tav {5A1E0000-0000-4000-8000-0000000000B1} CLSID_CTRL END INTERFACEINFO",
         kHWDParseSyntaxError, " GUIDSym Expected"},
        {"INTERFACEINFO HWCONFIG FAIL INTERFACE CPUDRIVER END INTERFACEINFO", kHWDParseSyntaxError,
         " EndSym Expected"},
        {"CONNECTIONINFO IOCONNECT NOFAIL IOCONFIG NOFAIL END CONNECTIONINFO", kHWDParseSyntaxError,
         " ConnectTypeSym Expected"},
        {"CONNECTIONINFO CONNECTTYPE FAIL IOCONNECT NOFAIL IOCONFIG NOFAIL END CONNECTIONINFO",
         kHWDParseSyntaxError, kChoiceRefused},
        {"CONNECTIONINFO CONNECTTYPE OWNUNIT IOCONNECT NOFAIL END CONNECTIONINFO", kHWDParseSyntaxError,
         " IOConfigSym Expected"},
        {"CONNECTIONINFO CONNECTTYPE OWNUNIT IOCONNECT OWNUNIT IOCONFIG NOFAIL END CONNECTIONINFO",
         kHWDParseSyntaxError, kChoiceRefused},
        {"REDUNDANCYINFO SUPPORTSWITCHOVER END REDUNDANCYINFO", kHWDParseSyntaxError,
         " ConsequenceSym Expected"},
        {"REDUNDANCYINFO CONSEQUENCE FAIL END REDUNDANCYINFO", kHWDParseSyntaxError, kChoiceRefused},
        {"REDUNDANCYINFO REDUNDANCYICON REDUNDANCYICON CONSEQUENCE NOACTION END REDUNDANCYINFO",
         kHWDParseSyntaxError, kChoiceRefused},
        {"REDUNDANCYINFO CONSEQUENCE NOACTION CIGIODATA 0 8 1 END REDUNDANCYINFO", kHWDParseErrors,
         "Illegal BitOffset"},
        {"REDUNDANCYINFO CONSEQUENCE NOACTION CIGIODATA 0 1 END REDUNDANCYINFO", kHWDParseSyntaxError,
         " IntSym Expected"},
        {"REDUNDANCYINFO CONSEQUENCE NOACTION BACKUPINPAIR BACKUPPOSITIONOFFSET 1 END REDUNDANCYINFO",
         kHWDParseSyntaxError, " EndSym Expected"},
        {"EXTERNALCONFIGINFO CONFIGONDEMAND CONFIGATDOWNLOAD END EXTERNALCONFIGINFO", kHWDParseSyntaxError,
         " EndSym Expected"},
        {"EXTERNALCONFIGINFO USEEXTERNALSIGNALINFO SHOWEXTERNALCHANNELDESCRIPTIONCOLUMN END "
         "EXTERNALCONFIGINFO",
         kHWDParseSyntaxError, " EndSym Expected"},
    };
    for (const Case& c : cases) {
        for (bool strict : {false, true}) {
            EXPECT_EQ(Parse(c.body + "\n", strict), c.result) << c.body;
            EXPECT_EQ(Messages(), InterfaceTexts{"Error in input file at line 4: " + c.message}) << c.body;
        }
    }
}

} // namespace
