#include "platform/os/replacement_file.h"

#include "platform/os/file_system.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace platform::os {

namespace {

constexpr char kMarker[] = ".~";
constexpr char kLinkedSuffix[] = "link";
// Long names are cut so that the marker and the numbers still fit a name of 255 bytes.
constexpr size_t kNameKept = 200;
constexpr int kMaxLinks = 40;
// How long another writer's linked temporary may stand before it counts as a killed writer's: the
// moment between link and rename is a few microseconds.
constexpr int kLinkedWaits = 50;
constexpr std::chrono::milliseconds kLinkedWait{10};

std::atomic<unsigned> gCounter{0};
std::atomic<bool> gNamedOnly{false};

// The temporaries of this process that belong to a write still going on.
struct LiveTemporaries {
    std::mutex mutex;
    std::set<std::string> paths;
};

LiveTemporaries& Live() {
    static LiveTemporaries live;
    return live;
}

void Forget(const std::string& path) {
    std::lock_guard guard(Live().mutex);
    Live().paths.erase(path);
}

bool IsLive(const std::string& path) {
    std::lock_guard guard(Live().mutex);
    return Live().paths.count(path) != 0;
}

void SplitFolder(const std::string& path, std::string& folder, std::string& name) {
    size_t cut = path.find_last_of('/');
    if (cut == std::string::npos) {
        folder = ".";
        name = path;
    } else {
        folder = cut == 0 ? "/" : path.substr(0, cut);
        name = path.substr(cut + 1);
    }
}

// The start of every temporary name of the target.
std::string TemporaryPrefix(const std::string& name) {
    return name.substr(0, kNameKept) + kMarker;
}

// The process id in a temporary name of ours after its prefix ("<pid>_<n>"); 0 when it is none.
pid_t WriterOf(std::string_view rest) {
    size_t cut = rest.find('_');
    if (cut == 0 || cut == std::string_view::npos || cut > 9 || cut + 1 == rest.size())
        return 0;
    for (size_t i = 0; i < rest.size(); ++i)
        if (i != cut && (rest[i] < '0' || rest[i] > '9'))
            return 0;
    pid_t pid = 0;
    for (size_t i = 0; i < cut; ++i)
        pid = pid * 10 + (rest[i] - '0');
    return pid;
}

bool WriterGone(pid_t pid, const std::string& path) {
    if (pid == ::getpid())
        return !IsLive(path);
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// A temporary file named throughout, registered as live until it is renamed or removed.
WinError CreateNamedTemporary(const std::string& folder, const std::string& name, unsigned mode,
                              std::string& path, int& fd) {
    std::string prefix = folder + "/" + TemporaryPrefix(name) + std::to_string(::getpid()) + "_";
    for (int attempt = 0;; ++attempt) {
        path = prefix + std::to_string(gCounter++);
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0)
            break;
        // A name left by an earlier process of the same id is passed over.
        if (errno != EEXIST || attempt == 10) {
            path.clear();
            return LastErrno();
        }
    }
    std::lock_guard guard(Live().mutex);
    Live().paths.insert(path);
    return kErrorSuccess;
}

// Removes the named temporaries of the target left by writers that are gone.
void RemoveStaleTemporaries(const std::string& target) {
    std::string folder, name;
    SplitFolder(target, folder, name);
    const std::string prefix = TemporaryPrefix(name);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        std::string_view entryName = entry->d_name;
        if (entryName.size() <= prefix.size() || entryName.compare(0, prefix.size(), prefix) != 0)
            continue;
        pid_t pid = WriterOf(entryName.substr(prefix.size()));
        std::string path = folder + "/" + std::string(entryName);
        if (pid > 0 && WriterGone(pid, path))
            ::unlink(path.c_str());
    }
    ::closedir(dir);
}

} // namespace

std::string ResolveLinks(std::string_view path) {
    std::string current(path);
    for (int step = 0; step < kMaxLinks; ++step) {
        struct stat st;
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        ssize_t n = ::readlink(current.c_str(), link.data(), link.size());
        if (n <= 0 || static_cast<size_t>(n) >= link.size())
            return current;
        link.resize(static_cast<size_t>(n));
        if (link.front() == '/') {
            current = link;
        } else {
            std::string folder, name;
            SplitFolder(current, folder, name);
            current = folder + "/" + link;
        }
    }
    return {};
}

void UseNamedTemporaryFiles(bool named) {
    gNamedOnly = named;
}

ReplacementFile::~ReplacementFile() {
    Discard();
}

WinError ReplacementFile::Begin(std::string_view target, unsigned newFileMode) {
    Discard();
    target_ = ResolveLinks(NativePath(target));
    if (target_.empty())
        return WinErrorFromErrno(ELOOP);
    struct stat st;
    bool exists = ::stat(target_.c_str(), &st) == 0;
    if (!exists && errno != ENOENT)
        return LastErrno();
    // Read-only means no write permission for anyone, which holds even for a privileged user.
    if (exists && (S_ISDIR(st.st_mode) || (st.st_mode & 0222) == 0 || ::access(target_.c_str(), W_OK) != 0))
        return kErrorAccessDenied;
    const unsigned mode = exists ? st.st_mode & 07777 : newFileMode;
    std::string folder, name;
    SplitFolder(target_, folder, name);
    // Without a name, nothing of it stays when the writer is killed; its name comes at the commit,
    // through the descriptor's entry in /proc.
    static const bool canLink = ::access("/proc/self/fd", X_OK) == 0;
    if (canLink && !gNamedOnly)
        fd_ = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd_ < 0) {
        WinError error = CreateNamedTemporary(folder, name, mode, temporary_, fd_);
        if (error != kErrorSuccess)
            return error;
    }
    if (exists) {
        // The replacement keeps what the target had; the creation mask must not narrow it.
        [[maybe_unused]] int rc = 0;
        if (::geteuid() == 0 && (st.st_uid != 0 || st.st_gid != 0))
            rc = ::fchown(fd_, st.st_uid, st.st_gid);
        rc = ::fchmod(fd_, st.st_mode & 07777);
    }
    return kErrorSuccess;
}

int ReplacementFile::TakeDescriptor() {
    return fd_ >= 0 ? ::fcntl(fd_, F_DUPFD_CLOEXEC, 0) : -1;
}

WinError ReplacementFile::Write(std::string_view data) {
    if (fd_ < 0)
        return kErrorInvalidHandle;
    while (!data.empty()) {
        ssize_t n = ::write(fd_, data.data(), data.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return LastErrno();
        if (n == 0)
            return kErrorDiskFull;
        data.remove_prefix(static_cast<size_t>(n));
    }
    return kErrorSuccess;
}

WinError ReplacementFile::Sync() {
    if (fd_ < 0)
        return kErrorInvalidHandle;
    return ::fsync(fd_) == 0 ? kErrorSuccess : LastErrno();
}

// The unnamed temporary gets its name, waiting out another writer's that stands there for a moment
// and removing one that a killed writer left; then it takes the target's place.
WinError ReplacementFile::LinkAndRename() {
    std::string folder, name;
    SplitFolder(target_, folder, name);
    const std::string linked = folder + "/" + TemporaryPrefix(name) + kLinkedSuffix;
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    for (int wait = 0;; ++wait) {
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, linked.c_str(), AT_SYMLINK_FOLLOW) == 0)
            break;
        if (errno != EEXIST || wait > kLinkedWaits)
            return LastErrno();
        if (wait < kLinkedWaits)
            std::this_thread::sleep_for(kLinkedWait);
        else
            ::unlink(linked.c_str());
    }
    if (::rename(linked.c_str(), target_.c_str()) != 0) {
        WinError error = LastErrno();
        ::unlink(linked.c_str());
        return error;
    }
    return kErrorSuccess;
}

WinError ReplacementFile::Commit() {
    if (fd_ < 0)
        return kErrorInvalidHandle;
    WinError error = kErrorSuccess;
    if (temporary_.empty()) {
        error = LinkAndRename();
        ::close(fd_);
        fd_ = -1;
        return error;
    }
    if (::close(fd_) != 0)
        error = LastErrno();
    fd_ = -1;
    if (error == kErrorSuccess && ::rename(temporary_.c_str(), target_.c_str()) != 0)
        error = LastErrno();
    if (error != kErrorSuccess) {
        Discard();
        return error;
    }
    Forget(temporary_);
    temporary_.clear();
    RemoveStaleTemporaries(target_);
    return kErrorSuccess;
}

void ReplacementFile::Discard() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        Forget(temporary_);
        temporary_.clear();
    }
}

} // namespace platform::os
