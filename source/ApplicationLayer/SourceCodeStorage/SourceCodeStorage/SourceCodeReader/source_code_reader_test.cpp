#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeReader/source_code_reader.h"

#include "platform/os/fuzz_test_util.h"
#include "platform/os/temp_dir_test_util.h"
#include "runtime/base/codepage.h"
#include "runtime/base/codepage_convert.h"
#include "runtime/system/files/file_utility.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/sc_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_code_parser.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/document_frame.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_test_util.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace TavSourceCodeStorage {
namespace {

using engine_testing::Count;

// A reader of one document file in a project folder, through the storage interface's file mode; or of
// whatever text a test hands it.
class FileDocumentReader final : public SourceCodeReader {
public:
    FileDocumentReader(CStorageInterface& storage, const std::string& folder, const char* name)
        : storage_(storage), folder_(folder.c_str()), name_(name) {}

    void ReadSourceCode() override { Read(saveDate); }
    void SetSourceCodeStatus(int32_t value) override { status = value; }
    void ReadFromStorage(uint64_t knownSaveDate, std::u16string& text, bool& unchanged) override {
        ++reads;
        if (given) {
            text = *given;
            unchanged = false;
            return;
        }
        StorageReadInfo request;
        request.folder = folder_;
        request.name = name_;
        request.knownSaveDate = knownSaveDate;
        storage_.Read(request);
        text = std::move(request.content);
        unchanged = request.unchanged;
    }
    void GetUnitIdentification(CString& name, CString& location) override {
        name = "Lib1 1.0-0";
        location = name_;
    }

    int32_t status = 0;
    uint64_t saveDate = 0;
    int reads = 0;
    const std::u16string* given = nullptr;

private:
    CStorageInterface& storage_;
    CString folder_;
    CString name_;
};

constexpr char kSaveDate[] = "2003-11-03-15:03:15.416";

// A library document with its frame and check sum, in the given code page.
std::string Document(uint32_t codePage = 0) {
    XMLTextWriter writer;
    writer.SetIndent(true);
    writer.EnableCheckSum();
    writer.StartDocument();
    writer.StartElementNS("Library", kSourceCodeNamespace);
    writer.AddAttribute("Name", "Lib1");
    writer.AddAttribute("BuildVersion", "6.1.0.0");
    writer.AddAttribute("SaveDate", kSaveDate);
    AddUnsignedAttribute(writer, "CodePage", codePage != 0 ? codePage : ActiveCodePage());
    writer.EndElement();
    return writer.GetText();
}

class SourceCodeReading : public ::testing::Test {
protected:
    void SetUp() override {
        engine_testing::InitEngineRuntime();
        storage.TemplateReadInProgress = true;
    }
    void Store(const char* name, const std::string& text) {
        CString error;
        ASSERT_TRUE(SUCCEEDED(FileUtility::writeTextFile(folder.path().c_str(), name, text, nullptr, error)))
            << error.GetString();
    }
    FileDocumentReader Reader(const char* name) { return FileDocumentReader(storage, folder.path(), name); }

    platform::os::testing::TempDir folder{"engine_reader"};
    backend_testing::TestStorageInterface storage;
};

TEST_F(SourceCodeReading, AFullReadParsesTheDocumentAndFreesTheText) {
    Store("Lib1.lbr", Document());
    FileDocumentReader reader = Reader("Lib1.lbr");
    reader.ReadAndParse();
    ASSERT_TRUE(reader.HasDocument());
    EXPECT_EQ(reader.GetRootElement().Name(), "Library");
    EXPECT_EQ(XMLUtility::GetAttributeValue(reader.GetRootElement(), "Name"), CString("Lib1"));
    EXPECT_TRUE(reader.GetText().empty());
    EXPECT_FALSE(reader.IsUnchanged());
    EXPECT_EQ(reader.status, 0) << "a read alone leaves the status to the content reader";

    reader.ReleaseDocument();
    EXPECT_FALSE(reader.HasDocument());

    reader.ReadText();
    EXPECT_EQ(Utf16ToAnsi(reader.GetText()), Document());
    EXPECT_FALSE(reader.HasDocument());
}

TEST_F(SourceCodeReading, ARefreshOfAnUnchangedDocumentReadsNothing) {
    Store("Lib1.lbr", Document());
    FileDocumentReader reader = Reader("Lib1.lbr");
    bool ok = false;
    reader.saveDate = CStringToDateAndTime(kSaveDate, ok);
    reader.ReadChangedAndParse();
    EXPECT_TRUE(reader.IsUnchanged());
    EXPECT_FALSE(reader.HasDocument());

    reader.saveDate = CStringToDateAndTime("2003-11-03-15:03:15.417", ok);
    reader.ReadChangedAndParse();
    EXPECT_FALSE(reader.IsUnchanged());
    EXPECT_TRUE(reader.HasDocument());
}

TEST_F(SourceCodeReading, NoStoredTextIsNoDocumentAndNoCheck) {
    const std::u16string none;
    FileDocumentReader reader = Reader("none");
    reader.given = &none;
    reader.ReadAndParse();
    EXPECT_FALSE(reader.HasDocument());
    EXPECT_EQ(reader.status, 0);
}

TEST_F(SourceCodeReading, ACheckSumFailureLeavesTheStatusBad) {
    struct Case {
        const char* what;
        std::string text;
        HRESULT code;
    };
    std::string changed = Document();
    changed.replace(changed.find("Lib1"), 4, "Lib2");
    std::string otherCodePage = Document(ActiveCodePage() == 1252 ? 1250 : 1252);
    otherCodePage.replace(otherCodePage.find("Lib1"), 4, "Lib2");
    std::string blankAdded = Document();
    blankAdded.insert(blankAdded.find("<Library") + 8, " ");
    std::string noCheckSum = Document();
    noCheckSum.erase(noCheckSum.find("  <CheckSum"),
                     noCheckSum.find("</Library>") - noCheckSum.find("  <CheckSum"));
    const Case kCases[] = {
        {"a changed name, written in another code page: the project is closed", otherCodePage,
         kSourceErrorCheckSumCodePage},
        {"a changed name", changed, 0},
        {"a blank added", blankAdded, 0},
        {"the check sum removed", noCheckSum, 0},
    };
    for (const Case& c : kCases) {
        Store("Lib1.lbr", c.text);
        FileDocumentReader reader = Reader("Lib1.lbr");
        testing::internal::CaptureStdout();
        try {
            reader.ReadAndParse();
            ADD_FAILURE() << c.what << ": the document was taken";
        } catch (const SourceError& error) {
            if (c.code != 0) {
                EXPECT_EQ(error.GetCode(), c.code) << c.what;
                EXPECT_NE(dynamic_cast<const CheckSumCodePageError*>(&error), nullptr) << c.what;
            } else {
                EXPECT_TRUE(error.GetCode() == kSourceErrorCheckSumCodePage ||
                            error.GetCode() == kSourceErrorCheckSumAccepted)
                    << c.what;
            }
            EXPECT_EQ(error.GetMessageId(), 23002u) << c.what;
        }
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(reader.status, kSourceCodeStatusBad) << c.what;
        EXPECT_FALSE(reader.HasDocument()) << c.what;
    }
}

TEST_F(SourceCodeReading, ATextWithoutBuildVersionNeedsNoCheckSum) {
    Store("Old.lbr",
          R"(<?xml version="1.0" encoding="UTF-16"?><Library xmlns="TavSourceCodeSchema3_0" Name="Old"/>)");
    FileDocumentReader reader = Reader("Old.lbr");
    reader.ReadAndParse();
    EXPECT_TRUE(reader.HasDocument());
}

TEST_F(SourceCodeReading, AFailedStorageReadIsRaisedUnderTheUnitsName) {
    FileDocumentReader reader = Reader("Missing.lbr");
    testing::internal::CaptureStdout();
    try {
        reader.ReadAndParse();
        FAIL() << "a missing document was read";
    } catch (const SourceStorageError&) {
        FAIL() << "the storage's own error passed unchanged";
    } catch (const SourceError& error) {
        EXPECT_LT(error.GetCode(), 0);
        EXPECT_EQ(error.GetMessageId(), 23001u);
        EXPECT_EQ(error.GetSourceBlock(), CString("Lib1 1.0-0 (Missing.lbr)"));
        EXPECT_NE(std::string(error.GetLocation()).find("TavSourceCodeStorage::SourceCodeReader::Read"),
                  std::string::npos);
    }
    EXPECT_EQ(Count(testing::internal::GetCapturedStdout(), "Source code error when accessing"), 1);
    EXPECT_EQ(reader.status, kSourceCodeStatusBad);
}

TEST_F(SourceCodeReading, ADocumentTheCentralStorageHoldsAsDamagedIsACorruptedProject) {
    backend_testing::FakeStorage platform;
    backend_testing::TestStorageInterface central;
    central.SetTransactionStorage(&platform);
    platform.answers["Read"] = kPlatformDocumentCorrupted;
    FileDocumentReader reader(central, "", "Lib1");
    testing::internal::CaptureStdout();
    try {
        reader.ReadAndParse();
        FAIL() << "a damaged document was read";
    } catch (const SourceError& error) {
        EXPECT_EQ(error.GetCode(), kSourceErrorProjectCorrupted);
        EXPECT_NE(dynamic_cast<const ProjectCorruptedError*>(&error), nullptr);
        EXPECT_EQ(error.GetMessageId(), 23001u);
    }
    EXPECT_EQ(Count(testing::internal::GetCapturedStdout(), "Source code error when accessing"), 1);
    EXPECT_EQ(reader.status, kSourceCodeStatusBad);
    central.SetTransactionStorage(nullptr);
}

TEST_F(SourceCodeReading, AParserRefusalAndAForeignDocumentLeaveTheStatusBad) {
    struct Case {
        const char* what;
        const char* text;
    };
    const Case kCases[] = {
        {"not well-formed", R"(<?xml version="1.0"?><Library xmlns="TavSourceCodeSchema3_0">)"},
        {"not of the schema", R"(<?xml version="1.0"?><Workspace xmlns="TavSourceCodeSchema3_0"/>)"},
        {"another namespace", R"(<?xml version="1.0"?><Library xmlns="Other"/>)"},
        {"no namespace", R"(<?xml version="1.0"?><Library/>)"},
    };
    for (const Case& c : kCases) {
        const std::u16string text = AnsiToUtf16(c.text);
        FileDocumentReader reader = Reader("given");
        reader.given = &text;
        testing::internal::CaptureStdout();
        try {
            reader.ReadAndParse();
            ADD_FAILURE() << c.what << ": the document was taken";
        } catch (const SourceError& error) {
            EXPECT_LT(error.GetCode(), 0) << c.what;
            EXPECT_EQ(error.GetMessageId(), 23080u) << c.what;
            EXPECT_NE(std::string(error.GetLocation()).find("TavSourceCodeStorage::SourceCodeReader::Parse"),
                      std::string::npos)
                << c.what;
        }
        EXPECT_EQ(Count(testing::internal::GetCapturedStdout(), "Source code error when accessing"), 1)
            << c.what;
        EXPECT_EQ(reader.status, kSourceCodeStatusBad) << c.what;
        EXPECT_FALSE(reader.HasDocument()) << c.what;
    }
}

// Whatever a stored text holds: a document in the source-code namespace, or an error and a bad status.
TEST_F(SourceCodeReading, FuzzTheStoredText) {
    std::string old = Document();
    const std::string build = " BuildVersion=\"6.1.0.0\"";
    old.erase(old.find(build), build.size()); // no build version: no check sum is asked for
    std::vector<std::string> seeds = {
        old,
        Document(),
        R"(<?xml version="1.0" encoding="UTF-16"?><Project xmlns="TavSourceCodeSchema3_0" Name="P">)"
        R"(<VersionInfo MajorVersion="1"/><AccessInfo Guid="" State="Open"/></Project>)",
        R"(<DataType xmlns="TavSourceCodeSchema3_0" CodePage="1252"><CheckSum Value="1"/></DataType>)",
    };
    std::vector<std::string> words = {"<",           ">",
                                      "/>",          "xmlns=\"TavSourceCodeSchema3_0\"",
                                      "<CheckSum",   "BuildVersion",
                                      "CodePage=\"", "&amp;",
                                      "<!--",        "-->",
                                      "<![CDATA[",   "]]>",
                                      "<!DOCTYPE",   "\"",
                                      "&#0;"};
    testing::internal::CaptureStdout();
    platform::os::testing::MutationFuzzer(seeds, words).Run([&](std::string_view input) {
        const std::u16string text = AnsiToUtf16(std::string(input));
        FileDocumentReader reader = Reader("fuzz");
        reader.given = &text;
        try {
            reader.ReadAndParse();
            if (reader.HasDocument()) {
                EXPECT_EQ(reader.GetRootElement().NamespaceUri(), kSourceCodeNamespace);
                EXPECT_NE(reader.status, kSourceCodeStatusBad);
            }
        } catch (const SourceError&) {
            EXPECT_EQ(reader.status, kSourceCodeStatusBad);
            EXPECT_FALSE(reader.HasDocument());
        }
    });
    testing::internal::GetCapturedStdout();
}

} // namespace
} // namespace TavSourceCodeStorage
