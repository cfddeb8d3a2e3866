#include "source/DataLayer/CtrlObjects/ModApplic/versioned_name.h"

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
