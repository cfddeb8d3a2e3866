#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_folders.h"

#include "runtime/system/logs/settings.h"

bool ReplaceLibraryFolder(CString& path, const char* setting, const char* symbolic) {
    const char* folder = GetEnvRef(setting);
    if (folder == nullptr || path.IsEmpty())
        return false;
    const CString prefix(folder);
    if (path.GetLength() < prefix.GetLength() || path.Left(prefix.GetLength()).CompareNoCase(prefix) != 0)
        return false;
    path = CString(symbolic) + path.Mid(prefix.GetLength());
    return true;
}
