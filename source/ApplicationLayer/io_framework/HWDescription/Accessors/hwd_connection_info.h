#pragma once
// How a hardware unit type takes part in variable connections and what a failed I/O connection or I/O
// configuration leads to.

#include <cstdint>

class IHWTypeInfo;

class IHWDConnectionInfo {
public:
    virtual ~IHWDConnectionInfo() = default;

    // 0 no connection, 1 own unit, 2 all units, 3 all units without check.
    virtual int32_t GetConnectType(IHWTypeInfo* typeInfo) = 0;
    // 1 no failure, 2 failure.
    virtual int32_t GetIOConnect(IHWTypeInfo* typeInfo) = 0;
    virtual int32_t GetIOConfig(IHWTypeInfo* typeInfo) = 0;
};

class CHWDConnectionInfo : public IHWDConnectionInfo {
public:
    static IHWDConnectionInfo* GetInstance();
    ~CHWDConnectionInfo() override = default;

    int32_t GetConnectType(IHWTypeInfo* typeInfo) override;
    int32_t GetIOConnect(IHWTypeInfo* typeInfo) override;
    int32_t GetIOConfig(IHWTypeInfo* typeInfo) override;

private:
    CHWDConnectionInfo() = default;
};
