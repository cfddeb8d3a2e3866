#pragma once
// Inside the stores only: the entry of every store method and small helpers their files share.

#include "platform/storage/store_text.h"

#include "runtime/base/guid.h"

#include <string>

// Takes the connection's lock for the rest of the method; a store that has been shut down answers
// E_UNEXPECTED.
#define STORE_USABLE()                                                                                       \
    HRESULT usable = S_OK;                                                                                   \
    auto guard = Enter(&usable);                                                                             \
    if (FAILED(usable))                                                                                      \
    return usable

namespace platform::storage {

// Parent chains are short; the bound only guards against a damaged store.
inline constexpr int kMaxDepth = 1000;

inline bool IsNull(const GUID& guid) {
    return guid == GUID{};
}

// A document in messages: its name in quotes, when it has one, and its identity.
inline std::string Describe(const GUID& target, const std::u16string& name) {
    if (name.empty())
        return GuidLabel(target);
    return "'" + ToUtf8(name) + "' " + GuidLabel(target);
}

// Reads a regular file whole; 0, or the errno of the failure.
int ReadWholeFile(const std::string& path, std::string* bytes);

} // namespace platform::storage
