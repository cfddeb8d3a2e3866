#include "platform/access/component.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

struct ClassEntry {
    CLSID clsid;
    std::string progId;
    uint32_t contexts;
    IClassFactory* factory;
    uint32_t cookie = 0; // 0 for classes registered by identity alone
    bool suspended = false;
};

std::mutex& TableLock() {
    static std::mutex lock;
    return lock;
}

// Signalled whenever suspended classes are resumed or revoked.
std::condition_variable& TableChanged() {
    static std::condition_variable changed;
    return changed;
}

std::vector<ClassEntry>& Table() {
    static std::vector<ClassEntry> table;
    return table;
}

uint32_t gNextCookie = 1;
uint32_t gSuspendedWaitMs = kDefaultSuspendedClassWaitMs;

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
    TableChanged().notify_all();
    if (factory)
        factory->Release();
}

HRESULT RegisterClassObject(const CLSID& clsid, IUnknown* classObject, uint32_t contexts, uint32_t flags,
                            uint32_t* cookie) {
    if (cookie == nullptr)
        return E_POINTER;
    *cookie = 0;
    if (classObject == nullptr || contexts == 0 || (flags & REGCLS_MULTIPLEUSE) == 0)
        return E_INVALIDARG;
    void* asFactory = nullptr;
    HRESULT hr = classObject->QueryInterface(IID_IClassFactory, &asFactory);
    if (FAILED(hr))
        return hr;
    auto* factory = static_cast<IClassFactory*>(asFactory);
    {
        std::lock_guard<std::mutex> guard(TableLock());
        auto& table = Table();
        bool taken = false;
        for (const ClassEntry& e : table)
            taken = taken || e.clsid == clsid;
        if (!taken) {
            uint32_t given = gNextCookie++;
            if (gNextCookie == 0)
                gNextCookie = 1;
            table.push_back(ClassEntry{clsid, "", contexts, factory, given, (flags & REGCLS_SUSPENDED) != 0});
            *cookie = given;
            return S_OK;
        }
    }
    factory->Release();
    return CO_E_OBJISREG;
}

HRESULT ResumeClassObjects() {
    {
        std::lock_guard<std::mutex> guard(TableLock());
        for (ClassEntry& e : Table())
            e.suspended = false;
    }
    TableChanged().notify_all();
    return S_OK;
}

HRESULT RevokeClassObject(uint32_t cookie) {
    IClassFactory* factory = nullptr;
    {
        std::lock_guard<std::mutex> guard(TableLock());
        auto& table = Table();
        for (auto it = table.begin(); it != table.end(); ++it) {
            if (cookie != 0 && it->cookie == cookie) {
                factory = it->factory;
                table.erase(it);
                break;
            }
        }
    }
    if (factory == nullptr)
        return CO_E_OBJNOTREG;
    TableChanged().notify_all();
    factory->Release();
    return S_OK;
}

uint32_t SetSuspendedClassWait(uint32_t milliseconds) {
    std::lock_guard<std::mutex> guard(TableLock());
    uint32_t previous = gSuspendedWaitMs;
    gSuspendedWaitMs = milliseconds;
    return previous;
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
        std::unique_lock<std::mutex> guard(TableLock());
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(gSuspendedWaitMs);
        bool waitedOut = false;
        for (;;) {
            const ClassEntry* found = nullptr;
            for (const ClassEntry& e : Table()) {
                if (e.clsid == clsid && (e.contexts & contexts) != 0) {
                    found = &e;
                    break;
                }
            }
            if (found == nullptr)
                return REGDB_E_CLASSNOTREG;
            if (!found->suspended) {
                factory = found->factory;
                factory->AddRef();
                break;
            }
            if (waitedOut)
                return CO_E_SERVER_EXEC_FAILURE;
            // The server is still starting: its class objects serve no one until it resumes them.
            waitedOut = TableChanged().wait_until(guard, deadline) == std::cv_status::timeout;
        }
    }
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
