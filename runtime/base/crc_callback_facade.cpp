#include "runtime/base/crc_callback_facade.h"

#include "runtime/base/crc_ccitt.h"
#include "runtime/base/heap.h"

#include <algorithm>
#include <new>

namespace {

constexpr uint32_t kFacadeElementSize = 8;

CRCFacadeRegistrar gRegistrar = nullptr;

// Status nil is the one failure the HRESULT reports; everything else goes into *status.
HRESULT Answer(int32_t* status, int32_t outcome) {
    *status = outcome;
    return S_OK;
}

// The common guard of every slot that takes an accumulator.
int32_t CheckAccumulator(const CRC* crc) {
    if (crc == nullptr)
        return CRC_FACADE_NIL_ARGUMENT;
    return CRC::IsLiveAccumulator(crc) ? CRC_FACADE_OK : CRC_FACADE_NOT_A_CRC;
}

template <typename Add> HRESULT AddValue(CRC* crc, int32_t* status, Add add) {
    if (status == nullptr)
        return E_FAIL;
    if (const int32_t check = CheckAccumulator(crc); check != CRC_FACADE_OK)
        return Answer(status, check);
    return Answer(status, add(*crc) == CRC_SUCCESS ? CRC_FACADE_OK : CRC_FACADE_ADD_FAILED);
}

} // namespace

void* CRCCallbackFacade::operator new(std::size_t size) {
    return NewElem(0, std::max(static_cast<uint32_t>(size), kFacadeElementSize), 0, vCRC_CallbackFacade);
}

void CRCCallbackFacade::operator delete(void* object) {
    if (object != nullptr)
        FreeElem(&object);
}

HRESULT CRCCallbackFacade::CreateCRC(int32_t kind, CRC** crc, int32_t* status) {
    if (status == nullptr)
        return E_FAIL;
    if (crc == nullptr)
        return Answer(status, CRC_FACADE_NIL_ARGUMENT);
    if (kind != kCRCKindCCITT)
        return Answer(status, CRC_FACADE_UNKNOWN_KIND);
    *crc = new (std::nothrow) CRC_CCITT;
    return Answer(status, *crc != nullptr ? CRC_FACADE_OK : CRC_FACADE_CREATE_FAILED);
}

HRESULT CRCCallbackFacade::ReleaseCRC(CRC** crc, int32_t* status) {
    if (status == nullptr)
        return E_FAIL;
    if (crc == nullptr)
        return Answer(status, CRC_FACADE_NIL_ARGUMENT);
    if (const int32_t check = CheckAccumulator(*crc); check != CRC_FACADE_OK)
        return Answer(status, check);
    delete *crc;
    *crc = nullptr;
    return Answer(status, CRC_FACADE_OK);
}

HRESULT CRCCallbackFacade::AddBool(CRC* crc, int value, int32_t* status) {
    return AddValue(crc, status, [value](CRC& c) { return c.AddBool(value); });
}

HRESULT CRCCallbackFacade::AddFloat(CRC* crc, float value, int32_t* status) {
    return AddValue(crc, status, [value](CRC& c) { return c.AddFloat(value); });
}

HRESULT CRCCallbackFacade::AddInt16(CRC* crc, int16_t value, int32_t* status) {
    return AddValue(crc, status, [value](CRC& c) { return c.AddInt16(value); });
}

HRESULT CRCCallbackFacade::AddInt32(CRC* crc, int32_t value, int32_t* status) {
    return AddValue(crc, status, [value](CRC& c) { return c.AddInt32(value); });
}

HRESULT CRCCallbackFacade::AddUChar(CRC* crc, const unsigned char* bytes, uint32_t count, int32_t* status) {
    if (status == nullptr)
        return E_FAIL;
    if (const int32_t check = CheckAccumulator(crc); check != CRC_FACADE_OK)
        return Answer(status, check);
    const CRCResult result = crc->AddUChar(bytes, count);
    if (result == CRC_NIL_ARGUMENT)
        return Answer(status, CRC_FACADE_NIL_ARGUMENT);
    return Answer(status, result == CRC_SUCCESS ? CRC_FACADE_OK : CRC_FACADE_ADD_FAILED);
}

HRESULT CRCCallbackFacade::AddUInt16(CRC* crc, uint16_t value, int32_t* status) {
    return AddValue(crc, status, [value](CRC& c) { return c.AddUInt16(value); });
}

HRESULT CRCCallbackFacade::AddUInt32(CRC* crc, uint32_t value, int32_t* status) {
    return AddValue(crc, status, [value](CRC& c) { return c.AddUInt32(value); });
}

HRESULT CRCCallbackFacade::GetCRC(CRC* crc, uint32_t* value, int32_t* status) {
    if (status == nullptr)
        return E_FAIL;
    if (const int32_t check = CheckAccumulator(crc); check != CRC_FACADE_OK)
        return Answer(status, check);
    if (value == nullptr)
        return Answer(status, CRC_FACADE_NIL_ARGUMENT);
    *value = crc->GetCRC();
    return Answer(status, CRC_FACADE_OK);
}

HRESULT CRCCallbackFacade::ResetCRC(CRC* crc, int32_t* status) {
    if (status == nullptr)
        return E_FAIL;
    if (const int32_t check = CheckAccumulator(crc); check != CRC_FACADE_OK)
        return Answer(status, check);
    crc->Reset();
    return Answer(status, CRC_FACADE_OK);
}

CRCCallbackFacade* NewCRCCallbackFacade() {
    ElementSizeTable[vCRC_CallbackFacade] = kFacadeElementSize;
    return new CRCCallbackFacade;
}

void SetCRCFacadeRegistrar(CRCFacadeRegistrar registrar) { gRegistrar = registrar; }

void RegisterCRCFacade() {
    if (gRegistrar != nullptr)
        gRegistrar(NewCRCCallbackFacade());
}

void CRCFacadePhase(int32_t phase) {
    if (phase == 0 || phase == 1)
        RegisterCRCFacade();
}
