#pragma once
// Tests only: stores of each kind in a folder of the test's own or on the test database server, and
// small builders of documents.

#include "platform/os/temp_dir_test_util.h"
#include "platform/storage/com_ptr.h"
#include "platform/storage/folder_store.h"
#include "platform/storage/ny_storage.h"
#include "platform/storage/postgres_test_util.h"
#include "platform/storage/sqlite_store.h"

#include <gtest/gtest.h>

#include <string>

namespace platform::storage::testing {

enum class StoreKind { Sqlite, Folder, Postgres };

// Every kind, for the suites that run on each.
inline auto AllStoreKinds() {
    return ::testing::Values(StoreKind::Sqlite, StoreKind::Folder, StoreKind::Postgres);
}

inline std::string StoreName(StoreKind kind) {
    switch (kind) {
    case StoreKind::Sqlite:
        return "Sqlite";
    case StoreKind::Folder:
        return "Folder";
    case StoreKind::Postgres:
        return "Postgres";
    }
    return "?";
}

// A new, empty storage: a file or folder in the test's folder, or a storage on the test server.
inline std::string StoreLocation(StoreKind kind, const std::string& folder) {
    switch (kind) {
    case StoreKind::Sqlite:
        return folder + "/central.db";
    case StoreKind::Folder:
        return folder + "/central";
    case StoreKind::Postgres:
        return PostgresTestServer::Get().NewStorage();
    }
    return {};
}

inline HRESULT OpenStoreAt(StoreKind kind, const std::string& location, uint32_t busyMs,
                           const NyWorkplace& who, INyStorage** store) {
    switch (kind) {
    case StoreKind::Sqlite:
        return OpenSqliteStorage(location, busyMs, who, store);
    case StoreKind::Folder:
        return OpenFolderStorage(location, busyMs, who, store);
    case StoreKind::Postgres:
        return OpenPostgresStorage(location, busyMs, who, store);
    }
    return E_INVALIDARG;
}

// A new session on the store at the location, for a workplace of its own when one is named.
inline ComPtr<INyStorage> OpenStore(StoreKind kind, const std::string& location, uint32_t busyMs = 2000,
                                    const NyWorkplace& who = {}) {
    ComPtr<INyStorage> store;
    HRESULT hr = OpenStoreAt(kind, location, busyMs, who, store.ReleaseAndGetAddressOf());
    EXPECT_EQ(hr, S_OK) << NyErrorDescription();
    return store;
}

// In the SetUp of a suite on every kind: the server for its storages.
#define REQUIRE_STORE(kind)                                                                                  \
    do {                                                                                                     \
        if ((kind) == ::platform::storage::testing::StoreKind::Postgres)                                     \
            REQUIRE_TEST_DATABASE_SERVER();                                                                  \
    } while (0)

inline GUID Id(uint32_t n) {
    GUID g;
    g.Data1 = n;
    g.Data2 = 0x1234;
    return g;
}

inline std::u16string U(const char* text) {
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

inline NyDocumentFacts Facts(uint32_t target, const char* kind, const char* name, const char* saveDate) {
    return NyDocumentFacts{Id(target), U(kind), U(name), U(saveDate)};
}

} // namespace platform::storage::testing
