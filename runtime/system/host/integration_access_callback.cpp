#include "runtime/system/host/integration_access_callback.h"

#include "platform/access/quor_access.h"
#include "runtime/system/host/framework_common.h"
#include "runtime/system/host/protocol_handler_unit.h"

namespace {

CQuorAccessTav_CallbackFacade* gQuorAccessFacade = nullptr;

// The common shape of the forwarding operations: the platform's HRESULT becomes a status.
template <typename Call> HRESULT Forward(IQuorAccess* access, uint32_t* status, Call call) {
    if (status == nullptr)
        return E_FAIL;
    *status = 0;
    if (access == nullptr) {
        *status = 1;
        return S_OK;
    }
    HRESULT hr = call(access);
    if (*status == 0 && FAILED(hr))
        *status = 3;
    return S_OK;
}

} // namespace

CQuorAccessTav_CallbackFacade::CQuorAccessTav_CallbackFacade() {
    CLSID clsid;
    if (FAILED(ClassIdFromProgId(kQuorAccessProgId, &clsid)))
        return;
    void* access = nullptr;
    if (SUCCEEDED(CreateComponentInstance(clsid, kQuorAccessContexts, IID_IQuorAccess, &access)))
        m_access = static_cast<IQuorAccess*>(access);
}

CQuorAccessTav_CallbackFacade::~CQuorAccessTav_CallbackFacade() {
    ReleaseAccessObject();
}

void CQuorAccessTav_CallbackFacade::ReleaseAccessObject() {
    if (m_access) {
        m_access->Release();
        m_access = nullptr;
    }
}

HRESULT CQuorAccessTav_CallbackFacade::PassContext(bool system, const GUID& context) {
    if (m_access == nullptr)
        return E_NOINTERFACE;
    void* face = nullptr;
    if (FAILED(m_access->QueryInterface(IID_IQuorAccessContext, &face)) || face == nullptr)
        return E_NOINTERFACE;
    auto* contexts = static_cast<IQuorAccessContext*>(face);
    HRESULT hr = system ? contexts->SetSystemContext(context) : contexts->SetEnvironmentContext(context);
    contexts->Release();
    return hr;
}

HRESULT CQuorAccessTav_CallbackFacade::AccessUnit(void* unit, uint32_t a, uint32_t* status) {
    if (status == nullptr)
        return E_FAIL;
    *status = 0;
    if (m_access == nullptr) {
        *status = 1;
        return S_OK;
    }
    if (unit == nullptr) {
        *status = 5;
        return S_OK;
    }
    // The platform may know the unit only by its identity: it says so with E_INVALIDARG.
    if (m_access->Method08(unit, a, status) != E_INVALIDARG)
        return S_OK;
    GUID identity{};
    IPhUnitServices* units = GetPhUnitServices();
    if (units == nullptr || !units->GetUnitIdentity(unit, &identity)) {
        *status = 5;
        return S_OK;
    }
    HRESULT hr = m_access->Method07(identity, a, status);
    if (*status == 0 && FAILED(hr))
        *status = 3;
    return S_OK;
}

#define TAV_FORWARD(call) return Forward(m_access, status, [&](IQuorAccess* p) { return p->call; })

HRESULT CQuorAccessTav_CallbackFacade::Access02(uint32_t a, uint32_t b, uint32_t c, uint32_t* status) {
    TAV_FORWARD(Method09(a, b, c, status));
}
HRESULT CQuorAccessTav_CallbackFacade::Access03(uint32_t a, uint32_t b, uint32_t* status) {
    TAV_FORWARD(Method10(a, b, status));
}
HRESULT CQuorAccessTav_CallbackFacade::Access04(uint32_t a, uint32_t b, uint32_t* status) {
    TAV_FORWARD(Method11(a, b, status));
}
HRESULT CQuorAccessTav_CallbackFacade::Access05(uint32_t a, uint32_t b, uint32_t* status) {
    TAV_FORWARD(Method12(a, b, status));
}
HRESULT CQuorAccessTav_CallbackFacade::Access06(uint32_t a, GUID id, uint32_t b, uint32_t* status) {
    TAV_FORWARD(Method13(a, id, b, status));
}
HRESULT CQuorAccessTav_CallbackFacade::Access07(uint32_t a, GUID id, uint32_t b, uint32_t* status) {
    TAV_FORWARD(Method14(a, id, b, status));
}
HRESULT CQuorAccessTav_CallbackFacade::Access08(uint32_t a, uint32_t b, uint32_t* status) {
    TAV_FORWARD(Method15(a, b, status));
}
HRESULT CQuorAccessTav_CallbackFacade::Access09(uint32_t a, uint32_t b, uint32_t* status) {
    TAV_FORWARD(Method16(a, b, status));
}
HRESULT CQuorAccessTav_CallbackFacade::Access10(uint32_t a, uint32_t b, uint32_t* status) {
    TAV_FORWARD(Method17(a, b, status));
}
// Slots 11 and 12 reach the platform's methods in the opposite order.
HRESULT CQuorAccessTav_CallbackFacade::Access11(uint32_t a, uint32_t b, uint32_t* status) {
    TAV_FORWARD(Method19(a, b, status));
}
HRESULT CQuorAccessTav_CallbackFacade::Access12(uint32_t a, uint32_t b, uint32_t c, uint32_t* status) {
    TAV_FORWARD(Method18(a, b, c, status));
}
HRESULT CQuorAccessTav_CallbackFacade::Access13(uint32_t a, uint32_t b, uint32_t* status) {
    TAV_FORWARD(Method20(a, b, status));
}
HRESULT CQuorAccessTav_CallbackFacade::Access14(uint32_t a, uint32_t b, uint32_t c, uint32_t* status) {
    TAV_FORWARD(Method21(a, b, c, status));
}
HRESULT CQuorAccessTav_CallbackFacade::Access15(uint32_t a, uint32_t b, uint32_t* status) {
    TAV_FORWARD(Method22(a, b, status));
}
HRESULT CQuorAccessTav_CallbackFacade::Access16(uint32_t a, uint32_t b, uint32_t* status) {
    TAV_FORWARD(Method23(a, b, status));
}
HRESULT CQuorAccessTav_CallbackFacade::Access17(uint32_t a, uint32_t b, uint32_t* status) {
    TAV_FORWARD(Method24(a, b, status));
}
HRESULT CQuorAccessTav_CallbackFacade::Access18(uint32_t a, GUID id, uint32_t b, uint32_t* status) {
    TAV_FORWARD(Method25(a, id, b, status));
}
HRESULT CQuorAccessTav_CallbackFacade::Access19(uint32_t a, uint32_t b, uint32_t* status) {
    TAV_FORWARD(Method26(a, b, status));
}
HRESULT CQuorAccessTav_CallbackFacade::Access20(uint32_t a, uint32_t b, uint32_t* status) {
    TAV_FORWARD(Method27(a, b, status));
}
HRESULT CQuorAccessTav_CallbackFacade::Access21(uint32_t a, uint32_t b, uint32_t c, uint32_t* status) {
    TAV_FORWARD(Method28(a, b, c, status));
}
HRESULT CQuorAccessTav_CallbackFacade::Access22(uint32_t a, uint32_t b, uint32_t c, uint32_t* status) {
    TAV_FORWARD(Method29(a, b, c, status));
}
HRESULT CQuorAccessTav_CallbackFacade::Access23(uint32_t a, uint32_t b, uint32_t* status) {
    TAV_FORWARD(Method30(a, b, status));
}
HRESULT CQuorAccessTav_CallbackFacade::Access24(uint32_t a, uint32_t b, uint32_t c, uint32_t d,
                                                uint32_t* status) {
    TAV_FORWARD(Method31(a, b, c, d, status));
}
HRESULT CQuorAccessTav_CallbackFacade::Access25(uint32_t a, uint32_t b, uint32_t c, uint32_t* status) {
    TAV_FORWARD(Method32(a, b, c, status));
}
HRESULT CQuorAccessTav_CallbackFacade::Access26(uint32_t a, uint32_t* status) {
    TAV_FORWARD(Method33(a, status));
}

#undef TAV_FORWARD

HRESULT RegisterQuorAccessCallback() {
    if (gQuorAccessFacade != nullptr)
        return S_OK;
    CFrameworkCommon* registry = CFrameworkCommon::Instance();
    gQuorAccessFacade = new CQuorAccessTav_CallbackFacade;
    registry->RegisterCallbackInterface(IID_IQuorAccessTavCallback, gQuorAccessFacade);
    return S_OK;
}

void ReleaseQuorAccessCallback(int32_t phase) {
    if (phase == 3 && gQuorAccessFacade != nullptr)
        gQuorAccessFacade->ReleaseAccessObject();
}

HRESULT SetQuorSystemContext(const GUID& context) {
    return gQuorAccessFacade ? gQuorAccessFacade->PassContext(true, context) : E_FAIL;
}

HRESULT SetQuorEnvironmentContext(const GUID& context) {
    return gQuorAccessFacade ? gQuorAccessFacade->PassContext(false, context) : E_FAIL;
}

CQuorAccessTav_CallbackFacade* QuorAccessCallback() {
    return gQuorAccessFacade;
}
