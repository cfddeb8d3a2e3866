#pragma once
// The language resource library: a shared object per language ("resources_enu.so" ...) that holds
// every user-interface text by identifier. The framework's resource handle names the library the
// program's texts come from.

#include <cstdint>
#include <memory>
#include <string>

// The table a language library exports through kResourceTableEntry, ordered by strictly ascending
// identifier. Texts are zero-terminated 8-bit text in the language's code page.
struct TavResourceString {
    uint32_t id;
    const char* text;
};
struct TavResourceTable {
    uint32_t count;
    const TavResourceString* strings;
};
using TavResourceTableEntry = const TavResourceTable* (*)();

namespace platform::ui {

inline constexpr char kResourceTableEntry[] = "TavResourceStrings";

class ResourceLibrary {
public:
    // Loads the library by file name (searched as for any shared library, first beside the program)
    // or by path. Null, with the loader's explanation in *error, when it cannot be loaded or carries
    // no well-formed table.
    static std::unique_ptr<ResourceLibrary> Load(const std::string& fileName, std::string* error = nullptr);
    ~ResourceLibrary();
    ResourceLibrary(const ResourceLibrary&) = delete;
    ResourceLibrary& operator=(const ResourceLibrary&) = delete;

    // The text of the identifier; null when the table has none.
    const char* String(uint32_t id) const;
    uint32_t Count() const { return table_->count; }

private:
    ResourceLibrary(void* handle, const TavResourceTable* table) : handle_(handle), table_(table) {}

    void* handle_;
    const TavResourceTable* table_;
};

// The framework's resource handle (not owned); null while none is set.
void SetResourceHandle(const ResourceLibrary* library);
const ResourceLibrary* ResourceHandle();
// The text of the identifier in the current resource library; empty when there is no library or the
// identifier is missing (as a failed string load leaves the framework string empty).
const char* LoadResourceString(uint32_t id);

} // namespace platform::ui
