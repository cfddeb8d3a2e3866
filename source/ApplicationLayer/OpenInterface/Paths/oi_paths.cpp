#include "source/ApplicationLayer/OpenInterface/Paths/oi_paths.h"

#include "runtime/base/hw_address.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_project_model.h"

#include <cstdlib>

namespace {

struct VersionMarks {
    int blank;
    int stop;
    int dash;
};

// The first blank, the first full stop and the first dash (the first "/" when there is no dash).
VersionMarks FindVersionMarks(const CString& text) {
    VersionMarks marks{text.Find(' '), text.Find('.'), text.Find('-')};
    if (marks.dash < 0)
        marks.dash = text.Find('/');
    return marks;
}

} // namespace

CString PopFirstPathItem(CString& path) {
    if (path.IsEmpty())
        return CString();
    int stop = path.Find('.');
    int blank = path.Find(' ');
    CString item;
    if (blank >= 0 && stop >= 0 && blank < stop) {
        // A versioned name: its version holds the first full stop.
        int next = path.Find('.', stop + 1);
        item = next < 0 ? path : path.Left(next);
    } else {
        item = stop < 0 ? path : path.Left(stop);
    }
    int rest = path.GetLength() - item.GetLength() - 1;
    path = rest > 0 ? path.Right(rest) : CString();
    return item;
}

CString PopLastPathItem(CString& path) {
    int stop = path.ReverseFind('.');
    if (stop < 0)
        return CString();
    CString item = path.Mid(stop + 1);
    path = path.Left(stop);
    return item;
}

void SplitPathItems(const CString& path, CStringArray& items) {
    items.clear();
    CString rest = path;
    while (!rest.IsEmpty())
        items.push_back(PopFirstPathItem(rest));
}

CString LastPathItem(const CString& path) {
    int stop = path.ReverseFind('.');
    return stop < 0 ? path : path.Mid(stop + 1);
}

CString JoinPathItems(const CStringArray& items, size_t first) {
    CString joined;
    for (size_t i = first; i < items.size(); ++i) {
        if (i > first)
            joined += '.';
        joined += items[i];
    }
    return joined;
}

bool IsVersionedName(const CString& text) {
    VersionMarks marks = FindVersionMarks(text);
    if (marks.blank < 0 || marks.stop < 0 || marks.dash < 0)
        return false;
    return marks.stop - marks.blank > 1 && marks.dash - marks.stop > 1 && text.GetLength() - marks.dash > 1;
}

CVersion SplitVersionedName(CString& name) {
    VersionMarks marks = FindVersionMarks(name);
    if (marks.blank < 0 || marks.stop < marks.blank || marks.dash < marks.stop)
        return CVersion();
    CString major = name.Mid(marks.blank + 1, marks.stop - marks.blank - 1);
    CString minor = name.Mid(marks.stop + 1, marks.dash - marks.stop - 1);
    CString revision = name.Mid(marks.dash + 1);
    name = name.Left(marks.blank);
    name.Trim(' ');
    return CVersion(std::atoi(major), std::atoi(minor), std::atoi(revision));
}

void OIUtility::StripVersionsFromPath(CString& result, const CString& path) {
    CStringArray items;
    SplitPathItems(path, items);
    for (CString& item : items)
        if (IsVersionedName(item))
            SplitVersionedName(item);
    result = JoinPathItems(items);
}

void OIUtility::StripPathsFromUnnecessaryCollectionItems(CString& path) {
    for (const char* prefix : {"Applications.", "applications.", "libraries.", "Libraries."}) {
        CString head(prefix);
        if (path.Left(head.GetLength()) == head)
            path = path.Mid(head.GetLength());
    }
}

bool SplitHWUnitPath(const CString& path, ControlSystem*& controller, CHWAddress& address) {
    CString rest = path;
    CString name = PopFirstPathItem(rest);
    if (!rest.IsEmpty()) {
        if (!CHWAddress::IsValidString(rest.str()))
            return false;
        address.SetFromString(rest.str());
    } else if (name.IsEmpty()) {
        return false;
    }
    controller = GetOIProjectModel().FindControllerByName(name);
    return true;
}

void SplitFilePath(const CString& path, CString& folder, CString& name, CString& extension) {
    int stop = path.ReverseFind('.');
    extension = stop < 0 ? CString() : path.Mid(stop + 1);
    CString part = stop < 0 ? path : path.Left(stop);
    int delimiter = -1;
    for (int i = part.GetLength() - 1; i >= 0 && delimiter < 0; --i)
        if (CString("\\/:>]%").Find(part[i]) >= 0)
            delimiter = i;
    folder = part.Left(delimiter + 1);
    name = part.Mid(delimiter + 1);
}
