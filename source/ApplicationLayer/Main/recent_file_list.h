#pragma once
// The project window's list of the projects opened last: full paths, compared without regard to
// case, shown relative to the project folder when they lie below it, and usable only offline.

#include "platform/ui/recent_file_list.h"

class CRecentFL : public CRecentFileList {
public:
    using CRecentFileList::CRecentFileList;

    // Moves the path to the front; an equal entry (ignoring case) moves up, else the oldest drops out.
    void Add(const char* pathName) override;
    // Replaces the list's menu items by the entries, or, with no entries, disables the item; on the
    // list's pop-up it only enables or greys the pop-up.
    void UpdateMenu(CCmdUI* pCmdUI) override;
};
