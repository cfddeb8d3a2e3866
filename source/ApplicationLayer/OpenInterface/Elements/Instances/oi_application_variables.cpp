#include "source/ApplicationLayer/OpenInterface/Elements/Instances/oi_application_variables.h"

#include "platform/xml/xml.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_content_builder.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_declaration_operations.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_declarations.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_element_walk.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_signals.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_variables.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component_classes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_project_model.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_xml_frame.h"
#include "source/DataLayer/AppObjects/POU/Base/change_report.h"
#include "source/DataLayer/AppObjects/POU/Base/member_list.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"

#include <exception>
#include <vector>

namespace {

namespace px = platform::xml;

// The root module's type of the application, when it has one.
POUType* RootModuleType(SourceCodeUnit* application) {
    ObjType* root = application != nullptr ? GetOIProjectModel().GetRootModType(application) : nullptr;
    return root != nullptr && root->IsPOUType() ? static_cast<POUType*>(root) : nullptr;
}

} // namespace

void WriteApplicationVariables(XMLTextWriter& writer, const OIComponent& component, const POUType& root) {
    StartOIDocumentElement(writer, component, "ApplicationVariables");
    WriteGlobalVariables(writer, component, root, nullptr);
    WriteVariables(writer, component, root, nullptr);
    WriteSignals(writer, component, root);
    WriteTypeDescription(writer, root);
    writer.EndElement();
}

void ReadRootDeclarations(OIChildCursor& children, OIContentBuilder& builder,
                          std::vector<OIGraphNode>& terminals) {
    // Every list is replaced, also when the element lacks it.
    builder.StartList(MemberList::GlobalVariables);
    builder.StartList(MemberList::Variables);
    builder.StartList(MemberList::Signals);
    if (px::Node list = children.Take("GlobalVariables"))
        ReadGlobalVariables(list, builder, &terminals);
    if (px::Node list = children.Take("Variables"))
        ReadVariables(list, builder, &terminals);
    if (px::Node list = children.Take("Signals"))
        ReadSignals(list, builder);
}

HRESULT ReadApplicationVariables(OIComponent& component, const px::Node& element, POUType& root,
                                 MessageBucket& bucket) {
    std::vector<OIGraphNode> terminals;
    OIContentBuilder builder(root, component.IsSourceCodeForm(), &bucket);
    OIChildCursor children(element);
    ReadRootDeclarations(children, builder, terminals);
    const px::Node description = children.Take("Description");
    builder.Commit();
    ApplyTypeDescription(root, description);
    PlaceOITerminals(root, terminals);
    ReportChange(&root, 1);
    return S_OK;
}

HRESULT GetApplicationVariables(OpenIF* scope, const CString& applicationName, XMLTextWriter& writer) {
    return RunOIOperation<OIApplication>(scope, [&](OIApplication& component) -> HRESULT {
        SourceCodeUnit* application = GetOIProjectModel().FindApplicationByName(applicationName);
        if (application == nullptr) {
            component.SetErrorCode(OI_E_DOESNTEXIST, kOIMsgNoApplication);
            return OI_E_DOESNTEXIST;
        }
        POUType* root = RootModuleType(application);
        if (root == nullptr) {
            component.SetErrorCode(OI_E_DOESNTEXIST, kOIMsgNoType);
            return OI_E_DOESNTEXIST;
        }
        WriteApplicationVariables(writer, component, *root);
        return S_OK;
    });
}

HRESULT SetApplicationVariables(OpenIF* scope, SourceCodeUnit* application, const CString& content,
                                std::u16string* messages) {
    return RunOIOperation<OIApplication>(scope, [&](OIApplication& component) -> HRESULT {
        if (FAILED(component.CheckMessagesArgument(messages)))
            return E_INVALIDARG;
        MessageBucket bucket;
        HRESULT result = S_OK;
        try {
            px::Node element = component.ParseOpenIFDocument(content);
            if (!element) {
                result = component.GetResult();
            } else {
                if (scope != nullptr)
                    scope->SetUnitInWork(GetOIProjectModel().AsFileOrganizationUnit(application));
                POUType* root = RootModuleType(application);
                if (root == nullptr) {
                    component.SetErrorCode(OI_E_DOESNTEXIST, kOIMsgNoApplication);
                    result = OI_E_DOESNTEXIST;
                } else {
                    result = component.CheckTypeModifiable(root, false);
                    if (SUCCEEDED(result) && element.Name() != "ApplicationVariables") {
                        component.SetErrorCode(OI_E_XML, kOIMsgXmlRoot);
                        result = OI_E_XML;
                    }
                    if (SUCCEEDED(result))
                        result = ReadApplicationVariables(component, element, *root, bucket);
                }
            }
        } catch (const std::exception& error) {
            component.SetResult(E_FAIL);
            component.SetMessage(error.what());
            result = OI_E_XML;
        }
        *messages = OIMessageDocument(bucket, component.GetNamespace());
        return result;
    });
}
