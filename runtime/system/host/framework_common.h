#pragma once
// The host-service registry: protocol handlers ask one object, the common call-back, for each host
// service by 16-byte interface identity. One registry serves the whole process; a per-instance
// registry (one per configured protocol-handler instance or hardware compile) holds that instance's
// own services and falls back to the process-wide one for everything else.

#include "runtime/base/callback.h"
#include "runtime/base/hresult.h"

#include <cstdint>

class CFrameworkCommon {
public:
    static constexpr int32_t kCapacity = 50;

    // The process-wide registry, created empty on first use and never destroyed.
    static CFrameworkCommon* Instance();
    // The process-wide registry when it exists, without creating it.
    static CFrameworkCommon* InstanceIfCreated();
    // A new, empty registry, owned by the caller (in practice by a CCommon_CallbackFacade).
    static CFrameworkCommon* Create();

    // Deletes every registered object once, however many identities it was registered under.
    virtual ~CFrameworkCommon();

    CFrameworkCommon(const CFrameworkCommon&) = delete;
    CFrameworkCommon& operator=(const CFrameworkCommon&) = delete;

    // Appends the pair; the registry owns the service from now on. A full registry logs the
    // refusal and drops the pair (the service is not deleted: its registrant may still hold it).
    void RegisterCallbackInterface(const GUID& iid, ICallback* service);

    // S_OK with the first service registered under the identity (here, else in the process-wide
    // registry); E_NOINTERFACE with *out null otherwise. E_FAIL when out is null.
    HRESULT QueryCallbackInterface(const GUID& iid, ICallback** out);

    int32_t LastIndex() const { return m_lastIndex; }

private:
    CFrameworkCommon() = default;

    HRESULT Lookup(const GUID& iid, ICallback** out);

    int32_t m_lastIndex = -1;
    GUID m_ids[kCapacity];
    ICallback* m_services[kCapacity] = {};
};

// Lets the heap register its call-back facade here when it initialises; call before InitHeap.
void InstallHostServiceRegistry();

class ICommonCallback : public ICallback {
public:
    virtual HRESULT QueryCallbackInterface(const GUID& iid, ICallback** out) = 0;
};

// The common call-back handed to a protocol handler; it owns the registry it serves.
class CCommon_CallbackFacade : public ICommonCallback {
public:
    explicit CCommon_CallbackFacade(CFrameworkCommon* registry) : m_registry(registry) {}
    ~CCommon_CallbackFacade() override;

    CCommon_CallbackFacade(const CCommon_CallbackFacade&) = delete;
    CCommon_CallbackFacade& operator=(const CCommon_CallbackFacade&) = delete;

    HRESULT QueryCallbackInterface(const GUID& iid, ICallback** out) override;

    CFrameworkCommon* Registry() const { return m_registry; }

private:
    CFrameworkCommon* m_registry;
};
