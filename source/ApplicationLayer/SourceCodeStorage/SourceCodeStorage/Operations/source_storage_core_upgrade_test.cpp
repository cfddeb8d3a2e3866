// The engine's upgrade of an older project against a central storage of the test's own: what is refused
// before anything is read, an old project document read with its settings converted, the rewrite that
// removes the inconsistent hardware documents, and the stored order of programs and diagrams. Also the
// hardware bundles, tasks and new hardware units the hardware and task editors store.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/source_storage_core.h"

#include "platform/os/temp_dir_test_util.h"
#include "runtime/base/codepage_convert.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/UnitDocuments/unit_documents.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/entity_tracker_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Upgrade/upgrade_state.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/container_reader_table.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/container_writer_table.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/refresh_model_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/upgrade_read_visitors.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/write_model_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/container_documents.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/document_frame.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_hardware_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_operations_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/sc_entity_tracker.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/source_storage_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/unit_document_records.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/cc_objects/Base/compiler_settings.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"
#include "source/DataLayer/cc_objects/HWUnit/Facades/ihw_unit_visitor.h"

#include "runtime/base/list.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/storage_engine_module.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace TavSourceCodeStorage {
namespace {

using engine_testing::RecordedBodies;
using engine_testing::TreeUnit;

class EngineUpgrade : public ::testing::Test {
protected:
    void SetUp() override {
        engine_testing::InitEngineModel();
        project_testing::InitColorTableOnce();
        SCEntityTracker::SetInstance(&tracker);
        central = std::make_unique<engine_testing::CentralStorageInPlace>(folder.path() + "/central.db");
        project.reset(new Project("Plant", (folder.path() + "/Plant").c_str()));
        project->SetIdentityGUID(backend_testing::Id(1));
        CurrentProject = project.get();
        auto* application = new ApplicationUnit("Mixer", project->GetDirectory().GetString());
        application->CreateContents();
        application->SetIdentityGUID(backend_testing::Id(6));
        project->AppendApplication(application);
        mixer = application;
        controller = new ControlSystem("PLC1", project->GetDirectory().GetString());
        controller->SetIdentityGUID(backend_testing::Id(7));
        project->InsertControlSystem(controller);
    }
    void TearDown() override {
        CurrentProject = nullptr;
        project.reset();
        central.reset();
        SCEntityTracker::SetInstance(nullptr);
        CompilerSettings::GetInstance().SetAll({});
    }

    std::string Stored(FileOrganizationUnit* unit) {
        std::u16string content;
        bool unchanged = false;
        CStorageInterface::Instance().ReadFOU(DescribeContainer(unit), nullptr, content, unchanged);
        return Utf16ToAnsi(content);
    }
    void StoreProjectDocument(const std::string& text) {
        CString document(text.c_str());
        CStorageInterface& storage = CStorageInterface::Instance();
        ASSERT_EQ(storage.CreateTransaction(), S_OK);
        storage.WriteFOU(DescribeContainer(project.get()), document, 0);
        ASSERT_EQ(storage.CommitTransaction(), S_OK);
    }
    static std::string OldProjectDocument(const char* buildAttribute) {
        const std::string body =
            std::string("<?xml version=\"1.0\" encoding=\"UTF-16\"?>"
                        "<Project xmlns=\"TavSourceCodeSchema3_0\" Name=\"Plant\" SyntaxVersion=\"7\" ") +
            buildAttribute +
            " SaveDate=\"2019-05-06-07:08:09.010\" CodePage=\"1252\"><ProjectAdminInfo><SIL/>"
            "<WarningsSettings DisplayTaskCollisionsWarnings=\"false\"/></ProjectAdminInfo>"
            "<AccessInfo Guid=\"00000001-0000-0000-0000-000000000000\" State=\"Open\"/>";
        return engine_testing::WithCheckSum(body, "</Project>");
    }

    platform::os::testing::TempDir folder{"engine_upgrade"};
    engine_testing::TrackedUnits tracker;
    std::unique_ptr<engine_testing::CentralStorageInPlace> central;
    project_testing::TestProjectServices services;
    engine_testing::BodiesStandIn translation;
    std::unique_ptr<Project> project;
    ApplicationUnit* mixer = nullptr;
    ControlSystem* controller = nullptr;
    SourceStorageCore& core = SourceStorageCore::Instance();
};

TEST_F(EngineUpgrade, ABuildVersionOlderThanTheOldestUpgradableOneIsRefusedBeforeAnythingIsRead) {
    const char* kRefused[] = {"5.0.2001.0", "46.0.0.0", "", "not a version"};
    for (const char* build : kRefused) {
        try {
            core.UpgradeRead(project.get(), build);
            ADD_FAILURE() << build;
        } catch (const SourceError& error) {
            EXPECT_EQ(static_cast<uint32_t>(error.GetCode()), 0x8004ABB6u) << build;
            EXPECT_EQ(error.GetMessageId(), 23008u);
            EXPECT_EQ(error.GetSourceBlock(), CString("Plant"));
            EXPECT_NE(error.GetNativeMessage().Find((std::string(" (build version ") + build + ")").c_str()),
                      -1)
                << error.GetNativeMessage().GetString();
        }
        EXPECT_EQ(project->GetApplicationCount(), 1) << "nothing of the project was touched";
        EXPECT_EQ(core.GetActivityState(), kActivityIdle);
        EXPECT_EQ(GetUpgradeCode(), 0);
    }
}

TEST_F(EngineUpgrade, AStoredProjectDocumentWithoutBuildVersionCannotBeUpgraded) {
    StoreProjectDocument(OldProjectDocument("ProductVersion=\"5.0\""));
    try {
        core.UpgradeReadDocument(project.get());
        ADD_FAILURE() << "no build version";
    } catch (const SourceError& error) {
        EXPECT_EQ(static_cast<uint32_t>(error.GetCode()), 0x8004ABB6u);
    }
}

TEST_F(EngineUpgrade, AnOldProjectIsReadWithItsSettingsConvertedAndWrittenInTheCurrentLayout) {
    StoreProjectDocument(OldProjectDocument("BuildVersion=\"6.0.0.0\""));
    CompilerSettings::GetInstance().SetAll({{kCheckTaskCollisions, kCompilerSettingError}});
    core.UpgradeReadDocument(project.get());
    EXPECT_EQ(CompilerSettings::GetInstance().GetCompilerSettingValue(kCheckTaskCollisions),
              static_cast<uint32_t>(kCompilerSettingAllowed))
        << "the old project's task-collision flag decides";
    EXPECT_EQ(project->GetBuildVersionText(), CString("6.0.0.0"));
    EXPECT_EQ(core.GetActivityState(), kActivityIdle);
    EXPECT_EQ(GetUpgradeCode(), 0);
    EXPECT_FALSE(SourceStorageServices::IsUpgradeInProgress());
    EXPECT_TRUE(tracker.enabled);

    core.UpgradeWrite(project.get());
    const std::string written = Stored(project.get());
    EXPECT_EQ(written.find("6.0.0.0"), std::string::npos) << written;
    EXPECT_NE(written.find("CheckTaskCollisions"), std::string::npos) << "the current settings form";
    EXPECT_EQ(written.find("WarningsSettings"), std::string::npos);
    EXPECT_EQ(core.GetActivityState(), kActivityIdle);
}

TEST_F(EngineUpgrade, TheUpgradeWriteRemovesTheInconsistentHardwareDocuments) {
    const GUID kept = backend_testing::Id(80);
    const GUID leftOver = backend_testing::Id(81);
    CStorageInterface& storage = CStorageInterface::Instance();
    ASSERT_EQ(storage.CreateTransaction(), S_OK);
    for (const GUID& unit : {kept, leftOver}) {
        HWUnitDocument document;
        document.parent = document.controller = controller->GetIdentityGUID();
        document.unit = unit;
        document.fileName = "HW.hwu";
        CString text = "<?xml version=\"1.0\"?><HWUnit xmlns=\"TavSourceCodeSchema3_0\"/>";
        storage.WriteHWUnit(document, text, 0);
    }
    ASSERT_EQ(storage.CommitTransaction(), S_OK);
    auto stored = [&](const GUID& unit) {
        HWUnitDocument document;
        document.parent = document.controller = controller->GetIdentityGUID();
        document.unit = unit;
        std::u16string content;
        bool unchanged = false;
        try {
            storage.ReadHWUnit(document, nullptr, content, unchanged);
        } catch (const SourceError&) {
            return false;
        }
        return !content.empty();
    };
    ASSERT_TRUE(stored(leftOver));

    core.GetInconsistentHWUnits()[leftOver] = {controller->GetIdentityGUID(), leftOver};
    testing::internal::CaptureStdout();
    core.UpgradeWrite(project.get());
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Upgrade: Removing inconsitent hardware unit"), std::string::npos) << log;
    EXPECT_FALSE(stored(leftOver));
    EXPECT_TRUE(stored(kept));
    EXPECT_TRUE(core.GetInconsistentHWUnits().empty());
    EXPECT_EQ(storage.GetTransactionLevel(), 0);
}

// A unit of a controller older than 6.1 is translated from its own document; stored sub-units the
// translation did not make are left over for the upgrade write, and the listing makes no children.
// A current controller's units are read as the read visitor reads them.
TEST_F(EngineUpgrade, OldControllersHardwareIsTranslatedFromItsDocumentsAndTheRestIsLeftOver) {
    RecordedBodies bodies;
    TreeUnit top("top", controller, nullptr);
    TreeUnit kept("kept", controller, &top);
    TreeUnit gone("gone", controller, &top);
    top.SetHWUnitGuid(backend_testing::Id(20));
    kept.SetHWUnitGuid(backend_testing::Id(21));
    gone.SetHWUnitGuid(backend_testing::Id(22));
    core.New(&top, true);

    struct Case {
        const char* what;
        const char* build;
        std::vector<std::string> read;
        size_t leftOver;
    };
    const Case kCases[] = {
        {"release 6.0", "6.0.0.0", {"top", "kept"}, 1},
        {"release 5.1", "5.1.22.2", {"top", "kept"}, 1},
        {"current release", "6.1.0.0", {"top"}, 0},
    };
    for (const Case& c : kCases) {
        TreeUnit oldTop("top", controller, nullptr);
        TreeUnit oldKept("kept", controller, &oldTop);
        oldTop.SetHWUnitGuid(backend_testing::Id(20));
        oldKept.SetHWUnitGuid(backend_testing::Id(21));
        controller->SetBuildVersionText(c.build);
        bodies.read.clear();
        UpgradeSV51ReadVisitor visitor(project.get(), 7);
        oldTop.Accept(visitor);
        EXPECT_EQ(std::vector<std::string>(bodies.read.begin(),
                                           bodies.read.begin() + std::min(bodies.read.size(), c.read.size())),
                  c.read)
            << c.what;
        EXPECT_EQ(visitor.GetLeftOverHWUnits().size(), c.leftOver) << c.what;
        if (c.leftOver == 0)
            continue;
        EXPECT_EQ(bodies.read, c.read) << c.what;
        EXPECT_TRUE(oldTop.GetChildUnits().empty()) << c.what << ": no children from the listing";
        EXPECT_EQ(oldTop.GetSourceCodeStatus(), 1) << c.what;
        const GUID goneGuid = backend_testing::Id(22);
        const auto found = visitor.GetLeftOverHWUnits().find(
            std::string(reinterpret_cast<const char*>(&goneGuid), sizeof(GUID)));
        ASSERT_NE(found, visitor.GetLeftOverHWUnits().end()) << c.what;
        const GUID owner = controller->GetIdentityGUID();
        EXPECT_EQ(std::memcmp(&found->second, &owner, sizeof(GUID)), 0) << c.what;
    }

    // A document the translation refuses stops the upgrade at that unit.
    controller->SetBuildVersionText("6.0.0.0");
    TreeUnit oldTop("top", controller, nullptr);
    oldTop.SetHWUnitGuid(backend_testing::Id(20));
    bodies.failRead = "top";
    UpgradeSV51ReadVisitor visitor(project.get(), 7);
    try {
        oldTop.Accept(visitor);
        ADD_FAILURE() << "a refused translation goes on";
    } catch (const SourceError& error) {
        EXPECT_EQ(error.GetCode(), E_FAIL);
        EXPECT_EQ(error.GetMessageId(), 23001u);
        EXPECT_NE(std::string(error.GetLocation().GetString()).find("UpgradeSV60ReadVisitor::VisitEnter"),
                  std::string::npos);
        EXPECT_NE(std::string(error.GetNativeMessage().GetString()).find(" (OpenIF::SetHardwareUnit)"),
                  std::string::npos);
    }
    EXPECT_EQ(oldTop.GetSourceCodeStatus(), 2);
}

TEST_F(EngineUpgrade, TheOrderOfProgramsAndDiagramsIsStoredWithTheApplicationDocument) {
    core.Write(mixer, false);
    for (auto store : {&SourceStorageCore::SetProgramOrder, &SourceStorageCore::SetDiagramOrder}) {
        const std::string before = Stored(mixer);
        (core.*store)(mixer);
        EXPECT_NE(Stored(mixer), before) << "the application document is written anew";
        EXPECT_EQ(CStorageInterface::Instance().GetTransactionLevel(), 0);
    }
    // A workplace holding an older save date is refused under the application's name.
    mixer->SetSaveDate(1);
    try {
        core.SetProgramOrder(mixer);
        ADD_FAILURE() << "a stale application document was stored";
    } catch (const SourceError& error) {
        EXPECT_NE(error.GetSourceBlock().Find("Mixer"), -1) << error.GetSourceBlock().GetString();
    }
    EXPECT_EQ(CStorageInterface::Instance().GetTransactionLevel(), 0);
}

TEST_F(EngineUpgrade, ReloadingARootModuleTypeReadsItsApplicationAgain) {
    mixer->SetState(kUnitReleased);
    core.Write(mixer, false);
    mixer->SetState(kUnitOpen);
    core.ReloadType(mixer->GetRootModType(), true);
    EXPECT_EQ(mixer->GetState(), kUnitReleased) << "the stored application came back";
    EXPECT_NO_THROW(core.ReloadType(nullptr, true));
}

// ---- Hardware bundles, tasks and new hardware units ----

using EngineHardwareWrites = EngineUpgrade;

TEST_F(EngineHardwareWrites, ANewHardwareUnitWritesItsContainersAloneThenItsSubtreeAndIsTracked) {
    RecordedBodies bodies;
    TreeUnit top("top", controller, nullptr);
    TreeUnit module("module", controller, &top);
    TreeUnit channel("channel", controller, &module);
    core.Write(controller, false);

    struct Case {
        const char* what;
        TreeUnit* unit;
        bool writeController;
        std::vector<std::string> written;
        bool controllerWritten;
    };
    const Case kCases[] = {
        {"top unit, controller not asked", &top, false, {"top", "module", "channel"}, true},
        {"sub-unit, controller not asked", &module, false, {"top", "module", "channel"}, false},
        {"sub-unit, controller asked", &channel, true, {"module", "channel"}, true},
    };
    for (const Case& c : kCases) {
        bodies.written.clear();
        tracker.tracked.clear();
        const std::string before = Stored(controller);
        core.New(c.unit, c.writeController);
        EXPECT_EQ(bodies.written, c.written) << c.what;
        EXPECT_EQ(Stored(controller) != before, c.controllerWritten) << c.what;
        ASSERT_FALSE(tracker.tracked.empty()) << c.what;
        EXPECT_EQ(tracker.tracked.front(), static_cast<IReservable*>(c.unit)) << c.what;
    }
    EXPECT_EQ(CStorageInterface::Instance().GetTransactionLevel(), 0);
}

TEST_F(EngineHardwareWrites, ReplacedUnitsAreReadAgainBeforeTheyAreWrittenThenAddedAndRemovedOnes) {
    RecordedBodies bodies;
    TreeUnit top("top", controller, nullptr);
    TreeUnit replaced("replaced", controller, &top);
    TreeUnit added("added", controller, &top);
    TreeUnit removed("removed", controller, nullptr);
    core.New(&top, true);
    bodies.written.clear();
    bodies.read.clear();
    const std::string before = Stored(controller);

    core.WriteControllerAfterReplace(controller, {nullptr, &replaced}, {&added}, {nullptr, &removed});
    EXPECT_EQ(bodies.written, (std::vector<std::string>{"replaced", "added", "removed"}));
    ASSERT_FALSE(bodies.read.empty());
    EXPECT_EQ(bodies.read.front(), "replaced") << "the replaced unit is read before it is written";
    EXPECT_NE(Stored(controller), before) << "the controller document follows";
    EXPECT_EQ(CStorageInterface::Instance().GetTransactionLevel(), 0);

    bodies.written.clear();
    core.WriteRedefinedHWUnits(controller, {&added});
    EXPECT_EQ(bodies.written, std::vector<std::string>{"added"});

    bodies.written.clear();
    tracker.tracked.clear();
    const std::string project_before = Stored(project.get());
    core.WriteReplacedHardwareUnit(&replaced, true, false);
    EXPECT_EQ(bodies.written, (std::vector<std::string>{"replaced", "top"}))
        << "the unit with its subtree, then its parent alone";
    EXPECT_NE(Stored(project.get()), project_before);
    ASSERT_FALSE(tracker.tracked.empty());
    EXPECT_EQ(tracker.tracked.front(), static_cast<IReservable*>(&replaced));
}

TEST_F(EngineHardwareWrites, ATaskIsWrittenThroughTheTaskModelsViewOrRefused) {
    RecordedBodies bodies;
    Task* const someTask = reinterpret_cast<Task*>(&bodies); // the model's object, opaque to the storage
    EXPECT_THROW(core.WriteTask(someTask), SourceError) << "no view of the task: nothing counts as stored";
    EXPECT_THROW(core.New(someTask), SourceError);

    engine_testing::StoredTaskStandIn fast(controller, "Fast");
    bodies.task = &fast;
    core.WriteTask(someTask);
    EXPECT_EQ(bodies.written, std::vector<std::string>{"task Fast"});

    bodies.written.clear();
    const std::string before = Stored(controller);
    core.New(someTask);
    EXPECT_EQ(bodies.written, std::vector<std::string>{"task Fast"});
    EXPECT_NE(Stored(controller), before) << "the controller document lists the new task";

    bodies.written.clear();
    {
        SourceStorageCore::WriteSuppression suppressed(core);
        core.WriteTask(someTask);
    }
    EXPECT_TRUE(bodies.written.empty());
}

TEST_F(EngineHardwareWrites, ATaskIsRefreshedFromItsDocumentOnlyOfflineAndThroughTheTaskModelsView) {
    RecordedBodies bodies;
    Task* const someTask = reinterpret_cast<Task*>(&bodies); // the model's object, opaque to the storage
    EXPECT_THROW(core.RefreshTask(someTask), SourceError) << "no view of the task";

    engine_testing::StoredTaskStandIn fast(controller, "Fast");
    bodies.task = &fast;
    core.New(someTask);
    SetStorageOfflineQuery([] { return false; });
    core.RefreshTask(someTask);
    SetStorageOfflineQuery(nullptr);
    EXPECT_TRUE(bodies.read.empty()) << "nothing is read while online";

    core.RefreshTask(someTask);
    EXPECT_EQ(bodies.read, std::vector<std::string>{"task Fast"});
    EXPECT_NO_THROW(core.RefreshTask(nullptr));
}

TEST_F(EngineHardwareWrites, ANewHardwareLibraryReplacesOneTakenOutOfUseUnderItsNameAndVersion) {
    auto* stale = new HWLibraryUnit("Drives", project->GetDirectory().GetString());
    stale->SetVersion(CVersion(2, 0, 0));
    project->InsertHWLibrary(stale);
    project->TakeOutHWLibrary(stale, true);
    ASSERT_NE(First(project->HWLibrariesOutOfUse()), nullptr);
    RegisterLibraryReadersAndWriters();
    core.NewHWLibrary("DRIVES", "", GUID{}, CVersion(2, 0, 0));
    EXPECT_EQ(First(project->HWLibrariesOutOfUse()), nullptr);
    EXPECT_NE(project->FindHWLibraryByNameAndVersion("DRIVES", CVersion(2, 0, 0)), nullptr);
}

TEST_F(EngineHardwareWrites, ACopiedHardwareLibraryIsStoredWithTheProjectUnderItsNewIdentity) {
    engine_testing::HWLibrariesFolderSetting setting(folder.path() + "/HWLibraries");
    RegisterLibraryReadersAndWriters();
    auto* source = new HWLibraryUnit("Drives", project->GetDirectory().GetString());
    source->SetVersion(CVersion(1, 0, 0));
    source->SetIdentityGUID(backend_testing::Id(90));
    source->SetState(kUnitClosed);
    project->InsertHWLibrary(source);
    core.Write(project.get(), false);
    const std::string projectBefore = Stored(project.get());

    const GUID wanted = backend_testing::Id(91);
    core.CopyHWLibrary(source, "Drives2", wanted, CVersion(2, 0, 0));
    HWLibraryUnit* copy = project->FindHWLibraryByGUID(wanted);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetName(), CString("Drives2"));
    EXPECT_EQ(copy->GetVersion(), CVersion(2, 0, 0));
    EXPECT_EQ(copy->GetState(), kUnitClosed);
    EXPECT_NE(Stored(copy).find("Drives2"), std::string::npos);
    EXPECT_NE(Stored(project.get()), projectBefore) << "the project document lists the copy";
    EXPECT_EQ(tracker.tracked.back(), static_cast<IReservable*>(copy));
    EXPECT_EQ(source->GetName(), CString("Drives")) << "the source stays as it was";

    // Under a used name and version, or a used identity, nothing is built.
    struct Case {
        const char* what;
        const char* name;
        CVersion version;
        GUID guid;
    };
    const Case kCases[] = {
        {"used name and version", "DRIVES2", CVersion(2, 0, 0), backend_testing::Id(92)},
        {"used identity", "Drives3", CVersion(1, 0, 0), wanted},
    };
    for (const Case& c : kCases) {
        const int libraries = static_cast<int>(Cardinality(project->GetHWLibraryList()));
        try {
            core.CopyHWLibrary(source, c.name, c.guid, c.version);
            ADD_FAILURE() << c.what;
        } catch (const SourceError& error) {
            EXPECT_EQ(static_cast<uint32_t>(error.GetCode()), 0x8004ABB7u) << c.what;
            EXPECT_EQ(error.GetSourceBlock(), CString("Drives 1.0-0")) << c.what;
        }
        EXPECT_EQ(static_cast<int>(Cardinality(project->GetHWLibraryList())), libraries) << c.what;
    }

    // A copy the storage refuses is taken out of the project again.
    RegisterContainerWriter(ContainerKind::HWLibrary, nullptr);
    EXPECT_THROW(core.CopyHWLibrary(source, "Drives4", GUID{}, CVersion(1, 0, 0)), SourceError);
    EXPECT_EQ(project->FindHWLibraryByNameAndVersion("Drives4", CVersion(1, 0, 0)), nullptr);
    EXPECT_EQ(CStorageInterface::Instance().GetTransactionLevel(), 0);
    RegisterLibraryReadersAndWriters();

    // Without the hardware libraries' folder the copy's files have no place: refused before a copy
    // is made.
    engine_testing::HWLibrariesFolderSetting none("");
    const int libraries = static_cast<int>(Cardinality(project->GetHWLibraryList()));
    try {
        core.CopyHWLibrary(source, "Drives4", backend_testing::Id(94), CVersion(1, 0, 0));
        ADD_FAILURE() << "copied without a folder";
    } catch (const SourceError& error) {
        EXPECT_EQ(static_cast<uint32_t>(error.GetCode()), 0x80070003u);
        EXPECT_EQ(error.GetMessageId(), 23038u);
    }
    EXPECT_EQ(static_cast<int>(Cardinality(project->GetHWLibraryList())), libraries);
}

} // namespace
} // namespace TavSourceCodeStorage
