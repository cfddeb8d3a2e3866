#pragma once
// One controller of the control-system list: its name, the channel table of its variable connections
// (keyed by channel address) and its entries per application. It enters the list when made and leaves
// it when destroyed, taking its connections with it.

#include "source/DataLayer/cc_objects/Connections/hash_element.h"
#include "source/DataLayer/cc_objects/HWConfiguration/ihw_control_sys_element.h"

namespace CC_Objects {

class CCO_HWControlSysElement : public IHWControlSysElement {
public:
    // The name must not be empty.
    explicit CCO_HWControlSysElement(const std::string& name);
    CCO_HWControlSysElement(const CCO_HWControlSysElement&) = delete;
    CCO_HWControlSysElement& operator=(const CCO_HWControlSysElement&) = delete;
    ~CCO_HWControlSysElement() override;

    const std::string* GetName() override { return &m_Name; }
    VarConnApplicationList* GetVarConnApplications() override { return &m_Applications; }
    void ResolveSignals(ControlSystem* controller) override;
    int32_t UnresolveSignals(ControlSystem* controller) override;
    IHWVarConnApplication* GetVarConnApplication(const std::string& applicationName) override;
    bool HasSignalConnections() override;
    uint32_t GetNrOfApplicationConnections() override;
    uint32_t GetNrOfSignalConnections() override;
    IHWVarConnection* GetFirstVarConnection(HashElement*& element, uint32_t& bucket) override;
    IHWVarConnection* GetNextVarConnection(HashElement*& element, uint32_t& bucket) override;
    IHWVarConnection* GetVarConnection(const std::string& channelAddress) override;
    void MarkVarConnChanged(IHWVarConnApplication* application) override;
    void MarkAllVarConnChanged() override { MarkVarConnChanged(nullptr); }
    void MarkAnalogAttributesChanged(IHWVarConnApplication* application) override;
    void MarkAllAnalogAttributesChanged() override { MarkAnalogAttributesChanged(nullptr); }
    ChangeStamp& GetVarConnTS(ChangeStamp& out, IHWVarConnApplication* application, bool useStored) override;
    ChangeStamp& GetAnalogAttributesTS(ChangeStamp& out, IHWVarConnApplication* application,
                                       bool useStored) override;
    ChangeStamp& GetVarConnTSSum(ChangeStamp& out, bool useStored) override;
    ChangeStamp& GetAnalogAttributesTSSum(ChangeStamp& out, bool useStored) override;
    void SetVarConnTS(const ChangeStamp::ChangeTime& time, IHWVarConnApplication* application) override;
    void SetAnalogAttributesTS(const ChangeStamp::ChangeTime& time,
                               IHWVarConnApplication* application) override;

    void SetName(const std::string& name);
    void AddVarConnApplication(IHWVarConnApplication* application) { m_Applications.push_back(application); }
    // Every node of the entry; the entry itself stays.
    void RemoveVarConnApplication(IHWVarConnApplication* application) { m_Applications.remove(application); }
    ConnectionTable* GetChannelTable() const { return m_pChannelTable; }

private:
    using StampOfApplication = ChangeStamp& (CCO_HWControlSysElement::*)(ChangeStamp&, IHWVarConnApplication*,
                                                                         bool);
    // The merge of one application stamp over every entry.
    ChangeStamp& SumStamps(ChangeStamp& out, bool useStored, StampOfApplication stamp);
    template <class Visit> void ForEachConnection(Visit visit);
    uint32_t CountConnections(bool withSignal);

    std::string m_Name;
    ConnectionTable* m_pChannelTable = nullptr;
    VarConnApplicationList m_Applications;
};

// The link step keeps an I/O link object per controller element and registers how to release it; an
// element being destroyed calls it once its connections and entries are gone. Null unregisters.
using VarConnLinkRelease = void (*)(IHWControlSysElement* element);
void SetVarConnLinkRelease(VarConnLinkRelease release);

} // namespace CC_Objects
