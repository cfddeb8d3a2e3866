#include "platform/ui/resource_library.h"

#include <algorithm>
#include <dlfcn.h>

namespace platform::ui {

namespace {

const ResourceLibrary* gResourceHandle = nullptr;

bool WellFormed(const TavResourceTable* table) {
    if (!table || (table->count > 0 && !table->strings))
        return false;
    for (uint32_t i = 0; i < table->count; ++i) {
        if (!table->strings[i].text)
            return false;
        if (i > 0 && table->strings[i - 1].id >= table->strings[i].id)
            return false;
    }
    return true;
}

} // namespace

std::unique_ptr<ResourceLibrary> ResourceLibrary::Load(const std::string& fileName, std::string* error) {
    // A bare name is looked for along the program's own library path (beside the program). The loader
    // takes that path from whoever calls it, so the call goes straight to it: dlopen may be wrapped by a
    // sanitizer's library, whose path would be searched instead.
    void* handle = ::dlmopen(LM_ID_BASE, fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        if (error) {
            const char* reason = ::dlerror();
            *error = reason ? reason : fileName + ": cannot be loaded";
        }
        return nullptr;
    }
    auto entry = reinterpret_cast<TavResourceTableEntry>(::dlsym(handle, kResourceTableEntry));
    const TavResourceTable* table = entry ? entry() : nullptr;
    if (!WellFormed(table)) {
        if (error)
            *error = fileName + ": not a language resource library";
        ::dlclose(handle);
        return nullptr;
    }
    return std::unique_ptr<ResourceLibrary>(new ResourceLibrary(handle, table));
}

ResourceLibrary::~ResourceLibrary() {
    if (gResourceHandle == this)
        gResourceHandle = nullptr;
    ::dlclose(handle_);
}

const char* ResourceLibrary::String(uint32_t id) const {
    const TavResourceString* begin = table_->strings;
    const TavResourceString* end = begin + table_->count;
    const TavResourceString* found = std::lower_bound(
        begin, end, id, [](const TavResourceString& entry, uint32_t key) { return entry.id < key; });
    return found != end && found->id == id ? found->text : nullptr;
}

void SetResourceHandle(const ResourceLibrary* library) {
    gResourceHandle = library;
}

const ResourceLibrary* ResourceHandle() {
    return gResourceHandle;
}

const char* LoadResourceString(uint32_t id) {
    const char* text = gResourceHandle ? gResourceHandle->String(id) : nullptr;
    return text ? text : "";
}

} // namespace platform::ui
