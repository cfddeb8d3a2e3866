#pragma once
// What the controller's document needs of the parts of a controller that subsystems above the
// storage keep: its hardware configuration and controller configuration, its task configuration,
// its distribution settings and its access-variable table. Those subsystems register the
// implementation; until they do, a controller has none of them, apart from the tasks, which come from
// the task model once it has registered its stored tasks.

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Controller/controller_records.h"

#include <vector>

class ControlSystem;
class HWType;

namespace TavSourceCodeStorage {

class ControllerModelServices {
public:
    // ---- Hardware and controller configuration ----
    virtual bool HasControllerConfig(ControlSystem& controller) = 0;
    // Gives the controller configuration the controller's name as its identifier.
    virtual void SetControllerConfigName(ControlSystem& controller, const CString& name) = 0;
    virtual bool HasHWConfiguration(ControlSystem& controller) = 0;
    // The type name the hardware configuration reports; false with its error code.
    virtual bool GetControllerTypeName(ControlSystem& controller, CString& name, int32_t& errorCode) = 0;
    // The hardware description identity of the top hardware unit; false without a top unit.
    virtual bool GetHWDescriptionGuid(ControlSystem& controller, GUID& guid) = 0;
    // A new hardware configuration handed to the controller configuration; true when the controller
    // then has one.
    virtual bool CreateHWConfiguration(ControlSystem& controller) = 0;
    virtual void SetHWDescriptionGuid(ControlSystem& controller, const GUID& guid) = 0;
    // From the configuration when there is one, else the runtime hardware record, else false.
    virtual bool GetHWSimulation(ControlSystem& controller) = 0;
    // False without a configuration or when the hardware tree refuses (the flag is restored then).
    virtual bool SetHWSimulation(ControlSystem& controller, bool on) = 0;
    // The stamps of an application in the controller's entry of the hardware control-system list;
    // false when the list does not know the controller or the application.
    virtual bool GetApplicationStamps(ControlSystem& controller, const CString& application,
                                      DateAndTime& varConn, DateAndTime& analogAttributes) = 0;
    virtual void SetApplicationStamps(ControlSystem& controller, const CString& application,
                                      const DateAndTime& varConn, const DateAndTime& analogAttributes) = 0;

    // ---- Access variables: 0 on success, 5010 without a table, 1002 without a name ----
    virtual int32_t RenameAccessVariableTable(ControlSystem& controller, const CString& name) = 0;

    // ---- Tasks ----
    virtual bool HasTaskConfiguration(ControlSystem& controller) = 0;
    // In the order of the task list.
    virtual void GetTasks(ControlSystem& controller, std::vector<TaskRefData>& tasks) = 0;
    // A new task of that name and identity, added without touching the configuration's stamp.
    virtual bool AddTask(ControlSystem& controller, const CString& name, const GUID& guid) = 0;
    virtual DateAndTime GetTaskStructureStamp(ControlSystem& controller) = 0;
    virtual void SetTaskStructureStamp(ControlSystem& controller, const DateAndTime& stamp) = 0;

    // ---- Distribution settings ----
    virtual bool HasDistributionSettings(ControlSystem& controller) = 0;
    virtual DateAndTime GetDistributionStamp(ControlSystem& controller) = 0;
    // 1000 when the settings hold no entry for the pair.
    virtual int32_t GetIntervalTime(ControlSystem& controller, const CString& application,
                                    const CString& target) = 0;
    // A fresh, empty settings object replaces the controller's.
    virtual void RecreateDistributionSettings(ControlSystem& controller) = 0;
    virtual void AddDistributionSetting(ControlSystem& controller, const CString& application,
                                        const CString& target, int32_t intervalTime) = 0;
    virtual void SetDistributionStamp(ControlSystem& controller, const DateAndTime& stamp) = 0;

    // ---- What a refresh changes (by default the task model's tasks, nothing else) ----
    // The hardware control-system list and the global controller table follow a renamed controller.
    virtual void RenameController(ControlSystem& controller, const CString& oldName, const CString& newName);
    // The task of that name (letter case ignored) leaves the task configuration, which takes the
    // current time as its change time, and is destroyed.
    virtual void RemoveTask(ControlSystem& controller, const CString& name);
    // The task of that name goes to the end of the task list.
    virtual void MoveTaskToEnd(ControlSystem& controller, const CString& name);

    // ---- A new controller (by default over the hardware configuration model) ----
    // The hardware type id of the type's unit information; 0 without it.
    virtual int32_t GetHWTypeId(HWType& type);
    // A hardware configuration of the controller type, attached to the controller; false when the
    // type is no controller type.
    virtual bool CreateHWConfiguration(ControlSystem& controller, HWType& type);
    // The controller's top hardware unit takes a unit of the type at the position; false without a top
    // unit, without type information or when the position refuses it.
    virtual bool InsertHWUnitOfType(ControlSystem& controller, uint16_t position, HWType& type);
    // The entry of that name in the hardware control-system list taken out (null when there is none),
    // put back, and renamed.
    virtual void* DetachControlSysEntry(const CString& name);
    virtual void AttachControlSysEntry(void* entry);
    virtual void RenameControlSysEntry(const CString& oldName, const CString& newName);

protected:
    ~ControllerModelServices() = default;
};

// Null goes back to the stand-in, for which a controller has none of these parts.
void SetControllerModelServices(ControllerModelServices* services);
ControllerModelServices& GetControllerModelServices();

} // namespace TavSourceCodeStorage
