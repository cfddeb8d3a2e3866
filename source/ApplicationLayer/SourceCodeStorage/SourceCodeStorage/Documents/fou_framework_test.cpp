// The container framework against documents in a project folder of the test's own: a library and a
// project container that read and write nothing but their frame.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/fou_reader.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/fou_writer.h"

#include "platform/os/file_system.h"
#include "platform/os/temp_dir_test_util.h"
#include "runtime/system/files/file_utility.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/sc_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeReader/build_versions.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/document_frame.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/fou_properties.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace TavSourceCodeStorage {
namespace {

using engine_testing::Count;
using engine_testing::ReadWholeFile;

// A container reader that takes the frame and nothing else.
class FrameReader : public FOUReader {
public:
    FrameReader(FileOrganizationUnit* unit, const char* root) : FOUReader(unit), root_(root), unit_(unit) {}

    void ReleaseDataProvider() override { provider_ = XMLNode(); }
    const char* GetRootNodeName() override { return root_; }
    CString GetUnitName() override { return unit_->GetName(); }

    void SkipBuildVersionCheck() { m_checkBuildVersion = false; }
    void SetUnknownSyntaxVersion() { m_syntaxVersion = kSyntaxVersionUnknown; }

    FOURootProperties properties;
    CVersion version;
    int walks = 0;

protected:
    void CreateXMLDataProvider(const XMLNode& root, bool) override { provider_ = root; }
    void Direct() override {
        ++walks;
        ReadRootProperties(provider_, properties);
        ReadVersionInfo(provider_, version);
    }

private:
    const char* root_;
    FileOrganizationUnit* unit_;
    XMLNode provider_;
};

// A refresher reads only what changed since the unit was read.
class FrameRefresher final : public FrameReader {
public:
    using FrameReader::FrameReader;
    void ReadDocument() override {
        if (m_reader.GetUnit()->GetSourceCodeStatus() == kSourceCodeStatusGood)
            m_reader.ReadChangedAndParse();
        else
            m_reader.ReadAndParse();
    }
};

// A container writer that writes the frame of its unit.
class FrameWriter final : public FOUWriter {
public:
    FrameWriter(FileOrganizationUnit* unit, const char* root, bool own)
        : FOUWriter(unit, own), root_(root), unit_(unit) {}
    FrameWriter(FileOrganizationUnit* unit, const char* root, bool own, XMLTextWriter& outside)
        : FOUWriter(unit, own, outside), root_(root), unit_(unit) {}

    const char* GetRootNodeName() override { return root_; }
    void WriteContent() override {
        XMLTextWriter& text = GetTextWriter();
        text.AddAttribute("Name", unit_->GetName().str());
        text.AddAttribute("SyntaxVersion", "8");
        text.AddAttribute("ProductVersion", "6.1.1000.69");
        text.AddAttribute("BuildVersion", unit_->GetBuildVersionText().str());
        AddSaveDateAttribute(text, "SaveDate", unit_->GetSaveDate());
        AddUnsignedAttribute(text, "CodePage", 1252);
        WriteVersionInfo(text, unit_->GetVersion());
        const CString key("K1");
        WriteAccessInfo(text, unit_->GetIdentityGUID(), &key, kUnitStateReleased);
    }

private:
    const char* root_;
    FileOrganizationUnit* unit_;
};

template <class Unit> struct Owned {
    explicit Owned(Unit* unit) : unit(unit) {}
    ~Owned() { delete unit; }
    Unit* operator->() const { return unit; }
    Unit* unit;
};

class ContainerFramework : public ::testing::Test {
protected:
    void SetUp() override {
        engine_testing::InitEngineRuntime();
        CStorageInterface& storage = CStorageInterface::Instance();
        storage.ExportInProgress = true;
        storage.TemplateReadInProgress = true;
        library->SetDirectory(folder.path().c_str());
        library->SetVersion(CVersion(1, 2, 3));
        GUID guid{};
        GuidFromString("5d0f3a2b-1c4e-4f60-9a7b-8c9d0e1f2a3b", &guid);
        library->SetIdentityGUID(guid);
        library->SetBuildVersionText("6.1.0.0");
        bool ok = false;
        library->SetSaveDate(CStringToDateAndTime("2003-11-03-15:03:15.416", ok));
    }
    void TearDown() override {
        CStorageInterface& storage = CStorageInterface::Instance();
        storage.ExportInProgress = false;
        storage.TemplateReadInProgress = false;
    }
    std::string StoredPath() {
        return platform::os::NativePath(
            FileUtility::mergePaths(library->GetSourceCodePath(), library->GetFileNameWithExtension()).str());
    }
    void Store(const std::string& text) {
        CString error;
        ASSERT_TRUE(SUCCEEDED(FileUtility::writeTextFile(
            library->GetSourceCodePath(), library->GetFileNameWithExtension(), text, nullptr, error)))
            << error.GetString();
    }
    void WriteLibrary() {
        FrameWriter writer(library.unit, "Library", true);
        writer.WriteDocument();
        writer.Write();
        writer.Reset();
    }

    platform::os::testing::TempDir folder{"engine_containers"};
    Owned<LibraryUnit> library{new LibraryUnit("Pumps & \"Valves\" <A'B>", "")};
};

TEST_F(ContainerFramework, AContainerIsWrittenWithItsFrameAndReadBack) {
    WriteLibrary();
    EXPECT_EQ(library->GetSourceCodeStatus(), kSourceCodeStatusGood);
    const std::string stored = ReadWholeFile(StoredPath());
    EXPECT_EQ(stored, ReadWholeFile(std::string(TAVRIN_TESTDATA_DIR) + "/frame_library.xml")) << stored;

    library->SetSourceCodeStatus(0);
    FrameReader reader(library.unit, "Library");
    reader.OpenDocument();
    ASSERT_TRUE(reader.HasDocument());
    reader.ReadContent();
    EXPECT_EQ(reader.walks, 1);
    EXPECT_EQ(reader.properties.Name, library->GetName());
    EXPECT_EQ(reader.properties.SaveDate, library->GetSaveDate());
    EXPECT_EQ(reader.version, CVersion(1, 2, 3));
    EXPECT_EQ(library->GetSourceCodeStatus(), kSourceCodeStatusGood);
    reader.CloseDocument();
    EXPECT_FALSE(reader.HasDocument());
}

TEST_F(ContainerFramework, ADocumentOfAnotherKindIsRefusedUnderTheUnitsName) {
    WriteLibrary();
    FrameReader reader(library.unit, "Application");
    testing::internal::CaptureStdout();
    try {
        reader.OpenDocument();
        FAIL() << "a library was taken for an application";
    } catch (const SourceError& error) {
        EXPECT_EQ(error.GetCode(), E_FAIL);
        EXPECT_EQ(error.GetMessageId(), 23001u);
        EXPECT_EQ(error.GetSourceBlock(), library->GetName());
        EXPECT_EQ(std::string(error.what()), "The stored document of " + library->GetName().str() +
                                                 " is not a document of its kind: its root element should be "
                                                 "Application, but it is Library.");
    }
    EXPECT_EQ(Count(testing::internal::GetCapturedStdout(), "Source code error when accessing"), 1);
    EXPECT_EQ(library->GetSourceCodeStatus(), kSourceCodeStatusBad);
}

TEST_F(ContainerFramework, AnOlderBuildNeedsAnUpgradeUnlessTheCheckIsOff) {
    Owned<Project> project(new Project("Plant", ""));
    project->SetDirectory(folder.path().c_str());
    struct Case {
        const char* build;
        bool upgrade;
    };
    const Case kCases[] = {
        {"6.0.0.0", true}, {"5.1.22.2", true}, {"6.1.0.0", false}, {"6.2.0.0", false}, {"", false}};
    for (const Case& c : kCases) {
        project->SetBuildVersionText(c.build);
        FrameWriter writer(project.unit, "Project", true);
        writer.WriteDocument();
        writer.Write();

        FrameReader reader(project.unit, "Project");
        testing::internal::CaptureStdout();
        try {
            reader.OpenDocument();
            EXPECT_FALSE(c.upgrade) << c.build;
        } catch (const SourceCodeVersionError& error) {
            EXPECT_TRUE(c.upgrade) << c.build;
            EXPECT_EQ(error.GetCode(), kSourceErrorVersion);
            EXPECT_STREQ(error.what(),
                         "The project was stored by an older version of the program and must be upgraded.");
            EXPECT_EQ(error.GetUpgradeHint(), CString(error.what()) + " (" + c.build + ")");
            EXPECT_EQ(error.GetBuildVersion(), CString(c.build));
            EXPECT_EQ(error.GetSourceBlock(), CString("Plant (") + project->GetFileNameWithExtension() + ")");
        }
        EXPECT_EQ(Count(testing::internal::GetCapturedStdout(), "Source code error"), 0) << "not reported";

        FrameReader unchecked(project.unit, "Project");
        unchecked.SkipBuildVersionCheck();
        EXPECT_NO_THROW(unchecked.OpenDocument()) << c.build;
    }
}

TEST_F(ContainerFramework, AnUpgradeReaderTakesTheSyntaxVersionOfTheDocumentsBuild) {
    struct Case {
        const char* build;
        uint32_t syntax;
    };
    const Case kCases[] = {{"5.1.22.2", 5}, {"5.1.1003.1", 6}, {"6.0.0.0", 7}, {"", 1}, {"6.1.0.0", 8}};
    for (const Case& c : kCases) {
        library->SetBuildVersionText(c.build);
        WriteLibrary();
        FrameReader reader(library.unit, "Library");
        reader.SkipBuildVersionCheck();
        reader.SetUnknownSyntaxVersion();
        EXPECT_FALSE(reader.IsSyntaxVersionCurrent());
        reader.OpenDocument();
        reader.DeriveSyntaxVersion();
        EXPECT_EQ(reader.GetSyntaxVersion(), c.syntax) << c.build;
        EXPECT_TRUE(reader.IsSyntaxVersionCurrent());
        reader.DeriveSyntaxVersion(); // known now: stays
        EXPECT_EQ(reader.GetSyntaxVersion(), c.syntax) << c.build;
    }
}

TEST_F(ContainerFramework, ARefresherReadsOnlyAChangedDocumentOfAUnitThatWasRead) {
    WriteLibrary();
    {
        FrameRefresher refresher(library.unit, "Library");
        refresher.OpenDocument();
        EXPECT_TRUE(refresher.IsUnchanged());
        EXPECT_FALSE(refresher.HasDocument());
    }
    library->SetSourceCodeStatus(kSourceCodeStatusBad);
    {
        FrameRefresher refresher(library.unit, "Library");
        refresher.OpenDocument();
        EXPECT_TRUE(refresher.HasDocument()) << "a bad unit is read in full";
    }
}

TEST_F(ContainerFramework, AContainerInsideAnEnclosingDocumentHasNoFrameOfItsOwn) {
    XMLTextWriter outside;
    outside.SetIndent(true);
    outside.StartElement("Project");
    FrameWriter writer(library.unit, "Library", false, outside);
    writer.WriteDocument();
    outside.EndElement();
    const std::string text = outside.GetText();
    EXPECT_EQ(text.find("<?xml"), std::string::npos);
    EXPECT_EQ(text.find("xmlns"), std::string::npos);
    EXPECT_EQ(text.find("CheckSum"), std::string::npos);
    EXPECT_EQ(text.find("\r\n  <Library Name="), 9u) << text;

    FrameWriter alone(library.unit, "Library", false);
    alone.WriteDocument();
    EXPECT_EQ(alone.GetTextWriter().GetText().find("CheckSum"), std::string::npos);
    EXPECT_EQ(alone.GetTextWriter().GetText().find("<Library Name="), 0u);
}

TEST_F(ContainerFramework, TheUnitIsNamedByFileOrByIdentity) {
    CString name, location;
    FOUSourceCodeReader reader(library.unit);
    reader.GetUnitIdentification(name, location);
    EXPECT_EQ(name, CString("Pumps & \"Valves\" <A'B> 1.2-3"));
    EXPECT_EQ(location, library->GetFileNameWithExtension());

    CStorageInterface::Instance().TemplateReadInProgress = false;
    CStorageInterface::Instance().ExportInProgress = false;
    reader.GetUnitIdentification(name, location);
    EXPECT_EQ(location, library->GetGUIDString());
    Owned<Project> project(new Project("Plant", ""));
    FOUSourceCodeWriter writer(project.unit);
    writer.GetUnitIdentification(name, location);
    EXPECT_EQ(name, CString("Plant"));
}

TEST_F(ContainerFramework, AnAttributeIsAskedOfAParsedDocumentOnly) {
    FOUSourceCodeReader reader(library.unit);
    CString value = "left over";
    testing::internal::CaptureStdout();
    try {
        reader.GetAttribute(".", "BuildVersion", value);
        FAIL() << "an attribute without a document";
    } catch (const SourceError& error) {
        EXPECT_EQ(error.GetCode(), E_POINTER);
        EXPECT_EQ(error.GetMessageId(), 23080u);
        EXPECT_STREQ(error.what(), "No stored document has been read.");
    }
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(value.IsEmpty());

    WriteLibrary();
    reader.ReadAndParse();
    reader.GetAttribute("./tav:AccessInfo", "State", value);
    EXPECT_EQ(value, CString("Released"));
    reader.GetAttribute("./tav:Missing", "State", value);
    EXPECT_TRUE(value.IsEmpty());
    reader.GetAttribute(".", "Missing", value);
    EXPECT_TRUE(value.IsEmpty());
    EXPECT_EQ(reader.GetBuildVersion(), CString("6.1.0.0"));
}

} // namespace
} // namespace TavSourceCodeStorage
