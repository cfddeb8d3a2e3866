#include "source/ApplicationLayer/OpenInterface/Paths/oi_paths.h"

#include "runtime/base/hw_address.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_project_model.h"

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
