#pragma once
// The central storage in one SQLite database file, for one machine: several processes and threads
// share the file (each thread on a connection of its own); writers take the database's write lock for
// the whole of a transaction, readers never wait for them (write-ahead log); every commit is on disk
// before it returns, and a process that dies mid-transaction leaves the last committed state.

#include "platform/storage/ny_storage.h"

#include <string>

// Opens (creating when missing) the database at path. Waits up to busyMs for another writer.
// The session works for who (this machine and the login name when empty).
HRESULT OpenSqliteStorage(const std::string& path, uint32_t busyMs, INyStorage** storage);
HRESULT OpenSqliteStorage(const std::string& path, uint32_t busyMs, const NyWorkplace& who,
                          INyStorage** storage);

inline constexpr uint32_t kDefaultStorageBusyMs = 10000;
