#include "source/ApplicationLayer/OpenInterface/Elements/oi_diagram.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_single_pou.h"

#include "platform/xml/xml.h"
#include "runtime/base/guid.h"
#include "runtime/base/ident.h"
#include "runtime/base/list.h"
#include "runtime/base/super_str.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_code_block.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_comm_variables.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_content_builder.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_declaration_operations.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_declarations.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_init_values.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_signals.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_type_attributes.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_variables.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component_classes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_name_checks.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_project_model.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if_error.h"
#include "source/ApplicationLayer/OpenInterface/Lookups/oi_type_lookups.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_xml_frame.h"
#include "source/DataLayer/AppObjects/POU/Base/change_report.h"
#include "source/DataLayer/AppObjects/POU/Base/member_list.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"
#include "source/DataLayer/AppObjects/POU/Instances/data_attributes.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/OpenInterface/member_operations.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"
#include "source/DataLayer/AppObjects/POU/Queries/model_queries.h"
#include "source/DataLayer/AppObjects/POU/Queries/small_operations.h"
#include "source/DataLayer/CtrlObjects/ModApplic/InitValues/is_data_collection.h"

#include <exception>
#include <utility>

namespace {

namespace px = platform::xml;

constexpr uint32_t kOIMsgNotADiagram = 21044; // after the path of an object that is no diagram

// Where the project asks for it, the unit of the type reserved by the current user.
HRESULT CheckDiagramReserved(OIComponent& component, POUType* type) {
    SourceCodeUnit* unit = type != nullptr ? type->GetSourceCodeUnit() : nullptr;
    if (unit == nullptr || component.IsSourceCodeForm())
        return S_OK;
    return component.CheckUnitReservedForChange(GetOIProjectModel().AsFileOrganizationUnit(unit));
}

// The diagram found, changed from its document; messages get the messages document also when the
// reading fails.
HRESULT ChangeDiagram(OIDiagram& component, DiagramInst& diagram, const CString& ownerPath,
                      const CString& content, std::u16string& messages) {
    // Unlike a program's, a diagram's own type is checked, and its unit only for reading.
    auto* type = static_cast<POUType*>(diagram.GetType());
    HRESULT result = component.CheckTypeModifiable(type, false);
    if (SUCCEEDED(result))
        result = CheckDiagramReserved(component, type);
    if (FAILED(result))
        return result;
    MessageBucket bucket;
    result = ReadSinglePOUDocument(component, content, diagram, ownerPath, bucket);
    messages = OIMessageDocument(bucket, component.GetNamespace());
    if (OpenIF* scope = component.GetScope())
        scope->SetObjectInWork(diagram.GetType());
    return result;
}

} // namespace

void WriteDiagram(XMLTextWriter& writer, const OIComponent& component, const DiagramInst& diagram,
                  bool standalone, const CString& restPath, int32_t depth) {
    WriteSinglePOU(writer, component, diagram, standalone, restPath, depth);
}

void WriteDiagrams(XMLTextWriter& writer, const OIComponent& component, const POUType& root, int32_t depth) {
    writer.StartElement("Diagrams");
    for (DiagramInst* d = root.FirstDiagramInst(); d != nullptr; d = static_cast<DiagramInst*>(SuccElem(d)))
        WriteDiagram(writer, component, *d, false, CString(), depth);
    writer.EndElement();
}

HRESULT ReadDiagram(OIComponent& component, const px::Node& element, DiagramInst& diagram,
                    MessageBucket& bucket) {
    return ReadSinglePOU(component, element, diagram, diagram.GetName(), bucket);
}

HRESULT ReadDiagramDocument(OIComponent& component, const CString& content, DiagramInst& diagram,
                            MessageBucket& bucket) {
    return ReadSinglePOUDocument(component, content, diagram, diagram.GetName(), bucket);
}

HRESULT GetDiagram(OpenIF* scope, const CString& diagramPath, XMLTextWriter& writer) {
    return RunOIOperation<OIDiagram>(scope, [&](OIDiagram& component) -> HRESULT {
        ObjInst* found = component.FindInstanceByPath(diagramPath, kOIInstDiagram);
        if (found == nullptr)
            return component.GetResult();
        if (!found->IsDiagramInst()) {
            component.SetErrorWithText(OI_E_DOESNTEXIST, diagramPath, kOIMsgNotADiagram);
            return OI_E_DOESNTEXIST;
        }
        WriteDiagram(writer, component, *static_cast<DiagramInst*>(found), true);
        return S_OK;
    });
}

HRESULT NewDiagramIn(OIComponent& component, const CString& name, SourceCodeUnit* application,
                     const CString& content, std::u16string& messages, DiagramInst** createdDiagram) {
    messages.clear();
    HRESULT result = S_OK;
    POUType* root = NewSinglePOURoot(component, application, name, result);
    if (root == nullptr)
        return result;
    // The root module's protection does not keep diagrams out, only the unit's state does.
    SourceCodeUnit* unit = root->GetSourceCodeUnit();
    result = component.CheckUnitModifiable(
        unit != nullptr ? GetOIProjectModel().AsFileOrganizationUnit(unit) : nullptr, true);
    if (SUCCEEDED(result))
        result = CheckDiagramReserved(component, root);
    if (FAILED(result))
        return result;
    OIResult created;
    DiagramInst* diagram = OICreateApplicationDiagram(root, name, created);
    if (diagram == nullptr) {
        component.SetErrorCode(created.code, static_cast<uint32_t>(created.text));
        return created.code;
    }
    result = FillNewSinglePOU(component, *diagram, content, messages);
    if (SUCCEEDED(result) && createdDiagram != nullptr)
        *createdDiagram = diagram;
    return result;
}

HRESULT NewDiagram(OpenIF* scope, const CString& diagramName, SourceCodeUnit* application,
                   const CString& diagramContent, std::u16string* messages) {
    return RunOIOperation<OIDiagram>(scope, [&](OIDiagram& component) -> HRESULT {
        if (FAILED(component.CheckMessagesArgument(messages)))
            return E_INVALIDARG;
        return NewDiagramIn(component, diagramName, application, diagramContent, *messages, nullptr);
    });
}

HRESULT SetDiagram(OpenIF* scope, const CString& diagramPath, const CString& diagramContent,
                   std::u16string* messages) {
    return RunOIOperation<OIDiagram>(scope, [&](OIDiagram& component) -> HRESULT {
        if (FAILED(component.CheckMessagesArgument(messages)))
            return E_INVALIDARG;
        messages->clear();
        ObjInst* found = component.FindInstanceByPath(diagramPath, kOIInstDiagram);
        if (found == nullptr)
            return component.GetResult();
        if (!found->IsDiagramInst()) {
            component.SetErrorWithText(OI_E_DOESNTEXIST, diagramPath, kOIMsgNotADiagram);
            return OI_E_DOESNTEXIST;
        }
        return ChangeDiagram(component, *static_cast<DiagramInst*>(found), diagramPath, diagramContent,
                             *messages);
    });
}

HRESULT SetDiagramFromStorage(OpenIF* scope, DiagramInst& diagram, const CString& content,
                              std::u16string* messages, CString* errorText) {
    return RunOIOperation<OIDiagram>(scope, [&](OIDiagram& component) -> HRESULT {
        std::u16string ignored;
        const HRESULT result = ChangeDiagram(component, diagram, diagram.GetName(), content,
                                             messages != nullptr ? *messages : ignored);
        if (FAILED(result) && errorText != nullptr)
            *errorText = component.GetMessage();
        return result;
    });
}
