#pragma once
// The CRC host service for protocol-handler plug-ins: they create, feed and read CCITT accumulators
// through this interface instead of linking the CRC classes. Every operation returns E_FAIL only when
// its status pointer is nil, otherwise S_OK with the outcome in *status.

#include "runtime/base/callback.h"
#include "runtime/base/hresult.h"

#include <cstddef>
#include <cstdint>

class CRC;

enum CRCFacadeStatus : int32_t {
    CRC_FACADE_OK = 0,
    CRC_FACADE_NOT_A_CRC = 1,       // the pointer is not a live accumulator
    CRC_FACADE_CREATE_FAILED = 2,
    CRC_FACADE_UNKNOWN_KIND = 3,
    CRC_FACADE_NIL_ARGUMENT = 4,
    CRC_FACADE_ADD_FAILED = 5,
};

inline constexpr int32_t kCRCKindCCITT = 0;

// Slot order is the binary contract with separately built plug-ins.
class ICRCCallback : public ICallback {
public:
    virtual HRESULT CreateCRC(int32_t kind, CRC** crc, int32_t* status) = 0;
    virtual HRESULT ReleaseCRC(CRC** crc, int32_t* status) = 0;
    virtual HRESULT AddBool(CRC* crc, int value, int32_t* status) = 0;
    virtual HRESULT AddFloat(CRC* crc, float value, int32_t* status) = 0;
    virtual HRESULT AddInt16(CRC* crc, int16_t value, int32_t* status) = 0;
    virtual HRESULT AddInt32(CRC* crc, int32_t value, int32_t* status) = 0;
    virtual HRESULT AddUChar(CRC* crc, const unsigned char* bytes, uint32_t count, int32_t* status) = 0;
    virtual HRESULT AddUInt16(CRC* crc, uint16_t value, int32_t* status) = 0;
    virtual HRESULT AddUInt32(CRC* crc, uint32_t value, int32_t* status) = 0;
    virtual HRESULT GetCRC(CRC* crc, uint32_t* value, int32_t* status) = 0;
    virtual HRESULT ResetCRC(CRC* crc, int32_t* status) = 0;
};

// Lives on the typed heap as an element of type vCRC_CallbackFacade; stateless.
class CRCCallbackFacade : public ICRCCallback {
public:
    static void* operator new(std::size_t size);
    static void operator delete(void* object);

    HRESULT CreateCRC(int32_t kind, CRC** crc, int32_t* status) override;
    HRESULT ReleaseCRC(CRC** crc, int32_t* status) override;
    HRESULT AddBool(CRC* crc, int value, int32_t* status) override;
    HRESULT AddFloat(CRC* crc, float value, int32_t* status) override;
    HRESULT AddInt16(CRC* crc, int16_t value, int32_t* status) override;
    HRESULT AddInt32(CRC* crc, int32_t value, int32_t* status) override;
    HRESULT AddUChar(CRC* crc, const unsigned char* bytes, uint32_t count, int32_t* status) override;
    HRESULT AddUInt16(CRC* crc, uint16_t value, int32_t* status) override;
    HRESULT AddUInt32(CRC* crc, uint32_t value, int32_t* status) override;
    HRESULT GetCRC(CRC* crc, uint32_t* value, int32_t* status) override;
    HRESULT ResetCRC(CRC* crc, int32_t* status) override;
};

// Registers the facade's element size and creates a facade.
CRCCallbackFacade* NewCRCCallbackFacade();

// The host-service layer registers the facade under IID_ICRCCallback; from then on the registry owns it.
using CRCFacadeRegistrar = void (*)(ICallback* facade);
void SetCRCFacadeRegistrar(CRCFacadeRegistrar registrar);
// Module initialisation: creates the facade and hands it to the registrar. Without a registrar nothing
// would own it, so it is not created.
void RegisterCRCFacade();
// Module shut-down: the reset phases 0 and 1 register the facade again.
void CRCFacadePhase(int32_t phase);
