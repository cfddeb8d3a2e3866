#include "runtime/system/host/protocol_handler_facade.h"

#include "runtime/base/session_log.h"
#include "runtime/system/host/framework_common.h"
#include "runtime/system/host/protocol_handler_instance.h"
#include "runtime/system/host/protocol_handler_interfaces.h"

#include <atomic>
#include <new>

namespace {

std::atomic<uint32_t> gFacadeSerial{0};
std::atomic<uint8_t> gExtConfigCallFlag{0};

template <typename T> void ReleaseInterface(T*& face) {
    if (face) {
        face->Release();
        face = nullptr;
    }
}

// Logs an HRESULT of a step of the instance's initialisation that is not S_OK.
void LogInitializeStep(int line, HRESULT hr) {
    if (hr == S_OK)
        return;
    mPrint(FAILED(hr) ? 2 : 1,
           "(Line %d) CPhCommonTav_Facade::%s calls protocol handler failed! Returned HRESULT = 0x%08X ",
           line, "Initialize", static_cast<unsigned>(hr));
}

// One external-configuration request: the flag around it, the error word preset to 0.
template <typename Call> int32_t CallExternal(bool available, int32_t whenMissing, bool flag, Call call) {
    if (!available)
        return whenMissing;
    uint32_t err = 0;
    if (flag)
        SetExtConfigCallFlag(1);
    HRESULT hr = call(&err);
    if (flag)
        SetExtConfigCallFlag(0);
    if ((hr == S_OK || hr == E_NOTIMPL) && err == 0)
        return 0;
    mPrint(2, "CPhExternalConfigTav_Facade::CheckPhReturn hwfError=%i", static_cast<int>(err));
    return 2;
}

uint32_t CompatibilityResult(uint32_t value) {
    return value <= 1 ? value : 2;
}

} // namespace

void SetExtConfigCallFlag(uint8_t value) {
    gExtConfigCallFlag.store(value, std::memory_order_relaxed);
}

uint8_t GetExtConfigCallFlag() {
    return gExtConfigCallFlag.load(std::memory_order_relaxed);
}

// --- CFacadePtr ------------------------------------------------------------------------------

CFacadePtr::CFacadePtr() : m_serialNumber(gFacadeSerial.fetch_add(1, std::memory_order_relaxed) + 1) {}

void CFacadePtr::Release() {
    if (m_refCount <= 1)
        delete this;
    else
        --m_refCount;
}

// --- CPhCommonTav_Facade ---------------------------------------------------------------------

CPhCommonTav_Facade::~CPhCommonTav_Facade() {
    ReleaseInterface(m_common);
}

HRESULT CPhCommonTav_Facade::QueryInterface(const IID& iid, void** out) const {
    if (out == nullptr)
        return E_FAIL;
    *out = nullptr;
    if (m_common == nullptr)
        return E_NOINTERFACE;
    return m_common->QueryInterface(iid, out);
}

// --- CPhConfigTav_Facade ---------------------------------------------------------------------

CPhConfigTav_Facade::CPhConfigTav_Facade() {
    m_refCount = 1;
}

CPhConfigTav_Facade::~CPhConfigTav_Facade() {
    IPhConfigTav* config = m_config1 ? m_config1 : m_config;
    if (config) {
        uint32_t err = 0;
        config->Terminate(&err);
    }
    ReleaseInterface(m_config);
    ReleaseInterface(m_config1);
    DropCommonFacade();
    delete m_commonCallback;
    m_commonCallback = nullptr;
}

void CPhConfigTav_Facade::DropCommonFacade() {
    delete m_commonFacade;
    m_commonFacade = nullptr;
}

int32_t CPhConfigTav_Facade::Initialize(void* unit, CCommon_CallbackFacade* common) {
    m_commonCallback = common;
    if (m_commonFacade == nullptr) {
        m_commonFacade = new (std::nothrow) CPhCommonTav_Facade;
        if (m_commonFacade == nullptr)
            return 1;
    }

    void* instance = nullptr;
    HRESULT hr = CreatePhInstance(unit, IID_IPhCommonTav, &instance);
    m_commonFacade->m_common = static_cast<IPhCommonTav*>(instance);
    LogInitializeStep(75, hr);
    if (FAILED(hr) || m_commonFacade->m_common == nullptr) {
        DropCommonFacade();
        return 8105;
    }
    IPhCommonTav* ph = m_commonFacade->m_common;

    // The plug-in may fill all 50 characters: two spare bytes keep every text terminated.
    char vendor[52] = {};
    char productName[52] = {};
    char productVersion[52] = {};
    hr = ph->GetProductInfo(vendor, productName, productVersion, 50);
    LogInitializeStep(84, hr);
    if (FAILED(hr)) {
        DropCommonFacade();
        return 8105;
    }
    mPrint(0, "ProductName    = %s", productName);
    mPrint(0, "ProductVersion = %s", productVersion);

    hr = ph->Initialize(m_commonCallback);
    LogInitializeStep(92, hr);
    if (FAILED(hr)) {
        DropCommonFacade();
        return 8105;
    }

    void* face = nullptr;
    if (SUCCEEDED(ph->QueryInterface(IID_IPhConfigTav1, &face)) && face != nullptr) {
        m_config1 = static_cast<IPhConfigTav1*>(face);
        return 0;
    }
    face = nullptr;
    if (SUCCEEDED(ph->QueryInterface(IID_IPhConfigTav, &face)) && face != nullptr) {
        m_config = static_cast<IPhConfigTav*>(face);
        return 0;
    }
    return 8106;
}

// --- CPhExternalConfigTav_Facade -------------------------------------------------------------

CPhExternalConfigTav_Facade::CPhExternalConfigTav_Facade() {
    m_refCount = 1;
}

CPhExternalConfigTav_Facade::~CPhExternalConfigTav_Facade() {
    ReleaseInterface(m_v1);
    ReleaseInterface(m_v2);
    ReleaseInterface(m_v3);
}

int32_t CPhExternalConfigTav_Facade::Connect(const CPhCommonTav_Facade* common) {
    if (common == nullptr)
        return 8106;
    void* face = nullptr;
    if (SUCCEEDED(common->QueryInterface(IID_IPhExternalConfigTav3, &face)) && face != nullptr) {
        m_v3 = static_cast<IPhExternalConfigTav3*>(face);
        return 0;
    }
    face = nullptr;
    if (SUCCEEDED(common->QueryInterface(IID_IPhExternalConfigTav2, &face)) && face != nullptr) {
        m_v2 = static_cast<IPhExternalConfigTav2*>(face);
        return 0;
    }
    face = nullptr;
    if (SUCCEEDED(common->QueryInterface(IID_IPhExternalConfigTav1, &face)) && face != nullptr) {
        m_v1 = static_cast<IPhExternalConfigTav1*>(face);
        return 0;
    }
    return 8106;
}

IPhExternalConfigTav1* CPhExternalConfigTav_Facade::Newest() const {
    if (m_v3)
        return m_v3;
    if (m_v2)
        return m_v2;
    return m_v1;
}

IPhExternalConfigTav2* CPhExternalConfigTav_Facade::NewestFrom2() const {
    if (m_v3)
        return m_v3;
    return m_v2;
}

int32_t CPhExternalConfigTav_Facade::GetExtConfigData(void* unit, uint32_t value) {
    IPhExternalConfigTav1* ph = Newest();
    return CallExternal(ph != nullptr, 2, false,
                        [&](uint32_t* err) { return ph->GetExtConfigData(unit, value, err); });
}

int32_t CPhExternalConfigTav_Facade::UpdateSettings(void* unit, uint32_t value) {
    IPhExternalConfigTav1* ph = Newest();
    return CallExternal(ph != nullptr, 2, true,
                        [&](uint32_t* err) { return ph->UpdateSettings(unit, value, err); });
}

int32_t CPhExternalConfigTav_Facade::Request5(void* unit, uint32_t value, uint16_t value16) {
    IPhExternalConfigTav1* ph = Newest();
    return CallExternal(ph != nullptr, 2, false,
                        [&](uint32_t* err) { return ph->Request5(unit, value, value16, err); });
}

int32_t CPhExternalConfigTav_Facade::Request6(void* unit, uint16_t value16, uint32_t a, uint32_t b) {
    IPhExternalConfigTav1* ph = Newest();
    return CallExternal(ph != nullptr, 2, false,
                        [&](uint32_t* err) { return ph->Request6(unit, value16, a, b, err); });
}

int32_t CPhExternalConfigTav_Facade::Request7(void* unit, uint32_t a, uint32_t b, uint32_t c) {
    IPhExternalConfigTav2* ph = NewestFrom2();
    return CallExternal(ph != nullptr, 2, true,
                        [&](uint32_t* err) { return ph->Request7(unit, a, b, err, c); });
}

int32_t CPhExternalConfigTav_Facade::Request8(void* unit, uint32_t a, uint32_t b) {
    IPhExternalConfigTav2* ph = NewestFrom2();
    return CallExternal(ph != nullptr, 8106, true,
                        [&](uint32_t* err) { return ph->Request8(unit, a, b, err); });
}

int32_t CPhExternalConfigTav_Facade::Request9(void* unit) {
    IPhExternalConfigTav3* ph = m_v3;
    return CallExternal(ph != nullptr, 2, false, [&](uint32_t* err) { return ph->Request9(unit, err); });
}

// --- CPhIOAccessTav_Facade -------------------------------------------------------------------

CPhIOAccessTav_Facade::CPhIOAccessTav_Facade() {
    m_refCount = 1;
}

CPhIOAccessTav_Facade::~CPhIOAccessTav_Facade() {
    ReleaseInterface(m_io);
}

int32_t CPhIOAccessTav_Facade::Connect(const CPhConfigTav_Facade* config, const IID& iid) {
    if (config == nullptr)
        return 8104;
    m_common = config->CommonFacade();
    void* face = nullptr;
    if (m_common == nullptr || FAILED(m_common->QueryInterface(iid, &face)) || face == nullptr)
        return 8106;
    m_io = static_cast<IPhIOAccessTav*>(face);
    return 0;
}

// The plug-in's HRESULT is not looked at: its error word tells.
int32_t CPhIOAccessTav_Facade::ReadValue(uint32_t what, uint32_t* value) {
    if (m_io == nullptr)
        return 8106;
    uint32_t err = 0;
    m_io->ReadValue(what, value, &err);
    return err != 0 ? 8106 : 0;
}

int32_t CPhIOAccessTav_Facade::ReadIndexedValue(uint32_t what, uint32_t* value, uint16_t index) {
    if (m_io == nullptr)
        return 8106;
    uint32_t err = 0;
    m_io->ReadIndexedValue(what, value, &err, index);
    return err != 0 ? 8106 : 0;
}

int32_t CPhIOAccessTav_Facade::ReadOtherValue(uint32_t what, uint32_t* value) {
    if (m_io == nullptr)
        return 8106;
    uint32_t err = 0;
    m_io->ReadOtherValue(what, value, &err);
    return err != 0 ? 8106 : 0;
}

// --- PhOLUTavFacade --------------------------------------------------------------------------

PhOLUTavFacade::~PhOLUTavFacade() {
    ReleaseInterface(m_olu);
}

int32_t PhOLUTavFacade::Connect(const CPhCommonTav_Facade* common) {
    void* face = nullptr;
    if (common == nullptr || FAILED(common->QueryInterface(IID_IPhOLUTav, &face)) || face == nullptr)
        return 201;
    m_olu = static_cast<IPhOLUTav*>(face);
    return 100;
}

int32_t PhOLUTavFacade::CheckCompatibility(void* unit, uint32_t* primaryResult, uint32_t* backupResult,
                                           uint8_t* mode) {
    if (m_olu == nullptr)
        return 201;
    if (unit == nullptr)
        return 202;
    uint32_t primary = 2;
    uint32_t backup = 2;
    uint32_t err = 0;
    HRESULT hr = m_olu->CheckFirmwareUpgrade(unit, &primary, &backup, mode, &err);
    if (hr != S_OK || err != 0)
        return 202;
    if (primaryResult)
        *primaryResult = CompatibilityResult(primary);
    if (backupResult)
        *backupResult = CompatibilityResult(backup);
    return 100;
}
