#pragma once
// The host service through which protocol handlers reach the aspect-integration platform's access
// service. The facade creates the platform's access object once and passes each operation on to
// one method of it, turning the outcome into a status that protocol handlers understand:
//   0 passed on, nothing else reported; 1 no access object (no platform, or released at exit);
//   3 the platform's method failed and left the status at 0; 5 (unit form only) no unit given or
//   its identity unknown; any other value as the platform's method wrote it.
// Every operation returns E_FAIL for a null status pointer and S_OK otherwise.

#include "runtime/base/callback.h"
#include "runtime/base/hresult.h"

#include <cstdint>

class IQuorAccess;

class IQuorAccessTavCallback : public ICallback {
public:
    virtual HRESULT AccessUnit(void* unit, uint32_t a, uint32_t* status) = 0; // slot 1
    virtual HRESULT Access02(uint32_t a, uint32_t b, uint32_t c, uint32_t* status) = 0;
    virtual HRESULT Access03(uint32_t a, uint32_t b, uint32_t* status) = 0;
    virtual HRESULT Access04(uint32_t a, uint32_t b, uint32_t* status) = 0;
    virtual HRESULT Access05(uint32_t a, uint32_t b, uint32_t* status) = 0;
    virtual HRESULT Access06(uint32_t a, GUID id, uint32_t b, uint32_t* status) = 0;
    virtual HRESULT Access07(uint32_t a, GUID id, uint32_t b, uint32_t* status) = 0;
    virtual HRESULT Access08(uint32_t a, uint32_t b, uint32_t* status) = 0;
    virtual HRESULT Access09(uint32_t a, uint32_t b, uint32_t* status) = 0;
    virtual HRESULT Access10(uint32_t a, uint32_t b, uint32_t* status) = 0;
    virtual HRESULT Access11(uint32_t a, uint32_t b, uint32_t* status) = 0;
    virtual HRESULT Access12(uint32_t a, uint32_t b, uint32_t c, uint32_t* status) = 0;
    virtual HRESULT Access13(uint32_t a, uint32_t b, uint32_t* status) = 0;
    virtual HRESULT Access14(uint32_t a, uint32_t b, uint32_t c, uint32_t* status) = 0;
    virtual HRESULT Access15(uint32_t a, uint32_t b, uint32_t* status) = 0;
    virtual HRESULT Access16(uint32_t a, uint32_t b, uint32_t* status) = 0;
    virtual HRESULT Access17(uint32_t a, uint32_t b, uint32_t* status) = 0;
    virtual HRESULT Access18(uint32_t a, GUID id, uint32_t b, uint32_t* status) = 0;
    virtual HRESULT Access19(uint32_t a, uint32_t b, uint32_t* status) = 0;
    virtual HRESULT Access20(uint32_t a, uint32_t b, uint32_t* status) = 0;
    virtual HRESULT Access21(uint32_t a, uint32_t b, uint32_t c, uint32_t* status) = 0;
    virtual HRESULT Access22(uint32_t a, uint32_t b, uint32_t c, uint32_t* status) = 0;
    virtual HRESULT Access23(uint32_t a, uint32_t b, uint32_t* status) = 0;
    virtual HRESULT Access24(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t* status) = 0;
    virtual HRESULT Access25(uint32_t a, uint32_t b, uint32_t c, uint32_t* status) = 0;
    virtual HRESULT Access26(uint32_t a, uint32_t* status) = 0;
};

class CQuorAccessTav_CallbackFacade : public IQuorAccessTavCallback {
public:
    // Creates the platform's access object when the platform has registered it.
    CQuorAccessTav_CallbackFacade();
    ~CQuorAccessTav_CallbackFacade() override;

    CQuorAccessTav_CallbackFacade(const CQuorAccessTav_CallbackFacade&) = delete;
    CQuorAccessTav_CallbackFacade& operator=(const CQuorAccessTav_CallbackFacade&) = delete;

    HRESULT AccessUnit(void* unit, uint32_t a, uint32_t* status) override;
    HRESULT Access02(uint32_t a, uint32_t b, uint32_t c, uint32_t* status) override;
    HRESULT Access03(uint32_t a, uint32_t b, uint32_t* status) override;
    HRESULT Access04(uint32_t a, uint32_t b, uint32_t* status) override;
    HRESULT Access05(uint32_t a, uint32_t b, uint32_t* status) override;
    HRESULT Access06(uint32_t a, GUID id, uint32_t b, uint32_t* status) override;
    HRESULT Access07(uint32_t a, GUID id, uint32_t b, uint32_t* status) override;
    HRESULT Access08(uint32_t a, uint32_t b, uint32_t* status) override;
    HRESULT Access09(uint32_t a, uint32_t b, uint32_t* status) override;
    HRESULT Access10(uint32_t a, uint32_t b, uint32_t* status) override;
    HRESULT Access11(uint32_t a, uint32_t b, uint32_t* status) override;
    HRESULT Access12(uint32_t a, uint32_t b, uint32_t c, uint32_t* status) override;
    HRESULT Access13(uint32_t a, uint32_t b, uint32_t* status) override;
    HRESULT Access14(uint32_t a, uint32_t b, uint32_t c, uint32_t* status) override;
    HRESULT Access15(uint32_t a, uint32_t b, uint32_t* status) override;
    HRESULT Access16(uint32_t a, uint32_t b, uint32_t* status) override;
    HRESULT Access17(uint32_t a, uint32_t b, uint32_t* status) override;
    HRESULT Access18(uint32_t a, GUID id, uint32_t b, uint32_t* status) override;
    HRESULT Access19(uint32_t a, uint32_t b, uint32_t* status) override;
    HRESULT Access20(uint32_t a, uint32_t b, uint32_t* status) override;
    HRESULT Access21(uint32_t a, uint32_t b, uint32_t c, uint32_t* status) override;
    HRESULT Access22(uint32_t a, uint32_t b, uint32_t c, uint32_t* status) override;
    HRESULT Access23(uint32_t a, uint32_t b, uint32_t* status) override;
    HRESULT Access24(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t* status) override;
    HRESULT Access25(uint32_t a, uint32_t b, uint32_t c, uint32_t* status) override;
    HRESULT Access26(uint32_t a, uint32_t* status) override;

    bool HasAccessObject() const { return m_access != nullptr; }
    // Drops the access object; every operation answers status 1 from then on.
    void ReleaseAccessObject();
    // Passes the platform's system (true) or environment context on; E_NOINTERFACE without an
    // access object or when it has no context face.
    HRESULT PassContext(bool system, const GUID& context);

private:
    IQuorAccess* m_access = nullptr;
};

// Module initialisation: creates the process-wide facade and registers it with the host-service
// registry. A second call changes nothing.
HRESULT RegisterQuorAccessCallback();
// Module shut-down: phase 3 releases the access object; the facade stays registered.
void ReleaseQuorAccessCallback(int32_t phase);
// E_FAIL when the facade does not exist; otherwise the facade's PassContext.
HRESULT SetQuorSystemContext(const GUID& context);
HRESULT SetQuorEnvironmentContext(const GUID& context);

// The process-wide facade, null before RegisterQuorAccessCallback.
CQuorAccessTav_CallbackFacade* QuorAccessCallback();
