#include "platform/ui/recent_file_list.h"

#include "platform/ui/profile.h"

namespace ui = platform::ui;

CRecentFileList::CRecentFileList(uint32_t start, std::string section, std::string entryFormat, int size,
                                 int maxDisplayLength)
    : m_nSize(size > 0 ? size : 0), m_arrNames(static_cast<size_t>(m_nSize)),
      m_strSectionName(std::move(section)), m_strEntryFormat(std::move(entryFormat)), m_nStart(start),
      m_nMaxDisplayLength(maxDisplayLength) {}

CRecentFileList::~CRecentFileList() = default;

void CRecentFileList::Remove(int index) {
    if (index < 0 || index >= m_nSize)
        return;
    for (int i = index; i < m_nSize - 1; ++i)
        m_arrNames[static_cast<size_t>(i)] = std::move(m_arrNames[static_cast<size_t>(i) + 1]);
    m_arrNames.back().clear();
}

std::string CRecentFileList::EntryName(int index) const {
    // The number replaces the format's "%d"; the format is the caller's text, never a printf format.
    std::string name = m_strEntryFormat;
    std::string number = std::to_string(index + 1);
    size_t at = name.find("%d");
    if (at == std::string::npos)
        name += number;
    else
        name.replace(at, 2, number);
    return name;
}

void CRecentFileList::ReadList() {
    for (int i = 0; i < m_nSize; ++i)
        ui::GetProfileString(m_strSectionName, EntryName(i), m_arrNames[static_cast<size_t>(i)]);
}

void CRecentFileList::WriteList() {
    for (int i = 0; i < m_nSize; ++i) {
        const std::string& name = m_arrNames[static_cast<size_t>(i)];
        if (name.empty())
            ui::DeleteProfileValue(m_strSectionName, EntryName(i));
        else
            ui::WriteProfileString(m_strSectionName, EntryName(i), name);
    }
}
