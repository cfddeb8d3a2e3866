// The diagnostics and unit-status sections: what each builds, and what each refuses.

#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser.h"

#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_section_test_support.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_description_test_support.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace hwd_test;
using StatusTexts = std::vector<std::string>;

const char kKeywordRefused[] = "Encountered keyword is not part of valid subset at this point.";

// An enumerated diagnostic value as plain values.
struct DiagEntry {
    std::string text;
    uint32_t value, action, statusBits, extStatusBits;
    bool operator==(const DiagEntry&) const = default;
};
std::ostream& operator<<(std::ostream& out, const DiagEntry& e) {
    return out << "{" << e.text << " " << e.value << " action " << e.action << " 0x" << std::hex
               << e.statusBits << " 0x" << e.extStatusBits << std::dec << "}";
}
std::vector<DiagEntry> DiagEntries(const HWDiagVal* set) {
    std::vector<DiagEntry> entries;
    for (uint32_t i = 0; i < set->NrOfValues; ++i) {
        const EnumDiagValue& v = set->Values[i];
        entries.push_back({RecordText(v.Text), v.Value, v.Action, v.StatusBits, v.ExtStatusBits});
    }
    return entries;
}

struct StatusEntry {
    uint32_t type;
    std::vector<uint32_t> data;
    bool operator==(const StatusEntry&) const = default;
};
std::ostream& operator<<(std::ostream& out, const StatusEntry& e) {
    out << "{0x" << std::hex << e.type << std::dec;
    for (uint32_t d : e.data)
        out << " " << d;
    return out << "}";
}

struct Severity {
    uint32_t bit;
    int32_t indication, trigger, severity, ne107;
    bool operator==(const Severity&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Severity& s) {
    return out << "{0x" << std::hex << s.bit << " 0x" << s.indication << std::dec << " " << s.trigger << " "
               << s.severity << " " << s.ne107 << "}";
}

class HWDDiagnosticsSectionsTest : public HWDSectionTest {
protected:
    void SetUp() override {
        HWDSectionTest::SetUp();
        parser.SetShowInformation(true);
    }
    std::vector<HWDiagVal*> DiagSets() const { return RecordElements<HWDiagVal>(record->lSystemData); }
    std::vector<HWDiagInfo*> DiagInfos() const { return RecordElements<HWDiagInfo>(record->lDiagInfo); }
    std::vector<StatusEntry> StatusEntries() const {
        std::vector<StatusEntry> entries;
        const HWIoUnitStatus* s = record->puHWIoUnitStatus;
        for (int i = 0; i < s->NrOfStatus + s->NrOfExtStatus; ++i)
            entries.push_back(
                {s->Entries[i].StatusType,
                 std::vector<uint32_t>(s->Entries[i].StatusData, s->Entries[i].StatusData + 4)});
        return entries;
    }
    std::vector<Severity> Severities() const {
        std::vector<Severity> entries;
        const HWUnitStatusSeverity* s = record->puHWUnitStatusSeverity;
        for (int i = 0; i < s->NrOfSeverities; ++i) {
            const SeverityEntry& e = s->Entries[i];
            entries.push_back({e.StatusBit, e.Indication, e.Trigger, e.Severity, e.NE107Status});
        }
        return entries;
    }
};

TEST_F(HWDDiagnosticsSectionsTest, TheDiagnosticsFixtureFieldByField) {
    LogCapture log;
    ASSERT_EQ(ParseText(Fixture("diagnostics.hwd"), true), kHWDParseOk) << log.Text();
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(record->ModuleOffset, 4);
    EXPECT_EQ(record->CompileRule, 2);
    const std::vector<HWDiagInfo*> infos = DiagInfos();
    ASSERT_EQ(infos.size(), 4u);
    struct Info {
        uint16_t number;
        uint8_t hidden;
        int32_t dataType;
        uint32_t index;
        std::vector<uint32_t> offsets;
        int32_t rule;
        bool operator==(const Info&) const = default;
    };
    std::vector<Info> got;
    for (const HWDiagInfo* i : infos) {
        got.push_back({i->Number, i->Hidden, i->DataType, i->DiagValueIndex,
                       std::vector<uint32_t>(i->DiagAreaOffset, i->DiagAreaOffset + 3), i->CompileRule});
        // The texts are read and not kept.
        EXPECT_EQ(i->Text, nullptr);
        EXPECT_EQ(i->UnitText, nullptr);
    }
    EXPECT_TRUE(got == (std::vector<Info>{{16, 1, 1, 0, {1, 2, 3}, 1},
                                          {17, 0, 4, 2, {0, 0xFFFFFFFF, 9}, 4},
                                          {18, 0, 3, 0, {4, 0, 0}, 3},
                                          {19, 0, 2, 0, {8, 0, 0}, 0}}));

    const std::vector<HWDiagVal*> sets = DiagSets();
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0]->DiagValueIndex, 2u);
    EXPECT_EQ(sets[0]->DataType, kDiagEnumDiag);
    EXPECT_EQ(sets[0]->DiagDataSize, 4u);
    // Every entry's text is "b"; the action carries over from the entry before until NOACTION.
    EXPECT_EQ(DiagEntries(sets[0]), (std::vector<DiagEntry>{{"b", 0, 0, 0, 0},
                                                            {"b", 1, 1, 0x4, 0},
                                                            {"b", 2, 33, 0x40000008, 0x400004},
                                                            {"b", 3, 33, 0, 0},
                                                            {"b", 4, 33, 0, 0x80200000}}));
    EXPECT_EQ(sets[1]->DiagValueIndex, 3u);
    EXPECT_EQ(sets[1]->DiagDataSize, 32u);
    EXPECT_EQ(sets[1]->NrOfValues, 0u);
}

TEST_F(HWDDiagnosticsSectionsTest, TheUnitStatusFixtureFieldByField) {
    LogCapture log;
    ASSERT_EQ(ParseText(Fixture("unit_status.hwd"), true), kHWDParseOk) << log.Text();
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(record->BackgroundUnderOverflow, 0);
    ASSERT_NE(record->puHWIoUnitStatus, nullptr);
    EXPECT_EQ(record->puHWIoUnitStatus->NrOfStatus, 3);
    EXPECT_EQ(record->puHWIoUnitStatus->NrOfExtStatus, 2);
    // Status entries first, then the extended ones, each in file order.
    EXPECT_EQ(StatusEntries(), (std::vector<StatusEntry>{{0x6, {1, 2, 3, 4}},
                                                         {0x80400000, {0xFFFFFFFF, 0, 0, 5}},
                                                         {0x30028, {9, 9, 9, 9}},
                                                         {0x8000001, {5, 6, 7, 8}},
                                                         {0, {0, 0, 0, 0}}}));

    const HWUnitStatusText* texts = record->puHWUnitStatusText;
    ASSERT_NE(texts, nullptr);
    EXPECT_EQ(texts->NrOfStatusTexts, 2);
    EXPECT_EQ(texts->NrOfExtStatusTexts, 2);
    std::vector<std::pair<uint32_t, std::string>> gotTexts;
    for (int i = 0; i < 4; ++i)
        gotTexts.emplace_back(texts->Entries[i].StatusType, RecordText(texts->Entries[i].Text));
    EXPECT_EQ(gotTexts, (std::vector<std::pair<uint32_t, std::string>>{{0x2, "I/O error"},
                                                                       {0x20000000, "Device 3"},
                                                                       {0x2, "Backup lost"},
                                                                       {0x80000000, "Unit B primary"}}));

    ASSERT_NE(record->puHWUnitStatusSeverity, nullptr);
    EXPECT_EQ(record->puHWUnitStatusSeverity->NE107, 2);
    EXPECT_EQ(Severities(), (std::vector<Severity>{{0x20000000, 0x10000, 3, 3, 6},
                                                   {0x10, 0, 0, 0, 0},
                                                   {0x200000, 0x20000, 1, 1, 0},
                                                   {0x80000000, 0, 2, 2, 3}}));
    EXPECT_EQ(
        log.Count("GeneralError/GeneralWarning indication and propagation has lowest priority for NE107 "
                  "enabled modules"),
        1);
    EXPECT_EQ(log.Count("NE107 is missing"), 0);
}

TEST_F(HWDDiagnosticsSectionsTest, DiagnosticsWarnings) {
    struct Case {
        std::string body;
        StatusTexts warnings;
    };
    const std::string at = "Warning in input file at line 4: ";
    const Case cases[] = {
        {"DIAGNOSTICS END DIAGNOSTICS", {}},
        {"DIAGNOSTICS MODULEOFFSET 70000 END DIAGNOSTICS",
         {at + "ModuleOffset is only allowed on connectable units.",
          at + "HWDParser::hw_GetUShort(): Overflow"}},
        {"DIAGNOSTICS DIAGINFO NUMBER 1 DATATYPE INT DIAGVALUEINDEX 3 DIAGAREAOFFSET 0 0 0 END DIAGINFO END "
         "DIAGNOSTICS",
         {at + "DiagValueIndex not allowed"}},
        {"DIAGNOSTICS DIAGINFO NUMBER 1 DATATYPE ENUMDIAG DIAGAREAOFFSET 0 0 0 END DIAGINFO END DIAGNOSTICS",
         {at + "DiagValueIndex missing"}},
        {"DIAGVALUELIST DIAGVALUE DIAGVALUEINDEX 1 DIAGDATASIZE 33 ENUMDIAG END DIAGVALUE END DIAGVALUELIST",
         {at + "DiagInfo: Illegal DiagDataSize"}},
        {"DIAGVALUELIST DIAGVALUE DIAGVALUEINDEX 1 DIAGDATASIZE 0 ENUMDIAG END DIAGVALUE END DIAGVALUELIST",
         {at + "DiagInfo: DiagDataSize = 0"}},
        {"DIAGVALUELIST DIAGVALUE DIAGVALUEINDEX -1 DIAGDATASIZE 4 ENUMDIAG END DIAGVALUE END DIAGVALUELIST",
         {at + "hw_GetULong(): Negative value"}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Parse(c.body + "\n"), kHWDParseOk) << c.body;
        EXPECT_EQ(Messages(), c.warnings) << c.body;
        EXPECT_EQ(Parse(c.body + "\n", true), c.warnings.empty() ? kHWDParseOk : kHWDParseErrors) << c.body;
    }
    // The values of a non-strict parse are kept.
    ASSERT_EQ(
        Parse("DIAGNOSTICS DIAGINFO NUMBER 1 DATATYPE INT DIAGVALUEINDEX 3 DIAGAREAOFFSET 0 0 0 END DIAGINFO "
              "END DIAGNOSTICS\nDIAGVALUELIST DIAGVALUE DIAGVALUEINDEX 1 DIAGDATASIZE 33 ENUMDIAG END "
              "DIAGVALUE "
              "END DIAGVALUELIST\n"),
        kHWDParseOk);
    EXPECT_EQ(DiagInfos().at(0)->DiagValueIndex, 3u);
    EXPECT_EQ(DiagSets().at(0)->DiagDataSize, 33u);
    // Past 256 entries a value set keeps its first 256.
    std::string entries;
    for (int i = 0; i < 258; ++i)
        entries += "\"e\" " + std::to_string(i) + " ";
    ASSERT_EQ(Parse("DIAGVALUELIST DIAGVALUE DIAGVALUEINDEX 1 DIAGDATASIZE 32 ENUMDIAG " + entries +
                    "END DIAGVALUE END DIAGVALUELIST\n"),
              kHWDParseOk);
    EXPECT_EQ(Messages(), StatusTexts{at + "Too many EnumDiags"});
    EXPECT_EQ(DiagSets().at(0)->NrOfValues, 256u);
}

TEST_F(HWDDiagnosticsSectionsTest, UnitStatusWarnings) {
    struct Case {
        std::string body;
        StatusTexts warnings;
    };
    const std::string at = "Warning in input file at line 4: ";
    auto repeat = [](const std::string& item, int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += item;
        return text;
    };
    const Case cases[] = {
        {"IOUNITSTATUS STATUSTYPE IOERROR EXTENDEDSTATUS2 STATUSDATA 1 2 3 4 END IOUNITSTATUS",
         {at + "StatusType: Illegal Combination"}},
        {"IOUNITSTATUS STATUSTYPE IOERROR STATUSDATA 1 2 3 END IOUNITSTATUS",
         {at + "StatusData: Too few values"}},
        {"IOUNITSTATUS STATUSTYPE IOERROR STATUSDATA 1 2 3 4 5 6 END IOUNITSTATUS",
         {at + "StatusData: Too many values"}},
        {"IOUNITSTATUS " + repeat("STATUSTYPE IOERROR STATUSDATA 1 2 3 4 ", 17) + "END IOUNITSTATUS",
         {at + "Too many Status entries."}},
        {"IOUNITSTATUS " + repeat("STATUSTYPE STATUSDATA 1 2 3 4 ", 34) + "END IOUNITSTATUS",
         {at + "Too many ExtStatus entries."}},
        {"UNITSTATUSTEXT " + repeat("IOERROR \"t\" ", 17) + "END UNITSTATUSTEXT",
         {at + "Too many Status texts"}},
        {"UNITSTATUSTEXT " + repeat("EA \"t\" ", 34) + "END UNITSTATUSTEXT",
         {at + "Too many ExtStatus texts"}},
        {"UNITSTATUSSEVERITY " + repeat("EXTENDEDSTATUS1 ", 34) + "END UNITSTATUSSEVERITY",
         {at + "Too many UnitStatusSeverities"}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Parse(c.body + "\n"), kHWDParseOk) << c.body;
        EXPECT_EQ(Messages(), c.warnings) << c.body;
        EXPECT_EQ(Parse(c.body + "\n", true), kHWDParseErrors) << c.body;
    }
    // Non-strict parses keep what fits.
    ASSERT_EQ(Parse("IOUNITSTATUS STATUSTYPE IOERROR EXTENDEDSTATUS2 STATUSDATA 1 2 3 END IOUNITSTATUS\n"),
              kHWDParseOk);
    EXPECT_EQ(StatusEntries().size(), 1u);
    EXPECT_EQ(StatusEntries()[0].type, 0x2u);
    EXPECT_EQ(record->puHWIoUnitStatus->NrOfStatus, 1);
    ASSERT_EQ(Parse("UNITSTATUSTEXT " + repeat("USERDEFINED3 \"t\" ", 16) + "END UNITSTATUSTEXT\n"),
              kHWDParseOk);
    EXPECT_EQ(record->puHWUnitStatusText->NrOfStatusTexts, 15);
    EXPECT_EQ(record->puHWUnitStatusText->Entries[0].StatusType, 0x20000000u);
    ASSERT_EQ(Parse("UNITSTATUSSEVERITY " + repeat("DEVICESPECIFIC1 ", 33) + "END UNITSTATUSSEVERITY\n"),
              kHWDParseOk);
    EXPECT_EQ(record->puHWUnitStatusSeverity->NrOfSeverities, 32);
}

TEST_F(HWDDiagnosticsSectionsTest, NE107Informations) {
    const std::string both =
        "GeneralError/GeneralWarning indication and propagation has lowest priority for NE107 "
        "enabled modules";
    const std::string missing =
        "NE107 is missing for bit with GeneralError/GeneralWarning and TriggerAlarm in NE107 enabled module";
    struct Case {
        std::string entry;
        int lowest, missingCount;
    };
    const Case cases[] = {
        {"DEVICESPECIFIC3 GENERALERROR TRIGGERALARM SEVERITYHIGH", 1, 1},
        {"DEVICESPECIFIC3 GENERALERROR TRIGGERALARM NE107 FAILURE SEVERITYHIGH", 0, 0},
        {"DEVICESPECIFIC3 GENERALWARNING TRIGGERALARM NE107 DIAGNOSISACTIVEOK SEVERITYHIGH", 1, 0},
        {"DEVICESPECIFIC3 TRIGGERALARM SEVERITYHIGH", 0, 0},
    };
    for (const Case& c : cases) {
        LogCapture log;
        ASSERT_EQ(
            Parse("UNITSTATUSSEVERITY NE107 STANDARDMODULE " + c.entry + " END UNITSTATUSSEVERITY\n", true),
            kHWDParseOk)
            << c.entry;
        EXPECT_EQ(log.Count(both), c.lowest) << c.entry;
        EXPECT_EQ(log.Count(missing), c.missingCount) << c.entry;
    }
    // Without a mode neither information is given.
    LogCapture log;
    ASSERT_EQ(Parse("UNITSTATUSSEVERITY DEVICESPECIFIC3 GENERALERROR TRIGGERALARM SEVERITYHIGH END "
                    "UNITSTATUSSEVERITY\n",
                    true),
              kHWDParseOk);
    EXPECT_EQ(log.Count("NE107"), 0);
}

// Each case: a unit body and the one message that stops its parse.
TEST_F(HWDDiagnosticsSectionsTest, RefusedSectionsStopTheParse) {
    struct Case {
        std::string body;
        int32_t result;
        std::string message;
    };
    const Case cases[] = {
        {"CONNECTIONINFO CONNECTTYPE OWNUNIT IOCONNECT NOFAIL IOCONFIG NOFAIL END CONNECTIONINFO DIAGNOSTICS "
         "COMPILERULE ORDINALONE END DIAGNOSTICS",
         kHWDParseSyntaxError, kKeywordRefused},
        {"DIAGNOSTICS DIAGINFO DATATYPE BOOL END DIAGINFO END DIAGNOSTICS", kHWDParseSyntaxError,
         " NumberSym Expected"},
        {"DIAGNOSTICS DIAGINFO NUMBER 1 DIAGAREAOFFSET 0 0 0 END DIAGINFO END DIAGNOSTICS",
         kHWDParseSyntaxError, " DatatypeSym Expected"},
        {"DIAGNOSTICS DIAGINFO NUMBER 1 DATATYPE DINT DIAGAREAOFFSET 0 0 0 END DIAGINFO END DIAGNOSTICS",
         kHWDParseSyntaxError, kKeywordRefused},
        {"DIAGNOSTICS DIAGINFO NUMBER 1 DATATYPE BOOL END DIAGINFO END DIAGNOSTICS", kHWDParseSyntaxError,
         " DiagAreaOffsetSym Expected"},
        {"DIAGNOSTICS DIAGINFO NUMBER 1 DATATYPE BOOL DIAGAREAOFFSET 0 0 END DIAGINFO END DIAGNOSTICS",
         kHWDParseSyntaxError, " IntSym Expected"},
        {"DIAGNOSTICS DIAGINFO NUMBER 1 DATATYPE BOOL DIAGAREAOFFSET 0 0 0 ORDINAL END DIAGINFO END "
         "DIAGNOSTICS",
         kHWDParseSyntaxError, " EndSym Expected"},
        {"DIAGVALUELIST DIAGVALUE DIAGDATASIZE 1 ENUMDIAG END DIAGVALUE END DIAGVALUELIST",
         kHWDParseSyntaxError, " DiagValueIndexSym Expected"},
        {"DIAGVALUELIST DIAGVALUE DIAGVALUEINDEX 1 ENUMDIAG END DIAGVALUE END DIAGVALUELIST",
         kHWDParseSyntaxError, " DiagDataSizeSym Expected"},
        {"DIAGVALUELIST DIAGVALUE DIAGVALUEINDEX 1 DIAGDATASIZE 1 END DIAGVALUE END DIAGVALUELIST",
         kHWDParseSyntaxError, " EnumDiagSym Expected"},
        {"DIAGVALUELIST DIAGVALUE DIAGVALUEINDEX 1 DIAGDATASIZE 1 ENUMDIAG \"a\" IOERROR END DIAGVALUE END "
         "DIAGVALUELIST",
         kHWDParseSyntaxError, " IntSym Expected"},
        {"DIAGVALUELIST DIAGVALUE DIAGVALUEINDEX 1 DIAGDATASIZE 1 ENUMDIAG \"a\" 1 IOERROR END DIAGVALUE END "
         "DIAGVALUELIST",
         kHWDParseSyntaxError, " EndSym Expected"},
        {"IOUNITSTATUS STATUSTYPE EXTENDEDSTATUS1 IOERROR STATUSDATA 1 2 3 4 END IOUNITSTATUS",
         kHWDParseSyntaxError, " StatusDataSym Expected"},
        {"UNITSTATUSTEXT IOERROR END UNITSTATUSTEXT", kHWDParseSyntaxError, " StringSym Expected"},
        {"UNITSTATUSTEXT IOERROR EA \"t\" END UNITSTATUSTEXT", kHWDParseSyntaxError, " StringSym Expected"},
        {"UNITSTATUSSEVERITY NE107 FAILURE END UNITSTATUSSEVERITY", kHWDParseSyntaxError, kKeywordRefused},
        {"UNITSTATUSSEVERITY DEVICESPECIFIC1 TRIGGERALARM NE107 FAILURE SEVERITYLOW END UNITSTATUSSEVERITY",
         kHWDParseErrors, "Only allowed for NE107 enabled modules"},
        {"UNITSTATUSSEVERITY NE107 SINGLECHANNELMODULE DEVICESPECIFIC1 TRIGGERALARM NE107 SEVERITYLOW END "
         "UNITSTATUSSEVERITY",
         kHWDParseSyntaxError, kKeywordRefused},
        {"UNITSTATUSSEVERITY EXTENDEDSTATUS2 TRIGGEREVENT END UNITSTATUSSEVERITY", kHWDParseSyntaxError,
         kKeywordRefused},
        {"UNITSTATUSSEVERITY IOERROR END UNITSTATUSSEVERITY", kHWDParseSyntaxError, " EndSym Expected"},
        {"UNITSTATUSSEVERITY GENERALERROR END UNITSTATUSSEVERITY", kHWDParseSyntaxError, " EndSym Expected"},
    };
    for (const Case& c : cases) {
        for (bool strict : {false, true}) {
            EXPECT_EQ(Parse(c.body + "\n", strict), c.result) << c.body;
            EXPECT_EQ(Messages(), StatusTexts{"Error in input file at line 4: " + c.message}) << c.body;
        }
    }
}

} // namespace
