#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Controller/controller_model_services.h"

namespace TavSourceCodeStorage {

namespace {

constexpr int32_t kNoAccessVariableTable = 5010;

class NoControllerParts final : public ControllerModelServices {
public:
    bool HasControllerConfig(ControlSystem&) override { return false; }
    void SetControllerConfigName(ControlSystem&, const CString&) override {}
    bool HasHWConfiguration(ControlSystem&) override { return false; }
    bool GetControllerTypeName(ControlSystem&, CString& name, int32_t& errorCode) override {
        name.Empty();
        errorCode = 0;
        return false;
    }
    bool GetHWDescriptionGuid(ControlSystem&, GUID& guid) override {
        guid = GUID{};
        return false;
    }
    bool CreateHWConfiguration(ControlSystem&) override { return false; }
    void SetHWDescriptionGuid(ControlSystem&, const GUID&) override {}
    bool GetHWSimulation(ControlSystem&) override { return false; }
    bool SetHWSimulation(ControlSystem&, bool) override { return false; }
    bool GetApplicationStamps(ControlSystem&, const CString&, DateAndTime&, DateAndTime&) override {
        return false;
    }
    void SetApplicationStamps(ControlSystem&, const CString&, const DateAndTime&,
                              const DateAndTime&) override {}
    int32_t RenameAccessVariableTable(ControlSystem&, const CString&) override {
        return kNoAccessVariableTable;
    }
    bool HasTaskConfiguration(ControlSystem&) override { return false; }
    void GetTasks(ControlSystem&, std::vector<TaskRefData>& tasks) override { tasks.clear(); }
    bool AddTask(ControlSystem&, const CString&, const GUID&) override { return false; }
    DateAndTime GetTaskStructureStamp(ControlSystem&) override { return {0, 0}; }
    void SetTaskStructureStamp(ControlSystem&, const DateAndTime&) override {}
    bool HasDistributionSettings(ControlSystem&) override { return false; }
    DateAndTime GetDistributionStamp(ControlSystem&) override { return {0, 0}; }
    int32_t GetIntervalTime(ControlSystem&, const CString&, const CString&) override { return 1000; }
    void RecreateDistributionSettings(ControlSystem&) override {}
    void AddDistributionSetting(ControlSystem&, const CString&, const CString&, int32_t) override {}
    void SetDistributionStamp(ControlSystem&, const DateAndTime&) override {}
};

NoControllerParts gNoControllerParts;
ControllerModelServices* gControllerServices = nullptr;

} // namespace

void ControllerModelServices::RenameController(ControlSystem&, const CString&, const CString&) {}

void ControllerModelServices::RemoveTask(ControlSystem&, const CString&) {}

void ControllerModelServices::MoveTaskToEnd(ControlSystem&, const CString&) {}

void SetControllerModelServices(ControllerModelServices* services) {
    gControllerServices = services;
}

ControllerModelServices& GetControllerModelServices() {
    return gControllerServices != nullptr ? *gControllerServices : gNoControllerParts;
}

} // namespace TavSourceCodeStorage
