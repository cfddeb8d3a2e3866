#include "source/DataLayer/CtrlObjects/ModApplic/Units/Lookups/unit_paths.h"

#include "runtime/base/guid.h"
#include "runtime/system/files/file_utility.h"
#include "runtime/system/logs/settings.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

#include <algorithm>
#include <cctype>
#include <strings.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr size_t kCurrentDirectoryMax = 255;

bool IsPathSeparator(char c) {
    return c == '\\' || c == '/';
}

bool IsNetworkPath(const std::string& path) {
    return (!path.empty() && path[0] == '\\') || (path.size() > 1 && path[1] == '\\');
}

std::string WithClosingSeparator(const CString& path) {
    std::string text = path.str();
    if (text.empty() || (text.back() != '\\' && text.back() != '/' && text.back() != ':'))
        text += '\\';
    return text;
}

// The root of a path: a drive ("E:"), a share ("\\server\share") or the file system's root ("/").
std::string PathRoot(const std::string& path, size_t& rest) {
    if (path.size() >= 2 && IsPathSeparator(path[0]) && IsPathSeparator(path[1])) {
        size_t server = path.find_first_of("\\/", 2);
        size_t share =
            server == std::string::npos ? std::string::npos : path.find_first_of("\\/", server + 1);
        rest = share == std::string::npos ? path.size() : share;
        return path.substr(0, rest);
    }
    if (path.size() >= 2 && path[1] == ':') {
        rest = 2;
        return path.substr(0, 2);
    }
    if (!path.empty() && IsPathSeparator(path[0])) {
        rest = 1;
        return "/";
    }
    rest = 0;
    return std::string();
}

std::vector<std::string> PathComponents(const std::string& path, size_t from) {
    std::vector<std::string> parts;
    std::string part;
    for (size_t i = from; i < path.size(); ++i) {
        if (IsPathSeparator(path[i])) {
            if (!part.empty())
                parts.push_back(part);
            part.clear();
        } else {
            part += path[i];
        }
    }
    if (!part.empty())
        parts.push_back(part);
    return parts;
}

bool ComponentsEqual(const std::string& a, const std::string& b) {
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

CString UnitFullPath(const FileOrganizationUnit& unit) {
    return FileUtility::mergePaths(unit.GetDirectory(), unit.GetName());
}

} // namespace

void AbsoluteToRelativePath(const CString& base, const CString& target, CString& result) {
    const std::string b = WithClosingSeparator(base);
    const std::string t = WithClosingSeparator(target);
    if (IsNetworkPath(b) != IsNetworkPath(t)) {
        result = target;
        return;
    }
    // A network path's first component is what lies between its leading separators.
    size_t bi = 0;
    size_t ti = 0;
    if (IsNetworkPath(b)) {
        bi = b.find_first_not_of("\\/");
        ti = t.find_first_not_of("\\/");
        if (bi == std::string::npos || ti == std::string::npos) {
            result = target;
            return;
        }
    }
    int common = 0;
    for (;;) {
        const size_t bs = b.find_first_of("\\/", bi);
        const size_t ts = t.find_first_of("\\/", ti);
        if (bs == std::string::npos || ts == std::string::npos)
            break;
        if (!ComponentsEqual(b.substr(bi, bs - bi), t.substr(ti, ts - ti)))
            break;
        bi = bs + 1;
        ti = ts + 1;
        ++common;
    }
    if (common == 0) {
        result = target;
        return;
    }
    std::string relative;
    for (size_t i = bi; i < b.size(); ++i)
        if (IsPathSeparator(b[i]))
            relative += "..\\";
    relative += t.substr(ti);
    result = relative;
}

bool RelativePathFromFolderToFile(const CString& folder, const CString& file, CString& result) {
    const std::string from = folder.str();
    const std::string to = file.str();
    size_t fromRest = 0;
    size_t toRest = 0;
    const std::string fromRoot = PathRoot(from, fromRest);
    const std::string toRoot = PathRoot(to, toRest);
    if (fromRoot.empty() || !ComponentsEqual(fromRoot, toRoot))
        return false;
    const std::vector<std::string> fromParts = PathComponents(from, fromRest);
    const std::vector<std::string> toParts = PathComponents(to, toRest);
    size_t common = 0;
    while (common < fromParts.size() && common < toParts.size() &&
           ComponentsEqual(fromParts[common], toParts[common]))
        ++common;
    std::string relative;
    for (size_t i = common; i < fromParts.size(); ++i)
        relative += "..\\";
    if (relative.empty())
        relative = ".\\";
    for (size_t i = common; i < toParts.size(); ++i) {
        relative += toParts[i];
        if (i + 1 < toParts.size())
            relative += '\\';
    }
    if (common < toParts.size() && !to.empty() && IsPathSeparator(to.back()))
        relative += '\\';
    result = relative;
    return true;
}

bool TryStringToGuid(const CString& text, GUID& guid) {
    std::string s = text.str();
    const char* trimmed = " \t\r\n{}";
    const size_t first = s.find_first_not_of(trimmed);
    if (first == std::string::npos)
        return false;
    return GuidFromString(s.substr(first, s.find_last_not_of(trimmed) - first + 1), &guid);
}

CString GetRefGUIDText(const UnitReference& reference) {
    if (GuidIsNull(reference.GetGUID()))
        return CString();
    return GuidToString(reference.GetGUID());
}

const CString& GetUnitPathBuffer(const FileOrganizationUnit& unit) {
    static CString buffer;
    unit.GetPathString(buffer);
    return buffer;
}

const CString& GetUnitPathBuffer2(const FileOrganizationUnit& unit) {
    static CString buffer;
    unit.GetPathString(buffer);
    return buffer;
}

CString GetUnitPathInProjectFolder(const FileOrganizationUnit& unit) {
    const CString projectFolder = CurrentProject != nullptr ? CurrentProject->GetDirectory() : CString();
    return FileUtility::mergePaths(FileUtility::mergePaths(FileUtility::getProjectDirectory(), projectFolder),
                                   unit.GetName());
}

void GetCurrentDirectoryString(CString& text) {
    char buffer[kCurrentDirectoryMax + 1] = {};
    if (getcwd(buffer, sizeof buffer) == nullptr) {
        text.Empty();
        return;
    }
    std::string folder(buffer);
    if (!folder.empty() && !IsPathSeparator(folder.back()))
        folder += '\\';
    text = folder;
}

void FileOrganizationUnit::GetPathString(CString& path) const {
    path = UnitFullPath(*this);
}

void FileOrganizationUnit::GetFullFileName(CString& name) const {
    GetPathString(name);
    name += "." + GetFileExtension();
}

CString FileOrganizationUnit::GetRelativeDirectory() const {
    const CString projects = FileUtility::getProjectDirectory();
    const CString projectFolder = FileUtility::mergePaths(
        projects, CurrentProject != nullptr ? CurrentProject->GetDirectory() : CString());
    CString unitFolder = FileUtility::mergePaths(projects, GetDirectory());
    if (SymbolicLibraryPath(unitFolder))
        return unitFolder;
    CString relative;
    AbsoluteToRelativePath(projectFolder, unitFolder, relative);
    return relative;
}

CString& FileOrganizationUnit::GetDirectoryBelowProjectsFolder(CString& text) const {
    const CString projects = FileUtility::getProjectDirectory();
    const CString full = FileUtility::mergePaths(
        FileUtility::mergePaths(projects,
                                CurrentProject != nullptr ? CurrentProject->GetDirectory() : CString()),
        GetDirectory());
    // Mapped network drives have no counterpart here: both paths stay as they are.
    CString lowerFull = full;
    CString lowerProjects = projects;
    lowerFull.MakeLower();
    lowerProjects.MakeLower();
    text = !projects.IsEmpty() && lowerFull.Find(lowerProjects) >= 0 ? full.Mid(projects.GetLength()) : full;
    return text;
}

namespace {

// The cleaned relative text from the referencing unit's folder to the library's folder.
CString RelativeLibraryText(const FileOrganizationUnit& library, const FileOrganizationUnit& unit) {
    const CString projects = FileUtility::getProjectDirectory();
    const CString libraryPath =
        FileUtility::mergePaths(FileUtility::mergePaths(projects, library.GetDirectory()), "\\");
    const CString unitPath =
        FileUtility::mergePaths(FileUtility::mergePaths(projects, unit.GetDirectory()), "\\");
    CString relative;
    if (!RelativePathFromFolderToFile(unitPath, libraryPath, relative))
        return libraryPath;
    if (relative == "\\" || relative == ".\\")
        return CString();
    if (relative.GetLength() >= 2 && relative[0] == '\\' && relative[1] != '\\')
        return relative.Mid(1);
    return relative;
}

} // namespace

CString HWLibraryRef::GetPathText(const FileOrganizationUnit* unit) const {
    const HWLibraryUnit* library = GetTarget();
    if (library == nullptr || unit == nullptr)
        return GetSecondText();
    if (library->IsInstallationLibrary())
        return "HWLibraries:";
    const CString& folder = library->GetDirectory();
    if (folder == "HWLibraries:" || folder == "HWLibraries:\\")
        return "HWLibraries:";
    if (const char* installed = GetEnvRef("HWLibraries"); installed != nullptr && *installed != '\0')
        if (folder.Find(CString(installed) + "\\") >= 0)
            return "HWLibraries:";
    return RelativeLibraryText(*library, *unit);
}

CString HWLibraryRef::GetStoredFilePath(const ControlSystem* controller) const {
    return GetPathText(controller);
}

CString LibraryRef::GetPathText(const FileOrganizationUnit* unit) const {
    const LibraryUnit* library = GetTarget();
    if (library == nullptr || unit == nullptr)
        return GetSecondText();
    if (library->IsSystemLibrary())
        return "Libraries:";
    const CString& folder = library->GetDirectory();
    if (folder == "Libraries:" || folder == "Libraries:\\")
        return "Libraries:";
    return RelativeLibraryText(*library, *unit);
}

bool HWLibraryRef::EnsureResolved() {
    return GetTarget() != nullptr || Resolve() != nullptr;
}

bool LibraryRef::EnsureResolved() {
    return GetTarget() != nullptr || Resolve() != nullptr;
}
