// The storage services' visitors, structure edits, environments and checks, and the raw interface's
// own operations, against the scripted central storage.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/source_storage_services.h"

#include "platform/os/fuzz_test_util.h"
#include "platform/os/temp_dir_test_util.h"
#include "platform/ui/message_box.h"
#include "runtime/base/list.h"
#include "runtime/system/files/file_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_environment_check.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_message_box.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_module.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/change_trackers.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/entity_tracker_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/guid_conflict_visitor.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/track_entity_visitor.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/update_library_reference_visitor.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_hardware_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/fou_properties.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/source_storage_raw_impl.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/storage_environment_host.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/diagram_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/func_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/prog_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/controller_task_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_folder.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_library_contents.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_type.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace {

using backend_testing::FakeStorage;
using backend_testing::Id;
using backend_testing::U;
using TavSourceCodeStorage::GuidConflictVisitor;
using TavSourceCodeStorage::SourceStorageServices;
using TavSourceCodeStorage::StorageEnvironmentShellHooks;

NyNamedEntry Entry(uint32_t id, const char* name, int32_t type = 0) {
    NyNamedEntry entry;
    entry.guid = U("{" + GuidToString(Id(id)) + "}");
    entry.name = U(name);
    entry.type = type;
    return entry;
}

// A project made the open project while it lives.
class OpenProject {
public:
    OpenProject() : project_(new Project("Plant", "/tmp/plant")), former_(CurrentProject) {
        project_->SetIdentityGUID(Id(900));
        CurrentProject = project_;
    }
    ~OpenProject() {
        CurrentProject = former_;
        delete project_;
    }
    OpenProject(const OpenProject&) = delete;
    OpenProject& operator=(const OpenProject&) = delete;
    Project* operator->() const { return project_; }
    Project* get() const { return project_; }

    LibraryUnit* AddLibrary(const char* name, uint32_t id) {
        LibraryUnit* library = new LibraryUnit(name, "");
        library->SetIdentityGUID(Id(id));
        project_->InsertLibrary(library);
        return library;
    }
    ApplicationUnit* AddApplication(const char* name, uint32_t id) {
        ApplicationUnit* application = new ApplicationUnit(name, "");
        application->SetIdentityGUID(Id(id));
        project_->InsertApplication(application);
        return application;
    }

private:
    Project* project_;
    Project* former_;
};

class StorageEdits : public ::testing::Test {
protected:
    void SetUp() override {
        engine_testing::InitEngineModel();
        platform_.calls.clear();
        platform_.answers.clear();
        platform_.descriptions.clear();
        platform_.named.clear();
        platform_.guidChecks.clear();
    }
    void TearDown() override {
        platform_.named.clear();
        platform_.guidChecks.clear();
    }
    FakeStorage& platform_ = engine_testing::ProgramStorage();
};

// ---- Entity tracking and library references ----

TEST_F(StorageEdits, TheProjectAndItsLibrariesAreTrackedInListOrder) {
    struct Tracker final : engine_testing::StubEntityTracker {
        std::vector<CString> tracked;
        void TrackEntity(IReservable* entity) override {
            tracked.push_back(static_cast<FileOrganizationUnit*>(entity)->GetName());
        }
    } tracker;
    TavSourceCodeStorage::SCEntityTracker::SetInstance(&tracker);
    OpenProject project;
    project.AddLibrary("B", 2);
    project.AddLibrary("A", 1);
    HWLibraryUnit* hw = new HWLibraryUnit("Hw", "");
    project->InsertHWLibrary(hw);
    ApplicationUnit* application = project.AddApplication("App", 3);

    TavSourceCodeStorage::TrackEntityVisitor visitor;
    project->Accept(visitor);
    EXPECT_EQ(tracker.tracked, (std::vector<CString>{"Plant", "A", "B", "Hw"}));

    tracker.tracked.clear();
    TavSourceCodeStorage::TrackEntityVisitor again;
    application->Accept(again);
    EXPECT_TRUE(tracker.tracked.empty());
    TavSourceCodeStorage::SCEntityTracker::SetInstance(nullptr);
}

TEST_F(StorageEdits, ReferencesFollowTheLinkedLibrariesWhileChangesAreTracked) {
    OpenProject project;
    LibraryUnit* renamed = project.AddLibrary("Renamed", 1);
    LibraryUnit* cased = project.AddLibrary("Cased", 2);
    ApplicationUnit* application = project.AddApplication("App", 3);
    application->SetLoadState(1);
    LibraryRef* toRenamed = application->AddLibraryReference(renamed);
    LibraryRef* toCased = application->AddLibraryReference(cased);
    LibraryRef* unbound = application->AddLibraryReference("Missing", CVersion(2, 0, 0));
    renamed->SetName("NewName");
    renamed->SetVersion(CVersion(3, 1, 0));
    cased->SetName("CASED");

    TavSourceCodeStorage::SCFOUChangeTracker& units = TavSourceCodeStorage::SCFOUChangeTracker::Instance();
    // Without the change tracker the project visit does nothing.
    SourceStorageServices::UpdateLibraryReferences(project.get());
    EXPECT_EQ(toRenamed->GetName(), CString("Renamed"));

    units.Start();
    SourceStorageServices::UpdateLibraryReferences(project.get());
    EXPECT_EQ(toRenamed->GetName(), CString("NewName"));
    EXPECT_EQ(toRenamed->GetVersion(), CVersion(3, 1, 0));
    EXPECT_EQ(toCased->GetName(), CString("Cased")); // letter case alone is no change
    EXPECT_EQ(unbound->GetName(), CString("Missing"));
    EXPECT_EQ(unbound->GetVersion(), CVersion(2, 0, 0));
    EXPECT_EQ(units.RecordedCount(), 1u);

    // A released library keeps its references.
    LibraryUnit* released = project.AddLibrary("Released", 4);
    released->SetLoadState(1);
    released->SetState(kUnitReleased);
    LibraryRef* fromReleased = released->AddLibraryReference(renamed);
    renamed->SetName("Third");
    TavSourceCodeStorage::UpdateLibraryReferenceVisitor visitor;
    released->Accept(visitor);
    EXPECT_EQ(fromReleased->GetName(), CString("NewName"));
    units.Stop();
}

// ---- Identity conflicts ----

TEST_F(StorageEdits, ACopiedLibraryConflictsWithTheFirstAndResolvingRenewsTheCopy) {
    OpenProject project;
    LibraryUnit* first = project.AddLibrary("Lib", 1);
    first->SetVersion(CVersion(1, 0, 0));
    LibraryUnit* copy = project.AddLibrary("LibCopy", 1);
    ApplicationUnit* third = project.AddApplication("App", 1);

    GuidConflictVisitor visitor(project.get());
    project->Accept(visitor);
    ASSERT_EQ(visitor.GetConflictCount(), 2u); // both against the first
    std::vector<CString> firsts, seconds;
    visitor.GetConflicts(firsts, seconds);
    EXPECT_EQ(firsts, (std::vector<CString>{"Tav:Lib 1.0-0", "Tav:Lib 1.0-0"}));
    EXPECT_EQ(seconds, (std::vector<CString>{"LibCopy 1.0-0", "App"}));

    visitor.ResolveConflicts();
    EXPECT_EQ(first->GetIdentityGUID(), Id(1));
    EXPECT_NE(copy->GetIdentityGUID(), Id(1));
    EXPECT_NE(third->GetIdentityGUID(), Id(1));
    EXPECT_NE(copy->GetIdentityGUID(), third->GetIdentityGUID());
}

TEST_F(StorageEdits, TheCentralStorageTellsIdentitiesHeldElsewhere) {
    OpenProject project;
    LibraryUnit* elsewhere = project.AddLibrary("Elsewhere", 1);
    LibraryUnit* replaced = project.AddLibrary("Replaced", 2);
    LibraryUnit* clean = project.AddLibrary("Clean", 3);
    platform_.guidChecks[GuidToString(Id(1))] = {NY_CHECK_OTHER_PATH, Id(1), U("Libraries.Other 1.0-0")};
    platform_.guidChecks[GuidToString(Id(2))] = {NY_CHECK_PATH_ONLY, Id(22), u""};

    GuidConflictVisitor visitor(project.get());
    project->Accept(visitor);
    ASSERT_EQ(visitor.GetConflictCount(), 1u);
    std::vector<CString> firsts, seconds;
    visitor.GetConflicts(firsts, seconds);
    EXPECT_EQ(firsts[0], CString("Vorl:Libraries.Other 1.0-0"));
    EXPECT_EQ(seconds[0], CString("Elsewhere 1.0-0"));
    EXPECT_EQ(replaced->GetIdentityGUID(), Id(22)); // takes the stored identity silently
    EXPECT_EQ(clean->GetIdentityGUID(), Id(3));
    EXPECT_EQ(elsewhere->GetIdentityGUID(), Id(1));

    // Resolving without asking renews the clashing library; asking without a dialog changes nothing.
    EXPECT_FALSE(SourceStorageServices::ResolveGuidConflicts(project.get(), false, 0));
    EXPECT_EQ(elsewhere->GetIdentityGUID(), Id(1));
    EXPECT_TRUE(SourceStorageServices::ResolveGuidConflicts(project.get(), true, 0));
    EXPECT_NE(elsewhere->GetIdentityGUID(), Id(1));
}

// A controller's hardware units and tasks take part: each is checked under its place in the storage,
// clashes with what was met before, and takes the new identity when resolved.
TEST_F(StorageEdits, HardwareUnitsAndTasksOfAControllerAreChecked) {
    class Tasks final : public IControllerTaskServices {
    public:
        struct Stored {
            Stored(ControlSystem* c, const char* n, GUID g) : controller(c), name(n), guid(g) {}
            ControlSystem* controller;
            CString name;
            GUID guid;
        };
        std::vector<void*> GetTasks(ControlSystem& controller) override {
            std::vector<void*> out;
            for (Stored& task : tasks)
                if (task.controller == &controller)
                    out.push_back(&task);
            return out;
        }
        CString GetTaskName(void* task) override { return At(task).name; }
        GUID GetTaskGuid(void* task) override { return At(task).guid; }
        void SetTaskGuid(void* task, const GUID& g) override { At(task).guid = g; }
        ControlSystem* GetTaskController(void* task) override { return At(task).controller; }
        int32_t GetTaskSourceCodeStatus(void*) override { return 1; }
        std::vector<Stored> tasks;

    private:
        static Stored& At(void* task) { return *static_cast<Stored*>(task); }
    } taskModel;

    OpenProject project;
    project.AddLibrary("Lib", 1)->SetVersion(CVersion(1, 0, 0));
    auto* controller = new ControlSystem("PLC1", "");
    controller->SetIdentityGUID(Id(10));
    controller->SetVersion(CVersion(2, 0, 0));
    project->InsertControlSystem(controller);
    engine_testing::TreeUnit top("top", controller, nullptr);
    engine_testing::TreeUnit module("module", controller, &top, "1");
    engine_testing::TreeUnit channel("channel", controller, &module, "1.3");
    top.SetHWUnitGuid(Id(10));     // the controller's own identity
    module.SetHWUnitGuid(Id(11));
    channel.SetHWUnitGuid(Id(1));  // the library's
    CCO_HWConfiguration configuration;
    controller->SetHWConfiguration(&configuration);
    configuration.SetTopHWUnit(&top);
    taskModel.tasks = {{controller, "Fast", Id(11)}, {controller, "Slow", Id(12)}};
    SetControllerTaskServices(&taskModel);
    platform_.guidChecks[GuidToString(Id(12))] = {NY_CHECK_OTHER_PATH, Id(12), U("Projects.Other.Controllers.X.Tasks.Slow")};
    platform_.checkedPaths.clear();

    GuidConflictVisitor visitor(project.get());
    project->Accept(visitor);
    std::vector<CString> firsts, seconds;
    visitor.GetConflicts(firsts, seconds);
    EXPECT_EQ(firsts, (std::vector<CString>{"Tav:PLC1", "Tav:Lib 1.0-0", "Tav:PLC1.Hardware.1",
                                            "Vorl:Projects.Other.Controllers.X.Tasks.Slow"}));
    EXPECT_EQ(seconds, (std::vector<CString>{"PLC1.Hardware", "PLC1.Hardware.1.3", "PLC1 2.0-0.Fast",
                                             "PLC1 2.0-0.Slow"}));
    // Only objects met first are asked about, each under its own place.
    EXPECT_EQ(platform_.checkedPaths,
              (std::vector<std::u16string>{u"Projects.Plant", u"Libraries.Lib 1.0-0",
                                           u"Projects.Plant.Controllers.PLC1",
                                           u"Projects.Plant.Controllers.PLC1.Hardware.1",
                                           u"Projects.Plant.Controllers.PLC1.Tasks.Slow"}));

    visitor.ResolveConflicts();
    EXPECT_EQ(controller->GetIdentityGUID(), Id(10));
    EXPECT_EQ(module.GetHWUnitGuid(), Id(11));
    for (GUID renewed : {top.GetHWUnitGuid(), channel.GetHWUnitGuid(), taskModel.tasks[0].guid, taskModel.tasks[1].guid})
        EXPECT_TRUE(renewed != Id(10) && renewed != Id(11) && renewed != Id(1) && renewed != Id(12));

    SetControllerTaskServices(nullptr);
    configuration.SetTopHWUnit(nullptr);
    controller->SetHWConfiguration(nullptr);
}

// ---- Structure edits ----

TEST_F(StorageEdits, OrdersNeedTwoChildrenAndNameTheProjectForItsRootFolder) {
    OpenProject project;
    ApplicationFolder* root = new ApplicationFolder("Applications", Id(50));
    project->SetRootFolder(root);
    ApplicationUnit* first = project.AddApplication("A1", 11);
    root->AddItem(first);
    SourceStorageServices::SetApplicationAndFolderOrder(root, true);
    EXPECT_EQ(platform_.Count("SetChildrenOrderEx"), 0);

    ApplicationUnit* second = project.AddApplication("A2", 12);
    root->AddItem(second);
    root->AddSubFolderWithGUID("Sub", Id(51));
    SourceStorageServices::SetApplicationAndFolderOrder(root, true);
    ASSERT_EQ(platform_.Count("SetChildrenOrderEx"), 1);
    ASSERT_EQ(platform_.order.size(), 3u);
    EXPECT_EQ(platform_.order[0], U(XMLUtility::GuidToUpperString(Id(51)).str()));
    EXPECT_EQ(platform_.order[2], U(XMLUtility::GuidToUpperString(Id(12)).str()));
    root->RemoveItem(first);
    root->RemoveItem(second);
    project->SetRootFolder(nullptr);
}

TEST_F(StorageEdits, AStoredUnitIsDeletedByTheLastListedName) {
    struct Case {
        const char* kind;
        const char* name;
        HRESULT result;
        const char* call;
        uint32_t deleted;
    } cases[] = {
        {"Project", "plant", S_OK, "Delete", 2},
        {"LIBRARY", "Plant", S_OK, "DeleteLibrary", 2},
        {"HWLibrary", "Other", kSourceErrorMissing, "", 0},
        {"Folder", "Plant", E_FAIL, "", 0},
    };
    platform_.named = {Entry(1, "Plant"), Entry(2, "Plant")};
    for (const Case& c : cases) {
        platform_.calls.clear();
        platform_.deleted = GUID{};
        EXPECT_EQ(SourceStorageServices::DeleteStoredUnitByName(c.kind, c.name), c.result) << c.kind;
        if (*c.call != '\0') {
            EXPECT_EQ(platform_.Count(c.call), 1) << c.kind;
        }
        EXPECT_EQ(platform_.deleted, c.deleted != 0 ? Id(c.deleted) : GUID{}) << c.kind;
    }
    platform_.named = {Entry(1, "Plant")};
    platform_.named[0].guid = U("not a guid");
    EXPECT_EQ(SourceStorageServices::DeleteStoredUnitByName("Project", "Plant"), E_FAIL);
}

TEST_F(StorageEdits, ChangeNoticesFindTheirUnitByName) {
    OpenProject project;
    project.AddLibrary("Lib", 1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(SourceStorageServices::NotifyQuorFOUChange(CString("Nothing")), E_INVALIDARG);
    EXPECT_NE(
        testing::internal::GetCapturedStdout().find("NotifyQuorFOUChange failed. FOU Nothing not found."),
        std::string::npos);
    EXPECT_EQ(SourceStorageServices::NotifyQuorFOUChange(CString("Lib 1.0-0")), S_OK);
    platform_.answers["NotifyFOUChange"] = E_FAIL;
    testing::internal::CaptureStdout();
    EXPECT_NE(SourceStorageServices::NotifyQuorFOUChange(CString("Lib")), S_OK);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(platform_.Count("NotifyFOUChange"), 2);
}

// ---- Environments and contexts ----

TEST_F(StorageEdits, EnvironmentsAreFoundByContextNameOrType) {
    EXPECT_EQ(SourceStorageServices::ConvertEnvironmentType(NyEnvironmentEngineering), 3);
    EXPECT_EQ(SourceStorageServices::ConvertEnvironmentType(NyEnvironmentEvaluation), 1);
    EXPECT_EQ(SourceStorageServices::ConvertEnvironmentType(NyEnvironmentPrevious), 2);
    EXPECT_EQ(SourceStorageServices::ConvertEnvironmentType(7), 0);

    // The fake's current environment context is Id(77).
    platform_.named = {Entry(77, "Engineering", NyEnvironmentEngineering), Entry(78, "Production", 0),
                       Entry(79, "Second engineering", NyEnvironmentEngineering)};
    CString name;
    GUID guid{};
    bool several = false;
    int32_t type = -1;
    EXPECT_EQ(SourceStorageServices::GetStorageEnvironment("", name, guid, several, type), S_OK);
    EXPECT_EQ(name, CString("Engineering"));
    EXPECT_EQ(guid, Id(77));
    EXPECT_TRUE(several);
    EXPECT_EQ(type, 3);

    EXPECT_EQ(SourceStorageServices::GetStorageEnvironment("production", name, guid, several, type), S_OK);
    EXPECT_EQ(guid, Id(78));
    EXPECT_EQ(type, 0);

    EXPECT_EQ(SourceStorageServices::GetStorageEnvironment("Nowhere", name, guid, several, type), S_OK);
    EXPECT_TRUE(name.IsEmpty());
    EXPECT_FALSE(several);
    EXPECT_EQ(guid, GUID{});

    EXPECT_EQ(SourceStorageServices::FindStorageEnvironmentByType(3, name, guid, several), S_OK);
    EXPECT_EQ(name, CString("Second engineering")); // the one listed last
    EXPECT_EQ(SourceStorageServices::FindStorageEnvironmentByType(2, name, guid, several),
              kSourceErrorMissing);
    EXPECT_FALSE(several);
}

// A hardware unit the storage lists for a type of the library and the project does not hold is
// foreign; a failed listing leaves its text and ends the walk.
TEST_F(StorageEdits, AHardwareLibrarysTypesHaveForeignInstancesWhenTheStorageListsOthers) {
    // A unit lives on the model heap.
    std::unique_ptr<HWLibraryUnit> library(new HWLibraryUnit("IO", ""));
    HWLibraryContents::AddHWType(*library, "DI16", "0x10");
    HWLibraryContents::AddHWType(*library, "DO16", "0x11");
    const struct {
        std::vector<GUID> listed;
        HRESULT answer;
        bool foreign;
        bool message;
    } cases[] = {
        {{}, S_OK, false, false},
        {{Id(5)}, S_OK, true, false},
        {{Id(5)}, E_FAIL, false, true},
    };
    for (const auto& c : cases) {
        platform_.typeInstances = c.listed;
        platform_.answers["ListInstancesOfHWType"] = c.answer;
        platform_.descriptions["ListInstancesOfHWType"] = "listing refused";
        bool foreign = !c.foreign;
        CString message;
        testing::internal::CaptureStdout();
        SourceStorageServices::HWLibraryHasForeignInstances(library.get(), foreign, message);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(foreign, c.foreign) << c.listed.size() << " " << c.answer;
        EXPECT_EQ(!message.IsEmpty(), c.message) << message.GetString();
    }
    // The walk ends at the first type with a foreign instance, or at a failure.
    EXPECT_EQ(platform_.Count("ListInstancesOfHWType"), 2 + 1 + 1);
    platform_.typeInstances.clear();
    bool foreign = true;
    CString message;
    SourceStorageServices::HWLibraryHasForeignInstances(nullptr, foreign, message);
    EXPECT_FALSE(foreign);
}

// A type has foreign instances when the storage lists one the open project does not hold; a unit's
// function-block types are asked first, then its control-module and diagram types, until one has.
TEST_F(StorageEdits, TypesHaveForeignInstancesWhenTheStorageListsOthers) {
    OpenProject project;
    LibraryUnit* library = project.AddLibrary("Lib", 1);
    library->CreateContents();
    auto* pump = new FBType(engine_testing::Id("Pump"));
    pump->SetGUID(Id(20));
    library->InsertFBType(pump);
    auto* tank = new ReusableModType(engine_testing::Id("Tank"));
    tank->SetGUID(Id(21));
    library->InsertCMType(tank);
    auto* area = new ReusableDiagramType(engine_testing::Id("Area"));
    area->SetGUID(Id(22));
    library->InsertDiagramType(area);
    std::vector<std::unique_ptr<ObjInst>> instances;
    auto instanceOf = [&](ObjType* type, POUInst* instance, uint32_t id) {
        instance->SetInstGUID(Id(id));
        instance->SetType(type);
        instances.emplace_back(instance);
    };
    instanceOf(pump, new FBInst(engine_testing::Id("p1")), 31);
    instanceOf(pump, new FBInst(engine_testing::Id("p2")), 32);
    instanceOf(tank, new CMInst(engine_testing::Id("t1")), 31);
    instanceOf(area, new DiagramInst(engine_testing::Id("a1")), 31);

    const struct {
        const char* what;
        std::vector<GUID> listed;
        HRESULT answer;
        bool typeForeign;    // the function-block type alone
        bool libraryForeign; // the whole library
        int listings;        // asked for the library
    } cases[] = {
        {"every listed instance held", {Id(31)}, S_OK, false, false, 3},
        {"the module type lacks one", {Id(31), Id(32)}, S_OK, false, true, 2},
        {"one more everywhere", {Id(31), Id(32), Id(33)}, S_OK, true, true, 1},
        {"listing refused", {}, NY_E_DATABASE, false, false, 1},
    };
    for (const auto& c : cases) {
        platform_.typeInstances = c.listed;
        platform_.answers["ListInstancesOfPOUType"] = c.answer;
        platform_.descriptions["ListInstancesOfPOUType"] = "listing refused";
        bool foreign = !c.typeForeign;
        CString message = "old";
        testing::internal::CaptureStdout();
        EXPECT_EQ(SourceStorageServices::TypeHasForeignInstances(pump, foreign, message), c.answer) << c.what;
        if (SUCCEEDED(c.answer)) {
            EXPECT_EQ(foreign, c.typeForeign) << c.what;
            EXPECT_TRUE(message.IsEmpty()) << c.what;
        } else {
            EXPECT_NE(message.Find("listing refused"), -1) << c.what << ": " << message.GetString();
        }
        platform_.calls.clear();
        message = "old";
        EXPECT_EQ(SourceStorageServices::LibraryHasForeignInstances(library, foreign, message), c.answer) << c.what;
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(foreign, c.libraryForeign) << c.what;
        EXPECT_EQ(platform_.Count("ListInstancesOfPOUType"), c.listings) << c.what;
    }
    platform_.typeInstances.clear();

    // The storage's own usage questions pass its answer and, on failure, its text.
    platform_.answers["IsPOUTypeUsed"] = NY_E_DATABASE;
    platform_.descriptions["IsPOUTypeUsed"] = "usage unknown";
    bool used = false;
    CString message;
    testing::internal::CaptureStdout();
    EXPECT_EQ(SourceStorageServices::IsPOUTypeUsed(Id(20), used, message), NY_E_DATABASE);
    testing::internal::GetCapturedStdout();
    EXPECT_NE(message.Find("usage unknown"), -1) << message.GetString();
}

// A project file counts as a marked backup only with a text file of its name beside it and the
// marker at the start of its own text.
TEST_F(StorageEdits, ABackupIsMarkedByItsTextAndTheFileBesideIt) {
    platform::os::testing::TempDir folder{"backup_marks"};
    const CString base(folder.path().c_str());
    const struct {
        const char* what;
        const char* text;
        bool beside;
        bool marked;
    } cases[] = {
        {"marked", "BackupOfProject Plant", true, true},
        {"no text file beside", "BackupOfProject Plant", false, false},
        {"marker not at the start", " BackupOfProject", true, false},
        {"empty", "", true, false},
    };
    for (const auto& c : cases) {
        std::ofstream(folder.path() + "/Plant.prj", std::ios::binary | std::ios::trunc) << c.text;
        std::remove((folder.path() + "/Plant.txt").c_str());
        if (c.beside)
            std::ofstream(folder.path() + "/Plant.txt") << "x";
        EXPECT_EQ(SourceStorageServices::IsProjectBackupMarked("Plant.prj", base), c.marked) << c.what;
    }
    EXPECT_FALSE(SourceStorageServices::IsProjectBackupMarked("Missing.prj", base));
}

// The main loop's check: only a project in a restricted mode whose recorded environment is no longer
// the storage's current one goes offline, takes the current environment and is read again.
std::vector<std::string>& EnvironmentSteps() {
    static std::vector<std::string> steps;
    return steps;
}

TEST_F(StorageEdits, AChangedEnvironmentTakesTheWorkplaceIntoTheCurrentOne) {
    StorageEnvironmentShellHooks hooks;
    hooks.isOnline = [] { return true; };
    hooks.goOffline = [] { EnvironmentSteps().push_back("offline"); };
    hooks.reportChange = [] { EnvironmentSteps().push_back("report"); };
    hooks.refreshFrame = [] { EnvironmentSteps().push_back("frame"); };
    TavSourceCodeStorage::SetStorageEnvironmentShellHooks(hooks);
    TavSourceCodeStorage::RegisterStorageEnvironmentHost();
    // The fake's current environment context is Id(77).
    platform_.named = {Entry(77, "Engineering", NyEnvironmentEngineering), Entry(78, "Production", 0)};
    OpenProject project;
    const struct {
        int32_t mode;
        uint32_t recorded;
        bool changes;
    } cases[] = {{0, 78, false}, {3, 78, false}, {1, 77, false}, {1, 78, true}, {2, 78, true}};
    for (const auto& c : cases) {
        EnvironmentSteps().clear();
        project->SetProjectIdentity(c.mode, "Before", Id(c.recorded), 0);
        testing::internal::CaptureStdout();
        CheckStorageEnvironment();
        testing::internal::GetCapturedStdout();
        if (c.changes) {
            EXPECT_EQ(EnvironmentSteps(), (std::vector<std::string>{"offline", "report", "frame"})) << c.mode;
            EXPECT_EQ(project->GetStorageGUID(), Id(77)) << c.mode;
            EXPECT_EQ(project->GetIdentityText(), CString("Engineering"));
            EXPECT_EQ(project->GetAccessMode(), 3);
        } else {
            EXPECT_TRUE(EnvironmentSteps().empty()) << c.mode << " " << c.recorded;
            EXPECT_EQ(project->GetStorageGUID(), Id(c.recorded));
        }
    }
    TavSourceCodeStorage::SetStorageEnvironmentShellHooks({});
    SetStorageEnvironmentHost(nullptr);
    TavSourceCodeStorage::SetProjectEnvironmentStore(nullptr);
}

TEST_F(StorageEdits, TheTransactionStorageIsTracedOnceAndItsEnvironmentCompared) {
    int32_t* bits = InitStorageTrace();
    ASSERT_NE(bits, nullptr);
    *bits = kTraceTransactions;
    FakeStorage client;
    EXPECT_TRUE(SourceStorageServices::IsTransactionStorageInSameEnvironment());
    testing::internal::CaptureStdout();
    SourceStorageServices::SetTransactionStorage(static_cast<INyStorage*>(&client));
    SourceStorageServices::SetTransactionStorage(static_cast<INyStorage*>(&client));
    std::string log = testing::internal::GetCapturedStdout();
    size_t on = log.find("Use Transaction Storage ON");
    EXPECT_NE(on, std::string::npos) << log;
    EXPECT_EQ(log.find("Use Transaction Storage ON", on + 1), std::string::npos);
    EXPECT_TRUE(SourceStorageServices::IsTransactionStorageActive());
    EXPECT_TRUE(SourceStorageServices::IsTransactionStorageInSameEnvironment()); // both answer Id(77)

    // While it is in use, the storage is not asked for identities.
    EXPECT_FALSE(SourceStorageServices::GuidExistsInStorage(Id(5)));

    testing::internal::CaptureStdout();
    SourceStorageServices::SetTransactionStorage(nullptr);
    log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Use Transaction Storage OFF"), std::string::npos);
    EXPECT_FALSE(SourceStorageServices::IsTransactionStorageActive());
    *bits = 0;
}

// ---- Checks ----

TEST_F(StorageEdits, NamesCountAsTakenWhenThePlatformCannotBeAsked) {
    EXPECT_FALSE(SourceStorageServices::ProjectNameExistsInVorl(""));
    testing::internal::CaptureStdout();
    EXPECT_TRUE(SourceStorageServices::ProjectNameExistsInVorl("Plant"));
    EXPECT_TRUE(SourceStorageServices::LibraryNameAndVersionExistsInVorl("Lib", CVersion(1, 2, 3)));
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("SourceCodeServices::ProjectNameExistsInVorl: Failed to aquire reference to Cross "
                       "Environment Lookup."),
              std::string::npos)
        << log;
}

TEST_F(StorageEdits, IdentitiesAreKnownUnlessTheStorageHoldsNeither) {
    EXPECT_FALSE(SourceStorageServices::GuidExistsInStorage(GUID{}));
    EXPECT_FALSE(SourceStorageServices::GuidExistsInStorage(Id(5)));
    platform_.guidChecks[GuidToString(Id(5))] = {NY_CHECK_FOUND, Id(5), u""};
    EXPECT_TRUE(SourceStorageServices::GuidExistsInStorage(Id(5)));
    platform_.answers["CheckGuidAndPath"] = E_FAIL;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(SourceStorageServices::GuidExistsInStorage(Id(5)));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Calling CheckGuidAndPath in NyStorage failed."),
              std::string::npos);
}

TEST_F(StorageEdits, AReleasedLibraryWarnsOnceWhateverItUses) {
    OpenProject project;
    LibraryUnit* released = project.AddLibrary("Released", 1);
    released->SetState(kUnitReleased);
    LibraryUnit* open1 = project.AddLibrary("Open1", 2);
    LibraryUnit* open2 = project.AddLibrary("Open2", 3);
    released->AddLibraryReference(open1);
    released->AddLibraryReference(open2);
    LibraryUnit* fine = project.AddLibrary("Fine", 4);
    fine->SetState(kUnitReleased);
    fine->AddLibraryReference(released);

    std::vector<std::string> boxes;
    static std::vector<std::string>* shown = nullptr;
    shown = &boxes;
    SetStorageMessageBox([](const char* text, const char* caption, uint32_t) {
        shown->push_back(std::string(caption) + "|" + text);
        return 1;
    });
    SourceStorageServices::CheckReleasedLibraryReferences(project.get());
    SetStorageMessageBox(nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0],
              "Warning - Released|The released library Released uses libraries that are not released.");
}

TEST_F(StorageEdits, OnlyProjectFilesGiveAnIdentity) {
    TavSourceCodeStorage::ProjectIdentity identity{"kept", Id(1)};
    SourceStorageServices::ReadProjectIdentityFromFile("/tmp/x/notes.txt", "/tmp/x", identity);
    EXPECT_EQ(identity.name, CString("kept"));
    EXPECT_EQ(identity.guid, Id(1));
}

// ---- High-integrity applications before a download ----

// Application documents in local files: each high-integrity application of the controller against
// the compiler-test reference of its kind in the templates folder.
TEST(HighIntegrityBuildVersions, AnApplicationOlderThanItsReferenceAsksTheUser) {
    engine_testing::InitEngineModel();
    platform::os::testing::TempDir folder{"engine_hi_builds"};
    engine_testing::TemplatesSetting templates(folder.path() + "/templates");
    const CString references = (folder.path() + "/templates/VexonM_HighIntegrity_TestApplications").c_str();
    FileUtility::createDirectoryPath(references);
    engine_testing::LocalFileProject project(folder.path() + "/Plant");
    auto store = [](FileOrganizationUnit& unit, const char* build) {
        FileUtility::createDirectoryPath(unit.GetSourceCodePath());
        const std::string text = engine_testing::WithCheckSum(
            std::string(R"(<?xml version="1.0" encoding="UTF-16"?>)") + "\n" +
                R"(<Application xmlns="TavSourceCodeSchema3_0" Name=")" + unit.GetName().str() +
                R"(" SyntaxVersion="8" ProductVersion="p" BuildVersion=")" + build +
                R"(" SaveDate="" CodePage="1252">)",
            "</Application>");
        CString error;
        ASSERT_TRUE(SUCCEEDED(FileUtility::writeTextFile(
            unit.GetSourceCodePath(), unit.GetFileNameWithExtension(), text, nullptr, error)))
            << error.str();
    };
    std::unique_ptr<ApplicationUnit> reference51(
        new ApplicationUnit("CompilerTest51", references.GetString()));
    store(*reference51, "5.1.1.0");
    std::unique_ptr<ApplicationUnit> reference(new ApplicationUnit("CompilerTest", references.GetString()));
    store(*reference, "5.0.7.0");

    auto* controller = new ControlSystem("H1", project->GetDirectory().GetString());
    project->InsertControlSystem(controller);
    auto connect = [&](const char* name, int32_t type, const char* build) {
        auto* application = new ApplicationUnit(name, project->GetDirectory().GetString());
        application->SetAppType(type);
        project->InsertApplication(application);
        controller->ConnectApplication(application);
        store(*application, build);
        return application;
    };
    std::vector<std::string> boxes;
    static std::vector<std::string>* shown = nullptr;
    static int answer = 0;
    shown = &boxes;
    SetStorageMessageBox([](const char* text, const char* caption, uint32_t) {
        shown->push_back(std::string(caption) + "|" + text);
        return answer;
    });
    // An ordinary application never counts.
    connect("Ordinary", 1, "4.0.0.0");
    EXPECT_TRUE(SourceStorageServices::CheckHighIntegrityBuildVersions(controller));
    // Kind 5 against its own reference: equal passes.
    ApplicationUnit* cta = connect("CTA", 5, "5.1.1.0");
    EXPECT_TRUE(SourceStorageServices::CheckHighIntegrityBuildVersions(controller));
    // Kind 3 against the older reference: newer passes, older asks.
    ApplicationUnit* safety = connect("Safety", 3, "5.1.0.0");
    EXPECT_TRUE(SourceStorageServices::CheckHighIntegrityBuildVersions(controller));
    EXPECT_TRUE(boxes.empty());
    store(*cta, "5.0.2001.0");
    const struct {
        int answer;
        bool goOn;
    } cases[] = {
        {platform::ui::kIdNo, false}, {platform::ui::kIdYes, true}, {platform::ui::kIdCancel, false}};
    for (const auto& c : cases) {
        answer = c.answer;
        boxes.clear();
        EXPECT_EQ(SourceStorageServices::CheckHighIntegrityBuildVersions(controller), c.goOn) << c.answer;
        EXPECT_EQ(boxes.size(), 1u);
    }
    (void)safety;
    SetStorageMessageBox(nullptr);
}

// A project file on disk gives the libraries it connects; what cannot be read as a project document
// gives the reader's failure and no lists.
TEST_F(StorageEdits, AProjectFileGivesTheLibrariesItConnects) {
    platform::os::testing::TempDir folder{"project_file_libraries"};
    const std::string base = folder.path();
    std::ofstream(base + "/Plant.prj", std::ios::binary)
        << engine_testing::TestDataFile("project_stored.xml");
    std::ofstream(base + "/Broken.prj", std::ios::binary) << "<Project Name=\"Broken\"><Libraries>";
    using TavSourceCodeStorage::FOUProperties;
    std::list<FOUProperties> libraries, hardwareLibraries;
    ASSERT_EQ(SourceStorageServices::ReadProjectFileLibraries(CString((base + "/Plant.prj").c_str()),
                                                              libraries, hardwareLibraries),
              S_OK);
    ASSERT_EQ(libraries.size(), 1u);
    EXPECT_EQ(libraries.front().Name, CString("Valves"));
    EXPECT_EQ(libraries.front().Version, CVersion(2, 1, 0));
    ASSERT_EQ(hardwareLibraries.size(), 1u);
    EXPECT_EQ(hardwareLibraries.front().Name, CString("IO"));
    EXPECT_EQ(hardwareLibraries.front().FilePath, CString("HWLibraries:"));
    testing::internal::CaptureStdout();
    for (const char* name : {"/Broken.prj", "/Missing.prj"}) {
        libraries.clear();
        hardwareLibraries.clear();
        EXPECT_TRUE(FAILED(SourceStorageServices::ReadProjectFileLibraries(CString((base + name).c_str()),
                                                                           libraries, hardwareLibraries)))
            << name;
        EXPECT_TRUE(libraries.empty() && hardwareLibraries.empty()) << name;
    }
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(CStorageInterface::Instance().TemplateReadInProgress);
}

// Damaged project files on disk: the library and identity peeks answer or fail cleanly, and the
// switch to local reads never stays on.
TEST_F(StorageEdits, DamagedProjectFilesArePeekedIntoWithoutHarm) {
    platform::os::testing::TempDir folder{"project_file_fuzz"};
    const CString base(folder.path().c_str());
    const CString file = base + "/Plant.prj";
    testing::internal::CaptureStdout();
    platform::os::testing::MutationFuzzer fuzzer(
        {engine_testing::TestDataFile("project_stored.xml")},
        {"<LibraryRef Name=\"L\" Guid=\"", "Guid=\"", "MajorVersion=\"", "FilePath=\"", "<AccessInfo ",
         "</HardwareLibraries>", "BackupOfProject"});
    fuzzer.MaxSize(20000).Budget(std::chrono::milliseconds(1500));
    fuzzer.Run([&](std::string_view input) {
        std::ofstream(file.GetString(), std::ios::binary | std::ios::trunc) << input;
        std::list<TavSourceCodeStorage::FOUProperties> libraries, hardwareLibraries;
        if (FAILED(SourceStorageServices::ReadProjectFileLibraries(file, libraries, hardwareLibraries))) {
            EXPECT_TRUE(libraries.empty() && hardwareLibraries.empty());
        }
        TavSourceCodeStorage::ProjectIdentity identity{"before", GUID{}};
        try {
            SourceStorageServices::ReadProjectIdentityFromFile(file, base, identity);
        } catch (const SourceError&) {
        }
        EXPECT_FALSE(CStorageInterface::Instance().TemplateReadInProgress);
        SourceStorageServices::IsProjectBackupMarked("Plant.prj", base);
    });
    testing::internal::GetCapturedStdout();
}

// The download's notices: a refusal of the platform is logged for one controller and returned for
// all, never taken for success.
TEST_F(StorageEdits, DownloadNoticesPassOnTheirFailures) {
    OpenProject project;
    auto* controller = new ControlSystem("PLC1", "");
    project->InsertControlSystem(controller);
    EXPECT_EQ(SourceStorageServices::NotifyDownloadCompleteAll(), S_OK);
    platform_.answers["DownloadCompleteAll"] = NY_E_DATABASE;
    platform_.descriptions["DownloadCompleteAll"] = "not told";
    EXPECT_EQ(SourceStorageServices::NotifyDownloadCompleteAll(), NY_E_DATABASE);

    platform_.answers["DownloadComplete"] = NY_E_DATABASE;
    platform_.descriptions["DownloadComplete"] = "controller not told";
    testing::internal::CaptureStdout();
    SourceStorageServices::NotifyDownloadComplete(controller);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("controller not told"), std::string::npos) << log;
    EXPECT_EQ(platform_.Count("DownloadComplete"), 1);
}

// ---- The raw interface ----

class RawEngine final : public TavSourceCodeStorage::SourceStorageCore {
public:
    RawEngine() = default;
};

// An engine that records which of its operations the raw interface calls.
class RecordingEngine final : public TavSourceCodeStorage::SourceStorageCore {
public:
    void ReadProject(Project* project, bool notify) override {
        calls.push_back(std::string("ReadProject ") + project->GetName().str() + (notify ? " notify" : ""));
        readGuid = project->GetIdentityGUID();
        readFolder = project->GetDirectory();
        if (failRead)
            throw SourceError(NY_E_DATABASE, 0, "test", "ReadProject", 0, project->GetName(), CString("gone"), false);
    }
    void RefreshProject(Project*, bool forced, bool notify) override {
        calls.push_back(std::string("RefreshProject") + (forced ? " forced" : "") + (notify ? " notify" : ""));
    }
    void New(CMType*) override { calls.push_back("CMType"); }
    void New(SingleProgType*) override { calls.push_back("Program"); }
    void New(FBType*) override { calls.push_back("FunctionBlockType"); }
    void New(SingleDiagramType*) override { calls.push_back("Diagram"); }
    void New(DiagramType*) override { calls.push_back("DiagramType"); }
    void New(SingleModType*) override { calls.push_back("SingleControlModule"); }
    void New(ReusableModType*) override { calls.push_back("ControlModuleType"); }
    void New(DataType*) override { calls.push_back("DataType"); }
    std::vector<std::string> calls;
    GUID readGuid{};
    CString readFolder;
    bool failRead = false;
};

// New types go to the operation of their kind; a root module type counts as a single module, and
// a kind without an operation of its own is left alone.
TEST_F(StorageEdits, TheRawInterfaceCreatesEachTypeByItsKind) {
    RecordingEngine engine;
    SourceStorageRawImpl raw(engine);
    std::vector<std::unique_ptr<ObjType>> types;
    types.emplace_back(new StructType(engine_testing::Id("D")));
    types.emplace_back(new ReusableModType(engine_testing::Id("M")));
    types.emplace_back(new SingleModType(engine_testing::Id("S")));
    types.emplace_back(new RootModType(engine_testing::Id("R")));
    types.emplace_back(new ReusableDiagramType(engine_testing::Id("G")));
    types.emplace_back(new SingleDiagramType(engine_testing::Id("H")));
    types.emplace_back(new SingleProgType(engine_testing::Id("P")));
    types.emplace_back(new FBType(engine_testing::Id("F")));
    types.emplace_back(new FuncType(engine_testing::Id("Q")));
    for (const auto& type : types)
        raw.NewType(type.get());
    raw.NewType(nullptr);
    EXPECT_EQ(engine.calls, (std::vector<std::string>{"DataType", "ControlModuleType", "SingleControlModule",
                                                      "SingleControlModule", "DiagramType", "Diagram", "Program",
                                                      "FunctionBlockType"}));
}

// The raw project reads name the open project, give it its identity and read it with the type
// tracker told; a failed read reaches the caller.
TEST_F(StorageEdits, TheRawProjectReadsNameAndIdentifyTheOpenProject) {
    RecordingEngine engine;
    SourceStorageRawImpl raw(engine);
    OpenProject project;
    platform_.named = {Entry(4, "Other"), Entry(5, "Mill")};

    // By name: under the identity the storage lists for it (letter case aside); a name it does not
    // list is no project, and nothing is read under an identity made up for it.
    raw.ReadProjectByName("mill", "/tmp/plants");
    EXPECT_EQ(engine.readGuid, Id(5));
    EXPECT_NE(engine.readFolder.Find("plants"), -1) << engine.readFolder.GetString();
    EXPECT_THROW(raw.ReadProjectByName("Plant", "/tmp/plants"), SourceError);

    raw.ReadProjectByGuid(Id(5));
    EXPECT_EQ(engine.readGuid, Id(5));
    raw.ReadProjectByGuid(Id(6));
    EXPECT_EQ(engine.readGuid, Id(6));
    EXPECT_EQ(engine.calls, (std::vector<std::string>{"ReadProject mill notify", "ReadProject Mill notify",
                                                      "ReadProject " + GuidToString(Id(6)) + " notify"}));

    // The raw refresh never forces.
    engine.calls.clear();
    raw.RefreshProject(project.get());
    EXPECT_EQ(engine.calls, std::vector<std::string>{"RefreshProject"});

    engine.failRead = true;
    EXPECT_THROW(raw.ReadProjectByName("Mill", ""), SourceError);
    EXPECT_FALSE(TavSourceCodeStorage::SCFOUChangeTracker::Instance().IsTracking());

    // Without an open project there is nothing to read into: an error, not a crash.
    Project* open = CurrentProject;
    CurrentProject = nullptr;
    engine.calls.clear();
    EXPECT_THROW(raw.ReadProjectByName("Mill", ""), SourceError);
    EXPECT_TRUE(engine.calls.empty());
    CurrentProject = open;
}

TEST_F(StorageEdits, TheRawInterfaceTellsTheEnginesActivity) {
    RawEngine engine;
    SourceStorageRawImpl raw(engine);
    EXPECT_FALSE(raw.IsStorageBusy());
    EXPECT_FALSE(raw.IsReadingProject());
    {
        TavSourceCodeStorage::SourceStorageCore::ActivityHandler reading(engine);
        EXPECT_TRUE(raw.IsStorageBusy());
        EXPECT_TRUE(raw.IsReadingProject());
        reading.EnterWritePhase();
        EXPECT_TRUE(raw.IsStorageBusy());
        EXPECT_FALSE(raw.IsReadingProject());
    }
    EXPECT_FALSE(raw.IsStorageBusy());
    raw.SetRefreshOnlineOverride(true);
    EXPECT_TRUE(raw.GetRefreshOnlineOverride());
    raw.SetRefreshOnlineOverride(false);
}

TEST_F(StorageEdits, ASystemLibraryExportStopsAtAnIdentityConflict) {
    RawEngine engine;
    SourceStorageRawImpl raw(engine);
    OpenProject project;
    project.AddLibrary("Lib", 1);
    project.AddLibrary("Copy", 1);
    try {
        raw.ExportLibraries(project.get(), "/tmp/export", true);
        FAIL() << "an export with an identity conflict went on";
    } catch (const SourceError& error) {
        EXPECT_EQ(error.GetCode(), E_FAIL);
        EXPECT_EQ(error.GetNativeMessage(), CString("GUID conflicts detected. Export aborted."));
    }
}

} // namespace
