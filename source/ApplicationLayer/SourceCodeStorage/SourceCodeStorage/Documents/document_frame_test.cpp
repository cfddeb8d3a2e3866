#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/document_frame.h"

#include "runtime/base/crc_ccitt.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/sc_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_code_parser.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/fou_properties.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace TavSourceCodeStorage {
namespace {

using engine_testing::Count;

std::string ReadTestFile(const std::string& name) {
    return engine_testing::ReadWholeFile(std::string(TAVRIN_TESTDATA_DIR) + "/" + name);
}

// Compares with the golden file byte for byte; TAVRIN_UPDATE_GOLDEN=1 writes it anew instead.
void ExpectGolden(const std::string& text, const std::string& name) {
    if (const char* update = std::getenv("TAVRIN_UPDATE_GOLDEN"); update != nullptr && *update == '1') {
        std::ofstream(std::string(TAVRIN_TESTDATA_DIR) + "/" + name, std::ios::binary) << text;
        return;
    }
    EXPECT_EQ(text, ReadTestFile(name)) << name;
}

uint16_t Crc(std::string_view text) {
    CRC_CCITT crc;
    crc.Reset();
    crc.AddUChar(reinterpret_cast<const unsigned char*>(text.data()), static_cast<uint32_t>(text.size()));
    return static_cast<uint16_t>(crc.GetCRC());
}

GUID LibraryGuid() {
    GUID guid{};
    GuidFromString("5d0f3a2b-1c4e-4f60-9a7b-8c9d0e1f2a3b", &guid);
    return guid;
}

// A library document with nothing but its frame, as a container writer lays it out.
std::string FrameDocument() {
    XMLTextWriter writer;
    writer.SetIndent(true);
    writer.EnableCheckSum();
    writer.StartDocument();
    writer.StartElementNS("Library", kSourceCodeNamespace);
    writer.AddAttribute("Name", "Pumps & \"Valves\" <A'B>");
    writer.AddAttribute("SyntaxVersion", "8");
    writer.AddAttribute("ProductVersion", "6.1.1000.69");
    writer.AddAttribute("BuildVersion", "6.1.0.0");
    bool ok = false;
    AddSaveDateAttribute(writer, "SaveDate", CStringToDateAndTime("2003-11-03-15:03:15.416", ok));
    AddUnsignedAttribute(writer, "CodePage", 1252);
    WriteVersionInfo(writer, CVersion(1, 2, 3));
    const CString key("K1");
    WriteAccessInfo(writer, LibraryGuid(), &key, kUnitStateReleased);
    writer.EndElement();
    return writer.GetText();
}

class DocumentFrame : public ::testing::Test {
protected:
    void SetUp() override { engine_testing::InitEngineRuntime(); }
};

TEST_F(DocumentFrame, AContainerFrameIsWrittenByteForByte) {
    const std::string text = FrameDocument();
    ExpectGolden(text, "frame_library.xml");

    // The check sum covers the text from the declaration through "<CheckSum", nothing after it.
    const size_t at = text.rfind("<CheckSum");
    ASSERT_NE(at, std::string::npos);
    char expected[32];
    std::snprintf(expected, sizeof expected, "<CheckSum Value=\"%u\"/>",
                  static_cast<unsigned>(Crc(text.substr(0, at + 9))));
    EXPECT_EQ(text.compare(at, std::strlen(expected), expected), 0) << text.substr(at);
    EXPECT_EQ(text.substr(text.size() - 12), "</Library>\r\n");
}

TEST_F(DocumentFrame, TheFrameReadsBackThroughTheSchema) {
    CSourceCodeParser parser;
    XMLNode root = parser.LoadXML(std::string_view(FrameDocument()));
    ASSERT_TRUE(root) << parser.GetErrorText();

    FOURootProperties properties;
    EXPECT_TRUE(ReadRootProperties(root, properties));
    EXPECT_EQ(properties.Name, CString("Pumps & \"Valves\" <A'B>"));
    EXPECT_EQ(properties.SyntaxVersion, CString("8"));
    EXPECT_EQ(properties.ProductVersion, CString("6.1.1000.69"));
    EXPECT_EQ(properties.BuildVersion, CString("6.1.0.0"));
    bool ok = false;
    EXPECT_EQ(properties.SaveDate, CStringToDateAndTime("2003-11-03-15:03:15.416", ok));
    EXPECT_EQ(properties.CodePage, 1252u);

    CVersion version;
    EXPECT_TRUE(ReadVersionInfo(root, version));
    EXPECT_EQ(version, CVersion(1, 2, 3));
    GUID guid{};
    CString key;
    int32_t state = -1;
    EXPECT_TRUE(ReadAccessInfo(root, guid, &key, state));
    EXPECT_EQ(guid, LibraryGuid());
    EXPECT_EQ(key, CString("K1"));
    EXPECT_EQ(state, kUnitStateReleased);
}

TEST_F(DocumentFrame, MissingOrUnreadableFrameValuesLeaveDefaultsAndSaySo) {
    struct Case {
        const char* what;
        const char* document;
        bool rootComplete, versionComplete, accessComplete;
        CVersion version;
        int32_t state;
    };
    const Case kCases[] = {
        {"a hardware library without syntax version, empty save date",
         R"(<HardwareLibrary xmlns="TavSourceCodeSchema3_0" Name="H" SaveDate="" CodePage="1252">)"
         R"(<VersionInfo MajorVersion="2" MinorVersion="0" Revision="1"/>)"
         R"(<AccessInfo Guid="5D0F3A2B-1C4E-4F60-9A7B-8C9D0E1F2A3B" State="Closed"/></HardwareLibrary>)",
         true, true, true, CVersion(2, 0, 1), kUnitStateClosed},
        {"unreadable numbers and state",
         R"(<Library xmlns="TavSourceCodeSchema3_0" SaveDate="yesterday" CodePage="ANSI">)"
         R"(<VersionInfo MajorVersion="x" MinorVersion="3"/>)"
         R"(<AccessInfo Guid="nothing" State="Locked"/></Library>)",
         false, false, false, CVersion(1, 3, 0), -1},
        {"no VersionInfo and no AccessInfo", R"(<Project xmlns="TavSourceCodeSchema3_0" Name="P"/>)", true,
         false, false, CVersion(), -1},
    };
    for (const Case& c : kCases) {
        CSourceCodeParser parser;
        XMLNode root = parser.LoadXML(std::string_view(c.document));
        ASSERT_TRUE(root) << c.what << ": " << parser.GetErrorText();
        FOURootProperties properties;
        EXPECT_EQ(ReadRootProperties(root, properties), c.rootComplete) << c.what;
        CVersion version;
        EXPECT_EQ(ReadVersionInfo(root, version), c.versionComplete) << c.what;
        EXPECT_EQ(version, c.version) << c.what;
        GUID guid{};
        int32_t state = -1;
        EXPECT_EQ(ReadAccessInfo(root, guid, nullptr, state), c.accessComplete) << c.what;
        EXPECT_EQ(state, c.state) << c.what;
    }
}

TEST_F(DocumentFrame, TheSchemaRefusesWhatIsNoStoredDocument) {
    const char* kRefused[] = {
        R"(<Workspace xmlns="TavSourceCodeSchema3_0"/>)",
        R"(<Library xmlns="TavSourceCodeSchema3_0"><CheckSum/></Library>)",
        R"(<Library xmlns="TavSourceCodeSchema3_0"><CheckSum Value="1" Extra="2"/></Library>)",
    };
    for (const char* document : kRefused) {
        CSourceCodeParser parser;
        EXPECT_FALSE(parser.LoadXML(std::string_view(document))) << document;
        EXPECT_LT(parser.GetErrorCode(), 0) << document;
    }
}

TEST_F(DocumentFrame, StateTextsAndTheWarning) {
    EXPECT_STREQ(UnitStateText(kUnitStateOpen), "Open");
    EXPECT_STREQ(UnitStateText(kUnitStateClosed), "Closed");
    EXPECT_STREQ(UnitStateText(kUnitStateReleased), "Released");
    EXPECT_STREQ(UnitStateText(7), "Open");
    EXPECT_STREQ(UnitStateText(-1), "Open");
    int32_t state = 5;
    EXPECT_FALSE(UnitStateFromText("open", state));
    EXPECT_EQ(state, 5);

    testing::internal::CaptureStdout();
    LogIncompleteAttributes("TavSourceCodeStorage::LibraryXMLDataProvider::GetVersionInfo");
    EXPECT_EQ(Count(testing::internal::GetCapturedStdout(),
                    "Some XML attributes where not correctly retrieved in method "
                    "TavSourceCodeStorage::LibraryXMLDataProvider::GetVersionInfo."),
              1);
}

} // namespace
} // namespace TavSourceCodeStorage
