#include "source/DataLayer/cc_objects/ControllerConfig/hw_controller_services.h"

#include "runtime/base/pstring.h"
#include "runtime/base/string_convert.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/controller_object_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_callbacks.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/cc_objects/Connections/ihw_application_list.h"
#include "source/DataLayer/cc_objects/Connections/ihw_control_sys_list.h"
#include "source/DataLayer/cc_objects/ControllerConfig/controller_config.h"

namespace {

class HWControllerServices final : public IControllerServices {
public:
    CCO_ControllerConfig* CreateControllerConfig(ControlSystem& controller, const CString& name,
                                                 const CString& hardwareText) override {
        pString ownName = NewStringFromCString(name);
        pString ownText = NewStringFromCString(hardwareText);
        CCO_ControllerConfig* config = ::CreateControllerConfig(ownName, ownText, &controller);
        DeleteString(&ownName);
        DeleteString(&ownText);
        return config;
    }
    // The hardware configuration goes with it.
    void DeleteControllerConfig(CCO_ControllerConfig* config) override { delete config; }
    bool IsControllerConfigLoaded(const CCO_ControllerConfig* config) override { return config != nullptr; }

    // The task list belongs to the controller, not to its configuration object, so it goes here; so do
    // the common settings the build handed over.
    void ReleaseControllerObjects(ControlSystem& controller) override {
        IControllerObjectServices& objects = ControllerObjectServices();
        if (void* tasks = controller.GetTaskControlSys()) {
            // A configuration object still alive must not keep pointing at it.
            if (CCO_ControllerConfig* config = controller.GetControllerConfig();
                config != nullptr && config->GetTaskConfiguration() == tasks)
                config->SetTaskConfiguration(nullptr);
            objects.Release(ControllerObjectKind::TaskControlSys, tasks);
        }
        controller.SetTaskControlSys(nullptr);
        if (void* settings = controller.GetCommonControllerSettings())
            objects.Release(ControllerObjectKind::CommonControllerSettings, settings);
        controller.SetCommonControllerSettings(nullptr);
    }

    void AddApplicationToController(const CString& controller, const CString& application) override {
        CC_Objects::IHWControlSysList* list = CC_Objects::IHWControlSysList::getInstance();
        CC_Objects::IHWControlSysElement* element = list->GetHWControlSysElement(controller.str());
        if (element != nullptr && element->GetVarConnApplication(application.str()) == nullptr)
            list->AddVarConnApplication(application.str(), controller.str());
    }
    void RemoveApplication(const CString& application) override {
        CC_Objects::IHWApplicationList::getInstance()->RemoveApplication(application.str());
    }
};

HWControllerServices gHWControllerServices;

} // namespace

void RegisterHWControllerServices() {
    SetControllerServices(&gHWControllerServices);
}
