#pragma once
// The records the record forms of the storage's listings fill: plain values of the storage back end,
// which the storage engine turns into its own records.

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"
#include "runtime/base/ident.h"

// An application or controller: name and identity; an application also its folder (zero in the
// project's root folder).
struct StoredUnitRecord {
    CString name;
    GUID guid{};
    GUID folder{};
};

// A type: its name as a blank-padded identifier.
struct StoredTypeRecord {
    ident name{};
    GUID guid{};
};

struct StoredFolderRecord {
    CString name;
    GUID guid{};
    GUID parent{}; // zero directly below the project
};

// A library: its identity and its listing name ("Lib 1.2-3").
struct StoredLibraryRecord {
    GUID guid{};
    CString name;
};

struct StoredNamedRecord {
    CString name;
    GUID guid{};
};
