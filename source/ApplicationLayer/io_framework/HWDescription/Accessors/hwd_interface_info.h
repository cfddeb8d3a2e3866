#pragma once
// The interface of a hardware unit type: interface and I/O system type, what a failed hardware
// configuration leads to, and the classes of the protocol-handler components created for its units.
// A simulation clone answers with the fixed values of the simulated interface.

#include "runtime/base/guid.h"

#include <cstdint>

class IHWTypeInfo;

// The classes of the simulated interface's protocol-handler components.
inline constexpr GUID kSimulationCLSID = {
    0xC5AF76E6, 0xCD9A, 0x4396, {0xBC, 0xFB, 0xAD, 0xE7, 0x6C, 0xBF, 0x8C, 0x56}};
inline constexpr GUID kSimulationCtrlCLSID = {
    0xDF022ECD, 0xF301, 0x4185, {0xB5, 0xD3, 0x90, 0x7F, 0x83, 0x5E, 0xCA, 0xA7}};
// The interface and I/O system type of a simulated unit that has any.
inline constexpr uint32_t kCIGInterface = 24;
inline constexpr uint32_t kCIGIOSysType = 4;
// What a failed hardware configuration of a simulated unit leads to.
inline constexpr uint32_t kHWConfigFail = 2;

class IHWDInterfaceInfo {
public:
    virtual ~IHWDInterfaceInfo() = default;

    virtual GUID GetCLSID(IHWTypeInfo* typeInfo) = 0;
    virtual GUID GetCtrlCLSID(IHWTypeInfo* typeInfo) = 0;
    virtual uint32_t GetInterfaceType(IHWTypeInfo* typeInfo) = 0;
    virtual uint32_t GetIoSysType(IHWTypeInfo* typeInfo) = 0;
    // 1 no failure, 2 failure.
    virtual uint32_t GetHWConfig(IHWTypeInfo* typeInfo) = 0;
};

class CHWDInterfaceInfo : public IHWDInterfaceInfo {
public:
    static IHWDInterfaceInfo* GetInstance();
    ~CHWDInterfaceInfo() override = default;

    GUID GetCLSID(IHWTypeInfo* typeInfo) override;
    GUID GetCtrlCLSID(IHWTypeInfo* typeInfo) override;
    uint32_t GetInterfaceType(IHWTypeInfo* typeInfo) override;
    uint32_t GetIoSysType(IHWTypeInfo* typeInfo) override;
    uint32_t GetHWConfig(IHWTypeInfo* typeInfo) override;

private:
    CHWDInterfaceInfo() = default;
};
