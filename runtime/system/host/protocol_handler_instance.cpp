#include "runtime/system/host/protocol_handler_instance.h"

#include "platform/access/component.h"
#include "runtime/base/session_log.h"
#include "runtime/system/host/protocol_handler_unit.h"

#include <mutex>
#include <string>
#include <vector>

namespace {

struct BuiltInPh {
    CLSID clsid;
    BuiltInPhCreator create;
};

std::mutex& BuiltInLock() {
    static std::mutex lock;
    return lock;
}

std::vector<BuiltInPh>& BuiltIns() {
    static std::vector<BuiltInPh> table;
    return table;
}

// Asks the unit type's component library for the class. errorCode and message describe a library
// that could not be loaded; they stay 0 and empty otherwise.
HRESULT CreateFromLibrary(const CLSID& clsid, const IID& iid, void** out, const std::string& path,
                          const std::string& typeName, uint32_t* errorCode, std::string* message) {
    ComponentLibraryError error;
    void* library = LoadComponentLibrary(path.c_str(), &error);
    if (library == nullptr) {
        *errorCode = error.code;
        *message = error.message;
        return E_FAIL;
    }
    ClassObjectEntry entry = FindClassObjectEntry(library);
    if (entry == nullptr) {
        UnloadComponentLibrary(library);
        return E_HANDLE;
    }
    // From here the library stays loaded for the life of the process.
    void* factory = nullptr;
    HRESULT hr = entry(clsid, IID_IClassFactory, &factory);
    if (SUCCEEDED(hr) && factory != nullptr) {
        hr = static_cast<IClassFactory*>(factory)->CreateInstance(nullptr, iid, out);
        static_cast<IClassFactory*>(factory)->Release();
    } else if (SUCCEEDED(hr)) {
        hr = E_FAIL; // an entry that answers success without a factory
    }
    if (*out == nullptr)
        mPrint(3, "Loading of dynamically linked dll '%s' for '%s' failed", path.c_str(), typeName.c_str());
    return hr;
}

} // namespace

void RegisterBuiltInPh(const CLSID& clsid, BuiltInPhCreator create) {
    std::lock_guard<std::mutex> guard(BuiltInLock());
    for (BuiltInPh& entry : BuiltIns()) {
        if (entry.clsid == clsid) {
            entry.create = create;
            return;
        }
    }
    BuiltIns().push_back({clsid, create});
}

HRESULT CreateBuiltInPh(const CLSID& clsid, const IID& iid, void** out) {
    if (out == nullptr)
        return E_FAIL;
    *out = nullptr;
    BuiltInPhCreator create = nullptr;
    {
        std::lock_guard<std::mutex> guard(BuiltInLock());
        for (const BuiltInPh& entry : BuiltIns()) {
            if (entry.clsid == clsid) {
                create = entry.create;
                break;
            }
        }
    }
    if (create == nullptr)
        return E_NOINTERFACE;
    IUnknown* object = create();
    if (object == nullptr)
        return E_OUTOFMEMORY;
    // Held for the question, so that an object that answers nothing is destroyed again.
    object->AddRef();
    HRESULT hr = object->QueryInterface(iid, out);
    object->Release();
    return hr;
}

HRESULT CreatePhInstance(void* unit, const IID& iid, void** out) {
    if (out == nullptr)
        return E_FAIL;
    *out = nullptr;
    IPhUnitServices* units = GetPhUnitServices();
    CLSID clsid;
    if (units == nullptr || unit == nullptr || !units->GetPhClassId(unit, &clsid))
        return E_FAIL;

    HRESULT hr = CreateComponentInstance(clsid, CLSCTX_INPROC_SERVER, iid, out);
    if (SUCCEEDED(hr))
        return hr;

    std::string typeName = units->GetTypeName(unit);
    uint32_t errorCode = 0;
    std::string message;
    hr = CreateFromLibrary(clsid, iid, out, units->GetPhLibraryPath(unit), typeName, &errorCode, &message);
    if (FAILED(hr))
        hr = CreateBuiltInPh(clsid, iid, out);
    if (FAILED(hr)) {
        std::string address = units->GetAddressText(unit);
        mPrint(2,
               "Loading of a dll (dyn linked) for the '%s' communication protocol for unit at position %s "
               "failed "
               "with error %d: %s",
               typeName.c_str(), address.c_str(), static_cast<int>(errorCode), message.c_str());
        mPrint(0, "Possible cause: debug dll");
    }
    return hr;
}
