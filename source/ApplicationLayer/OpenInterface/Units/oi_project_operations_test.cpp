#include "source/ApplicationLayer/OpenInterface/Units/oi_project_operations.h"

#include "runtime/base/codepage_convert.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_texts.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_units_test_util.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class RecordingProjectServices : public OIProjectServices {
public:
    std::vector<std::string> steps;
    std::vector<std::string> usableTemplates{"EmptyProject", "VexonM_HighIntegrity_QT541",
                                             "vexonm_highintegrity"};
    std::vector<std::string> existing;
    HRESULT readResult = S_OK;
    HRESULT folderResult = S_OK;
    bool online = false;
    bool simulate = false;

    void FilterTemplates(std::vector<CString>& templates) override {
        std::vector<CString> kept;
        for (const CString& t : templates)
            for (const std::string& usable : usableTemplates)
                if (t == usable.c_str())
                    kept.push_back(t);
        templates = kept;
    }
    HRESULT ProjectExists(const CString& name, const GUID& guid, bool& exists, CString&) override {
        exists = false;
        for (const std::string& e : existing)
            exists = exists || name.CompareNoCase(e.c_str()) == 0 ||
                     (!GuidIsNull(guid) && GuidToString(guid) == e);
        return S_OK;
    }
    HRESULT CreateProject(const CString& name, const CString& folder, const GUID&,
                          const CString& templateName, CString&) override {
        steps.push_back("create " + name.str() + " in " + folder.str() + " from " + templateName.str());
        return S_OK;
    }
    HRESULT ReadProject(const CString& name, const GUID& guid, CString& error) override {
        steps.push_back(name.IsEmpty() ? "read " + GuidToString(guid) : "read " + name.str());
        error = "The project is damaged";
        return readResult;
    }
    void ReloadSystemParts() override { steps.push_back("reload"); }
    HRESULT StoreNewFolder(FileOrganizationUnit*, bool, SimpleFolder* folder, CString& error) override {
        steps.push_back("store " + folder->GetName().str());
        error = "Creating the folder failed";
        return folderResult;
    }
    HRESULT StoreFolderName(SimpleFolder* folder, FileOrganizationUnit*, bool, CString& error) override {
        steps.push_back("rename " + folder->GetName().str());
        error = "Renaming failed";
        return folderResult;
    }
    void GoOnline() override { online = true; }
    void GoTestMode() override { simulate = true; }
    void StopTestMode() override {
        simulate = false;
        steps.push_back("stop test mode");
    }
    void GoOffline() override {
        online = false;
        steps.push_back("go offline");
    }
    bool IsOnline() override { return online; }
    bool IsSimulate() override { return simulate; }
    void UpdateMainWindowTitle() override {}
    MessageBucket* GetMessagesBucket() override { return nullptr; }
};

class OIProjectOperationsTest : public oiunits::UnitsTest {
protected:
    void SetUp() override {
        UnitsTest::SetUp();
        SetOIProjectServices(&services);
        root = new ApplicationFolder("Applications");
        project->SetRootFolder(root);
        area = root->AddSubFolder("Area1");
    }
    void TearDown() override {
        project->SetRootFolder(nullptr);
        SetOIProjectServices(nullptr);
        UnitsTest::TearDown();
    }

    RecordingProjectServices services;
    OpenIF scope{false};
    ApplicationFolder* root = nullptr;
    SimpleFolder* area = nullptr;
};

TEST_F(OIProjectOperationsTest, NewProjectPicksItsTemplateAndFolder) {
    struct Case {
        const char* name;
        const char* templateName;
        HRESULT result;
        const char* step;
    } cases[] = {
        {"P1", "", S_OK, "from EmptyProject"},
        {"P2", "VexonM_HighIntegrity", S_OK, "from VexonM_HighIntegrity_QT541"},
        {"P3", "vexonm_highintegrity", S_OK, "from vexonm_highintegrity"},
        {"P4", "Unknown", OI_E_NAME, nullptr},
        {"ThisNameIsLongerThan20", "", OI_E_NAME, nullptr},
        {"Taken", "", OI_E_ALREADYEXIST, nullptr},
    };
    services.existing = {"taken"};
    for (const Case& c : cases) {
        services.steps.clear();
        EXPECT_EQ(NewProject(&scope, c.name, "/ignored", "", c.templateName), c.result) << c.name;
        if (c.step != nullptr) {
            ASSERT_FALSE(services.steps.empty()) << c.name;
            const std::string& created = services.steps.back();
            EXPECT_NE(created.find(c.step), std::string::npos) << created;
            EXPECT_NE(created.find(std::string("Projects\\") + c.name + "\\"), std::string::npos) << created;
            EXPECT_EQ(created.find("ignored"), std::string::npos) << created;
        }
    }
}

TEST_F(OIProjectOperationsTest, OpenProjectByGuidOrByName) {
    ASSERT_EQ(OpenProject(&scope, "12345678-9abc-def0-1234-56789abcdef0"), S_OK);
    ASSERT_EQ(OpenProject(&scope, "Plant2"), S_OK);
    EXPECT_EQ(services.steps, (std::vector<std::string>{"reload", "read 12345678-9abc-def0-1234-56789abcdef0",
                                                        "reload", "read Plant2"}));
    services.readResult = static_cast<HRESULT>(0x8004ABB1u);
    EXPECT_EQ(OpenProject(&scope, "Broken"), static_cast<HRESULT>(0x8ABB45C0u));
    EXPECT_EQ(scope.GetMessage(), oitest::Text(kOIMsgProjectNotOpened));
    services.readResult = static_cast<HRESULT>(0x80004005u);
    EXPECT_EQ(OpenProject(&scope, "Other"), E_FAIL);
    EXPECT_EQ(scope.GetMessage(), "The project is damaged");
}

TEST_F(OIProjectOperationsTest, ModeChangesReportTheModeAndTheMessages) {
    std::u16string messages;
    bool mode = false;
    EXPECT_EQ(Online(&scope, &mode, nullptr), E_INVALIDARG);
    ASSERT_EQ(Online(&scope, &mode, &messages), S_OK);
    EXPECT_TRUE(mode);
    EXPECT_NE(Utf16ToAnsi(messages).find("Messages"), std::string::npos);
    ASSERT_EQ(Offline(&scope, &messages), S_OK);
    ASSERT_EQ(Offline(&scope, &messages), S_OK);
    ASSERT_EQ(TestMode(&scope, &mode, &messages), S_OK);
    EXPECT_TRUE(mode);
    ASSERT_EQ(Offline(&scope, &messages), S_OK);
    EXPECT_EQ(services.steps, (std::vector<std::string>{"go offline", "stop test mode"}));
}

TEST_F(OIProjectOperationsTest, NewFolder) {
    struct Case {
        const char* name;
        const char* parent;
        const char* guid;
        HRESULT result;
    } cases[] = {
        {"Pumps", "Area1", "", S_OK},
        {"pumps", "Area1", "", OI_E_ALREADYEXIST},
        {"Valves", "Area9", "", OI_E_PATH},
        {"", "", "", OI_E_NAME},
        {"Bad Name", "", "", OI_E_NAME},
        {"Zero", "", "00000000-0000-0000-0000-000000000000", OI_E_GUID},
        {"Fixed", "", "{12345678-9abc-def0-1234-56789abcdef0}", S_OK},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NewFolder(&scope, OI_APPLICATIONFOLDER, c.name, c.parent, c.guid), c.result) << c.name;
    ASSERT_NE(area->FindSubFolder("Pumps"), nullptr);
    FileOrganizationUnit* unit = nullptr;
    SimpleFolder* folder = nullptr;
    ResolveFolderPath(OI_APPLICATIONFOLDER, "12345678-9abc-def0-1234-56789abcdef0", unit, folder);
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->GetName(), "Fixed");
    EXPECT_EQ(services.steps, (std::vector<std::string>{"store Pumps", "store Fixed"}));
    EXPECT_EQ(NewFolder(&scope, 1, "Other", "", ""), OI_E_DOESNTEXIST);
}

TEST_F(OIProjectOperationsTest, RenameFolderAndItsFailedStore) {
    root->AddSubFolder("Area2");
    EXPECT_EQ(RenameFolder(&scope, OI_APPLICATIONFOLDER, "Area1", "area2"), OI_E_NAME_CONFLICT);
    EXPECT_EQ(scope.GetMessage(), oitest::Text(kOIMsgFolderNameUsed));
    EXPECT_EQ(RenameFolder(&scope, OI_APPLICATIONFOLDER, "Nowhere", "X"), OI_E_DOESNTEXIST);
    ASSERT_EQ(RenameFolder(&scope, OI_APPLICATIONFOLDER, "Area1", "North"), S_OK);
    EXPECT_EQ(area->GetName(), "North");
    services.folderResult = static_cast<HRESULT>(0x80004005u);
    EXPECT_EQ(RenameFolder(&scope, OI_APPLICATIONFOLDER, "North", "South"), E_FAIL);
    EXPECT_EQ(area->GetName(), "North");
}

} // namespace
