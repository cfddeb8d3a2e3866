#include "source/ApplicationLayer/CC_Compiler/builtin_protocol_handlers.h"

#include "runtime/base/heap_callback_facade.h"
#include "runtime/system/host/framework_common.h"
#include "runtime/system/host/integration_access_callback.h"
#include "runtime/system/host/protocol_handler_instance.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace {

constexpr char kVendor[] = "Orvane";
constexpr char kVersion[] = "6.1.1000.69 ; 2020-11-25";

// Copies at most size characters; terminated only when the text is shorter than size.
void CopyBounded(char* destination, const char* text, uint32_t size) {
    size_t n = std::strlen(text);
    if (n > size)
        n = size;
    std::memcpy(destination, text, n);
    if (n < size)
        destination[n] = '\0';
}

// Copies at most size characters into a buffer of 50 and always terminates; a null buffer is
// passed over.
void CopyTerminated(char* destination, const char* text, uint32_t size) {
    if (destination == nullptr)
        return;
    size_t n = std::strlen(text);
    if (n > size)
        n = size;
    if (n > 49)
        n = 49;
    std::memcpy(destination, text, n);
    destination[n] = '\0';
}

template <typename T> T* Query(ICommonCallback* common, const IID& iid) {
    ICallback* service = nullptr;
    common->QueryCallbackInterface(iid, &service);
    return static_cast<T*>(service);
}

// A failing query gives its result; a query that succeeds without a service gives E_NOINTERFACE.
HRESULT QueryRequired(ICommonCallback* common, const IID& iid, ICallback** out) {
    HRESULT hr = common->QueryCallbackInterface(iid, out);
    if (FAILED(hr))
        return hr;
    return *out != nullptr ? S_OK : E_NOINTERFACE;
}

template <typename T> IUnknown* Create() {
    T* object = new (std::nothrow) T;
    return object ? static_cast<IPhCommonTav*>(object) : nullptr;
}

uint32_t CountDown(uint32_t* count) {
    return --*count;
}

} // namespace

void RegisterBuiltInProtocolHandlers() {
    RegisterBuiltInPh(CLSID_CPhTrellinkTav, &Create<CPhTrellinkTav>);
    RegisterBuiltInPh(CLSID_CPhSimulationTav, &Create<CPhSimulationTav>);
    RegisterBuiltInPh(CLSID_CPhQT540Tav, &Create<CPhQT540Tav>);
}

// --- CPhSimulationTav ------------------------------------------------------------------------

HRESULT CPhSimulationTav::QueryInterface(const IID& iid, void** out) {
    if (out == nullptr)
        return E_POINTER;
    if (iid == IID_IPhCommonTav)
        *out = static_cast<IPhCommonTav*>(this);
    else if (iid == IID_IPhConfigTav)
        *out = static_cast<IPhConfigTav*>(this);
    else {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

uint32_t CPhSimulationTav::AddRef() {
    return ++m_refCount;
}

uint32_t CPhSimulationTav::Release() {
    uint32_t count = CountDown(&m_refCount);
    if (count == 0)
        delete this;
    return count;
}

HRESULT CPhSimulationTav::GetProductInfo(char* vendor, char* productName, char* productVersion,
                                         uint32_t size) {
    CopyTerminated(vendor, kVendor, size);
    CopyTerminated(productName, "PhSimulationTav", size);
    CopyTerminated(productVersion, kVersion, size);
    return S_OK;
}

HRESULT CPhSimulationTav::Initialize(ICommonCallback* common) {
    if (common == nullptr)
        return E_FAIL;
    m_common = common;
    m_heap = Query<IHeapCallback>(common, IID_IHeapCallback);
    m_config2 = Query<ICallback>(common, IID_IConfigTavCallback2);
    m_messages = Query<ICallback>(common, IID_IMessagesTavCallback);
    m_systemUtilities = Query<ICallback>(common, IID_ISystemUtilitiesCallback);
    m_quorAccess = Query<IQuorAccessTavCallback>(common, IID_IQuorAccessTavCallback);
    return S_OK;
}

// --- CPhTrellinkTav --------------------------------------------------------------------------

CPhTrellinkTav::CPhTrellinkTav() : m_context(new (std::nothrow) TrellinkCompileContext) {}

CPhTrellinkTav::~CPhTrellinkTav() {
    delete m_context;
}

HRESULT CPhTrellinkTav::QueryInterface(const IID& iid, void** out) {
    if (out == nullptr)
        return E_POINTER;
    if (iid == IID_IPhCommonTav)
        *out = static_cast<IPhCommonTav*>(this);
    else if (iid == IID_IPhConfigTav1)
        *out = static_cast<IPhConfigTav1*>(this);
    else if (iid == IID_IPhExternalConfigTav1)
        *out = static_cast<IPhExternalConfigTav1*>(this);
    else {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

uint32_t CPhTrellinkTav::AddRef() {
    return ++m_refCount;
}

uint32_t CPhTrellinkTav::Release() {
    uint32_t count = CountDown(&m_refCount);
    if (count == 0)
        delete this;
    return count;
}

HRESULT CPhTrellinkTav::GetProductInfo(char* vendor, char* productName, char* productVersion, uint32_t size) {
    if (vendor == nullptr || productName == nullptr || productVersion == nullptr)
        return E_FAIL;
    CopyBounded(vendor, kVendor, size);
    CopyBounded(productName, "PHTrellinkTav", size);
    CopyBounded(productVersion, kVersion, size);
    return S_OK;
}

HRESULT CPhTrellinkTav::Initialize(ICommonCallback* common) {
    if (common == nullptr || m_context == nullptr)
        return E_FAIL;
    m_config1 = m_context->config1 = Query<ICallback>(common, IID_IConfigTavCallback1);
    m_externalConfig = Query<ICallback>(common, IID_IExternalConfigTavCallback);
    m_messages = m_context->messages = Query<ICallback>(common, IID_IMessagesTavCallback);
    m_crc = m_context->crc = Query<ICallback>(common, IID_ICRCCallback);
    m_context->systemUtilities = Query<ICallback>(common, IID_ISystemUtilitiesCallback);
    return S_OK;
}

// --- CPhQT540Tav -----------------------------------------------------------------------------

HRESULT CPhQT540Tav::QueryInterface(const IID& iid, void** out) {
    if (out == nullptr)
        return E_POINTER;
    if (iid == IID_IPhCommonTav)
        *out = static_cast<IPhCommonTav*>(this);
    else if (iid == IID_IPhConfigTav)
        *out = static_cast<IPhConfigTav*>(this);
    else if (iid == IID_IPhOLUTav)
        *out = static_cast<IPhOLUTav*>(this);
    else {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

uint32_t CPhQT540Tav::AddRef() {
    return ++m_refCount;
}

uint32_t CPhQT540Tav::Release() {
    uint32_t count = CountDown(&m_refCount);
    if (count == 0)
        delete this;
    return count;
}

HRESULT CPhQT540Tav::GetProductInfo(char* vendor, char* productName, char* productVersion, uint32_t size) {
    if (vendor == nullptr || productName == nullptr || productVersion == nullptr || size == 0)
        return E_INVALIDARG;
    char version[50];
    std::snprintf(version, sizeof version, "%d.%d.%d.%d ; %s", 6, 1, 1001, 0, "2020-04-20");
    CopyBounded(vendor, kVendor, size);
    CopyBounded(productName, "Safety Module PH", size);
    CopyBounded(productVersion, version, size);
    return S_OK;
}

HRESULT CPhQT540Tav::Initialize(ICommonCallback* common) {
    if (common == nullptr)
        return E_INVALIDARG;
    HRESULT hr = QueryRequired(common, IID_IConfigTavCallback1, &m_config1);
    if (hr == S_OK)
        hr = QueryRequired(common, IID_IMessagesTavCallback, &m_messages);
    if (hr == S_OK)
        hr = QueryRequired(common, IID_IOLUTavCallback, &m_olu);
    if (hr == S_OK)
        hr = QueryRequired(common, IID_ISystemUtilitiesCallback1, &m_systemUtilities1);
    return hr;
}
