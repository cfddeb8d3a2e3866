#pragma once
// Makes the platform's storage class creatable by its class identity, bound to one place where the
// documents live: "sqlite:" and a database file, or "folder:" and a folder.

#include "platform/access/component.h"
#include "platform/storage/ny_storage.h"

#include <cstdint>
#include <string>
#include <string_view>

struct NyStorageLocation {
    enum class Kind { Sqlite, Folder };
    Kind kind = Kind::Sqlite;
    std::string path;
    uint32_t busyMs = 10000;
    NyWorkplace who; // empty: this machine and the login name
};

// False for another prefix or an empty path.
bool ParseStorageConnection(std::string_view text, NyStorageLocation* location);

// Every creation of the class opens a new session on the location.
HRESULT RegisterNyStorageClass(const NyStorageLocation& location);
void RevokeNyStorageClass();
