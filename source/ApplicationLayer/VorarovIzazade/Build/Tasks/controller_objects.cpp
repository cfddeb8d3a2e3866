#include "source/ApplicationLayer/VorarovIzazade/Build/Tasks/controller_objects.h"

#include "source/ApplicationLayer/VorarovIzazade/Build/Tasks/task.h"
#include "source/ApplicationLayer/VorarovIzazade/Link/AccessVariables/access_variable_data.h"
#include "source/ApplicationLayer/VorarovIzazade/Link/ExportCom/export_com_config.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/controller_object_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/cc_objects/ControllerConfig/controller_config.h"

namespace {

class ControllerObjects final : public IControllerObjectServices {
public:
    // The controller's own task list: the configuration refers to the list the task editors work on.
    void* CreateTaskControlSys(ControlSystem& controller) override {
        return &GetTaskControlSystem(controller);
    }
    void* CreateAccessVariableElement(const CString& controllerName, int32_t& status) override {
        return CreateAccessVariableData(controllerName, status);
    }
    void* CreateExportComConfig(ControlSystem& controller) override {
        return ::CreateExportComConfig(&controller);
    }
    void Release(ControllerObjectKind kind, void* object) override {
        switch (kind) {
        case ControllerObjectKind::TaskControlSys: {
            auto* tasks = static_cast<TaskControlSystem*>(object);
            if (ControlSystem* owner = tasks->GetOwner();
                owner != nullptr && owner->GetTaskControlSys() == tasks)
                FreeTaskControlSystem(*owner);
            else
                delete tasks;
            break;
        }
        case ControllerObjectKind::AccessVariables:
            FreeAccessVariableData(static_cast<AccessVariableData*>(object));
            break;
        case ControllerObjectKind::ExportComConfig:
            FreeExportComConfig(static_cast<ExportComConfig*>(object));
            break;
        case ControllerObjectKind::CommonControllerSettings:
        case ControllerObjectKind::HWDescription:
            // The hardware interface's records; it has no release to call yet.
            break;
        }
    }
};

ControllerObjects gControllerObjects;

} // namespace

void RegisterControllerObjectsWithProjectModel() {
    SetControllerObjectServices(&gControllerObjects);
    // The task list stays the controller's (freed with its objects); the configuration owns the rest.
    ControllerRecordReleasers releasers;
    releasers.freeAccessVariables = [](void* record) {
        FreeAccessVariableData(static_cast<AccessVariableData*>(record));
    };
    releasers.freeTextPairList = [](void* record) {
        FreeExportComConfig(static_cast<ExportComConfig*>(record));
    };
    SetControllerRecordReleasers(releasers);
}
