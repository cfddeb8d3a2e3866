#pragma once
// Makes the platform's storage class creatable by its class identity, bound to one place where the
// documents live: "sqlite:" and a database file, "folder:" and a folder, or "postgres:" and the
// connection to a database server (the database client's "key=value" or URI text).

#include "platform/access/component.h"
#include "platform/storage/ny_storage.h"

#include <cstdint>
#include <string>
#include <string_view>

struct NyStorageLocation {
    enum class Kind { Sqlite, Folder, Postgres };
    Kind kind = Kind::Sqlite;
    std::string path; // the file or folder, or the connection text of a server
    uint32_t busyMs = 10000;
    NyWorkplace who; // empty: this machine and the login name
};

// False for another prefix or an empty path.
bool ParseStorageConnection(std::string_view text, NyStorageLocation* location);

// Every creation of the class opens a new session on the location.
HRESULT RegisterNyStorageClass(const NyStorageLocation& location);
void RevokeNyStorageClass();
