#include "platform/ui/menu.h"

#include <gtest/gtest.h>

namespace {

TEST(MenuTest, ItemsAreFoundByPositionAndByCommandAlsoInSubMenus) {
    CMenu bar;
    CMenu* file = bar.AppendSubMenu("&File");
    file->AppendItem(100, "&Open");
    file->AppendItem(102, "E&xit");
    file->InsertItem(1, 101, "&Save");
    file->InsertItem(99, 103, "appended");
    ASSERT_EQ(file->GetMenuItemCount(), 4u);
    EXPECT_EQ(file->GetItemId(1), 101u);
    EXPECT_EQ(file->GetItemId(3), 103u);
    EXPECT_EQ(file->GetParent(), &bar);
    EXPECT_EQ(bar.GetSubMenu(0), file);
    EXPECT_EQ(bar.GetParent(), nullptr);

    std::string text = "untouched";
    EXPECT_TRUE(bar.GetItemTextByCommand(102, text));
    EXPECT_EQ(text, "E&xit");
    EXPECT_FALSE(bar.GetItemTextByCommand(555, text));
    EXPECT_EQ(text, "E&xit");

    EXPECT_TRUE(bar.DeleteItemByCommand(101));
    EXPECT_FALSE(bar.DeleteItemByCommand(101));
    EXPECT_EQ(file->GetMenuItemCount(), 3u);
    EXPECT_EQ(file->GetItemText(1), "E&xit");
    EXPECT_EQ(file->GetItemText(7), "");
}

TEST(MenuTest, StatesChangeByPositionAndByCommand) {
    CMenu menu;
    menu.AppendItem(1, "one");
    menu.AppendItem(2, "two");
    MenuItemState previous = MenuItemState::Greyed;
    EXPECT_TRUE(menu.EnableItemByCommand(2, MenuItemState::Disabled, &previous));
    EXPECT_EQ(previous, MenuItemState::Enabled);
    EXPECT_EQ(menu.GetItemState(1), MenuItemState::Disabled);
    EXPECT_TRUE(menu.EnableItemByPosition(0, MenuItemState::Greyed));
    EXPECT_EQ(menu.GetItemState(0), MenuItemState::Greyed);
    EXPECT_FALSE(menu.EnableItemByPosition(2, MenuItemState::Greyed));
    EXPECT_FALSE(menu.EnableItemByCommand(3, MenuItemState::Greyed));
}

TEST(MenuTest, TheCommandUpdateRecordActsOnItsIndex) {
    CMenu menu;
    menu.AppendItem(1, "one");
    menu.AppendItem(2, "two");
    CCmdUI record;
    record.m_pMenu = &menu;
    record.m_nIndex = 1;
    record.Enable(false);
    record.SetText("zwei");
    EXPECT_EQ(menu.GetItemState(1), MenuItemState::Greyed);
    EXPECT_EQ(menu.GetItemText(1), "zwei");
    EXPECT_EQ(menu.GetItemState(0), MenuItemState::Enabled);
    EXPECT_TRUE(record.m_bEnableChanged);
}

} // namespace
