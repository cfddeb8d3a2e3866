#pragma once
// The interface of the application list: the one index of the applications whose variables are
// connected to hardware channels, each with its variable table. The order of its operations is fixed.

#include "source/DataLayer/cc_objects/HWUnit/cc_objects_unknown.h"

#include <cstdint>
#include <string>

namespace CC_Objects {

class IHWVarConnection;

class IHWApplicationList : public IUnknown {
public:
    // Made on first use, never destroyed.
    static IHWApplicationList* getInstance();

    // The connection of the variable; status 0, 5009 (application not listed) or 5010 (no such variable).
    virtual IHWVarConnection* GetVarConnection(const std::string& applicationName,
                                               const std::string& variableName, int32_t& status) = 0;
    virtual bool ExistsApplication(const std::string& applicationName) = 0;
    // 0 when listed, else 5009.
    virtual int32_t CheckApplication(const std::string& applicationName) = 0;
    virtual void Reserved() = 0;
    virtual void RenameApplication(const std::string& oldName, const std::string& newName) = 0;
    // Deletes the application's connections and its entries on every controller.
    virtual void RemoveApplication(const std::string& applicationName) = 0;
    // Writes "controller" 0xA4 "channel" 0xA3 for each matching variable, then a NUL; false when the
    // buffer is too small (its content is then undefined).
    virtual bool GetConnectedChannels(const std::string& applicationName, const std::string& filter,
                                      bool matchAtStart, bool all, uint32_t bufferSize, char* buffer) = 0;
    virtual void RenameVariablePrefix(const std::string& applicationName, const std::string& oldPrefix,
                                      const std::string& newPrefix) = 0;
};

} // namespace CC_Objects
