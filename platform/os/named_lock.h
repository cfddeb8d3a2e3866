#pragma once
// Named kernel objects that only mark "someone holds this" become lock files held with flock: the
// kernel drops the lock when its holder closes it or dies, so a crashed process never leaves a
// stale lock behind.

#include "platform/os/win_error.h"

#include <string>
#include <string_view>

namespace platform::os {

// The lock file that stands for a named object: the "Global\" or "Local\" prefix dropped, "\" and "/"
// turned into "_", in RuntimeDirectory().
std::string NamedLockPath(std::string_view name);

class FileLock {
public:
    FileLock() = default;
    ~FileLock() { Release(); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    FileLock(FileLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FileLock& operator=(FileLock&& other) noexcept;

    // Takes the lock file at path exclusively, creating it and its folder when missing. Without
    // waiting, a lock held elsewhere (another process, or another FileLock of this process) gives
    // kErrorAlreadyExists.
    WinError Acquire(std::string_view path, bool wait);
    void Release();
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// Whether another holder has the named object now: the lock is taken and given back at once.
// A lock that cannot be tried at all (no lock folder) is reported as held, with its error.
bool NamedLockHeldElsewhere(std::string_view name, WinError* error = nullptr);

} // namespace platform::os
