#include "source/ApplicationLayer/OpenInterface/Units/oi_application_operations.h"

#include "platform/xml/xml.h"
#include "runtime/base/guid.h"
#include "runtime/base/list.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_application_variables.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_content_builder.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_control_modules.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_declaration_operations.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_declarations.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_element_walk.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_init_values.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_instance_lists.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_instance_readers.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_signals.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_single_pou.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_type_attributes.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_variables.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component_classes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_name_checks.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_project_model.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Paths/oi_paths.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_helpers.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_lookups.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_storage.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_texts.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_node_helpers.h"
#include "source/DataLayer/AppObjects/POU/Base/change_report.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/InitValues/is_data_collection.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_folder.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/project.h"

#include <strings.h>

#include <algorithm>
#include <exception>
#include <vector>

namespace {

namespace px = platform::xml;

constexpr uint32_t kOIMsgNoApplicationName = 21031;
constexpr uint32_t kOIMsgApplicationNotRenamed = 21046;

HRESULT CheckNewApplicationName(OIComponent& component, ApplicationUnit& application,
                                const CString& newName) {
    if (newName.CompareNoCase(application.GetName()) != 0) {
        if (!IsUnitNameFree(newName)) {
            CString plain = newName;
            if (IsVersionedName(newName))
                SplitVersionedName(plain);
            const bool application = CurrentProject->GetApplication(plain) != nullptr;
            return FailUnitOperation(component, application ? kOIMsgApplicationExists : kOIMsgLibraryExists,
                                     OI_E_ALREADYEXIST);
        }
        if (component.GetScope() == nullptr || !GetOIUnitStorage().IsWithoutTransactions()) {
            bool exists = false;
            CString error;
            const HRESULT asked = GetOIUnitStorage().LibraryNameExists(newName, exists, error);
            if (FAILED(asked))
                return FailUnitStorage(component, asked, error);
            if (exists)
                return FailUnitOperation(component, kOIMsgLibraryExists, OI_E_ALREADYEXIST);
        }
    }
    if (application.GetFolder() != nullptr && application.GetFolder()->FindSubFolder(newName) != nullptr)
        return FailUnitOperation(component, kOIMsgFolderNameUsed, OI_E_ALREADYEXIST);
    return S_OK;
}

HRESULT RenameApplicationWorker(OIComponent& component, const CString& name, const CString& newName) {
    if (name.IsEmpty())
        return FailUnitOperation(component, kOIMsgNoApplicationName, OI_E_NAME);
    ApplicationUnit* application = FindApplicationByName(LastPathItem(name));
    if (application == nullptr)
        return FailUnitOperation(component, kOIMsgNoApplication, OI_E_DOESNTEXIST);
    HRESULT result = component.CheckUnitModifiable(application, false);
    if (FAILED(result))
        return result;
    if (!IsProjectLoaded())
        return FailUnitOperation(component, kOIMsgNoObject, E_POINTER);
    // The project allows the change (the storage's mode passes), then the application and every
    // controller that runs it are reserved.
    OIProjectModel& model = GetOIProjectModel();
    result = component.CheckReserved(model.GetReservable(CurrentProject));
    if (FAILED(result))
        return result;
    result = component.CheckReserved(model.GetReservable(application));
    for (void* e = First(CurrentProject->GetControlSystemList()); SUCCEEDED(result) && e != nullptr;
         e = SuccElem(e)) {
        auto* controller = static_cast<ControlSystem*>(e);
        if (controller->FindApplicationRef(application) != nullptr)
            result = component.CheckReserved(model.GetReservable(controller));
    }
    if (FAILED(result))
        return result;
    if (!IsValidObjectName(newName))
        return FailUnitOperation(component, kOIMsgNoApplicationName, OI_E_NAME);
    result = CheckNewApplicationName(component, *application, newName);
    if (FAILED(result))
        return result;

    return RenameUnitInModelAndStorage(component, *application, newName, kOIMsgApplicationNotRenamed);
}

// The application the shell found, recorded as the unit the operation writes; its unit and
// reservation checks.
HRESULT CheckApplicationForChange(OIComponent& component, ApplicationUnit* application) {
    if (OpenIF* scope = component.GetScope())
        scope->SetUnitInWork(application);
    if (application == nullptr)
        return FailUnitOperation(component, kOIMsgNoApplication, OI_E_DOESNTEXIST);
    const HRESULT result = component.CheckUnitModifiable(application, false);
    return FAILED(result) ? result : component.CheckReserved(GetOIProjectModel().GetReservable(application));
}

HRESULT XmlLayerFailure(OIComponent& component, const std::exception& error) {
    component.SetResult(E_FAIL);
    component.SetMessage(error.what());
    return OI_E_XML;
}

} // namespace

HRESULT RenameApplication(OpenIF* scope, const CString& applicationName, const CString& newName) {
    return RunOIOperation<OIApplication>(scope, [&](OIApplication& component) {
        return RenameApplicationWorker(component, applicationName, newName);
    });
}

HRESULT ReadApplicationProperties(OIComponent& component, ApplicationUnit* application,
                                  const px::Node& root) {
    HRESULT result = CheckApplicationForChange(component, application);
    if (FAILED(result))
        return result;
    if (root.Name() != "ApplicationProperties")
        return FailUnitOperation(component, kOIMsgXmlRoot, OI_E_XML);
    RootModType* type = application->GetRootModType();
    if (type == nullptr)
        return FailUnitOperation(component, kOIMsgNoApplication, OI_E_DOESNTEXIST);
    const CString mark = OIAttributeText(root, "SimulationMark");
    type->SetSimulationFlag(mark == "1" || mark == "true");
    ReadSILLevel(component, root, *type);
    ReportChange(type, 3);
    return S_OK;
}

HRESULT SetApplicationProperties(OpenIF* scope, ApplicationUnit* application, const CString& content) {
    return RunOIOperation<OIApplication>(scope, [&](OIApplication& component) -> HRESULT {
        try {
            px::Node root = component.ParseOpenIFDocument(content);
            if (!root)
                return component.GetResult();
            return ReadApplicationProperties(component, application, root);
        } catch (const std::exception& error) {
            return XmlLayerFailure(component, error);
        }
    });
}

namespace {

// The single types of the owner's control modules, for what a commit of control-module content added
// and removed.
std::vector<GUID> SingleModuleTypeGuids(const POUType& owner) {
    std::vector<GUID> guids;
    for (CMInst* inst = owner.FirstCMInst(); inst != nullptr; inst = static_cast<CMInst*>(SuccElem(inst)))
        if (const ObjType* single = inst->GetSingleType())
            guids.push_back(single->GUIDRef());
    return guids;
}

std::vector<GUID> GuidsMissingFrom(const std::vector<GUID>& guids, const std::vector<GUID>& other) {
    std::vector<GUID> missing;
    for (const GUID& guid : guids)
        if (std::find(other.begin(), other.end(), guid) == other.end())
            missing.push_back(guid);
    return missing;
}

} // namespace

HRESULT SetApplicationControlModules(OpenIF* scope, ApplicationUnit* application, const CString& content,
                                     std::u16string* messages) {
    return RunOIOperation<OIControlModule>(
        scope,
        [&](OIControlModule& component) -> HRESULT {
            if (FAILED(component.CheckMessagesArgument(messages)))
                return E_INVALIDARG;
            MessageBucket bucket;
            HRESULT result = S_OK;
            try {
                px::Node root = component.ParseOpenIFDocument(content);
                if (!root)
                    result = component.GetResult();
                else
                    result = CheckApplicationForChange(component, application);
                if (root && SUCCEEDED(result) && root.Name() != "ControlModules")
                    result = FailUnitOperation(component, kOIMsgXmlRoot, OI_E_XML);
                if (root && SUCCEEDED(result) && !HasOIInstanceListReader(OIInstanceList::ControlModules))
                    result = FailUnitOperation(component, kOIMsgNoError, E_NOTIMPL);
                if (root && SUCCEEDED(result)) {
                    RootModType& type = *application->GetRootModType();
                    const std::vector<GUID> before = SingleModuleTypeGuids(type);
                    ReadOIInstanceList(OIInstanceList::ControlModules, component, root, type, bucket);
                    ReportChange(&type, 1);
                    if (OpenIF* scope = component.GetScope()) {
                        const std::vector<GUID> after = SingleModuleTypeGuids(type);
                        scope->GetAddedSingleTypes() = GuidsMissingFrom(after, before);
                        scope->GetRemovedSingleTypes() = GuidsMissingFrom(before, after);
                    }
                }
            } catch (const std::exception& error) {
                result = XmlLayerFailure(component, error);
            }
            *messages = OIMessageDocument(bucket, component.GetNamespace());
            return result;
        },
        false, true);
}

HRESULT SetApplicationVersion(OpenIF* scope, const CString&, int32_t, int32_t, int32_t) {
    return RunOIOperation<OIApplication>(scope, [](OIApplication& component) -> HRESULT {
        return FailUnitOperation(component, kOIMsgNoError, E_NOTIMPL);
    });
}

void WriteRootModType(XMLTextWriter& writer, const OIComponent& component, ApplicationUnit& application) {
    if (RootModType* type = application.GetRootModType()) {
        WriteRootModType(writer, component, *type);
        return;
    }
    writer.StartElement("RootModType");
    writer.EndElement();
}

HRESULT SetRootModType(OpenIF* scope, ApplicationUnit& application, const px::Node& element,
                       MessageBucket& bucket) {
    return RunOIOperation<OIApplication>(scope, [&](OIApplication& component) -> HRESULT {
        RootModType* type = application.GetRootModType();
        if (type == nullptr)
            return FailUnitOperation(component, kOIMsgNoApplication, OI_E_DOESNTEXIST);
        try {
            OIContentBuilder builder(*type, component.IsSourceCodeForm(), &bucket);
            // The whole content is replaced: what the element lacks ends up empty.
            std::vector<OIGraphNode> terminals;
            ApplyTypeGuid(component, *type, OIAttributeText(element, "Guid"));
            OIChildCursor children(element);
            if (px::Node diagram = children.Take("CMTypeGraphics")) {
                CString text;
                GetElementText(text, diagram);
                SetOIDiagramFromText(*type, text);
            }
            ReadRootDeclarations(children, builder, terminals);
            const px::Node modules = children.Take("ControlModules");
            const px::Node initValues = children.Take("InitValues");
            const px::Node description = children.Take("Description");
            if (modules)
                ReadControlModules(component, modules, builder);
            builder.Commit();
            PlaceOITerminals(*type, terminals);
            if (initValues)
                ReadInitValues(component, initValues, *type, application.GetName(), bucket);
            else
                type->SetInitValues(nullptr);
            ApplyTypeDescription(*type, description);
            ReportChange(type, 1);
            ReadInternalChangeTime(component, element, *type);
            return S_OK;
        } catch (const OpenIFError& error) {
            return component.TakeError(error);
        } catch (const std::exception& error) {
            return XmlLayerFailure(component, error);
        }
    });
}
