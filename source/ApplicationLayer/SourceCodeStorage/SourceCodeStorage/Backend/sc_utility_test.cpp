#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/sc_utility.h"

#include "platform/os/temp_dir_test_util.h"
#include "runtime/base/string_convert.h"
#include "runtime/system/xml/xml_schema_handler.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/backend_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/file_store_kinds.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/log_debug_info.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_code_parser.h"

#include <gtest/gtest.h>

#include <cstring>

namespace backend_testing {
namespace {

using platform::os::testing::ScopedEnv;

class StorageUtilities : public ::testing::Test {
protected:
    void SetUp() override { InitRuntime(); }
};

TEST_F(StorageUtilities, SaveDateTextsAndValues) {
    bool ok = false;
    EXPECT_EQ(CStringToDateAndTime("", ok), 0u);
    EXPECT_TRUE(ok);
    uint64_t value = CStringToDateAndTime("1980-01-01-00:00:01.500", ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(value, (static_cast<uint64_t>(1500) << 32) | 1);
    EXPECT_EQ(DateAndTimeToCString(value, ok), CString("1980-01-01-00:00:01.500"));
    EXPECT_TRUE(ok);
    CStringToDateAndTime("2003-13-40", ok);
    EXPECT_FALSE(ok);
}

TEST_F(StorageUtilities, FileStoreNamesAndNumbers) {
    EXPECT_EQ(MakeFileStoreFileName("Ctrl1", "crv", ColdRetainStructure), CString("Ctrl1.crv"));
    EXPECT_EQ(MakeFileStoreFileName("Ctrl1", ".crv", ColdRetainStructure), CString("Ctrl1.crv"));
    EXPECT_EQ(MakeFileStoreFileName("Ctrl1", "", 3), CString("Ctrl1.crs"));
    EXPECT_EQ(MakeFileStoreFileName("Ctrl1", "", 28), CString("Ctrl1.xml2"));
    EXPECT_EQ(MakeFileStoreFileName("Ctrl1", "", 40), CString("Ctrl1"));
    EXPECT_EQ(ToFileStoreKind(12), Firmware);
    testing::internal::CaptureStdout();
    EXPECT_EQ(ToFileStoreKind(40), NoFileStoreKind);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Trying to use an unknown file type in FSD"),
              std::string::npos);
    EXPECT_EQ(ToListingKind(4), 4);
    EXPECT_EQ(ToListingKind(5), 0);
    EXPECT_EQ(ToListingKind(-1), 0);
    EXPECT_EQ(ToStateValue(3), 1u);
    EXPECT_EQ(ToStateValue(2), 2u);
    EXPECT_EQ(ToStateValue(4), 0u);
}

TEST_F(StorageUtilities, UnitFoldersOnDisk) {
    ScopedEnv projects("ProjectFolder", "/projects");
    FileUtility::SetProjectDirectoryQuery([] { return CString("P1"); });
    struct Case {
        bool app, ctrl, lib, hwlib;
        const char* folder;
    };
    const Case kCases[] = {
        {true, false, false, false, "A_App1"},
        {false, true, false, false, "C_App1"},
        {false, false, true, false, "L_App1"},
        {false, false, false, true, "H_App1"},
    };
    for (const Case& c : kCases) {
        UnitFolderFacts unit;
        unit.unit.isApplication = c.app;
        unit.unit.isController = c.ctrl;
        unit.unit.isLibrary = c.lib;
        unit.unit.isHWLibrary = c.hwlib;
        unit.unit.name = "App1";
        unit.directory = "P1";
        CString expected = FileUtility::mergePaths(
            FileUtility::mergePaths(FileUtility::mergePaths(FileUtility::getProjectDirectory(), "P1"),
                                    c.folder),
            "CompilerOutput");
        EXPECT_EQ(GetCompilerOutputFolder(unit, false), expected) << c.folder;
    }
    EXPECT_EQ(
        GetAcofFolder(),
        FileUtility::mergePaths(FileUtility::mergePaths(FileUtility::getProjectDirectory(), "P1"), "acof"));
    FileUtility::SetProjectDirectoryQuery(nullptr);
}

TEST_F(StorageUtilities, TheWorkplaceFolderIsNamedForTheNode) {
    SetLocalNodeIdentifierQuery([] { return CString("10.0.0.5"); });
    EXPECT_EQ(GetWorkplaceFolderName(), CString("Tav10_0_0_5"));
    SetLocalNodeIdentifierQuery([] { return CString("10.0.0.5:2"); });
    EXPECT_EQ(GetWorkplaceFolderName(), CString("Tav10_0_0_5_2"));
    SetLocalNodeIdentifierQuery(nullptr);
    EXPECT_EQ(GetWorkplaceFolderName(), CString("Tav"));
}

// Providers that answer once their buffer is large enough, and remember what they were asked.
std::string gAskedName, gAskedPrefix;
uint32_t gNeeded = 0;
int gQueries = 0;
std::string gProviderAnswer;

bool Provider(const char* name, const char* prefix, int32_t, int32_t, uint32_t size, char* buffer) {
    ++gQueries;
    gAskedName = name;
    gAskedPrefix = prefix;
    if (size < gNeeded)
        return false;
    std::memcpy(buffer, gProviderAnswer.c_str(), gProviderAnswer.size() + 1);
    return true;
}

TEST_F(StorageUtilities, ReferenceListsAreDecodedAndSorted) {
    SetReferenceProviders(Provider, Provider);
    gNeeded = 300000; // the third buffer (400000) is the first large enough
    gQueries = 0;
    gProviderAnswer = "Ctrl1\xA4X.Y.Z\xA3"
                      "Ctrl0\xA4Top\xA3"
                      "ignored";
    pString name = NewStringFromCString("Sig1");
    std::list<CString> out;
    ASSERT_TRUE(ResolveEncodedReferenceList(name, "App1", 1, 2, out, true));
    EXPECT_EQ(gAskedPrefix, "App1.");
    EXPECT_EQ(gAskedName, "Sig1");
    EXPECT_EQ(gQueries, 6);
    std::vector<CString> lines(out.begin(), out.end());
    // Hardware entries: owner, label, path without its last item; access variables: entry, label.
    std::vector<CString> expected = {
        "Ctrl0", "Ctrl0.Hardware.",    "Ctrl0\xA4Top",   "Ctrl0\xA4Top.Access variables",
        "Ctrl1", "Ctrl1.Hardware.X.Y", "Ctrl1\xA4X.Y.Z", "Ctrl1\xA4X.Y.Z.Access variables"};
    EXPECT_EQ(lines, expected);

    // A provider that never has room gives up after seven queries.
    gNeeded = 0xFFFFFFFF;
    gQueries = 0;
    out.clear();
    EXPECT_FALSE(ResolveEncodedReferenceList(name, "", 1, 2, out, false));
    EXPECT_EQ(gQueries, 7);
    DeleteString(&name);
    SetReferenceProviders(nullptr, nullptr);
}

TEST_F(StorageUtilities, TimingTracesAndStorageMessages) {
    testing::internal::CaptureStdout();
    { LogDebugInfo never; }
    {
        LogDebugInfo timer;
        timer.Start("CStorageInterface::Read:", "'T1'");
    }
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(log.find("CStorageInterface::Read:"), 1u) << log; // after an empty line
    EXPECT_EQ(log.find("CStorageInterface::Read:", 2), std::string::npos);

    ReportStorageMessage(23001, "App1");
    ReportStorageMessage(23001, "");
    ASSERT_EQ(OutputPane().size(), 2u);
    EXPECT_EQ(OutputPane()[0], "Reading source code failed App1");
    EXPECT_EQ(OutputPane()[1], "Reading source code failed");
}

TEST_F(StorageUtilities, TheParserQueriesSourceCodeDocuments) {
    static const char kSchema[] =
        "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"TavSourceCodeSchema3_0\" "
        "xmlns=\"TavSourceCodeSchema3_0\" elementFormDefault=\"qualified\">"
        "<xs:element name=\"Project\"><xs:complexType><xs:sequence><xs:element name=\"Libraries\" "
        "type=\"xs:string\"/></xs:sequence></xs:complexType></xs:element></xs:schema>";
    RegisterResourceData("XML_SCHEMA", 701, kSchema, sizeof kSchema - 1);
    RegisterSourceCodeSchema();
    CSourceCodeParser parser;
    ASSERT_EQ(parser.GetErrorCode(), S_OK) << parser.GetErrorText().GetString();
    XMLNode root = parser.LoadXML(
        std::string_view("<?xml version=\"1.0\"?><Project "
                         "xmlns=\"TavSourceCodeSchema3_0\"><Libraries>L1</Libraries></Project>"));
    ASSERT_TRUE(root);
    EXPECT_TRUE(root.SelectSingleNode("./tav:Libraries"));
}

} // namespace
} // namespace backend_testing
