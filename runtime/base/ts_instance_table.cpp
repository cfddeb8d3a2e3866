#include "runtime/base/ts_instance_table.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <span>
#include <string>

#include "runtime/base/cstring.h"
#include "runtime/base/session_log.h"

namespace {

// The table's lock is an exclusive flock on the shared-memory object itself: the kernel drops it when a
// holder dies, in every environment (robust futexes are not honoured under user-mode emulation, where a
// dead holder would block every later instance). A process-local mutex orders the threads of one
// process, since a flock is held per open file, not per thread.
std::recursive_mutex gLocalLock;
int gLockDepth = 0;

std::string gTableName = ts_table_detail::kDefaultTableName;
int gFd = -1;
TerminalTableEntry* gView = nullptr;
int32_t gSessionNumber = -1;
bool gTerminalServerKnown = false;
bool gTerminalServer = false;

void MarkFree(TerminalTableEntry& entry) {
    entry.session = kFreeTerminalSession;
    entry.process = 0;
    entry.userName[0] = '\0';
}

bool InUse(const TerminalTableEntry& entry) {
    return entry.session != kFreeTerminalSession;
}

// Whether the process of an entry still runs in the session the entry records (as that process's own
// table calls would have recorded it).
bool ProcessRuns(uint32_t session, uint32_t process) {
    const auto pid = static_cast<pid_t>(process);
    if (pid <= 0 || (kill(pid, 0) != 0 && errno != EPERM))
        return false;
    if (!IsTerminalServer())
        return session == 0;
    const pid_t sid = getsid(pid);
    return sid >= 0 && static_cast<uint32_t>(sid) == session;
}

void FlockRetrying(int fd, int operation) {
    while (flock(fd, operation) != 0 && errno == EINTR) {
    }
}

void CloseTable() {
    if (gView != nullptr)
        munmap(gView, kTerminalTableSize);
    if (gFd >= 0)
        close(gFd);
    gView = nullptr;
    gFd = -1;
}

bool LockMapped() {
    if (gView == nullptr)
        return false;
    gLocalLock.lock();
    if (gLockDepth++ == 0)
        FlockRetrying(gFd, LOCK_EX);
    return true;
}

void UnlockMapped() {
    if (--gLockDepth == 0)
        FlockRetrying(gFd, LOCK_UN);
    gLocalLock.unlock();
}

// Opens or creates the object and maps it; a new one has every entry marked free. Returns with the
// table locked; *created tells whether the object was new.
bool MapAndLock(bool* created) {
    *created = false;
    const int fd = shm_open(gTableName.c_str(), O_RDWR | O_CREAT, 0666);
    if (fd < 0) {
        const int error = errno;
        mPrint(3, "Failed to create file mapping object for terminal session. Error code = %d\n", error);
        if (error == EACCES)
            mPrint(3, "Check that the MMS Service has started on the server.");
        return false;
    }
    // Every user's instance must open, lock and write it, whatever the creator's umask was.
    fchmod(fd, 0666);
    gLocalLock.lock();
    FlockRetrying(fd, LOCK_EX);
    struct stat st {};
    bool sized = fstat(fd, &st) == 0;
    if (sized && st.st_size < static_cast<off_t>(kTerminalTableSize)) {
        *created = st.st_size == 0;
        sized = ftruncate(fd, kTerminalTableSize) == 0;
    }
    void* view = MAP_FAILED;
    if (sized)
        view = mmap(nullptr, kTerminalTableSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (view == MAP_FAILED) {
        const int error = errno;
        FlockRetrying(fd, LOCK_UN);
        gLocalLock.unlock();
        close(fd);
        if (sized)
            mPrint(3, "Failed to map the shared memory for terminal session. Error code = %d", error);
        else
            mPrint(3, "Failed to create file mapping object for terminal session. Error code = %d\n", error);
        return false;
    }
    gFd = fd;
    gView = static_cast<TerminalTableEntry*>(view);
    gLockDepth = 1;
    if (*created) {
        for (int32_t index = 0; index < kTerminalTableEntries; ++index)
            MarkFree(gView[index]);
    }
    return true;
}

void EnsureTable() {
    if (gView == nullptr)
        InitTerminalServerTable();
}

bool SameUserRunningLocked(const CString& user) {
    const auto self = static_cast<uint32_t>(getpid());
    for (const TerminalTableEntry& entry : std::span(gView, kTerminalTableEntries)) {
        if (InUse(entry) && entry.process != self && user.CompareNoCase(entry.userName) == 0)
            return true;
    }
    return false;
}

// Caller holds the table's mutex.
int32_t ClaimLocked() {
    const uint32_t session = CurrentTerminalSessionId();
    const bool skipConsoleEntry = IsTerminalServer() && session != 0 && session != 1;
    for (int32_t index = 0; index < kTerminalTableEntries; ++index) {
        TerminalTableEntry& entry = gView[index];
        if (InUse(entry) || (index == 0 && skipConsoleEntry))
            continue;
        CString user;
        CurrentTerminalUserName(user);
        entry.session = session;
        entry.process = static_cast<uint32_t>(getpid());
        std::strncpy(entry.userName, user.GetString(), sizeof entry.userName - 1);
        entry.userName[sizeof entry.userName - 1] = '\0';
        gSessionNumber = index;
        return index;
    }
    return -1;
}

} // namespace

bool IsTerminalServer() {
    if (!gTerminalServerKnown) {
        gTerminalServerKnown = true;
        const char* setting = std::getenv("Tav_SimulatedTerminalServer");
        gTerminalServer = setting != nullptr && strcasecmp(setting, "yes") == 0;
        if (gTerminalServer)
            mPrint(3, "Running on a simulated Terminal Server");
    }
    return gTerminalServer;
}

bool IsConsoleSession() {
    if (!IsTerminalServer())
        return true;
    const uint32_t session = CurrentTerminalSessionId();
    return session == 0 || session == 1;
}

uint32_t CurrentTerminalSessionId() {
    if (!IsTerminalServer())
        return 0;
    const pid_t sid = getsid(0);
    if (sid < 0) {
        mPrint(3, "Error calling WTSQuerySessionInformation in TerminalSessionId");
        return 0;
    }
    return static_cast<uint32_t>(sid);
}

void CurrentTerminalUserName(CString& name) {
    if (!IsTerminalServer())
        return;
    char buffer[4096];
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) != 0 || found == nullptr) {
        mPrint(3, "Error calling WTSQuerySessionInformation in TerminalSessionUserName");
        name.Empty();
        return;
    }
    name = found->pw_name;
}

void InitTerminalServerTable() {
    bool created = false;
    if (gView != nullptr) {
        if (!LockMapped())
            return;
    } else if (!MapAndLock(&created)) {
        return;
    }
    if (!created) {
        for (int32_t index = 0; index < kTerminalTableEntries; ++index) {
            TerminalTableEntry& entry = gView[index];
            if (InUse(entry) && !ProcessRuns(entry.session, entry.process)) {
                mPrint(3, "Resetting shared terminal server memory for index %d during startup.", index);
                MarkFree(entry);
            }
        }
    }
    CString user;
    CurrentTerminalUserName(user);
    if (gSessionNumber < 0 && !SameUserRunningLocked(user) && ClaimLocked() < 0)
        mPrint(3, "Failed to get unique number for terminal sessions.");
    UnlockMapped();
}

bool SameUserRunning() {
    EnsureTable();
    if (!LockMapped())
        return false;
    CString user;
    CurrentTerminalUserName(user);
    const bool running = SameUserRunningLocked(user);
    UnlockMapped();
    return running;
}

int32_t GetTerminalSessionNumber() {
    if (gSessionNumber >= 0)
        return gSessionNumber;
    EnsureTable();
    if (gSessionNumber >= 0)
        return gSessionNumber;
    int32_t number = -1;
    if (LockMapped()) {
        number = ClaimLocked();
        UnlockMapped();
    }
    if (number < 0)
        mPrint(3, "Failed to get unique number for terminal sessions.");
    return number;
}

uint32_t CountUsedTerminalEntries() {
    EnsureTable();
    if (!LockMapped())
        return 0;
    uint32_t used = 0;
    for (const TerminalTableEntry& entry : std::span(gView, kTerminalTableEntries))
        used += InUse(entry) ? 1 : 0;
    UnlockMapped();
    return used;
}

void ReleaseTerminalSessionEntry() {
    EnsureTable();
    if (!LockMapped()) {
        mPrint(3, "Unique number for terminal sessions not found.");
        return;
    }
    const uint32_t session = CurrentTerminalSessionId();
    const auto process = static_cast<uint32_t>(getpid());
    bool found = false;
    for (int32_t index = 0; index < kTerminalTableEntries && !found; ++index) {
        TerminalTableEntry& entry = gView[index];
        if (entry.session == session && entry.process == process) {
            mPrint(3, "Releasing shared terminal server memory for index %d.", index);
            MarkFree(entry);
            found = true;
        }
    }
    if (!found)
        mPrint(3, "Unique number for terminal sessions not found.");
    UnlockMapped();
    CloseTable();
}

int32_t MaxSessionsOnTerminalServer() {
    const char* setting = std::getenv("Tav_MaxNoOfSessionsOnTerminalServer");
    const long limit = setting != nullptr ? std::strtol(setting, nullptr, 10) : 0;
    return limit > 0 && limit <= INT32_MAX ? static_cast<int32_t>(limit) : 10;
}

TerminalServerAdmission CheckTerminalServerAdmission() {
    if (SameUserRunning())
        return TerminalServerAdmission::SameUserRunning;
    const int64_t limit = MaxSessionsOnTerminalServer();
    if (static_cast<int64_t>(CountUsedTerminalEntries()) > limit + 1)
        return TerminalServerAdmission::TooManySessions;
    return TerminalServerAdmission::Accept;
}

void ts_table_detail::SetTableName(const char* name) {
    gTableName = name != nullptr ? name : kDefaultTableName;
}

const char* ts_table_detail::TableName() {
    return gTableName.c_str();
}

void ts_table_detail::ResetProcessState() {
    // After a fork the descriptor is shared with the parent: closing it keeps the parent's lock.
    CloseTable();
    gLockDepth = 0;
    gSessionNumber = -1;
    gTerminalServerKnown = false;
    gTerminalServer = false;
}

bool ts_table_detail::LockTable() {
    EnsureTable();
    return LockMapped();
}

void ts_table_detail::UnlockTable() {
    if (gView != nullptr && gLockDepth > 0)
        UnlockMapped();
}

TerminalTableEntry* ts_table_detail::MappedEntries() {
    return gView;
}
