// The hardware library document against the hardware library reader, the refresher and both data
// providers, in a project folder of the test's own: a golden document read into the model and written
// again from it, the lenient readings, the refresh of each part, and damaged documents.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/HWLibrary/hw_library_reader.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/HWLibrary/hw_library_writer.h"

#include "platform/os/fuzz_test_util.h"
#include "platform/os/temp_dir_test_util.h"
#include "runtime/base/codepage.h"
#include "runtime/base/list.h"
#include "runtime/base/password_encoder.h"
#include "runtime/system/files/file_utility.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/sc_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_code_parser.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/HWLibrary/hw_library_model_values.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/container_reader_table.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/fou_properties.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/storage_engine_module.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_library_contents.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_type.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace TavSourceCodeStorage {
namespace {

using engine_testing::Count;

// The hardware library document written from a data provider in the document's order, as the
// hardware library writer walks the director.
std::string WriteHWLibraryDocument(IHWLibraryDataProvider& provider, const HWLibraryUnit& unit) {
    XMLTextWriter writer;
    writer.SetIndent(true);
    writer.EnableCheckSum();
    HWLibraryXMLTranslator translator;
    writer.StartDocument();
    writer.StartElementNS("HardwareLibrary", kSourceCodeNamespace);
    FOURootProperties root;
    provider.GetRootProperties(root);
    root.CodePage = 1252;
    root.ProductVersion = "6.1.1000.69";
    translator.TranslateRootProperties(writer, root);
    HWLibraryAdminInfo admin;
    provider.GetAdminInfo(admin);
    translator.TranslateAdminInfo(writer, admin);
    CVersion version;
    provider.GetVersionInfo(version);
    translator.TranslateVersionInfo(writer, version);
    AccessRecord access;
    provider.GetAccessInfo(access);
    translator.TranslateAccessInfo(writer, access);
    writer.StartElement("HardwareLibrarySourceBlocks");
    HardwareTypeReferenceList types;
    provider.GetHardwareTypes(unit.GetIdentityGUID(), types);
    translator.TranslateHardwareTypes(writer, types);
    DIWImportFileReferenceList imports;
    provider.GetDIWImportFiles(imports);
    translator.TranslateDIWImportFiles(writer, imports);
    HardwareFile help;
    provider.GetHardwareHelpFiles(help);
    translator.TranslateHardwareHelpFiles(writer, help);
    HardwareFileList icons;
    provider.GetHardwareIconFiles(icons);
    translator.TranslateHardwareIconFiles(writer, icons);
    writer.EndElement();
    writer.EndElement();
    return writer.GetText();
}

// A hardware library document with parts replaced by the case; a check sum when it has a build
// version.
struct HwlDocument {
    std::string root = R"(Name="IO" ProductVersion="6.1.1000.69" BuildVersion="6.1.1000.69")"
                       R"( SaveDate="2005-06-01-08:00:00.000" CodePage="1252")";
    std::string admin = R"(<HardwareLibraryAdminInfo EncPassword=""/>)";
    std::string version = R"(<VersionInfo MajorVersion="1" MinorVersion="4" Revision="2"/>)";
    std::string access = R"(<AccessInfo Guid="A1B2C3D4-0000-4000-8000-000000000001" State="Open"/>)";
    std::string types = "<HardwareTypes/>";
    std::string imports = "<DIWImportFiles/>";
    std::string help = "<HardwareHelpFiles/>";
    std::string icons = "<HardwareIconFiles/>";

    std::string Text() const {
        const std::string body =
            R"(<?xml version="1.0" encoding="UTF-16"?><HardwareLibrary xmlns="TavSourceCodeSchema3_0" )" +
            root + ">" + admin + version + access + "<HardwareLibrarySourceBlocks>" + types + imports + help +
            icons + "</HardwareLibrarySourceBlocks>";
        return root.find("BuildVersion") == std::string::npos
                   ? body + "</HardwareLibrary>"
                   : engine_testing::WithCheckSum(body, "</HardwareLibrary>");
    }
};

constexpr char kTypeA[] = "C1000001-0000-4000-8000-000000000001";
constexpr char kTypeB[] = "C1000001-0000-4000-8000-000000000002";
constexpr char kTypeC[] = "C1000001-0000-4000-8000-000000000003";

std::string TypeRef(const char* name, const char* guid) {
    return std::string(R"(<HardwareTypeRef Name=")") + name + R"(" Guid=")" + guid + "\"/>";
}

uint64_t Stamp(const char* text) {
    bool ok = false;
    return CStringToDateAndTime(text, ok);
}

class HWLibraryDocument : public ::testing::Test {
protected:
    void SetUp() override {
        engine_testing::InitEngineModel();
        project = std::make_unique<engine_testing::LocalFileProject>(folder.path());
        library = NewLibrary();
        (*project)->InsertHWLibrary(library);
    }
    void TearDown() override { project.reset(); }

    HWLibraryUnit* NewLibrary() {
        auto* unit = new HWLibraryUnit("IO", (folder.path() + "/HW").c_str());
        unit->SetVersion(CVersion(1, 4, 2));
        return unit;
    }
    void Store(const std::string& text, HWLibraryUnit* unit = nullptr) {
        unit = unit != nullptr ? unit : library;
        CString error;
        ASSERT_TRUE(SUCCEEDED(FileUtility::writeTextFile(
            unit->GetSourceCodePath(), unit->GetFileNameWithExtension(), text, nullptr, error)))
            << error.GetString();
    }
    template <class Reader> void ReadStored(Reader& reader) {
        reader.OpenDocument();
        reader.ReadContent();
        reader.CloseDocument();
    }
    // The library read from the first document, then refreshed from the second.
    std::unique_ptr<HWLibraryRefresher> Refresh(const HwlDocument& first, const HwlDocument& second) {
        Store(first.Text());
        HWLibraryReader reader(library);
        ReadStored(reader);
        Store(second.Text());
        auto refresher = std::make_unique<HWLibraryRefresher>(library);
        testing::internal::CaptureStdout();
        ReadStored(*refresher);
        testing::internal::GetCapturedStdout();
        return refresher;
    }
    std::vector<std::string> TypeNames() {
        std::vector<std::string> names;
        for (void* e = library->HWTypeList() ? First(library->HWTypeList()) : nullptr; e; e = SuccElem(e))
            names.push_back(static_cast<HWType*>(e)->GetStoredName().GetString());
        return names;
    }

    platform::os::testing::TempDir folder{"engine_hw_libraries"};
    std::unique_ptr<engine_testing::LocalFileProject> project;
    HWLibraryUnit* library = nullptr;
};

// The model of the golden document, made by hand.
void FillGoldenHWLibrary(HWLibraryUnit& unit) {
    unit.SetIdentityGUID(engine_testing::GuidOf("a1b2c3d4-0000-4000-8000-000000000001"));
    unit.SetState(kUnitClosed);
    unit.SetBuildVersionText("6.1.1000.69");
    unit.SetSaveDate(Stamp("2005-06-01-08:00:00.000"));
    unit.SetStoredPassword("P&w");
    SetConnectUnique(unit, true);
    HWLibraryContents::AddHWType(unit, "AI810", "")->SetGuidValue(engine_testing::GuidOf(kTypeA));
    HWLibraryContents::AddHWType(unit, "DO 820/x.1", "")->SetGuidValue(engine_testing::GuidOf(kTypeB));
    auto stamp = [](HWFileObject* file, const char* version, const char* time) {
        file->SetVersion(version);
        file->SetTimeStamp(TimeValueOfStamp(Stamp(time)));
    };
    DIWImportFile* gsd = HWLibraryContents::AddDIWImportFile(unit, "Profibus", "gsd");
    gsd->SetParserName("GSDParser");
    stamp(gsd, "2.1", "2005-05-30-12:00:00.000");
    DIWConfigFile* config = gsd->CreateDIWConfigFile();
    config->SetExtension("cfg");
    stamp(config, "1.0", "2005-05-30-12:00:01.000");
    DIWImportFile* plain = HWLibraryContents::AddDIWImportFile(unit, "Serial", "xml");
    stamp(plain, "1.0", "2005-05-30-12:00:02.000");
    HWHelpFile* help = HWLibraryContents::AddHWHelpFile(unit, "IOHelp");
    help->SetExtension("hlp");
    stamp(help, "3", "2005-05-30-12:00:03.000");
    HWIconFile* icon = HWLibraryContents::AddHWIconFile(unit, "AI810");
    stamp(icon, "1", "2005-05-30-12:00:04.000");
}

TEST_F(HWLibraryDocument, TheGoldenDocumentIsReadIntoTheModelAndWrittenAgainByteForByte) {
    HWLibraryUnit* made = NewLibrary();
    FillGoldenHWLibrary(*made);
    HWLibraryDataProvider fromModel(*made);
    engine_testing::ExpectGoldenFile(WriteHWLibraryDocument(fromModel, *made), "hw_library_golden.hwl");
    {
        // The hardware library writer the write visitor uses gives the same document.
        HWLibraryWriter writer(made, false);
        writer.WriteDocument();
        EXPECT_EQ(writer.GetTextWriter().GetText(), engine_testing::TestDataFile("hw_library_golden.hwl"));
    }
    delete made;

    const std::string golden = engine_testing::TestDataFile("hw_library_golden.hwl");
    ASSERT_FALSE(golden.empty());
    Store(golden);
    HWLibraryReader reader(library);
    ReadStored(reader);
    EXPECT_EQ(library->GetSourceCodeStatus(), kSourceCodeStatusGood);
    EXPECT_TRUE(reader.AreTypesChanged());
    EXPECT_EQ(library->GetPassword(), CString("P&w"));
    EXPECT_TRUE(IsConnectUnique(*library));
    EXPECT_FALSE(library->IsInstallationLibrary());
    EXPECT_EQ(TypeNames(), (std::vector<std::string>{"AI810", "DO 820/x.1"})) << "names kept whole";
    DIWImportFile* gsd = HWLibraryContents::FindDIWImportFile(*library, "PROFIBUS");
    ASSERT_NE(gsd, nullptr);
    EXPECT_FALSE(gsd->IsNew()) << "a listed file is stored already";
    ASSERT_NE(gsd->GetDIWConfigFile(), nullptr);
    EXPECT_FALSE(gsd->GetDIWConfigFile()->IsNew());
    EXPECT_EQ(HWLibraryContents::FindDIWImportFile(*library, "Serial")->GetDIWConfigFile(), nullptr);
    ASSERT_NE(HWLibraryContents::GetHelpFile(*library), nullptr);

    HWLibraryDataProvider provider(*library);
    EXPECT_EQ(WriteHWLibraryDocument(provider, *library), golden);
}

TEST_F(HWLibraryDocument, TheDirectorVisitsInTheDocumentsOrder) {
    struct Recorder final : HWLibraryDataDirector {
        std::vector<std::string> calls;
        void ProcessRootProperties() override { calls.push_back("root"); }
        void ProcessAdminInfo() override { calls.push_back("admin"); }
        void ProcessVersionInfo() override { calls.push_back("version"); }
        void ProcessAccessInfo() override { calls.push_back("access"); }
        void ProcessHardwareTypes() override { calls.push_back("types"); }
        void ProcessDIWImportFiles() override { calls.push_back("imports"); }
        void ProcessHardwareHelpFiles() override { calls.push_back("help"); }
        void ProcessHardwareIconFiles() override { calls.push_back("icons"); }
    } recorder;
    recorder.Direct();
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"root", "admin", "version", "access", "types",
                                                        "imports", "help", "icons"}));
}

TEST_F(HWLibraryDocument, FileRecordsCompareByExtensionAndAttributesOnly) {
    DIWImportFileReference a;
    a.Name = "Profibus";
    a.Version = "1";
    a.Extension = "gsd";
    a.TimeStamp = 7;
    struct Case {
        const char* what;
        void (*change)(DIWImportFileReference&);
        bool equalsFile;
        bool equals;
    };
    const Case kCases[] = {
        {"parser", [](DIWImportFileReference& r) { r.ParserName = "Other"; }, true, true},
        {"config", [](DIWImportFileReference& r) { r.DIWConfigFile.Name = "Cfg"; }, true, true},
        {"extension", [](DIWImportFileReference& r) { r.Extension = "GSD"; }, false, true},
        {"version", [](DIWImportFileReference& r) { r.Version = "2"; }, false, false},
        {"name case", [](DIWImportFileReference& r) { r.Name = "PROFIBUS"; }, false, false},
        {"time", [](DIWImportFileReference& r) { r.TimeStamp = 8; }, false, false},
    };
    for (const Case& c : kCases) {
        DIWImportFileReference b = a;
        c.change(b);
        EXPECT_EQ(a.EqualsFile(b), c.equalsFile) << c.what;
        EXPECT_EQ(a.Equals(b), c.equals) << c.what;
    }
}

TEST_F(HWLibraryDocument, TheModelsProviderReportsTheWorkstationsCodePageAndLeavesAMissingHelpFile) {
    HWLibraryDataProvider provider(*library);
    FOURootProperties properties;
    properties.CodePage = 4711;
    properties.SyntaxVersion = "kept";
    provider.GetRootProperties(properties);
    EXPECT_EQ(properties.CodePage, SystemAnsiCodePage());
    EXPECT_EQ(properties.SyntaxVersion, CString("kept"));
    HardwareFile help;
    help.Name = "untouched";
    provider.GetHardwareHelpFiles(help);
    EXPECT_EQ(help.Name, CString("untouched"));
}

// The lenient readings: each case one element, its record, and whether the getter warned.
TEST_F(HWLibraryDocument, EachElementIsReadLenientlyWithTheWarningOfItsGetter) {
    CSourceCodeParser parser;
    auto parse = [&](const HwlDocument& doc) {
        XMLNode root = parser.LoadXML(std::string_view(doc.Text()));
        EXPECT_TRUE(root) << parser.GetErrorText().GetString() << doc.Text();
        return root;
    };
    struct RootCase {
        const char* codePage;
        const char* saveDate;
        uint32_t expected;
        bool warns;
    };
    for (const RootCase& c :
         {RootCase{"1252", "", 1252, false}, RootCase{"", "", 0, false}, RootCase{"1252x", "", 0, true},
          RootCase{"99999999999", "", 0, true}, RootCase{"1252", "soon", 1252, true}}) {
        HwlDocument doc;
        doc.root = std::string(R"(Name="IO" ProductVersion="p" BuildVersion="b" SaveDate=")") + c.saveDate +
                   R"(" CodePage=")" + c.codePage + "\"";
        HWLibraryXMLDataProvider provider(parse(doc), true);
        FOURootProperties properties;
        properties.CodePage = 77;
        testing::internal::CaptureStdout();
        provider.GetRootProperties(properties);
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(properties.CodePage, c.expected) << c.codePage;
        EXPECT_EQ(Count(log, "Some XML attributes where not correctly retrieved in method "
                             "TavSourceCodeStorage::HWLibraryXMLDataProvider::GetRootProperties."),
                  c.warns ? 1 : 0)
            << c.codePage << " " << c.saveDate << log;
    }

    struct AdminCase {
        const char* attributes;
        const char* encPassword;
        const char* password;
        bool internal;
        bool unique;
        bool warns;
    };
    const AdminCase kAdmin[] = {
        {R"(Password="old")", "as passed", "old", false, false, false},
        {R"(EncPassword="" Password="old" InternalLibrary="1" ConnectUnique="true")", "", "", true, true,
         false},
        {R"(EncPassword="E" ConnectUnique="maybe")", "E", "", false, false, true},
    };
    for (const AdminCase& c : kAdmin) {
        HwlDocument doc;
        doc.admin = std::string("<HardwareLibraryAdminInfo ") + c.attributes + "/>";
        HWLibraryXMLDataProvider provider(parse(doc), true);
        HWLibraryAdminInfo info;
        info.EncPassword = "as passed";
        testing::internal::CaptureStdout();
        provider.GetAdminInfo(info);
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(info.EncPassword, CString(c.encPassword)) << c.attributes;
        EXPECT_EQ(info.Password, CString(c.password)) << c.attributes;
        EXPECT_EQ(info.InternalLibrary, c.internal) << c.attributes;
        EXPECT_EQ(info.ConnectUnique, c.unique) << c.attributes;
        EXPECT_EQ(Count(log, "HWLibraryXMLDataProvider::GetAdminInfo."), c.warns ? 1 : 0)
            << c.attributes << log;
    }

    // List children whatever their names; a missing Name keeps the record; the schema's extension;
    // an empty time stamp is 0; a missing list leaves the caller's list.
    HwlDocument doc;
    doc.types =
        "<HardwareTypes>" + TypeRef("NoDot", kTypeA) + TypeRef("A.B.hwt", kTypeB) + "</HardwareTypes>";
    doc.imports =
        R"(<DIWImportFiles><DIWImportFile Name="One" Version="1" TimeStamp="" ParserName="P"/>)"
        R"(<Other Version="2" TimeStamp="" Extension="x"><Anything Name="Cfg" Version="c")"
        R"( TimeStamp="" Extension="cfg"/></Other>)"
        R"(<DIWImportFile Name="Three" Version="3" TimeStamp="2005-05-30-12:00:00.000" Extension="g"/>)"
        "</DIWImportFiles>";
    doc.icons = "";
    HWLibraryXMLDataProvider provider(parse(doc), true);
    HardwareTypeReferenceList types;
    DIWImportFileReferenceList imports;
    HardwareFileList icons(2);
    testing::internal::CaptureStdout();
    provider.GetHardwareTypes(GUID{}, types);
    provider.GetDIWImportFiles(imports);
    provider.GetHardwareIconFiles(icons);
    const std::string log = testing::internal::GetCapturedStdout();
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types.front().Name, CString("NoDot"));
    EXPECT_EQ(types.back().Name, CString("A.B"));
    ASSERT_EQ(imports.size(), 3u);
    auto first = imports.begin();
    EXPECT_EQ(first->Extension, CString("gsd"));
    EXPECT_EQ(first->TimeStamp, 0u);
    EXPECT_EQ(first->ParserName, CString("P"));
    auto second = std::next(first);
    EXPECT_TRUE(second->Name.IsEmpty());
    EXPECT_EQ(second->DIWConfigFile.Name, CString("Cfg"));
    EXPECT_EQ(std::next(second)->TimeStamp, Stamp("2005-05-30-12:00:00.000"));
    EXPECT_EQ(icons.size(), 2u);
    EXPECT_EQ(Count(log, "HWLibraryXMLDataProvider::GetHardwareTypes."), 0) << log;
    EXPECT_EQ(Count(log, "HWLibraryXMLDataProvider::GetDIWImportFiles."), 1) << log;
    EXPECT_EQ(Count(log, "HWLibraryXMLDataProvider::GetHardwareIconFiles."), 1) << log;
}

TEST_F(HWLibraryDocument, ADocumentModelFailureIsTheStoragesErrorWithTheOperationsName) {
    testing::internal::CaptureStdout();
    HWLibraryXMLDataProvider empty{XMLNode(), true};
    FOURootProperties properties;
    empty.GetRootProperties(properties);
    try {
        DIWImportFileReferenceList files;
        empty.GetDIWImportFiles(files);
        FAIL() << "read without a document";
    } catch (const SourceError& error) {
        EXPECT_EQ(error.GetCode(), E_POINTER);
        EXPECT_EQ(error.GetMessageId(), 23080u);
    }
    XMLUtility plain;
    XMLNode root = plain.LoadXML(std::string_view(R"(<HardwareLibraryAdminInfo Password="x"/>)"));
    ASSERT_TRUE(root);
    HWLibraryXMLTranslator translator;
    HWLibraryAdminInfo info;
    try {
        translator.TranslateAdminInfo(root, info);
        FAIL() << "no EncPassword was taken for an empty one";
    } catch (const SourceError& error) {
        EXPECT_EQ(error.GetCode(), E_POINTER);
        EXPECT_NE(
            error.GetLocation().Find("TavSourceCodeStorage::HWLibraryXMLTranslator::TranslateAdminInfo"), -1)
            << error.GetLocation().GetString();
    }
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(Count(log, "HWLibraryXMLDataProvider::GetRootProperties."), 1) << log;
}

TEST_F(HWLibraryDocument, TheCentralStoragesTypesAreSortedByExactNameThenIdentity) {
    backend_testing::FakeStorage& storage = engine_testing::ProgramStorage();
    auto entry = [](const char16_t* name, const char* guid) {
        NyDirectoryEntry e;
        e.name = name;
        e.target = engine_testing::GuidOf(guid);
        return e;
    };
    storage.directory = {entry(u"b", "00000001-0000-0000-0000-000000000000"),
                         entry(u"B", "00000003-0000-0000-0000-000000000000"),
                         entry(u"Same", "00000002-0000-0000-0000-000000000001"),
                         entry(u"Same", "00000002-0000-0000-0000-000000000000")};
    HWLibraryXMLDataProvider provider{XMLNode(), false};
    HardwareTypeReferenceList types;
    provider.GetHardwareTypes(GUID{}, types);
    std::vector<std::string> order;
    for (const HardwareTypeReference& type : types)
        order.push_back(type.Name.GetString());
    EXPECT_EQ(order, (std::vector<std::string>{"B", "Same", "Same", "b"}));
    EXPECT_EQ(std::next(types.begin())->Guid, engine_testing::GuidOf("00000002-0000-0000-0000-000000000000"));

    storage.answers["ListHWTypes"] = E_ACCESSDENIED;
    testing::internal::CaptureStdout();
    try {
        provider.GetHardwareTypes(GUID{}, types);
        FAIL() << "the listing's failure was lost";
    } catch (const SourceError& error) {
        EXPECT_EQ(error.GetMessageId(), 23001u);
        EXPECT_NE(std::string(error.what()).find(" (CStorageInterface::ListHWTypes)"), std::string::npos)
            << error.what();
    }
    testing::internal::GetCapturedStdout();
    storage.answers.erase("ListHWTypes");
    storage.directory.clear();
}

TEST_F(HWLibraryDocument, AFirstReadMakesTheListedTypesWhateverTheBuildAndProtectsAPlainPassword) {
    struct Case {
        const char* build;
        std::string types;
        const char* admin;
        size_t count;
    };
    const Case kCases[] = {
        {"5.0.7.0",
         "<HardwareTypes>" + TypeRef("A.hwt", kTypeA) + TypeRef("B.hwt", kTypeB) + TypeRef("C.hwt", kTypeC) +
             "</HardwareTypes>",
         R"(<HardwareLibraryAdminInfo Password="secret" InternalLibrary="1"/>)", 3},
        {"6.1.1000.69", "<HardwareTypes/>", R"(<HardwareLibraryAdminInfo EncPassword="K9"/>)", 0},
    };
    char protectedSecret[kPasswordBufferSize] = "secret";
    PasswordEncoder encoder;
    ASSERT_TRUE(encoder.EncodePassword(protectedSecret, 1));
    for (const Case& c : kCases) {
        auto* unit = NewLibrary();
        const CString folder = unit->GetDirectory();
        HwlDocument doc;
        doc.root = std::string(R"(Name="IO" ProductVersion="p" BuildVersion=")") + c.build +
                   R"(" SaveDate="" CodePage="1252")";
        doc.types = c.types;
        doc.admin = c.admin;
        Store(doc.Text(), unit);
        HWLibraryReader reader(unit);
        ReadStored(reader);
        EXPECT_EQ(reader.AreTypesChanged(), c.count != 0) << c.build;
        EXPECT_EQ(unit->HWTypeList() != nullptr ? Cardinality(unit->HWTypeList()) : 0u, c.count) << c.build;
        EXPECT_TRUE(unit->IsContentLoaded()) << c.build;
        if (c.count != 0) {
            EXPECT_EQ(unit->GetPassword(), CString(protectedSecret));
            EXPECT_EQ(unit->GetDirectory(), CString("HWLibraries:"));
            EXPECT_EQ(HWLibraryContents::FindHWTypeByBinaryGUID(*unit, engine_testing::GuidOf(kTypeC))->GetStoredName(),
                      CString("C"));
        } else {
            EXPECT_EQ(unit->GetPassword(), CString("K9"));
            EXPECT_EQ(unit->GetDirectory(), folder);
        }
        delete unit;
    }
}

// The document every refresh case starts from.
HwlDocument RefreshBase() {
    HwlDocument base;
    base.types = "<HardwareTypes>" + TypeRef("A.hwt", kTypeA) + TypeRef("B.hwt", kTypeB) + "</HardwareTypes>";
    base.imports = R"(<DIWImportFiles><DIWImportFile Name="Pb" Version="1" TimeStamp="" Extension="gsd">)"
                   R"(<DIWConfigFile Name="Pb" Version="1" TimeStamp="" Extension="cfg"/></DIWImportFile>)"
                   R"(<DIWImportFile Name="Ser" Version="1" TimeStamp="" Extension="gsd"/></DIWImportFiles>)";
    base.help =
        R"(<HardwareHelpFiles><HWHelpFile Name="H" Version="1" TimeStamp="" Extension="hlp"/></HardwareHelpFiles>)";
    base.icons =
        R"(<HardwareIconFiles><HWIconFile Name="I" Version="1" TimeStamp="" Extension="ico"/></HardwareIconFiles>)";
    return base;
}

TEST_F(HWLibraryDocument, ARefreshChangesOnlyWhatDiffers) {
    auto* controller = new ControlSystem("PLC1", folder.path().c_str());
    (*project)->InsertControlSystem(controller);
    auto* reference = new HWLibraryRef();
    reference->SetName("IO");
    reference->SetVersion(CVersion(1, 4, 2), true);
    controller->InsertHWLibraryRef(reference);

    struct Case {
        const char* what;
        void (*change)(HwlDocument&);
        bool content;
        bool identity;
        bool types;
        const char* referenceName;
        CVersion referenceVersion;
    };
    const Case kCases[] = {
        {"nothing", [](HwlDocument&) {}, false, false, false, "IO", CVersion(1, 4, 2)},
        {"an import file's version",
         [](HwlDocument& d) {
             d.imports =
                 R"(<DIWImportFiles><DIWImportFile Name="Pb" Version="2" TimeStamp="" Extension="gsd">)"
                 R"(<DIWConfigFile Name="Pb" Version="1" TimeStamp="" Extension="cfg"/></DIWImportFile>)"
                 R"(<DIWImportFile Name="Ser" Version="1" TimeStamp="" Extension="gsd"/></DIWImportFiles>)";
         },
         true, false, false, "IO", CVersion(1, 4, 2)},
        {"the library's name",
         [](HwlDocument& d) {
             d.root = R"(Name="IO2" ProductVersion="6.1.1000.69" BuildVersion="6.1.1000.69")"
                      R"( SaveDate="2005-06-01-08:00:00.000" CodePage="1252")";
         },
         false, true, false, "IO2", CVersion(1, 4, 2)},
        {"the library's version",
         [](HwlDocument& d) {
             d.version = R"(<VersionInfo MajorVersion="1" MinorVersion="5" Revision="0"/>)";
         },
         true, true, false, "IO", CVersion(1, 5, 0)},
        {"a type's name",
         [](HwlDocument& d) {
             d.types = "<HardwareTypes>" + TypeRef("A2.hwt", kTypeA) + TypeRef("B.hwt", kTypeB) +
                       "</HardwareTypes>";
         },
         true, false, false, "IO", CVersion(1, 4, 2)},
        {"the help file", [](HwlDocument& d) { d.help = "<HardwareHelpFiles/>"; }, true, false, false, "IO",
         CVersion(1, 4, 2)},
        {"a configuration file",
         [](HwlDocument& d) {
             d.imports =
                 R"(<DIWImportFiles><DIWImportFile Name="Pb" Version="1" TimeStamp="" Extension="gsd"/>)"
                 R"(<DIWImportFile Name="Ser" Version="1" TimeStamp="" Extension="gsd"/></DIWImportFiles>)";
         },
         true, false, false, "IO", CVersion(1, 4, 2)},
        {"an import file gone",
         [](HwlDocument& d) {
             d.imports =
                 R"(<DIWImportFiles><DIWImportFile Name="Ser" Version="1" TimeStamp="" Extension="gsd"/>)"
                 "</DIWImportFiles>";
         },
         true, false, false, "IO", CVersion(1, 4, 2)},
        {"an icon file replaced",
         [](HwlDocument& d) {
             d.icons = R"(<HardwareIconFiles><HWIconFile Name="J" Version="1" TimeStamp="" Extension="ico"/>)"
                       "</HardwareIconFiles>";
         },
         true, false, false, "IO", CVersion(1, 4, 2)},
        {"a new type and one gone",
         [](HwlDocument& d) {
             d.types =
                 "<HardwareTypes>" + TypeRef("A.hwt", kTypeA) + TypeRef("C.hwt", kTypeC) + "</HardwareTypes>";
         },
         true, false, true, "IO", CVersion(1, 4, 2)},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        HWLibraryUnit* unit = NewLibrary();
        (*project)->InsertHWLibrary(unit);
        const HwlDocument base = RefreshBase();
        Store(base.Text(), unit);
        HWLibraryReader reader(unit);
        ReadStored(reader);
        HWType* typeA = HWLibraryContents::FindHWTypeByBinaryGUID(*unit, engine_testing::GuidOf(kTypeA));
        DIWImportFile* serial = HWLibraryContents::FindDIWImportFile(*unit, "Ser");
        HwlDocument changed = base;
        c.change(changed);
        Store(changed.Text(), unit);
        // A unit read well is refreshed only when its document's save date moved: read in full here.
        if (std::string(c.what) != "nothing")
            unit->SetSourceCodeStatus(0);
        HWLibraryRefresher refresher(unit);
        testing::internal::CaptureStdout();
        ReadStored(refresher);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(refresher.IsContentChanged(), c.content);
        EXPECT_EQ(refresher.IsIdentityChanged(), c.identity);
        EXPECT_EQ(refresher.AreTypesChanged(), c.types);
        EXPECT_EQ(unit->GetSourceCodeStatus(), kSourceCodeStatusGood);
        EXPECT_EQ(HWLibraryContents::FindHWTypeByBinaryGUID(*unit, engine_testing::GuidOf(kTypeA)), typeA)
            << "a type is renamed in place";
        EXPECT_EQ(HWLibraryContents::FindDIWImportFile(*unit, "Ser"), serial) << "an unchanged file object stays";
        EXPECT_EQ(reference->GetName(), CString(c.referenceName));
        EXPECT_EQ(reference->GetVersion(), c.referenceVersion);
        // The unit now holds what the changed document holds.
        HWLibraryDataProvider provider(*unit);
        CSourceCodeParser parser;
        HWLibraryXMLDataProvider stored(parser.LoadXML(std::string_view(changed.Text())), true);
        EXPECT_EQ(WriteHWLibraryDocument(provider, *unit), WriteHWLibraryDocument(stored, *unit));
        // Back to the references as they were for the next case.
        reference->SetName("IO");
        reference->SetVersion(CVersion(1, 4, 2), true);
    }
}

TEST_F(HWLibraryDocument, RelistingTheTypesDeletesTheOnesTheStorageNoLongerHolds) {
    HwlDocument doc = RefreshBase();
    Store(doc.Text());
    HWLibraryReader reader(library);
    ReadStored(reader);
    backend_testing::FakeStorage& storage = engine_testing::ProgramStorage();
    NyDirectoryEntry a;
    a.name = u"A";
    a.target = engine_testing::GuidOf(kTypeA);
    storage.directory = {a};
    HWLibraryRefresher refresher(library);
    refresher.RefreshHardwareTypes();
    storage.directory.clear();
    EXPECT_TRUE(refresher.AreTypesChanged());
    EXPECT_TRUE(refresher.IsContentChanged());
    EXPECT_EQ(TypeNames(), std::vector<std::string>{"A"});
    EXPECT_EQ(library->GetSourceCodeStatus(), kSourceCodeStatusGood);

    storage.answers["ListHWTypes"] = E_ACCESSDENIED;
    testing::internal::CaptureStdout();
    EXPECT_THROW(refresher.RefreshHardwareTypes(), SourceError);
    testing::internal::GetCapturedStdout();
    storage.answers.erase("ListHWTypes");
    EXPECT_EQ(library->GetSourceCodeStatus(), kSourceCodeStatusBad);
}

TEST_F(HWLibraryDocument, TheEngineRegistersTheReaderForANewLibraryAndTheRefresherForARead) {
    RegisterLibraryReadersAndWriters();
    const ContainerReaderMaker maker = FindContainerReader(ContainerKind::HWLibrary);
    ASSERT_NE(maker, nullptr);
    std::unique_ptr<FOUReader> first = maker(library);
    EXPECT_STREQ(first->GetRootNodeName(), "HardwareLibrary");
    EXPECT_EQ(dynamic_cast<HWLibraryRefresher*>(first.get()), nullptr);
    library->SetSaveDate(Stamp("2005-06-01-08:00:00.000"));
    std::unique_ptr<FOUReader> again = maker(library);
    EXPECT_NE(dynamic_cast<HWLibraryRefresher*>(again.get()), nullptr);
}

// Whatever the stored text holds: a read or refreshed unit, or an error with the unit's status bad.
TEST_F(HWLibraryDocument, FuzzTheHardwareLibraryReaderAndRefresher) {
    std::vector<std::string> seeds = {RefreshBase().Text(), HwlDocument().Text(),
                                      engine_testing::TestDataFile("hw_library_golden.hwl")};
    std::vector<std::string> words = {"<",
                                      ">",
                                      "/>",
                                      "\"",
                                      "Password=\"x\"",
                                      "Guid=\"\"",
                                      ".hwt",
                                      "TimeStamp=",
                                      "<DIWConfigFile Name=\"c\"/>",
                                      "&amp;",
                                      "CodePage=\"9x\"",
                                      "InternalLibrary=\"1\"",
                                      "<HWHelpFile/>"};
    const std::string base = RefreshBase().Text();
    testing::internal::CaptureStdout();
    platform::os::testing::MutationFuzzer(seeds, words).Run([&](std::string_view input) {
        // A first read of the input, and a refresh from it of a library read from the sound document.
        for (bool refresh : {false, true}) {
            HWLibraryUnit* unit = NewLibrary();
            (*project)->InsertHWLibrary(unit);
            try {
                if (refresh) {
                    Store(base, unit);
                    HWLibraryReader first(unit);
                    ReadStored(first);
                    unit->SetSourceCodeStatus(0);
                }
                Store(std::string(input), unit);
                if (refresh) {
                    HWLibraryRefresher refresher(unit);
                    ReadStored(refresher);
                } else {
                    HWLibraryReader reader(unit);
                    ReadStored(reader);
                }
            } catch (const SourceError&) {
                EXPECT_NE(unit->GetSourceCodeStatus(), kSourceCodeStatusGood);
            }
        }
    });
    testing::internal::GetCapturedStdout();
}

} // namespace
} // namespace TavSourceCodeStorage
