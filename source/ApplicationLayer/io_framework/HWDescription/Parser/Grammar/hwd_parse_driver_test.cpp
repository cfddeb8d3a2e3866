#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser.h"

#include "runtime/base/guid.h"
#include "runtime/base/string_convert.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser_test_support.h"
#include "source/ApplicationLayer/io_framework/HWDescription/crc_hw_unit_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_description_test_support.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hwd_message_sink.h"
#include "source/DataLayer/cc_objects/Base/hw_type_identifier.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace hwd_test;
using Texts = std::vector<std::string>;

class HWDParseDriverTest : public testing::Test {
protected:
    static void SetUpTestSuite() { InitModules(); }
    void SetUp() override { parser.SetMessageBucket(BucketCapture::Bucket()); }
    void TearDown() override { ReleaseHWUnitInfo(&record); }

    int32_t Parse(const std::string& text, bool strict = false) {
        ReleaseHWUnitInfo(&record);
        bucket.Clear();
        return parser.Parse(text, strict, record);
    }

    BucketCapture bucket;
    HWDParser parser;
    HWUnitInfo* record = nullptr;
};

TEST_F(HWDParseDriverTest, AUnitTextBecomesARecordWithItsCRC) {
    GUID session{};
    ASSERT_TRUE(GuidFromString("5a1e0000-0000-4000-8000-000000000001", &session));
    std::string text = FileHeaderText() + "SESSIONID {5A1E0000-0000-4000-8000-000000000001}\n" +
                       UnitBlock("", "HWUNITID 16#0AB10001\nDESCRIPTION \"DI16 input unit\"\n", "16#BEEF");
    ASSERT_EQ(Parse(text, true), kHWDParseOk);
    EXPECT_TRUE(bucket.Messages().empty());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->SessionID, session);
    EXPECT_EQ(record->pHWUnitID->GetIntValue(), 0x0AB10001u);
    CString description;
    pStringToCString(record->Description, description);
    EXPECT_EQ(description, "DI16 input unit");
    EXPECT_EQ(record->HWDCRC, 0xBEEFu);
    EXPECT_NE(record->UnitInfoCRC, 0u);
    EXPECT_EQ(record->UnitInfoCRC, CCRCHWUnitInfo(record).CalculateCRC());

    // The same text again gives the same record; without a session identity it is all zero.
    uint32_t crc = record->UnitInfoCRC;
    ASSERT_EQ(Parse(text, false), kHWDParseOk);
    EXPECT_EQ(record->UnitInfoCRC, crc);
    ASSERT_EQ(Parse(UnitBlock()), kHWDParseOk);
    EXPECT_EQ(record->SessionID, GUID_NULL);
}

TEST_F(HWDParseDriverTest, ResultsTellSyntaxErrorsErrorsAndUnsupportedVersions) {
    struct Case {
        std::string text;
        bool strict;
        int32_t result;
        Texts messages;
    };
    const Case cases[] = {
        {FileHeaderText(), false, kHWDParseErrors, {"Error: No HWUnitInfo parsed."}},
        {"", false, kHWDParseErrors, {"Error: No HWUnitInfo parsed."}},
        {UnitBlock() + "END\n", false, kHWDParseOk, {"Warning in input file at line 6: EOF Expected"}},
        {UnitBlock() + "END\n", true, kHWDParseErrors, {"Error in input file at line 6: EOF Expected"}},
        {"END\n",
         false,
         kHWDParseErrors,
         {"Warning in input file at line 1: EOF Expected", "Error: No HWUnitInfo parsed."}},
        {"SESSIONID {00000000-0000-0000-0000-000000000000}\n" + UnitBlock(),
         false,
         kHWDParseErrors,
         {"Error in input file at line 1: GUID_NULL is not a valid SessionID."}},
        {"SESSIONID 7\n" + UnitBlock(),
         false,
         kHWDParseSyntaxError,
         {"Error in input file at line 1:  GUIDSym Expected"}},
        {FileHeaderText("3.0") + UnitBlock(), true, kHWDParseOk, {}},
        {FileHeaderText("3.23 beta") + UnitBlock(), true, kHWDParseOk, {}},
        {FileHeaderText("3.24") + UnitBlock(),
         false,
         kHWDParseUnsupported,
         {"Error in input file at line 5: Incompatible syntax version"}},
        {FileHeaderText("2.9") + UnitBlock(),
         false,
         kHWDParseUnsupported,
         {"Error in input file at line 5: Incompatible syntax version"}},
        {FileHeaderText("4.0") + UnitBlock(),
         false,
         kHWDParseUnsupported,
         {"Error in input file at line 5: Incompatible syntax version"}},
        {FileHeaderText("3") + UnitBlock(),
         false,
         kHWDParseErrors,
         {"Error in input file at line 5: Incorrect syntax format, expected x.y"}},
        {"FILEHEADER\nCONTENTS \"x\"\nVERSION \"1\"\n",
         false,
         kHWDParseSyntaxError,
         {"Error in input file at line 3:  DateSym Expected"}},
        {"HWUNITINFO\nHWUNITID \"1\"\n",
         false,
         kHWDParseSyntaxError,
         {"Error in input file at line 2: Encountered keyword is not part of valid subset at this point."}},
        {UnitBlock("\t"), false, kHWDParseErrors, {"Error in input file at line 4: Lexical Error"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Parse(c.text, c.strict), c.result) << c.text;
        EXPECT_EQ(bucket.Texts(), c.messages) << c.text;
    }
}

TEST_F(HWDParseDriverTest, TheFirstErrorStopsTheParseAndNothingIsStoredAfterIt) {
    // The description check fails in a strict parse; the CRC line after it is read but not stored.
    std::string text = UnitBlock("MODULETYPE 70000\nSUBUNITS 3\n", "HWUNITID 1\nDESCRIPTION \"a:b\"\n");
    ASSERT_EQ(Parse(text, true), kHWDParseErrors);
    EXPECT_EQ(bucket.Texts(),
              Texts{"Error in input file at line 3: Description contains illegal characters."});
    EXPECT_EQ(record, nullptr);

    // After the record is made, an error keeps what was stored before it.
    text = UnitBlock("SUBUNITS 3\nALLOWEDSIBLINGPOSITIONS 2..1\n");
    ASSERT_EQ(Parse(text, false), kHWDParseErrors);
    EXPECT_EQ(bucket.Texts(), Texts{"Error in input file at line 5: Range max < Range min"});
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->NrOfSubUnits, 3);
    EXPECT_EQ(record->HWDCRC, 0u);
    EXPECT_EQ(record->UnitInfoCRC, 0u);

    // A syntax error reports once, also when more follow.
    ASSERT_EQ(Parse(UnitBlock("SUBUNITS\nMODULETYPE x\n"), false), kHWDParseSyntaxError);
    EXPECT_EQ(bucket.Texts(), Texts{"Error in input file at line 5:  IntSym Expected"});
}

TEST_F(HWDParseDriverTest, MessagesShowTheLineAndACaretUnderTheToken) {
    std::string text = "\n\n\nHWUNITINFO\nHWUNITID 1\nDESCRIPTION \"Unit\"\n   ICONS REDUNDANTCPU\n";
    LogCapture log;
    ASSERT_EQ(Parse(text), kHWDParseSyntaxError);
    EXPECT_NE(log.Text().find("\n\nError in input file at line 7\n"
                              "Encountered keyword is not part of valid subset at this point.\n"
                              "   ICONS REDUNDANTCPU\n"
                              "         ^\n"),
              std::string::npos)
        << log.Text();
    EXPECT_EQ(bucket.Messages(), (std::vector<std::pair<int32_t, std::string>>{
                                     {5, "Error in input file at line 7: Encountered keyword is not part of "
                                         "valid subset at this point."}}));

    // Line numbers and the line shown are those of the text as written, across joined lines.
    text = "HWUNITINFO _\nHWUNITID 1 _\nDESCRIPTION \"a.b\"\nHWUNITINFOCRC 1\nEND HWUNITINFO\n";
    LogCapture log2;
    ASSERT_EQ(Parse(text), kHWDParseOk);
    EXPECT_NE(log2.Text().find("\n\nWarning in input file at line 3\n"
                               "Description contains illegal characters.\n"
                               "DESCRIPTION \"a.b\"\n"
                               "            ^\n"),
              std::string::npos)
        << log2.Text();
    EXPECT_EQ(bucket.Texts(),
              Texts{"Warning in input file at line 3: Description contains illegal characters."});
}

TEST_F(HWDParseDriverTest, ASilentPassNeitherPrintsNorCounts) {
    std::string text = UnitBlock("HELPPROJECT \"old.hlp\"\n", "HWUNITID 1\nDESCRIPTION \"a;b\"\n");
    LogCapture log;
    parser.BeginPass(true);
    ASSERT_EQ(Parse(text), kHWDParseOk);
    EXPECT_EQ(parser.WarningCount(), 1);
    EXPECT_EQ(parser.InformationCount(), 1);
    parser.BeginPass(false);
    ASSERT_EQ(Parse(text), kHWDParseOk);
    EXPECT_TRUE(bucket.Messages().empty());
    EXPECT_EQ(parser.WarningCount(), 1);
    EXPECT_EQ(parser.InformationCount(), 1);
    EXPECT_EQ(log.Count("Description contains illegal characters."), 1);
    EXPECT_EQ(log.Count("Information on line 4: HelpProject is obsolete, keyword ignored"), 1);
}

TEST_F(HWDParseDriverTest, TheFileSummaryCountsSinceTheLastOne) {
    LogCapture log;
    parser.BeginPass(true);
    Parse(UnitBlock("HELPPROJECT \"x\"\n", "HWUNITID 1\nDESCRIPTION \"a,b\"\n"));
    Parse(UnitBlock("", "HWUNITID 2\nDESCRIPTION \"c,d\"\n"));
    bucket.Clear();
    parser.ReportFileResult("units.hwd", true);
    EXPECT_EQ(bucket.Messages(),
              (std::vector<std::pair<int32_t, std::string>>{{0, "2 parse warning(s) for \"units.hwd\""},
                                                            {0, "1 parse message(s) for \"units.hwd\""}}));
    bucket.Clear();
    parser.ReportFileResult("units.hwd", true);
    EXPECT_TRUE(bucket.Messages().empty());
    parser.ReportFileResult("bad.hwd", false);
    EXPECT_EQ(bucket.Texts(), Texts{"Unable to parse \"bad.hwd\""});

    // Without information output the information count is not reported.
    parser.SetShowInformation(false);
    Parse(UnitBlock("HELPPROJECT \"x\"\n"));
    EXPECT_TRUE(bucket.Messages().empty());
    parser.ReportFileResult("units.hwd", true);
    EXPECT_TRUE(bucket.Messages().empty());
    EXPECT_EQ(log.Count("HelpProject is obsolete"), 1);
}

TEST_F(HWDParseDriverTest, MessagesWithoutBucketGoToTheOutputWindow) {
    static int refreshes;
    refreshes = 0;
    SetHWDMessagesWindow([] { return BucketCapture::Bucket(); }, [] { ++refreshes; });
    parser.SetMessageBucket(nullptr);
    LogCapture log;
    Parse(UnitBlock("", "HWUNITID 1\nDESCRIPTION \"a.b\"\n"));
    SetHWDMessagesWindow(nullptr, nullptr);
    EXPECT_EQ(bucket.Texts(),
              Texts{"Warning in input file at line 3: Description contains illegal characters."});
    EXPECT_EQ(refreshes, 1);
}

} // namespace
