// The upgrade's check of the libraries a project needs: what counts as missing, and when the user is
// asked and when the upgrade stops without a question.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/upgrade_checks.h"

#include "platform/os/temp_dir_test_util.h"
#include "platform/ui/message_box.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_message_box.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/engine_test_util.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/project.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TavSourceCodeStorage {
namespace {

std::vector<std::string>& Boxes() {
    static std::vector<std::string> boxes;
    return boxes;
}
int gAnswer = platform::ui::kIdYes;

class UpgradeChecks : public ::testing::Test {
protected:
    void SetUp() override {
        engine_testing::InitEngineModel();
        Boxes().clear();
        SetStorageMessageBox([](const char* text, const char*, uint32_t) {
            Boxes().push_back(text);
            return gAnswer;
        });
        valves = new LibraryUnit("Valves", project->GetDirectory().GetString());
        valves->SetLoadState(1);
        project->InsertLibrary(valves);
        auto* application = new ApplicationUnit("Mixer", project->GetDirectory().GetString());
        application->CreateContents();
        project->AppendApplication(application);
        application->AddLibraryReference("Pumps", CVersion(1, 0, 0));
        application->AddLibraryReference(valves);
    }
    void TearDown() override { SetStorageMessageBox(nullptr); }

    platform::os::testing::TempDir folder{"upgrade_checks"};
    engine_testing::LocalFileProject project{folder.path() + "/Plant"};
    project_testing::TestProjectServices services;
    LibraryUnit* valves = nullptr;
};

TEST_F(UpgradeChecks, AMissingLibraryIsListedAndTheUserDecides) {
    std::set<std::string> missing;
    EXPECT_FALSE(CollectMissingLibraries(*project.operator->(), missing));
    EXPECT_EQ(missing, (std::set<std::string>{"Pumps"}));
    for (int answer : {platform::ui::kIdYes, platform::ui::kIdNo}) {
        gAnswer = answer;
        Boxes().clear();
        EXPECT_EQ(CheckRequiredLibrariesForUpgrade(*project.operator->()), answer == platform::ui::kIdYes);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_NE(Boxes()[0].find("\n Pumps"), std::string::npos) << Boxes()[0];
    }
}

TEST_F(UpgradeChecks, AMissingBasicHardwareLibraryStopsTheUpgradeWithoutAQuestion) {
    auto* basic = new HWLibraryUnit("BasicHWLib", project->GetDirectory().GetString());
    project->InsertHWLibrary(basic);
    std::set<std::string> missing;
    bool basicMissing = false;
    EXPECT_FALSE(CollectMissingHWLibraries(*project.operator->(), missing, basicMissing));
    EXPECT_TRUE(basicMissing);
    gAnswer = platform::ui::kIdYes;
    EXPECT_FALSE(CheckRequiredLibrariesForUpgrade(*project.operator->())) << "even when the box says yes";
    EXPECT_EQ(Boxes().size(), 1u);
}

TEST_F(UpgradeChecks, NothingMissingAsksNothing) {
    valves->SetLoadState(1);
    static_cast<ApplicationUnit*>(project->FirstApplication())->DeleteLibraryReference("Pumps");
    EXPECT_TRUE(CheckRequiredLibrariesForUpgrade(*project.operator->()));
    EXPECT_TRUE(Boxes().empty());
}

} // namespace
} // namespace TavSourceCodeStorage
