#pragma once
// The interface of a controller's element in the control-system list: the index of the controller's
// variable connections by channel address, and its entries per application. A controller's hardware
// configuration owns its element. The order of its operations is fixed.

#include "runtime/system/objects/change_stamp.h"
#include "source/DataLayer/cc_objects/HWUnit/cc_objects_unknown.h"

#include <cstdint>
#include <list>
#include <string>

class ControlSystem;

namespace CC_Objects {

class HashElement;
class IHWVarConnApplication;
class IHWVarConnection;

using VarConnApplicationList = std::list<IHWVarConnApplication*>;

class IHWControlSysElement : public IUnknown {
public:
    // The name's address: connections keep it.
    virtual const std::string* GetName() = 0;
    virtual VarConnApplicationList* GetVarConnApplications() = 0;
    virtual void ResolveSignals(ControlSystem* controller) = 0;
    virtual int32_t UnresolveSignals(ControlSystem* controller) = 0;
    virtual IHWVarConnApplication* GetVarConnApplication(const std::string& applicationName) = 0;
    virtual bool HasSignalConnections() = 0;
    virtual uint32_t GetNrOfApplicationConnections() = 0;
    virtual uint32_t GetNrOfSignalConnections() = 0;
    // A walk over the channel table, bucket by bucket; null at the end.
    virtual IHWVarConnection* GetFirstVarConnection(HashElement*& element, uint32_t& bucket) = 0;
    virtual IHWVarConnection* GetNextVarConnection(HashElement*& element, uint32_t& bucket) = 0;
    virtual IHWVarConnection* GetVarConnection(const std::string& channelAddress) = 0;
    // Null: every connection.
    virtual void MarkVarConnChanged(IHWVarConnApplication* application) = 0;
    virtual void MarkAllVarConnChanged() = 0;
    virtual void MarkAnalogAttributesChanged(IHWVarConnApplication* application) = 0;
    virtual void MarkAllAnalogAttributesChanged() = 0;
    virtual ChangeStamp& GetVarConnTS(ChangeStamp& out, IHWVarConnApplication* application,
                                      bool useStored) = 0;
    virtual ChangeStamp& GetAnalogAttributesTS(ChangeStamp& out, IHWVarConnApplication* application,
                                               bool useStored) = 0;
    virtual ChangeStamp& GetVarConnTSSum(ChangeStamp& out, bool useStored) = 0;
    virtual ChangeStamp& GetAnalogAttributesTSSum(ChangeStamp& out, bool useStored) = 0;
    virtual void SetVarConnTS(const ChangeStamp::ChangeTime& time, IHWVarConnApplication* application) = 0;
    virtual void SetAnalogAttributesTS(const ChangeStamp::ChangeTime& time,
                                       IHWVarConnApplication* application) = 0;
};

} // namespace CC_Objects
