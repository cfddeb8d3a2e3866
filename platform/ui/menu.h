#pragma once
// Menus of the window framework and the record a command-update handler gets for one menu item.
// Items are addressed by position (0-based) or by command identity; texts are the system's 8-bit
// text as the caller gives it ("&" marks the access key, "&&" shows one ampersand).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The state of a menu item: enabled, disabled, or greyed (shown dimmed and disabled).
enum class MenuItemState : uint8_t { Enabled, Disabled, Greyed };

class CMenu {
public:
    CMenu();
    ~CMenu();
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    uint32_t GetMenuItemCount() const { return static_cast<uint32_t>(items_.size()); }

    // Inserts a command item before the item at position; a position past the end appends.
    void InsertItem(uint32_t position, uint32_t id, std::string text);
    void AppendItem(uint32_t id, std::string text) { InsertItem(GetMenuItemCount(), id, std::move(text)); }
    // Appends a pop-up item and returns its sub-menu, which this menu owns and names as its parent.
    CMenu* AppendSubMenu(std::string text);

    // Deletes the first item with the command, here or in a sub-menu; false when there is none.
    bool DeleteItemByCommand(uint32_t id);
    // The item's text by command (here or in a sub-menu); false, text untouched, when there is none.
    bool GetItemTextByCommand(uint32_t id, std::string& text) const;
    // Replaces the text of the item at position; false when there is none.
    bool SetItemTextByPosition(uint32_t position, std::string text);

    // Set an item's state; the previous state, or false when there is no such item.
    bool EnableItemByPosition(uint32_t position, MenuItemState state, MenuItemState* previous = nullptr);
    bool EnableItemByCommand(uint32_t id, MenuItemState state, MenuItemState* previous = nullptr);

    // The item at position; 0, empty, Enabled and null past the end.
    uint32_t GetItemId(uint32_t position) const;
    std::string GetItemText(uint32_t position) const;
    MenuItemState GetItemState(uint32_t position) const;
    CMenu* GetSubMenu(uint32_t position) const;

    // The menu holding this one as a pop-up; null for a top menu.
    CMenu* GetParent() const { return parent_; }

private:
    struct Item {
        uint32_t id = 0;
        std::string text;
        MenuItemState state = MenuItemState::Enabled;
        std::unique_ptr<CMenu> subMenu;
    };
    struct Place {
        CMenu* menu;
        size_t index;
    };
    Place FindCommand(uint32_t id) const;

    std::vector<Item> items_;
    CMenu* parent_ = nullptr;
};

// What a command-update handler gets for one menu item: the menu and the item's position in it, or,
// for a pop-up, the parent menu with the pop-up's position and the pop-up itself as sub-menu.
class CCmdUI {
public:
    // Enables or disables the item at the index (greyed when disabled).
    void Enable(bool on);
    // Gives the item at the index a new text.
    void SetText(const std::string& text);

    CMenu* m_pMenu = nullptr;
    CMenu* m_pSubMenu = nullptr;
    uint32_t m_nID = 0;
    uint32_t m_nIndex = 0;
    uint32_t m_nIndexMax = 0;
    bool m_bEnableChanged = false;
};
