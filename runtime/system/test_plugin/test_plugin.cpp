// A protocol-handler plug-in as a hardware library would deliver it: it knows the host only through
// the interface headers. On Initialize it finds host services by identity and uses them; the host's
// tests read the outcomes back through the I/O-access interface.

#include "runtime/base/heap_callback_facade.h"
#include "runtime/system/host/framework_common.h"
#include "runtime/system/host/integration_access_callback.h"
#include "runtime/system/host/protocol_handler_interfaces.h"

#include <cstring>
#include <new>

namespace {

constexpr CLSID kClassId{0x5A1B2C3D, 0x0001, 0x4E5F, {0x8A, 0x9B, 0x0C, 0x1D, 0x2E, 0x3F, 0x4A, 0x5B}};
constexpr IID kUnknownService{0x5A1B2C3D, 0x00FF, 0x4E5F, {0x8A, 0x9B, 0x0C, 0x1D, 0x2E, 0x3F, 0x4A, 0x5B}};

// What ReadValue reports, by its first argument.
enum Outcome : uint32_t {
    kHeapQuery = 1,
    kDynamicType,
    kListCount,
    kLastPayload,
    kListAfterDispose,
    kQuorStatus,
    kUnknownQuery,
    kNilOutResult,
    kOutcomeCount
};

class TestProtocolHandler final : public IPhCommonTav,
                                  public IPhConfigTav1,
                                  public IPhIOAccessTav,
                                  public IPhOLUTav {
public:
    HRESULT QueryInterface(const IID& iid, void** out) override {
        if (out == nullptr)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IPhCommonTav)
            *out = static_cast<IPhCommonTav*>(this);
        else if (iid == IID_IPhConfigTav || iid == IID_IPhConfigTav1)
            *out = static_cast<IPhConfigTav1*>(this);
        else if (iid == IID_IPhIOAccessTav)
            *out = static_cast<IPhIOAccessTav*>(this);
        else if (iid == IID_IPhOLUTav)
            *out = static_cast<IPhOLUTav*>(this);
        else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    uint32_t AddRef() override { return ++m_refCount; }
    uint32_t Release() override {
        uint32_t count = --m_refCount;
        if (count == 0)
            delete this;
        return count;
    }

    HRESULT GetProductInfo(char* vendor, char* productName, char* productVersion, uint32_t size) override {
        if (vendor == nullptr || productName == nullptr || productVersion == nullptr || size < 24)
            return E_FAIL;
        std::strcpy(vendor, "Test vendor");
        std::strcpy(productName, "Test protocol handler");
        std::strcpy(productVersion, "1.0.0.1 ; test");
        return S_OK;
    }

    HRESULT Initialize(ICommonCallback* common) override {
        if (common == nullptr)
            return E_FAIL;
        UseHeap(common);
        UseQuorAccess(common);
        ICallback* service = nullptr;
        m_outcome[kUnknownQuery] =
            static_cast<uint32_t>(common->QueryCallbackInterface(kUnknownService, &service));
        return S_OK;
    }

    HRESULT Compile(void*, void*, uint32_t* err) override { return err ? S_OK : E_FAIL; }
    HRESULT CompileSecondStep(void*, void*, uint32_t* err) override { return err ? S_OK : E_FAIL; }
    HRESULT Terminate(uint32_t* err) override { return err ? S_OK : E_FAIL; }
    HRESULT CalculateScanCycle(void*, uint32_t* calculated, uint32_t* configured, uint32_t* recommended,
                               uint32_t* err) override {
        if (!calculated || !configured || !recommended || !err)
            return E_FAIL;
        *calculated = 10;
        *configured = 20;
        *recommended = 40;
        return S_OK;
    }

    HRESULT ReadValue(uint32_t what, uint32_t* value, uint32_t* err) override {
        if (what == 0 || what >= kOutcomeCount) {
            *err = 1;
            return E_INVALIDARG;
        }
        *value = m_outcome[what];
        return S_OK;
    }
    HRESULT ReadIndexedValue(uint32_t what, uint32_t* value, uint32_t* err, uint16_t index) override {
        return ReadValue(what + index, value, err);
    }
    HRESULT ReadOtherValue(uint32_t, uint32_t* value, uint32_t*) override {
        *value = m_refCount;
        return S_OK;
    }

    HRESULT CheckFirmwareUpgrade(void* unit, uint32_t* primary, uint32_t* backup, uint8_t* mode,
                                 uint32_t* err) override {
        if (!unit || !primary || !backup || !err)
            return E_FAIL;
        *primary = 7;
        *backup = mode && *mode ? 1 : 0;
        return S_OK;
    }

private:
    ~TestProtocolHandler() override = default;

    // Builds a list of three records of its own element type through the host's heap.
    void UseHeap(ICommonCallback* common) {
        ICallback* service = nullptr;
        HRESULT hr = common->QueryCallbackInterface(IID_IHeapCallback, &service);
        m_outcome[kHeapQuery] = static_cast<uint32_t>(hr);
        auto* heap = static_cast<IHeapCallback*>(service);
        if (FAILED(hr) || heap == nullptr)
            return;
        uint32_t type = 0;
        heap->RegisterDynamicElemType("TestPhRecord", &type);
        m_outcome[kDynamicType] = type;
        void* list = nullptr;
        heap->NewList(&list);
        for (uint32_t i = 1; i <= 3; ++i) {
            void* record = nullptr;
            if (heap->NewDynamicElem(8, type, &record) == S_OK && record != nullptr) {
                static_cast<uint32_t*>(record)[0] = 100 * i;
                heap->Into(record, list);
            }
        }
        heap->Cardinality(list, &m_outcome[kListCount]);
        void* last = nullptr;
        heap->NthElem(list, -1, &last);
        m_outcome[kLastPayload] = last ? static_cast<uint32_t*>(last)[0] : 0;
        m_outcome[kNilOutResult] = static_cast<uint32_t>(heap->Cardinality(list, nullptr));
        heap->DisposeList(&list);
        m_outcome[kListAfterDispose] = list == nullptr ? 0 : 1;
    }

    void UseQuorAccess(ICommonCallback* common) {
        ICallback* service = nullptr;
        if (FAILED(common->QueryCallbackInterface(IID_IQuorAccessTavCallback, &service)) ||
            service == nullptr) {
            m_outcome[kQuorStatus] = 0xFFFFFFFF;
            return;
        }
        uint32_t status = 0xFFFFFFFF;
        static_cast<IQuorAccessTavCallback*>(service)->Access05(1, 2, &status);
        m_outcome[kQuorStatus] = status;
    }

    uint32_t m_refCount = 0;
    uint32_t m_outcome[kOutcomeCount] = {};
};

class TestFactory final : public IClassFactory {
public:
    HRESULT QueryInterface(const IID& iid, void** out) override {
        if (out == nullptr)
            return E_POINTER;
        if (iid != IID_IUnknown && iid != IID_IClassFactory) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        *out = this;
        return S_OK;
    }
    uint32_t AddRef() override { return 2; }
    uint32_t Release() override { return 1; }

    HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** out) override {
        if (out == nullptr)
            return E_POINTER;
        *out = nullptr;
        if (outer != nullptr)
            return CLASS_E_NOAGGREGATION;
        auto* handler = new (std::nothrow) TestProtocolHandler;
        if (handler == nullptr)
            return E_OUTOFMEMORY;
        IUnknown* unknown = static_cast<IPhCommonTav*>(handler);
        unknown->AddRef();
        HRESULT hr = unknown->QueryInterface(iid, out);
        unknown->Release();
        return hr;
    }
    HRESULT LockServer(int32_t) override { return S_OK; }
};

TestFactory gFactory;

} // namespace

extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(const CLSID& clsid,
                                                                            const IID& iid, void** out) {
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    if (clsid != kClassId)
        return CLASS_E_CLASSNOTAVAILABLE;
    return gFactory.QueryInterface(iid, out);
}
