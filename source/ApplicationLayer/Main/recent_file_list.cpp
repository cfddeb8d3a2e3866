#include "source/ApplicationLayer/Main/recent_file_list.h"

#include "platform/ui/menu.h"
#include "runtime/base/codepage.h"
#include "runtime/system/logs/settings.h"
#include "source/ApplicationLayer/Distribution/operating_mode.h"
#include "source/UILayer/ApplicationUI/ApplicationComponents/GraphicsEngine/user_context.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace {

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (ToLowerChar(static_cast<uint8_t>(a[i])) != ToLowerChar(static_cast<uint8_t>(b[i])))
            return false;
    return true;
}

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// Whether text begins with prefix, ignoring case; "\" and "/" count as the same separator.
bool StartsWithFolder(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char a = text[i];
        char b = prefix[i];
        if (IsSeparator(a) && IsSeparator(b))
            continue;
        if (ToLowerChar(static_cast<uint8_t>(a)) != ToLowerChar(static_cast<uint8_t>(b)))
            return false;
    }
    return true;
}

// Lead bytes of the double-byte code pages; the 8-bit ones have none.
bool IsLeadByte(uint8_t c) {
    switch (ActiveCodePage()) {
    case 932:
        return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
    case 936:
    case 949:
    case 950:
        return c >= 0x81 && c <= 0xFE;
    default:
        return false;
    }
}

// The project folder with a closing separator, as a path buffer holds it; empty when the setting is
// missing or too long for the buffer with the separator.
std::string ProjectFolderPrefix() {
    const char* setting = GetEnvRef("ProjectFolder");
    if (!setting || !*setting)
        return {};
    std::string folder = setting;
    if (!IsSeparator(folder.back()))
        folder += '\\';
    if (folder.size() >= kPathBufferSize)
        return {};
    return folder;
}

// "&" doubled, so that the menu shows it instead of taking it as the access key.
std::string EscapeAmpersands(std::string_view text) {
    std::string result;
    result.reserve(text.size() + 4);
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (IsLeadByte(static_cast<uint8_t>(c)) && i + 1 < text.size()) {
            result += c;
            result += text[++i];
            continue;
        }
        if (c == '&')
            result += '&';
        result += c;
    }
    return result;
}

bool MayOpenRecentProjects() {
    return IsOffline() && OnlineFlag == 0 && (UserPermissionBits() & kPermissionRecentFiles) != 0;
}

} // namespace

void CRecentFL::Add(const char* pathName) {
    // Nothing to add; an empty text at the front would end the list.
    if (!pathName || !*pathName || m_nSize <= 0)
        return;
    int index = m_nSize - 1;
    if (m_nSize > 1) {
        for (int i = 0; i < m_nSize - 1; ++i) {
            if (EqualNoCase((*this)[i], pathName)) {
                index = i;
                break;
            }
        }
    }
    for (int i = index; i > 0; --i)
        (*this)[i] = std::move((*this)[i - 1]);
    (*this)[0] = pathName;
}

void CRecentFL::UpdateMenu(CCmdUI* pCmdUI) {
    if (!pCmdUI)
        return;
    if (pCmdUI->m_pSubMenu) {
        if (CMenu* parent = pCmdUI->m_pSubMenu->GetParent())
            parent->EnableItemByPosition(pCmdUI->m_nIndex, MayOpenRecentProjects() ? MenuItemState::Enabled
                                                                                   : MenuItemState::Greyed);
        return;
    }
    CMenu* menu = pCmdUI->m_pMenu;
    if (m_strOriginal.empty() && menu)
        menu->GetItemTextByCommand(pCmdUI->m_nID, m_strOriginal);
    if (m_nSize <= 0 || (*this)[0].empty()) {
        if (!m_strOriginal.empty())
            pCmdUI->SetText(m_strOriginal);
        pCmdUI->Enable(false);
        return;
    }
    if (!menu)
        return;

    for (int i = 0; i < m_nSize; ++i)
        menu->DeleteItemByCommand(pCmdUI->m_nID + static_cast<uint32_t>(i));

    std::string folder = ProjectFolderPrefix();
    for (int i = 0; i < m_nSize; ++i) {
        std::string_view entry = (*this)[i];
        if (entry.empty())
            break;
        if (!folder.empty() && StartsWithFolder(entry, folder))
            entry.remove_prefix(folder.size());
        char number[16];
        std::snprintf(number, sizeof number, "&%u ", (m_nStart + static_cast<uint32_t>(i) + 1) % 10);
        menu->InsertItem(pCmdUI->m_nIndex++, pCmdUI->m_nID++, number + EscapeAmpersands(entry));
    }
    // The record points at the last item again.
    pCmdUI->m_nIndex--;
    pCmdUI->m_nIndexMax = menu->GetMenuItemCount();
    pCmdUI->m_bEnableChanged = true;
}
