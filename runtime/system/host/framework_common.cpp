#include "runtime/system/host/framework_common.h"

#include "runtime/base/heap.h"
#include "runtime/base/heap_callback_facade.h"
#include "runtime/base/session_log.h"

#include <atomic>
#include <cstring>

namespace {

std::atomic<CFrameworkCommon*> gProcessRegistry{nullptr};

// Run by the heap's initialisation and early reset phases.
void RegisterHeapFacade() {
    CFrameworkCommon* registry = CFrameworkCommon::Instance();
    registry->RegisterCallbackInterface(IID_IHeapCallback, NewHeapCallbackFacade());
}

} // namespace

CFrameworkCommon* CFrameworkCommon::Instance() {
    CFrameworkCommon* registry = gProcessRegistry.load(std::memory_order_acquire);
    if (registry)
        return registry;
    CFrameworkCommon* created = new CFrameworkCommon;
    if (gProcessRegistry.compare_exchange_strong(registry, created, std::memory_order_acq_rel))
        return created;
    delete created; // another thread was first
    return registry;
}

CFrameworkCommon* CFrameworkCommon::InstanceIfCreated() {
    return gProcessRegistry.load(std::memory_order_acquire);
}

CFrameworkCommon* CFrameworkCommon::Create() {
    return new CFrameworkCommon;
}

CFrameworkCommon::~CFrameworkCommon() {
    // One object may stand behind several identities (versions of an interface, possibly through
    // different faces): delete each object once, recognised by its whole-object address, which is
    // taken for every entry before the first deletion.
    void* whole[kCapacity];
    for (int32_t i = 0; i <= m_lastIndex; ++i)
        whole[i] = m_services[i] ? dynamic_cast<void*>(m_services[i]) : nullptr;
    for (int32_t i = 0; i <= m_lastIndex; ++i) {
        if (whole[i] == nullptr)
            continue;
        bool seen = false;
        for (int32_t j = 0; j < i && !seen; ++j)
            seen = whole[j] == whole[i];
        if (!seen)
            delete m_services[i];
    }
}

void CFrameworkCommon::RegisterCallbackInterface(const GUID& iid, ICallback* service) {
    if (m_lastIndex >= kCapacity - 1) {
        mPrint(2, "PH Framework: RegisterCallbackInterface fail! (ID Pos:%02d, ID:0x%08lx)", m_lastIndex,
               static_cast<unsigned long>(iid.Data1));
        return;
    }
    ++m_lastIndex;
    std::memcpy(&m_ids[m_lastIndex], &iid, sizeof(GUID));
    m_services[m_lastIndex] = service;
}

HRESULT CFrameworkCommon::QueryCallbackInterface(const GUID& iid, ICallback** out) {
    if (out == nullptr)
        return E_FAIL;
    *out = nullptr;
    HRESULT result = E_NOINTERFACE;
    int32_t visited = 0;
    for (int32_t i = 0; i <= m_lastIndex; ++i) {
        ++visited;
        if (std::memcmp(&m_ids[i], &iid, sizeof(GUID)) == 0) {
            *out = m_services[i];
            result = S_OK;
            break;
        }
    }
    if (result == E_NOINTERFACE) {
        CFrameworkCommon* process = InstanceIfCreated();
        if (process != nullptr && process != this)
            result = process->QueryCallbackInterface(iid, out);
    }
    if (result == E_NOINTERFACE)
        mPrint(1,
               "PH Framework: QueryCallbackInterface failed. Unsupported interface (ID Pos:%02d, ID:0x%08lx)",
               visited, static_cast<unsigned long>(iid.Data1));
    return result;
}

void InstallHostServiceRegistry() {
    SetHeapFacadeRegistrar(&RegisterHeapFacade);
}

CCommon_CallbackFacade::~CCommon_CallbackFacade() {
    delete m_registry;
    m_registry = nullptr;
}

HRESULT CCommon_CallbackFacade::QueryCallbackInterface(const GUID& iid, ICallback** out) {
    if (m_registry == nullptr) {
        if (out == nullptr)
            return E_FAIL;
        *out = nullptr;
        return E_NOINTERFACE;
    }
    return m_registry->QueryCallbackInterface(iid, out);
}
