#include "source/ApplicationLayer/OpenInterface/Units/oi_folder_moves.h"

#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Settings/oi_settings_test_util.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_texts.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_units_test_util.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Applications, below the root: Area1 (holding Pumps and Sub), Area2 (holding the application
// Mixer) and the application Dryer.
class OIFolderMovesTest : public oiunits::UnitsTest {
protected:
    void SetUp() override {
        UnitsTest::SetUp();
        root = new ApplicationFolder("Applications");
        project->SetRootFolder(root);
        area1 = root->AddSubFolder("Area1");
        area2 = static_cast<ApplicationFolder*>(root->AddSubFolder("Area2"));
        pumps = area1->AddSubFolder("Pumps");
        area1->AddSubFolder("Sub");
        mixer = AddApplication("Mixer");
        area2->AddItem(mixer);
        dryer = AddApplication("Dryer");
        root->AddItem(dryer);
    }
    void TearDown() override {
        project->SetRootFolder(nullptr);
        UnitsTest::TearDown();
    }
    static std::string Guid(const SimpleFolder* folder) { return GuidToString(folder->GetGUID()); }

    oisettings::RecordingSettingsServices services;
    oisettings::ModeProjectServices modes;
    OpenIF scope{false};
    ApplicationFolder* root = nullptr;
    SimpleFolder* area1 = nullptr;
    ApplicationFolder* area2 = nullptr;
    SimpleFolder* pumps = nullptr;
    ApplicationUnit* mixer = nullptr;
    ApplicationUnit* dryer = nullptr;
};

TEST_F(OIFolderMovesTest, AFolderMovesInTheModelAndTheStorage) {
    ASSERT_EQ(MoveFolder(&scope, OI_APPLICATIONFOLDER, "Area1.Pumps", "Area2"), S_OK)
        << scope.GetMessage().GetString();
    EXPECT_EQ(pumps->GetParent(), area2);
    EXPECT_EQ(services.calls, std::vector<std::string>{"move folder Pumps"});
    EXPECT_EQ(GuidToString(services.lastMovedItem), Guid(pumps));
    EXPECT_EQ(GuidToString(services.lastDestination), Guid(area2));

    ASSERT_EQ(MoveFolder(&scope, OI_APPLICATIONFOLDER, Guid(pumps).c_str(), ""), S_OK)
        << "a folder named by its GUID, moved to the root";
    EXPECT_EQ(pumps->GetParent(), root);
    services.calls.clear();
    EXPECT_EQ(MoveFolder(&scope, OI_APPLICATIONFOLDER, "Pumps", Guid(root).c_str()), S_OK);
    EXPECT_TRUE(services.calls.empty()) << "already there: nothing changes";
}

TEST_F(OIFolderMovesTest, RefusedMovesChangeNothing) {
    root->AddSubFolder("Pumps2");
    area2->AddSubFolder("pumps");
    area1->AddSubFolder("Mixer");
    const struct {
        const char* folder;
        const char* destination;
        HRESULT result;
        uint32_t message;
    } cases[] = {
        {"Area1", "Area1.Sub", OI_E_PATH, 21133},
        {"Area1", "Area1", OI_E_PATH, 21133},
        {"Area1.Pumps", "Area2", OI_E_NAME_CONFLICT, kOIMsgFolderNameUsed},
        {"Area1.Mixer", "Area2", OI_E_NAME_CONFLICT, kOIMsgApplicationExists},
        {"Area1.Nothing", "Area2", OI_E_DOESNTEXIST, kOIMsgNoFolder},
        {"Area1.Pumps", "Area9", OI_E_PATH, kOIMsgNoParentFolder},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MoveFolder(&scope, OI_APPLICATIONFOLDER, c.folder, c.destination), c.result) << c.folder;
        EXPECT_EQ(scope.GetMessage(), oitest::Text(c.message)) << c.folder;
    }
    EXPECT_EQ(MoveFolder(&scope, 1, "Area1", ""), OI_E_DOESNTEXIST) << "no folders of another kind";
    EXPECT_EQ(pumps->GetParent(), area1);
    EXPECT_EQ(area1->GetParent(), root);
    model.userAllowed = false;
    EXPECT_EQ(MoveFolder(&scope, OI_APPLICATIONFOLDER, "Area1.Pumps", ""), E_ACCESSDENIED);
    EXPECT_EQ(pumps->GetParent(), area1);
    EXPECT_TRUE(services.calls.empty());
}

TEST_F(OIFolderMovesTest, AFailedStorageMoveTakesTheFolderBack) {
    services.failing = {"move"};
    services.failure = static_cast<HRESULT>(0x8004ABB7u);
    EXPECT_EQ(MoveFolder(&scope, OI_APPLICATIONFOLDER, "Area1.Pumps", "Area2"), OI_E_ALREADYEXIST);
    EXPECT_EQ(scope.GetMessage(), "The storage refused");
    EXPECT_EQ(pumps->GetParent(), area1);
    EXPECT_EQ(area2->FindSubFolder("Pumps"), nullptr);
}

TEST_F(OIFolderMovesTest, AnApplicationMovesByItsLastNameItemOrItsGuid) {
    ASSERT_EQ(MoveFolderObject(&scope, OI_APPLICATIONFOLDER, "Plant.Whatever.Mixer", "Area1"), S_OK)
        << scope.GetMessage().GetString();
    EXPECT_EQ(mixer->GetFolder(), area1);
    EXPECT_TRUE(area2->GetItems().empty());
    EXPECT_EQ(services.calls, std::vector<std::string>{"move application Mixer"});
    EXPECT_EQ(GuidToString(services.lastDestination), Guid(area1));

    ASSERT_EQ(MoveFolderObject(&scope, OI_APPLICATIONFOLDER, mixer->GetGUIDString(), "Area2"), S_OK);
    EXPECT_EQ(mixer->GetFolder(), area2);
    services.calls.clear();
    EXPECT_EQ(MoveFolderObject(&scope, OI_APPLICATIONFOLDER, "Mixer", "Area2"), S_OK);
    EXPECT_TRUE(services.calls.empty()) << "already in that folder";
}

TEST_F(OIFolderMovesTest, RefusedApplicationMovesChangeNothing) {
    area1->AddSubFolder("Dryer");
    const struct {
        int32_t kind;
        const char* object;
        const char* destination;
        HRESULT result;
        uint32_t message;
    } cases[] = {
        {OI_APPLICATIONFOLDER, "", "Area1", OI_E_NAME, kOIMsgBadName},
        {1, "Dryer", "Area1", OI_E_DOESNTEXIST, kOIMsgBadName},
        {OI_APPLICATIONFOLDER, "Nothing", "Area1", OI_E_DOESNTEXIST, kOIMsgNoApplication},
        {OI_APPLICATIONFOLDER, "Dryer", "Area9", OI_E_PATH, kOIMsgNoParentFolder},
        {OI_APPLICATIONFOLDER, "Dryer", "Area1", OI_E_NAME_CONFLICT, kOIMsgFolderNameUsed},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MoveFolderObject(&scope, c.kind, c.object, c.destination), c.result) << c.object;
        EXPECT_EQ(scope.GetMessage(), oitest::Text(c.message)) << c.object;
    }
    services.failing = {"move"};
    EXPECT_EQ(MoveFolderObject(&scope, OI_APPLICATIONFOLDER, "Dryer", "Area2"), E_FAIL);
    EXPECT_EQ(dryer->GetFolder(), root) << "the storage refused: the application stays";
    EXPECT_EQ(root->GetItems(), std::vector<ApplicationUnit*>{dryer});
    EXPECT_EQ(area2->GetItems(), std::vector<ApplicationUnit*>{mixer});
}

TEST_F(OIFolderMovesTest, ANewApplicationGoesIntoTheFolderItsNameGives) {
    ASSERT_EQ(NewApplication(&scope, "Area1.Sub.Boiler", "/ignored", "", "Basic"), S_OK)
        << scope.GetMessage().GetString();
    EXPECT_EQ(services.calls,
              (std::vector<std::string>{"stored? Boiler", "new Boiler 1.0-0 from Basic in Sub"}));
    EXPECT_TRUE(GuidIsNull(services.newGuid));
    services.calls.clear();
    ASSERT_EQ(NewApplication(&scope, "Area2.Boiler 2.1-3", "", "", "Basic"), S_OK) << "a versioned name";
    EXPECT_EQ(services.calls.back(), "new Boiler 2.1-3 from Basic in Area2");
    const char* guid = "12345678-9abc-def0-1234-56789abcdef0";
    ASSERT_EQ(NewApplication(&scope, "Heater", "", guid, "Basic"), S_OK);
    EXPECT_EQ(GuidToString(services.newGuid), guid);
    ASSERT_EQ(NewApplication(&scope, "Cooler", "", "not a guid", "Basic"), S_OK);
    EXPECT_TRUE(GuidIsNull(services.newGuid)) << "the storage makes a new identity";
}

TEST_F(OIFolderMovesTest, ANewApplicationIsRefusedBeforeTheStorageIsAsked) {
    AddLibrary("Lib1");
    services.storedNames = {"Stored"};
    const struct {
        const char* name;
        HRESULT result;
        uint32_t message;
    } cases[] = {
        {"Area1.Nowhere.Boiler", OI_E_PATH, kOIMsgNoParentFolder},
        {"mixer", OI_E_ALREADYEXIST, kOIMsgApplicationExists},
        {"Lib1", OI_E_ALREADYEXIST, kOIMsgLibraryExists},
        {"Stored", OI_E_ALREADYEXIST, kOIMsgLibraryExists},
        {"1st", OI_E_NAME, 21031},
        {"", OI_E_NAME, 21031},
        {"Area1.Sub", OI_E_ALREADYEXIST, kOIMsgFolderNameUsed},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NewApplication(&scope, c.name, "", "", "Basic"), c.result) << c.name;
        EXPECT_EQ(scope.GetMessage(), oitest::Text(c.message)) << c.name;
    }
    model.userAllowed = false;
    EXPECT_EQ(NewApplication(&scope, "Boiler", "", "", "Basic"), E_ACCESSDENIED);
    for (const std::string& call : services.calls)
        EXPECT_EQ(call.rfind("new", 0), std::string::npos) << call;
}

} // namespace
