#pragma once
// Tests only: stores of each kind in a folder of the test's own, and small builders of documents.

#include "platform/os/temp_dir_test_util.h"
#include "platform/storage/com_ptr.h"
#include "platform/storage/folder_store.h"
#include "platform/storage/ny_storage.h"
#include "platform/storage/sqlite_store.h"

#include <gtest/gtest.h>

#include <string>

namespace platform::storage::testing {

enum class StoreKind { Sqlite, Folder };

inline std::string StoreName(StoreKind kind) {
    return kind == StoreKind::Sqlite ? "Sqlite" : "Folder";
}

inline std::string StoreLocation(StoreKind kind, const std::string& folder) {
    return kind == StoreKind::Sqlite ? folder + "/central.db" : folder + "/central";
}

// A new session on the store at the location, for a workplace of its own when one is named.
inline ComPtr<INyStorage> OpenStore(StoreKind kind, const std::string& location, uint32_t busyMs = 2000,
                                    const NyWorkplace& who = {}) {
    ComPtr<INyStorage> store;
    HRESULT hr = kind == StoreKind::Sqlite
                     ? OpenSqliteStorage(location, busyMs, who, store.ReleaseAndGetAddressOf())
                     : OpenFolderStorage(location, busyMs, who, store.ReleaseAndGetAddressOf());
    EXPECT_EQ(hr, S_OK) << NyErrorDescription();
    return store;
}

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
