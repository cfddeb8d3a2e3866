#pragma once
// The interfaces a protocol-handler plug-in implements, in the slot order the host calls them
// (slots 0 to 2 are IUnknown's). Unit handles are opaque to the plug-in; "err" is the plug-in's
// 32-bit error word, non-zero when it rejects a request. Plug-ins built separately from the host
// include this header only: it needs no library.

#include "platform/access/component.h"

class ICommonCallback;

inline constexpr IID IID_IPhCommonTav{
    0xFD586B01, 0x1EC6, 0x47FF, {0xB4, 0x20, 0xBF, 0x86, 0x9F, 0x5B, 0x63, 0x85}};
inline constexpr IID IID_IPhConfigTav{
    0xFD586B02, 0x1EC6, 0x47FF, {0xB4, 0x20, 0xBF, 0x86, 0x9F, 0x5B, 0x63, 0x85}};
inline constexpr IID IID_IPhConfigTav1{
    0x2FD1C457, 0x86A0, 0x44A4, {0xAA, 0x69, 0xE2, 0x0C, 0xA9, 0x72, 0x56, 0x75}};
inline constexpr IID IID_IPhExternalConfigTav1{
    0xD0D39710, 0x563F, 0x4950, {0x88, 0x94, 0xCC, 0x2C, 0x8E, 0x30, 0x59, 0xE6}};
inline constexpr IID IID_IPhExternalConfigTav2{
    0xDB041705, 0xE8E1, 0x418A, {0x88, 0x96, 0x11, 0x5F, 0xEE, 0x9F, 0x66, 0x3D}};
inline constexpr IID IID_IPhExternalConfigTav3{
    0xCBC6AC5C, 0x8A14, 0x40A0, {0x9F, 0x64, 0x29, 0x6E, 0x35, 0x6E, 0x79, 0xAC}};
inline constexpr IID IID_IPhIOAccessTav{
    0xFD586B03, 0x1EC6, 0x47FF, {0xB4, 0x20, 0xBF, 0x86, 0x9F, 0x5B, 0x63, 0x85}};
inline constexpr IID IID_IPhOLUTav{
    0xE078A807, 0x7864, 0x4D71, {0x91, 0x87, 0xF6, 0x83, 0x34, 0x4F, 0xCB, 0x56}};

// Class identities of the protocol handlers built into the system.
inline constexpr CLSID CLSID_CPhTrellinkTav{
    0x02A678FA, 0xCA7D, 0x4E4B, {0xAB, 0xEA, 0x88, 0x8C, 0xF8, 0xCC, 0xE2, 0xF8}};
inline constexpr CLSID CLSID_CPhSimulationTav{
    0xC5AF76E6, 0xCD9A, 0x4396, {0xBC, 0xFB, 0xAD, 0xE7, 0x6C, 0xBF, 0x8C, 0x56}};
inline constexpr CLSID CLSID_CPhQT540Tav{
    0xF834CC06, 0x8F2D, 0x457E, {0x88, 0xA7, 0xCD, 0x57, 0x97, 0xCD, 0x9C, 0xD1}};

class IPhCommonTav : public IUnknown {
public:
    // Three text buffers and the number of characters each may take.
    virtual HRESULT GetProductInfo(char* vendor, char* productName, char* productVersion, uint32_t size) = 0;
    // Hands the plug-in the common call-back, through which it finds the host services.
    virtual HRESULT Initialize(ICommonCallback* common) = 0;
    virtual ~IPhCommonTav() = default;
};

class IPhConfigTav : public IUnknown {
public:
    virtual HRESULT Compile(void* unit, void* previousUnit, uint32_t* err) = 0;
    virtual HRESULT CompileSecondStep(void* unit, void* previousUnit, uint32_t* err) = 0;
    virtual HRESULT Terminate(uint32_t* err) = 0;

protected:
    ~IPhConfigTav() = default;
};

class IPhConfigTav1 : public IPhConfigTav {
public:
    virtual HRESULT CalculateScanCycle(void* unit, uint32_t* calculatedScanCycle,
                                       uint32_t* configuredScanCycle, uint32_t* recommendedTaskCycle,
                                       uint32_t* err) = 0;

protected:
    ~IPhConfigTav1() = default;
};

// Values are 32-bit words whose meaning the caller and the plug-in agree on.
class IPhExternalConfigTav1 : public IUnknown {
public:
    virtual HRESULT GetExtConfigData(void* unit, uint32_t value, uint32_t* err) = 0;
    virtual HRESULT UpdateSettings(void* unit, uint32_t value, uint32_t* err) = 0;
    virtual HRESULT Request5(void* unit, uint32_t value, uint16_t value16, uint32_t* err) = 0;
    virtual HRESULT Request6(void* unit, uint16_t value16, uint32_t a, uint32_t b, uint32_t* err) = 0;

protected:
    ~IPhExternalConfigTav1() = default;
};

class IPhExternalConfigTav2 : public IPhExternalConfigTav1 {
public:
    // The error word comes fourth here.
    virtual HRESULT Request7(void* unit, uint32_t a, uint32_t b, uint32_t* err, uint32_t c) = 0;
    virtual HRESULT Request8(void* unit, uint32_t a, uint32_t b, uint32_t* err) = 0;

protected:
    ~IPhExternalConfigTav2() = default;
};

class IPhExternalConfigTav3 : public IPhExternalConfigTav2 {
public:
    virtual HRESULT Request9(void* unit, uint32_t* err) = 0;

protected:
    ~IPhExternalConfigTav3() = default;
};

// Reads of values from the unit's I/O.
class IPhIOAccessTav : public IUnknown {
public:
    virtual HRESULT ReadValue(uint32_t what, uint32_t* value, uint32_t* err) = 0;
    virtual HRESULT ReadIndexedValue(uint32_t what, uint32_t* value, uint32_t* err, uint16_t index) = 0;
    virtual HRESULT ReadOtherValue(uint32_t what, uint32_t* value, uint32_t* err) = 0;

protected:
    ~IPhIOAccessTav() = default;
};

class IPhOLUTav : public IUnknown {
public:
    // Whether the unit's firmware may be upgraded online: a result for the primary and one for the
    // backup unit (0, 1, else 2).
    virtual HRESULT CheckFirmwareUpgrade(void* unit, uint32_t* primary, uint32_t* backup, uint8_t* mode,
                                         uint32_t* err) = 0;

protected:
    ~IPhOLUTav() = default;
};
