#include "source/ApplicationLayer/OpenInterface/Elements/Controller/oi_connected_applications.h"

#include "platform/xml/xml.h"
#include "runtime/base/guid.h"
#include "runtime/base/list.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Controller/oi_controller.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_declaration_operations.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_declarations.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component_classes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_name_checks.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_project_model.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_text_message.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts_hardware.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_date_texts.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_xml_frame.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Controller/controller_model_services.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_callbacks.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"

#include <vector>

namespace {

namespace px = platform::xml;

bool ScopeSwitch(const OIComponent& component, bool (OpenIF::*query)() const) {
    return component.GetScope() != nullptr && (component.GetScope()->*query)();
}

void StampApplicationListNow(ControlSystem& controller) {
    ChangeStamp now;
    now.SetNow();
    controller.SetApplicationListStamp(now.GetChangeTime());
}

// Finds the name without regard to case and takes it out of the list.
bool TakeAcceptedName(std::vector<CString>& accepted, const CString& name) {
    for (auto it = accepted.begin(); it != accepted.end(); ++it)
        if (it->CompareNoCase(name) == 0) {
            accepted.erase(it);
            return true;
        }
    return false;
}

bool IsAccepted(const std::vector<CString>& accepted, const CString& name) {
    for (const CString& other : accepted)
        if (other.CompareNoCase(name) == 0)
            return true;
    return false;
}

} // namespace

void WriteConnectedApplications(XMLTextWriter& writer, const OIComponent& component,
                                ControlSystem& controller, bool standalone) {
    if (standalone)
        StartOIDocumentElement(writer, component, "ConnectedApplications");
    else
        writer.StartElement("ConnectedApplications");
    if (ScopeSwitch(component, &OpenIF::IsVersionInfo))
        AddChangeTimeAttribute(writer, "ApplicationListTS", controller.GetStoredApplicationListStamp());
    for (FOURef* reference = controller.FirstApplicationRef(); reference != nullptr;
         reference = static_cast<FOURef*>(SuccElem(reference))) {
        writer.StartElement("ConnectedApplication");
        writer.AddAttribute("Name", reference->GetName().str());
        writer.AddAttribute("MajorVersion", reference->GetVersion().GetMajorText().str());
        writer.AddAttribute("MinorVersion", reference->GetVersion().GetMinorText().str());
        writer.AddAttribute("Revision", reference->GetVersion().GetBuildText().str());
        if (component.IsUseGuids()) {
            if (reference->GetTarget() == nullptr)
                reference->ResolveApplication();
            const FileOrganizationUnit* target = reference->GetTarget();
            const GUID guid = target != nullptr ? target->GetIdentityGUID() : reference->GetGUID();
            if (GuidIsNull(guid))
                writer.AddAttribute("Guid", "");
            else
                writer.AddAttributeGuid("Guid", guid);
        }
        writer.EndElement();
    }
    writer.EndElement();
}

HRESULT GetConnectedApplications(OpenIF* scope, const CString& controllerName, XMLTextWriter& writer) {
    return RunOIOperation<OIConnectedApplications>(scope, [&](OIConnectedApplications& component) -> HRESULT {
        ControlSystem* controller = GetOIProjectModel().FindControllerByName(controllerName);
        if (controller == nullptr) {
            component.SetError(kOIMsgNoController);
            return OI_E_DOESNTEXIST;
        }
        WriteConnectedApplications(writer, component, *controller,
                                   scope == nullptr || scope->IsDocumentMode());
        return S_OK;
    });
}

HRESULT ReadConnectedApplications(OIComponent& component, ControlSystem* controller, const px::Node& element,
                                  MessageBucket& bucket) {
    if (component.GetScope() != nullptr)
        component.GetScope()->SetUnitInWork(controller);
    if (controller == nullptr) {
        component.SetError(kOIMsgNoController);
        return OI_E_DOESNTEXIST;
    }
    HRESULT result = CheckControllerChangeable(component, controller);
    if (FAILED(result))
        return result;
    if (!element)
        return component.GetResult();
    if (element.Name() != "ConnectedApplications") {
        component.SetError(kOIMsgXmlRoot);
        return OI_E_XML;
    }
    const bool storageForm = component.IsSourceCodeForm();
    const bool useGuids = component.IsUseGuids();
    const bool saveDates = ScopeSwitch(component, &OpenIF::IsVersionInfo);

    std::vector<CString> accepted;
    for (px::Node child = FirstChildElement(element); child; child = NextElementSibling(child)) {
        const CString name = OIAttributeText(child, "Name");
        if (!IsValidObjectName(name))
            AddOIMessage(bucket, kOIWarningLevel,
                         "%s is not a valid Application name or version, name is discarded", name);
        else if (IsAccepted(accepted, name))
            AddOIMessage(bucket, kOIWarningLevel,
                         "%s is not a unique Application name and version, name is discarded", name);
        else
            accepted.push_back(name);
    }

    // Every old connection goes before the first new one is made.
    while (FOURef* reference = controller->FirstApplicationRef()) {
        controller->RemoveApplicationRef(reference);
        StampApplicationListNow(*controller);
    }

    for (px::Node child = FirstChildElement(element); child; child = NextElementSibling(child)) {
        const CString name = OIAttributeText(child, "Name");
        if (!TakeAcceptedName(accepted, name))
            continue;
        GUID guid{};
        if (useGuids)
            GuidFromString(OIAttributeText(child, "Guid").str(), &guid);
        // A connection to an application the project lacks stays unresolved under its name.
        FOURef* reference = controller->AddApplicationByName(name);
        if (useGuids && reference->GetTarget() == nullptr)
            reference->SetGUID(guid);
        StampApplicationListNow(*controller);
        if (storageForm && saveDates) {
            ChangeStamp::ChangeTime varConn{0, 0};
            ChangeStamp::ChangeTime analog{0, 0};
            TextToChangeTime(OIAttributeText(child, "VarConnTS"), varConn);
            TextToChangeTime(OIAttributeText(child, "AnalogAttributesTS"), analog);
            TavSourceCodeStorage::GetControllerModelServices().SetApplicationStamps(*controller, name,
                                                                                    varConn, analog);
        }
    }

    if (saveDates) {
        ChangeStamp::ChangeTime stamp{0, 0};
        if (TextToChangeTime(OIAttributeText(element, "ApplicationListTS"), stamp))
            controller->SetApplicationListStamp(stamp);
    }
    ProjectViewServices().ReportChange(controller);
    return S_OK;
}

HRESULT SetConnectedApplications(OpenIF* scope, ControlSystem* controller, const CString& content,
                                 std::u16string* messages) {
    return RunOIOperation<OIConnectedApplications>(scope, [&](OIConnectedApplications& component) -> HRESULT {
        HRESULT result = component.CheckMessagesArgument(messages);
        if (FAILED(result))
            return result;
        MessageBucket bucket;
        px::Node root = component.ParseOpenIFDocument(content);
        if (!root) {
            if (scope != nullptr)
                scope->SetUnitInWork(controller);
            result = component.GetResult();
        } else {
            result = ReadConnectedApplications(component, controller, root, bucket);
        }
        *messages = OIMessageDocument(bucket, component.GetNamespace());
        return result;
    });
}
