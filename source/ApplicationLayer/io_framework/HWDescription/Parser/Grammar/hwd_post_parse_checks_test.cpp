#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser.h"

#include "runtime/base/list.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_section_test_support.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_description_test_support.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace hwd_test;
using CheckTexts = std::vector<std::string>;

std::string ChannelEntry(int number, const char* name, const char* type, int routine, const char* parameters,
                         const char* more = "") {
    return "CHANNELINFO NUMBER " + std::to_string(number) + " CHANNELNAME \"" + name + "\" " + more +
           " DATATYPE " + type + " ROUTINE " + std::to_string(routine) + " COPYPARAMETERS " + parameters +
           " END CHANNELINFO\n";
}
std::string ChannelBlock(const std::string& entries) {
    return "CHANNELS\n" + entries + "END CHANNELS\n";
}
const std::string kConnectableUnit =
    "CONNECTIONINFO CONNECTTYPE OWNUNIT IOCONNECT NOFAIL IOCONFIG NOFAIL END CONNECTIONINFO\n";
std::string ConfigBlock(const std::string& items) {
    return "CONFIGURATION CONFIGINFO MODULEKEY 1 " + items + " END CONFIGINFO END CONFIGURATION\n";
}
std::string DiagInfoEntry(int number, const char* type, const char* more = "") {
    return "DIAGINFO NUMBER " + std::to_string(number) + " DATATYPE " + type + " " + more +
           " DIAGAREAOFFSET 0 0 0 END DIAGINFO\n";
}
std::string DiagValueSet(int index, int size, const std::string& entries) {
    return "DIAGVALUE DIAGVALUEINDEX " + std::to_string(index) + " DIAGDATASIZE " + std::to_string(size) +
           " ENUMDIAG " + entries + " END DIAGVALUE\n";
}
std::string ParamEntry(const char* name, const char* items) {
    return std::string("PARAMINFO NAME ") + name + " DESCRIPTION \"d\" " + items + " END PARAMINFO\n";
}

// The whole grammar with the record checks, information messages shown.
class HWDPostParseTest : public HWDSectionTest {
protected:
    HWDPostParseTest() { sections = HWDSections(); }
    void SetUp() override {
        HWDSectionTest::SetUp();
        parser.SetShowInformation(true);
    }
    std::vector<HWChannelInfo*> ChannelList() const {
        return RecordElements<HWChannelInfo>(record->lChannelInfo);
    }
};

TEST_F(HWDPostParseTest, EveryUnitEndsWithItsStatusChannel) {
    ASSERT_EQ(Parse("", true), kHWDParseOk);
    ASSERT_EQ(ChannelList().size(), 1u);
    const HWChannelInfo* status = ChannelList()[0];
    EXPECT_EQ(status->Number, 0);
    EXPECT_EQ(RecordText(status->ChannelName), "UnitStatus");
    EXPECT_EQ(status->Hidden, 1);
    EXPECT_EQ(status->DataType, kChannelStatusIn);
    EXPECT_EQ(status->Routine, 900u);
    ASSERT_EQ(status->NrOfCopyParameters, 1);
    EXPECT_EQ(status->CopyParameters[0], 0x50000u);
    EXPECT_EQ(status->SIL, 0);
    EXPECT_EQ(record->NrOfChannels, 1u);
    EXPECT_NE(record->UnitInfoCRC, 0u);

    ASSERT_EQ(Parse(ChannelBlock(ChannelEntry(5, "B", "BOOL_IN", 100, "1 2 3") +
                                 ChannelEntry(1, "A", "BOOL_IN", 100, "1 2 3")),
                    true),
              kHWDParseOk);
    ASSERT_EQ(ChannelList().size(), 3u);
    EXPECT_EQ(ChannelList()[2]->Number, 6);
    EXPECT_EQ(record->NrOfChannels, 3u);
    // Group 100 and I/O channels; the status channel alone sets neither.
    EXPECT_EQ(record->Attributes & 0x7C0, 0x240u);
    ASSERT_EQ(Parse("", true), kHWDParseOk);
    EXPECT_EQ(record->Attributes & 0x7C0, 0u);

    // A status channel of its own is kept and none is added.
    ASSERT_EQ(Parse(ChannelBlock(ChannelEntry(1, "A", "BOOL_IN", 100, "1 2 3") +
                                 ChannelEntry(3, "S", "STATUS_IN", 900, "16#50000")),
                    true),
              kHWDParseOk);
    ASSERT_EQ(ChannelList().size(), 2u);
    EXPECT_EQ(RecordText(ChannelList()[1]->ChannelName), "S");

    ASSERT_EQ(Parse(ChannelBlock(ChannelEntry(0xFFFF, "A", "BOOL_IN", 100, "1 2 3"))), kHWDParseErrors);
    EXPECT_EQ(Messages(), CheckTexts{"Error: Could not add UnitStatus channel."});
    EXPECT_EQ(record->NrOfChannels, 1u);
}

TEST_F(HWDPostParseTest, HeaderValuesAreCompleted) {
    ASSERT_EQ(ParseText(UnitBlock("", "HWUNITID 16#0F000007\nDESCRIPTION \"  Controller  \"\n"), true),
              kHWDParseOk);
    EXPECT_EQ(RecordText(record->Description), "Controller");
    EXPECT_EQ(record->IconType, 41);
    ASSERT_EQ(Parse(kConnectableUnit, true), kHWDParseOk);
    EXPECT_EQ(record->Attributes & 0x20, 0x20u);

    ASSERT_EQ(Parse("INTERFACEINFO IOSYSTYPE CIGIO END INTERFACEINFO\n"), kHWDParseOk);
    EXPECT_EQ(Messages(), CheckTexts{"Warning: IoSysType requires ConnectType, IoSysType ignored"});
    EXPECT_EQ(record->IoSysType, 0u);
    ASSERT_EQ(Parse("INTERFACEINFO IOSYSTYPE CIGIO END INTERFACEINFO\n" + kConnectableUnit, true),
              kHWDParseOk);
    EXPECT_EQ(record->IoSysType, 4u);
}

TEST_F(HWDPostParseTest, ParametersAreOrderedNumberedAndLinked) {
    const std::string body =
        "PARAMETERS\n" + ParamEntry("P1", "HIDDEN DATATYPE Bool DEFAULT TRUE PARAMTYPE NUMBERED 1") +
        ParamEntry("P2", "DATATYPE Int DEFAULT 5 PARVALINDEX 1 PARAMTYPE NUMBERED 2") +
        ParamEntry("P3", "EXTERNALVISIBLE DATATYPE Bool DEFAULT TRUE PARAMTYPE NUMBERED 3") +
        "END PARAMETERS\nPARVALLIST PARVAL PARVALINDEX 1 INT 4 20 0 100 END PARVAL END PARVALLIST\n";
    ASSERT_EQ(Parse(body, true), kHWDParseOk);
    std::vector<std::string> names;
    std::vector<uint32_t> indexes;
    for (HWParamInfo* p : RecordElements<HWParamInfo>(record->lParamInfo)) {
        names.push_back(RecordText(p->Name));
        indexes.push_back(p->Index);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"P2", "P3", "P1"}));
    EXPECT_EQ(indexes, (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(record->NrOfParameters, 3u);
    const HWParamInfo* p2 = RecordElements<HWParamInfo>(record->lParamInfo)[0];
    ASSERT_NE(p2->puHWParVal, nullptr);
    EXPECT_EQ(p2->puHWParVal->ParValIndex, 1u);
    EXPECT_EQ(RecordElements<HWParamInfo>(record->lParamInfo)[1]->puHWParVal, nullptr);
}

TEST_F(HWDPostParseTest, DiagnosticsAreLinkedToTheirValues) {
    const std::string body = kConnectableUnit + "DIAGNOSTICS\n" +
                             DiagInfoEntry(5, "ENUMDIAG", "DIAGVALUEINDEX 2") + DiagInfoEntry(6, "INT") +
                             "END DIAGNOSTICS\nDIAGVALUELIST\n" + DiagValueSet(1, 4, "\"x\" 1") +
                             DiagValueSet(2, 4, "\"y\" 2") + "END DIAGVALUELIST\n";
    ASSERT_EQ(Parse(body, true), kHWDParseOk);
    const std::vector<HWDiagInfo*> infos = RecordElements<HWDiagInfo>(record->lDiagInfo);
    ASSERT_EQ(infos.size(), 2u);
    ASSERT_NE(infos[0]->puHWDiagVal, nullptr);
    EXPECT_EQ(infos[0]->puHWDiagVal->DiagValueIndex, 2u);
    EXPECT_EQ(infos[1]->puHWDiagVal, nullptr);
}

// Each case: a unit body and what the checks report in a parse that is not strict. Every check goes
// on after its message, so that one parse shows every fault; errors fail the parse, warnings and
// information do not.
TEST_F(HWDPostParseTest, EachCheckReportsItsFault) {
    struct Case {
        std::string body;
        CheckTexts messages;
    };
    const std::string cig = ConfigBlock("CIGIOCONNDATA CIGIODATA 1 2 3 END CIGIOCONNDATA");
    const Case cases[] = {
        // Channels and copy routines.
        {ChannelBlock(ChannelEntry(1, "S", "STATUS_IN", 900, "16#50000") +
                      ChannelEntry(2, "A", "BOOL_IN", 100, "1 2 3") +
                      ChannelEntry(3, "B", "BOOL_IN", 100, "1 2 3")),
         {"Error: UnitStatus channel must be last."}},
        {ChannelBlock(ChannelEntry(3, "A", "BOOL_IN", 100, "1 2 3") +
                      ChannelEntry(3, "B", "BOOL_IN", 100, "1 2 3")),
         {"Error: Duplicate Channel Number (16#0003)"}},
        {ChannelBlock(ChannelEntry(1, "A", "BOOL_OUT", 100, "1 2 3")),
         {"Error: Assigned copyroutine of wrong datatype"}},
        {ChannelBlock(ChannelEntry(1, "A", "BOOL_IN", 101, "1 2 3")),
         {"Error: Wrong number of copyparameters"}},
        {ChannelBlock(ChannelEntry(1, "A", "BOOL_IN", 999, "0")),
         {"Error: Invalid RoutineID for copyroutine"}},
        {ChannelBlock(ChannelEntry(1, "A", "BOOL_IN", 1500, "0")), {}},
        {ChannelBlock(ChannelEntry(1, "A", "BOOL_IN", 100, "16#30004 0 0")),
         {"Warning: No memory size specified"}},
        {ChannelBlock(ChannelEntry(1, "A", "BOOL_IN", 100, "16#30004 0 0")) + ConfigBlock("INAREASIZE 4"),
         {"Error: Offset larger than specified memory size"}},
        {ChannelBlock(ChannelEntry(1, "A", "BOOL_IN", 100, "16#40003 0 0")) + ConfigBlock("OUTAREASIZE 4"),
         {}},
        {ChannelBlock(
             ChannelEntry(1, "A", "BOOL_IN", 100, "1 2 3") +
             ChannelEntry(2, "B", "BOOL_IN", 100, "1 2 3", "COMPATIBLESTRINGS \"a\" END COMPATIBLESTRINGS")),
         {"Error: Channel name is not unique: \"a\"."}},
        {ChannelBlock(ChannelEntry(1, "A", "BOOL_IN", 100, "1 2 3") +
                      ChannelEntry(2, "A", "BOOL_IN", 100, "1 2 3")),
         {"Information: Channel names are not channel identifiers."}},
        {ChannelBlock(
             ChannelEntry(1, "A", "BOOL_IN", 100, "1 2 3") + ChannelEntry(2, "A", "BOOL_IN", 100, "1 2 3") +
             ChannelEntry(3, "B", "BOOL_IN", 100, "1 2 3", "COMPATIBLESTRINGS \"C\" END COMPATIBLESTRINGS")),
         {"Error: CompatibleStrings for ChannelName is only allowed when the ChannelName is used for "
          "identification.",
          "Information: Channel names are not channel identifiers."}},
        // Parameters.
        {"PARAMETERS\n" + ParamEntry("A", "DATATYPE Bool DEFAULT TRUE PARAMTYPE CONFAREA 4 3 REALPARAM") +
             "END PARAMETERS\n",
         {"Warning: Parameter with DataType Real has BitOffset"}},
        {"PARAMETERS\n" +
             ParamEntry("A", "DATATYPE String DEFAULT \"abc\" 20 PARAMTYPE CIGIODATA 0 3 0 STRINGPARAM") +
             "END PARAMETERS\n" + cig,
         {"Error: Parameter with DataType String has BitOffset",
          "Warning: Illegal CIGIOData Offset (0 3 0). Buffer size actual (3), required (20)"}},
        {"PARAMETERS\n" + ParamEntry("A", "DATATYPE Int DEFAULT 1 PARVALINDEX 9 PARAMTYPE NUMBERED 1") +
             "END PARAMETERS\n",
         {"Error: ParValIndex 9 mismatch on 'd', ID: '00000001'"}},
        {"PARAMETERS\n" + ParamEntry("A", "DATATYPE Int DEFAULT 30 PARVALINDEX 1 PARAMTYPE NUMBERED 1") +
             "END PARAMETERS\nPARVALLIST PARVAL PARVALINDEX 1 INT 4 20 0 100 END PARVAL END PARVALLIST\n",
         {"Warning: Parameter using ParValIndex 1 has illegal default value."}},
        {"PARAMETERS\n" + ParamEntry("A", "DATATYPE Enum DEFAULT 2 PARVALINDEX 1 PARAMTYPE NUMBERED 1") +
             "END PARAMETERS\nPARVALLIST PARVAL PARVALINDEX 1 ENUM \"a\" 0 \"b\" 1 END PARVAL END "
             "PARVALLIST\n",
         {"Warning: Parameter using ParValIndex 1 has illegal default value."}},
        {"PARAMETERS\n" + ParamEntry("A", "DATATYPE Bool DEFAULT TRUE PARAMTYPE NUMBERED 1") +
             "PARAMINFO NAME B COMPATIBLESTRINGS \"a\" END COMPATIBLESTRINGS DESCRIPTION \"d\" DATATYPE Bool "
             "DEFAULT TRUE PARAMTYPE NUMBERED 2 END PARAMINFO\n" +
             "END PARAMETERS\n",
         {"Error: Parameter name is not unique: \"a\"."}},
        {"PARAMETERS\n" + ParamEntry("A", "CORRESPONDING 0 DATATYPE Bool DEFAULT TRUE PARAMTYPE NUMBERED 1") +
             "END PARAMETERS\n",
         {"Warning: Illegal Corresponding Value (=0), (max=-1). ID: '00000001'"}},
        {"PARAMETERS\n" + ParamEntry("A", "DATATYPE Bool DEFAULT TRUE PARAMTYPE CIGIODATA 2 0 0 WORDPARAM") +
             ParamEntry("B", "DATATYPE Bool DEFAULT TRUE PARAMTYPE CIGIODATA 0 0 1") + "END PARAMETERS\n" +
             cig,
         {"Warning: Illegal CIGIOData Offset (2 0 0). Buffer size actual (3), required (6)",
          "Warning: Illegal CIGIOData index (1)."}},
        // Connection, configuration and redundancy.
        {"CONNECTIONINFO CONNECTTYPE ALLUNITS IOCONNECT NOFAIL IOCONFIG NOFAIL END CONNECTIONINFO\n",
         {"Information: ConnectType AllUnits without EmptyConfig."}},
        {"CONNECTIONINFO CONNECTTYPE ALLUNITSSKIPCHECK IOCONNECT NOFAIL IOCONFIG NOFAIL END CONNECTIONINFO\n",
         {"Information: ConnectType AllUnitsSkipCheck without EmptyConfig."}},
        {ConfigBlock("INAREASIZE 2 BYTE INBYTE BYTE 1 1 BYTE 1 2"),
         {"Error: Definition 'Unit', ID: '00000001' \n Invalid InAreaOffset 2"}},
        {ConfigBlock("OUTAREASIZE 2 OUTWORD WORD 1 5"),
         {"Error: Definition 'Unit', ID: '00000001'\nInvalid OutOffset 5"}},
        // The configuration data has no area to be checked against.
        {ConfigBlock("OUTAREASIZE 2 CONFWORD WORD 1 5"), {}},
        {ConfigBlock("CIGIOCONNDATA SYNCHRONIZEDATAEXCHANGE END CIGIOCONNDATA"),
         {"Warning: SynchronizeDataExchange without ConnectionInfo."}},
        {"REDUNDANCYINFO CONSEQUENCE NOACTION CIGIODATA 0 0 1 END REDUNDANCYINFO\n" + cig,
         {"Error: Illegal CIGIOData index in RedundancyInfo (1)."}},
        {"REDUNDANCYINFO CONSEQUENCE NOACTION CIGIODATA 3 1 0 END REDUNDANCYINFO\n" + cig,
         {"Error: Illegal CIGIOData Offset in RedundancyInfo (3 1 0). Buffer size (3)."}},
        // Diagnostics.
        {kConnectableUnit + "DIAGNOSTICS\n" + DiagInfoEntry(5, "BOOL") + DiagInfoEntry(5, "INT") +
             "END DIAGNOSTICS\n",
         {"Warning: Multiple diagnostics channels with number 5"}},
        {"DIAGNOSTICS MODULEOFFSET 2 END DIAGNOSTICS\n",
         {"Warning in input file at line 4: ModuleOffset is only allowed on connectable units.",
          "Error: ModuleOffset is only allowed on connectable units."}},
        {"DIAGNOSTICS COMPILERULE POSITION END DIAGNOSTICS\n",
         {"Warning in input file at line 4: CompileRule is only allowed on connectable units.",
          "Error: CompileRule is only allowed on connectable units."}},
        {"DIAGVALUELIST\n" + DiagValueSet(1, 4, "\"x\" 1") + DiagValueSet(1, 4, "\"y\" 2") +
             "END DIAGVALUELIST\n",
         {"Error: More than one DiagValue has DiagValueIndex '1'"}},
        {"DIAGVALUELIST\n" + DiagValueSet(1, 32, "\"x\" 1") + DiagValueSet(1, 32, "\"y\" 2") +
             "END DIAGVALUELIST\n",
         {}},
        {"DIAGVALUELIST\n" + DiagValueSet(1, 2, "\"x\" 3 \"y\" 4 \"z\" 5") + "END DIAGVALUELIST\n",
         {"Error: DiagValue does not zid within DataSize \n \"b\"\t16#00000004"}},
        {ChannelBlock(ChannelEntry(1, "A", "BOOL_IN", 100, "1 2 3")) + "DIAGNOSTICS\n" +
             DiagInfoEntry(2, "BOOL") + "END DIAGNOSTICS\n",
         {"Error: DiagInfo Channel Number '2' is not larger than the UnitStatus Channel Number '2'"}},
        {"DIAGNOSTICS\n" + DiagInfoEntry(3, "ENUMDIAG", "DIAGVALUEINDEX 7") + "END DIAGNOSTICS\n",
         {"Error: DiagInfo Number '3' has invalid DiagValueIndex '7'"}},
        {"DIAGNOSTICS\n" + DiagInfoEntry(3, "BOOL") + "END DIAGNOSTICS\nIOUNITSTATUS END IOUNITSTATUS\n",
         {"Error: Not allowed to define both Diagnostics and IoUnitStatus."}},
    };
    for (const Case& c : cases) {
        const int32_t result = Parse(c.body);
        bool error = false;
        for (const std::string& m : c.messages)
            error = error || m.rfind("Error", 0) == 0;
        EXPECT_EQ(result, error ? kHWDParseErrors : kHWDParseOk) << c.body;
        EXPECT_EQ(Messages(), c.messages) << c.body;
    }
}

TEST_F(HWDPostParseTest, DeprecatedAttributesAreReinterpreted) {
    const std::string cigInterface =
        "INTERFACEINFO INTERFACE CIGINTERFACE CLSID_Tav {5A1E0000-0000-4000-8000-0000000000B1} "
        "CLSID_CTRL {00000000-0000-0000-0000-000000000000} END INTERFACEINFO\n";
    ASSERT_EQ(Parse("ATTRIBUTES AUTOATTACH\n" + cigInterface, true), kHWDParseOk);
    EXPECT_EQ(record->Attributes & 0x8000, 0u);
    ASSERT_NE(record->pAutoAttachInfo, nullptr);
    EXPECT_EQ(record->pAutoAttachInfo->AutoAttachTo, record->CLSID_Tav);
    EXPECT_TRUE(record->pAutoAttachInfo->AutoAttachEntries.empty());
    ASSERT_EQ(
        Parse("ATTRIBUTES AUTOATTACH\n" + cigInterface +
              "AUTOATTACHINFO AUTOATTACHTO {5A1E0000-0000-4000-8000-0000000000B2} END AUTOATTACHINFO\n"),
        kHWDParseErrors);
    EXPECT_EQ(Messages(), CheckTexts{"Error: Attribute AutoAttach not allowed with AutoAttachInfo"});
    EXPECT_EQ(record->Attributes & 0x8000, 0u);

    // SafetyIO gives every channel but the status channel SIL 2, and wants safety copy routines.
    ASSERT_EQ(
        Parse("ATTRIBUTES SAFETYIO\n" + ChannelBlock(ChannelEntry(1, "A", "BOOL_IN", 180, "1 2 3 4")), true),
        kHWDParseOk);
    ASSERT_EQ(ChannelList().size(), 2u);
    EXPECT_EQ(ChannelList()[0]->SIL, 2);
    EXPECT_EQ(ChannelList()[1]->SIL, 0);
    EXPECT_EQ(Parse("ATTRIBUTES SAFETYIO\n" + ChannelBlock(ChannelEntry(1, "A", "BOOL_IN", 100, "1 2 3"))),
              kHWDParseErrors);
    EXPECT_EQ(Messages(),
              CheckTexts{"Error: Attribute SafetyIO on unit which uses non-safety copy routines."});
}

// A strict parse turns the strict errors into errors; the others keep their kind.
TEST_F(HWDPostParseTest, StrictErrorsFailOnlyStrictParses) {
    const std::string body = ChannelBlock(ChannelEntry(1, "A", "BOOL_IN", 100, "16#30004 0 0"));
    EXPECT_EQ(Parse(body), kHWDParseOk);
    EXPECT_EQ(Parse(body, true), kHWDParseErrors);
    EXPECT_EQ(Messages(), CheckTexts{"Error: No memory size specified"});
    // Checks that wait for a clean record stay silent after an error.
    EXPECT_EQ(Parse(ChannelBlock(ChannelEntry(3, "A", "BOOL_IN", 100, "1 2 3") +
                                 ChannelEntry(3, "B", "BOOL_OUT", 100, "1 2 3"))),
              kHWDParseErrors);
    EXPECT_EQ(Messages(), CheckTexts{"Error: Duplicate Channel Number (16#0003)"});
}

TEST_F(HWDPostParseTest, AWrongCopyRoutineNamesItsChannelInTheLog) {
    LogCapture log;
    ASSERT_EQ(Parse(ChannelBlock(ChannelEntry(7, "A", "BOOL_OUT", 100, "1 2 3"))), kHWDParseErrors);
    EXPECT_EQ(log.Count("Description 'Unit', ID: '00000001', Channel: 7"), 1) << log.Text();
}

} // namespace
