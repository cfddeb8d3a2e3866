// Stored moves: folder items on the scripted storage (the platform's move, the folder order, a
// refusal), and hardware units on a central storage of the test's own (which documents a move writes,
// the paths the search-and-navigation data learns, files that follow a unit or go stale) with the
// refresh that finds a unit again only while it is the same unit.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/source_storage_core.h"

#include "platform/os/temp_dir_test_util.h"
#include "platform/ui/resource_library.h"
#include "runtime/system/xml/xml_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/Directory/storage_records.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/UnitDocuments/unit_documents.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/entity_tracker_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/container_documents.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_hardware_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_operations_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_unit_lookup.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/sc_entity_tracker.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/unit_document_records.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_folder.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace TavSourceCodeStorage {
namespace {

namespace fs = std::filesystem;
using engine_testing::RecordedBodies;
using engine_testing::TreeUnit;

// ---- Folder items ----

using FolderItemMoves = engine_testing::ScriptedProjectTest;

TEST_F(FolderItemMoves, TheStorageMovesTheItemAndAFolderMoveStoresItsTargetsOrder) {
    ApplicationFolder* root = new ApplicationFolder("Applications", backend_testing::Id(50));
    project->SetRootFolder(root);
    root->AddItem(mixer);
    root->AddItem(boiler);
    SimpleFolder* area = root->AddSubFolderWithGUID("Area", backend_testing::Id(51));
    area->AddSubFolderWithGUID("Line", backend_testing::Id(52));
    area->AddSubFolderWithGUID("Cell", backend_testing::Id(53));

    struct Case {
        const char* what;
        int32_t itemKind;
        uint32_t target;
        int orders;
    };
    const Case kCases[] = {
        {"a folder into a folder", 1, 51, 1},
        {"a folder into a target the model does not know: the root's order", 1, 99, 1},
        {"an application", 0, 51, 0},
    };
    for (const Case& c : kCases) {
        ResetStorage();
        core.MoveFolderItem(project.get(), c.itemKind, backend_testing::Id(52), "Line",
                            backend_testing::Id(c.target));
        EXPECT_EQ(Storage().Count("MoveFolderObject"), 1) << c.what;
        EXPECT_EQ(Storage().Count("SetChildrenOrderEx"), c.orders) << c.what;
        EXPECT_EQ(Storage().Count("CreateTransaction"), 0) << c.what;
    }

    ResetStorage();
    Storage().answers["MoveFolderObject"] = E_ACCESSDENIED;
    ExpectRefused(
        [&] {
            core.MoveFolderItem(project.get(), 1, backend_testing::Id(52), "Line", backend_testing::Id(51));
        },
        E_ACCESSDENIED, 23087, "Line", "refused move");
    EXPECT_EQ(Storage().Count("SetChildrenOrderEx"), 0) << "no order after a refused move";

    root->RemoveItem(mixer);
    root->RemoveItem(boiler);
    project->SetRootFolder(nullptr);
    delete root;
}

// ---- Hardware units ----

class HardwareMoves : public ::testing::Test {
protected:
    void SetUp() override {
        engine_testing::InitEngineModel();
        project_testing::InitColorTableOnce();
        SCEntityTracker::SetInstance(&tracker);
        central = std::make_unique<engine_testing::CentralStorageInPlace>(folder.path() + "/central.db");
        project.reset(new Project("Plant", (folder.path() + "/Plant").c_str()));
        project->SetIdentityGUID(backend_testing::Id(1));
        CurrentProject = project.get();
        for (uint32_t id : {7u, 8u}) {
            auto* controller =
                new ControlSystem(id == 7 ? "PLC1" : "PLC2", project->GetDirectory().GetString());
            controller->SetIdentityGUID(backend_testing::Id(id));
            project->InsertControlSystem(controller);
            (id == 7 ? plc1 : plc2) = controller;
        }
        top_ = std::make_unique<TreeUnit>("top", plc1, nullptr);
        module_ = std::make_unique<TreeUnit>("module", plc1, top_.get(), "1");
        channel_ = std::make_unique<TreeUnit>("channel", plc1, module_.get(), "1.3");
        top_->SetHWUnitGuid(backend_testing::Id(20));
        module_->SetHWUnitGuid(backend_testing::Id(21));
        channel_->SetHWUnitGuid(backend_testing::Id(22));
        top = top_.get();
        module = module_.get();
        channel = channel_.get();
        core.New(top, true);
        bodies.written.clear();
        tracker.tracked.clear();
        services.steps.clear();
    }
    void TearDown() override {
        CurrentProject = nullptr;
        project.reset();
        central.reset();
        SCEntityTracker::SetInstance(nullptr);
    }
    std::vector<std::string> MoveSteps() const {
        std::vector<std::string> steps;
        for (const std::string& step : services.steps)
            if (step.find("HWUnitMove") != std::string::npos)
                steps.push_back(step);
        return steps;
    }
    static std::string FolderOf(ControlSystem* controller) {
        std::string path = DescribeContainer(controller).directory.str();
        for (char& c : path)
            if (c == '\\')
                c = '/';
        return path;
    }

    platform::os::testing::TempDir folder{"hardware_moves"};
    engine_testing::TrackedUnits tracker;
    std::unique_ptr<engine_testing::CentralStorageInPlace> central;
    project_testing::TestProjectServices services;
    engine_testing::BodiesStandIn translation;
    RecordedBodies bodies;
    std::unique_ptr<Project> project;
    ControlSystem* plc1 = nullptr;
    ControlSystem* plc2 = nullptr;
    SourceStorageCore& core = SourceStorageCore::Instance();
    std::unique_ptr<TreeUnit> top_, module_, channel_;
    TreeUnit* top = nullptr;
    TreeUnit* module = nullptr;
    TreeUnit* channel = nullptr;
};

TEST_F(HardwareMoves, AfterAMoveTheUnitTheOtherUnitAndTheParentAreWrittenInOneTransactionAndTracked) {
    struct Case {
        const char* what;
        TreeUnit* unit;
        TreeUnit* other;
        std::vector<std::string> written;
        const char* notified;
    };
    const Case kCases[] = {
        {"a sub-unit alone", channel, nullptr, {"channel", "module"}, "NotifyHWUnitMoved"},
        {"with the unit it swapped with",
         module,
         channel,
         {"module", "channel", "top"},
         "NotifyHWUnitMoved with other"},
        {"a top unit alone: one document", top, nullptr, {"top"}, "NotifyHWUnitMoved"},
    };
    for (const Case& c : kCases) {
        bodies.written.clear();
        tracker.tracked.clear();
        services.steps.clear();
        core.PostMoveHardwareUnit(c.unit, c.other);
        EXPECT_EQ(bodies.written, c.written) << c.what;
        EXPECT_EQ(MoveSteps(), std::vector<std::string>{c.notified}) << c.what;
        ASSERT_FALSE(tracker.tracked.empty()) << c.what;
        EXPECT_EQ(tracker.tracked.front(), static_cast<IReservable*>(c.unit)) << c.what;
        const auto other =
            std::find(tracker.tracked.begin(), tracker.tracked.end(), static_cast<IReservable*>(c.other));
        EXPECT_EQ(other != tracker.tracked.end(), c.other != nullptr) << c.what;
    }

    // The parent's document refused: nothing is committed and nothing tracked.
    tracker.tracked.clear();
    bodies.failUnit = "module";
    EXPECT_THROW(core.PostMoveHardwareUnit(channel, nullptr), SourceError);
    EXPECT_EQ(CStorageInterface::Instance().GetTransactionLevel(), 0);
    EXPECT_TRUE(tracker.tracked.empty());
}

TEST_F(HardwareMoves, AUnitMovedToAPositionIsStoredThereAndStaleDocumentsBelowItsNewPathGo) {
    core.PreMoveHardwareUnit(channel, module);
    core.PreMoveHardwareUnit(channel, nullptr);
    EXPECT_EQ(MoveSteps(), (std::vector<std::string>{"RecordHWUnitMovePaths PLC1.1.3|PLC1.1",
                                                     "RecordHWUnitMovePaths PLC1.1.3|"}));

    // A sub-unit of the moved unit keeps its document; others under the new path are stale.
    TreeUnit sub("sub", plc1, channel, "1.3.2");
    const std::string plcFolder = FolderOf(plc1);
    fs::create_directories(plcFolder);
    for (const char* name : {"HW-5-1.hwu", "HW-5-1-4.hwu", "HW-5.hwu", "HW-50-1.hwu", "HW-5-2.hwu"})
        std::ofstream(plcFolder + "/" + name) << name;
    channel->MoveUnder(top, "5");
    sub.address = "5.2";
    services.steps.clear();
    bodies.written.clear();

    core.MoveHWUnitToPosition(channel, top, 5, false);
    EXPECT_EQ(MoveSteps(), (std::vector<std::string>{"RecordHWUnitMovePaths PLC1.5|", "NotifyHWUnitMoved"}));
    EXPECT_EQ(bodies.written, (std::vector<std::string>{"top", "channel", "sub", "top"}))
        << "the parent alone, the unit with its tree, then the parent's document again";
    EXPECT_EQ(tracker.untracked, std::vector<std::string>{"PLC1.5"});
    for (const char* name : {"HW-5-1.hwu", "HW-5-1-4.hwu"})
        EXPECT_FALSE(fs::exists(plcFolder + "/" + name)) << name;
    for (const char* name : {"HW-5.hwu", "HW-50-1.hwu", "HW-5-2.hwu"})
        EXPECT_TRUE(fs::exists(plcFolder + "/" + name)) << name;
    EXPECT_EQ(CStorageInterface::Instance().GetTransactionLevel(), 0);
}

TEST_F(HardwareMoves, FilesOfAUnitTreeUnderItsIdentityFollowItToItsOwnController) {
    // The unit still answers for the other controller while its new parent belongs to the first.
    TreeUnit far("far", plc2, nullptr, "2");
    TreeUnit farChild("farChild", plc2, &far, "2.1");
    far.SetHWUnitGuid(backend_testing::Id(30));
    farChild.SetHWUnitGuid(backend_testing::Id(31));
    const std::string from = FolderOf(plc1);
    const std::string to = FolderOf(plc2);
    fs::create_directories(from);
    const std::vector<std::string> names = {XMLUtility::GuidToUpperString(backend_testing::Id(30)).str(),
                                            XMLUtility::GuidToUpperString(backend_testing::Id(31)).str()};
    for (const std::string& name : names)
        std::ofstream(from + "/" + name) << name;
    far.MoveUnder(top, "2");

    core.MoveHWUnitToPosition(&far, top, 2, false);
    for (const std::string& name : names) {
        EXPECT_FALSE(fs::exists(from + "/" + name)) << name;
        EXPECT_EQ(engine_testing::ReadWholeFile(to + "/" + name), name);
    }
}

// A changed hardware unit named by its controller, the hardware marker and its address is written
// alone; an address that names no unit is passed over.
TEST_F(HardwareMoves, AChangedUnitNamedByItsPathIsWrittenAlone) {
    CCO_HWConfiguration configuration;
    plc1->SetHWConfiguration(&configuration);
    configuration.SetTopHWUnit(top);
    const CString marker = platform::ui::LoadResourceString(kIdsHardwareMarker);
    ASSERT_FALSE(marker.IsEmpty());
    const CString path = GetHWUnitPath(*channel);
    const CString address = path.Mid(path.Find('.') + 1);

    core.WriteChangedObjects({"PLC1." + marker + "." + address, "PLC1." + marker + ".9.9"});
    EXPECT_EQ(bodies.written, std::vector<std::string>{"channel"});
    bodies.written.clear();
    core.WriteChangedObjects({"PLC2." + marker + "." + address});
    EXPECT_TRUE(bodies.written.empty()) << "the same address under a controller without hardware";

    configuration.SetTopHWUnit(nullptr);
    plc1->SetHWConfiguration(nullptr);
}

// A deleted unit takes the documents of its subtree out of the storage in one transaction; its parent's
// stays, and the model's unit is left to the caller.
TEST_F(HardwareMoves, ADeletedUnitTakesItsSubtreesDocumentsAlong) {
    auto listed = [](const GUID& parent) {
        std::list<StoredNamedRecord> units;
        CStorageInterface::Instance().ListHWUnits(parent, units);
        std::vector<uint32_t> ids;
        for (const StoredNamedRecord& unit : units)
            ids.push_back(unit.guid.Data1);
        return ids;
    };
    ASSERT_EQ(listed(top->GetHWUnitGuid()), std::vector<uint32_t>{backend_testing::Id(21).Data1});
    ASSERT_EQ(listed(module->GetHWUnitGuid()), std::vector<uint32_t>{backend_testing::Id(22).Data1});

    core.Delete(module);
    EXPECT_TRUE(listed(top->GetHWUnitGuid()).empty());
    EXPECT_TRUE(listed(module->GetHWUnitGuid()).empty());
    EXPECT_EQ(CStorageInterface::Instance().GetTransactionLevel(), 0);
    std::u16string content;
    bool unchanged = false;
    CStorageInterface::Instance().ReadHWUnit(DescribeHWUnit(*top), nullptr, content, unchanged);
    EXPECT_FALSE(content.empty()) << "the parent's document stays";
    EXPECT_EQ(top->GetNumberOfChildUnits(), 1u) << "the model's unit is the caller's to remove";
}

TEST_F(HardwareMoves, AUnitFoundAgainAfterTheRefreshIsTheSameUnitOrNone) {
    CCO_HWConfiguration configuration;
    plc1->SetHWConfiguration(&configuration);
    configuration.SetTopHWUnit(top);

    EXPECT_EQ(core.RefreshAndFindHWUnit(channel), channel);
    EXPECT_EQ(core.RefreshAndFindHWUnit(top), top);

    // Another workplace put a new unit in the channel's place: the refresh of its parent reads it.
    bodies.onRead = [&](CCO_HWUnit& unit) {
        if (&unit == module)
            channel->SetHWUnitGuid(backend_testing::Id(40));
    };
    const TimeValue asRead = module->GetSaveDate();
    core.Write(module, false);
    module->SetSaveDate(asRead);
    bodies.read.clear();
    EXPECT_EQ(core.RefreshAndFindHWUnit(channel), nullptr);
    EXPECT_EQ(bodies.read, std::vector<std::string>{"module"});

    TreeUnit loose("loose", nullptr, nullptr);
    EXPECT_EQ(core.RefreshAndFindHWUnit(&loose), nullptr) << "a unit without controller";

    configuration.SetTopHWUnit(nullptr);
    plc1->SetHWConfiguration(nullptr);
}

} // namespace
} // namespace TavSourceCodeStorage
