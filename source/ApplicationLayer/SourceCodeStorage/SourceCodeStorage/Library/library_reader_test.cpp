// The library document against the library reader and both data providers, in a project folder of
// the test's own: a golden document read into the model and written again from it, the lenient
// readings of each element, the upgrade readers, and damaged documents.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Library/library_reader.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Library/library_writer.h"

#include "platform/os/fuzz_test_util.h"
#include "platform/os/temp_dir_test_util.h"
#include "runtime/base/codepage.h"
#include "runtime/base/password_encoder.h"
#include "runtime/system/files/file_utility.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/sc_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_code_parser.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/container_reader_table.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/storage_engine_module.h"
#include "source/DataLayer/AppObjects/POU/Binding/module_editor_services.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/diagram_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace TavSourceCodeStorage {
namespace {

using engine_testing::Count;

// The library document written from a data provider in the document's order, as the library writer
// walks the director.
std::string WriteLibraryDocument(ILibraryDataProvider& provider, const LibraryUnit& unit) {
    XMLTextWriter writer;
    writer.SetIndent(true);
    writer.EnableCheckSum();
    LibraryXMLTranslator translator(true);
    writer.StartDocument();
    writer.StartElementNS("Library", kSourceCodeNamespace);
    LibraryRootProperties root;
    provider.GetRootProperties(root);
    root.CodePage = 1252;
    translator.TranslateRootProperties(writer, root);
    LibraryAdminInfo admin;
    provider.GetAdminInfo(admin);
    translator.TranslateAdminInfo(writer, admin);
    CVersion version;
    provider.GetVersionInfo(version);
    translator.TranslateVersionInfo(writer, version);
    AccessRecord access;
    provider.GetAccessInfo(access);
    translator.TranslateAccessInfo(writer, access);
    UnitReferenceList libraries;
    provider.GetConnectedLibraries(libraries);
    translator.TranslateConnectedLibraries(writer, libraries);
    writer.StartElement("LibrarySourceBlocks");
    const GUID guid = unit.GetIdentityGUID();
    TypeReferenceList references;
    provider.GetDataTypes(guid, references);
    translator.TranslateSourceBlockReferences(writer, SourceBlockList::DataTypes, references);
    provider.GetFunctionBlockTypes(guid, references);
    translator.TranslateSourceBlockReferences(writer, SourceBlockList::FunctionBlockTypes, references);
    provider.GetControlModuleTypes(guid, references);
    translator.TranslateSourceBlockReferences(writer, SourceBlockList::ControlModuleTypes, references);
    provider.GetDiagramTypes(guid, references);
    translator.TranslateSourceBlockReferences(writer, SourceBlockList::DiagramTypes, references);
    GUID constants{};
    provider.GetProjectConstants(constants);
    translator.TranslateProjectConstantsReference(writer, constants);
    writer.EndElement();
    writer.EndElement();
    return writer.GetText();
}

// A library document with parts replaced by the case; a check sum when it has a build version.
struct LibDocument {
    std::string root = R"(Name="Pumps" SyntaxVersion="8" ProductVersion="6.1.1000.69" Type="Normal")"
                       R"( SaveDate="2004-02-11-09:30:00.000" CodePage="1252")";
    std::string admin = R"(<LibraryAdminInfo EncPassword=""/>)";
    std::string libraries = "<ConnectedLibraries/>";
    std::string dataTypes = "<DataTypes/>";
    std::string controlModuleTypes = "<ControlModuleTypes/>";
    std::string diagramTypes = "<DiagramTypes/>";
    std::string constants =
        R"(<PRCRef><ProjectConstantsRef Name="ProjectConstants.prc" Guid="61111111-2222-3333-4444-555555555555"/></PRCRef>)";

    std::string Text() const {
        const std::string body =
            R"(<?xml version="1.0" encoding="UTF-16"?><Library xmlns="TavSourceCodeSchema3_0" )" + root +
            ">" + admin + R"(<VersionInfo MajorVersion="1" MinorVersion="2" Revision="3"/>)" +
            R"(<AccessInfo Guid="7C1E0D2F-4A3B-4C5D-8E6F-A1B2C3D4E5F6" State="Closed"/>)" + libraries +
            "<LibrarySourceBlocks>" + dataTypes + "<FunctionBlockTypes/>" + controlModuleTypes +
            diagramTypes + constants + "</LibrarySourceBlocks>";
        return root.find("BuildVersion") == std::string::npos
                   ? body + "</Library>"
                   : engine_testing::WithCheckSum(body, "</Library>");
    }
};

// The diagram editor as far as the reader needs it: a new picture for each control module type.
class PictureEditorStandIn final : public IModuleEditorServices {
public:
    PictureEditorStandIn() { SetModuleEditorServices(this); }
    ~PictureEditorStandIn() override { SetModuleEditorServices(nullptr); }
    void* ParseModuleDrawing(const char*) override { return nullptr; }
    void ReleaseDrawingState(CMInst*) override {}
    void RefreshPicture(void*) override {}
    void SetPictureHidden(void*, bool) override {}
    void BeginTypeReplacement(const CString&) override {}
    void EndTypeReplacement(const CString&) override {}
    void* NewControlModulePicture() override {
        ++pictures;
        return NewModelObject(16, vPicture);
    }
    int pictures = 0;
};

class LibraryDocument : public ::testing::Test {
protected:
    void SetUp() override {
        engine_testing::InitEngineModel();
        project = std::make_unique<engine_testing::LocalFileProject>(folder.path());
        valves = new LibraryUnit("Valves", (folder.path() + "/Valves").c_str());
        valves->SetVersion(CVersion(3, 0, 1));
        valves->SetIdentityGUID(engine_testing::GuidOf("8d2f1e3a-5b4c-4d6e-9f70-b1c2d3e4f5a6"));
        (*project)->InsertLibrary(valves);
        library = NewLibrary();
    }
    void TearDown() override {
        delete library;
        project.reset();
    }

    LibraryUnit* NewLibrary() {
        auto* unit = new LibraryUnit("Pumps", (folder.path() + "/Libs").c_str());
        unit->SetVersion(CVersion(1, 2, 3));
        return unit;
    }
    void Store(const std::string& text, LibraryUnit* unit = nullptr) {
        unit = unit != nullptr ? unit : library;
        CString error;
        ASSERT_TRUE(SUCCEEDED(FileUtility::writeTextFile(
            unit->GetSourceCodePath(), unit->GetFileNameWithExtension(), text, nullptr, error)))
            << error.GetString();
    }
    void ReadStored(LibraryReader& reader) {
        reader.OpenDocument();
        reader.ReadContent();
    }

    platform::os::testing::TempDir folder{"engine_libraries"};
    std::unique_ptr<engine_testing::LocalFileProject> project;
    LibraryUnit* valves = nullptr;
    LibraryUnit* library = nullptr;
};

// The model of the golden document, made by hand.
void FillGoldenLibrary(LibraryUnit& unit, LibraryUnit& valves) {
    unit.CreateContents();
    unit.SetIdentityGUID(engine_testing::GuidOf("7c1e0d2f-4a3b-4c5d-8e6f-a1b2c3d4e5f6"));
    unit.SetState(kUnitReleased);
    unit.SetLibraryFlags(kLibraryTypeVMT);
    unit.SetBuildVersionText("6.1.0.0");
    bool ok = false;
    unit.SetSaveDate(CStringToDateAndTime("2004-02-11-09:30:00.000", ok));
    unit.SetStoredPassword("Q7&x<");
    unit.SetSecondaryGUID(engine_testing::GuidOf("61111111-2222-3333-4444-555555555555"));
    unit.AddLibraryReference(&valves);
    auto add = [&](ObjType* type, const char* guid, void (SourceCodeUnit::*insert)(ObjType*)) {
        type->SetGUID(engine_testing::GuidOf(guid));
        (unit.*insert)(type);
    };
    add(new StructType(engine_testing::Id("Recipe")), "11111111-2222-3333-4444-555555555555",
        &SourceCodeUnit::InsertDataType);
    add(new StructType(engine_testing::Id("Batch")), "21111111-2222-3333-4444-555555555555",
        &SourceCodeUnit::InsertDataType);
    add(new FBType(engine_testing::Id("Motor")), "31111111-2222-3333-4444-555555555555",
        &SourceCodeUnit::InsertFBType);
    add(new ReusableDiagramType(engine_testing::Id("Tank")), "51111111-2222-3333-4444-555555555555",
        &SourceCodeUnit::InsertDiagramType);
}

TEST_F(LibraryDocument, TheGoldenDocumentIsReadIntoTheModelAndWrittenAgainByteForByte) {
    LibraryUnit* made = NewLibrary();
    FillGoldenLibrary(*made, *valves);
    LibraryDataProvider fromModel(*made);
    engine_testing::ExpectGoldenFile(WriteLibraryDocument(fromModel, *made), "library_golden.lbr");
    {
        // The library writer the write visitor uses gives the same document.
        LibraryWriter writer(made, false, true);
        writer.WriteDocument();
        EXPECT_EQ(writer.GetTextWriter().GetText(), engine_testing::TestDataFile("library_golden.lbr"));
    }
    delete made;

    const std::string golden = engine_testing::TestDataFile("library_golden.lbr");
    ASSERT_FALSE(golden.empty());
    Store(golden);
    LibraryReader reader(library);
    ReadStored(reader);
    EXPECT_EQ(library->GetSourceCodeStatus(), kSourceCodeStatusGood);
    EXPECT_EQ(library->GetLibraryFlags(), kLibraryTypeVMT);
    EXPECT_EQ(library->GetState(), kUnitReleased);
    EXPECT_EQ(library->GetPassword(), CString("Q7&x<"));
    EXPECT_FALSE(library->IsInternalLibrary());
    EXPECT_EQ(library->GetSecondaryGUID(), engine_testing::GuidOf("61111111-2222-3333-4444-555555555555"));
    EXPECT_TRUE(reader.AreUnitsListed());
    EXPECT_FALSE(reader.IsRewriteNeeded());
    EXPECT_TRUE(reader.GetUnresolvedLibraries().empty());
    ASSERT_NE(library->FirstLibraryReference(), nullptr);
    EXPECT_EQ(library->FirstLibraryReference()->GetTarget(), valves);
    ASSERT_NE(library->FirstDiagramType(), nullptr);
    EXPECT_EQ(library->FirstDiagramType()->GUIDRef(),
              engine_testing::GuidOf("51111111-2222-3333-4444-555555555555"));
    EXPECT_EQ(library->FirstCMType(), nullptr);

    LibraryDataProvider provider(*library);
    EXPECT_EQ(WriteLibraryDocument(provider, *library), golden);
}

TEST_F(LibraryDocument, TheDirectorVisitsInTheDocumentsOrder) {
    struct Recorder final : LibraryDataDirector {
        std::vector<std::string> calls;
        void ProcessRootProperties() override { calls.push_back("root"); }
        void ProcessAdminInfo() override { calls.push_back("admin"); }
        void ProcessVersionInfo() override { calls.push_back("version"); }
        void ProcessAccessInfo() override { calls.push_back("access"); }
        void ProcessConnectedLibraries() override { calls.push_back("libraries"); }
        void ProcessDataTypes() override { calls.push_back("dt"); }
        void ProcessFunctionBlockTypes() override { calls.push_back("fbt"); }
        void ProcessControlModuleTypes() override { calls.push_back("cmt"); }
        void ProcessDiagramTypes() override { calls.push_back("rdt"); }
        void ProcessProjectConstants() override { calls.push_back("prc"); }
    } recorder;
    recorder.Direct();
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"root", "admin", "version", "access", "libraries",
                                                        "dt", "fbt", "cmt", "rdt", "prc"}));
}

TEST_F(LibraryDocument, TheModelsProviderListsNoBuiltInTypesAndReportsTheWorkstationsCodePage) {
    library->CreateContents();
    auto* builtIn = new StructType(engine_testing::Id("BuiltIn"));
    builtIn->SetTypeId(kFirstBuiltInTypeId + 16);
    library->InsertDataType(builtIn);
    auto* recipe = new StructType(engine_testing::Id("Recipe"));
    library->InsertDataType(recipe);
    LibraryDataProvider provider(*library);
    TypeReferenceList references;
    provider.GetDataTypes(GUID{}, references);
    ASSERT_EQ(references.size(), 1u);
    EXPECT_EQ(std::string(references[0].Name, 6), "Recipe");
    LibraryRootProperties properties;
    properties.CodePage = 4711;
    provider.GetRootProperties(properties);
    EXPECT_EQ(properties.CodePage, SystemAnsiCodePage());
    EXPECT_EQ(properties.Type, kLibraryTypeNormal);
}

// The lenient readings: each case one element, its record, and whether the getter warned.
TEST_F(LibraryDocument, EachElementIsReadLenientlyWithTheWarningOfItsGetter) {
    CSourceCodeParser parser;
    auto parse = [&](const LibDocument& doc) {
        XMLNode root = parser.LoadXML(std::string_view(doc.Text()));
        EXPECT_TRUE(root) << parser.GetErrorText().GetString() << doc.Text();
        return root;
    };

    struct RootCase {
        const char* type;
        int32_t expected;
    };
    for (const RootCase& c :
         {RootCase{R"( Type="VMT")", 2}, RootCase{R"( Type="vmt")", 1}, RootCase{R"( Type="Normal")", 1},
          RootCase{"", 1}, RootCase{R"( Type="")", 1}}) {
        LibDocument doc;
        doc.root = std::string(R"(Name="L" SyntaxVersion="8" ProductVersion="p" BuildVersion="")") +
                   R"( SaveDate="" CodePage="1252")" + c.type;
        LibraryXMLDataProvider provider(parse(doc), true);
        LibraryRootProperties properties;
        testing::internal::CaptureStdout();
        provider.GetRootProperties(properties);
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(properties.Type, c.expected) << c.type;
        EXPECT_EQ(properties.SaveDate, 0u);
        EXPECT_EQ(Count(log, "Some XML attributes where not correctly retrieved in method "
                             "TavSourceCodeStorage::LibraryXMLDataProvider::GetRootProperties."),
                  0)
            << "a missing Type is the schema's Normal: " << c.type << log;
    }

    struct AdminCase {
        const char* attributes;
        const char* encPassword;
        const char* password;
        bool internal;
        bool warns;
    };
    const AdminCase kAdmin[] = {
        {R"(EncPassword="E" Password="plain")", "E", "", false, false},
        {R"(EncPassword="" Password="plain")", "", "", false, false},
        {R"(Password="plain" InternalLibrary="1")", "", "plain", true, false},
        {R"(EncPassword="" InternalLibrary="true")", "", "", true, false},
        {R"(EncPassword="" InternalLibrary="yes")", "", "", false, true},
        {"", "", "", false, false},
    };
    for (const AdminCase& c : kAdmin) {
        LibDocument doc;
        doc.admin = std::string("<LibraryAdminInfo ") + c.attributes + "/>";
        LibraryXMLDataProvider provider(parse(doc), true);
        LibraryAdminInfo info;
        testing::internal::CaptureStdout();
        provider.GetAdminInfo(info);
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(info.EncPassword, CString(c.encPassword)) << c.attributes;
        EXPECT_EQ(info.Password, CString(c.password)) << c.attributes;
        EXPECT_EQ(info.InternalLibrary, c.internal) << c.attributes;
        EXPECT_EQ(Count(log, "LibraryXMLDataProvider::GetAdminInfo."), c.warns ? 1 : 0)
            << c.attributes << log;
    }

    // Reference names lose only their last dotted part; children are taken whatever their names; a
    // connected library without Name or Guid is kept.
    LibDocument doc;
    doc.dataTypes =
        R"(<DataTypes><DataTypeRef Name="Recipe.dt" Guid="11111111-2222-3333-4444-555555555555"/>)"
        R"(<Other Name="A.B.dt" Guid=""/></DataTypes>)";
    doc.controlModuleTypes =
        R"(<ControlModuleTypes><ControlModuleTypeRef Name="Valve.cmt"/></ControlModuleTypes>)";
    doc.diagramTypes = "";
    doc.libraries = R"(<ConnectedLibraries><ConnectedLibrary Name="A" MajorVersion="1" MinorVersion="0")"
                    R"( Revision="0" Guid="" FilePath=""/><ConnectedLibrary MajorVersion="x2" Guid="bad"/>)"
                    R"(<ConnectedLibrary Name="C" MajorVersion="3" MinorVersion="1" Revision="4")"
                    R"( Guid="8D2F1E3A-5B4C-4D6E-9F70-B1C2D3E4F5A6" FilePath="../C"/></ConnectedLibraries>)";
    doc.constants = "<PRCRef/>";
    LibraryXMLDataProvider provider(parse(doc), true);
    const GUID unit{};
    TypeReferenceList dataTypes, controlModuleTypes, diagramTypes(1);
    UnitReferenceList libraries;
    GUID constants = engine_testing::GuidOf("00000000-0000-0000-0000-000000000009");
    testing::internal::CaptureStdout();
    provider.GetDataTypes(unit, dataTypes);
    provider.GetControlModuleTypes(unit, controlModuleTypes);
    provider.GetDiagramTypes(unit, diagramTypes);
    provider.GetConnectedLibraries(libraries);
    provider.GetProjectConstants(constants);
    const std::string log = testing::internal::GetCapturedStdout();
    ASSERT_EQ(dataTypes.size(), 2u);
    EXPECT_EQ(std::string(dataTypes[0].Name, kIdentLength), "Recipe" + std::string(26, ' '));
    EXPECT_EQ(std::string(dataTypes[1].Name, 4), "A.B ");
    EXPECT_EQ(dataTypes[1].Guid, GUID{});
    ASSERT_EQ(controlModuleTypes.size(), 1u);
    EXPECT_EQ(diagramTypes.size(), 1u) << "a missing list leaves the caller's list";
    ASSERT_EQ(libraries.size(), 3u);
    EXPECT_TRUE(libraries[1].Name.IsEmpty());
    EXPECT_EQ(libraries[1].Version, CVersion(0, 0, 0));
    EXPECT_EQ(libraries[2].Version, CVersion(3, 1, 4));
    EXPECT_EQ(libraries[2].Guid, valves->GetIdentityGUID());
    EXPECT_EQ(constants, engine_testing::GuidOf("00000000-0000-0000-0000-000000000009"));
    EXPECT_EQ(Count(log, "LibraryXMLDataProvider::GetDataTypes."), 0) << log;
    EXPECT_EQ(Count(log, "LibraryXMLDataProvider::GetControlModuleTypes."), 1) << log;
    EXPECT_EQ(Count(log, "LibraryXMLDataProvider::GetDiagramTypes."), 1) << log;
    EXPECT_EQ(Count(log, "LibraryXMLDataProvider::GetConnectedLibraries."), 1) << log;
    EXPECT_EQ(Count(log, "LibraryXMLDataProvider::GetProjectConstants."), 1) << log;
}

TEST_F(LibraryDocument, ADocumentModelFailureIsTheStoragesErrorWithTheOperationsName) {
    testing::internal::CaptureStdout();
    LibraryXMLDataProvider empty{XMLNode(), true};
    LibraryRootProperties properties;
    empty.GetRootProperties(properties);
    try {
        LibraryAdminInfo info;
        empty.GetAdminInfo(info);
        FAIL() << "read without a document";
    } catch (const SourceError& error) {
        EXPECT_EQ(error.GetCode(), E_POINTER);
        EXPECT_EQ(error.GetMessageId(), 23080u);
    }
    // A parser that did not complete the schema's defaults leaves LibraryAdminInfo without
    // EncPassword.
    XMLUtility plain;
    XMLNode root = plain.LoadXML(std::string_view(R"(<LibraryAdminInfo InternalLibrary="1"/>)"));
    ASSERT_TRUE(root);
    LibraryXMLTranslator translator(true);
    LibraryAdminInfo info;
    try {
        translator.TranslateAdminInfo(root, info);
        FAIL() << "no EncPassword was taken for an empty one";
    } catch (const SourceError& error) {
        EXPECT_EQ(error.GetCode(), E_POINTER);
        EXPECT_EQ(error.GetMessageId(), 23080u);
        EXPECT_TRUE(error.GetSourceBlock().IsEmpty());
        EXPECT_NE(error.GetLocation().Find("TavSourceCodeStorage::LibraryXMLTranslator::TranslateAdminInfo"),
                  -1)
            << error.GetLocation().GetString();
    }
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(Count(log, "GetRootProperties."), 1) << log;
}

TEST_F(LibraryDocument, TheCentralStoragesListsAreSortedAndAFailedListingFailsTheReadUnderTheLibrarysName) {
    backend_testing::FakeStorage& storage = engine_testing::ProgramStorage();
    auto entry = [](const char16_t* name, const char* guid) {
        NyDirectoryEntry e;
        e.name = name;
        e.target = engine_testing::GuidOf(guid);
        return e;
    };
    storage.directory = {entry(u"Vb", "00000001-0000-0000-0000-000000000000"),
                         entry(u"va", "00000003-0000-0000-0000-000000000000"),
                         entry(u"Same", "00000002-0000-0000-0000-000000000001"),
                         entry(u"Same", "00000002-0000-0000-0000-000000000000")};
    CStorageInterface& backend = CStorageInterface::Instance();
    backend.TemplateReadInProgress = false;
    backend.ExportInProgress = false;
    // The document's list is not looked at, nor is a root needed.
    LibraryXMLDataProvider provider{XMLNode(), false};
    TypeReferenceList types;
    provider.GetControlModuleTypes(GUID{}, types);
    ASSERT_EQ(types.size(), 4u);
    EXPECT_EQ(types[0].Guid, engine_testing::GuidOf("00000002-0000-0000-0000-000000000000"));
    EXPECT_EQ(types[1].Guid, engine_testing::GuidOf("00000002-0000-0000-0000-000000000001"));
    EXPECT_EQ(std::string(types[2].Name, 2), "va");
    EXPECT_EQ(std::string(types[3].Name, 2), "Vb");
    storage.directory.clear();

    // The document is opened from the project folder, its lists taken from the central storage.
    backend.TemplateReadInProgress = true;
    backend.ExportInProgress = true;
    Store(LibDocument().Text());
    LibraryReader reader(library);
    reader.OpenDocument();
    backend.TemplateReadInProgress = false;
    backend.ExportInProgress = false;
    storage.answers["ListFBTypes"] = E_ACCESSDENIED;
    testing::internal::CaptureStdout();
    try {
        reader.ReadContent();
        FAIL() << "the listing's failure was lost";
    } catch (const SourceError& error) {
        EXPECT_EQ(error.GetMessageId(), 23001u);
        EXPECT_EQ(error.GetSourceBlock(), CString("Pumps 1.2-3"));
        EXPECT_NE(std::string(error.what()).find(" (CStorageInterface::ListFBTypes)"), std::string::npos)
            << error.what();
    }
    testing::internal::GetCapturedStdout();
    storage.answers.erase("ListFBTypes");
    backend.TemplateReadInProgress = true;
    backend.ExportInProgress = true;
    EXPECT_EQ(library->GetSourceCodeStatus(), kSourceCodeStatusBad);
    EXPECT_EQ(library->GetState(), kUnitClosed) << "what was read before stays";
}

TEST_F(LibraryDocument, ThePasswordOfAnOlderSystemIsStoredProtectedAndAPresentEncPasswordWins) {
    struct Case {
        const char* admin;
        bool protectedPlain;
        const char* stored;
    };
    const Case kCases[] = {
        {R"(<LibraryAdminInfo Password="secret"/>)", true, ""},
        {R"(<LibraryAdminInfo EncPassword="K9" Password="secret"/>)", false, "K9"},
        {R"(<LibraryAdminInfo EncPassword="" Password="secret"/>)", false, ""},
    };
    char protectedSecret[kPasswordBufferSize] = "secret";
    PasswordEncoder encoder;
    ASSERT_TRUE(encoder.EncodePassword(protectedSecret, 1));
    for (const Case& c : kCases) {
        LibraryUnit* unit = NewLibrary();
        LibDocument doc;
        doc.admin = c.admin;
        Store(doc.Text(), unit);
        LibraryReader reader(unit);
        ReadStored(reader);
        const CString expected = c.protectedPlain ? CString(protectedSecret) : CString(c.stored);
        EXPECT_EQ(unit->GetPassword(), expected) << c.admin;
        LibraryDataProvider provider(*unit);
        const std::string written = WriteLibraryDocument(provider, *unit);
        EXPECT_NE(written.find("EncPassword=\"" + std::string(expected.GetString()) + "\""),
                  std::string::npos)
            << written;
        EXPECT_EQ(written.find(" Password="), std::string::npos) << written;
        delete unit;
    }
}

TEST_F(LibraryDocument, AnInternalLibraryLiesInTheInternalFolderAndOthersKeepTheirs) {
    for (bool internal : {true, false}) {
        LibraryUnit* unit = NewLibrary();
        const CString folder = unit->GetDirectory();
        LibDocument doc;
        doc.admin = internal ? R"(<LibraryAdminInfo EncPassword="" InternalLibrary="1"/>)"
                             : R"(<LibraryAdminInfo EncPassword=""/>)";
        Store(doc.Text(), unit);
        LibraryReader reader(unit);
        ReadStored(reader);
        EXPECT_EQ(unit->IsInternalLibrary(), internal);
        EXPECT_EQ(unit->GetDirectory(), internal ? CString("Libraries:") : folder);
        LibraryDataProvider provider(*unit);
        EXPECT_EQ(WriteLibraryDocument(provider, *unit).find("InternalLibrary=\"1\"") != std::string::npos,
                  internal);
        delete unit;
    }
}

TEST_F(LibraryDocument, ConnectedLibrariesThatDifferOrAreMissingAreReported) {
    struct Case {
        const char* library;
        bool rewrite;
        size_t unresolved;
    };
    const Case kCases[] = {
        {R"(Name="vALVES" MajorVersion="3" MinorVersion="0" Revision="1" Guid="8D2F1E3A-5B4C-4D6E-9F70-B1C2D3E4F5A6")",
         false, 0},
        {R"(Name="Valves" MajorVersion="3" MinorVersion="0" Revision="0" Guid="8D2F1E3A-5B4C-4D6E-9F70-B1C2D3E4F5A6")",
         true, 0},
        {R"(Name="Motors" MajorVersion="1" MinorVersion="0" Revision="0" Guid="")", false, 1},
    };
    for (const Case& c : kCases) {
        LibraryUnit* unit = NewLibrary();
        LibDocument doc;
        doc.libraries = std::string("<ConnectedLibraries><ConnectedLibrary ") + c.library +
                        R"( FilePath="../Stored"/></ConnectedLibraries>)";
        Store(doc.Text(), unit);
        LibraryReader reader(unit);
        ReadStored(reader);
        EXPECT_EQ(reader.IsRewriteNeeded(), c.rewrite) << c.library;
        ASSERT_EQ(reader.GetUnresolvedLibraries().size(), c.unresolved) << c.library;
        if (c.unresolved != 0) {
            EXPECT_EQ(reader.GetUnresolvedLibraries()[0].FilePath, CString("../Stored"));
        }
        ASSERT_NE(unit->FirstLibraryReference(), nullptr);
        EXPECT_EQ(unit->FirstLibraryReference()->GetTarget() == nullptr, c.unresolved != 0);
        delete unit;
    }
}

TEST_F(LibraryDocument, ControlModuleTypesGetAPictureAndAnEmptyListLeavesTheListedMarkAlone) {
    PictureEditorStandIn editor;
    LibDocument doc;
    doc.controlModuleTypes = R"(<ControlModuleTypes><ControlModuleTypeRef Name="Valve.cmt")"
                             R"( Guid="41111111-2222-3333-4444-555555555555"/></ControlModuleTypes>)";
    Store(doc.Text());
    LibraryReader reader(library);
    ReadStored(reader);
    EXPECT_TRUE(reader.AreUnitsListed());
    auto* type = static_cast<CMType*>(library->FirstCMType());
    ASSERT_NE(type, nullptr);
    EXPECT_NE(type->GetPicture(), nullptr);
    EXPECT_EQ(editor.pictures, 1);

    LibraryUnit* other = NewLibrary();
    Store(LibDocument().Text(), other);
    LibraryReader empty(other);
    ReadStored(empty);
    EXPECT_FALSE(empty.AreUnitsListed());
    delete other;
}

TEST_F(LibraryDocument, OlderDocumentsAreReadAndTheSV51ReaderSkipsDiagramTypesOfOldSyntax) {
    struct Case {
        const char* build;
        bool diagramTypes;
    };
    for (const Case& c : {Case{"5.1.22.2", false}, Case{"5.1.1003.1", true}, Case{"5.0.2001.0", false}}) {
        LibDocument doc;
        doc.root =
            std::string(R"(Name="Old" SyntaxVersion="5" ProductVersion="p" BuildVersion=")") + c.build + "\"";
        doc.diagramTypes =
            R"(<DiagramTypes><DiagramTypeRef Name="Tank.rdt" Guid="51111111-2222-3333-4444-555555555555"/></DiagramTypes>)";
        // The regular reader takes every build.
        LibraryUnit* regularUnit = NewLibrary();
        Store(doc.Text(), regularUnit);
        LibraryReader regular(regularUnit);
        EXPECT_NO_THROW(ReadStored(regular)) << c.build;
        EXPECT_NE(regularUnit->FirstDiagramType(), nullptr) << c.build;
        delete regularUnit;

        LibraryUnit* unit = NewLibrary();
        Store(doc.Text(), unit);
        LibraryUpgradeSV51Reader reader(unit);
        EXPECT_NO_THROW(ReadStored(reader)) << c.build;
        EXPECT_EQ(unit->FirstDiagramType() != nullptr, c.diagramTypes) << c.build;
        EXPECT_EQ(reader.AreUnitsListed(), c.diagramTypes) << c.build;
        delete unit;
    }
}

TEST_F(LibraryDocument, TheEngineRegistersTheLibraryReader) {
    RegisterLibraryReadersAndWriters();
    const ContainerReaderMaker maker = FindContainerReader(ContainerKind::Library);
    ASSERT_NE(maker, nullptr);
    std::unique_ptr<FOUReader> reader = maker(library);
    EXPECT_STREQ(reader->GetRootNodeName(), "Library");
    EXPECT_NE(dynamic_cast<LibraryReader*>(reader.get()), nullptr);
}

// Whatever the stored text holds: a read unit or an error with the unit's status bad.
TEST_F(LibraryDocument, FuzzTheLibraryReader) {
    LibDocument full;
    full.libraries =
        R"(<ConnectedLibraries><ConnectedLibrary Name="Valves" MajorVersion="3" MinorVersion="0")"
        R"( Revision="1" Guid="8D2F1E3A-5B4C-4D6E-9F70-B1C2D3E4F5A6" FilePath="../V"/></ConnectedLibraries>)";
    full.dataTypes =
        R"(<DataTypes><DataTypeRef Name="T.dt" Guid="11111111-2222-3333-4444-555555555555"/></DataTypes>)";
    full.controlModuleTypes =
        R"(<ControlModuleTypes><ControlModuleTypeRef Name="V.cmt" Guid="41111111-2222-3333-4444-555555555555"/></ControlModuleTypes>)";
    std::vector<std::string> seeds = {full.Text(), LibDocument().Text(),
                                      engine_testing::TestDataFile("library_golden.lbr")};
    std::vector<std::string> words = {"<",
                                      ">",
                                      "/>",
                                      "\"",
                                      "Password=\"x\"",
                                      "Type=",
                                      "Guid=\"\"",
                                      ".dt",
                                      "<PRCRef/>",
                                      "InternalLibrary=\"1\"",
                                      "&amp;",
                                      "EncPassword",
                                      "<ConnectedLibrary ",
                                      "BuildVersion=\"5.0.1.0\""};
    PictureEditorStandIn editor;
    testing::internal::CaptureStdout();
    platform::os::testing::MutationFuzzer(seeds, words).Run([&](std::string_view input) {
        LibraryUnit* unit = NewLibrary();
        Store(std::string(input), unit);
        try {
            LibraryUpgradeSV51Reader reader(unit);
            ReadStored(reader);
            if (reader.HasDocument()) {
                EXPECT_EQ(unit->GetSourceCodeStatus(), kSourceCodeStatusGood);
            }
        } catch (const SourceError&) {
            EXPECT_NE(unit->GetSourceCodeStatus(), kSourceCodeStatusGood);
        }
        delete unit;
    });
    testing::internal::GetCapturedStdout();
}

} // namespace
} // namespace TavSourceCodeStorage
