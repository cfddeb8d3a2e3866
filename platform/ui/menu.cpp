#include "platform/ui/menu.h"

CMenu::CMenu() = default;
CMenu::~CMenu() = default;

void CMenu::InsertItem(uint32_t position, uint32_t id, std::string text) {
    Item item;
    item.id = id;
    item.text = std::move(text);
    size_t at = position < items_.size() ? position : items_.size();
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
}

CMenu* CMenu::AppendSubMenu(std::string text) {
    Item item;
    item.text = std::move(text);
    item.subMenu = std::make_unique<CMenu>();
    item.subMenu->parent_ = this;
    items_.push_back(std::move(item));
    return items_.back().subMenu.get();
}

CMenu::Place CMenu::FindCommand(uint32_t id) const {
    for (size_t i = 0; i < items_.size(); ++i) {
        const Item& item = items_[i];
        if (item.subMenu) {
            Place inner = item.subMenu->FindCommand(id);
            if (inner.menu)
                return inner;
        } else if (item.id == id) {
            return {const_cast<CMenu*>(this), i};
        }
    }
    return {nullptr, 0};
}

bool CMenu::DeleteItemByCommand(uint32_t id) {
    Place place = FindCommand(id);
    if (!place.menu)
        return false;
    place.menu->items_.erase(place.menu->items_.begin() + static_cast<std::ptrdiff_t>(place.index));
    return true;
}

bool CMenu::GetItemTextByCommand(uint32_t id, std::string& text) const {
    Place place = FindCommand(id);
    if (!place.menu)
        return false;
    text = place.menu->items_[place.index].text;
    return true;
}

bool CMenu::SetItemTextByPosition(uint32_t position, std::string text) {
    if (position >= items_.size())
        return false;
    items_[position].text = std::move(text);
    return true;
}

bool CMenu::EnableItemByPosition(uint32_t position, MenuItemState state, MenuItemState* previous) {
    if (position >= items_.size())
        return false;
    if (previous)
        *previous = items_[position].state;
    items_[position].state = state;
    return true;
}

bool CMenu::EnableItemByCommand(uint32_t id, MenuItemState state, MenuItemState* previous) {
    Place place = FindCommand(id);
    return place.menu &&
           place.menu->EnableItemByPosition(static_cast<uint32_t>(place.index), state, previous);
}

uint32_t CMenu::GetItemId(uint32_t position) const {
    return position < items_.size() ? items_[position].id : 0;
}

std::string CMenu::GetItemText(uint32_t position) const {
    return position < items_.size() ? items_[position].text : std::string();
}

MenuItemState CMenu::GetItemState(uint32_t position) const {
    return position < items_.size() ? items_[position].state : MenuItemState::Enabled;
}

CMenu* CMenu::GetSubMenu(uint32_t position) const {
    return position < items_.size() ? items_[position].subMenu.get() : nullptr;
}

void CCmdUI::Enable(bool on) {
    if (m_pMenu)
        m_pMenu->EnableItemByPosition(m_nIndex, on ? MenuItemState::Enabled : MenuItemState::Greyed);
    m_bEnableChanged = true;
}

void CCmdUI::SetText(const std::string& text) {
    if (m_pMenu)
        m_pMenu->SetItemTextByPosition(m_nIndex, text);
}
