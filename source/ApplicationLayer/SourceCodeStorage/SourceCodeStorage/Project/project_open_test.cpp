// Opening a project, the system's main road: a project with a unit of every kind is saved by the
// engine, then opened in a fresh model through the engine, and the two models are compared object by
// object; once from the project folder and once from the central storage. The unit documents are
// written and read by the engine's own writers and readers; only the controller's is read by its frame,
// since its hardware, tasks and access variables are the build's (the program's wiring test reads a
// controller with them).

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/source_storage_core.h"

#include "platform/os/file_system.h"
#include "platform/os/temp_dir_test_util.h"
#include "platform/storage/storage_class.h"
#include "runtime/base/version_text.h"
#include "runtime/system/files/file_utility.h"
#include "runtime/system/text/color_table.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/UnitDocuments/unit_documents.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/change_trackers.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/container_reader_table.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/container_writer_table.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/fou_reader.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/object_xml_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/sc_entity_tracker.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/storage_engine_module.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Constants/project_constant.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Constants/project_constants_xml.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/cc_objects/Base/compiler_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace TavSourceCodeStorage {
namespace {

using engine_testing::CentralStorageInPlace;
using project_testing::TestProjectServices;

const char* RootOfKind(FileOrganizationUnit* unit) {
    if (unit->IsProject())
        return "Project";
    if (unit->IsLibraryUnit())
        return "Library";
    if (unit->IsHWLibraryUnit())
        return "HardwareLibrary";
    if (unit->IsApplicationUnit())
        return "Application";
    return "Controller";
}

// The frame of a unit's own document: what the project document does not say of it.
class UnitFrameWriter final : public FOUWriter {
public:
    explicit UnitFrameWriter(FileOrganizationUnit* unit, const char* root = nullptr)
        : FOUWriter(unit, true), unit_(unit), root_(root) {}
    const char* GetRootNodeName() override { return root_ != nullptr ? root_ : RootOfKind(unit_); }
    void WriteContent() override { project_testing::WriteUnitFrame(GetTextWriter(), *unit_); }

private:
    FileOrganizationUnit* unit_;
    const char* root_;
};

// The controller's reader here: version, build version, save date and state from the frame.
class UnitFrameReader final : public FOUReader {
public:
    explicit UnitFrameReader(FileOrganizationUnit* unit) : FOUReader(unit), unit_(unit) {}
    static std::unique_ptr<FOUReader> Make(FileOrganizationUnit* unit) {
        return std::make_unique<UnitFrameReader>(unit);
    }
    void ReleaseDataProvider() override { root_ = XMLNode(); }
    const char* GetRootNodeName() override { return RootOfKind(unit_); }
    CString GetUnitName() override { return unit_->GetName(); }

protected:
    void CreateXMLDataProvider(const XMLNode& root, bool) override { root_ = root; }
    void Direct() override { project_testing::ReadUnitFrame(root_, *unit_); }

private:
    FileOrganizationUnit* unit_;
    XMLNode root_;
};

constexpr ContainerKind kKinds[] = {ContainerKind::Library, ContainerKind::HWLibrary,
                                    ContainerKind::Application, ContainerKind::Controller};

uint64_t Date(const char* text) {
    bool ok = false;
    return CStringToDateAndTime(text, ok);
}

class OpeningAProject : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        engine_testing::InitEngineRuntime();
        project_testing::InitColorTableOnce();
        for (const char* name : {"BL_DEF_DIR", "HWLibraries"}) {
            const char* value = std::getenv(name);
            kept.push_back({name, value != nullptr ? value : "", value != nullptr});
        }
        ::setenv("BL_DEF_DIR", folder.path().c_str(), 1);
        ::setenv("HWLibraries", (folder.path() + "/HWLibraries").c_str(), 1);
        // The engine's own readers and writers, as the program has them; the controller's document
        // alone is read by its frame here: its hardware, tasks and access variables are the build's,
        // which this test does not link (the program's wiring test reads it with them).
        RegisterLibraryReadersAndWriters();
        RegisterContainerReader(ContainerKind::Controller, UnitFrameReader::Make);
        engine_testing::ProgramStorage().platformAnswer = 1;
        CStorageInterface& storage = CStorageInterface::Instance();
        // From and to the project folder, unless the central storage holds the project.
        storage.ExportInProgress = !GetParam();
        storage.TemplateReadInProgress = !GetParam();
    }
    void TearDown() override {
        for (ContainerKind kind : kKinds)
            RegisterContainerReader(kind, nullptr);
        RegisterLibraryReadersAndWriters(); // as the program has them
        for (const Kept& k : kept) {
            if (k.present)
                ::setenv(k.name, k.value.c_str(), 1);
            else
                ::unsetenv(k.name);
        }
        engine_testing::ProgramStorage().platformAnswer = 0;
        CStorageInterface& storage = CStorageInterface::Instance();
        storage.ExportInProgress = false;
        storage.TemplateReadInProgress = false;
        CurrentProject = nullptr;
        CompilerSettings::GetInstance().SetAll({});
        project_testing::ClearUserColors();
    }

    // The central storage of the test, when the test reads from it.
    std::unique_ptr<CentralStorageInPlace> CentralStorageIfAsked() {
        if (!GetParam())
            return nullptr;
        return std::make_unique<CentralStorageInPlace>(folder.path() + "/central.db");
    }

    // The project the engineer saved: one unit of every kind, and the project-wide settings.
    std::unique_ptr<Project> Saved() {
        const CString directory = FileUtility::mergePaths(
            FileUtility::mergePaths(FileUtility::getDefaultDirectory(), "Projects"), "Plant");
        std::unique_ptr<Project> project(new Project("Plant", directory.GetString()));
        project->SetIdentityGUID(backend_testing::Id(1));
        project->SetSecondaryGUID(backend_testing::Id(2));
        project->SetBuildVersionText("6.1.1000.69");
        project->SetSaveDate(Date("2024-05-06-07:08:09.010"));
        auto stamp = [](FileOrganizationUnit* unit, const GUID& guid, const CVersion& version,
                        int32_t state) {
            unit->SetIdentityGUID(guid);
            unit->SetVersion(version);
            unit->SetState(state);
            unit->SetBuildVersionText("6.1.0.0");
            unit->SetSaveDate(Date("2024-05-01-00:00:00.000"));
        };
        auto* library = new LibraryUnit("Valves", directory.GetString());
        stamp(library, backend_testing::Id(3), CVersion(2, 1, 0), kUnitReleased);
        project->InsertLibrary(library);
        auto* hwLibrary = new HWLibraryUnit("IO", FileUtility::getHWLibrariesDirectory().GetString());
        stamp(hwLibrary, backend_testing::Id(4), CVersion(1, 4, 2), kUnitOpen);
        project->InsertHWLibrary(hwLibrary);
        for (const char* name : {"Mixer", "Boiler"}) {
            auto* application = new ApplicationUnit(name, directory.GetString());
            stamp(application, name[0] == 'M' ? backend_testing::Id(6) : backend_testing::Id(5),
                  CVersion(1, 2, 3), kUnitClosed);
            project->AppendApplication(application);
        }
        auto* controller = new ControlSystem("PLC1", directory.GetString());
        stamp(controller, backend_testing::Id(7), CVersion(1, 0, 0), kUnitOpen);
        project->InsertControlSystem(controller);

        services.report = {1, 0, 1};
        ConstraintData& constraint = services.constraints.emplace_back();
        constraint.Index = 13;
        constraint.Levels[2] = {kLevelError, true, false, true, {"Valves"}};
        CompilerSettings::GetInstance().SetAll({{2, 2}, {8, 0}});
        SetColor(100, 1, 0, 0);
        SetColor(150, 0.25f, 0.5f, 0.75f);
        SetBlinkColor(151, 100, 150, 0.5f, 0.25f, 0.125f);
        return project;
    }

    // Every document of the saved project, into the storage the test reads from: the engine's save.
    void Store(Project* project) {
        CurrentProject = project;
        // Its first save: no stored document to be newer than the units.
        for (auto first : {static_cast<FileOrganizationUnit*>(project->FirstLibrary()),
                           static_cast<FileOrganizationUnit*>(project->FirstHWLibrary()),
                           static_cast<FileOrganizationUnit*>(project->FirstApplication()),
                           static_cast<FileOrganizationUnit*>(project->FirstControlSystem())})
            for (FileOrganizationUnit* unit = first; unit; unit = unit->NextInList())
                unit->SetSaveDate(0);
        // Constants of its own, empty.
        project->CreateProjectConstantRoot();
        SourceStorageCore::Instance().Write(project, true);
        CurrentProject = nullptr;
    }

    // What the open-project command gives the project before it asks the storage to read it.
    std::unique_ptr<Project> Fresh(const Project& saved) {
        std::unique_ptr<Project> project(
            new Project(saved.GetName().GetString(), saved.GetDirectory().GetString()));
        project->SetIdentityGUID(saved.GetIdentityGUID());
        return project;
    }

    // Forgets the project-wide settings, as another project would have left them.
    void Forget() {
        services.report = {};
        services.constraints.clear();
        CompilerSettings::GetInstance().SetAll({});
        project_testing::ClearUserColors();
        SetColor(200, 1, 1, 1);
    }

    static void ExpectSameUnit(FileOrganizationUnit* a, FileOrganizationUnit* b, bool ownDocument) {
        ASSERT_NE(b, nullptr) << a->GetName().GetString();
        EXPECT_EQ(b->GetName(), a->GetName());
        EXPECT_EQ(b->GetIdentityGUID(), a->GetIdentityGUID()) << a->GetName().GetString();
        EXPECT_EQ(b->GetVersion(), a->GetVersion()) << a->GetName().GetString();
        EXPECT_EQ(b->GetDirectory(), a->GetDirectory()) << a->GetName().GetString();
        if (ownDocument) {
            EXPECT_EQ(b->GetBuildVersionText(), a->GetBuildVersionText()) << a->GetName().GetString();
            EXPECT_EQ(b->GetSaveDate(), a->GetSaveDate()) << a->GetName().GetString();
            EXPECT_EQ(b->GetState(), a->GetState()) << a->GetName().GetString();
            EXPECT_EQ(b->GetSourceCodeStatus(), 1) << a->GetName().GetString();
        }
    }
    template <class Unit> static void ExpectSameList(Unit* a, Unit* b) {
        for (; a != nullptr && b != nullptr;
             a = static_cast<Unit*>(a->NextInList()), b = static_cast<Unit*>(b->NextInList()))
            ExpectSameUnit(a, b, true);
        EXPECT_EQ(a, nullptr) << "the opened project lacks " << a->GetName().GetString();
        EXPECT_EQ(b, nullptr) << "the opened project has more units";
    }

    struct Kept {
        const char* name;
        std::string value;
        bool present;
    };
    std::vector<Kept> kept;
    platform::os::testing::TempDir folder{"engine_open_project"};
    TestProjectServices services;
    engine_testing::BodiesStandIn bodies;
};

TEST_P(OpeningAProject, GivesTheModelThatWasSaved) {
    std::unique_ptr<CentralStorageInPlace> central = CentralStorageIfAsked();
    std::unique_ptr<Project> saved = Saved();
    Store(saved.get());
    Forget();

    std::unique_ptr<Project> opened = Fresh(*saved);
    CurrentProject = opened.get();
    testing::internal::CaptureStdout();
    SourceStorageCore::Instance().ReadProject(opened.get(), true);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Reading project Plant"), std::string::npos) << log;

    // The project and its settings.
    EXPECT_EQ(opened->GetName(), saved->GetName());
    EXPECT_EQ(opened->GetDirectory(), saved->GetDirectory());
    EXPECT_EQ(opened->GetIdentityGUID(), saved->GetIdentityGUID());
    EXPECT_EQ(opened->GetSecondaryGUID(), saved->GetSecondaryGUID());
    EXPECT_EQ(opened->GetBuildVersionText(), saved->GetBuildVersionText());
    EXPECT_EQ(opened->GetSaveDate(), saved->GetSaveDate());
    EXPECT_EQ(opened->GetSourceCodeStatus(), 1);
    EXPECT_NE(opened->GetProjectConstantRoot(), nullptr) << "the project made its constants' root";
    EXPECT_EQ(services.report.Enabled + services.report.StartValuesEnabled * 2 +
                  services.report.PostponeAllowed * 4,
              5);
    ASSERT_EQ(services.constraints.size(), 1u);
    EXPECT_EQ(services.constraints.front().Index, 13u);
    EXPECT_EQ(services.constraints.front().Levels[2].ExcludedLibraries, std::list<CString>{"Valves"});
    EXPECT_EQ(CompilerSettings::GetInstance().GetCompilerSettingValue(2), 2u);
    EXPECT_EQ(CompilerSettings::GetInstance().GetCompilerSettingValue(8), 0u);
    EXPECT_EQ(CompilerSettings::GetInstance().GetCompilerSettingValue(5), 1u);
    float r = 0, g = 0, b = 0;
    GetColor(150, &r, &g, &b);
    EXPECT_NEAR(r, 0.25f, 1e-5);
    EXPECT_NEAR(g, 0.5f, 1e-5);
    EXPECT_NEAR(b, 0.75f, 1e-5);
    EXPECT_TRUE(IsBlinkingColor(151));
    EXPECT_FALSE(IsColorDefined(200)) << "the user colours of the project before are gone";

    // The units, object by object, in their lists' order.
    ExpectSameList(saved->FirstLibrary(), opened->FirstLibrary());
    ExpectSameList(saved->FirstHWLibrary(), opened->FirstHWLibrary());
    ExpectSameList(saved->FirstApplication(), opened->FirstApplication());
    ExpectSameList(saved->FirstControlSystem(), opened->FirstControlSystem());

    // Read from the central storage, every unit is tracked and nothing is dirty.
    ISCEntityTracker& tracker = SCEntityTracker::Instance();
    EXPECT_TRUE(tracker.IsEnabled());
    if (GetParam()) {
        EXPECT_FALSE(tracker.IsConnectionFailure());
        EXPECT_TRUE(opened->FirstApplication()->IsTracked());
        EXPECT_FALSE(tracker.IsAnythingDirty());
        // The diagnostics of the maintenance menu land in the log folder.
        const std::string logs = folder.path() + "/logs";
        ASSERT_EQ(platform::os::CreateDirectories(logs), 0u);
        const char* before = std::getenv("LogFilesDir");
        const std::string keptLogs = before != nullptr ? before : "";
        ::setenv("LogFilesDir", logs.c_str(), 1);
        tracker.DumpDirtyTable("EntityTrackerDiagnostics.txt");
        EXPECT_TRUE(platform::os::PathExists(logs + "/EntityTrackerDiagnostics.txt"));
        if (before != nullptr)
            ::setenv("LogFilesDir", keptLogs.c_str(), 1);
        else
            ::unsetenv("LogFilesDir");
    }
    tracker.Disable();
    EXPECT_EQ(services.steps,
              (std::vector<std::string>{"ResetReservationInfo", "RefreshFolders", "RebuildProject",
                                        "RefreshProjectViews", "ReportProjectConnection"}));
    EXPECT_TRUE(SCTypeChangeTracker::Instance().IsTracking()) << "asked to, the read starts the type tracker";
    SCTypeChangeTracker::Instance().Stop();
    CurrentProject = nullptr;
}

TEST_P(OpeningAProject, AProjectOfAnOlderBuildIsResetButKeepsWhatNamesIt) {
    std::unique_ptr<CentralStorageInPlace> central = CentralStorageIfAsked();
    std::unique_ptr<Project> saved = Saved();
    CurrentProject = saved.get();
    saved->SetBuildVersionText("5.1.22.2");
    UnitFrameWriter older(saved.get());
    older.WriteDocument();
    older.Write();

    std::unique_ptr<Project> opened = Fresh(*saved);
    CurrentProject = opened.get();
    testing::internal::CaptureStdout();
    try {
        SourceStorageCore::Instance().ReadProject(opened.get(), false);
        ADD_FAILURE() << "an older project was read as it is";
    } catch (const SourceCodeVersionError& error) {
        EXPECT_EQ(error.GetBuildVersion(), CString("5.1.22.2"));
    }
    testing::internal::GetCapturedStdout();
    EXPECT_NE(std::find(services.steps.begin(), services.steps.end(), "ReloadSystemParts"),
              services.steps.end());
    EXPECT_EQ(opened->GetName(), CString("Plant"));
    EXPECT_EQ(opened->GetDirectory(), saved->GetDirectory());
    EXPECT_EQ(opened->GetIdentityGUID(), saved->GetIdentityGUID());
    EXPECT_FALSE(SourceStorageCore::Instance().IsStorageActive());
    CurrentProject = nullptr;
}

// What only a project opened from its folder decides: with a central storage the storage's mode and
// its own acceptance decide alone.
class OpeningAProjectFromItsFolder : public OpeningAProject {};

TEST_P(OpeningAProjectFromItsFolder, NothingIsReadWhileOnlineUnlessAnApplicationIsForced) {
    std::unique_ptr<Project> saved = Saved();
    Store(saved.get());
    SetStorageOfflineQuery([] { return false; });
    std::unique_ptr<Project> opened = Fresh(*saved);
    CurrentProject = opened.get();
    SourceStorageCore::Instance().ReadProject(opened.get(), true);
    EXPECT_TRUE(opened->IsEmpty());
    EXPECT_TRUE(services.steps.empty());

    // The units of the saved project, emptied of what their documents say.
    CurrentProject = saved.get();
    ApplicationUnit* boiler = saved->GetApplication("Boiler");
    ControlSystem* controller = saved->FirstControlSystem();
    for (FileOrganizationUnit* unit :
         {static_cast<FileOrganizationUnit*>(boiler), static_cast<FileOrganizationUnit*>(controller)})
        unit->SetBuildVersionText("");
    SourceStorageCore& core = SourceStorageCore::Instance();
    core.SetForceRead(true);
    testing::internal::CaptureStdout();
    core.ReadController(controller);
    core.ReadApplication(boiler);
    testing::internal::GetCapturedStdout();
    core.SetForceRead(false);
    SetStorageOfflineQuery(nullptr);
    EXPECT_EQ(boiler->GetBuildVersionText(), CString(GetBuildVersionref())) << "a forced application is read";
    EXPECT_TRUE(controller->GetBuildVersionText().IsEmpty()) << "a controller waits until offline";
    core.ReadController(controller);
    EXPECT_EQ(controller->GetBuildVersionText(), CString(GetBuildVersionref()));
    CurrentProject = nullptr;
}

TEST_P(OpeningAProjectFromItsFolder, AStorageThatRefusesOrCannotAnswerRefusesTheRead) {
    backend_testing::FakeStorage& platform = engine_testing::ProgramStorage();
    struct Case {
        int32_t answer;
        bool answered; // else the storage cannot be asked at all
        bool logged;
    };
    for (const Case& c : {Case{0, true, false}, Case{1, false, true}}) {
        platform.platformAnswer = c.answer;
        platform.quorOffered = c.answered;
        std::unique_ptr<Project> opened(new Project("Plant", folder.path().c_str()));
        CurrentProject = opened.get();
        services.steps.clear();
        testing::internal::CaptureStdout();
        try {
            SourceStorageCore::Instance().ReadProject(opened.get(), false);
            ADD_FAILURE() << "read despite the storage";
        } catch (const SourceError& error) {
            EXPECT_EQ(error.GetCode(), E_ABORT);
            EXPECT_EQ(error.GetSourceBlock(), CString("Plant"));
        }
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(log.find("Failed to check loaded system extension version. Error code: 0x") !=
                      std::string::npos,
                  c.logged)
            << log;
        EXPECT_EQ(services.steps, std::vector<std::string>{"ReloadSystemParts"});
    }
    platform.quorOffered = true;
    CurrentProject = nullptr;
}

TEST_P(OpeningAProject, AUnitWithoutAReaderStaysAsTheProjectDocumentMadeIt) {
    std::unique_ptr<CentralStorageInPlace> central = CentralStorageIfAsked();
    std::unique_ptr<Project> saved = Saved();
    Store(saved.get());
    RegisterContainerReader(ContainerKind::Controller, nullptr);

    std::unique_ptr<Project> opened = Fresh(*saved);
    CurrentProject = opened.get();
    testing::internal::CaptureStdout();
    SourceStorageCore::Instance().ReadProject(opened.get(), false);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("No reader for the stored document of PLC1"), std::string::npos) << log;
    ControlSystem* controller = opened->FirstControlSystem();
    ExpectSameUnit(saved->FirstControlSystem(), controller, false);
    EXPECT_EQ(controller->GetSourceCodeStatus(), 0);
    ExpectSameList(saved->FirstApplication(), opened->FirstApplication());
    SCEntityTracker::Instance().Disable();
    CurrentProject = nullptr;
}

TEST_P(OpeningAProject, ADamagedProjectDocumentIsRefusedWithTheProjectUnchanged) {
    std::unique_ptr<CentralStorageInPlace> central = CentralStorageIfAsked();
    std::unique_ptr<Project> saved = Saved();
    CurrentProject = saved.get();
    UnitFrameWriter wrong(saved.get(), "Controller"); // where the project's document belongs
    wrong.WriteDocument();
    wrong.Write();

    std::unique_ptr<Project> opened = Fresh(*saved);
    CurrentProject = opened.get();
    testing::internal::CaptureStdout();
    EXPECT_THROW(SourceStorageCore::Instance().ReadProject(opened.get(), false), SourceError);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(opened->IsEmpty());
    EXPECT_EQ(opened->GetName(), CString("Plant"));
    EXPECT_FALSE(SourceStorageCore::Instance().IsStorageActive()) << "the activity ends with the failure";
    CurrentProject = nullptr;
}

INSTANTIATE_TEST_SUITE_P(FromFolderAndCentralStorage, OpeningAProject, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("CentralStorage") : std::string("ProjectFolder");
                         });
INSTANTIATE_TEST_SUITE_P(ProjectFolder, OpeningAProjectFromItsFolder, ::testing::Values(false));

} // namespace
} // namespace TavSourceCodeStorage
