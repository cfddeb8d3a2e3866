#pragma once
// The objects a controller's configuration holds that belong to the layers above the project model:
// the build's task control-system object, the linker's access-variable element and export
// communication list, and the hardware interface's common controller settings and hardware
// description. The build registers the implementation at its set-up; until then none is made and
// releasing one does nothing.

#include <cstdint>

class CString;
class ControlSystem;

enum class ControllerObjectKind : int32_t {
    TaskControlSys,
    AccessVariables,
    ExportComConfig,
    CommonControllerSettings,
    HWDescription,
};

class IControllerObjectServices {
public:
    virtual ~IControllerObjectServices() = default;
    // Named after the controller and owned by it; null when none is made.
    virtual void* CreateTaskControlSys(ControlSystem&) { return nullptr; }
    // A new element in the process-wide list; null with status 5007 when one of that name exists.
    virtual void* CreateAccessVariableElement(const CString& /*controllerName*/, int32_t& status) {
        status = 0;
        return nullptr;
    }
    // An empty export communication list owned by the controller.
    virtual void* CreateExportComConfig(ControlSystem&) { return nullptr; }
    // Each kind by its own layer's release; never called for null.
    virtual void Release(ControllerObjectKind, void*) {}
};

// Null restores the answers of absent layers.
void SetControllerObjectServices(IControllerObjectServices* services);
IControllerObjectServices& ControllerObjectServices();
