#pragma once
// The configuration records a controller of the project keeps for its whole life, reached only through
// getters and setters.

#include "runtime/base/pstring.h"
#include "source/DataLayer/cc_objects/HWUnit/cc_objects_unknown.h"

#include <cstdint>

class ControlSystem;

namespace CC_Objects {

class IHWConfiguration;

inline constexpr uint32_t kControllerSettingsRecordSize = 510;

class IControllerConfig : public IUnknown {
public:
    // The stored string, not a copy.
    virtual pString GetControllerName() = 0;
    // Stores a copy; nil stores nothing.
    virtual void SetControllerName(const CountedString* name) = 0;
    virtual pString GetSecondText() = 0;
    virtual void SetSecondText(const CountedString* text) = 0;
    virtual bool GetFlag() = 0;
    virtual void SetFlag(bool flag) = 0;
    virtual ControlSystem* GetControlSystem() = 0;
    virtual void SetControlSystem(ControlSystem* controller) = 0;
    // The pointer setters only store: whoever replaces a record releases the old one.
    virtual IHWConfiguration* GetHWConfiguration() = 0;
    virtual void SetHWConfiguration(IHWConfiguration* configuration) = 0;
    virtual void* GetAccessVariables() = 0;
    virtual void SetAccessVariables(void* record) = 0;
    virtual void* GetTaskConfiguration() = 0;
    virtual void SetTaskConfiguration(void* record) = 0;
    virtual void* GetTextPairList() = 0;
    virtual void SetTextPairList(void* record) = 0;
    virtual void* GetCommonControllerSettings() = 0;
    virtual void SetCommonControllerSettings(void* record) = 0;
    virtual void GetSettingsRecord(uint8_t (&record)[kControllerSettingsRecordSize]) = 0;
    virtual void SetSettingsRecord(const uint8_t (&record)[kControllerSettingsRecordSize]) = 0;
};

} // namespace CC_Objects
