#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/workspace_file.h"

#include "platform/os/temp_dir_test_util.h"
#include "runtime/system/text/small_helpers_test_config.h"
#include "source/DataLayer/AppObjects/POU/Base/model_text_writer.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_model_texts.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/common_file.h"
#include "source/DataLayer/CtrlObjects/ModApplic/project_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using project_test::ProjectFixture;

// Renders the writer's calls as text: items, blanks, "\n" for separators, " ( " and " )" for blocks.
class RenderingWriter final : public IModelTextWriter {
public:
    bool OpenFile(const CString& path) override {
        opened.push_back(path.str());
        return true;
    }
    void CloseFile() override { ++closed; }
    void PutText(const char* identifier) override { text += identifier; }
    void PutStringLiteral(const CString& literal) override { text += "'" + literal.str() + "'"; }
    void PutBlank() override { text += " "; }
    void PutSeparator() override { text += "\n"; }
    void PutBlockBegin() override { text += " ( "; }
    void PutBlockEnd() override { text += " )"; }
    std::vector<std::string> opened;
    int closed = 0;
    std::string text;
};

class RecordingLayout final : public IWorkspaceLayoutServices {
public:
    void DeleteLayoutSections(const CString& key) override { steps.push_back("delete " + key.str()); }
    void WriteScreen(IModelTextWriter& writer) override { writer.PutText("Screen"); }
    bool WriteWindows(IModelTextWriter& writer) override {
        if (windows)
            writer.PutText("Windows");
        return windows;
    }
    void WritePOUEditorsOnline(IModelTextWriter& writer) override { writer.PutText("POUEditorsOnline"); }
    void EndObjectEditing() override { steps.push_back("end editing"); }
    void ResetBuildEntries() override { steps.push_back("reset builds"); }
    void RefreshExplorer() override { steps.push_back("explorer"); }
    void UpdateMainWindowTitle() override { steps.push_back("title"); }
    void RefreshWindows() override { steps.push_back("windows"); }
    bool IsUpgradingProject() override { return upgrading; }
    bool windows = true;
    bool upgrading = false;
    std::vector<std::string> steps;
};

class WorkspaceFile : public ProjectFixture {
protected:
    WorkspaceFile() {
        SetModelTextWriter(&writer);
        SetWorkspaceLayoutServices(&layout);
    }
    ~WorkspaceFile() override {
        SetModelTextWriter(nullptr);
        SetWorkspaceLayoutServices(nullptr);
        GetCommonFile()->SetName(CString());
        GetCommonFile()->SetDirectory(CString());
    }
    // The text without the save date's value, which is the clock's.
    std::string TextWithoutDate() const {
        std::string text = writer.text;
        const size_t date = text.find("SavedDate '");
        if (date != std::string::npos)
            text.erase(date + 11, text.find('\'', date + 11) - (date + 11));
        return text;
    }
    RenderingWriter writer;
    RecordingLayout layout;
};

TEST_F(WorkspaceFile, TheDescriptionListsTheUnitsInListOrderBeforeTheLayout) {
    project->SetName("Plant");
    AddApplication("Boiler");
    AddApplication("Feed");
    AddLibrary("Valves");
    WriteWorkspaceDescription(writer);
    const std::string text = TextWithoutDate();
    const size_t version = text.find("SyntaxVersion '");
    ASSERT_NE(version, std::string::npos);
    EXPECT_EQ(text.substr(0, version), "Header ( \n");
    EXPECT_EQ(text.substr(text.find("\nSavedDate")),
              "\nSavedDate ''\nFileName 'Plant' )\n"
              "FileUnits ( \nApplication 'Boiler'\nApplication 'Feed'\nLibrary 'Valves' )\n"
              "Screen\nWindows\nPOUEditorsOnline");
    EXPECT_EQ(layout.steps, std::vector<std::string>{"delete Plant\\"});
    EXPECT_EQ(writer.text.find("SavedDate '''"), std::string::npos) << "a date is written";

    writer.text.clear();
    layout.windows = false;
    WriteWorkspaceDescription(writer);
    EXPECT_NE(writer.text.find(" )\nScreen\nPOUEditorsOnline"), std::string::npos) << writer.text;
}

// Closing writes the cleared project under the name the workspace unit was given when the project was
// opened, and leaves the unit unnamed.
TEST_F(WorkspaceFile, ClosingWritesTheClearedProjectOnlyWhenTheUnitWasNamed) {
    platform::os::testing::TempDir folder{"workspace_close"};
    platform::os::testing::ScopedEnv defaultDir("BL_DEF_DIR", folder.path());
    project->SetName("Plant");
    AddApplication("Boiler");
    AddController("PLC");
    ReadWorkspaceFile();
    const CString path = GetWorkspaceFilePath();
    EXPECT_NE(path.str().find("Projects"), std::string::npos) << path.str();
    EXPECT_EQ(path.Right(10), CString("\\Plant.wsp")) << path.str();

    project->CloseProject();
    ASSERT_EQ(writer.opened, std::vector<std::string>{path.str()});
    EXPECT_EQ(writer.closed, 1);
    EXPECT_NE(writer.text.find("FileName '' )\nFileUnits (  )"), std::string::npos) << writer.text;
    EXPECT_TRUE(GetCommonFile()->GetName().IsEmpty());
    EXPECT_EQ(layout.steps, (std::vector<std::string>{"end editing", "reset builds", "explorer", "title"}))
        << "an unnamed project deletes no layout sections";

    layout.steps.clear();
    project->CloseProject();
    EXPECT_EQ(writer.opened.size(), 1u) << "a unit never named writes nothing";
}

TEST_F(WorkspaceFile, AnOpenedProjectRestoresItsLayoutUnlessToldNotTo) {
    platform::os::testing::TempDir folder{"workspace_open"};
    platform::os::testing::ScopedEnv defaultDir("BL_DEF_DIR", folder.path());
    project->SetName("Plant");
    struct Case {
        bool noLayout, upgrading, named;
    };
    for (const Case& c : {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}}) {
        GetCommonFile()->SetName(CString());
        layout.steps.clear();
        layout.upgrading = c.upgrading;
        ProjectOpened(c.noLayout);
        EXPECT_EQ(layout.steps, (std::vector<std::string>{"explorer", "windows", "title"}));
        EXPECT_EQ(!GetCommonFile()->GetName().IsEmpty(), c.named) << c.noLayout << c.upgrading;
    }
}

// Against the version 5.2 the model read; -1 stands for 3.
TEST(WorkspaceSyntaxVersion, OnlyALargerMajorOrMinorIsNewer) {
    {
        system_test::TestConfigFile config;
        config.AddSection("VERSIONDATE", "Released 5.2 #2019\n");
        ReadProjectVersionText();
    }
    struct Case {
        int32_t major, minor;
        bool newer;
    };
    const Case cases[] = {{5, 2, false}, {5, 3, true},   {4, 9, false}, {6, 0, true},
                          {5, -1, true}, {-1, 9, false}, {5, 1, false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsNewerThanCurrentVersion(c.major, c.minor), c.newer) << c.major << "." << c.minor;
    system_test::TestConfigFile config;
    config.AddSection("VERSIONDATE", "none\n");
    ReadProjectVersionText();
    EXPECT_EQ(GetProjectVersionPair().major, 0);
}

} // namespace
