#pragma once
// The framework's recent-file list: a fixed number of file names, the most recent first, kept in the
// application's profile (section, values named by the entry format with 1, 2, ...). A specialisation
// decides how names enter the list and how the menu shows them.

#include <cstdint>
#include <string>
#include <vector>

class CCmdUI;

class CRecentFileList {
public:
    // entryFormat holds one "%d" for the entry's number; size is the number of entries.
    CRecentFileList(uint32_t start, std::string section, std::string entryFormat, int size,
                    int maxDisplayLength = 30);
    virtual ~CRecentFileList();
    CRecentFileList(const CRecentFileList&) = delete;
    CRecentFileList& operator=(const CRecentFileList&) = delete;

    int GetSize() const { return m_nSize; }
    // Entry 0 is the most recent; an empty text ends the list.
    std::string& operator[](int index) { return m_arrNames[static_cast<size_t>(index)]; }
    const std::string& operator[](int index) const { return m_arrNames[static_cast<size_t>(index)]; }

    // Drops the entry and moves the later ones up.
    virtual void Remove(int index);
    // Puts the name at the front.
    virtual void Add(const char* pathName) = 0;
    // Builds the menu items of the list on the command-update record of its first item.
    virtual void UpdateMenu(CCmdUI* pCmdUI) = 0;
    // Reads every entry from the profile (a missing value is an empty entry).
    virtual void ReadList();
    // Writes every entry to the profile; the values of empty entries are removed.
    virtual void WriteList();

    // The profile value name of entry index (0-based): the entry format with index + 1.
    std::string EntryName(int index) const;

    int m_nSize;
    std::vector<std::string> m_arrNames;
    std::string m_strSectionName;
    std::string m_strEntryFormat;
    uint32_t m_nStart;
    int m_nMaxDisplayLength;
    // The menu item's text from the menu resource, remembered before the list replaces it.
    std::string m_strOriginal;
};
