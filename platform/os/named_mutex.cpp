#include "platform/os/named_mutex.h"

#include "platform/os/file_system.h"
#include "platform/os/named_lock.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace platform::os {

namespace {

constexpr off_t kHandleByte = 0;
constexpr off_t kOwnerByte = 1;
constexpr long kOwnerPollNs = 5 * 1000 * 1000;

struct flock ByteLock(short type, off_t byte) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = 1;
    return lock;
}

// Whether another open file holds a lock on the byte that conflicts with an exclusive one.
bool LockedElsewhere(int fd, off_t byte) {
    struct flock probe = ByteLock(F_WRLCK, byte);
    return ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

bool SetLock(int fd, short type, off_t byte) {
    struct flock lock = ByteLock(type, byte);
    for (;;) {
        if (::fcntl(fd, F_OFD_SETLK, &lock) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

uint64_t MonotonicMs() {
    struct timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
}

} // namespace

std::string NamedMutexPath(std::string_view name) {
    std::string path = NamedLockPath(name);
    constexpr std::string_view kLockSuffix = ".lock";
    if (path.size() >= kLockSuffix.size() &&
        path.compare(path.size() - kLockSuffix.size(), kLockSuffix.size(), kLockSuffix) == 0)
        path.resize(path.size() - kLockSuffix.size());
    return path + ".mutex";
}

NamedMutex& NamedMutex::operator=(NamedMutex&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = other.fd_;
        owned_ = other.owned_;
        other.fd_ = -1;
        other.owned_ = false;
    }
    return *this;
}

WinError NamedMutex::OpenFile(std::string_view name, bool create, bool* existed) {
    Close();
    if (existed)
        *existed = false;
    std::string path = NamedMutexPath(name);
    if (create) {
        size_t slash = path.find_last_of('/');
        if (slash != std::string::npos && slash > 0) {
            WinError error = CreateDirectories(path.substr(0, slash));
            if (error != kErrorSuccess)
                return error;
        }
    }
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0600);
    if (fd < 0)
        return errno == ENOENT ? kErrorFileNotFound : LastErrno();
    bool held = LockedElsewhere(fd, kHandleByte);
    if (!create && !held) {
        // A file left behind by handles that are all closed: no such mutex.
        ::close(fd);
        return kErrorFileNotFound;
    }
    if (!SetLock(fd, F_RDLCK, kHandleByte)) {
        WinError error = LastErrno();
        ::close(fd);
        return error;
    }
    if (existed)
        *existed = held;
    fd_ = fd;
    return kErrorSuccess;
}

WinError NamedMutex::Create(std::string_view name, bool* existed) {
    return OpenFile(name, true, existed);
}

WinError NamedMutex::Open(std::string_view name) {
    return OpenFile(name, false, nullptr);
}

bool NamedMutex::Wait(uint32_t timeoutMs) {
    if (fd_ < 0)
        return false;
    if (owned_)
        return true;
    const uint64_t deadline = MonotonicMs() + timeoutMs;
    for (;;) {
        if (SetLock(fd_, F_WRLCK, kOwnerByte)) {
            owned_ = true;
            return true;
        }
        if (errno != EAGAIN && errno != EACCES)
            return false;
        if (timeoutMs != kInfinite && MonotonicMs() >= deadline)
            return false;
        struct timespec pause {
            0, kOwnerPollNs
        };
        ::nanosleep(&pause, nullptr);
    }
}

void NamedMutex::Release() {
    if (fd_ >= 0 && owned_)
        SetLock(fd_, F_UNLCK, kOwnerByte);
    owned_ = false;
}

void NamedMutex::Close() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    owned_ = false;
}

} // namespace platform::os
