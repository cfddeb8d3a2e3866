#include "platform/os/file_system.h"

#include "platform/os/replacement_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace platform::os {

namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace

std::string NativePath(std::string_view path) {
    std::string result(path);
    for (char& c : result)
        if (c == '\\')
            c = '/';
    return result;
}

namespace {

std::string ReadExecutableLink() {
    std::vector<char> buffer(4096);
    ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n <= 0 || static_cast<size_t>(n) >= buffer.size())
        return {};
    return std::string(buffer.data(), static_cast<size_t>(n));
}

const std::string& ExecutableAtStart() {
    static const std::string path = ReadExecutableLink();
    return path;
}

// Read before main: under user-mode emulation the link of a program started by a relative path is
// resolved against the current directory, which start-up changes.
[[maybe_unused]] const std::string& gExecutableAtStart = ExecutableAtStart();

} // namespace

std::string ExecutablePath() {
    const std::string& atStart = ExecutableAtStart();
    return atStart.empty() ? ReadExecutableLink() : atStart;
}

std::string InstallationFromExecutable() {
    std::string exe = ExecutablePath();
    size_t cut = exe.find_last_of('/');
    if (cut == std::string::npos)
        return {};
    std::string folder = exe.substr(0, cut);
    size_t last = folder.find_last_of('/');
    std::string_view component = std::string_view(folder).substr(last == std::string::npos ? 0 : last + 1);
    if (EqualsIgnoreCase(component, "bin") && last != std::string::npos)
        return last == 0 ? std::string("/") : folder.substr(0, last);
    return folder.empty() ? std::string("/") : folder;
}

std::string CurrentDirectory() {
    std::vector<char> buffer(1024);
    for (;;) {
        if (::getcwd(buffer.data(), buffer.size()))
            return std::string(buffer.data());
        if (errno != ERANGE || buffer.size() > (1u << 20))
            return {};
        buffer.resize(buffer.size() * 2);
    }
}

WinError SetCurrentDirectory(std::string_view path) {
    if (path.empty())
        return kErrorPathNotFound;
    return ::chdir(NativePath(path).c_str()) == 0 ? kErrorSuccess : LastErrno();
}

std::string FullPath(std::string_view path) {
    if (path.empty())
        return {};
    std::string native = NativePath(path);
    if (native[0] != '/') {
        std::string cwd = CurrentDirectory();
        if (cwd.empty())
            return {};
        native = cwd + "/" + native;
    }
    std::vector<std::string_view> parts;
    std::string_view rest(native);
    while (!rest.empty()) {
        size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string result;
    for (std::string_view part : parts) {
        result += '/';
        result += part;
    }
    return result.empty() ? std::string("/") : result;
}

std::string HomeDirectory() {
    const char* home = ::getenv("HOME");
    if (home && *home)
        return home;
    struct passwd* pw = ::getpwuid(::getuid());
    return pw && pw->pw_dir ? std::string(pw->pw_dir) : std::string();
}

std::string UserConfigDirectory() {
    const char* config = ::getenv("XDG_CONFIG_HOME");
    if (config && *config == '/')
        return config;
    std::string home = HomeDirectory();
    return home.empty() ? std::string() : home + "/.config";
}

std::string RuntimeDirectory() {
    const char* runtime = ::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime == '/')
        return std::string(runtime) + "/tavrin";
    return "/tmp/tavrin-" + std::to_string(::getuid());
}

bool PathExists(std::string_view path) {
    struct stat st;
    return !path.empty() && ::stat(NativePath(path).c_str(), &st) == 0;
}

bool IsDirectory(std::string_view path) {
    struct stat st;
    return !path.empty() && ::stat(NativePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsRegularFile(std::string_view path) {
    struct stat st;
    return !path.empty() && ::stat(NativePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

WinError CreateDirectories(std::string_view path, bool* created) {
    if (created)
        *created = false;
    if (path.empty())
        return kErrorPathNotFound;
    std::string native = NativePath(path);
    while (native.size() > 1 && native.back() == '/')
        native.pop_back();
    if (IsDirectory(native))
        return kErrorSuccess;
    // Make every missing ancestor, from the top down.
    for (size_t slash = native.find('/', 1); slash != std::string::npos; slash = native.find('/', slash + 1)) {
        std::string ancestor = native.substr(0, slash);
        if (ancestor.empty() || ancestor.back() == '/')
            continue;
        if (::mkdir(ancestor.c_str(), 0777) != 0 && errno != EEXIST)
            return LastErrno();
    }
    if (::mkdir(native.c_str(), 0777) == 0) {
        if (created)
            *created = true;
        return kErrorSuccess;
    }
    WinError error = LastErrno();
    if (IsDirectory(native))
        return kErrorSuccess;
    return error == kErrorAlreadyExists ? kErrorPathNotFound : error;
}

WinError MoveFileReplace(std::string_view from, std::string_view to) {
    return ::rename(NativePath(from).c_str(), NativePath(to).c_str()) == 0 ? kErrorSuccess : LastErrno();
}

WinError CopyFileReplace(std::string_view from, std::string_view to) {
    int in = ::open(NativePath(from).c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return LastErrno();
    struct stat st;
    if (::fstat(in, &st) != 0) {
        WinError error = LastErrno();
        ::close(in);
        return error;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(in);
        return kErrorAccessDenied;
    }
    ReplacementFile out;
    WinError error = out.Begin(to, st.st_mode & 0777);
    // The copy has the permissions of its source.
    if (error == kErrorSuccess) {
        int fd = out.TakeDescriptor();
        if (fd < 0 || ::fchmod(fd, st.st_mode & 0777) != 0)
            error = LastErrno();
        if (fd >= 0)
            ::close(fd);
    }
    std::vector<char> buffer(64 * 1024);
    while (error == kErrorSuccess) {
        ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            error = LastErrno();
        if (n <= 0)
            break;
        error = out.Write(std::string_view(buffer.data(), static_cast<size_t>(n)));
    }
    ::close(in);
    return error == kErrorSuccess ? out.Commit() : error;
}

WinError DeleteFile(std::string_view path) {
    std::string native = NativePath(path);
    if (IsDirectory(native))
        return kErrorAccessDenied;
    return ::unlink(native.c_str()) == 0 ? kErrorSuccess : LastErrno();
}

WinError FileSize(std::string_view path, uint64_t& size) {
    struct stat st;
    if (::stat(NativePath(path).c_str(), &st) != 0)
        return LastErrno();
    size = static_cast<uint64_t>(st.st_size);
    return kErrorSuccess;
}

WinError DescriptorSize(int fd, uint64_t& size) {
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return LastErrno();
    size = static_cast<uint64_t>(st.st_size);
    return kErrorSuccess;
}

bool DescriptorIsRegularFile(int fd) {
    struct stat st;
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

WinError SeekDescriptor(int fd, uint64_t offset) {
    return ::lseek(fd, static_cast<off_t>(offset), SEEK_SET) >= 0 ? kErrorSuccess : LastErrno();
}

WinError TruncateDescriptor(int fd, uint64_t size) {
    return ::ftruncate(fd, static_cast<off_t>(size)) == 0 ? kErrorSuccess : LastErrno();
}

WinError FreeBytesAvailable(std::string_view path, uint64_t& bytes) {
    struct statvfs st;
    if (::statvfs(NativePath(path).c_str(), &st) != 0)
        return LastErrno();
    bytes = static_cast<uint64_t>(st.f_bavail) * static_cast<uint64_t>(st.f_frsize);
    return kErrorSuccess;
}

WinError ReadWholeFile(std::string_view path, std::string& out, uint64_t maxBytes) {
    out.clear();
    int fd = ::open(NativePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return LastErrno();
    uint64_t size = 0;
    WinError error = DescriptorSize(fd, size);
    if (error == kErrorSuccess && size > maxBytes)
        error = kErrorInvalidData;
    if (error == kErrorSuccess) {
        std::vector<char> buffer(64 * 1024);
        for (;;) {
            ssize_t n = ::read(fd, buffer.data(), buffer.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                error = LastErrno();
                break;
            }
            if (n == 0)
                break;
            if (out.size() + static_cast<size_t>(n) > maxBytes) {
                error = kErrorInvalidData;
                break;
            }
            out.append(buffer.data(), static_cast<size_t>(n));
        }
    }
    ::close(fd);
    if (error != kErrorSuccess)
        out.clear();
    return error;
}

WinError WriteFileAtomically(std::string_view path, std::string_view data) {
    ReplacementFile file;
    WinError error = file.Begin(path);
    if (error == kErrorSuccess)
        error = file.Write(data);
    if (error == kErrorSuccess)
        error = file.Sync();
    return error == kErrorSuccess ? file.Commit() : error;
}

} // namespace platform::os
