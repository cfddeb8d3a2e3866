#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SaveAs/save_project_as.h"

#include "platform/os/file_system.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resource_library.h"
#include "runtime/system/files/file_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/sc_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_message_box.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_test_util.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace TavSourceCodeStorage {
namespace {

namespace fs = std::filesystem;

struct SaveAsBoxes {
    static std::vector<std::string>& Shown() {
        static std::vector<std::string> boxes;
        return boxes;
    }
    static int& Answer() {
        static int answer = platform::ui::kIdNo;
        return answer;
    }
};

class SaveAsServicesStandIn final : public ISaveProjectAsServices {
public:
    bool AskSaveAs(const CString& filter, const CString&, CString& name, CString& folder) override {
        shownFilter = filter.str();
        name = nameToGive;
        folder = folderToGive;
        return confirm;
    }
    bool IsValidObjectName(const CString& name) override {
        checkedNames.push_back(name.str());
        return !name.IsEmpty() && name.GetString()[0] != '.';
    }
    void NewMessageSection(const CString& text) override { sections.push_back(text.str()); }
    void RefreshProjectViews() override { ++refreshes; }

    bool confirm = true;
    std::string nameToGive;
    std::string folderToGive;
    std::string shownFilter;
    std::vector<std::string> checkedNames;
    std::vector<std::string> sections;
    int refreshes = 0;
};

class ProjectWriteStandIn final : public IProjectWrite {
public:
    HRESULT WriteWholeProject(Project& project) override {
        written.push_back(project.GetName().str() + " in " + project.GetDirectory().str());
        return result;
    }
    std::vector<std::string> written;
    HRESULT result = S_OK;
};

class SaveAsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine_testing::InitEngineModel();
        projects_ = fs::temp_directory_path() / ("tavrin_save_as_" + std::to_string(::getpid()));
        fs::remove_all(projects_);
        fs::create_directories(projects_ / "Old");
        ::setenv("ProjectFolder", projects_.c_str(), 1);
        project_ = std::make_unique<Project>("Plant", "Old");
        SetStorageMessageBox([](const char* text, const char* caption, uint32_t) {
            SaveAsBoxes::Shown().push_back(std::string(caption) + "|" + text);
            return SaveAsBoxes::Answer();
        });
        SaveAsBoxes::Shown().clear();
        SaveAsBoxes::Answer() = platform::ui::kIdNo;
    }
    void TearDown() override {
        SetStorageMessageBox(nullptr);
        project_.reset();
        ::unsetenv("ProjectFolder");
        fs::remove_all(projects_);
    }
    bool Save(const char* name, const char* folder) {
        testing::internal::CaptureStdout();
        bool ok = SaveProjectAsCommand(*project_, writer_, services_).SaveProjectAs(name, folder);
        log_ = testing::internal::GetCapturedStdout();
        return ok;
    }

    fs::path projects_;
    std::unique_ptr<Project> project_;
    SaveAsServicesStandIn services_;
    ProjectWriteStandIn writer_;
    std::string log_;
};

TEST_F(SaveAsFixture, TheProjectTakesTheNameWithoutItsExtensionAndTheNewFolder) {
    auto* application = new ApplicationUnit("Tank", "Old");
    project_->InsertApplication(application);
    EXPECT_TRUE(Save("Plant2.prj", "New"));
    const std::string newDirectory = FileUtility::mergePaths(projects_.string().c_str(), "New").str();
    EXPECT_EQ(writer_.written, std::vector<std::string>{"Plant2 in " + newDirectory});
    EXPECT_EQ(application->GetDirectory().str(), newDirectory);
    EXPECT_EQ(services_.checkedNames, std::vector<std::string>{"Plant2"});
    EXPECT_EQ(services_.refreshes, 1);
    ASSERT_EQ(services_.sections.size(), 1u);
    EXPECT_NE(services_.sections[0].find("Plant"), std::string::npos);
    EXPECT_NE(log_.find("Save Project As: Saving project 'Plant' as 'Plant2'"), std::string::npos) << log_;
    // Without an earlier compiler output nothing is copied, and no library is left behind.
    EXPECT_TRUE(SaveAsBoxes::Shown().empty());
}

TEST_F(SaveAsFixture, InvalidNamesAndARefusedOverwriteChangeNothing) {
    EXPECT_FALSE(Save(".prj", "New"));
    EXPECT_EQ(services_.checkedNames, std::vector<std::string>{".prj"});
    ASSERT_EQ(SaveAsBoxes::Shown().size(), 1u);
    EXPECT_NE(SaveAsBoxes::Shown()[0].find("'.prj'!"), std::string::npos);

    fs::create_directories(projects_ / "New");
    std::ofstream(projects_ / "New" / "Plant2.prj") << "x";
    EXPECT_FALSE(Save("Plant2", "New"));
    EXPECT_NE(log_.find("Save Project As: Aborted by user, project will not be overwritten."),
              std::string::npos);
    EXPECT_TRUE(writer_.written.empty());
    EXPECT_EQ(project_->GetName().str(), "Plant");
    EXPECT_EQ(project_->GetDirectory().str(), "Old");

    SaveAsBoxes::Answer() = platform::ui::kIdYes;
    EXPECT_TRUE(Save("Plant2", "New"));
    EXPECT_EQ(writer_.written.size(), 1u);
}

TEST_F(SaveAsFixture, LibrariesOutsideTheSharedAreasAreNamedForCopying) {
    auto* shared = new LibraryUnit("Shared", "Libraries:Basic");
    auto* internal = new LibraryUnit("Inner", "Old");
    internal->SetInternalLibrary(true);
    auto* own = new LibraryUnit("Own", "Old\\Libs");
    project_->InsertLibrary(shared);
    project_->InsertLibrary(internal);
    project_->InsertLibrary(own);
    project_->AddHWLibrary("HWLibraries:", "IO", CVersion(1, 0, 0), "");
    project_->AddHWLibrary("Old\\HW", "Special", CVersion(1, 0, 0), "");
    EXPECT_TRUE(Save("Plant2", "New"));
    ASSERT_EQ(SaveAsBoxes::Shown().size(), 1u);
    const std::string& box = SaveAsBoxes::Shown()[0];
    EXPECT_NE(box.find(": Own, "), std::string::npos) << box;
    EXPECT_NE(box.find(": Special, "), std::string::npos) << box;
    EXPECT_EQ(box.find("Shared"), std::string::npos) << box;
    EXPECT_EQ(box.find("Inner"), std::string::npos) << box;
    EXPECT_EQ(box.find(": IO,"), std::string::npos) << box;
}

TEST_F(SaveAsFixture, ColdRetainValuesOfTheLatestDownloadGoAlong) {
    auto* application = new ApplicationUnit("Tank", "Old");
    project_->InsertApplication(application);
    UnitFolderFacts facts;
    facts.unit.isApplication = true;
    facts.unit.name = "Tank";
    facts.directory = "Old";
    const fs::path oldOutput = platform::os::NativePath(GetCompilerOutputFolder(facts, true).str());
    fs::create_directories(oldOutput / "TavOther");
    std::ofstream(oldOutput / "LatestColdRetain.ip") << "TavOther";
    std::ofstream(oldOutput / "TavOther" / "Tank.crv") << "values";
    std::ofstream(oldOutput / "TavOther" / "Tank.crs") << "settings";
    ::chmod((oldOutput / "TavOther" / "Tank.crv").c_str(), 0444);

    EXPECT_TRUE(Save("Plant2", "New"));
    facts.directory = FileUtility::mergePaths(projects_.string().c_str(), "New");
    const fs::path newOutput = platform::os::NativePath(GetWorkplaceOutputFolder(facts, true).str());
    EXPECT_EQ(engine_testing::ReadWholeFile((newOutput / "Tank.crv").string()), "values");
    EXPECT_EQ(engine_testing::ReadWholeFile((newOutput / "Tank.crs").string()), "settings");
    EXPECT_EQ(::access((newOutput / "Tank.crv").c_str(), W_OK), 0);
    EXPECT_EQ(engine_testing::ReadWholeFile((newOutput.parent_path() / "LatestColdRetain.ip").string()),
              GetWorkplaceFolderName().str());
}

TEST_F(SaveAsFixture, TheCommandAsksWithTheProjectFilter) {
    services_.nameToGive = "Plant3";
    services_.folderToGive = "Third";
    testing::internal::CaptureStdout();
    EXPECT_TRUE(SaveProjectAsCommand(*project_, writer_, services_).Run());
    services_.confirm = false;
    EXPECT_FALSE(SaveProjectAsCommand(*project_, writer_, services_).Run());
    testing::internal::GetCapturedStdout();
    EXPECT_NE(services_.shownFilter.find(" (*.prj)|*.prj|"), std::string::npos);
    EXPECT_EQ(services_.shownFilter.substr(services_.shownFilter.size() - 12), " (*.*)|*.*||");
    EXPECT_EQ(writer_.written.size(), 1u);
}

} // namespace
} // namespace TavSourceCodeStorage
