// The controller document against the controller reader and both data providers, in a project
// folder of the test's own, with the controller's parts that other subsystems keep (hardware,
// tasks, distribution, access variables) recorded by a stand-in: a golden document read into the
// model and written again from it, the lenient readings, the failures of the read, damaged documents.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Controller/controller_reader.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Controller/controller_refresher.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Controller/controller_upgrade_reader.h"

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Controller/controller_writer.h"

#include "platform/os/fuzz_test_util.h"
#include "platform/os/temp_dir_test_util.h"
#include "platform/xml/xml.h"
#include "runtime/base/crc_ccitt.h"
#include "runtime/system/files/file_utility.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/sc_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_code_parser.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Controller/controller_model_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Controller/controller_parts_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_hardware_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/object_xml_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <regex>
#include <string>

namespace TavSourceCodeStorage {
namespace {

using controller_testing::RecordedControllerParts;
using engine_testing::Count;

// The common settings as the object XML translation would keep them: one attribute.
class SettingsStandIn final : public ObjectXmlServices {
public:
    SettingsStandIn() { SetObjectXmlServices(this); }
    ~SettingsStandIn() { SetObjectXmlServices(nullptr); }
    HRESULT SetRootModType(ApplicationUnit&, const XMLNode&, MessageBucket&, CString&) override {
        return S_OK;
    }
    HRESULT WriteRootModType(ApplicationUnit&, XMLTextWriter&, CString&) override { return E_NOTIMPL; }
    HRESULT GetControllerSettings(ControlSystem&, XMLTextWriter& writer, CString&) override {
        writer.StartElement("CommonControllerSettings");
        writer.AddAttribute("Mode", mode.str());
        writer.EndElement();
        return S_OK;
    }
    HRESULT SetControllerSettings(ControlSystem&, const XMLNode& node, CString& errorText) override {
        ++applied;
        given = static_cast<bool>(node);
        if (FAILED(failure)) {
            errorText = "Settings refused";
            return failure;
        }
        mode = node ? XMLUtility::GetAttributeValue(node, "Mode") : CString();
        xml = node ? node.Xml() : std::string();
        return S_OK;
    }
    CString mode = "Redundant";
    HRESULT failure = S_OK;
    int applied = 0;
    bool given = false;
    std::string xml;
};

// The controller document as the write visitor writes it, not stored.
std::string WriteControllerDocument(ControlSystem& controller) {
    ControllerWriter writer(&controller, false, true);
    writer.WriteDocument();
    return writer.GetTextWriter().GetText();
}

// A controller document with parts replaced by the case; no build version, so no check sum.
struct CtrlDocument {
    std::string root = R"(Name="C1" ControllerType="PM 8" SystemIdentity="172.16.4.1" SyntaxVersion="8")"
                       R"( ProductVersion="6.1.1000.69" SaveDate="" CodePage="1252")";
    std::string libraries = "<ConnectedHardwareLibraries/>";
    std::string applications = R"(<ConnectedApplications ApplicationListTS=""/>)";
    std::string hardware =
        R"(<HardwareUnits><HWUnitRef Position="" Guid="5A5A5A5A-0000-4000-8000-000000000001"/>)"
        R"(</HardwareUnits>)";
    std::string tasks = R"(<Tasks TaskStructureTS=""/>)";
    std::string properties = R"(<ControllerProperties HWSimulation="0"/>)";
    std::string distributed = R"(<DistributedApps DistributedAppsTS=""/>)";
    std::string settings = R"(<CommonControllerSettings Mode="Single"/>)";

    std::string Text() const {
        return R"(<?xml version="1.0" encoding="UTF-16"?><Controller xmlns="TavSourceCodeSchema3_0" )" +
               root + "><ControllerAdminInfo/>" +
               R"(<VersionInfo MajorVersion="1" MinorVersion="0" Revision="0"/>)" +
               R"(<AccessInfo Guid="{3c4d5e6f-7081-4b3f-9e2a-6c1d0b3f7e2a}" State="Open"/>)" + libraries +
               applications + "<ControllerSourceBlocks>" + hardware + tasks +
               R"(<AccessVariablesRef Name="AccessVariables.acv" Guid=""/></ControllerSourceBlocks>)" +
               properties + distributed + settings + "</Controller>";
    }
};

class ControllerDocument : public ::testing::Test {
protected:
    void SetUp() override {
        engine_testing::InitEngineModel();
        project = std::make_unique<engine_testing::LocalFileProject>(folder.path());
        ioLib = new HWLibraryUnit("IOLib", (folder.path() + "/HWLibs").c_str());
        ioLib->SetVersion(CVersion(2, 0, 1));
        ioLib->SetIdentityGUID(engine_testing::GuidOf("1e2d3c4b-5a69-4788-9766-554433221100"));
        (*project)->InsertHWLibrary(ioLib);
        app1 = new ApplicationUnit("App1", (folder.path() + "/Apps").c_str());
        app1->SetIdentityGUID(engine_testing::GuidOf("0b3f7e2a-6c1d-4e8f-9a2b-3c4d5e6f7081"));
        (*project)->InsertApplication(app1);
        c2 = new ControlSystem("C2", (folder.path() + "/Controllers").c_str());
        (*project)->InsertControlSystem(c2);
        c2->AddApplicationByName("App1");
        controller = NewController();
    }
    void TearDown() override { project.reset(); }
    ControlSystem* NewController() {
        auto* made = new ControlSystem("C1", (folder.path() + "/Controllers").c_str());
        (*project)->InsertControlSystem(made);
        return made;
    }
    void Store(const std::string& text, ControlSystem* unit) {
        CString error;
        ASSERT_TRUE(SUCCEEDED(FileUtility::writeTextFile(
            unit->GetSourceCodePath(), unit->GetFileNameWithExtension(), text, nullptr, error)))
            << error.GetString();
    }
    void ReadStored(ControllerReader& reader) {
        reader.OpenDocument();
        reader.ReadContent();
    }

    platform::os::testing::TempDir folder{"engine_controllers"};
    std::unique_ptr<engine_testing::LocalFileProject> project;
    HWLibraryUnit* ioLib = nullptr;
    ApplicationUnit* app1 = nullptr;
    ControlSystem* c2 = nullptr;
    ControlSystem* controller = nullptr;
    RecordedControllerParts parts;
    SettingsStandIn settings;
};

TEST_F(ControllerDocument, TheGoldenDocumentIsReadIntoTheModelAndWrittenAgainByteForByte) {
    // The model of the golden document, made by hand.
    controller->SetIdentityGUID(engine_testing::GuidOf("3c4d5e6f-7081-4b3f-9e2a-6c1d0b3f7e2a"));
    controller->SetState(kUnitClosed);
    controller->SetVersion(CVersion(3, 1, 4));
    controller->SetSystemIdentity("172.16.4.1");
    controller->SetBuildVersionText("6.1.0.0");
    bool ok = false;
    controller->SetSaveDate(CStringToDateAndTime("2003-11-03-15:03:15.416", ok));
    controller->SetAccessVariablesGuid(engine_testing::GuidOf("9f8e7d6c-5b4a-4392-8170-6f5e4d3c2b1a"));
    controller->AddHWLibraryReference(ioLib);
    controller->AddApplicationByName("App1");
    auto* ghost = new FOURef();
    ghost->SetName("Ghost");
    ghost->SetVersion(CVersion(1, 0, 0), true);
    controller->AddApplicationRef(ghost);
    RecordedControllerParts::Parts& mine = parts.Of(*controller);
    mine.hwConfiguration = true;
    mine.hwDescription = engine_testing::GuidOf("5a5a5a5a-0000-4000-8000-000000000001");
    mine.simulation = true;
    mine.tasks = {{"Fast", engine_testing::GuidOf("6a1b2c3d-4e5f-4071-8293-a4b5c6d7e8f9")},
                  {"Slow", engine_testing::GuidOf("6a1b2c3d-4e5f-4071-8293-a4b5c6d7e8fa")}};
    mine.intervals["App1>C2"] = 500;
    mine.stamps["App1"] = {{8000, 1000}, {8001, 2000}};
    mine.distributionStamp = {8002, 3000};
    {
        testing::internal::CaptureStdout();
        engine_testing::ExpectGoldenFile(WriteControllerDocument(*controller), "controller_golden.con");
        testing::internal::GetCapturedStdout();
    }

    const std::string golden = engine_testing::TestDataFile("controller_golden.con");
    ASSERT_FALSE(golden.empty());
    controller = NewController();
    Store(golden, controller);
    ControllerReader reader(controller);
    testing::internal::CaptureStdout();
    ReadStored(reader);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(Count(log, "Failed to connect application Ghost to controller C1."), 1) << log;
    EXPECT_EQ(controller->GetSourceCodeStatus(), kSourceCodeStatusGood);
    EXPECT_EQ(controller->GetSystemIdentity(), CString("172.16.4.1"));
    EXPECT_FALSE(reader.IsRewriteNeeded());
    EXPECT_TRUE(reader.GetPendingHardwareLibraries().empty());
    EXPECT_EQ(parts.Of(*controller).tasks.size(), 2u);
    EXPECT_EQ(settings.mode, CString("Redundant"));
    ASSERT_NE(controller->FindApplicationRefByName("Ghost"), nullptr) << "the unresolved reference is kept";

    testing::internal::CaptureStdout();
    const std::string again = WriteControllerDocument(*controller);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(again, golden);
}

TEST_F(ControllerDocument, EachElementIsReadLenientlyWithTheWarningOfItsGetter) {
    CtrlDocument doc;
    doc.root = R"(Name="C1" SyntaxVersion="8" ProductVersion="p" CodePage="1252")";
    doc.properties = R"(<ControllerProperties HWSimulation="true"/>)";
    doc.distributed = R"(<DistributedApps DistributedAppsTS=""><DistributedApplicationRef Name="A")"
                      R"( TargetSystemName="C2" IntervalTime="12ab"/></DistributedApps>)";
    doc.tasks =
        R"(<Tasks TaskStructureTS="">text<TaskRef Name="Fast" Guid=" {6A1B2C3D-4E5F-4071-8293-A4B5C6D7E8F9} "/></Tasks>)";
    doc.settings = "";
    CSourceCodeParser parser;
    XMLNode root = parser.LoadXML(std::string_view(doc.Text()));
    ASSERT_TRUE(root) << parser.GetErrorText().GetString();
    ControllerXMLDataProvider provider(root, true);
    ControllerRootProperties properties;
    bool simulation = false;
    DistributedAppsData distributed;
    TasksData tasks;
    XMLNode common;
    ControllerAccessInfo access;
    testing::internal::CaptureStdout();
    provider.GetRootProperties(properties);
    provider.GetControllerProperties(simulation);
    provider.GetDistributedApplications(distributed);
    provider.GetTasks(tasks);
    provider.GetCommonControllerSettings(common);
    provider.GetAccessInfo(access);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(properties.SystemIdentity, CString("172.16.0.0"));
    EXPECT_TRUE(simulation);
    ASSERT_EQ(distributed.Applications.size(), 1u);
    EXPECT_EQ(distributed.Applications[0].IntervalTime, 12);
    ASSERT_EQ(tasks.Tasks.size(), 2u) << "the text node is an entry of its own";
    EXPECT_TRUE(tasks.Tasks[0].Name.IsEmpty());
    EXPECT_EQ(tasks.Tasks[1].Guid, engine_testing::GuidOf("6a1b2c3d-4e5f-4071-8293-a4b5c6d7e8f9"));
    EXPECT_FALSE(common);
    EXPECT_EQ(access.Guid, engine_testing::GuidOf("3c4d5e6f-7081-4b3f-9e2a-6c1d0b3f7e2a"));
    const char* warned[] = {"GetRootProperties.", "GetDistributedApplications.", "GetTasks.",
                            "GetCommonControllerSettings."};
    for (const char* getter : warned)
        EXPECT_EQ(Count(log, std::string("ControllerXMLDataProvider::") + getter), 1) << getter << log;
    EXPECT_EQ(Count(log, "GetControllerProperties."), 0) << log;
    EXPECT_EQ(Count(log, "GetAccessInfo."), 0) << log;

    // In the central storage the hardware description is the first hardware unit listed there.
    backend_testing::FakeStorage& storage = engine_testing::ProgramStorage();
    storage.directory.clear();
    ControllerXMLDataProvider central(root, false);
    HWUnitRefData unit;
    unit.Guid = engine_testing::GuidOf("5a5a5a5a-0000-4000-8000-000000000001");
    testing::internal::CaptureStdout();
    central.GetHardwareUnits(GUID{}, unit);
    EXPECT_EQ(Count(testing::internal::GetCapturedStdout(), "GetHardwareUnits."), 1);
    EXPECT_EQ(unit.Guid, GUID{});
}

TEST_F(ControllerDocument, TheModelsProviderWarnsAboutWhatTheControllerLacks) {
    // No parts registered: no hardware, no tasks, no distribution settings.
    SetControllerModelServices(nullptr);
    auto* c3 = new ControlSystem("C3", (folder.path() + "/Controllers").c_str());
    (*project)->InsertControlSystem(c3);
    controller->AddApplicationByName("App1");
    c3->AddApplicationByName("App1");
    ControllerDataProvider provider(*controller);
    ControllerRootProperties properties;
    HWUnitRefData unit;
    TasksData tasks;
    DistributedAppsData distributed;
    ConnectedApplicationsData applications;
    testing::internal::CaptureStdout();
    provider.GetRootProperties(properties);
    provider.GetHardwareUnits(GUID{}, unit);
    provider.GetTasks(tasks);
    provider.GetDistributedApplications(distributed);
    provider.GetConnectedApplications(applications);
    const std::string log = testing::internal::GetCapturedStdout();
    SetControllerModelServices(&parts);
    EXPECT_TRUE(properties.ControllerType.IsEmpty());
    EXPECT_EQ(unit.Guid, GUID{});
    EXPECT_TRUE(tasks.Tasks.empty());
    // App1 runs on C1, C2 and C3: two entries for C1, without interval times.
    ASSERT_EQ(distributed.Applications.size(), 2u);
    EXPECT_EQ(distributed.Applications[0].IntervalTime, 0);
    ASSERT_EQ(applications.Applications.size(), 1u);
    EXPECT_EQ(applications.Applications[0].VarConnTS.Date, 0);
    EXPECT_EQ(applications.Applications[0].AnalogAttributesTS.Time, 0);
    EXPECT_EQ(applications.Applications[0].Guid, app1->GetIdentityGUID());
    const char* warnings[] = {
        "HWConfiguration was not available in controller C1. Method: "
        "TavSourceCodeStorage::ControllerDataProvider::GetRootProperties",
        "Failed to get HWDescription for controller C1. Method: "
        "TavSourceCodeStorage::ControllerDataProvider::GetHardwareUnits",
        "Failed to get task configuration for controller C1. Method: "
        "TavSourceCodeStorage::ControllerDataProvider::GetTasks",
        "Failed to get interval time for distribute application App1 in controller C1. Method: "
        "TavSourceCodeStorage::ControllerDataProvider::GetDistributedApplications",
    };
    for (const char* warning : warnings)
        EXPECT_GE(Count(log, warning), 1) << warning << log;

    // The central storage's listing failing: the storage's error under the listing's name.
    backend_testing::FakeStorage& storage = engine_testing::ProgramStorage();
    storage.answers["ListHWUnits"] = E_ACCESSDENIED;
    CSourceCodeParser parser;
    ControllerXMLDataProvider central(parser.LoadXML(std::string_view(CtrlDocument().Text())), false);
    testing::internal::CaptureStdout();
    try {
        central.GetHardwareUnits(GUID{}, unit);
        FAIL() << "the listing's failure was lost";
    } catch (const SourceError& error) {
        EXPECT_EQ(error.GetMessageId(), 23001u);
        EXPECT_NE(std::string(error.what()).find(" (CStorageInterface::ListHWUnits)"), std::string::npos)
            << error.what();
    }
    testing::internal::GetCapturedStdout();
    storage.answers.erase("ListHWUnits");
}

TEST_F(ControllerDocument, AControllerWithoutHardwareDescriptionFailsBeforeItsApplications) {
    CtrlDocument doc;
    doc.hardware = "<HardwareUnits/>";
    doc.applications = R"(<ConnectedApplications ApplicationListTS=""><ConnectedApplication Name="App1")"
                       R"( MajorVersion="1" MinorVersion="0" Revision="0" Guid=""/></ConnectedApplications>)";
    Store(doc.Text(), controller);
    ControllerReader reader(controller);
    testing::internal::CaptureStdout();
    try {
        ReadStored(reader);
        FAIL() << "read without hardware description";
    } catch (const SourceError& error) {
        EXPECT_EQ(error.GetCode(), E_UNEXPECTED);
        EXPECT_EQ(error.GetMessageId(), 23001u);
        EXPECT_EQ(error.GetSourceBlock(), CString("C1"));
        EXPECT_NE(error.GetLocation().Find("ControllerReader::ProcessHardwareUnits"), -1);
    }
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(controller->GetSourceCodeStatus(), kSourceCodeStatusBad);
    EXPECT_EQ(controller->FirstApplicationRef(), nullptr);
}

TEST_F(ControllerDocument, HardwareLibrariesThatDifferOrAreMissingAreReported) {
    struct Case {
        const char* library;
        bool rewrite;
        size_t pending;
    };
    const Case kCases[] = {
        {R"(Name="IOLib" MajorVersion="2" MinorVersion="0" Revision="1" Guid="1E2D3C4B-5A69-4788-9766-554433221100" FilePath="../HWLibs")",
         false, 0},
        {R"(Name="IOLib" MajorVersion="1" MinorVersion="0" Revision="0" Guid="1E2D3C4B-5A69-4788-9766-554433221100" FilePath="../HWLibs")",
         true, 0},
        {R"(Name="Other" MajorVersion="1" MinorVersion="0" Revision="0" Guid="00000000-0000-0000-0000-000000000000" FilePath="far")",
         false, 1},
    };
    for (const Case& c : kCases) {
        controller = NewController();
        CtrlDocument doc;
        doc.libraries = std::string("<ConnectedHardwareLibraries><ConnectedHardwareLibrary ") + c.library +
                        "/></ConnectedHardwareLibraries>";
        Store(doc.Text(), controller);
        ControllerReader reader(controller);
        ReadStored(reader);
        EXPECT_EQ(reader.IsRewriteNeeded(), c.rewrite) << c.library;
        ASSERT_EQ(reader.GetPendingHardwareLibraries().size(), c.pending) << c.library;
        if (c.pending != 0) {
            EXPECT_EQ(reader.GetPendingHardwareLibraries()[0].FilePath, CString("far"));
            reader.ResolvePendingHardwareLibraries();
            EXPECT_EQ(reader.GetPendingHardwareLibraries().size(), 1u) << "still not loaded";
        }
    }
}

TEST_F(ControllerDocument, ARefusedSimulationOrSettingsFailTheRead) {
    struct Case {
        bool refuseSimulation;
        HRESULT settingsFailure;
        HRESULT code;
        const char* method;
    };
    const Case kCases[] = {
        {true, S_OK, E_INVALIDARG, "ControllerReader::ProcessControllerProperties"},
        {false, E_ACCESSDENIED, E_ACCESSDENIED, "ControllerReader::ProcessCommonControllerSettings"}};
    for (const Case& c : kCases) {
        controller = NewController();
        parts.Of(*controller).refuseSimulation = c.refuseSimulation;
        settings.failure = c.settingsFailure;
        Store(CtrlDocument().Text(), controller);
        ControllerReader reader(controller);
        testing::internal::CaptureStdout();
        try {
            ReadStored(reader);
            FAIL() << c.method;
        } catch (const SourceError& error) {
            EXPECT_EQ(error.GetCode(), c.code);
            EXPECT_NE(error.GetLocation().Find(c.method), -1) << error.GetLocation().GetString();
        }
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(controller->GetSourceCodeStatus(), kSourceCodeStatusBad);
    }
}

// Whatever the stored text holds: a read controller or an error with its status bad.
TEST_F(ControllerDocument, FuzzTheControllerReader) {
    CtrlDocument full;
    full.applications =
        R"(<ConnectedApplications ApplicationListTS=""><ConnectedApplication Name="App1")"
        R"( MajorVersion="1" MinorVersion="0" Revision="0" Guid="" VarConnTS="" AnalogAttributesTS=""/>)"
        R"(</ConnectedApplications>)";
    full.tasks =
        R"(<Tasks TaskStructureTS=""><TaskRef Name="Fast" Guid="6A1B2C3D-4E5F-4071-8293-A4B5C6D7E8F9"/></Tasks>)";
    std::vector<std::string> seeds = {full.Text(), CtrlDocument().Text(),
                                      engine_testing::TestDataFile("controller_golden.con")};
    std::vector<std::string> words = {
        "<",          ">",        "/>",           "\"", "Guid=\"\"", "HWSimulation",
        "<HWUnitRef", "TS=\"x\"", "IntervalTime", "{",  "}",         "&amp;"};
    testing::internal::CaptureStdout();
    platform::os::testing::MutationFuzzer(seeds, words).Run([&](std::string_view input) {
        controller = NewController();
        Store(std::string(input), controller);
        try {
            ControllerReader reader(controller);
            ReadStored(reader);
            if (reader.HasDocument()) {
                EXPECT_EQ(controller->GetSourceCodeStatus(), kSourceCodeStatusGood);
            }
        } catch (const SourceCodeVersionError&) {
        } catch (const SourceError&) {
            EXPECT_EQ(controller->GetSourceCodeStatus(), kSourceCodeStatusBad);
        }
    });
    testing::internal::GetCapturedStdout();
}

// ---- The template reader ----

// A template's controller document gives the controller its settings and references; the controller
// keeps its own version, identity and state, counts as never stored and gets no access-variable
// document of the template's.
TEST_F(ControllerDocument, ATemplateReadKeepsTheControllersOwnIdentity) {
    CtrlDocument document;
    document.root = R"(Name="Template" ControllerType="PM 8" SystemIdentity="172.16.4.9" SyntaxVersion="8")"
                    R"( ProductVersion="6.1.1000.69" SaveDate="2003-11-03-15:03:15.416" CodePage="1252")";
    document.applications =
        R"(<ConnectedApplications ApplicationListTS=""><ConnectedApplication Name="App1")"
        R"( MajorVersion="1" MinorVersion="0" Revision="0" Guid="" VarConnTS="" AnalogAttributesTS=""/>)"
        R"(</ConnectedApplications>)";
    const GUID own = engine_testing::GuidOf("11111111-2222-4333-8444-555555555555");
    controller->SetIdentityGUID(own);
    controller->SetVersion(CVersion(4, 2, 0));
    controller->SetState(kUnitReleased);
    controller->SetAccessVariablesGuid(engine_testing::GuidOf("9f8e7d6c-5b4a-4392-8170-6f5e4d3c2b1a"));
    Store(document.Text(), controller);
    ControllerTemplateReader reader(controller, "C1");
    testing::internal::CaptureStdout();
    ReadStored(reader);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(controller->GetIdentityGUID(), own);
    EXPECT_EQ(controller->GetVersion(), CVersion(4, 2, 0));
    EXPECT_EQ(controller->GetState(), kUnitReleased);
    EXPECT_EQ(controller->GetSaveDate(), 0u) << "the next refresh reads it with the reader";
    EXPECT_EQ(controller->GetAccessVariablesGuid(), GUID{});
    EXPECT_EQ(controller->GetSystemIdentity(), CString("172.16.4.9")) << "the template's settings";
    EXPECT_TRUE(reader.ConnectsApplications());
    EXPECT_NE(controller->FindApplicationRefByName("App1"), nullptr);
    EXPECT_EQ(reader.GetText(), CString("C1"));
}

// A controller that already has its hardware keeps it: the template's hardware reference and its
// connected applications are passed over.
TEST_F(ControllerDocument, ATemplateReadIntoAControllerWithHardwareConnectsNoApplications) {
    CtrlDocument document;
    document.applications =
        R"(<ConnectedApplications ApplicationListTS=""><ConnectedApplication Name="App1")"
        R"( MajorVersion="1" MinorVersion="0" Revision="0" Guid="" VarConnTS="" AnalogAttributesTS=""/>)"
        R"(</ConnectedApplications>)";
    Store(document.Text(), controller);
    CCO_HWConfiguration configuration;
    engine_testing::TreeUnit top("top", controller, nullptr);
    controller->SetHWConfiguration(&configuration);
    configuration.SetTopHWUnit(&top);
    ControllerTemplateReader reader(controller, "C1");
    testing::internal::CaptureStdout();
    ReadStored(reader);
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(reader.ConnectsApplications());
    EXPECT_EQ(controller->FindApplicationRefByName("App1"), nullptr);
    EXPECT_EQ(parts.Of(*controller).hwDescription, GUID{}) << "the template's hardware reference";
    EXPECT_EQ(controller->GetSystemIdentity(), CString("172.16.4.1")) << "the template's settings still";
    configuration.SetTopHWUnit(nullptr);
    controller->SetHWConfiguration(nullptr);
}

// ---- Documents of older releases ----

// A controller document of release 5.0 as it was stored: applications without versions and with their
// stamps, the hardware tree listed unit by unit after the top unit's own entry (one name without a
// valid address), the old hardware configuration's stamps and the fault reaction time of the safety
// settings.
std::string OldLayoutDocument() {
    const std::string body =
        R"(<?xml version="1.0" encoding="UTF-16"?>)"
        "\n"
        R"(<Controller xmlns="TavSourceCodeSchema3_0" Name="C1" ControllerType="PM 8" SystemIdentity="172.16.4.1")"
        R"( SyntaxVersion="4" ProductVersion="5.0.2001.0" BuildVersion="5.0.2001.0")"
        R"( SaveDate="2003-11-03-15:03:15.416" CodePage="1252">)"
        "\n  <ControllerAdminInfo/>"
        "\n  <VersionInfo MajorVersion=\"1\" MinorVersion=\"0\" Revision=\"0\"/>"
        "\n  <AccessInfo Guid=\"3C4D5E6F-7081-4B3F-9E2A-6C1D0B3F7E2A\" State=\"Open\"/>"
        "\n  <ConnectedHardwareLibraries/>"
        "\n  <ConnectedApplications ApplicationListTS=\"2001-11-24-00:00:00.000\">"
        "\n    <ConnectedApplication Name=\"App1\" Guid=\"0B3F7E2A-6C1D-4E8F-9A2B-3C4D5E6F7081\""
        " VarConnTS=\"2001-11-25-00:00:01.000\" AnalogAttributesTS=\"2001-11-26-00:00:02.000\"/>"
        "\n    <ConnectedApplication Name=\"Ghost\" VarConnTS=\"\"/>"
        "\n  </ConnectedApplications>"
        "\n  <ControllerSourceBlocks>"
        "\n    <HardwareUnits>"
        "\n      <HWUnit Name=\"C1\" Guid=\"5A5A5A5A-0000-4000-8000-000000000001\"/>"
        "\n      <HWUnit Name=\"C1.1\" Guid=\"5A5A5A5A-0000-4000-8000-000000000002\"/>"
        "\n      <HWUnit Name=\"C1.1.3\" Guid=\"5A5A5A5A-0000-4000-8000-000000000003\"/>"
        "\n      <HWUnit Name=\"C1.2\" Guid=\"5A5A5A5A-0000-4000-8000-000000000004\"/>"
        "\n      <HWUnit Name=\"C1\" Guid=\"5A5A5A5A-0000-4000-8000-000000000005\"/>"
        "\n    </HardwareUnits>"
        "\n    <Tasks TaskStructureTS=\"\"/>"
        "\n    <AccessVariablesRef Name=\"AccessVariables.acv\" Guid=\"\"/>"
        "\n  </ControllerSourceBlocks>"
        "\n  <ControllerProperties HWSimulation=\"0\"/>"
        "\n  <HWConfiguration HWStructureTS=\"2001-11-27-00:00:03.000\" HWSettingsTS=\"\"/>"
        "\n  <DistributedApps DistributedAppsTS=\"\"/>"
        "\n  <CommonControllerSettings Mode=\"Single\"><Safety FDRT=\"1001\"/></CommonControllerSettings>"
        "\n  ";
    return engine_testing::WithCheckSum(body, "\n</Controller>\n");
}

class OldControllerDocument : public ControllerDocument {
protected:
    void SetUp() override {
        ControllerDocument::SetUp();
        configuration = CCO_HWConfiguration::CreateEmptyHWConfiguration(controller);
    }
    void TearDown() override {
        delete configuration;
        ControllerDocument::TearDown();
    }
    // The units below the top unit as "position:guid's last byte", depth first.
    static void Tree(CC_Objects::IHWUnit* unit, const std::string& prefix, std::vector<std::string>& out) {
        for (CC_Objects::IHWUnit* child : CCO_HWUnit::From(unit)->GetChildUnits()) {
            const std::string here = prefix + std::to_string(child->GetPosition());
            out.push_back(here + "=" +
                          std::to_string(CCO_HWUnit::From(child)->GetHWDescriptionGuid().Data4[7]));
            Tree(child, here + ".", out);
        }
    }
    std::vector<std::string> Tree() {
        std::vector<std::string> out;
        Tree(configuration->GetTopHWUnit(), "", out);
        return out;
    }
    CCO_HWConfiguration* configuration = nullptr;
};

TEST_F(OldControllerDocument, TheSV60ReaderConvertsWhatTheOldLayoutKeptElsewhere) {
    const std::string old = OldLayoutDocument();
    engine_testing::ExpectGoldenFile(old, "controller_sv60.con");
    Store(engine_testing::TestDataFile("controller_sv60.con"), controller);
    ControllerUpgradeSV60Reader reader(controller);
    testing::internal::CaptureStdout();
    ReadStored(reader);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(controller->GetSourceCodeStatus(), kSourceCodeStatusGood) << log;
    EXPECT_LE(reader.GetSyntaxVersion(), 7u);

    // Applications by name and identity, each stamp kept for the controller and as the old texts.
    ASSERT_NE(controller->FindApplicationRef(app1), nullptr) << log;
    EXPECT_EQ(Count(log, "Failed to connect application Ghost to controller C1 during upgrade."), 1) << log;
    const auto& stamps = reader.GetLegacyApplicationStamps();
    ASSERT_EQ(stamps.size(), 2u);
    EXPECT_EQ(stamps[0].Name, CString("App1"));
    EXPECT_EQ(stamps[0].VarConnTS, CString("2001-11-25-00:00:01.000"));
    EXPECT_EQ(stamps[1].AnalogAttributesTS, CString()) << "a missing attribute is an empty text";
    EXPECT_EQ(parts.Of(*controller).stamps.count("App1"), 1u);
    EXPECT_NE(controller->GetStoredApplicationListStamp().Date, 0);

    // C1.1 under the top unit, C1.1.3 under it, C1.2 under the top unit; "C1" has no address.
    EXPECT_EQ(Tree(), (std::vector<std::string>{"1=2", "1.3=3", "2=4"}));
    EXPECT_EQ(parts.Of(*controller).hwDescription,
              engine_testing::GuidOf("5a5a5a5a-0000-4000-8000-000000000001"));

    EXPECT_NE(reader.GetHWStructureTS().Date, 0);
    EXPECT_EQ(reader.GetHWSettingsTS().Date, 0) << "an empty text is 0";
    EXPECT_NE(settings.xml.find("SafetyWatchdogTimeout=\"500\""), std::string::npos) << settings.xml;
}

TEST_F(OldControllerDocument, ACurrentDocumentIsReadAsTheUpgradeReaderReadsIt) {
    Store(engine_testing::TestDataFile("controller_golden.con"), controller);
    ControllerUpgradeSV60Reader reader(controller);
    testing::internal::CaptureStdout();
    ReadStored(reader);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(reader.GetSyntaxVersion(), 8u);
    EXPECT_TRUE(reader.GetLegacyApplicationStamps().empty());
    EXPECT_TRUE(Tree().empty());
    FOURef* app = controller->FindApplicationRefByName("App1");
    ASSERT_NE(app, nullptr) << log;
    EXPECT_EQ(Count(log, "during upgrade"), 0) << log;
    EXPECT_EQ(settings.xml.find("SafetyWatchdogTimeout"), std::string::npos);
}

TEST(OldSafetySettings, HalfTheFaultReactionTimeWhenItBeginsWithANumberAboveZero) {
    engine_testing::InitEngineModel();
    const std::map<std::string, std::string> cases = {
        {"1000", "500"}, {"1001", "500"}, {"12ms", "6"}, {"99999999999", "2147483647"},
        {"0", ""},       {"-1000", ""},   {"x12", ""},   {"", ""},
    };
    for (const auto& [fdrt, timeout] : cases) {
        platform::xml::Document document;
        ASSERT_TRUE(document.LoadXml(R"(<Safety FDRT=")" + fdrt + R"(" SafetyWatchdogTimeout="7"/>)"))
            << fdrt;
        const XMLNode root = document.DocumentElement();
        EXPECT_EQ(ConvertOldSafetySettings(root), !timeout.empty()) << fdrt;
        EXPECT_EQ(XMLUtility::GetAttributeValue(root, "SafetyWatchdogTimeout").str(),
                  timeout.empty() ? "7" : timeout)
            << fdrt;
    }
}

TEST_F(OldControllerDocument, FuzzTheSV60ControllerReader) {
    std::vector<std::string> seeds = {OldLayoutDocument(),
                                      engine_testing::TestDataFile("controller_golden.con")};
    std::vector<std::string> words = {
        "<HWUnit Name=\"C1.1.1\" Guid=\"\"/>", "C1.", ".65536", "FDRT=\"", "<Safety/>", "TS=\"x\"",
        "BuildVersion=\"5.0.2001.0\"",         "<",   "/>",     "\""};
    testing::internal::CaptureStdout();
    platform::os::testing::MutationFuzzer(seeds, words).Run([&](std::string_view input) {
        delete configuration;
        controller = NewController();
        configuration = CCO_HWConfiguration::CreateEmptyHWConfiguration(controller);
        Store(std::string(input), controller);
        try {
            ControllerUpgradeSV60Reader reader(controller);
            ReadStored(reader);
        } catch (const SourceError&) {
            EXPECT_EQ(controller->GetSourceCodeStatus(), kSourceCodeStatusBad);
        }
    });
    testing::internal::GetCapturedStdout();
}

// ---- The refresher ----

const char kTaskFast[] = R"(<TaskRef Name="Fast" Guid="6A1B2C3D-4E5F-4071-8293-A4B5C6D7E8F9"/>)";
const char kTaskSlow[] = R"(<TaskRef Name="Slow" Guid="6A1B2C3D-4E5F-4071-8293-A4B5C6D7E8FA"/>)";

// A stored document read into the controller and written again from it; then that text, changed by
// the case, refreshed over the controller.
class ControllerRefreshing : public ControllerDocument {
protected:
    void SetUp() override {
        ControllerDocument::SetUp();
        CtrlDocument loaded;
        loaded.tasks = std::string(R"(<Tasks TaskStructureTS="">)") + kTaskFast + kTaskSlow + "</Tasks>";
        loaded.applications =
            R"(<ConnectedApplications ApplicationListTS=""><ConnectedApplication Name="App1" MajorVersion="1")"
            R"( MinorVersion="0" Revision="0" Guid="0B3F7E2A-6C1D-4E8F-9A2B-3C4D5E6F7081" VarConnTS="")"
            R"( AnalogAttributesTS=""/></ConnectedApplications>)";
        Store(loaded.Text(), controller);
        ControllerReader reader(controller);
        testing::internal::CaptureStdout();
        ReadStored(reader);
        baseline = WriteControllerDocument(*controller);
        testing::internal::GetCapturedStdout();
        // Hand-changed texts carry no check sum, and without a build version none is asked for.
        baseline = std::regex_replace(baseline, std::regex(" BuildVersion=\"[^\"]*\""), "");
        baseline = std::regex_replace(baseline, std::regex("<CheckSum[^>]*/>"), "");
        application = controller->FindApplicationRefByName("App1");
        ASSERT_NE(application, nullptr);
    }
    // The refresh of the stored text; the refresher, for its flags.
    std::unique_ptr<ControllerRefresher> Refresh(const std::string& text) {
        Store(text, controller);
        auto refresher = std::make_unique<ControllerRefresher>(controller, false);
        testing::internal::CaptureStdout();
        refresher->OpenDocument();
        refresher->ReadContent();
        log = testing::internal::GetCapturedStdout();
        return refresher;
    }
    std::string Changed(const std::string& from, const std::string& to) const {
        std::string text = baseline;
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from << " in\n" << text;
        if (at != std::string::npos)
            text.replace(at, from.size(), to);
        return text;
    }
    std::string TaskNames() {
        std::string names;
        for (const TaskRefData& task : parts.Of(*controller).tasks)
            names += (names.empty() ? "" : " ") + task.Name.str();
        return names;
    }

    std::string baseline;
    FOURef* application = nullptr;
    std::string log;
};

TEST_F(ControllerRefreshing, AnIdenticalDocumentChangesNothing) {
    const int applied = settings.applied;
    auto refresher = Refresh(baseline);
    EXPECT_FALSE(refresher->IsChanged()) << log << baseline;
    EXPECT_FALSE(refresher->IsRenamed());
    EXPECT_EQ(controller->FindApplicationRefByName("App1"), application) << "the reference keeps its object";
    EXPECT_EQ(parts.removedTasks, 0);
    EXPECT_EQ(TaskNames(), "Fast Slow");
    EXPECT_EQ(settings.applied, applied) << "equal settings are not set again";
}

TEST_F(ControllerRefreshing, TasksFollowTheDocumentByNameAndIdentity) {
    const std::string fast = R"(<TaskRef Name="Fast" Guid="6A1B2C3D-4E5F-4071-8293-A4B5C6D7E8F9"/>)";
    const std::string slow = R"(<TaskRef Name="Slow" Guid="6A1B2C3D-4E5F-4071-8293-A4B5C6D7E8FA"/>)";
    struct Case {
        const char* what;
        std::string text;
        const char* names;
        int removed;
        bool changed;
    };
    std::string swapped = Changed(fast, "@");
    swapped.replace(swapped.find(slow), slow.size(), fast);
    swapped.replace(swapped.find('@'), 1, slow);
    const Case cases[] = {
        {"swapped", swapped, "Slow Fast", 0, false},
        {"renamed", Changed("Name=\"Slow\"", "Name=\"Sluggish\""), "Fast Sluggish", 1, true},
        {"gone", Changed(slow, ""), "Fast", 1, true},
    };
    for (const Case& c : cases) {
        parts.Of(*controller).tasks = {
            {"Fast", engine_testing::GuidOf("6a1b2c3d-4e5f-4071-8293-a4b5c6d7e8f9")},
            {"Slow", engine_testing::GuidOf("6a1b2c3d-4e5f-4071-8293-a4b5c6d7e8fa")}};
        parts.removedTasks = 0;
        auto refresher = Refresh(c.text);
        EXPECT_EQ(TaskNames(), c.names) << c.what;
        EXPECT_EQ(parts.removedTasks, c.removed) << c.what;
        EXPECT_EQ(refresher->IsChanged(), c.changed) << c.what << log;
    }
}

TEST_F(ControllerRefreshing, ARenameIsRecordedAndASystemIdentityAloneIsNoChange) {
    EXPECT_FALSE(
        Refresh(Changed("SystemIdentity=\"172.16.4.1\"", "SystemIdentity=\"172.16.9.9\""))->IsChanged())
        << log;
    auto refresher = Refresh(Changed("Name=\"C1\"", "Name=\"C9\""));
    EXPECT_TRUE(refresher->IsRenamed());
    EXPECT_EQ(refresher->GetOldName(), CString("C1"));
    EXPECT_EQ(controller->GetName(), CString("C9"));
    EXPECT_EQ(parts.renamed, "C1>C9");
}

TEST_F(ControllerRefreshing, AChangedIntervalReplacesTheOldOne) {
    auto refresher = Refresh(Changed("IntervalTime=\"1000\"", "IntervalTime=\"250\""));
    EXPECT_TRUE(refresher->IsChanged()) << log;
    EXPECT_EQ(parts.Of(*controller).intervals.size(), 1u);
    EXPECT_EQ(parts.Of(*controller).intervals["App1>C2"], 250);
}

} // namespace
} // namespace TavSourceCodeStorage
