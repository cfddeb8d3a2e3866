#include "runtime/system/files/named_file.h"

#include "platform/os/file_system.h"
#include "platform/os/win_error.h"
#include "runtime/base/codepage.h"
#include "runtime/base/crc_ccitt.h"
#include "platform/os/hook_ledger.h"
#include "runtime/base/session_log.h"
#include "runtime/system/files/file_objects.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fnmatch.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace os = platform::os;

namespace {

const char kCrcMark[] = "_CRC_";
constexpr int32_t kMaxValidNameLength = 210;
constexpr int32_t kMaxPathLengthOk = 230;
const char kForbiddenCharacters[] = "?\"/<>*|[];=,{}";
const char* const kReservedNames[] = {"CON",  "AUX",  "CLOCK$", "COM1", "COM2", "COM3", "COM4", "COM5",
                                      "COM6", "COM7", "COM8",   "COM9", "PRN",  "LPT1", "LPT2", "LPT3",
                                      "LPT4", "LPT5", "LPT6",   "LPT7", "LPT8", "LPT9", "NUL"};

MinimumDiscSpaceQuery gMinimumDiscSpace = nullptr;

std::string Text(const CountedString* s) {
    return s == nullptr ? std::string() : std::string(StringTextPtr(s), StringLength(s));
}

// The name and, when given, "." and the extension, in a path buffer; false (logged, status -1)
// for a name longer than the buffers of these operations.
bool FormName(const CountedString* name, const char* extension, char (&buffer)[kFileNameBufferSize]) {
    std::string full = Text(name);
    if (extension != nullptr && *extension != '\0') {
        full += '.';
        full += extension;
    }
    if (full.size() > static_cast<size_t>(kNamedFileMaxPath)) {
        mPrint(2, "File path longer then %d characters. File path='%s'", kNamedFileMaxPath, full.c_str());
        SetFileStatus(kFileStatusFailed);
        return false;
    }
    std::memcpy(buffer, full.c_str(), full.size() + 1);
    return true;
}

const char* ExtensionText(const CountedString* extension, std::string& holder) {
    if (extension == nullptr)
        return nullptr;
    holder = Text(extension);
    return holder.c_str();
}

std::string Native(const char* path) {
    return os::NativePath(path);
}

bool StatPath(const std::string& native, struct stat64& st) {
    return ::stat64(native.c_str(), &st) == 0;
}

bool HasWildcards(const std::string& text) {
    return text.find_first_of("*?") != std::string::npos;
}

// The names of the entries that match the last component of a pattern, in the system's order.
bool MatchingEntries(const std::string& pattern, std::vector<std::string>& names, uint32_t& error) {
    std::string native = os::NativePath(pattern);
    size_t sep = native.rfind('/');
    std::string folder = sep == std::string::npos ? "." : (sep == 0 ? "/" : native.substr(0, sep));
    std::string last = sep == std::string::npos ? native : native.substr(sep + 1);
    if (!HasWildcards(last)) {
        if (os::PathExists(native)) {
            names.push_back(last);
            return true;
        }
        error = os::kErrorFileNotFound;
        return false;
    }
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) {
        error = ec.value() == ENOENT ? os::kErrorPathNotFound : os::WinErrorFromErrno(ec.value());
        return false;
    }
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (ec)
            break;
        std::string name = it->path().filename().string();
        if (fnmatch(last.c_str(), name.c_str(), FNM_CASEFOLD) == 0 || last == "*.*")
            names.push_back(name);
    }
    if (names.empty()) {
        error = os::kErrorFileNotFound;
        return false;
    }
    return true;
}

void LogUnresolved(const char* label, const char* path) {
    int err = errno;
    if (err != 0)
        mPrint(1, "FILES Error: %s : %s %s", label, path, os::WinErrorText(os::WinErrorFromErrno(err)));
    else
        mPrint(1, "FILES : %s : %s", label, path);
}

bool CopyOrMove(const CountedString* source, const CountedString* sourceExtension,
                const CountedString* target, const CountedString* targetExtension, bool backup,
                bool expandSource, bool expandTarget, bool move) {
    std::string sourceExt, targetExt;
    char from[kFileNameBufferSize];
    char to[kFileNameBufferSize];
    if (!FormName(source, ExtensionText(sourceExtension, sourceExt), from) ||
        !FormName(target, ExtensionText(targetExtension, targetExt), to))
        return false;
    errno = 0;
    if (!GetFileName(from, expandSource) || !GetFileName(to, expandTarget)) {
        LogUnresolved(move ? "MoveNamedFile Couldn't find file: " : "CopyNamedFile Couldn't find file: ",
                      from);
        SetFileStatus(kFileStatusUnresolved);
        return false;
    }
    if (backup)
        HandleFileVersion(1, to);
    std::string nativeFrom = Native(from), nativeTo = Native(to);
    bool ok;
    if (move) {
        ok = os::MoveFileReplace(nativeFrom, nativeTo) == os::kErrorSuccess ||
             os::CopyFileReplace(nativeFrom, nativeTo) == os::kErrorSuccess;
        if (ok)
            HandleFileVersion(2, from);
    } else {
        ok = os::CopyFileReplace(nativeFrom, nativeTo) == os::kErrorSuccess;
    }
    SetFileStatus(ok ? kFileStatusOk : kFileStatusFailed);
    return ok;
}

pString DefaultExtensionString(pStringHolder& holder) {
    const char* extension = GetDefaultExtension();
    if (extension == nullptr)
        return nullptr;
    holder = pStringHolder(extension);
    return holder.Get();
}

// Days from 1970-01-01 of a civil date (proleptic Gregorian calendar).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void SetOut(pString out, const std::string& text) {
    if (out == nullptr)
        return;
    ClearString(out);
    BufferToString(text.data(), static_cast<int32_t>(text.size()), out);
}

bool ValidNameText(const std::string& text, bool pathSeparatorsAllowed) {
    if (text.size() > static_cast<size_t>(kMaxValidNameLength))
        return false;
    if (text.find(" \\") != std::string::npos || text.find("\\ ") != std::string::npos)
        return false;
    if (pathSeparatorsAllowed &&
        (text.find(" /") != std::string::npos || text.find("/ ") != std::string::npos))
        return false;
    if (!text.empty() && text.back() == ' ')
        return false;
    for (char c : text) {
        if (c == '/' && pathSeparatorsAllowed)
            continue;
        if (std::strchr(kForbiddenCharacters, c) != nullptr && c != '\0')
            return false;
    }
    return true;
}

bool IsFolder(const std::string& native) {
    return os::IsDirectory(native);
}

bool MakeFolder(const std::string& native) {
    return ::mkdir(native.c_str(), 0777) == 0;
}

} // namespace

// ---- Copy, move, delete ----

bool CopyNamedFile(const CountedString* source, const CountedString* sourceExtension,
                   const CountedString* target, const CountedString* targetExtension, bool backup,
                   bool expandSource, bool expandTarget) {
    return CopyOrMove(source, sourceExtension, target, targetExtension, backup, expandSource, expandTarget,
                      false);
}

bool MoveNamedFile(const CountedString* source, const CountedString* sourceExtension,
                   const CountedString* target, const CountedString* targetExtension, bool backup,
                   bool expandSource, bool expandTarget) {
    return CopyOrMove(source, sourceExtension, target, targetExtension, backup, expandSource, expandTarget,
                      true);
}

bool CopyNamedFileDefExt(const CountedString* source, const CountedString* target, bool backup) {
    pStringHolder holder(1);
    pString extension = DefaultExtensionString(holder);
    return CopyNamedFile(source, extension, target, extension, backup, true, true);
}

bool MoveNamedFileDefExt(const CountedString* source, const CountedString* target) {
    pStringHolder holder(1);
    pString extension = DefaultExtensionString(holder);
    return MoveNamedFile(source, extension, target, extension, false, true, true);
}

bool DeleteNamedFile(const CountedString* name, const CountedString* extension, bool expand) {
    std::string ext;
    char path[kFileNameBufferSize];
    if (!FormName(name, ExtensionText(extension, ext), path))
        return false;
    if (!GetFileName(path, expand)) {
        SetFileStatus(kFileStatusUnresolved);
        return false;
    }
    os::WinError code = os::DeleteFile(Native(path));
    bool deleted =
        code == os::kErrorSuccess || code == os::kErrorFileNotFound || code == os::kErrorPathNotFound;
    SetFileStatus(deleted ? kFileStatusOk : kFileStatusFailed);
    HandleFileVersion(3, path);
    return true;
}

void DeleteNamedFileDefExt(const CountedString* name, bool* result) {
    pStringHolder holder(1);
    bool ok = DeleteNamedFile(name, DefaultExtensionString(holder), true);
    if (result != nullptr)
        *result = ok;
}

void RevertNamedFile(const CountedString* name, bool deleteCurrent, bool* done) {
    char path[kFileNameBufferSize];
    bool formed = FormName(name, nullptr, path);
    if (!formed || !GetFileName(path, true)) {
        mPrint(1, "Files : RevertNamedFile : Could not GetFileName");
        mPrint(3, "%s", Text(name).c_str());
        if (done != nullptr)
            *done = false;
        SetFileStatus(kFileStatusUnresolved);
        return;
    }
    std::string full = path;
    if (const char* extension = GetDefaultExtension()) {
        full += '.';
        full += extension;
    }
    HandleFileVersion(deleteCurrent ? 4 : 2, full.c_str());
    if (done != nullptr)
        *done = true;
    SetFileStatus(kFileStatusOk);
}

void TruncateNamedFile(const CountedString* name) {
    pStringHolder holder(1);
    pString extension = DefaultExtensionString(holder);
    bool exists = NamedFileExists(name, extension, true);
    if (LastFileStatus() != kFileStatusOk) {
        SetFileStatus(kFileStatusUnresolved);
        return;
    }
    if (!exists) {
        SetFileStatus(kFileStatusOk);
        return;
    }
    std::string ext;
    char path[kFileNameBufferSize];
    FormName(name, ExtensionText(extension, ext), path);
    GetFileName(path, true);
    int fd = ::open(Native(path).c_str(), O_RDWR | O_TRUNC | O_CLOEXEC | O_LARGEFILE);
    bool ok = fd >= 0;
    if (ok)
        ok = ::close(fd) == 0;
    SetFileStatus(ok ? kFileStatusOk : kFileStatusFailed);
}

// ---- Tests ----

bool NamedFileExists(const CountedString* name, const CountedString* extension, bool expand) {
    std::string ext;
    char path[kFileNameBufferSize];
    if (!FormName(name, ExtensionText(extension, ext), path))
        return false;
    if (!GetFileName(path, expand)) {
        SetFileStatus(kFileStatusFailed);
        return false;
    }
    std::vector<std::string> names;
    uint32_t error = 0;
    bool found = MatchingEntries(path, names, error);
    SetFileStatus(kFileStatusOk);
    return found;
}

bool IsNamedFolder(const CountedString* name) {
    char path[kFileNameBufferSize];
    if (!FormName(name, nullptr, path) || !GetFileName(path, true))
        return false;
    return IsFolder(Native(path));
}

struct NamedFileSearch {
    std::vector<std::string> names;
    size_t next = 0;
};

bool FindFirstNamedFile(const char* pattern, pString name, NamedFileSearch** search, bool closeOnFailure) {
    if (search == nullptr || pattern == nullptr)
        return false;
    auto* s = new NamedFileSearch;
    uint32_t error = 0;
    if (!MatchingEntries(pattern, s->names, error)) {
        if (closeOnFailure) {
            delete s;
            *search = nullptr;
        } else {
            *search = s;
        }
        return false;
    }
    *search = s;
    SetOut(name, s->names[s->next++]);
    return true;
}

bool FindNextNamedFile(pString name, NamedFileSearch** search, bool closeAtEnd) {
    if (search == nullptr || *search == nullptr)
        return false;
    NamedFileSearch* s = *search;
    if (s->next >= s->names.size()) {
        if (closeAtEnd)
            CloseNamedFileSearch(search);
        return false;
    }
    SetOut(name, s->names[s->next++]);
    return true;
}

void CloseNamedFileSearch(NamedFileSearch** search) {
    if (search == nullptr)
        return;
    delete *search;
    *search = nullptr;
}

bool GetFileDate(const CountedString* name, const CountedString* extension, FileDate* date) {
    std::string ext;
    char path[kFileNameBufferSize];
    if (!FormName(name, ExtensionText(extension, ext), path))
        return false;
    if (!GetFileName(path, true)) {
        SetFileStatus(kFileStatusUnresolved);
        return false;
    }
    struct stat64 st {};
    if (!StatPath(Native(path), st)) {
        SetFileStatus(kFileStatusFailed);
        return false;
    }
    time_t seconds = st.st_mtim.tv_sec;
    struct tm local {};
    localtime_r(&seconds, &local);
    int64_t day = DaysFromCivil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                                static_cast<unsigned>(local.tm_mday)) -
                  DaysFromCivil(1979, 12, 31);
    if (date != nullptr) {
        date->day = static_cast<uint32_t>(day);
        date->millisecond = static_cast<uint32_t>(
            (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) * 1000 + st.st_mtim.tv_nsec / 1000000);
    }
    SetFileStatus(kFileStatusOk);
    return true;
}

int32_t GetWinFileSize(const CountedString* name, const CountedString* extension) {
    std::string ext;
    char path[kFileNameBufferSize];
    if (!FormName(name, ExtensionText(extension, ext), path))
        return 0;
    if (!GetFileName(path, true)) {
        mPrint(1, "Files : GetNamedFileSize : Could not GetFileName %s", path);
        SetFileStatus(kFileStatusUnresolved);
        return -1;
    }
    struct stat64 st {};
    // A size that does not fit the 32-bit result is a failure, not a wrapped number.
    if (!StatPath(Native(path), st) || st.st_size > INT32_MAX) {
        SetFileStatus(kFileStatusFailed);
        return -1;
    }
    SetFileStatus(kFileStatusOk);
    return static_cast<int32_t>(st.st_size);
}

// Read-only is the owner's missing write permission; hidden is the dot that starts a name here;
// nothing is compressed.
bool GetNamedFileAttributes(const CountedString* name, bool* readOnly, bool* hidden, bool* folder,
                            bool* compressed) {
    pStringHolder holder(1);
    std::string ext;
    char path[kFileNameBufferSize];
    if (!FormName(name, ExtensionText(DefaultExtensionString(holder), ext), path) || !GetFileName(path, true))
        return false;
    std::string native = Native(path);
    struct stat64 st {};
    if (!StatPath(native, st))
        return false;
    std::string leaf = std::filesystem::path(native).filename().string();
    if (readOnly != nullptr)
        *readOnly = (st.st_mode & S_IWUSR) == 0;
    if (hidden != nullptr)
        *hidden = !leaf.empty() && leaf[0] == '.';
    if (folder != nullptr)
        *folder = S_ISDIR(st.st_mode);
    if (compressed != nullptr)
        *compressed = false;
    return true;
}

bool SetNamedFileAttributes(const CountedString* name, const CountedString* extension, bool readOnly, bool) {
    std::string ext;
    char path[kFileNameBufferSize];
    if (!FormName(name, ExtensionText(extension, ext), path) || !GetFileName(path, true))
        return false;
    std::string native = Native(path);
    struct stat64 st {};
    if (!StatPath(native, st))
        return false;
    mode_t mode = st.st_mode & 07777;
    mode = readOnly ? (mode & ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH)) : (mode | S_IWUSR);
    return ::chmod(native.c_str(), mode) == 0;
}

bool SetNamedFileAttributesDefExt(const CountedString* name, bool readOnly, bool hidden) {
    pStringHolder holder(1);
    return SetNamedFileAttributes(name, DefaultExtensionString(holder), readOnly, hidden);
}

bool CanCreateNamedFile(const CountedString* name) {
    char path[kFileNameBufferSize];
    bool result = false;
    if (!FormName(name, nullptr, path) || !GetFileName(path, true)) {
        SetFileStatus(kFileStatusUnresolved);
    } else {
        std::string full = path;
        if (const char* extension = GetDefaultExtension()) {
            full += '.';
            full += extension;
        }
        std::string native = Native(full.c_str());
        struct stat64 st {};
        if (StatPath(native, st) && (S_ISDIR(st.st_mode) || (st.st_mode & S_IWUSR) == 0)) {
            result = false;
        } else {
            // The probe never removes a file that was there before it.
            std::string probe = native + "_temp";
            int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0) {
                ::close(fd);
                ::unlink(probe.c_str());
                result = true;
            } else if (errno == EEXIST) {
                fd = ::open(probe.c_str(), O_WRONLY | O_CLOEXEC | O_LARGEFILE);
                result = fd >= 0;
                if (fd >= 0)
                    ::close(fd);
            }
        }
    }
    SetFileCoding(kFileCodingPlain);
    return result;
}

void SetMinimumDiscSpaceQuery(MinimumDiscSpaceQuery query) {
    NoteHookSlot("SetMinimumDiscSpaceQuery", query != nullptr);
    gMinimumDiscSpace = query;
}

bool HasEnoughDiskSpace() {
    uint64_t bytes = 0;
    uint64_t mib = os::FreeBytesAvailable(".", bytes) == os::kErrorSuccess ? bytes >> 20 : 0;
    int32_t minimum = gMinimumDiscSpace != nullptr ? gMinimumDiscSpace() : 5;
    if (minimum < 1)
        minimum = 1;
    return mib >= static_cast<uint64_t>(minimum);
}

// ---- Name rules and folders ----

bool IsValidFileName(const CountedString* name) {
    if (name == nullptr)
        return false;
    return ValidNameText(Text(name), false);
}

bool IsNotReservedDeviceName(const char* name) {
    if (name == nullptr)
        return true;
    for (const char* reserved : kReservedNames) {
        size_t n = std::strlen(reserved);
        if (std::strlen(name) != n)
            continue;
        bool equal = true;
        for (size_t i = 0; i < n && equal; ++i)
            equal = ToUpperChar(static_cast<uint8_t>(name[i])) == static_cast<uint8_t>(reserved[i]);
        if (equal)
            return false;
    }
    return true;
}

bool IsPathLengthOk(const CountedString* path) {
    return path != nullptr && StringLength(path) < kMaxPathLengthOk;
}

// "/" separates folders here as "\" does in the paths the system writes, so a path may hold it.
bool CreateCheckedFolder(const CountedString* path) {
    if (path == nullptr)
        return false;
    std::string text = Text(path);
    if (!ValidNameText(text, true))
        return false;
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of("\\/", start);
        if (end == std::string::npos)
            end = text.size();
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    std::string root;
    size_t next;
    if (text.size() >= 2 && text[0] == '\\' && text[1] == '\\') {
        if (parts.size() < 4)
            return false;
        root = "\\\\" + parts[2] + "\\" + parts[3];
        next = 4;
    } else if (!text.empty() && text[0] == '/') {
        root = "";
        next = 1;
    } else {
        root = parts[0];
        next = 1;
    }
    bool any = false;
    std::string current = root;
    for (size_t i = next; i < parts.size(); ++i) {
        if (parts[i].empty())
            continue;
        current += "/" + parts[i];
        any = true;
        std::string native = os::NativePath(current);
        if (!IsFolder(native) && !MakeFolder(native))
            return false;
    }
    return any;
}

bool CreateFolderChain(const char* path) {
    if (path == nullptr)
        return false;
    std::string text = path;
    for (size_t i = 1; i < text.size(); ++i)
        if (text[i] == '\\' || text[i] == '/')
            MakeFolder(os::NativePath(text.substr(0, i)));
    return MakeFolder(os::NativePath(text));
}

// ---- Path helpers ----

void SplitFileName(const CountedString* path, pString name, pString folder) {
    std::string text = Text(path);
    size_t delimiter = text.find_last_of("\\/:>]%");
    if (delimiter == std::string::npos) {
        SetOut(folder, std::string());
        SetOut(name, text);
    } else {
        SetOut(folder, text.substr(0, delimiter + 1));
        SetOut(name, text.substr(delimiter + 1));
    }
}

void GetFolderPart(const CountedString* path, pString folder) {
    std::string text = Text(path);
    size_t delimiter = text.find_last_of("\\/:>]%");
    SetOut(folder, delimiter == std::string::npos ? std::string() : text.substr(0, delimiter + 1));
}

CString GetFileNamePart(const CString& path) {
    const std::string& text = path.str();
    size_t sep = text.find_last_of("\\/");
    return sep == std::string::npos ? path : CString(text.substr(sep + 1));
}

void StripFolder(const char* path, char* buffer, size_t size) {
    if (buffer == nullptr || size == 0)
        return;
    const char* text = path != nullptr ? path : "";
    const char* last = std::strrchr(text, '\\');
    const char* slash = std::strrchr(text, '/');
    if (slash != nullptr && (last == nullptr || slash > last))
        last = slash;
    std::snprintf(buffer, size, "%s", last != nullptr ? last + 1 : text);
}

uint32_t FileExists(const char* path, bool* found) {
    std::vector<std::string> names;
    uint32_t error = 0;
    bool any = path != nullptr && MatchingEntries(path, names, error);
    if (found != nullptr)
        *found = any;
    return any ? 0 : (path == nullptr ? os::kErrorInvalidParameter : error);
}

bool GetWorkingDirectory(char* buffer, uint32_t size) {
    return buffer != nullptr && size > 0 && ::getcwd(buffer, size) != nullptr;
}

// ---- CRC trailer ----

namespace {

struct PositionKeeper {
    explicit PositionKeeper(int fd) : fd(fd), position(::lseek64(fd, 0, SEEK_CUR)) {}
    ~PositionKeeper() {
        if (restore && position >= 0)
            ::lseek64(fd, position, SEEK_SET);
    }
    int fd;
    off64_t position;
    bool restore = true;
};

bool ReadAt(int fd, off64_t offset, void* buffer, size_t count) {
    if (::lseek64(fd, offset, SEEK_SET) < 0)
        return false;
    auto* p = static_cast<unsigned char*>(buffer);
    while (count > 0) {
        ssize_t n = ::read(fd, p, count);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        count -= static_cast<size_t>(n);
    }
    return true;
}

bool WriteAll(int fd, const void* data, size_t count) {
    auto* p = static_cast<const unsigned char*>(data);
    while (count > 0) {
        ssize_t n = ::write(fd, p, count);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        count -= static_cast<size_t>(n);
    }
    return true;
}

off64_t FileLength(int fd) {
    struct stat64 st {};
    return ::fstat64(fd, &st) == 0 ? st.st_size : -1;
}

bool Trailer(int fd) {
    off64_t length = FileLength(fd);
    if (length < kCrcTrailerSize)
        return false;
    char mark[5];
    return ReadAt(fd, length - kCrcTrailerSize, mark, sizeof mark) && std::memcmp(mark, kCrcMark, 5) == 0;
}

bool Crc(int fd, off64_t length, uint16_t* crc) {
    if (length <= 0 || ::lseek64(fd, 0, SEEK_SET) < 0)
        return false;
    uint16_t value = kCrcCcittStart;
    unsigned char block[512];
    off64_t left = length;
    while (left > 0) {
        size_t want = left < static_cast<off64_t>(sizeof block) ? static_cast<size_t>(left) : sizeof block;
        ssize_t n = ::read(fd, block, want);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        value = CrcCcittUpdate(value, block, static_cast<size_t>(n));
        left -= n;
    }
    *crc = value;
    return true;
}

bool Usable(const int32_t* descriptor) {
    return descriptor != nullptr && *descriptor >= 0;
}

} // namespace

bool HasCRCTrailer(const int32_t* descriptor) {
    if (!Usable(descriptor))
        return false;
    PositionKeeper keep(*descriptor);
    return Trailer(*descriptor);
}

bool CalcFileCRC(const int32_t* descriptor, uint32_t length, uint16_t* crc) {
    if (!Usable(descriptor) || crc == nullptr)
        return false;
    return Crc(*descriptor, length, crc);
}

bool ReadCRCTrailer(const int32_t* descriptor, uint16_t* crc) {
    if (!Usable(descriptor) || crc == nullptr)
        return false;
    PositionKeeper keep(*descriptor);
    if (!Trailer(*descriptor))
        return false;
    unsigned char bytes[2];
    if (!ReadAt(*descriptor, FileLength(*descriptor) - 2, bytes, 2))
        return false;
    *crc = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
    return true;
}

bool CheckFileCRC(const int32_t* descriptor) {
    if (!Usable(descriptor))
        return false;
    PositionKeeper keep(*descriptor);
    uint16_t stored = 0, computed = 0;
    return ReadCRCTrailer(descriptor, &stored) &&
           Crc(*descriptor, FileLength(*descriptor) - kCrcTrailerSize, &computed) && stored == computed;
}

bool WriteCRCTrailer(const int32_t* descriptor) {
    if (!Usable(descriptor))
        return false;
    int fd = *descriptor;
    off64_t length = FileLength(fd);
    bool trailer = Trailer(fd);
    uint16_t crc = 0;
    if (!Crc(fd, trailer ? length - kCrcTrailerSize : length, &crc))
        return false;
    unsigned char bytes[2] = {static_cast<unsigned char>(crc & 0xFF), static_cast<unsigned char>(crc >> 8)};
    if (trailer)
        return ::lseek64(fd, length - 2, SEEK_SET) >= 0 && WriteAll(fd, bytes, 2);
    unsigned char tail[kCrcTrailerSize];
    std::memcpy(tail, kCrcMark, 5);
    std::memcpy(tail + 5, bytes, 2);
    return ::lseek64(fd, length, SEEK_SET) >= 0 && WriteAll(fd, tail, sizeof tail);
}
