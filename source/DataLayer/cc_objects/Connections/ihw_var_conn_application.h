#pragma once
// The interface of a controller's entry for one application with connections on it: the connection
// counts and the application's two connection change stamps on that controller. The order of its
// operations is fixed.

#include "runtime/system/objects/change_stamp.h"
#include "source/DataLayer/cc_objects/HWUnit/cc_objects_unknown.h"

#include <cstdint>
#include <string>

namespace CC_Objects {

class IHWVarConnApplication : public IUnknown {
public:
    virtual std::string GetApplicationName() = 0;
    virtual int32_t GetNrOfVarConnections() = 0;
    virtual int32_t GetNrOfDirectVarConnections() = 0;
    virtual int32_t GetNrOfSignalVarConnections() = 0;
    // The open project has an application of this name of type 2.
    virtual bool IsApplicationOfType2() = 0;
    virtual ChangeStamp GetAnalogAttributesTS() = 0;
    virtual ChangeStamp GetVarConnTS() = 0;
    virtual void SetVarConnTS(const ChangeStamp::ChangeTime& time, bool valid) = 0;
    virtual void SetAnalogAttributesTS(const ChangeStamp::ChangeTime& time, bool valid) = 0;
};

} // namespace CC_Objects
