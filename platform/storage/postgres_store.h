#pragma once
// The central storage on a database server, for a team of engineers on a plant network: every
// workstation keeps a connection of its own (one per thread) to the same database. A writer holds
// the storage's write lock for the whole of a transaction, as in the one-machine store; readers never
// wait for it. A lost connection fails the call in hand with NY_E_DISCONNECTED; the open transaction
// is then gone, and the next transaction connects again.

#include "platform/storage/ny_storage.h"

#include <string>

// Opens a session on the database that the connection text names (the database client's own
// "key=value" or URI form). The password comes from the text or the user's password file; it is
// never part of a message. Waits up to busyMs for another writer.
HRESULT OpenPostgresStorage(const std::string& connection, uint32_t busyMs, const NyWorkplace& who,
                            INyStorage** storage);

// The connection text without its password, for messages.
std::string PostgresConnectionLabel(const std::string& connection);
