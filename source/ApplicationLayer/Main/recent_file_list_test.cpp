#include "source/ApplicationLayer/Main/recent_file_list.h"

#include "platform/ui/menu.h"
#include "source/ApplicationLayer/Distribution/operating_mode.h"
#include "source/UILayer/ApplicationUI/ApplicationComponents/GraphicsEngine/user_context.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kFirstRecentId = 0xE110;

class RecentFLTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* old = std::getenv("ProjectFolder"))
            oldFolder_ = old;
        ::setenv("ProjectFolder", "/home/eng/Projects", 1);
        // The File menu: two items, the list's item, one more.
        file_ = bar_.AppendSubMenu("&File");
        file_->AppendItem(1, "&Open");
        file_->AppendItem(2, "&Save");
        file_->AppendItem(kFirstRecentId, "Recent File");
        file_->AppendItem(3, "E&xit");
    }
    void TearDown() override {
        if (oldFolder_)
            ::setenv("ProjectFolder", oldFolder_->c_str(), 1);
        else
            ::unsetenv("ProjectFolder");
        OnlineFlag = 0;
        SetUserPermissionBits(0xFFFFFFFFu);
    }

    // The record the menu's update gives for the list's first item.
    CCmdUI RecordForFirstItem() {
        CCmdUI record;
        record.m_pMenu = file_;
        record.m_nID = kFirstRecentId;
        for (uint32_t i = 0; i < file_->GetMenuItemCount(); ++i)
            if (file_->GetItemId(i) == kFirstRecentId)
                record.m_nIndex = i;
        return record;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (uint32_t i = 0; i < file_->GetMenuItemCount(); ++i)
            texts.push_back(file_->GetItemText(i));
        return texts;
    }

    CRecentFL list_{0, "Recent File List", "File%d", 5, 30};
    CMenu bar_;
    CMenu* file_ = nullptr;
    std::optional<std::string> oldFolder_;
};

TEST_F(RecentFLTest, AnEntryOpenedAgainMovesToTheFrontIgnoringCase) {
    list_.Add("/p/A.prj");
    list_.Add("/p/b.prj");
    list_.Add("/p/c.prj");
    list_.Add("/P/a.PRJ");
    EXPECT_EQ(list_[0], "/P/a.PRJ");
    EXPECT_EQ(list_[1], "/p/c.prj");
    EXPECT_EQ(list_[2], "/p/b.prj");
    EXPECT_EQ(list_[3], "");
    // The front entry again changes nothing else.
    list_.Add("/p/a.prj");
    EXPECT_EQ(list_[1], "/p/c.prj");
    EXPECT_EQ(list_[3], "");
}

TEST_F(RecentFLTest, ASixthProjectPushesTheOldestOut) {
    for (const char* path : {"/1", "/2", "/3", "/4", "/5", "/6"})
        list_.Add(path);
    EXPECT_EQ(list_[0], "/6");
    EXPECT_EQ(list_[4], "/2");
    // The oldest entry is not compared: adding it again drops it and puts it first.
    list_.Add("/2");
    EXPECT_EQ(list_[0], "/2");
    EXPECT_EQ(list_[1], "/6");
    EXPECT_EQ(list_[4], "/3");
    // Nothing to add.
    list_.Add(nullptr);
    list_.Add("");
    EXPECT_EQ(list_[0], "/2");
}

TEST_F(RecentFLTest, TheMenuShowsTheEntriesNumberedAndBelowTheProjectFolderRelative) {
    list_.Add("/srv/other/plant.prj");
    list_.Add("/HOME/eng/projects\\Line 1\\R&D.prj");
    list_.Add("/home/eng/Projects/tank.prj");
    CCmdUI record = RecordForFirstItem();
    list_.UpdateMenu(&record);
    const std::vector<std::string> expected = {
        "&Open", "&Save", "&1 tank.prj", "&2 Line 1\\R&&D.prj", "&3 /srv/other/plant.prj", "E&xit"};
    EXPECT_EQ(Texts(), expected);
    EXPECT_EQ(file_->GetItemId(2), kFirstRecentId);
    EXPECT_EQ(file_->GetItemId(4), kFirstRecentId + 2);
    EXPECT_EQ(file_->GetItemState(4), MenuItemState::Enabled);
    EXPECT_EQ(record.m_nIndex, 4u);
    EXPECT_EQ(record.m_nIndexMax, 6u);
    EXPECT_TRUE(record.m_bEnableChanged);

    // The next update replaces the items instead of adding to them.
    list_.Add("/srv/other/plant.prj");
    record = RecordForFirstItem();
    list_.UpdateMenu(&record);
    const std::vector<std::string> again = {
        "&Open", "&Save", "&1 /srv/other/plant.prj", "&2 tank.prj", "&3 Line 1\\R&&D.prj", "E&xit"};
    EXPECT_EQ(Texts(), again);
}

TEST_F(RecentFLTest, MnemonicsCountFromTheStartNumberModuloTen) {
    CRecentFL list(8, "Recent File List", "File%d", 5);
    list.Add("/b.prj");
    list.Add("/a.prj");
    CCmdUI record = RecordForFirstItem();
    list.UpdateMenu(&record);
    EXPECT_EQ(file_->GetItemText(2), "&9 /a.prj");
    EXPECT_EQ(file_->GetItemText(3), "&0 /b.prj");
}

TEST_F(RecentFLTest, AProjectFolderTooLongForThePathBufferIsNoProjectFolder) {
    std::string folder = "/" + std::string(258, 'f');
    ::setenv("ProjectFolder", folder.c_str(), 1);
    list_.Add((folder + "/x.prj").c_str());
    CCmdUI record = RecordForFirstItem();
    list_.UpdateMenu(&record);
    EXPECT_EQ(file_->GetItemText(2), "&1 " + folder + "/x.prj");

    // One character less fits, with the separator added.
    folder.pop_back();
    ::setenv("ProjectFolder", folder.c_str(), 1);
    list_.Add((folder + "/y.prj").c_str());
    record = RecordForFirstItem();
    list_.UpdateMenu(&record);
    EXPECT_EQ(file_->GetItemText(2), "&1 y.prj");
}

TEST_F(RecentFLTest, AnEmptyListKeepsTheResourceTextAndIsDisabled) {
    CCmdUI record = RecordForFirstItem();
    list_.UpdateMenu(&record);
    EXPECT_EQ(file_->GetItemText(2), "Recent File");
    EXPECT_EQ(file_->GetItemState(2), MenuItemState::Greyed);
    EXPECT_EQ(file_->GetMenuItemCount(), 4u);

    // Once the list showed entries and lost them again, the remembered text comes back.
    list_.Add("/p/a.prj");
    record = RecordForFirstItem();
    list_.UpdateMenu(&record);
    EXPECT_EQ(file_->GetItemText(2), "&1 /p/a.prj");
    list_.Remove(0);
    record = RecordForFirstItem();
    list_.UpdateMenu(&record);
    EXPECT_EQ(file_->GetItemText(2), "Recent File");
    EXPECT_EQ(file_->GetItemState(2), MenuItemState::Greyed);
}

TEST_F(RecentFLTest, ThePopUpIsUsableOnlyOfflineNotBusyAndWithThePermission) {
    CMenu* popup = file_->AppendSubMenu("Recent &Projects");
    popup->AppendItem(kFirstRecentId, "Recent File");
    const uint32_t popupIndex = file_->GetMenuItemCount() - 1;
    list_.Add("/p/a.prj");
    struct Case {
        int32_t onlineFlag;
        uint32_t permissions;
        MenuItemState state;
    };
    const Case cases[] = {
        {0, 0xFFFFFFFFu, MenuItemState::Enabled},
        {1, 0xFFFFFFFFu, MenuItemState::Greyed},
        {0, ~kPermissionRecentFiles, MenuItemState::Greyed},
        {0, kPermissionRecentFiles, MenuItemState::Enabled},
    };
    for (const Case& c : cases) {
        OnlineFlag = c.onlineFlag;
        SetUserPermissionBits(c.permissions);
        CCmdUI record;
        record.m_pMenu = file_;
        record.m_pSubMenu = popup;
        record.m_nIndex = popupIndex;
        list_.UpdateMenu(&record);
        EXPECT_EQ(file_->GetItemState(popupIndex), c.state) << c.onlineFlag << " " << c.permissions;
        // Only the pop-up changes: its items stay as they are.
        EXPECT_EQ(popup->GetMenuItemCount(), 1u);
        EXPECT_EQ(popup->GetItemText(0), "Recent File");
    }
}

} // namespace
