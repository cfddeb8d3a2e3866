#pragma once
// A table through which any thread obtains a pointer to a registered object that is valid on that
// thread. The thread that registers an object gets the object itself; another thread gets a proxy
// that the object makes for it (INyThreadProxySource), made once per thread and kept until the
// registration is revoked. Objects without that interface are handed out as they are.

#include "platform/access/component.h"

#include <cstdint>
#include <memory>

class InterfaceTable {
public:
    InterfaceTable();
    ~InterfaceTable();
    InterfaceTable(const InterfaceTable&) = delete;
    InterfaceTable& operator=(const InterfaceTable&) = delete;

    // The table holds a reference until the cookie is revoked. E_INVALIDARG for a null object,
    // E_NOINTERFACE when it does not answer iid.
    HRESULT RegisterInterfaceInGlobal(IUnknown* object, const IID& iid, uint32_t* cookie);
    // E_INVALIDARG for an unknown cookie.
    HRESULT RevokeInterfaceFromGlobal(uint32_t cookie);
    // An owned reference to the interface iid, valid on the calling thread.
    HRESULT GetInterfaceFromGlobal(uint32_t cookie, const IID& iid, void** out);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
