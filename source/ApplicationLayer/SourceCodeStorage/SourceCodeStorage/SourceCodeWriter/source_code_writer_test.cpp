#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeWriter/source_code_writer.h"

#include "platform/os/temp_dir_test_util.h"
#include "runtime/system/files/file_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeReader/source_code_reader.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_test_util.h"

#include <gtest/gtest.h>

#include <string>

namespace TavSourceCodeStorage {
namespace {

using engine_testing::Count;

// A writer of one document file in a project folder, through the storage interface's file mode.
class FileDocumentWriter final : public SourceCodeWriter {
public:
    FileDocumentWriter(CStorageInterface& storage, const std::string& folder, const char* name)
        : storage_(storage), folder_(folder.c_str()), name_(name) {}

    void WriteToStorage(CString& text, uint64_t expectedSaveDate) override {
        expected = expectedSaveDate;
        StorageWriteInfo request;
        request.folder = folder_;
        request.name = name_;
        request.saveDateAsRead = expectedSaveDate;
        request.content = &text;
        storage_.Write(request);
    }
    void GetUnitIdentification(CString& name, CString& location) override {
        name = "Lib1 1.0-0";
        location = name_;
    }
    int32_t GetSourceCodeStatus() override { return status; }
    void SetSourceCodeStatus(int32_t value) override { status = value; }

    int32_t status = 0;
    uint64_t expected = 1;

private:
    CStorageInterface& storage_;
    CString folder_;
    CString name_;
};

class SourceCodeWriting : public ::testing::Test {
protected:
    void SetUp() override {
        engine_testing::InitEngineRuntime();
        storage.ExportInProgress = true;
    }
    std::string Stored(const char* name) {
        std::string text;
        FileUtility::readTextFile(folder.path().c_str(), name, text, 0x7FFFFFFF, false);
        return text;
    }
    static void Fill(XMLTextWriter& writer) {
        writer.StartDocument();
        writer.StartElementNS("Library", "TavSourceCodeSchema3_0");
        writer.AddAttribute("Name", "Lib1");
        writer.EndElement();
    }

    platform::os::testing::TempDir folder{"engine_writer"};
    backend_testing::TestStorageInterface storage;
};

TEST_F(SourceCodeWriting, StoresTheTextWithTheExpectedSaveDateAndMakesTheStatusGood) {
    FileDocumentWriter writer(storage, folder.path(), "Lib1.lbr");
    Fill(writer.GetTextWriter());
    const std::string text = writer.GetTextWriter().GetText();
    writer.Write(0x0123456789ull);
    EXPECT_EQ(Stored("Lib1.lbr"), text);
    EXPECT_EQ(writer.expected, 0x0123456789ull);
    EXPECT_EQ(writer.status, kSourceCodeStatusGood);
    // The own text writer writes a check sum when the root closes.
    EXPECT_NE(text.find("\r\n  <CheckSum Value=\""), std::string::npos) << text;

    writer.Reset();
    EXPECT_TRUE(writer.GetTextWriter().IsEmpty());
}

TEST_F(SourceCodeWriting, ABadDocumentStaysAsStoredUnlessTheWriterIsForced) {
    FileDocumentWriter writer(storage, folder.path(), "Lib1.lbr");
    writer.status = kSourceCodeStatusBad;
    Fill(writer.GetTextWriter());
    testing::internal::CaptureStdout();
    writer.Write(0);
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(Count(log, "Skipped writing unit Lib1 1.0-0 (Lib1.lbr) due to bad source code status."), 1)
        << log;
    EXPECT_TRUE(Stored("Lib1.lbr").empty());
    EXPECT_EQ(writer.status, kSourceCodeStatusBad);

    writer.SetForce(true);
    writer.Write(0);
    EXPECT_FALSE(Stored("Lib1.lbr").empty());
    EXPECT_EQ(writer.status, kSourceCodeStatusGood);
}

TEST_F(SourceCodeWriting, NothingToStoreAndARefusedWriteAreReportedErrors) {
    FileDocumentWriter empty(storage, folder.path(), "Lib1.lbr");
    testing::internal::CaptureStdout();
    try {
        empty.Write(0);
        FAIL() << "an empty document was stored";
    } catch (const SourceError& error) {
        EXPECT_EQ(error.GetCode(), kSourceErrorEmptyDocument);
        EXPECT_EQ(error.GetMessageId(), 23000u);
        EXPECT_EQ(error.GetSourceBlock(), CString("Lib1 1.0-0 (Lib1.lbr)"));
        EXPECT_STREQ(error.what(), "The document of Lib1 1.0-0 (Lib1.lbr) has no text to store.");
        EXPECT_NE(std::string(error.GetLocation()).find("TavSourceCodeStorage::SourceCodeWriter::Write"),
                  std::string::npos);
    }
    EXPECT_EQ(Count(testing::internal::GetCapturedStdout(), "Source code error when accessing"), 1);
    EXPECT_NE(empty.status, kSourceCodeStatusGood);

    // A folder that cannot hold the file: the storage's failure comes back under the unit's name.
    FileDocumentWriter refused(storage, folder.path() + "/Lib1.lbr/inside", "Lib1.lbr");
    Fill(refused.GetTextWriter());
    FileDocumentWriter blocker(storage, folder.path(), "Lib1.lbr");
    Fill(blocker.GetTextWriter());
    blocker.Write(0);
    testing::internal::CaptureStdout();
    try {
        refused.Write(0);
        FAIL() << "the write went through";
    } catch (const SourceStorageError&) {
        FAIL() << "the storage's own error passed unchanged";
    } catch (const SourceError& error) {
        EXPECT_LT(error.GetCode(), 0);
        EXPECT_EQ(error.GetMessageId(), 23000u);
        EXPECT_EQ(error.GetSourceBlock(), CString("Lib1 1.0-0 (Lib1.lbr)"));
    }
    EXPECT_EQ(Count(testing::internal::GetCapturedStdout(), "Source code error when accessing"), 1);
    EXPECT_NE(refused.status, kSourceCodeStatusGood);
}

// Writing into the text writer of an enclosing document: no check sum of its own.
class EnclosedWriter final : public SourceCodeWriter {
public:
    explicit EnclosedWriter(XMLTextWriter& outside) : SourceCodeWriter(outside) {}
    void WriteToStorage(CString&, uint64_t) override {}
    void GetUnitIdentification(CString& name, CString& location) override { name = location = "x"; }
    int32_t GetSourceCodeStatus() override { return 0; }
    void SetSourceCodeStatus(int32_t) override {}
};

TEST_F(SourceCodeWriting, AWriterIntoAnEnclosingDocumentAddsNoCheckSum) {
    XMLTextWriter outside;
    outside.SetIndent(true);
    EnclosedWriter writer(outside);
    EXPECT_EQ(&writer.GetTextWriter(), &outside);
    writer.GetTextWriter().StartElement("Library");
    writer.GetTextWriter().EndElement();
    EXPECT_EQ(outside.GetText(), "<Library/>\r\n");
}

} // namespace
} // namespace TavSourceCodeStorage
