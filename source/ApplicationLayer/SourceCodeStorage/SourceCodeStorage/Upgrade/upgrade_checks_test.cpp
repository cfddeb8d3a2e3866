// The upgrade's check of the libraries a project needs: what counts as missing, and when the user is
// asked and when the upgrade stops without a question.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Upgrade/upgrade_checks.h"

#include "platform/os/temp_dir_test_util.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resource_library.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_message_box.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Upgrade/upgrade_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_test_util.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_library_contents.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_type.h"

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

// The old fieldbus library: a project without it is asked nothing; one whose interface type is missing
// or has no type information is refused with the finding in the session log.
TEST_F(UpgradeChecks, TheFieldbusLibraryQuestionNeedsTheLibraryAndItsInterfaceType) {
    EXPECT_TRUE(AskReplaceFieldbusHWLibrary(*project.operator->()));
    auto* fieldbus = new HWLibraryUnit("QC609FFHSEHwLib", project->GetDirectory().GetString());
    project->InsertHWLibrary(fieldbus);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(AskReplaceFieldbusHWLibrary(*project.operator->()));
    HWLibraryContents::InsertHWType(*fieldbus, new HWType("QC609", "1"));
    EXPECT_FALSE(AskReplaceFieldbusHWLibrary(*project.operator->()));
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Upgrade: QC609 type not found in library"), std::string::npos) << log;
    EXPECT_NE(log.find("Upgrade: QC609 type info not found in library"), std::string::npos) << log;
    EXPECT_TRUE(Boxes().empty());
}

// What the end of an upgrade shows, and when it closes the project.
class UpgradeEndRecorder final : public IUpgradeServices {
public:
    UpgradeEndRecorder() { SetUpgradeServices(this); }
    ~UpgradeEndRecorder() { SetUpgradeServices(nullptr); }
    bool ConfirmProjectUpgrade(Project&) override { return true; }
    void NewMessageSection(const CString& title) override { events.push_back("section " + title.str()); }
    void UpdateMessageTab() override { events.push_back("tab"); }
    void CloseProject() override { events.push_back("close"); }
    void AuditUpgrade(int32_t) override {}
    bool CheckRequiredLibraries(Project&) override { return true; }
    void EndUpgrade(bool) override {}
    void CleanUpObsoleteHWUnitFiles(Project&) override {}
    void RemoveApplication(Project&, ApplicationUnit&) override {}
    void CreateCTAApplication(Project&, ControlSystem&) override {}
    bool MayBeUpgraded(FileOrganizationUnit&) override { return true; }
    bool IsExcludedFromReservation(FileOrganizationUnit&) override { return false; }
    bool FindNewestHWLibrary(const CString&, CString&, CVersion&) override { return false; }
    bool CheckFieldbusLibraryUpgrade(Project&) override { return true; }
    HRESULT ReplaceHWLibrary(ControlSystem&, const CString&, const CString&, const CVersion&) override {
        return S_OK;
    }
    bool IsHighIntegrityByHardware(ControlSystem&) override { return false; }
    void AlignHighIntegrityController(ControlSystem&, HWLibraryUnit&) override {}
    std::vector<CString> HWLibraryFamilies() override { return {}; }
    std::vector<GUID> SupersededBasicHWLibraries() override { return {}; }
    std::vector<std::string> events;
};

TEST_F(UpgradeChecks, TheEndOfAnUpgradeIsReportedAndAFailureClosesTheProject) {
    const std::string succeeded = platform::ui::LoadResourceString(10119);
    const std::string failed = platform::ui::LoadResourceString(10121);
    const std::string closing = platform::ui::LoadResourceString(10283);
    const struct {
        bool failed, first, second;
        size_t boxes;
        std::vector<std::string> events;
    } cases[] = {
        {false, false, false, 0, {"section " + succeeded, "tab"}},
        {true, false, false, 1, {"close", "section " + closing, "tab"}},
        {true, true, false, 0, {"close", "section " + failed, "tab"}},
        {true, false, true, 0, {"section " + failed, "tab"}},
    };
    for (const auto& c : cases) {
        UpgradeEndRecorder recorder;
        Boxes().clear();
        testing::internal::CaptureStdout();
        ReportUpgradeEnd(c.failed, c.first, c.second);
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(Boxes().size(), c.boxes) << c.failed << c.first << c.second;
        EXPECT_EQ(recorder.events, c.events) << c.failed << c.first << c.second;
        EXPECT_NE(log.find("Upgrade: "), std::string::npos);
    }
}

} // namespace
} // namespace TavSourceCodeStorage
