// The application document against the application reader and both data providers, in a project
// folder of the test's own: a golden document read into the model and written again from it, the
// lenient readings of each element, the readers' variants, and damaged documents.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Application/application_reader.h"

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Application/application_writer.h"

#include "platform/os/fuzz_test_util.h"
#include "platform/os/temp_dir_test_util.h"
#include "runtime/base/crc_ccitt.h"
#include "runtime/base/password_encoder.h"
#include "runtime/system/files/file_utility.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Application/application_model_values.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/sc_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_code_parser.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/object_xml_services.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/prog_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace TavSourceCodeStorage {
namespace {

using engine_testing::Count;

// The object XML translation as far as these tests need it: the root module type's identity kept
// from the document and written back; a chosen failure.
class RootModTypeStandIn final : public ObjectXmlServices {
public:
    RootModTypeStandIn() { SetObjectXmlServices(this); }
    ~RootModTypeStandIn() { SetObjectXmlServices(nullptr); }
    HRESULT SetRootModType(ApplicationUnit&, const XMLNode& node, MessageBucket&,
                           CString& errorText) override {
        ++reads;
        if (FAILED(failure)) {
            errorText = "The root module type is refused";
            return failure;
        }
        guid = node ? XMLUtility::GetAttributeValue(node, "Guid") : CString();
        return S_OK;
    }
    HRESULT WriteRootModType(ApplicationUnit&, XMLTextWriter& writer, CString&) override {
        writer.StartElement("RootModType");
        writer.AddAttribute("Guid", guid.str());
        writer.EndElement();
        return S_OK;
    }
    HRESULT GetControllerSettings(ControlSystem&, XMLTextWriter&, CString&) override { return E_NOTIMPL; }
    HRESULT SetControllerSettings(ControlSystem&, const XMLNode&, CString&) override { return E_NOTIMPL; }

    CString guid = "9A6D1C1E-3F0B-4C7E-8A51-22B0C9D1E4F7";
    HRESULT failure = S_OK;
    int reads = 0;
};

// The application document as the write visitor writes it, not stored.
std::string WriteApplicationDocument(ApplicationUnit& unit) {
    ApplicationWriter writer(&unit, false, true);
    writer.WriteDocument();
    return writer.GetTextWriter().GetText();
}

// A document's text closed with its check sum, as the writer closes it.
std::string AppWithCheckSum(const std::string& body, const char* closing) {
    std::string text = body + "<CheckSum";
    CRC_CCITT crc;
    crc.Reset();
    crc.AddUChar(reinterpret_cast<const unsigned char*>(text.data()), static_cast<uint32_t>(text.size()));
    return text + " Value=\"" + std::to_string(crc.GetCRC()) + "\"/>" + closing;
}

// An application document with parts replaced by the case; a check sum when it has a build version.
struct AppDocument {
    std::string root =
        R"(Name="App1" TaskConnection="C1.Fast" SyntaxVersion="8" ProductVersion="6.1.1000.69")"
        R"( Type="Normal" SaveDate="2003-11-03-15:03:15.416" CodePage="1252")";
    std::string admin = R"(<ApplicationAdminInfo SimulationMark="0" SILLevel="NonSIL" EncPassword="")"
                        R"( MaxNumberOfForces="12"/>)";
    std::string libraries = "<ConnectedLibraries/>";
    std::string dataTypes = "<DataTypes/>";
    std::string diagramTypes = "<DiagramTypes/>";
    std::string diagrams = "<Diagrams/>";
    std::string programs = "<Programs/>";
    std::string rootModType = R"(<RootModType Guid="9A6D1C1E-3F0B-4C7E-8A51-22B0C9D1E4F7"/>)";

    std::string Text() const {
        const std::string body = Body();
        return root.find("BuildVersion") == std::string::npos ? body + "</Application>"
                                                              : AppWithCheckSum(body, "</Application>");
    }
    std::string Body() const {
        return R"(<?xml version="1.0" encoding="UTF-16"?><Application xmlns="TavSourceCodeSchema3_0" )" +
               root + ">" + admin + R"(<VersionInfo MajorVersion="2" MinorVersion="1" Revision="7"/>)" +
               R"(<AccessInfo Guid="0B3F7E2A-6C1D-4E8F-9A2B-3C4D5E6F7081" State="Closed"/>)" + libraries +
               "<ApplicationSourceBlocks>" + dataTypes + "<FunctionBlockTypes/><ControlModuleTypes/>" +
               diagramTypes + diagrams + programs + "</ApplicationSourceBlocks>" + rootModType;
    }
};

class ApplicationDocument : public ::testing::Test {
protected:
    void SetUp() override {
        engine_testing::InitEngineModel();
        project = std::make_unique<engine_testing::LocalFileProject>(folder.path());
        pumps = new LibraryUnit("Pumps", (folder.path() + "/Libs").c_str());
        pumps->SetVersion(CVersion(1, 2, 3));
        pumps->SetIdentityGUID(engine_testing::GuidOf("7c1e0d2f-4a3b-4c5d-8e6f-a1b2c3d4e5f6"));
        (*project)->InsertLibrary(pumps);
        application = NewApplication();
    }
    void TearDown() override {
        delete application;
        project.reset();
    }

    ApplicationUnit* NewApplication() {
        auto* unit = new ApplicationUnit("App1", (folder.path() + "/Apps").c_str());
        unit->SetVersion(CVersion(2, 1, 7));
        return unit;
    }
    // The document where the reader of the application finds it.
    void Store(const std::string& text, ApplicationUnit* unit = nullptr) {
        unit = unit != nullptr ? unit : application;
        CString error;
        ASSERT_TRUE(SUCCEEDED(FileUtility::writeTextFile(
            unit->GetSourceCodePath(), unit->GetFileNameWithExtension(), text, nullptr, error)))
            << error.GetString();
    }
    void ReadStored(ApplicationReader& reader) {
        reader.OpenDocument();
        reader.ReadContent();
    }

    platform::os::testing::TempDir folder{"engine_applications"};
    std::unique_ptr<engine_testing::LocalFileProject> project;
    LibraryUnit* pumps = nullptr;
    ApplicationUnit* application = nullptr;
    RootModTypeStandIn translation;
};

// The model of the golden document, made by hand.
void FillGoldenApplication(ApplicationUnit& unit, LibraryUnit& pumps) {
    unit.CreateContents();
    unit.SetIdentityGUID(engine_testing::GuidOf("0b3f7e2a-6c1d-4e8f-9a2b-3c4d5e6f7081"));
    unit.SetState(kUnitReleased);
    unit.SetAppType(kApplicationTypeCTA51);
    unit.SetBuildVersionText("6.1.0.0");
    bool ok = false;
    unit.SetSaveDate(CStringToDateAndTime("2003-11-03-15:03:15.416", ok));
    unit.SetStoredPassword("K8<Q");
    SetTaskConnection(unit, "C1.Fast");
    RootModType* root = unit.GetRootModType();
    root->SetSimulationFlag(true);
    root->SetSILLevel(2);
    root->SetRootWordValue(300);
    unit.AddLibraryReference(&pumps);
    const char* dataTypes[][2] = {{"Recipe", "11111111-2222-3333-4444-555555555555"},
                                  {"Batch", "21111111-2222-3333-4444-555555555555"}};
    for (const auto& entry : dataTypes) {
        auto* type = new StructType(engine_testing::Id(entry[0]));
        type->SetGUID(engine_testing::GuidOf(entry[1]));
        unit.GetTypeDefs()->InsertDataType(type);
    }
    auto* motor = new FBType(engine_testing::Id("Motor"));
    motor->SetGUID(engine_testing::GuidOf("31111111-2222-3333-4444-555555555555"));
    unit.GetTypeDefs()->InsertFBType(motor);
    auto* program = new SingleProgType(engine_testing::Id("Main"));
    program->SetGUID(engine_testing::GuidOf("41111111-2222-3333-4444-555555555555"));
    auto* instance = new ProgInst(engine_testing::Id("Main"));
    instance->SetType(program);
    root->AppendProgram(instance);
}

TEST_F(ApplicationDocument, TheGoldenDocumentIsReadIntoTheModelAndWrittenAgainByteForByte) {
    ApplicationUnit* made = NewApplication();
    FillGoldenApplication(*made, *pumps);
    engine_testing::ExpectGoldenFile(WriteApplicationDocument(*made), "application_golden.app");
    delete made;

    const std::string golden = engine_testing::TestDataFile("application_golden.app");
    ASSERT_FALSE(golden.empty());
    Store(golden);
    ApplicationReader reader(application);
    ReadStored(reader);
    EXPECT_EQ(application->GetSourceCodeStatus(), kSourceCodeStatusGood);
    EXPECT_EQ(application->GetStoredAppType(), kApplicationTypeCTA51);
    EXPECT_EQ(application->GetState(), kUnitReleased);
    EXPECT_EQ(application->GetPassword(), CString("K8<Q"));
    EXPECT_EQ(GetTaskConnection(*application), CString("C1.Fast"));
    EXPECT_EQ(application->GetSILLevel(), 2);
    EXPECT_TRUE(reader.AreUnitsListed());
    EXPECT_FALSE(reader.IsRewriteNeeded());
    EXPECT_TRUE(reader.GetUnresolvedLibraries().empty());
    ASSERT_NE(application->FirstProgram(), nullptr);
    EXPECT_EQ(application->FirstProgram()->GetType()->GUIDRef(),
              engine_testing::GuidOf("41111111-2222-3333-4444-555555555555"));
    EXPECT_EQ(translation.reads, 1);

    EXPECT_EQ(WriteApplicationDocument(*application), golden);
}

TEST_F(ApplicationDocument, TheModelsProviderListsNoBuiltInTypesAndReportsAFailedRootModuleType) {
    application->CreateContents();
    auto* builtIn = new StructType(engine_testing::Id("BuiltIn"));
    builtIn->SetTypeId(kFirstBuiltInTypeId + 3);
    application->GetTypeDefs()->InsertDataType(builtIn);
    auto* recipe = new StructType(engine_testing::Id("Recipe"));
    application->GetTypeDefs()->InsertDataType(recipe);
    ApplicationDataProvider provider(*application);
    TypeReferenceList references;
    provider.GetDataTypes(GUID{}, references);
    ASSERT_EQ(references.size(), 1u);
    EXPECT_EQ(std::string(references[0].Name, 6), "Recipe");
    EXPECT_EQ(references[0].Guid, recipe->GUIDRef());

    SetObjectXmlServices(nullptr); // no translation: the root module type cannot be written
    testing::internal::CaptureStdout();
    try {
        XMLNode node;
        provider.GetRootModType(node);
        FAIL() << "a root module type without translation";
    } catch (const SourceStorageError& error) {
        EXPECT_EQ(error.GetCode(), E_NOTIMPL);
        EXPECT_EQ(error.GetMessageId(), 23000u);
        EXPECT_EQ(error.GetSourceBlock(), CString("App1"));
        EXPECT_NE(std::string(error.what()).find(" (OpenIF::GetRootModType)"), std::string::npos)
            << error.what();
    }
    EXPECT_EQ(Count(testing::internal::GetCapturedStdout(), "ApplicationDataProvider::GetRootModType"), 1);
    SetObjectXmlServices(&translation);
}

// The lenient readings: each case one element, its record, and whether the getter warned.
TEST_F(ApplicationDocument, EachElementIsReadLenientlyWithTheWarningOfItsGetter) {
    auto parse = [](const AppDocument& doc, CSourceCodeParser& parser) {
        XMLNode root = parser.LoadXML(std::string_view(doc.Text()));
        EXPECT_TRUE(root) << parser.GetErrorText().GetString() << doc.Text();
        return root;
    };
    CSourceCodeParser parser;
    const GUID unit{};

    struct RootCase {
        const char* type;
        int32_t expected;
        bool warns;
    };
    for (const RootCase& c : {RootCase{R"( Type="CTA51")", 5, false}, RootCase{R"( Type="cta")", 1, false},
                              RootCase{R"( Type="VMT")", 2, false}, RootCase{"", 1, true}}) {
        AppDocument doc;
        doc.root = std::string(R"(Name="A" TaskConnection="" SyntaxVersion="8" ProductVersion="p")") +
                   c.type + R"( BuildVersion="" SaveDate="" CodePage="1252x")";
        ApplicationXMLDataProvider provider(parse(doc, parser), true);
        ApplicationRootProperties properties;
        testing::internal::CaptureStdout();
        provider.GetRootProperties(properties);
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(properties.Type, c.expected) << c.type;
        EXPECT_EQ(properties.SaveDate, 0u);
        EXPECT_EQ(properties.CodePage, 1252u);
        EXPECT_EQ(Count(log, "Some XML attributes where not correctly retrieved in method "
                             "TavSourceCodeStorage::ApplicationXMLDataProvider::GetRootProperties."),
                  c.warns ? 1 : 0)
            << c.type << log;
    }

    struct AdminCase {
        const char* element;
        int32_t sil;
        uint16_t forces;
        const char* encPassword;
        const char* password;
        bool warns;
    };
    const AdminCase kAdmin[] = {
        {R"(SimulationMark="1" SILLevel="SIL3" MaxNumberOfForces="70000" EncPassword="E")", 2, 4464, "E", "",
         false},
        {R"(SimulationMark="true" SILLevel="sil3" EncPassword="" Password="plain")", 0, 0, "", "", false},
        {R"(SimulationMark="0" SILLevel="SIL2" Password="plain")", 1, 0, "", "plain", false},
        {R"(SILLevel="SIL2" MaxNumberOfForces="many")", 1, 0, "", "", true},
    };
    for (const AdminCase& c : kAdmin) {
        AppDocument doc;
        doc.admin = std::string("<ApplicationAdminInfo ") + c.element + "/>";
        ApplicationXMLDataProvider provider(parse(doc, parser), true);
        ApplicationAdminInfo info;
        testing::internal::CaptureStdout();
        provider.GetAdminInfo(info);
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(info.SILLevel, c.sil) << c.element;
        EXPECT_EQ(info.MaxNumberOfForces, c.forces) << c.element;
        EXPECT_EQ(info.EncPassword, CString(c.encPassword)) << c.element;
        EXPECT_EQ(info.Password, CString(c.password)) << c.element;
        EXPECT_EQ(Count(log, "ApplicationXMLDataProvider::GetAdminInfo."), c.warns ? 1 : 0)
            << c.element << log;
    }

    // Reference names lose their last dotted part; children are taken whatever their names.
    AppDocument doc;
    doc.programs = R"(<Programs><ProgramRef Name="Main.spr" Guid="41111111-2222-3333-4444-555555555555"/>)"
                   R"(<ProgramRef Name="A.B.spr" Guid=""/><ProgramRef Name="Plain"/></Programs>)";
    doc.dataTypes = R"(<DataTypes><DataTypeRef Name="T1.dt" Guid="11111111-2222-3333-4444-555555555555"/>)"
                    R"(<Other Name="T2.dt" Guid="21111111-2222-3333-4444-555555555555"/></DataTypes>)";
    doc.diagrams = "";
    doc.libraries = R"(<ConnectedLibraries><ConnectedLibrary Name="Pumps" MajorVersion="1" MinorVersion="2")"
                    R"( Revision="3" FilePath="../Libs"/></ConnectedLibraries>)";
    ApplicationXMLDataProvider provider(parse(doc, parser), true);
    TypeReferenceList references, dataTypes, diagrams;
    UnitReferenceList libraries;
    testing::internal::CaptureStdout();
    provider.GetPrograms(unit, references);
    provider.GetDataTypes(unit, dataTypes);
    provider.GetDiagrams(unit, diagrams);
    provider.GetConnectedLibraries(libraries);
    const std::string log = testing::internal::GetCapturedStdout();
    ASSERT_EQ(references.size(), 3u);
    EXPECT_EQ(std::string(references[0].Name, kIdentLength), "Main" + std::string(28, ' '));
    EXPECT_EQ(references[0].Guid, engine_testing::GuidOf("41111111-2222-3333-4444-555555555555"));
    EXPECT_EQ(std::string(references[1].Name, 3), "A.B");
    EXPECT_EQ(references[1].Guid, GUID{});
    EXPECT_EQ(std::string(references[2].Name, 5), "Plain");
    ASSERT_EQ(dataTypes.size(), 2u);
    EXPECT_EQ(std::string(dataTypes[1].Name, 2), "T2");
    EXPECT_TRUE(diagrams.empty());
    ASSERT_EQ(libraries.size(), 1u);
    EXPECT_EQ(libraries[0].Guid, GUID{});
    EXPECT_EQ(libraries[0].Version, CVersion(1, 2, 3));
    EXPECT_EQ(Count(log, "ApplicationXMLDataProvider::GetPrograms."), 1) << log;
    EXPECT_EQ(Count(log, "ApplicationXMLDataProvider::GetDataTypes."), 0) << log;
    EXPECT_EQ(Count(log, "ApplicationXMLDataProvider::GetDiagrams."), 1) << log;
    EXPECT_EQ(Count(log, "ApplicationXMLDataProvider::GetConnectedLibraries."), 1) << log;
}

TEST_F(ApplicationDocument, ADocumentModelFailureIsTheStoragesErrorWithTheOperationsName) {
    testing::internal::CaptureStdout();
    // Without a root element nothing can be selected.
    ApplicationXMLDataProvider empty{XMLNode(), true};
    ApplicationRootProperties properties;
    empty.GetRootProperties(properties);
    try {
        ApplicationAdminInfo info;
        empty.GetAdminInfo(info);
        FAIL() << "read without a document";
    } catch (const SourceError& error) {
        EXPECT_EQ(error.GetCode(), E_POINTER);
        EXPECT_EQ(error.GetMessageId(), 23080u);
    }
    // A parser that did not complete the schema's defaults leaves ApplicationAdminInfo without
    // EncPassword.
    XMLUtility plain;
    XMLNode root = plain.LoadXML(std::string_view(R"(<ApplicationAdminInfo SILLevel="SIL2"/>)"));
    ASSERT_TRUE(root);
    ApplicationXMLTranslator translator(true);
    ApplicationAdminInfo info;
    try {
        translator.TranslateAdminInfo(root, info);
        FAIL() << "no EncPassword was taken for an empty one";
    } catch (const SourceError& error) {
        EXPECT_EQ(error.GetCode(), E_POINTER);
        EXPECT_EQ(error.GetMessageId(), 23080u);
        EXPECT_TRUE(error.GetSourceBlock().IsEmpty());
        EXPECT_NE(
            error.GetLocation().Find("TavSourceCodeStorage::ApplicationXMLTranslator::TranslateAdminInfo"),
            -1)
            << error.GetLocation().GetString();
    }
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(Count(log, "GetRootProperties."), 1) << log;
    EXPECT_EQ(Count(log, "Source code error when accessing"), 2) << log;
}

TEST_F(ApplicationDocument, TheCentralStoragesListsAreSortedByNameThenIdentity) {
    backend_testing::FakeStorage& storage = engine_testing::ProgramStorage();
    auto entry = [](const char16_t* name, const char* guid) {
        NyDirectoryEntry e;
        e.name = name;
        e.target = engine_testing::GuidOf(guid);
        return e;
    };
    storage.directory = {entry(u"ABD", "00000001-0000-0000-0000-000000000000"),
                         entry(u"abc", "00000003-0000-0000-0000-000000000000"),
                         entry(u"Same", "00000002-0000-0000-0000-000000000001"),
                         entry(u"Same", "00000002-0000-0000-0000-000000000000")};
    CStorageInterface::Instance().TemplateReadInProgress = false;
    CStorageInterface::Instance().ExportInProgress = false;
    ApplicationXMLDataProvider provider{XMLNode(), false};
    TypeReferenceList types, diagrams;
    provider.GetDataTypes(GUID{}, types);
    provider.GetDiagrams(GUID{}, diagrams);
    ASSERT_EQ(types.size(), 4u);
    EXPECT_EQ(std::string(types[0].Name, 3), "abc");
    EXPECT_EQ(std::string(types[1].Name, 3), "ABD");
    EXPECT_EQ(types[2].Guid, engine_testing::GuidOf("00000002-0000-0000-0000-000000000000"));
    ASSERT_EQ(diagrams.size(), 4u);
    EXPECT_EQ(std::string(diagrams[0].Name, 3), "ABD") << "diagrams keep the storage's order";

    storage.answers["ListPrograms"] = E_ACCESSDENIED;
    testing::internal::CaptureStdout();
    try {
        provider.GetPrograms(GUID{}, diagrams);
        FAIL() << "the listing's failure was lost";
    } catch (const SourceError& error) {
        EXPECT_EQ(error.GetMessageId(), 23001u);
        EXPECT_NE(std::string(error.what()).find(" (CStorageInterface::ListPrograms)"), std::string::npos)
            << error.what();
    }
    testing::internal::GetCapturedStdout();
    storage.answers.erase("ListPrograms");
    storage.directory.clear();
}

TEST_F(ApplicationDocument, APlainPasswordOfAnOlderSystemIsStoredProtectedAndWrittenSo) {
    AppDocument doc;
    doc.admin = R"(<ApplicationAdminInfo SimulationMark="0" SILLevel="NonSIL" Password="secret"/>)";
    Store(doc.Text());
    ApplicationReader reader(application);
    ReadStored(reader);
    char expected[kPasswordBufferSize] = "secret";
    PasswordEncoder encoder;
    ASSERT_TRUE(encoder.EncodePassword(expected, 1));
    EXPECT_EQ(application->GetPassword(), CString(expected));
    const std::string written = WriteApplicationDocument(*application);
    EXPECT_NE(written.find(std::string("EncPassword=\"") + expected + "\""), std::string::npos) << written;
    EXPECT_EQ(written.find("Password=\"secret\""), std::string::npos);
}

TEST_F(ApplicationDocument, ConnectedLibrariesThatDifferOrAreMissingAreReported) {
    struct Case {
        const char* library;
        bool rewrite;
        size_t unresolved;
    };
    const Case kCases[] = {
        {R"(Name="Pumps" MajorVersion="1" MinorVersion="2" Revision="3" Guid="7C1E0D2F-4A3B-4C5D-8E6F-A1B2C3D4E5F6")",
         false, 0},
        {R"(Name="PUMPS" MajorVersion="1" MinorVersion="0" Revision="0" Guid="7C1E0D2F-4A3B-4C5D-8E6F-A1B2C3D4E5F6")",
         true, 0},
        {R"(Name="Valves" MajorVersion="1" MinorVersion="0" Revision="0" Guid="")", false, 1},
    };
    for (const Case& c : kCases) {
        ApplicationUnit* unit = NewApplication();
        AppDocument doc;
        doc.libraries = std::string("<ConnectedLibraries><ConnectedLibrary ") + c.library +
                        R"( FilePath="../Libs"/></ConnectedLibraries>)";
        Store(doc.Text(), unit);
        ApplicationReader reader(unit);
        ReadStored(reader);
        EXPECT_EQ(reader.IsRewriteNeeded(), c.rewrite) << c.library;
        EXPECT_EQ(reader.GetUnresolvedLibraries().size(), c.unresolved) << c.library;
        ASSERT_NE(unit->FirstLibraryReference(), nullptr);
        delete unit;
    }
}

TEST_F(ApplicationDocument, ATemplateGivesTypeAndTaskButNotNameDateOrVersion) {
    AppDocument doc;
    doc.root = R"(Name="Template" TaskConnection="C9.Slow" SyntaxVersion="8" ProductVersion="p" Type="VMT")"
               R"( SaveDate="2003-11-03-15:03:15.416")";
    Store(doc.Text());
    ApplicationTemplateReader reader(application);
    ReadStored(reader);
    EXPECT_EQ(application->GetName(), CString("App1"));
    EXPECT_EQ(application->GetSaveDate(), 0u);
    EXPECT_EQ(application->GetVersion(), CVersion(2, 1, 7));
    EXPECT_EQ(application->GetStoredAppType(), kApplicationTypeVMT);
    EXPECT_EQ(GetTaskConnection(*application), CString("C9.Slow"));
    EXPECT_FALSE(reader.AreUnitsListed()) << "six empty lists";
}

TEST_F(ApplicationDocument, TheUpgradeReaderOfOldSyntaxReadsDiagramTypesOnlyWhereTheyExist) {
    struct Case {
        const char* build;
        bool diagramTypes;
    };
    for (const Case& c : {Case{"5.1.22.2", false}, Case{"5.1.1003.1", true}, Case{"5.0.7.0", false}}) {
        ApplicationUnit* unit = NewApplication();
        AppDocument doc;
        doc.root =
            std::string(
                R"(Name="Old" TaskConnection="" SyntaxVersion="5" ProductVersion="p" BuildVersion=")") +
            c.build + "\"";
        doc.diagramTypes =
            R"(<DiagramTypes><DiagramTypeRef Name="Tank.rdt" Guid="51111111-2222-3333-4444-555555555555"/></DiagramTypes>)";
        Store(doc.Text(), unit);
        // The regular reader refuses the older build; the upgrade reader takes it.
        ApplicationReader regular(unit);
        EXPECT_THROW(regular.OpenDocument(), SourceCodeVersionError) << c.build;
        ApplicationUpgradeSV51Reader reader(unit);
        EXPECT_NO_THROW(ReadStored(reader)) << c.build;
        EXPECT_EQ(unit->FirstDiagramType() != nullptr, c.diagramTypes) << c.build;
        EXPECT_EQ(reader.AreUnitsListed(), c.diagramTypes) << c.build;
        delete unit;
    }
}

TEST_F(ApplicationDocument, ARefusedRootModuleTypeFailsTheReadUnderTheUnitsName) {
    AppDocument doc;
    Store(doc.Text());
    translation.failure = E_INVALIDARG;
    ApplicationReader reader(application);
    testing::internal::CaptureStdout();
    try {
        ReadStored(reader);
        FAIL() << "the refused root module type went unnoticed";
    } catch (const SourceError& error) {
        EXPECT_EQ(error.GetCode(), E_INVALIDARG);
        EXPECT_EQ(error.GetMessageId(), 23001u);
        EXPECT_EQ(error.GetSourceBlock(), CString("App1"));
        EXPECT_STREQ(error.what(), "The root module type is refused (OpenIF::SetRootModType)");
        EXPECT_NE(error.GetLocation().Find("ApplicationReader::ProcessRootModType"), -1);
    }
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(application->GetSourceCodeStatus(), kSourceCodeStatusBad);
    EXPECT_EQ(application->GetState(), kUnitClosed) << "what was read before stays";
}

// Whatever the stored text holds: a read unit or an error with the unit's status bad.
TEST_F(ApplicationDocument, FuzzTheApplicationReader) {
    AppDocument full;
    full.libraries =
        R"(<ConnectedLibraries><ConnectedLibrary Name="Pumps" MajorVersion="1" MinorVersion="2")"
        R"( Revision="3" Guid="7C1E0D2F-4A3B-4C5D-8E6F-A1B2C3D4E5F6" FilePath="../Libs"/></ConnectedLibraries>)";
    full.programs =
        R"(<Programs><ProgramRef Name="Main.spr" Guid="41111111-2222-3333-4444-555555555555"/></Programs>)";
    full.dataTypes =
        R"(<DataTypes><DataTypeRef Name="T.dt" Guid="11111111-2222-3333-4444-555555555555"/></DataTypes>)";
    std::vector<std::string> seeds = {full.Text(), AppDocument().Text(),
                                      engine_testing::TestDataFile("application_golden.app")};
    std::vector<std::string> words = {"<",        ">",         "/>",    "\"",          "Password=\"x\"",
                                      "SILLevel", "Guid=\"\"", ".spr",  "<Programs>",  "</Programs>",
                                      "Type=",    "CodePage=", "&amp;", "EncPassword", "<ConnectedLibrary "};
    testing::internal::CaptureStdout();
    platform::os::testing::MutationFuzzer(seeds, words).Run([&](std::string_view input) {
        ApplicationUnit* unit = NewApplication();
        Store(std::string(input), unit);
        try {
            ApplicationReader reader(unit);
            ReadStored(reader);
            if (reader.HasDocument()) {
                EXPECT_EQ(unit->GetSourceCodeStatus(), kSourceCodeStatusGood);
            }
        } catch (const SourceCodeVersionError&) {
        } catch (const SourceError&) {
            EXPECT_EQ(unit->GetSourceCodeStatus(), kSourceCodeStatusBad);
        }
        delete unit;
    });
    testing::internal::GetCapturedStdout();
}

} // namespace
} // namespace TavSourceCodeStorage
