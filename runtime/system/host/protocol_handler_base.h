#pragma once
// Base classes for the protocol handlers built into the system: each supplies the default of every
// operation a handler does not override. The concrete handler implements IUnknown once for all
// its faces.

#include "runtime/system/host/protocol_handler_interfaces.h"

class CPhCommonTav_Base : public IPhCommonTav {
public:
    // E_FAIL when a buffer is null or the size is 0, else S_OK; the buffers are left as they are.
    HRESULT GetProductInfo(char* vendor, char* productName, char* productVersion, uint32_t size) override;
    // Keeps the common call-back; E_FAIL for null.
    HRESULT Initialize(ICommonCallback* common) override;

protected:
    ICommonCallback* m_common = nullptr;
};

class CPhConfigTav_Base : public IPhConfigTav {
public:
    HRESULT Compile(void* unit, void* previousUnit, uint32_t* err) override;
    HRESULT CompileSecondStep(void* unit, void* previousUnit, uint32_t* err) override;
    HRESULT Terminate(uint32_t* err) override;
};

class CPhConfigTav_Base1 : public IPhConfigTav1 {
public:
    HRESULT Compile(void* unit, void* previousUnit, uint32_t* err) override;
    HRESULT CompileSecondStep(void* unit, void* previousUnit, uint32_t* err) override;
    HRESULT Terminate(uint32_t* err) override;
    HRESULT CalculateScanCycle(void* unit, uint32_t* calculatedScanCycle, uint32_t* configuredScanCycle,
                               uint32_t* recommendedTaskCycle, uint32_t* err) override;
};

class CPhExternalConfigTav1_Base : public IPhExternalConfigTav1 {
public:
    HRESULT GetExtConfigData(void* unit, uint32_t value, uint32_t* err) override;
    HRESULT UpdateSettings(void* unit, uint32_t value, uint32_t* err) override;
    HRESULT Request5(void* unit, uint32_t value, uint16_t value16, uint32_t* err) override;
    HRESULT Request6(void* unit, uint16_t value16, uint32_t a, uint32_t b, uint32_t* err) override;
};

class CPhOLUTav_Base : public IPhOLUTav {
public:
    HRESULT CheckFirmwareUpgrade(void* unit, uint32_t* primary, uint32_t* backup, uint8_t* mode,
                                 uint32_t* err) override;
};
