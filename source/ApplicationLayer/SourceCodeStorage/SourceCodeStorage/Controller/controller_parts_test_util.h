#pragma once
// Tests only: the parts of a controller that subsystems above the storage keep (hardware, tasks,
// distribution, application stamps), recorded per controller and registered while the object lives.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Controller/controller_model_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace TavSourceCodeStorage {
namespace controller_testing {

// The controller's parts kept by other subsystems, recorded per controller.
class RecordedControllerParts : public ControllerModelServices {
public:
    struct Parts {
        bool hwConfiguration = false;
        GUID hwDescription{};
        bool simulation = false;
        bool refuseSimulation = false;
        std::vector<TaskRefData> tasks;
        DateAndTime taskStamp{0, 0};
        std::map<std::string, int32_t> intervals; // "application>target"
        DateAndTime distributionStamp{0, 0};
        std::map<std::string, std::pair<DateAndTime, DateAndTime>> stamps;
    };
    RecordedControllerParts() { SetControllerModelServices(this); }
    virtual ~RecordedControllerParts() { SetControllerModelServices(nullptr); }
    Parts& Of(ControlSystem& controller) { return parts[&controller]; }

    bool HasControllerConfig(ControlSystem&) override { return true; }
    void SetControllerConfigName(ControlSystem&, const CString&) override {}
    bool HasHWConfiguration(ControlSystem& c) override { return Of(c).hwConfiguration; }
    bool GetControllerTypeName(ControlSystem&, CString& name, int32_t&) override {
        name = "PM 8";
        return true;
    }
    bool GetHWDescriptionGuid(ControlSystem& c, GUID& guid) override {
        guid = Of(c).hwDescription;
        return Of(c).hwConfiguration;
    }
    bool CreateHWConfiguration(ControlSystem& c) override { return Of(c).hwConfiguration = true; }
    void SetHWDescriptionGuid(ControlSystem& c, const GUID& guid) override { Of(c).hwDescription = guid; }
    bool GetHWSimulation(ControlSystem& c) override { return Of(c).simulation; }
    bool SetHWSimulation(ControlSystem& c, bool on) override {
        if (Of(c).refuseSimulation)
            return false;
        Of(c).simulation = on;
        return true;
    }
    bool GetApplicationStamps(ControlSystem& c, const CString& application, DateAndTime& varConn,
                              DateAndTime& analog) override {
        auto it = Of(c).stamps.find(application.str());
        if (it == Of(c).stamps.end())
            return false;
        varConn = it->second.first;
        analog = it->second.second;
        return true;
    }
    void SetApplicationStamps(ControlSystem& c, const CString& application, const DateAndTime& varConn,
                              const DateAndTime& analog) override {
        Of(c).stamps[application.str()] = {varConn, analog};
    }
    int32_t RenameAccessVariableTable(ControlSystem&, const CString&) override { return 0; }
    bool HasTaskConfiguration(ControlSystem&) override { return true; }
    void GetTasks(ControlSystem& c, std::vector<TaskRefData>& tasks) override { tasks = Of(c).tasks; }
    bool AddTask(ControlSystem& c, const CString& name, const GUID& guid) override {
        Of(c).tasks.push_back({name, guid});
        return true;
    }
    DateAndTime GetTaskStructureStamp(ControlSystem& c) override { return Of(c).taskStamp; }
    void SetTaskStructureStamp(ControlSystem& c, const DateAndTime& stamp) override {
        Of(c).taskStamp = stamp;
    }
    bool HasDistributionSettings(ControlSystem&) override { return true; }
    DateAndTime GetDistributionStamp(ControlSystem& c) override { return Of(c).distributionStamp; }
    int32_t GetIntervalTime(ControlSystem& c, const CString& application, const CString& target) override {
        auto it = Of(c).intervals.find(application.str() + ">" + target.str());
        return it == Of(c).intervals.end() ? 1000 : it->second;
    }
    void RecreateDistributionSettings(ControlSystem& c) override { Of(c).intervals.clear(); }
    void AddDistributionSetting(ControlSystem& c, const CString& application, const CString& target,
                                int32_t interval) override {
        Of(c).intervals[application.str() + ">" + target.str()] = interval;
    }
    void SetDistributionStamp(ControlSystem& c, const DateAndTime& stamp) override {
        Of(c).distributionStamp = stamp;
    }
    void RemoveTask(ControlSystem& c, const CString& name) override {
        auto& tasks = Of(c).tasks;
        for (auto it = tasks.begin(); it != tasks.end(); ++it)
            if (it->Name.CompareNoCase(name.GetString()) == 0) {
                tasks.erase(it);
                ++removedTasks;
                return;
            }
    }
    void MoveTaskToEnd(ControlSystem& c, const CString& name) override {
        auto& tasks = Of(c).tasks;
        for (auto it = tasks.begin(); it != tasks.end(); ++it)
            if (it->Name == name) {
                const TaskRefData task = *it;
                tasks.erase(it);
                tasks.push_back(task);
                return;
            }
    }
    void RenameController(ControlSystem&, const CString& oldName, const CString& newName) override {
        renamed = (oldName + ">" + newName).str();
    }
    int removedTasks = 0;
    std::string renamed;

    std::map<const ControlSystem*, Parts> parts;
};

} // namespace controller_testing
} // namespace TavSourceCodeStorage
