#pragma once
// The interface of one variable connection: the record that ties a channel of a controller's hardware
// tree to an application variable, a signal or both. The order of its operations is fixed (other
// subsystems rely on it), so new operations are never inserted between existing ones.

#include "runtime/system/objects/change_stamp.h"
#include "source/DataLayer/cc_objects/HWUnit/cc_objects_unknown.h"

#include <cstdint>
#include <string>

namespace CC_Objects {

class IHWAttributes;
class IHWVarConnApplication;

class IHWVarConnection : public IUnknown {
public:
    // An empty signal name clears the index; a new signal resets both change stamps.
    virtual void SetSignalName(const std::string& name) = 0;
    virtual void SetApplication(const std::string& name) = 0;
    virtual void SetVariableName(const std::string& name) = 0;
    virtual void SetChannelAddress(const std::string& address) = 0;
    virtual void SetIOTag(const std::string& tag) = 0;
    virtual std::string GetDisplayName() = 0;
    virtual int32_t GetIndex() = 0;
    virtual bool HasSignal() = 0;
    virtual bool IsSignalOnly() = 0;
    virtual std::string GetSignalName() = 0;
    virtual std::string GetApplicationName() = 0;
    virtual std::string GetVariableName() = 0;
    virtual std::string GetControllerName() = 0;
    virtual std::string GetChannelAddress() = 0;
    virtual std::string GetIOTag() = 0;
    virtual bool IsHWStatusChannel() = 0;
    virtual void SetAttributes(bool reversed, float max, float min, int32_t fraction,
                               const std::string& unit) = 0;
    virtual void UpdateAttributes(bool reversed, float max, float min, int32_t fraction,
                                  const std::string& unit) = 0;
    virtual bool HasAnalogAttributes() = 0;
    virtual float GetMax() = 0;
    virtual float GetMin() = 0;
    virtual int32_t GetFraction() = 0;
    virtual std::string GetUnit() = 0;
    virtual bool GetAttributes(bool& reversed, float& max, float& min, int32_t& fraction,
                               std::string& unit) = 0;
    virtual IHWVarConnApplication* GetVarConnApplication() = 0;
    // Removes the connection from every table that indexes it.
    virtual void Unregister() = 0;
    virtual void SetAttributesObject(IHWAttributes* attributes) = 0;
    virtual IHWVarConnection* GetVariableDuplicate() = 0;
    virtual int32_t GetNrOfVariableDuplicates() = 0;
    virtual int32_t GetNrOfSignalDuplicates() = 0;
    virtual IHWAttributes* GetAttributesObject() = 0;
    virtual void MarkVarConnChanged() = 0;
    virtual void MarkAnalogAttributesChanged() = 0;
    virtual ChangeStamp& GetAnalogAttributesTS() = 0;
    virtual ChangeStamp& GetVarConnTS() = 0;
    virtual void SetVarConnTS(const ChangeStamp::ChangeTime& time, bool valid, int32_t dateCode) = 0;
    virtual void SetVarConnTS(const ChangeStamp::ChangeTime& time, bool valid) = 0;
    virtual void SetAnalogAttributesTS(const ChangeStamp::ChangeTime& time, bool valid, int32_t dateCode) = 0;
    virtual void SetAnalogAttributesTS(const ChangeStamp::ChangeTime& time, bool valid) = 0;
};

} // namespace CC_Objects
