#include "source/ApplicationLayer/OpenInterface/Elements/oi_data_type.h"

#include "platform/xml/xml.h"
#include "runtime/base/ident.h"
#include "runtime/base/list.h"
#include "runtime/base/super_str.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_declarations.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_project_model.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_xml_frame.h"
#include "source/DataLayer/AppObjects/POU/Instances/components.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"

#include <memory>

namespace {

namespace px = platform::xml;

bool WritesContent(const OIComponent& component, const StructType& type) {
    if (!component.IsFullContent())
        return false;
    return component.IsProtectionOverride() ||
           !GetOIProjectModel().IsProtectedAndNotOverridden(const_cast<StructType*>(&type));
}

} // namespace

void WriteDataType(XMLTextWriter& writer, const OIComponent& component, const StructType& type,
                   bool standalone) {
    if (standalone)
        StartOIDocumentElement(writer, component, "DataType");
    else
        writer.StartElement("DataType");
    WriteTypeAttributes(writer, component, type);
    if (WritesContent(component, type)) {
        writer.StartElement("Components");
        for (StructComponent* c = type.FirstComponent(); c != nullptr;
             c = static_cast<StructComponent*>(SuccElem(c))) {
            writer.StartElement("Component");
            WriteInstanceAttributes(writer, component, *c);
            WriteDataInstAttributes(writer, *c, kOIAttributeText | kOIInitialValue | kOIPermissions, false);
            writer.AddAttribute("ISPValue", c->GetComponentText().GetString());
            WriteInstanceDescription(writer, *c);
            writer.EndElement();
        }
        writer.EndElement();
    }
    WriteTypeDescription(writer, type);
    writer.EndElement();
}

HRESULT ReadDataType(OIComponent& component, const px::Node& element, StructType& type, TypeDefs& container) {
    const HRESULT header = ReadTypeHeader(component, element, type);
    if (FAILED(header))
        return header;
    for (px::Node child = element.FirstChild(); child; child = child.NextSibling()) {
        if (child.Type() != px::NodeType::Element)
            continue;
        if (child.Name() == "Description") {
            SuperStr description = nullptr;
            CStringToSuperString(ReadDescriptionText(child), &description);
            type.SetDescription(description);
            continue;
        }
        for (px::Node item = child.FirstChild(); item; item = item.NextSibling()) {
            if (item.Type() != px::NodeType::Element)
                continue;
            std::string name;
            item.GetAttribute("Name", name);
            char ident[kIdentLength];
            if (!IdentFromName(name, ident)) {
                component.SetErrorWithText(OI_E_NAME, CString(name.c_str()), kOIMsgBadName);
                return OI_E_NAME;
            }
            if (type.FindMember(ident) != nullptr) {
                component.SetErrorWithText(OI_E_ALREADYEXIST, CString(name.c_str()), kOIMsgBadName);
                return OI_E_ALREADYEXIST;
            }
            auto member = std::unique_ptr<StructComponent>(new StructComponent(ident));
            CString reason;
            if (!ReadDataInstDeclaration(item, container, *member, reason)) {
                component.SetErrorWithText(E_INVALIDARG, reason + " ", kOIMsgXmlLoad);
                return E_INVALIDARG;
            }
            std::string isp;
            item.GetAttribute("ISPValue", isp);
            member->SetComponentText(CString(isp.c_str()));
            type.AppendComponent(member.release());
        }
    }
    return S_OK;
}

HRESULT ReadDataTypeDocument(OIComponent& component, const CString& content, StructType& type,
                             TypeDefs& container) {
    px::Node root = component.ParseOpenIFDocument(content);
    if (!root)
        return component.GetResult();
    if (root.Name() != "DataType") {
        component.SetErrorWithText(OI_E_XML, CString(root.Name().c_str()), kOIMsgXmlRoot);
        return OI_E_XML;
    }
    return ReadDataType(component, root, type, container);
}
