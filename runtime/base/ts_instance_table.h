#pragma once
// The table of running instances on a terminal server: 20 slots in shared memory that every session's
// instance sees, telling which login session and process hold which slot under which user name. It
// answers whether the same user already runs the system elsewhere and gives each process its
// per-session number (the slot index). On Linux a terminal session is the login session (getsid) and the
// table is a POSIX shared-memory object that is its own lock (an exclusive flock on it), so a crashed
// holder never blocks the others.

#include <cstdint>

class CString;

// Decided once per process: the setting Tav_SimulatedTerminalServer equal to "yes" (any case) simulates
// one; Linux itself offers no terminal-server feature.
bool IsTerminalServer();
// Not a terminal server, or the session identity is 0 or 1.
bool IsConsoleSession();
// The login session's identity on a terminal server, otherwise 0.
uint32_t CurrentTerminalSessionId();
// The session's user name on a terminal server; the string is left unchanged otherwise.
void CurrentTerminalUserName(CString& name);

// Opens or creates the table, frees the entries of processes that no longer run and claims this
// process's entry unless the same user already runs an instance. The other operations call it when the
// table is not mapped yet.
void InitTerminalServerTable();
// An entry in use belongs to another process and carries this session's user name (any case).
bool SameUserRunning();
// The cached number, or a free entry claimed for this process; -1 when none is free.
int32_t GetTerminalSessionNumber();
uint32_t CountUsedTerminalEntries();
// Frees this process's entry and closes the table.
void ReleaseTerminalSessionEntry();

// The start-up check of a terminal-server instance. The limit is the setting
// Tav_MaxNoOfSessionsOnTerminalServer as a decimal number, 10 when missing or not positive.
int32_t MaxSessionsOnTerminalServer();
enum class TerminalServerAdmission {
    Accept,
    SameUserRunning, // the user already runs the system in another process
    TooManySessions, // more entries in use than the limit plus one
};
TerminalServerAdmission CheckTerminalServerAdmission();

// Fixed layout of the shared table, little-endian.
inline constexpr int kTerminalTableEntries = 20;
inline constexpr uint32_t kTerminalEntrySize = 264;
inline constexpr uint32_t kTerminalTableSize = kTerminalTableEntries * kTerminalEntrySize; // 5280
inline constexpr uint32_t kFreeTerminalSession = 0xFFFFFFFFu;

struct TerminalTableEntry {
    uint32_t session;   // session identity of the holder; kFreeTerminalSession when free
    uint32_t process;   // process identity of the holder; 0 when free
    char userName[256]; // zero-terminated, at most 255 characters; empty when free
};
static_assert(sizeof(TerminalTableEntry) == kTerminalEntrySize, "fixed entry layout");

namespace ts_table_detail {
// The shared-memory name; tests use their own so that they never meet a running system.
inline constexpr const char* kDefaultTableName = "/Tav_TS_SHAREDMEMORY";
void SetTableName(const char* name);
const char* TableName();
// Forgets every process-local value (mapping, cached number and answers) without touching the table,
// as a freshly started process sees it.
void ResetProcessState();
// The table's lock (the table is opened first when needed); false when there is no table.
bool LockTable();
void UnlockTable();
// The mapped entries, nil when not mapped.
TerminalTableEntry* MappedEntries();
} // namespace ts_table_detail
