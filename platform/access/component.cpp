#include "platform/access/component.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

struct ClassEntry {
    CLSID clsid;
    std::string progId;
    uint32_t contexts;
    IClassFactory* factory;
};

std::mutex& TableLock() {
    static std::mutex lock;
    return lock;
}

std::vector<ClassEntry>& Table() {
    static std::vector<ClassEntry> table;
    return table;
}

} // namespace

HRESULT RegisterComponentClass(const CLSID& clsid, const char* progId, uint32_t contexts,
                               IClassFactory* factory) {
    if (factory == nullptr || contexts == 0)
        return E_INVALIDARG;
    factory->AddRef();
    IClassFactory* replaced = nullptr;
    {
        std::lock_guard<std::mutex> guard(TableLock());
        auto& table = Table();
        ClassEntry entry{clsid, progId ? progId : "", contexts, factory};
        bool found = false;
        for (ClassEntry& e : table) {
            if (e.clsid == clsid) {
                replaced = e.factory;
                e = entry;
                found = true;
                break;
            }
        }
        if (!found)
            table.push_back(entry);
    }
    if (replaced)
        replaced->Release();
    return S_OK;
}

void RevokeComponentClass(const CLSID& clsid) {
    IClassFactory* factory = nullptr;
    {
        std::lock_guard<std::mutex> guard(TableLock());
        auto& table = Table();
        for (auto it = table.begin(); it != table.end(); ++it) {
            if (it->clsid == clsid) {
                factory = it->factory;
                table.erase(it);
                break;
            }
        }
    }
    if (factory)
        factory->Release();
}

HRESULT ClassIdFromProgId(const char* progId, CLSID* out) {
    if (progId == nullptr || out == nullptr)
        return E_INVALIDARG;
    std::lock_guard<std::mutex> guard(TableLock());
    for (const ClassEntry& e : Table()) {
        if (!e.progId.empty() && e.progId == progId) {
            *out = e.clsid;
            return S_OK;
        }
    }
    return CO_E_CLASSSTRING;
}

HRESULT CreateComponentInstance(const CLSID& clsid, uint32_t contexts, const IID& iid, void** out) {
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    IClassFactory* factory = nullptr;
    {
        std::lock_guard<std::mutex> guard(TableLock());
        for (const ClassEntry& e : Table()) {
            if (e.clsid == clsid && (e.contexts & contexts) != 0) {
                factory = e.factory;
                factory->AddRef();
                break;
            }
        }
    }
    if (factory == nullptr)
        return REGDB_E_CLASSNOTREG;
    // Created outside the table lock: a constructor may itself create components.
    HRESULT hr = factory->CreateInstance(nullptr, iid, out);
    factory->Release();
    if (FAILED(hr))
        *out = nullptr;
    return hr;
}

void* LoadComponentLibrary(const char* path, ComponentLibraryError* error) {
    ComponentLibraryError local;
    ComponentLibraryError& err = error ? *error : local;
    err = {};
    if (path == nullptr || *path == '\0') {
        err.code = kLoadErrorModuleNotFound;
        err.message = "no library file named";
        return nullptr;
    }
    // Tell a missing or unreadable file from one that is not a library: callers word them differently.
    if (access(path, R_OK) != 0) {
        err.code = errno == EACCES ? kLoadErrorAccessDenied : kLoadErrorModuleNotFound;
        err.message = std::string(path) + ": " + std::strerror(errno);
        return nullptr;
    }
    void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* text = dlerror();
        err.code = kLoadErrorBadFormat;
        err.message = text ? text : std::string(path) + ": not a loadable library";
    }
    return library;
}

ClassObjectEntry FindClassObjectEntry(void* library) {
    if (library == nullptr)
        return nullptr;
    return reinterpret_cast<ClassObjectEntry>(dlsym(library, kClassObjectEntry));
}

void UnloadComponentLibrary(void* library) {
    if (library)
        dlclose(library);
}
