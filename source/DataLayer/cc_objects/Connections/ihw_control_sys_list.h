#pragma once
// The interface of the control-system list: the one index of the controllers whose hardware
// configurations are loaded, and the place where variable connections are entered in every table that
// indexes them. The order of its operations is fixed.

#include "source/DataLayer/cc_objects/HWConfiguration/ihw_control_sys_element.h"

#include <cstdint>
#include <string>

class CHWAddress;

namespace CC_Objects {

class IHWControlSysList : public IUnknown {
public:
    // Made on first use, never destroyed.
    static IHWControlSysList* getInstance();

    virtual void AddHWControlSysElement(IHWControlSysElement* element) = 0;
    virtual void RemoveHWControlSysElement(IHWControlSysElement* element) = 0;
    virtual IHWVarConnection* GetVarConnection(const std::string& controllerName, const CHWAddress* address,
                                               int32_t& status) = 0;
    virtual int32_t RegisterVarConnection(IHWVarConnection* connection) = 0;
    virtual int32_t ExistsHWControlSys(const std::string& name) = 0;
    // Writes every channel table to "HashTables.txt".
    virtual void DumpHashTables() = 0;
    virtual IHWControlSysElement* GetHWControlSysElement(const std::string& name) = 0;
    virtual void PurgeHWControlSysElements() = 0;
    virtual VarConnApplicationList* GetVarConnApplications(const std::string& controllerName) = 0;
    virtual void Reserved() = 0;
    virtual int32_t RenameHWControlSys(const std::string& oldName, const std::string& newName) = 0;
    virtual void AddVarConnApplication(const std::string& applicationName,
                                       const std::string& controllerName) = 0;
    virtual void ResolveSignals(ControlSystem* controller) = 0;
    virtual void UnresolveSignals(ControlSystem* controller) = 0;
};

// Result codes of the connection lists.
enum : int32_t {
    kHWListOk = 0,
    kHWListDuplicateVariable = 5000,
    kHWListApplicationNotListed = 5009,
    kHWListVariableNotFound = 5010,
    kHWListControllerNotFound = 5011,
    kHWListNoConnection = 5012,
    kHWListDuplicateSignal = 5019,
    kHWListSignalNotFound = 5020,
};

} // namespace CC_Objects
