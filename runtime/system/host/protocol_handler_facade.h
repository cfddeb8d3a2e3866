#pragma once
// The facades through which the rest of the system calls a hardware unit's protocol-handler
// instance. Their operations return small status codes:
//   0 ready or success; 1 no memory for the common facade; 2 the plug-in refused or failed an
//   external-configuration request; 8104 no configuration facade given; 8105 instance not created
//   or not initialised; 8106 a required interface is missing, or an I/O-access request failed;
//   100 connected or compatible, 201 no online-upgrade interface, 202 the check failed.

#include "runtime/base/guid.h"
#include "runtime/base/hresult.h"

#include <cstdint>

class CCommon_CallbackFacade;
class IPhCommonTav;
class IPhConfigTav;
class IPhConfigTav1;
class IPhExternalConfigTav1;
class IPhExternalConfigTav2;
class IPhExternalConfigTav3;
class IPhIOAccessTav;
class IPhOLUTav;

// Set to 1 while the external-configuration facade waits in the plug-in's slots 4, 7 and 8, so
// that the external-configuration call-backs know the plug-in is calling back from inside one.
void SetExtConfigCallFlag(uint8_t value);
uint8_t GetExtConfigCallFlag();

// Reference-counted base of the facades; each gets the next serial number of the process.
class CFacadePtr {
public:
    CFacadePtr();
    virtual ~CFacadePtr() = default;

    CFacadePtr(const CFacadePtr&) = delete;
    CFacadePtr& operator=(const CFacadePtr&) = delete;

    // Deletes the facade when the count is 1 or less, else counts down.
    void Release();
    void IncrementCount() { ++m_refCount; }

    uint32_t RefCount() const { return m_refCount; }
    uint32_t SerialNumber() const { return m_serialNumber; }

protected:
    uint32_t m_refCount = 0;
    uint32_t m_serialNumber;
};

// Holds the instance's IPhCommonTav and releases it on destruction.
class CPhCommonTav_Facade {
public:
    CPhCommonTav_Facade() = default;
    virtual ~CPhCommonTav_Facade();

    CPhCommonTav_Facade(const CPhCommonTav_Facade&) = delete;
    CPhCommonTav_Facade& operator=(const CPhCommonTav_Facade&) = delete;

    IPhCommonTav* Instance() const { return m_common; }
    // Asks the instance for another interface; E_NOINTERFACE when there is no instance.
    HRESULT QueryInterface(const IID& iid, void** out) const;

private:
    friend class CPhConfigTav_Facade;
    IPhCommonTav* m_common = nullptr;
};

class CPhConfigTav_Facade : public CFacadePtr {
public:
    CPhConfigTav_Facade();
    // Ends the configuration session, releases the instance and deletes the common call-back
    // (its registry and every service registered there).
    ~CPhConfigTav_Facade() override;

    // Creates and initialises the unit's instance with the common call-back, which the facade owns
    // from now on whatever the outcome. 0, 1, 8105 or 8106.
    int32_t Initialize(void* unit, CCommon_CallbackFacade* common);

    CPhCommonTav_Facade* CommonFacade() const { return m_commonFacade; }
    IPhConfigTav* Config() const { return m_config; }
    IPhConfigTav1* Config1() const { return m_config1; }
    CCommon_CallbackFacade* CommonCallback() const { return m_commonCallback; }

private:
    void DropCommonFacade();

    CPhCommonTav_Facade* m_commonFacade = nullptr;
    IPhConfigTav* m_config = nullptr;
    IPhConfigTav1* m_config1 = nullptr;
    CCommon_CallbackFacade* m_commonCallback = nullptr;
};

class CPhExternalConfigTav_Facade : public CFacadePtr {
public:
    CPhExternalConfigTav_Facade();
    ~CPhExternalConfigTav_Facade() override;

    // Keeps the newest version of the external-configuration interface the instance answers:
    // 0, or 8106 when it answers none.
    int32_t Connect(const CPhCommonTav_Facade* common);

    // 0 for success, 2 for a refusal (logged with the plug-in's error word) or a missing interface.
    int32_t GetExtConfigData(void* unit, uint32_t value);
    int32_t UpdateSettings(void* unit, uint32_t value);
    int32_t Request5(void* unit, uint32_t value, uint16_t value16);
    int32_t Request6(void* unit, uint16_t value16, uint32_t a, uint32_t b);
    int32_t Request7(void* unit, uint32_t a, uint32_t b, uint32_t c); // version 2 or newer
    int32_t Request8(void* unit, uint32_t a, uint32_t b);             // version 2 or newer, else 8106
    int32_t Request9(void* unit);                                     // version 3 only
    bool HasVersion3() const { return m_v3 != nullptr; }

private:
    IPhExternalConfigTav1* Newest() const;
    IPhExternalConfigTav2* NewestFrom2() const;

    IPhExternalConfigTav1* m_v1 = nullptr;
    IPhExternalConfigTav2* m_v2 = nullptr;
    IPhExternalConfigTav3* m_v3 = nullptr;
};

class CPhIOAccessTav_Facade : public CFacadePtr {
public:
    CPhIOAccessTav_Facade();
    ~CPhIOAccessTav_Facade() override;

    // 8104 without a configuration facade, 8106 when the instance does not answer the interface.
    int32_t Connect(const CPhConfigTav_Facade* config, const IID& iid);

    // 8106 without the interface or when the plug-in set its error word, else 0.
    int32_t ReadValue(uint32_t what, uint32_t* value);
    int32_t ReadIndexedValue(uint32_t what, uint32_t* value, uint16_t index);
    int32_t ReadOtherValue(uint32_t what, uint32_t* value);

private:
    IPhIOAccessTav* m_io = nullptr;
    const CPhCommonTav_Facade* m_common = nullptr; // the configuration facade's, not owned
};

// Made and destroyed by its user in one operation: its count starts at 0.
class PhOLUTavFacade : public CFacadePtr {
public:
    PhOLUTavFacade() = default;
    ~PhOLUTavFacade() override;

    // 100 when connected, 201 when the instance has no online-upgrade interface.
    int32_t Connect(const CPhCommonTav_Facade* common);

    // 100 with each result mapped to 0, 1 or 2; 201 without the interface; 202 without a unit or
    // when the plug-in fails the check.
    int32_t CheckCompatibility(void* unit, uint32_t* primaryResult, uint32_t* backupResult, uint8_t* mode);

private:
    IPhOLUTav* m_olu = nullptr;
};
