#include "platform/storage/interface_table.h"

#include "platform/storage/com_ptr.h"
#include "platform/storage/ny_storage.h"

#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace {

struct Entry {
    ComPtr<IUnknown> object;
    std::thread::id owner;
    std::map<std::thread::id, ComPtr<IUnknown>> proxies;
};

} // namespace

struct InterfaceTable::Impl {
    std::mutex lock;
    std::map<uint32_t, Entry> entries;
    uint32_t nextCookie = 1;
};

InterfaceTable::InterfaceTable() : impl_(std::make_unique<Impl>()) {}

InterfaceTable::~InterfaceTable() = default;

HRESULT InterfaceTable::RegisterInterfaceInGlobal(IUnknown* object, const IID& iid, uint32_t* cookie) {
    if (cookie == nullptr)
        return E_POINTER;
    *cookie = 0;
    if (object == nullptr)
        return E_INVALIDARG;
    ComPtr<IUnknown> answered;
    HRESULT hr = object->QueryInterface(iid, reinterpret_cast<void**>(answered.ReleaseAndGetAddressOf()));
    if (FAILED(hr))
        return hr;
    std::lock_guard<std::mutex> guard(impl_->lock);
    uint32_t id = impl_->nextCookie++;
    impl_->entries.emplace(id, Entry{ComPtr<IUnknown>(object), std::this_thread::get_id(), {}});
    *cookie = id;
    return S_OK;
}

HRESULT InterfaceTable::RevokeInterfaceFromGlobal(uint32_t cookie) {
    Entry removed;
    {
        std::lock_guard<std::mutex> guard(impl_->lock);
        auto it = impl_->entries.find(cookie);
        if (it == impl_->entries.end())
            return E_INVALIDARG;
        removed = std::move(it->second);
        impl_->entries.erase(it);
    }
    // The references go outside the lock: a release may close a connection.
    return S_OK;
}

HRESULT InterfaceTable::GetInterfaceFromGlobal(uint32_t cookie, const IID& iid, void** out) {
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    ComPtr<IUnknown> object;
    {
        std::lock_guard<std::mutex> guard(impl_->lock);
        auto it = impl_->entries.find(cookie);
        if (it == impl_->entries.end())
            return E_INVALIDARG;
        Entry& entry = it->second;
        std::thread::id self = std::this_thread::get_id();
        if (self == entry.owner) {
            object = entry.object;
        } else if (auto proxy = entry.proxies.find(self); proxy != entry.proxies.end()) {
            object = proxy->second;
        } else {
            ComPtr<INyThreadProxySource> source;
            if (SUCCEEDED(entry.object.As(IID_INyThreadProxySource, &source))) {
                HRESULT hr = source->CreateThreadProxy(object.ReleaseAndGetAddressOf());
                if (FAILED(hr))
                    return hr;
            } else {
                object = entry.object;
            }
            entry.proxies.emplace(self, object);
        }
    }
    return object->QueryInterface(iid, out);
}
