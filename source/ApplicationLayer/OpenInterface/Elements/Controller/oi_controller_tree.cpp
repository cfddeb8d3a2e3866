#include "source/ApplicationLayer/OpenInterface/Elements/Controller/oi_controller_tree.h"

#include "runtime/base/list.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Controller/oi_connected_applications.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Hardware/oi_hw_unit.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Instances/oi_tasks.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_type_attributes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_project_model.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts_hardware.h"
#include "source/ApplicationLayer/OpenInterface/Paths/oi_paths.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_connected_libraries.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_project_tree.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Controller/controller_model_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

#include <vector>

namespace {

// The hardware configuration's name for the controller's type; empty while it has none.
CString ControllerTypeText(ControlSystem& controller) {
    CString name;
    int32_t errorCode = 0;
    auto& services = TavSourceCodeStorage::GetControllerModelServices();
    if (!services.HasHWConfiguration(controller) ||
        !services.GetControllerTypeName(controller, name, errorCode))
        return CString();
    return name;
}

} // namespace

void WriteControllers(XMLTextWriter& writer, OIComponent& component, FileOrganizationUnit* /*owner*/,
                      const CString& path, int32_t depth) {
    if (!path.IsEmpty()) {
        CString rest = path;
        const CString name = PopFirstPathItem(rest);
        ControlSystem* controller = GetOIProjectModel().FindControllerByName(name);
        if (controller == nullptr)
            throw OpenIFError(OI_E_DOESNTEXIST, kOIMsgControllerPrefix, name, kOIMsgNotFoundSuffix);
        component.UpdateReservationState(controller);
        WriteController(writer, component, rest, depth, *controller);
        return;
    }
    std::vector<FileOrganizationUnit*> controllers;
    if (CurrentProject != nullptr)
        for (void* e = First(CurrentProject->GetControlSystemList()); e != nullptr; e = SuccElem(e))
            controllers.push_back(static_cast<ControlSystem*>(e));
    component.UpdateReservationStates(controllers);
    writer.StartElement("Controllers");
    for (FileOrganizationUnit* controller : controllers)
        WriteController(writer, component, CString(), depth, *static_cast<ControlSystem*>(controller));
    writer.EndElement();
}

void WriteController(XMLTextWriter& writer, OIComponent& component, const CString& path, int32_t depth,
                     ControlSystem& controller) {
    if (!path.IsEmpty()) {
        CString rest = path;
        const CString item = PopFirstPathItem(rest);
        if (item == "HWUnits")
            WriteControllerHWUnits(writer, component, controller, rest, depth);
        else if (item == "Tasks")
            WriteTasks(writer, component, rest, &controller);
        else if (item == "ConnectedApplications")
            WriteConnectedApplications(writer, component, controller, false);
        else if (item == "ConnectedHardwareLibraries")
            WriteConnectedHardwareLibraries(writer, component, controller, false);
        else
            throw OpenIFError(OI_E_PATH, kOIMsgBadPath);
        return;
    }
    writer.StartElement("Controller");
    WriteUnitIdentity(writer, component, controller);
    writer.AddAttribute("SystemIdentity", controller.GetSystemIdentity().str());
    writer.AddAttribute("ControllerType", ControllerTypeText(controller).str());
    WriteUnitVersionAttributes(writer, controller);
    WriteReservationState(writer, component, GetOIProjectModel().GetReservable(&controller));
    if (depth != 0) {
        WriteControllerHWUnits(writer, component, controller, CString(), ChildDepth(depth));
        WriteTasks(writer, component, CString(), &controller);
        WriteConnectedApplications(writer, component, controller, false);
        WriteConnectedHardwareLibraries(writer, component, controller, false);
    }
    writer.EndElement();
}

void RegisterOIControllerTree() {
    SetOICollectionWriter("Controllers", &WriteControllers);
}
