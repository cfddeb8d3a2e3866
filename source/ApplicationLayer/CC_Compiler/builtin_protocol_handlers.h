#pragma once
// The three protocol handlers built into the system, which the host creates when neither a
// registered component nor a library yields the handler of a hardware type: the Trellink I/O
// module bus, the simulation handler and the QT540 safety module. This is their common frame:
// identities, interfaces, reference counting, product information and the hand-over of the host
// services. Their compile logic is not here yet: those operations answer as their base classes do.

#include "runtime/system/host/protocol_handler_base.h"

class ICallback;
class IHeapCallback;
class IQuorAccessTavCallback;

// Makes the three creatable through CreateBuiltInPh; module initialisation calls it once.
void RegisterBuiltInProtocolHandlers();

class CPhSimulationTav : public CPhCommonTav_Base, public CPhConfigTav_Base {
public:
    CPhSimulationTav() = default;

    HRESULT QueryInterface(const IID& iid, void** out) override;
    uint32_t AddRef() override;
    uint32_t Release() override;

    HRESULT GetProductInfo(char* vendor, char* productName, char* productVersion, uint32_t size) override;
    HRESULT Initialize(ICommonCallback* common) override;

    ICommonCallback* CommonCallback() const { return m_common; }
    IHeapCallback* Heap() const { return m_heap; }
    IQuorAccessTavCallback* QuorAccess() const { return m_quorAccess; }

private:
    uint32_t m_refCount = 0;
    IHeapCallback* m_heap = nullptr;
    ICallback* m_config2 = nullptr;
    ICallback* m_messages = nullptr;
    ICallback* m_systemUtilities = nullptr;
    IQuorAccessTavCallback* m_quorAccess = nullptr;
};

// The host services the module-bus compile works with.
struct TrellinkCompileContext {
    ICallback* config1 = nullptr;
    ICallback* messages = nullptr;
    ICallback* crc = nullptr;
    ICallback* systemUtilities = nullptr;
};

class CPhTrellinkTav : public CPhCommonTav_Base,
                       public CPhConfigTav_Base1,
                       public CPhExternalConfigTav1_Base {
public:
    CPhTrellinkTav();
    ~CPhTrellinkTav() override;

    HRESULT QueryInterface(const IID& iid, void** out) override;
    uint32_t AddRef() override;
    uint32_t Release() override;

    HRESULT GetProductInfo(char* vendor, char* productName, char* productVersion, uint32_t size) override;
    HRESULT Initialize(ICommonCallback* common) override;

    const TrellinkCompileContext* CompileContext() const { return m_context; }
    ICallback* ExternalConfigCallback() const { return m_externalConfig; }

private:
    uint32_t m_refCount = 0;
    ICallback* m_config1 = nullptr;
    ICallback* m_messages = nullptr;
    ICallback* m_crc = nullptr;
    ICallback* m_externalConfig = nullptr;
    TrellinkCompileContext* m_context = nullptr; // owned
};

class CPhQT540Tav : public CPhCommonTav_Base, public CPhConfigTav_Base, public CPhOLUTav_Base {
public:
    CPhQT540Tav() = default;

    HRESULT QueryInterface(const IID& iid, void** out) override;
    uint32_t AddRef() override;
    uint32_t Release() override;

    HRESULT GetProductInfo(char* vendor, char* productName, char* productVersion, uint32_t size) override;
    HRESULT Initialize(ICommonCallback* common) override;

    ICallback* SystemUtilities1() const { return m_systemUtilities1; }

private:
    uint32_t m_refCount = 0;
    ICallback* m_config1 = nullptr;
    ICallback* m_messages = nullptr;
    ICallback* m_olu = nullptr;
    ICallback* m_systemUtilities1 = nullptr;
};
