#include "source/ApplicationLayer/OpenInterface/UnitOperations/oi_unit_delete_operations.h"

#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/UnitOperations/oi_unit_change_texts.h"
#include "source/ApplicationLayer/OpenInterface/UnitOperations/oi_unit_operations_test_util.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_project_operations.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_texts.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/UnitOperations/unit_operation_services.h"

#include <gtest/gtest.h>

namespace {

class OIUnitDeleteTest : public oiunitchange::UnitChangeTest {
protected:
    void SetUp() override {
        UnitChangeTest::SetUp();
        pump = AddApplication("Pump");
        line = AddController("Line");
        line->ConnectApplication(pump);
    }

    ApplicationUnit* pump = nullptr;
    ControlSystem* line = nullptr;
};

TEST_F(OIUnitDeleteTest, ApplicationByItsLastPathItemAfterTheControllersChecks) {
    EXPECT_EQ(DeleteApplication(&scope, ""), OI_E_NAME);
    EXPECT_EQ(scope.GetMessage(), oitest::Text(kOIMsgNoUnitName));

    // A connected controller that somebody else holds stops the delete before anything changes.
    ReserveByOther(line);
    EXPECT_EQ(DeleteApplication(&scope, "Area.Line.pump"), OI_E_RESERVATION);
    EXPECT_EQ(project->GetApplication("Pump"), pump);
    EXPECT_NE(line->FindApplicationRef(pump), nullptr);

    storage.states.clear();
    EXPECT_EQ(DeleteApplication(&scope, "Area.Line.pump"), S_OK);
    EXPECT_EQ(project->GetApplication("Pump"), nullptr);
    EXPECT_EQ(line->FirstApplicationRef(), nullptr);
}

TEST_F(OIUnitDeleteTest, UnitsNotLoadedCountAsDeletedOnlyWithThePlatformStorage) {
    struct Case {
        const char* what;
        HRESULT (*remove)(OpenIF*, const CString&);
        uint32_t message;
    } cases[] = {
        {"application", DeleteApplication, kOIMsgNoApplication},
        {"controller", DeleteController, kOIMsgNoController},
        {"library", DeleteLibrary, kOIMsgNoLibrary},
        {"hardware library", DeleteHardwareLibrary, kOIMsgNoHWLibrary},
    };
    for (const Case& c : cases) {
        platform.attached = false;
        EXPECT_EQ(c.remove(&scope, "Missing"), OI_E_DOESNTEXIST) << c.what;
        EXPECT_EQ(scope.GetMessage(), oitest::Text(c.message)) << c.what;
        platform.attached = true;
        EXPECT_EQ(c.remove(&scope, "Missing"), S_OK) << c.what;
        // Without a scope the storage cannot be meant.
        EXPECT_EQ(c.remove(nullptr, "Missing"), OI_E_DOESNTEXIST) << c.what;
    }
    EXPECT_TRUE(engine.calls.empty());
}

TEST_F(OIUnitDeleteTest, AStoredApplicationLeavesTheControllersThatNameIt) {
    ControlSystem* other = AddController("Other");
    line->AddApplicationByName("Stored");
    other->AddApplicationByName("Stored");
    platform.attached = true;
    engine.failures["Other"] = oiunitchange::kStorageRefused;
    // The first failing write ends the walk with the storage's text.
    EXPECT_EQ(DeleteApplication(&scope, "Stored"), oiunitchange::kStorageRefused);
    EXPECT_EQ(scope.GetMessage(), "The storage refused write controller Other");
    EXPECT_EQ(engine.calls, (std::vector<std::string>{"write controller Line"}));
    EXPECT_EQ(line->FindApplicationRefByName("Stored"), nullptr);
    EXPECT_NE(line->FindApplicationRef(pump), nullptr);
}

TEST_F(OIUnitDeleteTest, ALibraryWithUsersStays) {
    LibraryUnit* used = AddLibrary("Used");
    pump->AddLibraryReference(used);
    AddLibrary("Free");
    EXPECT_EQ(DeleteLibrary(&scope, "Used"), OI_E_INUSE);
    EXPECT_EQ(scope.GetMessage(), oitest::Text(kOIMsgLibraryHasUsers));
    EXPECT_EQ(project->FindLibrary("Used"), used);
    EXPECT_EQ(DeleteLibrary(&scope, "Free"), S_OK);
    EXPECT_EQ(project->FindLibrary("Free"), nullptr);
}

// The project's unit deletes reach the storage through the project model's storage services; a
// refusal there is the result, not success.
TEST_F(OIUnitDeleteTest, ProjectLevelDeletesReachTheStorage) {
    struct RecordingUnitStorage : IUnitStorageServices {
        std::vector<std::string> calls;
        HRESULT refuse = S_OK;
        HRESULT DeleteApplication(ApplicationUnit& application) override {
            calls.push_back("delete application " + application.GetName().str());
            return refuse;
        }
        HRESULT DeleteController(ControlSystem& controller) override {
            calls.push_back("delete controller " + controller.GetName().str());
            return refuse;
        }
        HRESULT RemoveLibrary(LibraryUnit& library) override {
            calls.push_back("remove library " + library.GetName().str());
            return refuse;
        }
    } unitStorage;
    SetUnitStorageServices(&unitStorage);
    AddLibrary("Free");
    AddLibrary("Kept");
    storage.errorText = "The central storage refused";

    unitStorage.refuse = oiunitchange::kStorageRefused;
    EXPECT_EQ(DeleteApplication(&scope, "Pump"), OI_E_DELETE);
    EXPECT_EQ(project->GetApplication("Pump"), pump);
    EXPECT_EQ(DeleteLibrary(&scope, "Kept"), oiunitchange::kStorageRefused);
    EXPECT_EQ(scope.GetMessage(), "The central storage refused");

    unitStorage.refuse = S_OK;
    EXPECT_EQ(DeleteApplication(&scope, "Pump"), S_OK);
    EXPECT_EQ(DeleteController(&scope, "Line"), S_OK);
    EXPECT_EQ(DeleteLibrary(&scope, "Free"), S_OK);
    EXPECT_EQ(unitStorage.calls, (std::vector<std::string>{"delete application Pump", "remove library Kept",
                                                           "delete application Pump",
                                                           "delete controller Line", "remove library Free"}));
    SetUnitStorageServices(nullptr);
}

TEST_F(OIUnitDeleteTest, ProjectChecksComeFirst) {
    model.userAllowed = false;
    EXPECT_EQ(DeleteController(&scope, "Line"), E_ACCESSDENIED);
    model.userAllowed = true;
    ReserveByOther(project);
    EXPECT_EQ(DeleteController(&scope, "Line"), OI_E_RESERVATION);
    storage.states.clear();
    ReserveByOther(line);
    EXPECT_EQ(DeleteController(&scope, "Line"), OI_E_RESERVATION);
    EXPECT_EQ(project->GetControlSystem("Line"), line);
    storage.states.clear();
    EXPECT_EQ(DeleteController(&scope, "Line"), S_OK);
    EXPECT_EQ(project->GetControlSystem("Line"), nullptr);
    // The application no longer lists the deleted controller.
    EXPECT_EQ(pump->FirstTargetSystemRef(), nullptr);
}

TEST_F(OIUnitDeleteTest, AHardwareLibraryGoesAlsoWhenItsStoredFormStays) {
    HWLibraryUnit* io = AddHWLibrary("IO");
    line->AddHWLibraryReference(io);
    engine.failures["IO"] = oiunitchange::kStorageRefused;
    EXPECT_EQ(DeleteHardwareLibrary(&scope, "IO"), oiunitchange::kStorageRefused);
    EXPECT_EQ(scope.GetMessage(), "The storage refused delete hw library IO");
    EXPECT_EQ(project->FindHWLibrary("IO"), nullptr);
    ASSERT_NE(line->FirstHWLibraryRef(), nullptr);
    EXPECT_EQ(line->FirstHWLibraryRef()->GetTargetUnit(), nullptr);
}

TEST_F(OIUnitDeleteTest, AFolderGoesWithTheApplicationsOfItsWholeTree) {
    SimpleFolder* area = root->AddSubFolder("Area");
    SimpleFolder* sub = area->AddSubFolder("Sub");
    ApplicationUnit* mixer = AddApplication("Mixer");
    project->AppendApplication(pump, static_cast<ApplicationFolder*>(area));
    project->AppendApplication(mixer, static_cast<ApplicationFolder*>(sub));
    ApplicationUnit* kept = AddApplication("Kept");
    project->AppendApplication(kept, root);

    struct Case {
        const char* path;
        HRESULT result;
        uint32_t message;
    } refusals[] = {
        {"", OI_E_NAME, kOIMsgBadName},
        {"Area.Nothing", OI_E_DOESNTEXIST, kOIMsgNoFolder},
    };
    for (const Case& c : refusals) {
        EXPECT_EQ(DeleteFolder(&scope, OI_APPLICATIONFOLDER, c.path), c.result) << c.path;
        EXPECT_EQ(scope.GetMessage(), oitest::Text(c.message)) << c.path;
    }
    EXPECT_EQ(DeleteFolder(&scope, 7, "Area"), OI_E_DOESNTEXIST);
    EXPECT_EQ(scope.GetMessage(), oitest::Text(kOIMsgUnitMissing));
    EXPECT_EQ(DeleteFolder(&scope, OI_APPLICATIONFOLDER, GuidToString(root->GetGUID()).c_str()), OI_E_PATH);

    // The controller of an application deep in the tree must be free.
    ReserveByOther(line);
    EXPECT_EQ(DeleteFolder(&scope, OI_APPLICATIONFOLDER, "Area"), OI_E_RESERVATION);
    EXPECT_EQ(project->GetApplication("Mixer"), mixer);
    EXPECT_TRUE(engine.calls.empty());

    storage.states.clear();
    engine.failures["Area"] = oiunitchange::kStorageRefused;
    EXPECT_EQ(DeleteFolder(&scope, OI_APPLICATIONFOLDER, "Area"), oiunitchange::kStorageRefused);
    EXPECT_EQ(project->GetApplication("Pump"), nullptr);
    EXPECT_EQ(project->GetApplication("Mixer"), nullptr);
    EXPECT_EQ(project->GetApplication("Kept"), kept);
    EXPECT_EQ(root->FindSubFolder("Area"), nullptr);
}

TEST_F(OIUnitDeleteTest, TaskByControllerAndName) {
    taskModel.tasks[line] = {"Fast", "Slow"};
    taskModel.inUse = {"Slow"};
    struct Case {
        const char* path;
        HRESULT result;
    } cases[] = {
        {"Line", OI_E_PATH},        {"Line.Fast.More", OI_E_PATH},
        {"Nobody.Fast", OI_E_PATH}, {"Line.Missing", OI_E_DOESNTEXIST},
        {"Line.Slow", OI_E_DELETE}, {"Line.fast", S_OK},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeleteTask(&scope, c.path), c.result) << c.path;
    EXPECT_EQ(taskModel.tasks[line], (std::vector<std::string>{"Slow"}));
    EXPECT_EQ(scope.GetUnitInWork(), line);
}

} // namespace
