#include "runtime/system/host/protocol_handler_base.h"

// The defaults answer E_NOTIMPL, after the argument checks every handler shares: E_FAIL without an
// error word, and error word 3 for arguments a real handler could not work with.

namespace {

HRESULT ConfigDefault(void* unit, void* previousUnit, uint32_t* err) {
    if (err == nullptr)
        return E_FAIL;
    if (unit == nullptr && previousUnit != nullptr)
        *err = 3;
    return E_NOTIMPL;
}

HRESULT TerminateDefault(uint32_t* err) {
    return err == nullptr ? E_FAIL : E_NOTIMPL;
}

HRESULT ExternalDefault(void* unit, uint32_t value, uint32_t* err) {
    if (err == nullptr)
        return E_FAIL;
    if (unit == nullptr || value == 0)
        *err = 3;
    return E_NOTIMPL;
}

} // namespace

HRESULT CPhCommonTav_Base::GetProductInfo(char* vendor, char* productName, char* productVersion,
                                          uint32_t size) {
    if (vendor == nullptr || productName == nullptr || productVersion == nullptr || size == 0)
        return E_FAIL;
    return S_OK;
}

HRESULT CPhCommonTav_Base::Initialize(ICommonCallback* common) {
    if (common == nullptr)
        return E_FAIL;
    m_common = common;
    return S_OK;
}

HRESULT CPhConfigTav_Base::Compile(void* unit, void* previousUnit, uint32_t* err) {
    return ConfigDefault(unit, previousUnit, err);
}
HRESULT CPhConfigTav_Base::CompileSecondStep(void* unit, void* previousUnit, uint32_t* err) {
    return ConfigDefault(unit, previousUnit, err);
}
HRESULT CPhConfigTav_Base::Terminate(uint32_t* err) {
    return TerminateDefault(err);
}

HRESULT CPhConfigTav_Base1::Compile(void* unit, void* previousUnit, uint32_t* err) {
    return ConfigDefault(unit, previousUnit, err);
}
HRESULT CPhConfigTav_Base1::CompileSecondStep(void* unit, void* previousUnit, uint32_t* err) {
    return ConfigDefault(unit, previousUnit, err);
}
HRESULT CPhConfigTav_Base1::Terminate(uint32_t* err) {
    return TerminateDefault(err);
}
HRESULT CPhConfigTav_Base1::CalculateScanCycle(void*, uint32_t*, uint32_t*, uint32_t*, uint32_t* err) {
    return err == nullptr ? E_FAIL : E_NOTIMPL;
}

HRESULT CPhExternalConfigTav1_Base::GetExtConfigData(void* unit, uint32_t value, uint32_t* err) {
    return ExternalDefault(unit, value, err);
}
HRESULT CPhExternalConfigTav1_Base::UpdateSettings(void* unit, uint32_t value, uint32_t* err) {
    return ExternalDefault(unit, value, err);
}
HRESULT CPhExternalConfigTav1_Base::Request5(void* unit, uint32_t value, uint16_t value16, uint32_t* err) {
    if (err == nullptr)
        return E_FAIL;
    if (unit == nullptr || value == 0 || value16 == 0)
        *err = 3;
    return E_NOTIMPL;
}
HRESULT CPhExternalConfigTav1_Base::Request6(void* unit, uint16_t value16, uint32_t a, uint32_t b,
                                             uint32_t* err) {
    if (err == nullptr)
        return E_FAIL;
    if (unit == nullptr || a == 0 || b == 0 || value16 == 0xFFFF)
        *err = 3;
    return E_NOTIMPL;
}

HRESULT CPhOLUTav_Base::CheckFirmwareUpgrade(void* unit, uint32_t* primary, uint32_t* backup, uint8_t* mode,
                                             uint32_t* err) {
    if (err == nullptr)
        return E_FAIL;
    if (unit == nullptr || primary == nullptr || backup == nullptr || mode == nullptr)
        *err = 2;
    return E_NOTIMPL;
}
