#pragma once
// The aspect-integration platform's access service for protocol handlers, as the host reaches it.
// The platform installs a component class under the programmatic name below; where no platform is
// present nothing is registered and the host goes without the service. Methods are fixed by their
// position in the interface's table (0 to 2 are IUnknown's); their meaning is the platform's own.
// Every method takes a pointer to the caller's 32-bit status as its last argument.

#include "platform/access/component.h"

inline constexpr char kQuorAccessProgId[] = "PhQuorAccess.QuorAccess";

// Contexts the access object may be created in: in-process, handler, local or remote server.
constexpr uint32_t kQuorAccessContexts = 0x17;

inline constexpr IID IID_IQuorAccess{
    0x7929F92A, 0x9106, 0x4F94, {0x8D, 0x2C, 0x79, 0x90, 0x6B, 0x2E, 0x7D, 0x8F}};
inline constexpr IID IID_IQuorAccessContext{
    0xE8366FFB, 0xFAFE, 0x4E1B, {0x9F, 0xE7, 0x56, 0x27, 0x1A, 0xED, 0x6A, 0xF8}};

class IQuorAccess : public IUnknown {
public:
    // Positions 3 to 6 are not used by the host.
    virtual HRESULT Method03() { return E_NOTIMPL; }
    virtual HRESULT Method04() { return E_NOTIMPL; }
    virtual HRESULT Method05() { return E_NOTIMPL; }
    virtual HRESULT Method06() { return E_NOTIMPL; }
    virtual HRESULT Method07(GUID unitId, uint32_t a, uint32_t* status) = 0;
    virtual HRESULT Method08(void* unit, uint32_t a, uint32_t* status) = 0;
    virtual HRESULT Method09(uint32_t a, uint32_t b, uint32_t c, uint32_t* status) = 0;
    virtual HRESULT Method10(uint32_t a, uint32_t b, uint32_t* status) = 0;
    virtual HRESULT Method11(uint32_t a, uint32_t b, uint32_t* status) = 0;
    virtual HRESULT Method12(uint32_t a, uint32_t b, uint32_t* status) = 0;
    virtual HRESULT Method13(uint32_t a, GUID id, uint32_t b, uint32_t* status) = 0;
    virtual HRESULT Method14(uint32_t a, GUID id, uint32_t b, uint32_t* status) = 0;
    virtual HRESULT Method15(uint32_t a, uint32_t b, uint32_t* status) = 0;
    virtual HRESULT Method16(uint32_t a, uint32_t b, uint32_t* status) = 0;
    virtual HRESULT Method17(uint32_t a, uint32_t b, uint32_t* status) = 0;
    virtual HRESULT Method18(uint32_t a, uint32_t b, uint32_t c, uint32_t* status) = 0;
    virtual HRESULT Method19(uint32_t a, uint32_t b, uint32_t* status) = 0;
    virtual HRESULT Method20(uint32_t a, uint32_t b, uint32_t* status) = 0;
    virtual HRESULT Method21(uint32_t a, uint32_t b, uint32_t c, uint32_t* status) = 0;
    virtual HRESULT Method22(uint32_t a, uint32_t b, uint32_t* status) = 0;
    virtual HRESULT Method23(uint32_t a, uint32_t b, uint32_t* status) = 0;
    virtual HRESULT Method24(uint32_t a, uint32_t b, uint32_t* status) = 0;
    virtual HRESULT Method25(uint32_t a, GUID id, uint32_t b, uint32_t* status) = 0;
    virtual HRESULT Method26(uint32_t a, uint32_t b, uint32_t* status) = 0;
    virtual HRESULT Method27(uint32_t a, uint32_t b, uint32_t* status) = 0;
    virtual HRESULT Method28(uint32_t a, uint32_t b, uint32_t c, uint32_t* status) = 0;
    virtual HRESULT Method29(uint32_t a, uint32_t b, uint32_t c, uint32_t* status) = 0;
    virtual HRESULT Method30(uint32_t a, uint32_t b, uint32_t* status) = 0;
    virtual HRESULT Method31(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t* status) = 0;
    virtual HRESULT Method32(uint32_t a, uint32_t b, uint32_t c, uint32_t* status) = 0;
    virtual HRESULT Method33(uint32_t a, uint32_t* status) = 0;

protected:
    ~IQuorAccess() = default;
};

// The second face of the access object: the platform's system and environment contexts.
class IQuorAccessContext : public IUnknown {
public:
    virtual HRESULT Method03() { return E_NOTIMPL; }
    virtual HRESULT Method04() { return E_NOTIMPL; }
    virtual HRESULT Method05() { return E_NOTIMPL; }
    virtual HRESULT Method06() { return E_NOTIMPL; }
    virtual HRESULT SetSystemContext(GUID context) = 0;      // position 7
    virtual HRESULT SetEnvironmentContext(GUID context) = 0; // position 8

protected:
    ~IQuorAccessContext() = default;
};
