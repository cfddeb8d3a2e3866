#pragma once
// Named mutexes shared between processes ("Global\MMSServer"). The object is a file in the runtime
// folder with two byte locks that the kernel keeps per open file and drops when a process dies: every
// open handle holds a shared lock on byte 0, so the mutex exists exactly while some process has it
// open; the owner holds an exclusive lock on byte 1.

#include "platform/os/win_error.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::os {

// The file that stands for a named mutex: the "Global\" or "Local\" prefix dropped, "\" and "/"
// turned into "_", in RuntimeDirectory().
std::string NamedMutexPath(std::string_view name);

class NamedMutex {
public:
    NamedMutex() = default;
    ~NamedMutex() { Close(); }
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;
    NamedMutex(NamedMutex&& other) noexcept : fd_(other.fd_), owned_(other.owned_) { other.fd_ = -1; }
    NamedMutex& operator=(NamedMutex&& other) noexcept;

    // Creates the mutex, not owned, or opens it when it exists already (existed then says so).
    WinError Create(std::string_view name, bool* existed = nullptr);
    // Opens an existing mutex: kErrorFileNotFound while no process has it open.
    WinError Open(std::string_view name);
    // Waits up to timeoutMs (kInfinite: no limit) to own it; true when owned.
    static constexpr uint32_t kInfinite = 0xFFFFFFFF;
    bool Wait(uint32_t timeoutMs);
    void Release();
    // Gives up ownership and the handle.
    void Close();

    bool IsOpen() const { return fd_ >= 0; }
    bool Owned() const { return owned_; }

private:
    WinError OpenFile(std::string_view name, bool create, bool* existed);

    int fd_ = -1;
    bool owned_ = false;
};

} // namespace platform::os
