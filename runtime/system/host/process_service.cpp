#include "runtime/system/host/process_service.h"

#include "platform/os/file_system.h"
#include "platform/os/signal_safe.h"
#include "platform/os/win_error.h"
#include "runtime/base/error_handler.h"
#include "runtime/base/session_log.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <linux/capability.h>
#include <memory>
#include <signal.h>
#include <string>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace os = platform::os;

namespace {

constexpr uint32_t kMsPerDay = 86400000;
constexpr size_t kMapBufferSize = 512 * 1024;

// The system's names of the states, protections and kinds of memory, for the lock failure lines.
constexpr uint32_t kMemCommit = 0x1000;
constexpr uint32_t kMemPrivate = 0x20000;
constexpr uint32_t kMemMapped = 0x40000;
constexpr uint32_t kMemImage = 0x1000000;

std::atomic<const uint8_t*> gCharacterMap{nullptr};
std::atomic<int32_t> gArmedCrashTest{0};

struct PrivilegeName {
    const char* name;
    int capability;
};
constexpr PrivilegeName kPrivileges[] = {
    {"SeDebugPrivilege", CAP_SYS_PTRACE},
    {"SeLockMemoryPrivilege", CAP_IPC_LOCK},
    {"SeIncreaseBasePriorityPrivilege", CAP_SYS_NICE},
    {"SeIncreaseQuotaPrivilege", CAP_SYS_RESOURCE},
    {"SeSystemtimePrivilege", CAP_SYS_TIME},
    {"SeShutdownPrivilege", CAP_SYS_BOOT},
    {"SeBackupPrivilege", CAP_DAC_READ_SEARCH},
    {"SeTakeOwnershipPrivilege", CAP_FOWNER},
};

bool Accessible(const os::MemoryRegion& region) {
    return region.readable || region.writable || region.executable;
}

uint32_t Protection(const os::MemoryRegion& region) {
    if (region.executable)
        return region.writable ? 0x40 : region.readable ? 0x20 : 0x10;
    return region.writable ? 0x04 : region.readable ? 0x02 : 0x01;
}

uint32_t Kind(const os::MemoryRegion& region) {
    if (region.pathLength == 0 || region.path[0] != '/')
        return region.shared ? kMemMapped : kMemPrivate;
    return region.shared ? kMemMapped : kMemImage;
}

// The kernel's own pages (the clock and the system-call page) take the place of the shared page at
// 7FFE0000 of the other platform.
bool KernelPage(const os::MemoryRegion& region) {
    return region.pathLength > 0 && region.path[0] == '[' &&
           (std::strncmp(region.path, "[vvar]", region.pathLength) == 0 ||
            std::strncmp(region.path, "[vdso]", region.pathLength) == 0 ||
            std::strncmp(region.path, "[vsyscall]", region.pathLength) == 0);
}

struct LockWalk {
    LockMemoryCallback callback;
    uint64_t committed = 0;
    bool workingSet = false;
    bool failed = false;
};

bool SumRegion(const os::MemoryRegion& region, void* context) {
    LockWalk& walk = *static_cast<LockWalk*>(context);
    if (walk.callback)
        walk.callback();
    if (Accessible(region))
        walk.committed += region.end - region.start;
    return true;
}

bool LockRegion(const os::MemoryRegion& region, void* context) {
    LockWalk& walk = *static_cast<LockWalk*>(context);
    if (!Accessible(region))
        return true;
    if (::mlock(reinterpret_cast<const void*>(region.start), region.end - region.start) == 0)
        return true;
    const os::WinError error = os::LastErrno();
    if (region.shared || KernelPage(region))
        return true;
    walk.failed = true;
    if (walk.workingSet) {
        mPrint(0, "LockMemory: %s", os::WinErrorText(error));
        mPrint(0, "            BaseAddress: %x  RegionSize: %x", static_cast<unsigned>(region.start),
               static_cast<unsigned>(region.end - region.start));
        mPrint(0, "            State: %x  Protect: %x  Type: %x", kMemCommit, Protection(region),
               Kind(region));
    }
    return true;
}

bool ReadCapabilities(__user_cap_header_struct& header, __user_cap_data_struct (&data)[2]) {
    header.version = _LINUX_CAPABILITY_VERSION_3;
    header.pid = 0;
    return ::syscall(SYS_capget, &header, data) == 0;
}

} // namespace

bool LockMemory(LockMemoryCallback callback) {
    std::unique_ptr<char[]> buffer(new char[kMapBufferSize]);
    os::MemoryMapSnapshot map(buffer.get(), kMapBufferSize);
    map.Load();
    LockWalk walk{callback};
    map.ForEach(&SumRegion, &walk);

    // The limit of lockable memory takes the place of the working-set size; a limit that allows more
    // already is not lowered.
    struct rlimit limit {};
    walk.workingSet = ::getrlimit(RLIMIT_MEMLOCK, &limit) == 0;
    if (walk.workingSet) {
        const rlim_t minimum = static_cast<rlim_t>(walk.committed * 12 / 10);
        const rlim_t maximum = static_cast<rlim_t>(walk.committed * 2);
        if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < maximum)
            limit.rlim_max = maximum;
        if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < minimum)
            limit.rlim_cur = minimum;
        walk.workingSet = ::setrlimit(RLIMIT_MEMLOCK, &limit) == 0;
    }
    if (!walk.workingSet) {
        const os::WinError error = os::LastErrno();
        mPrint(0, "LockMemory: Could not set working set to %i bytes.", static_cast<int>(walk.committed));
        mPrint(0, "LockMemory: %s", os::WinErrorText(error));
    }
    map.Load();
    map.ForEach(&LockRegion, &walk);
    if (walk.failed) {
        mPrint(0, "LockMemory: All pages could not be locked!");
        return false;
    }
    return true;
}

bool SetPrivilege(ProcessToken token, const char* privilege, bool enable) {
    if (token != kOwnProcessToken || privilege == nullptr)
        return false;
    int capability = -1;
    for (const PrivilegeName& entry : kPrivileges) {
        if (std::strcmp(entry.name, privilege) == 0)
            capability = entry.capability;
    }
    if (capability < 0)
        return false;
    __user_cap_header_struct header{};
    __user_cap_data_struct data[2]{};
    if (!ReadCapabilities(header, data))
        return false;
    const uint32_t bit = 1u << (capability % 32);
    __user_cap_data_struct& word = data[capability / 32];
    // A privilege the process does not hold cannot be enabled.
    if (enable && (word.permitted & bit) == 0)
        return false;
    word.effective = enable ? (word.effective | bit) : (word.effective & ~bit);
    return ::syscall(SYS_capset, &header, data) == 0;
}

bool IsProcessRunning(uint32_t processId) {
    if (processId == 0)
        return false;
    if (::kill(static_cast<pid_t>(processId), 0) != 0)
        return errno == EPERM;
    // A process that has ended but is not yet collected by its parent has ended all the same.
    char path[40];
    std::snprintf(path, sizeof path, "/proc/%u/stat", processId);
    std::string stat;
    if (os::ReadWholeFile(path, stat, 4096) != os::kErrorSuccess)
        return true;
    size_t close = stat.rfind(')');
    if (close == std::string::npos || close + 2 >= stat.size())
        return true;
    char state = stat[close + 2];
    return state != 'Z' && state != 'X';
}

uint32_t GetProcessIdentifier(uint32_t* processId) {
    const uint32_t id = static_cast<uint32_t>(::getpid());
    if (processId)
        *processId = id;
    return id;
}

uint32_t GetFreeDiskSpace(bool* ok) {
    if (ok)
        *ok = true;
    uint64_t bytes = 0;
    if (os::FreeBytesAvailable(os::CurrentDirectory(), bytes) != os::kErrorSuccess)
        return 0;
    return static_cast<uint32_t>(bytes >> 20);
}

uint32_t GetProcessCpuMs() {
    struct rusage usage {};
    if (::getrusage(RUSAGE_SELF, &usage) != 0)
        return 0;
    const uint64_t ms =
        (static_cast<uint64_t>(usage.ru_utime.tv_sec) + static_cast<uint64_t>(usage.ru_stime.tv_sec)) *
            1000u +
        (static_cast<uint64_t>(usage.ru_utime.tv_usec) + static_cast<uint64_t>(usage.ru_stime.tv_usec)) /
            1000u;
    return static_cast<uint32_t>(ms % kMsPerDay);
}

float GetProcessCpuSeconds() {
    return static_cast<float>(GetProcessCpuMs()) / 1000.0f;
}

bool CompareBytes(const uint8_t* a, const uint8_t* b, uint32_t length, bool exact) {
    const uint8_t* map = exact ? nullptr : gCharacterMap.load(std::memory_order_acquire);
    if (!map)
        return length == 0 || std::memcmp(a, b, length) == 0;
    for (uint32_t i = 0; i < length; ++i) {
        if (map[a[i]] != map[b[i]])
            return false;
    }
    return true;
}

void SetCompareCharacterMap(const uint8_t* map) {
    gCharacterMap.store(map, std::memory_order_release);
}

void WriteSystemResultTag(char* buffer) {
    std::snprintf(buffer, kSystemResultTagLength + 1, "%-50s", "%systemresult%");
}

int32_t JumpDisplacement(int32_t position, int32_t target) {
    return static_cast<int32_t>(static_cast<uint32_t>(target) - static_cast<uint32_t>(position) - 4u);
}

void QuitProgram() {
    FatalExit(0, false);
}

void SetE2Register(int32_t registerNumber, int32_t value, bool* done) {
    mPrint(0, "SetE2Register %2d = %5d", registerNumber, value);
    if (done)
        *done = true;
}

void BitwiseAndE2Register(int32_t registerNumber, int32_t value, bool* done) {
    mPrint(0, "BitwiseAndE2Register %2d = %5d", registerNumber, value);
    if (done)
        *done = true;
}

void BitwiseOrE2Register(int32_t registerNumber, int32_t value, bool* done) {
    mPrint(0, "BitwiseOrE2Register %2d = %5d", registerNumber, value);
    if (done)
        *done = true;
}

void UpdateE2Checksum() {
    mPrint(0, "UpdateE2Checksum");
}

int32_t CrashTest(int32_t mode) {
    switch (mode) {
    case 1:
    case 2:
        gArmedCrashTest.store(100 + mode);
        return 1;
    case 0:
        switch (gArmedCrashTest.exchange(0)) {
        case 101:
            FatalExit(1, true);
        case 102:
            FatalExit(1, false);
        default:
            return 0;
        }
    default:
        return -1;
    }
}
