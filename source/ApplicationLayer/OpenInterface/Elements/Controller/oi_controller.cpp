#include "source/ApplicationLayer/OpenInterface/Elements/Controller/oi_controller.h"

#include "platform/xml/xml.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_declarations.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component_classes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_project_model.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts_hardware.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_xml_frame.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_callbacks.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/controller_hardware.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWUnit/Facades/ihw_unit.h"

namespace {

namespace px = platform::xml;

// One number of a system identity: digits only, not empty, at most 255.
bool IsIdentityNumber(const CString& text, int begin, int end) {
    if (begin >= end || end - begin > 3)
        return false;
    int value = 0;
    for (int i = begin; i < end; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
    }
    return value <= 255;
}

bool ReadsAsTrue(const CString& text) {
    return text == "1" || text == "true";
}

} // namespace

bool IsValidSystemIdentity(const CString& text) {
    int end = text.Find(':');
    if (end >= 0 && !IsIdentityNumber(text, end + 1, text.GetLength()))
        return false;
    if (end < 0)
        end = text.GetLength();
    int begin = 0;
    for (int part = 0; part < 4; ++part) {
        int stop = begin;
        while (stop < end && text[stop] != '.')
            ++stop;
        if (!IsIdentityNumber(text, begin, stop) || (part < 3) == (stop == end))
            return false;
        begin = stop + 1;
    }
    return true;
}

int32_t GetControllerHardwareTypeId(const ControlSystem& controller) {
    if (CCO_HWConfiguration* configuration = controller.GetHWConfiguration())
        return static_cast<int32_t>(configuration->GetControllerTypeId());
    return GetControllerHWTypeId(controller);
}

bool IsHWSimulationSupported(const ControlSystem& controller) {
    switch (static_cast<uint32_t>(GetControllerHardwareTypeId(controller))) {
    case 0x0F100000:
    case 0x0F200000:
    case 0x0F300000:
    case 0x0F400000:
    case 0x0F500000:
    case 0x0F700000:
    case 0x0F800000:
        return true;
    default:
        return false;
    }
}

bool IsHighIntegrityOIController(const ControlSystem& controller) {
    const uint32_t id = static_cast<uint32_t>(GetControllerHardwareTypeId(controller));
    return id == 0x0F500000 || id == 0x0F700000 || id == static_cast<uint32_t>(kLoopCheckControllerTypeId);
}

bool SwitchHWSimulation(ControlSystem& controller, bool on) {
    CCO_HWConfiguration* configuration = controller.GetHWConfiguration();
    if (configuration == nullptr || configuration->GetTopHWUnit() == nullptr)
        return false;
    if (configuration->GetSimulationFlag() == on)
        return true;
    configuration->SetSimulationFlag(on);
    if (configuration->GetTopHWUnit()->SetSimulationFlag(on))
        return true;
    configuration->SetSimulationFlag(!on);
    return false;
}

void WriteControllerProperties(XMLTextWriter& writer, const OIComponent& component,
                               const ControlSystem& controller) {
    CCO_HWConfiguration* configuration = controller.GetHWConfiguration();
    StartOIDocumentElement(writer, component, "ControllerProperties");
    writer.AddAttribute("HWSimulation",
                        configuration != nullptr && configuration->GetSimulationFlag() ? "1" : "0");
    writer.EndElement();
}

HRESULT GetControllerProperties(OpenIF* scope, const CString& controllerName, XMLTextWriter& writer) {
    return RunOIOperation<OIController>(scope, [&](OIController& component) -> HRESULT {
        ControlSystem* controller = GetOIProjectModel().FindControllerByName(controllerName);
        if (controller == nullptr) {
            component.SetError(kOIMsgNoController);
            return OI_E_DOESNTEXIST;
        }
        WriteControllerProperties(writer, component, *controller);
        return S_OK;
    });
}

HRESULT CheckControllerChangeable(OIComponent& component, ControlSystem* controller) {
    HRESULT result = component.CheckUnitModifiable(controller, true);
    if (FAILED(result))
        return result;
    return component.CheckReserved(GetOIProjectModel().GetReservable(controller));
}

HRESULT TakeController(OIComponent& component, ControlSystem* controller) {
    if (component.GetScope() != nullptr)
        component.GetScope()->SetUnitInWork(controller);
    if (controller == nullptr) {
        component.SetError(kOIMsgNoController);
        return OI_E_DOESNTEXIST;
    }
    return CheckControllerChangeable(component, controller);
}

HRESULT ReadControllerProperties(OIComponent& component, ControlSystem* controller, const px::Node& element) {
    HRESULT result = TakeController(component, controller);
    if (FAILED(result))
        return result;
    if (!element || element.Name() != "ControllerProperties") {
        component.SetError(kOIMsgXmlRoot);
        return OI_E_XML;
    }
    if (!IsHWSimulationSupported(*controller))
        return S_OK;
    if (!SwitchHWSimulation(*controller, ReadsAsTrue(OIAttributeText(element, "HWSimulation")))) {
        component.SetError(kOIMsgBadSettingValue);
        return OI_E_NOTSUPPORTED;
    }
    controller->GetChangeStamp().SetNow();
    ProjectViewServices().ReportChange(controller);
    return S_OK;
}

HRESULT SetControllerProperties(OpenIF* scope, ControlSystem* controller, const CString& content) {
    return RunOIOperation<OIController>(scope, [&](OIController& component) -> HRESULT {
        px::Node root = component.ParseOpenIFDocument(content);
        if (!root) {
            if (scope != nullptr)
                scope->SetUnitInWork(controller);
            return component.GetResult();
        }
        return ReadControllerProperties(component, controller, root);
    });
}

HRESULT SetSystemIdentity(OpenIF* scope, ControlSystem* controller, const CString& identity) {
    return RunOIOperation<OIController>(scope, [&](OIController& component) -> HRESULT {
        HRESULT result = TakeController(component, controller);
        if (FAILED(result))
            return result;
        if (GetControllerHardwareTypeId(*controller) == kLoopCheckControllerTypeId) {
            component.SetError(kOIMsgLoopCheckIdentity);
            return OI_E_NOTSUPPORTED;
        }
        if (!IsValidSystemIdentity(identity)) {
            component.SetError(kOIMsgBadSystemIdentity);
            return E_FAIL;
        }
        controller->SetSystemIdentity(identity);
        ProjectViewServices().ReportChange(controller);
        return S_OK;
    });
}

HRESULT SetControllerVersion(OpenIF* scope, const CString&, int32_t, int32_t, int32_t) {
    return RunOIOperation<OIController>(scope, [](OIController&) -> HRESULT { return E_NOTIMPL; });
}
