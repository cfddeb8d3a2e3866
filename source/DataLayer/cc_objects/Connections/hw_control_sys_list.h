#pragma once
// The control-system list: one element per controller whose hardware configuration is loaded, found by
// name without regard to letter case, and the one place where a connection is entered in its tables.

#include "runtime/base/clock_values.h"
#include "runtime/base/cstring.h"
#include "source/DataLayer/cc_objects/Connections/hash_element.h"
#include "source/DataLayer/cc_objects/Connections/ihw_control_sys_list.h"

#include <list>

namespace CC_Objects {

class CCO_HWControlSysList : public IHWControlSysList {
public:
    static CCO_HWControlSysList* Instance() { return static_cast<CCO_HWControlSysList*>(getInstance()); }

    void AddHWControlSysElement(IHWControlSysElement* element) override { m_Elements.push_back(element); }
    void RemoveHWControlSysElement(IHWControlSysElement* element) override { m_Elements.remove(element); }
    IHWVarConnection* GetVarConnection(const std::string& controllerName, const CHWAddress* address,
                                       int32_t& status) override;
    int32_t RegisterVarConnection(IHWVarConnection* connection) override;
    int32_t ExistsHWControlSys(const std::string& name) override;
    void DumpHashTables() override;
    IHWControlSysElement* GetHWControlSysElement(const std::string& name) override;
    void PurgeHWControlSysElements() override;
    VarConnApplicationList* GetVarConnApplications(const std::string& controllerName) override;
    void Reserved() override {}
    int32_t RenameHWControlSys(const std::string& oldName, const std::string& newName) override;
    void AddVarConnApplication(const std::string& applicationName,
                               const std::string& controllerName) override;
    void ResolveSignals(ControlSystem* controller) override;
    void UnresolveSignals(ControlSystem* controller) override;

    // Null without element.
    void GetChannelTable(const std::string& controllerName, ConnectionTable*& table);
    int32_t AddToApplicationTable(IHWVarConnection* connection);
    int32_t AddToSignalTable(IHWVarConnection* connection);
    // Deletes every controller's entry for the application.
    void RemoveVarConnApplications(const std::string& applicationName);

private:
    friend class IHWControlSysList;
    CCO_HWControlSysList() = default;

    std::list<IHWControlSysElement*> m_Elements;
};

// The stamps of the application's entry on the controller (added when missing); nothing without the
// controller's element.
void WriteVarConApplicationStamps(const CString& controller, const CString& application,
                                  const TimeValue& connections, const TimeValue& analogAttributes);
// Registers the stamp writer with the project model.
void InitVarConApplicationStamps();

// Writes one connection as the dumps show it.
void DumpVarConnection(IHWVarConnection* connection, std::FILE* file);

} // namespace CC_Objects
