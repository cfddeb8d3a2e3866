#include "source/ApplicationLayer/Main/main_app_documents.h"

#include "platform/registry/registry.h"
#include "platform/ui/profile.h"
#include "platform/ui/recent_file_list.h"
#include "source/ApplicationLayer/Distribution/operating_mode.h"
#include "source/UILayer/ProjectUI/open_project.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace reg = platform::registry;
namespace ui = platform::ui;

struct OpenRequest {
    bool first;
    bool second;
    std::string name;
};
std::vector<OpenRequest> gOpened;

void RecordOpen(bool first, bool second, const char* fileName) {
    gOpened.push_back({first, second, fileName});
}

// A scratch installation: the user key in a file of its own, a project folder and a working folder.
class ProjectFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tavrin_docs_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        projects_ = dir_ + "/Projects";
        work_ = dir_ + "/work";
        ASSERT_EQ(std::system(("mkdir -p '" + projects_ + "' '" + work_ + "'").c_str()), 0);
        reg::SetStoreFile(reg::Root::User, dir_ + "/user.reg");
        ui::SetRegistryKey("Orvane\\Tavrin", "Tavrin");
        SaveAndSet("ProjectFolder", projects_.c_str());
        SaveAndSet("BL_DEF_DIR", work_.c_str());
        SetOpenProjectRoutine(&RecordOpen);
        gOpened.clear();
    }
    void TearDown() override {
        SetOpenProjectRoutine(nullptr);
        OnlineFlag = 0;
        for (auto& [name, value] : saved_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        reg::SetStoreFile(reg::Root::User, "");
        [[maybe_unused]] int rc = std::system(("rm -rf '" + dir_ + "'").c_str());
    }
    void SaveAndSet(const char* name, const char* value) {
        const char* old = std::getenv(name);
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        ::setenv(name, value, 1);
    }
    static void Touch(const std::string& path) { std::ofstream(path) << "project\n"; }

    std::string dir_;
    std::string projects_;
    std::string work_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(ProjectFilesTest, AnAddedProjectIsInTheUserKeyAtOnceAndComesBackAtTheNextStart) {
    Touch(projects_ + "/tank.prj");
    Touch(dir_ + "/elsewhere.prj");
    auto list = CreateRecentProjectList();
    EXPECT_EQ(list->m_nMaxDisplayLength, -1);
    EXPECT_EQ(list->GetSize(), 5);
    AddToRecentProjects(list.get(), (dir_ + "/elsewhere.prj").c_str());
    AddToRecentProjects(list.get(), "tank.prj");
    // A name that exists nowhere is not taken.
    AddToRecentProjects(list.get(), "missing.prj");

    std::string value;
    EXPECT_TRUE(ui::GetProfileString("Recent File List", "File1", value));
    EXPECT_EQ(value, projects_ + "\\tank.prj");
    auto next = CreateRecentProjectList();
    EXPECT_EQ((*next)[0], projects_ + "\\tank.prj");
    EXPECT_EQ((*next)[1], dir_ + "/elsewhere.prj");
    EXPECT_EQ((*next)[2], "");

    // Without a list nothing happens.
    AddToRecentProjects(nullptr, "tank.prj");
}

TEST_F(ProjectFilesTest, RemovingANameDropsEveryEntryEqualToItIgnoringCase) {
    auto list = CreateRecentProjectList();
    (*list)[0] = "/p/A.prj";
    (*list)[1] = "/p/b.prj";
    (*list)[2] = "/P/a.prj";
    (*list)[3] = "/p/c.prj";
    RemoveFromRecentProjects(list.get(), "/p/a.PRJ");
    EXPECT_EQ((*list)[0], "/p/b.prj");
    EXPECT_EQ((*list)[1], "/p/c.prj");
    EXPECT_EQ((*list)[2], "");
}

TEST_F(ProjectFilesTest, OpeningByNameLooksInTheWorkingFolderThenAsGiven) {
    Touch(work_ + "/plant.prj");
    Touch(projects_ + "/tank.prj");
    const std::string absolute = projects_ + "/tank.prj";
    struct Case {
        std::string name;
        int32_t onlineFlag;
        bool found;
        bool opened;
    };
    const Case cases[] = {
        {"plant.prj", 0, true, true},     {absolute, 0, true, true},
        {"tank.prj", 0, false, false}, // only in the project folder: not looked for there
        {"nowhere.prj", 0, false, false}, {"plant.prj", 1, true, false},
    };
    for (const Case& c : cases) {
        gOpened.clear();
        OnlineFlag = c.onlineFlag;
        const char* result = OpenProjectFile(c.name.c_str());
        EXPECT_EQ(result != nullptr, c.found) << c.name;
        if (result) {
            EXPECT_EQ(result, c.name.c_str());
        }
        ASSERT_EQ(gOpened.size(), c.opened ? 1u : 0u) << c.name;
        if (c.opened) {
            EXPECT_TRUE(gOpened[0].first);
            EXPECT_FALSE(gOpened[0].second);
            // The name as given, not the path where it was found.
            EXPECT_EQ(gOpened[0].name, c.name);
        }
    }
    EXPECT_EQ(OpenProjectFile(nullptr), nullptr);
}

} // namespace
