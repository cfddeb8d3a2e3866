#include "source/ApplicationLayer/OpenInterface/Elements/Controller/oi_controller_settings.h"

#include "platform/xml/xml.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Controller/oi_controller.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component_classes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_project_model.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts_hardware.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/io_framework/HWDescription/ControllerSettings/ccs_configuration.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_callbacks.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"

#include <exception>

namespace {

void FreeSettingsElement(void* record) {
    auto* element = static_cast<CCSConfig*>(record);
    DisposeCCSConfig(&element);
}

// The controller keeps the element and frees it with itself.
class ControllerSettingsHolder final : public ICCSConfigHolder {
public:
    explicit ControllerSettingsHolder(ControlSystem& controller) : m_controller(controller) {}

    CCSConfig* GetCCSConfig() override {
        return static_cast<CCSConfig*>(m_controller.GetControllerConfigItem());
    }
    void SetCCSConfig(CCSConfig* element) override {
        static const bool registered = [] {
            ControlSystem::SetControllerConfigItemReleaser(FreeSettingsElement);
            return true;
        }();
        (void)registered;
        CCSConfig* old = GetCCSConfig();
        m_controller.SetControllerConfigItem(element);
        if (old != element)
            DisposeCCSConfig(&old);
    }

private:
    ControlSystem& m_controller;
};

bool HasSafetyElement(const platform::xml::Node& element) {
    for (platform::xml::Node child = element.FirstChild(); child; child = child.NextSibling())
        if (child.Type() == platform::xml::NodeType::Element && child.Name() == "Safety")
            return true;
    return false;
}

} // namespace

HRESULT GetControllerSettings(OpenIF* scope, ControlSystem* controller, XMLTextWriter& writer) {
    return RunOIOperation<OIController>(scope, [&](OIController& component) -> HRESULT {
        if (controller == nullptr) {
            component.SetError(kOIMsgNoController);
            return OI_E_DOESNTEXIST;
        }
        if (scope == nullptr || scope->IsDocumentMode()) {
            writer.StartDocument();
            writer.SetDefaultNamespace(component.GetNamespace());
        }
        ControllerSettingsHolder holder(*controller);
        CCCSConfiguration settings(holder, IsHighIntegrityOIController(*controller));
        settings.WriteXML(writer);
        return S_OK;
    });
}

HRESULT GetControllerSettings(OpenIF* scope, const CString& controllerName, XMLTextWriter& writer) {
    return GetControllerSettings(scope, GetOIProjectModel().FindControllerByName(controllerName), writer);
}

HRESULT ReadControllerSettings(OIComponent& component, ControlSystem* controller,
                               const platform::xml::Node& element) {
    HRESULT result = TakeController(component, controller);
    if (FAILED(result))
        return result;
    if (!element || element.Name() != "CommonControllerSettings") {
        component.SetError(kOIMsgXmlRoot);
        return OI_E_XML;
    }
    try {
        const bool safety = HasSafetyElement(element);
        ControllerSettingsHolder holder(*controller);
        bool highIntegrity;
        if (holder.GetCCSConfig() == nullptr) {
            holder.SetCCSConfig(CreateCCSConfig(true, safety));
            highIntegrity = safety;
        } else {
            highIntegrity = IsHighIntegrityOIController(*controller);
        }
        const bool storageForm = component.IsSourceCodeForm();
        // The storage takes older documents of a high-integrity controller without "Safety".
        if ((!highIntegrity && safety) || (highIntegrity && !safety && !storageForm)) {
            component.SetError(kOIMsgSafetyKindMismatch);
            return OI_E_TYPE;
        }
        CCCSConfiguration settings(holder, highIntegrity);
        if (!settings.ReadXML(element)) {
            component.SetError(kOIMsgBadSettingValue);
            return OI_E_NOTSUPPORTED;
        }
        if (!storageForm)
            settings.TouchChangeTime();
    } catch (const std::exception& error) {
        component.SetResult(E_FAIL);
        component.SetMessage(error.what());
        return OI_E_XML;
    }
    return S_OK;
}

HRESULT SetControllerSettings(OpenIF* scope, ControlSystem* controller, const CString& content) {
    return RunOIOperation<OIController>(scope, [&](OIController& component) -> HRESULT {
        platform::xml::Node root = component.ParseOpenIFDocument(content);
        if (!root) {
            if (scope != nullptr)
                scope->SetUnitInWork(controller);
            return component.GetResult();
        }
        return ReadControllerSettings(component, controller, root);
    });
}

HRESULT ImportControllerSettings(OpenIF* scope, ControlSystem* controller,
                                 const platform::xml::Node& element) {
    return RunOIOperation<OIController>(scope, [&](OIController& component) -> HRESULT {
        return ReadControllerSettings(component, controller, element);
    });
}
