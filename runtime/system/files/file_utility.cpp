#include "runtime/system/files/file_utility.h"

#include "platform/os/file_system.h"
#include "platform/os/replacement_file.h"
#include "platform/os/win_error.h"
#include "runtime/base/codepage.h"
#include "platform/os/hook_ledger.h"
#include "runtime/base/time_text.h"
#include "runtime/system/logs/settings.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fnmatch.h>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace os = platform::os;

namespace {

constexpr int kOpenRetries = 40;
constexpr std::chrono::milliseconds kOpenRetryPause{50};
constexpr size_t kReadChunk = 500000;
constexpr size_t kInputBlock = 64 * 1024;
constexpr size_t kInflateStep = 256 * 1024;
const char* const kGzipOpenFailed = "COULD NOT OPEN FILE USING GZLIB";
const char* const kBomFailed = "Failed to skip leading BOM characters for file: ";
// The language resources are not loaded in this layer; message 20416 reads so in English.
const char* const kFileMissingMessage = "The file '%s' does not exist.";

FileUtility::ProjectDirectoryQuery gProjectDirectoryQuery = nullptr;

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

size_t LastSeparator(const std::string& s) {
    return s.find_last_of("\\/");
}

bool StartsWithNoCase(const std::string& text, const char* prefix) {
    size_t n = std::strlen(prefix);
    if (text.size() < n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (ToLowerChar(static_cast<uint8_t>(text[i])) != ToLowerChar(static_cast<uint8_t>(prefix[i])))
            return false;
    return true;
}

bool EqualNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && StartsWithNoCase(a, b.c_str());
}

std::string UtilitySetting(const char* name) {
    const char* value = GetEnvRef(name);
    return value != nullptr ? std::string(value) : std::string();
}

std::string NativeOf(const CString& path) {
    return os::NativePath(path.str());
}

// A Windows error code as the HRESULT the operations return.
HRESULT FromError(os::WinError code) {
    return HResultFromWin32(code);
}

HRESULT FromErrno(int err) {
    return FromError(os::WinErrorFromErrno(err));
}

// Every open is tried once and then up to 40 more times, 50 ms apart, for a file that another
// process holds for a moment.
template <class Open> auto OpenWithRetries(Open open) -> decltype(open()) {
    auto result = open();
    for (int attempt = 0; !result && attempt < kOpenRetries; ++attempt) {
        std::this_thread::sleep_for(kOpenRetryPause);
        result = open();
    }
    return result;
}

// A relative name whose ".." steps climb above the folder it is given with.
bool LeavesFolder(const CString& name) {
    if (!FileUtility::isRelativePath(name))
        return false;
    int depth = 0;
    const std::string& s = name.str();
    size_t start = 0;
    while (start <= s.size()) {
        size_t end = s.find_first_of("\\/", start);
        if (end == std::string::npos)
            end = s.size();
        std::string_view part(s.data() + start, end - start);
        if (part == "..") {
            if (--depth < 0)
                return true;
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
        start = end + 1;
    }
    return false;
}

CString LeavesFolderText(const CString& name) {
    return CString("File name leaves its folder: ") + name;
}

CString Resolve(const CString& path) {
    CString substituted = path;
    FileUtility::substituteLibrariesPath(substituted);
    return FileUtility::mergePaths(FileUtility::getProjectDirectory(), substituted);
}

CString WithTrailingBackslash(const char* setting) {
    return FileUtility::mergePaths(UtilitySetting(setting), "\\");
}

CString StripTrailingSeparators(const CString& path) {
    std::string s = path.str();
    while (!s.empty() && IsSeparator(s.back()))
        s.pop_back();
    return s;
}

bool ParseWholeNumber(const std::string& text, int32_t& value) {
    if (text.empty() || text.size() > 10)
        return false;
    int64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    if (v > INT32_MAX)
        return false;
    value = static_cast<int32_t>(v);
    return true;
}

// Windows patterns: "*.*" matches every name, and case does not matter.
bool MatchesPattern(const std::string& pattern, const char* name) {
    if (pattern == "*.*" || pattern == "*")
        return true;
    return fnmatch(pattern.c_str(), name, FNM_CASEFOLD) == 0;
}

// Calls visit(name, isFolder) for each entry of a folder, in the order the system returns them;
// false with the system's error when the enumeration cannot start. ("." and ".." never come.)
// std::filesystem reads directories with 64-bit inode numbers, which the 32-bit readdir refuses.
template <class Visit> bool ForEachEntry(const std::string& folder, int& err, Visit visit) {
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    if (error) {
        err = error.value();
        return false;
    }
    for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
        if (error)
            break;
        std::error_code typeError;
        bool isFolder = it->is_directory(typeError);
        if (!visit(it->path().filename().string(), isFolder))
            break;
    }
    return true;
}

uint64_t FileTimeOf(const struct stat64& st) {
    constexpr uint64_t kEpochDifference = 11644473600ULL; // seconds from 1601-01-01 to 1970-01-01
    return (static_cast<uint64_t>(st.st_mtim.tv_sec) + kEpochDifference) * 10000000ULL +
           static_cast<uint64_t>(st.st_mtim.tv_nsec) / 100;
}

ssize_t ReadBlock(int fd, unsigned char* buffer, size_t size) {
    for (;;) {
        ssize_t n = ::read(fd, buffer, size);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

bool NamedAsCompressed(const std::string& path) {
    return path.size() >= 3 && EqualNoCase(path.substr(path.size() - 3), ".gz");
}

// Up to limit bytes of the file's content into text: a gzip file decompressed (every member, each
// up to its checked trailer), a plain file as it is. False when the content is damaged or cannot be
// read; text keeps what was read before.
bool ReadContent(int fd, const std::string& path, size_t limit, std::string& text) {
    std::vector<unsigned char> input(kInputBlock);
    size_t have = 0;
    while (have < 2) {
        ssize_t n = ReadBlock(fd, input.data() + have, input.size() - have);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        have += static_cast<size_t>(n);
    }
    if (have < 2 || input[0] != 0x1f || input[1] != 0x8b) {
        // A file that begins like a gzip file, or is named as one, without the gzip magic is a damaged
        // one: its bytes are no content.
        if ((have > 0 && input[0] == 0x1f) || NamedAsCompressed(path))
            return false;
        for (;;) {
            text.append(reinterpret_cast<const char*>(input.data()), std::min(have, limit - text.size()));
            if (text.size() >= limit || have == 0)
                return true;
            ssize_t n = ReadBlock(fd, input.data(), input.size());
            if (n < 0)
                return false;
            have = static_cast<size_t>(n);
        }
    }
    z_stream z{};
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) // gzip only: a member must begin with the magic
        return false;
    std::unique_ptr<z_stream, int (*)(z_stream*)> end(&z, inflateEnd);
    z.next_in = input.data();
    z.avail_in = static_cast<uInt>(have);
    // Whether the last member ended with its trailer; only then may the file end.
    bool ended = false;
    while (text.size() < limit) {
        if (z.avail_in == 0) {
            ssize_t n = ReadBlock(fd, input.data(), input.size());
            if (n <= 0)
                return n == 0 && ended;
            z.next_in = input.data();
            z.avail_in = static_cast<uInt>(n);
        }
        if (ended) {
            // More bytes after a member: another member, whose header inflate checks.
            if (inflateReset(&z) != Z_OK)
                return false;
            ended = false;
        }
        size_t old = text.size();
        size_t room = std::min(limit - old, kInflateStep);
        text.resize(old + room);
        z.next_out = reinterpret_cast<Bytef*>(text.data() + old);
        z.avail_out = static_cast<uInt>(room);
        int status = inflate(&z, Z_NO_FLUSH);
        text.resize(old + room - z.avail_out);
        if (status == Z_STREAM_END)
            ended = true;
        else if (status != Z_OK && !(status == Z_BUF_ERROR && z.avail_in == 0))
            return false;
    }
    return true;
}

// Reads a file through the gzip layer's rules: compressed and plain files alike.
HRESULT ReadCompressedOrPlain(const CString& resolved, std::string& text, uint32_t maximum, CString* error) {
    std::string native = NativeOf(resolved);
    int fd = -1;
    if (!OpenWithRetries([&] { return (fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC)) >= 0; })) {
        if (error != nullptr)
            *error = kGzipOpenFailed;
        return E_FAIL;
    }
    // Chunk after chunk until one comes back short or the maximum is reached: the content up to the
    // maximum rounded up to whole chunks (a maximum of 0 reads one chunk).
    size_t chunk = maximum == 0 ? kReadChunk : std::min<size_t>(maximum, kReadChunk);
    size_t limit = maximum == 0 ? chunk : (maximum + chunk - 1) / chunk * chunk;
    bool ok = ReadContent(fd, native, limit, text);
    ::close(fd);
    // A truncated or corrupt compressed file is an error, not a short success; what was read stays.
    if (!ok) {
        if (error != nullptr)
            *error = CString("Corrupt compressed data in file: ") + NativeOf(resolved).c_str();
        return FromError(os::kErrorInvalidData);
    }
    return S_OK;
}

} // namespace

HRESULT HResultFromWin32(uint32_t code) {
    if (code == 0)
        return S_OK;
    return static_cast<HRESULT>(0x80070000u | (code & 0xFFFFu));
}

void FileUtility::SetProjectDirectoryQuery(ProjectDirectoryQuery query) {
    NoteHookSlot("FileUtility::SetProjectDirectoryQuery", query != nullptr);
    gProjectDirectoryQuery = query;
}

CString FileUtility::getOpenProjectDirectory() {
    return gProjectDirectoryQuery != nullptr ? gProjectDirectoryQuery() : CString();
}

// ---- Path rules ----

void FileUtility::substituteLibrariesPath(CString& path) {
    const std::string& s = path.str();
    size_t colon = s.find(':');
    if (colon == std::string::npos) {
        expandEnvironmentReferences(path);
        return;
    }
    std::string token = s.substr(0, colon);
    const char* setting = nullptr;
    for (const char* name : {"Libraries", "Examples", "HWLibraries"})
        if (EqualNoCase(token, name))
            setting = name;
    if (setting == nullptr)
        return;
    std::string value = UtilitySetting(setting);
    if (value.empty())
        return;
    path = mergePaths(value, s.substr(colon + 1));
}

namespace {

std::string CollapseBackslashPairs(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        out += s[i];
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == '\\')
            ++i;
    }
    return out;
}

void ReplaceAll(std::string& s, const std::string& what, const std::string& with) {
    size_t at = 0;
    while ((at = s.find(what, at)) != std::string::npos) {
        s.replace(at, what.size(), with);
        at += with.size();
    }
}

} // namespace

void FileUtility::expandEnvironmentReferences(CString& path) {
    std::string s = path.str();
    bool unc = s.size() >= 2 && s[0] == '\\' && s[1] == '\\';
    size_t p = s.find('%');
    while (p != std::string::npos) {
        size_t q = s.find('%', p + 1);
        if (q == std::string::npos)
            break;
        std::string name = s.substr(p + 1, q - p - 1);
        const char* value = name.empty() ? nullptr : GetEnvRef(name.c_str());
        if (value == nullptr) {
            p = q; // the closing "%" may open the next reference
            continue;
        }
        std::string v = value;
        ReplaceAll(s, "%" + name + "%", v);
        bool valueUnc = v.size() >= 2 && v[0] == '\\' && v[1] == '\\';
        if (!unc && !valueUnc)
            s = CollapseBackslashPairs(s);
        else if (!s.empty())
            s = "\\" + CollapseBackslashPairs(s.substr(1));
        p = s.find('%', p + 1);
    }
    path = std::move(s);
}

CString FileUtility::mergePaths(const CString& folder, const CString& name) {
    if (!isRelativePath(name))
        return name;
    const std::string& f = folder.str();
    const std::string& n = name.str();
    if (f.empty() || f == ".\\" || f == "./")
        return name;
    if (n.empty() || n == ".\\" || n == "./")
        return folder;
    bool folderEnds = IsSeparator(f.back());
    bool nameBegins = IsSeparator(n.front());
    std::string result;
    if (!folderEnds && !nameBegins)
        result = f + "\\" + n;
    else if (folderEnds && nameBegins)
        result = f.substr(0, f.size() - 1) + n;
    else
        result = f + n;
    if (f.find("..") != std::string::npos)
        return result;
    // Resolve each "\.." with the segment before it.
    for (;;) {
        size_t p = std::min(result.find("\\.."), result.find("/.."));
        if (p == std::string::npos)
            break;
        size_t b = p >= 2 ? result.find_last_of("\\/", p - 2) : std::string::npos;
        if (b == std::string::npos)
            result.erase(0, std::min(result.size(), p + 4));
        else
            result.erase(b, p + 3 - b);
    }
    return result;
}

bool FileUtility::isRelativePath(const CString& path) {
    const std::string& s = path.str();
    if (s.size() >= 2 && s[1] == ':')
        return false;
    if (s.size() >= 2 && s[0] == '\\' && s[1] == '\\')
        return false;
    if (!s.empty() && s[0] == '/')
        return false; // the root of this platform's file system
    return !(StartsWithNoCase(s, "Libraries:") || StartsWithNoCase(s, "HWLibraries:") ||
             StartsWithNoCase(s, "Examples:"));
}

bool FileUtility::hasDriveLetter(const CString& path) {
    return path.GetLength() >= 2 && path[1] == ':';
}

bool FileUtility::isUncPath(const CString& path) {
    return path.GetLength() >= 2 && path[0] == '\\' && path[1] == '\\';
}

CString FileUtility::getPathRoot(const CString& path) {
    const std::string& s = path.str();
    if (isUncPath(path)) {
        size_t server = s.find('\\', 2);
        if (server == std::string::npos || server == 2)
            return CString();
        size_t share = s.find('\\', server + 1);
        if (share == std::string::npos)
            return path;
        return s.substr(0, share);
    }
    if (hasDriveLetter(path))
        return s.substr(0, 2);
    return CString();
}

bool FileUtility::isSameFolder(const CString& first, const CString& second) {
    CString a = StripTrailingSeparators(first);
    CString b = StripTrailingSeparators(second);
    if (a.CompareNoCase(b) == 0)
        return true;
    CString own = gProjectDirectoryQuery != nullptr ? gProjectDirectoryQuery() : CString();
    CString full = mergePaths(getProjectDirectory(), own);
    return StripTrailingSeparators(mergePaths(full, a))
               .CompareNoCase(StripTrailingSeparators(mergePaths(full, b))) == 0;
}

bool FileUtility::isLibrariesPath(const CString& path) {
    return StartsWithNoCase(path.str(), "libraries:") || isSameFolder(path, getLibrariesDirectory());
}

bool FileUtility::isHWLibrariesPath(const CString& path) {
    return StartsWithNoCase(path.str(), "hwlibraries:") || isSameFolder(path, getHWLibrariesDirectory());
}

void FileUtility::splitPath(const CString& path, CString& folder, CString& name, CString& extension) {
    std::string rest = path.str();
    size_t dot = rest.rfind('.');
    // Only a dot among the last five characters starts an extension (at most four characters).
    if (dot != std::string::npos && dot + 5 >= rest.size()) {
        extension = rest.substr(dot + 1);
        rest.erase(dot);
    } else {
        extension = CString();
    }
    size_t delimiter = rest.find_last_of("\\/:>]%");
    if (delimiter == std::string::npos) {
        folder = CString();
        name = rest;
    } else {
        folder = rest.substr(0, delimiter + 1);
        name = rest.substr(delimiter + 1);
    }
}

CString FileUtility::getVersionedName(const CString& name, int32_t major, int32_t minor, int32_t build) {
    return name.str() + "-" + std::to_string(major) + "-" + std::to_string(minor) + "-" +
           std::to_string(build);
}

CString FileUtility::getUnitFileName(const UnitFacts* unit, bool withKindPrefix) {
    if (unit == nullptr)
        return CString();
    std::string result;
    if (withKindPrefix) {
        if (unit->isApplication)
            result = "A_";
        else if (unit->isLibrary)
            result = "L_";
        else if (unit->isController)
            result = "C_";
        else if (unit->isHWLibrary)
            result = "H_";
    }
    result += unit->name.str();
    if (!unit->isProject)
        return getVersionedName(result, unit->major, unit->minor, unit->build);
    return result;
}

bool FileUtility::splitVersionSuffix(const CString& name, CString& base, int32_t& major, int32_t& minor,
                                     int32_t& build) {
    std::string work = name.str();
    int32_t numbers[3] = {};
    for (int32_t& number : numbers) {
        size_t dash = work.rfind('-');
        if (dash == std::string::npos || !ParseWholeNumber(work.substr(dash + 1), number)) {
            base = name;
            major = 1;
            minor = 0;
            build = 0;
            return false;
        }
        work.erase(dash);
    }
    base = work;
    build = numbers[0];
    minor = numbers[1];
    major = numbers[2];
    return true;
}

CString FileUtility::getNameWithoutVersion(const CString& name) {
    CString base;
    int32_t major, minor, build;
    splitVersionSuffix(name, base, major, minor, build);
    return base;
}

// ---- Folders ----

CString FileUtility::getProjectDirectory() {
    return WithTrailingBackslash("ProjectFolder");
}
CString FileUtility::getHWLibrariesDirectory() {
    return WithTrailingBackslash("HWLibraries");
}
CString FileUtility::getLibrariesDirectory() {
    return WithTrailingBackslash("Libraries");
}
CString FileUtility::getTemplatesDirectory() {
    return UtilitySetting("Templates");
}
CString FileUtility::getDefaultDirectory() {
    return WithTrailingBackslash("BL_DEF_DIR");
}
CString FileUtility::getCatalogDirectory() {
    return mergePaths(UtilitySetting("Manuals"), "Catalog_Files\\");
}
CString FileUtility::getHWLibraryRootDirectory() {
    return getHWLibrariesDirectory();
}
CString FileUtility::getLibraryRootDirectory() {
    return mergePaths(getDefaultDirectory(), "Libraries");
}

// ---- Files and folders ----

bool FileUtility::exists(const CString& path) {
    return os::PathExists(NativeOf(Resolve(path)));
}

bool FileUtility::existsIn(const CString& folder, const CString& name) {
    return exists(mergePaths(folder, name));
}

bool FileUtility::matchExists(const CString& name) {
    std::string search = mergePaths(getProjectDirectory(), name).str();
    size_t sep = LastSeparator(search);
    std::string folder = sep == std::string::npos ? "." : os::NativePath(search.substr(0, sep + 1));
    std::string pattern = sep == std::string::npos ? search : search.substr(sep + 1);
    bool found = false;
    int err = 0;
    ForEachEntry(folder, err, [&](const std::string& entry, bool) {
        found = MatchesPattern(pattern, entry.c_str());
        return !found;
    });
    return found;
}

bool FileUtility::isDirectoryEmpty(const CString& folder) {
    bool empty = true;
    int err = 0;
    ForEachEntry(NativeOf(Resolve(folder)), err, [&](const std::string&, bool) {
        empty = false;
        return false;
    });
    return empty;
}

bool FileUtility::isDirectoryWritable(const CString& folder) {
    if (!os::IsDirectory(NativeOf(Resolve(folder))))
        return false;
    std::string pattern = NativeOf(folder);
    if (!pattern.empty() && pattern.back() != '/')
        pattern += '/';
    pattern += "tmpXXXXXX";
    int fd = mkstemp(pattern.data());
    if (fd < 0)
        return false;
    ::close(fd);
    bool exists = os::PathExists(pattern);
    ::unlink(pattern.c_str());
    return exists;
}

HRESULT FileUtility::createDirectory(const CString& path) {
    CString p = path;
    substituteLibrariesPath(p);
    if (!isUncPath(p))
        p = mergePaths(getProjectDirectory(), p);
    std::string s = p.str();
    if (!s.empty() && IsSeparator(s.back()))
        s.pop_back();
    return createDirectoryPath(s);
}

HRESULT FileUtility::createDirectoryPath(const CString& path) {
    std::string s = path.str();
    if (s.empty())
        return FromError(os::kErrorPathNotFound);
    if (os::PathExists(os::NativePath(s)))
        return S_OK;
    size_t sep = LastSeparator(s);
    // Nothing left to climb to: reported as the missing path it is, never as success.
    if (sep == std::string::npos)
        return FromError(os::kErrorPathNotFound);
    std::string parent = sep == 0 ? s.substr(0, 1) : s.substr(0, sep);
    HRESULT hr = createDirectoryPath(parent);
    if (FAILED(hr))
        return hr;
    std::string native = os::NativePath(s);
    if (::mkdir(native.c_str(), 0777) != 0 && !(errno == EEXIST && os::IsDirectory(native)))
        return FromErrno(errno);
    return S_OK;
}

HRESULT FileUtility::deleteDirectory(const CString& folder) {
    std::string native = NativeOf(Resolve(folder));
    std::error_code error;
    if (!os::PathExists(native))
        return FromError(os::kErrorFileNotFound);
    std::filesystem::remove_all(native, error);
    if (error)
        return FromErrno(error.value());
    return S_OK;
}

HRESULT FileUtility::copyDirectory(const CString& source, const CString& target, bool recurse) {
    CString ignored;
    return copyDirectory(source, target, recurse, ignored);
}

HRESULT FileUtility::copyDirectory(const CString& source, const CString& target, bool recurse,
                                   CString& error) {
    CString from = Resolve(source);
    CString to = Resolve(target);
    std::string native = NativeOf(from);
    HRESULT result = S_OK;
    int err = 0;
    bool started = ForEachEntry(native, err, [&](const std::string& name, bool isFolder) {
        if (isFolder) {
            if (!recurse)
                return true;
            result = copyDirectory(mergePaths(from, name), mergePaths(to, name), recurse, error);
        } else {
            result = copyFile(from, to, name, error);
        }
        return SUCCEEDED(result);
    });
    if (!started) {
        os::WinError code = err == ENOENT ? os::kErrorPathNotFound : os::WinErrorFromErrno(err);
        error = os::WinErrorText(code);
        return FromError(code);
    }
    return result;
}

HRESULT FileUtility::copyFile(const CString& sourceFolder, const CString& targetFolder, const CString& name) {
    CString ignored;
    return copyFile(sourceFolder, targetFolder, name, ignored);
}

HRESULT FileUtility::copyFile(const CString& sourceFolder, const CString& targetFolder, const CString& name,
                              CString& error) {
    if (LeavesFolder(name)) {
        error = LeavesFolderText(name);
        return E_INVALIDARG;
    }
    HRESULT hr = createDirectory(targetFolder);
    if (FAILED(hr)) {
        error = os::WinErrorText(static_cast<uint32_t>(hr) & 0xFFFFu);
        return hr;
    }
    CString from = mergePaths(Resolve(sourceFolder), name);
    CString to = mergePaths(Resolve(targetFolder), name);
    os::WinError code = os::CopyFileReplace(NativeOf(from), NativeOf(to));
    if (code != os::kErrorSuccess)
        error = os::WinErrorText(code);
    return FromError(code);
}

HRESULT FileUtility::copyFileCreatingFolder(const CString& sourcePath, const CString& targetPath) {
    CString from = Resolve(sourcePath);
    CString to = Resolve(targetPath);
    const std::string& t = to.str();
    size_t sep = LastSeparator(t);
    bool afterDrive = sep == 2 && hasDriveLetter(to);
    bool afterShare = isUncPath(to) && sep == static_cast<size_t>(getPathRoot(to).GetLength());
    if (sep != std::string::npos && sep != 0 && !afterDrive && !afterShare) {
        HRESULT hr = createDirectory(t.substr(0, sep));
        if (FAILED(hr))
            return hr;
    }
    return FromError(os::CopyFileReplace(NativeOf(from), NativeOf(to)));
}

HRESULT FileUtility::deleteFile(const CString& path) {
    return FromError(os::DeleteFile(NativeOf(Resolve(path))));
}

HRESULT FileUtility::deleteFileInFolder(const CString& folder, const CString& name) {
    CString ignored;
    return deleteFileInFolder(folder, name, ignored);
}

HRESULT FileUtility::deleteFileInFolder(const CString& folder, const CString& name, CString& error) {
    if (LeavesFolder(name)) {
        error = LeavesFolderText(name);
        return E_INVALIDARG;
    }
    os::WinError code = os::DeleteFile(NativeOf(Resolve(mergePaths(folder, name))));
    if (code != os::kErrorSuccess)
        error = os::WinErrorText(code);
    return FromError(code);
}

HRESULT FileUtility::moveFile(const CString& source, const CString& target) {
    CString ignored;
    return moveFile(source, target, ignored);
}

namespace {

// Moves a file or folder, never over an existing target.
os::WinError MoveNoReplace(const std::string& from, const std::string& to) {
    if (os::PathExists(to))
        return os::kErrorAlreadyExists;
    if (std::rename(from.c_str(), to.c_str()) == 0)
        return os::kErrorSuccess;
    int err = errno;
    if (err == EXDEV && os::IsRegularFile(from)) {
        os::WinError code = os::CopyFileReplace(from, to);
        if (code == os::kErrorSuccess)
            return os::DeleteFile(from);
        return code;
    }
    return os::WinErrorFromErrno(err);
}

} // namespace

HRESULT FileUtility::moveFile(const CString& source, const CString& target, CString& error) {
    CString from = Resolve(source);
    if (!os::PathExists(NativeOf(from))) {
        error = "Source directory does not exist";
        return E_INVALIDARG;
    }
    os::WinError code = MoveNoReplace(NativeOf(from), NativeOf(Resolve(target)));
    if (code != os::kErrorSuccess)
        error = os::WinErrorText(code);
    return FromError(code);
}

HRESULT FileUtility::renameFile(const CString& folder, const CString& oldName, const CString& newName) {
    CString ignored;
    return renameFile(folder, oldName, newName, ignored);
}

HRESULT FileUtility::renameFile(const CString& folder, const CString& oldName, const CString& newName,
                                CString& error) {
    if (LeavesFolder(oldName) || LeavesFolder(newName)) {
        error = LeavesFolderText(LeavesFolder(oldName) ? oldName : newName);
        return E_INVALIDARG;
    }
    CString base = Resolve(folder);
    CString from = mergePaths(base, oldName);
    CString to = mergePaths(base, newName);
    if (!os::PathExists(NativeOf(from))) {
        error = "File does not exist";
        return E_INVALIDARG;
    }
    os::WinError code = MoveNoReplace(NativeOf(from), NativeOf(to));
    if (code == os::kErrorSuccess)
        return S_OK;
    char text[1024];
    if (code == os::kErrorSharingViolation) {
        // Held by another process: a copy under the new name counts as the rename.
        if (os::CopyFileReplace(NativeOf(from), NativeOf(to)) == os::kErrorSuccess)
            return S_OK;
        std::snprintf(text, sizeof text,
                      "Could not rename file '%s' since locked by other process/thread(%u)",
                      NativeOf(from).c_str(), static_cast<unsigned>(code));
    } else {
        std::snprintf(text, sizeof text, "Error renaming file '%s' err: %d", NativeOf(from).c_str(),
                      static_cast<int>(code));
    }
    error = text;
    return E_FAIL;
}

bool FileUtility::setFileAttribute(const CString& folder, const CString& name, int code, bool set) {
    if (LeavesFolder(name) || !existsIn(folder, name))
        return false;
    return setFileAttribute(mergePaths(folder, name), code, set);
}

// Read-only maps to the write permissions; archive and hidden have no counterpart here and are
// accepted without effect. The file changed is the one whose existence was tested (resolved).
bool FileUtility::setFileAttribute(const CString& path, int code, bool set) {
    if (!exists(path) || code < 0 || code > 3)
        return false;
    std::string native = NativeOf(Resolve(path));
    std::error_code error;
    namespace sfs = std::filesystem;
    constexpr sfs::perms writable =
        sfs::perms::owner_write | sfs::perms::group_write | sfs::perms::others_write;
    if (code == 0 || (code == 3 && !set))
        sfs::permissions(native, sfs::perms::owner_write, sfs::perm_options::add, error);
    else if (code == 3)
        sfs::permissions(native, writable, sfs::perm_options::remove, error);
    return !error;
}

bool FileUtility::getFileTime(const CString& folder, const CString& name, TimeValue& time) {
    if (LeavesFolder(name) || !existsIn(folder, name))
        return false;
    std::string native = NativeOf(Resolve(mergePaths(folder, name)));
    int fd = -1;
    if (!OpenWithRetries([&] { return (fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC)) >= 0; }))
        return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    ::close(fd);
    struct tm utc {};
    if (!ok || ::gmtime_r(&st.st_mtim.tv_sec, &utc) == nullptr)
        return false;
    TimeStruct fields{utc.tm_year + 1900,
                      utc.tm_mon + 1,
                      utc.tm_mday,
                      utc.tm_hour,
                      utc.tm_min,
                      utc.tm_sec,
                      static_cast<int32_t>(st.st_mtim.tv_nsec / 1000000)};
    int32_t status = 0;
    FieldsToTime(fields, &time, &status);
    return status == kTimeTextDone;
}

bool FileUtility::hasFileTime(const CString& folder, const CString& name, const TimeValue& time) {
    TimeValue fileTime;
    if (!getFileTime(folder, name, fileTime))
        return false;
    TimeStruct a, b;
    int32_t statusA = 0, statusB = 0;
    TimeToFields(fileTime, &a, &statusA);
    TimeToFields(time, &b, &statusB);
    return statusA == kTimeTextDone && statusB == kTimeTextDone && a.year == b.year && a.month == b.month &&
           a.day == b.day && a.hour == b.hour && a.minute == b.minute;
}

bool FileUtility::setFileTime(const CString& folder, const CString& name, const TimeValue& time,
                              CString& error) {
    if (LeavesFolder(name)) {
        error = LeavesFolderText(name);
        return false;
    }
    TimeStruct fields;
    int32_t status = 0;
    TimeToFields(time, &fields, &status);
    if (status != kTimeTextDone) {
        error = "Not a valid time";
        return false;
    }
    struct tm utc {};
    utc.tm_year = fields.year - 1900;
    utc.tm_mon = fields.month - 1;
    utc.tm_mday = fields.day;
    utc.tm_hour = fields.hour;
    utc.tm_min = fields.minute;
    utc.tm_sec = fields.second;
    struct timespec times[2]{};
    times[0].tv_nsec = UTIME_OMIT; // the access time stays
    times[1].tv_sec = ::timegm(&utc);
    times[1].tv_nsec = static_cast<long>(fields.millisecond) * 1000000L;

    CString target = Resolve(mergePaths(folder, name));
    std::string native = NativeOf(target);
    // Opened for writing, as a change of the file's times asks for write access.
    int fd = -1;
    if (!OpenWithRetries([&] { return (fd = ::open(native.c_str(), O_WRONLY | O_CLOEXEC)) >= 0; })) {
        std::string message =
            "Cannot open the file '" + target.str() + "': " + os::WinErrorText(os::LastErrno());
        error = message.substr(0, 1024);
        return false;
    }
    bool ok = ::futimens(fd, times) == 0;
    if (!ok)
        error = os::WinErrorText(os::LastErrno());
    ::close(fd);
    return ok;
}

bool FileUtility::findFiles(const CString& folder, const CString& pattern, bool includeFolders,
                            bool includeFiles, std::vector<CString>& found) {
    CString f = folder;
    substituteLibrariesPath(f);
    std::string search = mergePaths(getProjectDirectory(), mergePaths(f, pattern)).str();
    size_t sep = LastSeparator(search);
    std::string dirPath = sep == std::string::npos ? "." : os::NativePath(search.substr(0, sep + 1));
    std::string match = sep == std::string::npos ? search : search.substr(sep + 1);
    int err = 0;
    ForEachEntry(dirPath, err, [&](const std::string& name, bool isFolder) {
        if (MatchesPattern(match, name.c_str()) &&
            ((isFolder && includeFolders) || (!isFolder && includeFiles)))
            found.emplace_back(name);
        return true;
    });
    return true;
}

// ---- Reading and writing ----

HRESULT FileUtility::readFile(const CString& folder, const CString& name, std::string& text,
                              uint32_t maximum) {
    text.clear();
    if (LeavesFolder(name))
        return E_INVALIDARG;
    return readFile(mergePaths(folder, name), text, maximum);
}

HRESULT FileUtility::readFile(const CString& path, std::string& text, uint32_t maximum) {
    text.clear();
    CString p = path;
    substituteLibrariesPath(p);
    if (!exists(p))
        return E_INVALIDARG;
    return ReadCompressedOrPlain(mergePaths(getProjectDirectory(), p), text, maximum, nullptr);
}

HRESULT FileUtility::readTextFile(const CString& folder, const CString& name, std::string& text,
                                  uint32_t maximum, bool skipByteOrderMark) {
    CString ignored;
    return readTextFile(folder, name, text, maximum, skipByteOrderMark, ignored);
}

HRESULT FileUtility::readTextFile(const CString& folder, const CString& name, std::string& text,
                                  uint32_t maximum, bool skipByteOrderMark, CString& error) {
    text.clear();
    if (LeavesFolder(name)) {
        error = LeavesFolderText(name);
        return E_INVALIDARG;
    }
    CString p = mergePaths(folder, name);
    substituteLibrariesPath(p);
    CString resolved = mergePaths(getProjectDirectory(), p);
    if (!exists(p)) {
        char message[1024];
        std::snprintf(message, sizeof message, kFileMissingMessage, NativeOf(resolved).c_str());
        error = message;
        return E_INVALIDARG;
    }
    HRESULT hr = ReadCompressedOrPlain(resolved, text, maximum, &error);
    if (FAILED(hr) || !skipByteOrderMark || text.size() < 3)
        return hr;
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    if ((byte(0) == 0xFE && byte(1) == 0xFF) || (byte(0) == 0xFF && byte(1) == 0xFE)) {
        text.erase(0, 2);
    } else if (byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) {
        text.erase(0, 3);
    } else {
        error = CString(kBomFailed) + NativeOf(resolved).c_str();
        return E_FAIL;
    }
    return S_OK;
}

bool FileUtility::fileContains(const CString& folder, const CString& name, const CString& text,
                               uint32_t maximum) {
    std::string content;
    if (FAILED(readFile(folder, name, content, maximum)))
        return false;
    return content.find(text.str()) != std::string::npos;
}

bool FileUtility::fileContains(const CString& folder, const CString& name, const CString& text) {
    return fileContains(folder, name, text, 0x7FFFFFFF);
}

namespace {

// Resolves and creates the folder of a write; the target's path, or a failure.
HRESULT PrepareWrite(const CString& folder, const CString& name, CString& target) {
    CString f = folder;
    FileUtility::substituteLibrariesPath(f);
    f = FileUtility::mergePaths(FileUtility::getProjectDirectory(), f);
    HRESULT hr = FileUtility::createDirectory(f);
    if (FAILED(hr))
        return hr;
    target = FileUtility::mergePaths(f, name);
    return S_OK;
}

} // namespace

HRESULT FileUtility::writeFile(const CString& folder, const CString& name, std::string_view data) {
    if (LeavesFolder(name))
        return E_INVALIDARG;
    CString target;
    HRESULT hr = PrepareWrite(folder, name, target);
    if (FAILED(hr))
        return hr;
    // Written beside the target and renamed over it only when complete: a failed or killed write
    // leaves the old file. A read-only target is refused, as an open for writing would be.
    os::ReplacementFile replacement;
    if (!OpenWithRetries([&] { return replacement.Begin(NativeOf(target)) == os::kErrorSuccess; }))
        return E_FAIL;
    int fd = replacement.TakeDescriptor();
    gzFile file = fd >= 0 ? gzdopen(fd, "wb") : nullptr;
    if (file == nullptr) {
        if (fd >= 0)
            ::close(fd);
        return E_FAIL;
    }
    bool ok = true;
    size_t done = 0;
    while (ok && done < data.size()) {
        unsigned part = static_cast<unsigned>(std::min<size_t>(data.size() - done, 1u << 30));
        int n = gzwrite(file, data.data() + done, part);
        ok = n > 0;
        done += n > 0 ? static_cast<size_t>(n) : 0;
    }
    // A short write or a failed close is reported; the old file stays as it was.
    ok = gzclose_w(file) == Z_OK && ok;
    if (!ok || replacement.Commit() != os::kErrorSuccess)
        return E_FAIL;
    return S_OK;
}

HRESULT FileUtility::writeFile(const CString& path, std::string_view data) {
    CString folder, name, extension;
    splitPath(path, folder, name, extension);
    // A trailing dot is no part of a file name where these paths come from.
    if (!extension.IsEmpty())
        name += CString(".") + extension;
    return writeFile(folder, name, data);
}

HRESULT FileUtility::writeTextFile(const CString& folder, const CString& name, std::string_view text,
                                   uint64_t* lastWriteTime) {
    CString ignored;
    return writeTextFile(folder, name, text, lastWriteTime, ignored);
}

HRESULT FileUtility::writeTextFile(const CString& folder, const CString& name, std::string_view text,
                                   uint64_t* lastWriteTime, CString& error) {
    if (LeavesFolder(name)) {
        error = LeavesFolderText(name);
        return E_INVALIDARG;
    }
    CString target;
    HRESULT hr = PrepareWrite(folder, name, target);
    if (FAILED(hr)) {
        error = os::WinErrorText(static_cast<uint32_t>(hr) & 0xFFFFu);
        return hr;
    }
    os::ReplacementFile replacement;
    os::WinError code = os::kErrorSuccess;
    if (!OpenWithRetries([&] { return (code = replacement.Begin(NativeOf(target))) == os::kErrorSuccess; })) {
        std::string message = "Cannot open the file '" + target.str() + "': " + os::WinErrorText(code);
        error = message.substr(0, 1024);
        return E_FAIL;
    }
    code = replacement.Write(text);
    if (code == os::kErrorSuccess)
        code = replacement.Commit();
    if (code != os::kErrorSuccess) {
        error = CString("Cannot write the file '") + target + "': " + os::WinErrorText(code);
        return E_FAIL;
    }
    if (lastWriteTime != nullptr) {
        struct stat64 st {};
        if (::stat64(replacement.Target().c_str(), &st) == 0)
            *lastWriteTime = FileTimeOf(st);
    }
    return S_OK;
}

CString GetFileNameFromPath(const CString& path) {
    size_t sep = LastSeparator(path.str());
    return sep == std::string::npos ? path : CString(path.str().substr(sep + 1));
}
