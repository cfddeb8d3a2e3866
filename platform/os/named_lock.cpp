#include "platform/os/named_lock.h"

#include "platform/os/file_system.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform::os {

std::string NamedLockPath(std::string_view name) {
    for (std::string_view prefix : {std::string_view("Global\\"), std::string_view("Local\\")}) {
        if (name.substr(0, prefix.size()) == prefix) {
            name.remove_prefix(prefix.size());
            break;
        }
    }
    std::string file(name);
    for (char& c : file)
        if (IsPathSeparator(c))
            c = '_';
    return RuntimeDirectory() + "/" + file + ".lock";
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

WinError FileLock::Acquire(std::string_view path, bool wait) {
    Release();
    std::string native = NativePath(path);
    size_t slash = native.find_last_of('/');
    if (slash != std::string::npos && slash > 0) {
        WinError error = CreateDirectories(native.substr(0, slash));
        if (error != kErrorSuccess)
            return error;
    }
    int fd = ::open(native.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return LastErrno();
    for (;;) {
        if (::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB)) == 0)
            break;
        if (errno == EINTR)
            continue;
        WinError error = errno == EWOULDBLOCK ? kErrorAlreadyExists : LastErrno();
        ::close(fd);
        return error;
    }
    fd_ = fd;
    return kErrorSuccess;
}

void FileLock::Release() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

bool NamedLockHeldElsewhere(std::string_view name, WinError* error) {
    FileLock probe;
    WinError result = probe.Acquire(NamedLockPath(name), false);
    if (error)
        *error = result;
    return result != kErrorSuccess;
}

} // namespace platform::os
