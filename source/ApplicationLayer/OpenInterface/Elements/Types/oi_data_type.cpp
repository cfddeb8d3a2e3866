#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_data_type.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_new_types.h"

#include "platform/xml/xml.h"
#include "runtime/base/ident.h"
#include "runtime/base/list.h"
#include "runtime/base/super_str.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_declaration_operations.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_declarations.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component_classes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_project_model.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if_error.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_xml_frame.h"
#include "source/DataLayer/AppObjects/POU/Base/change_report.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"
#include "source/DataLayer/AppObjects/POU/Instances/components.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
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

// 1 tells a copying client that the type's content was left out.
HRESULT ProtectedCopyResult(const OpenIF* scope, const StructType& type) {
    const bool copyMode = scope != nullptr && scope->IsCopyMode();
    return copyMode && GetOIProjectModel().IsProtectedAndNotOverridden(const_cast<StructType*>(&type)) ? 1
                                                                                                       : 0;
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
        if (child.Name() != "Components")
            continue;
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
    ReadInternalChangeTime(component, element, type);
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

void WriteDataTypes(XMLTextWriter& writer, const OIComponent& component, const TypeDefs& container,
                    const CString& restPath) {
    if (restPath.IsEmpty()) {
        writer.StartElement("DataTypes");
        for (ObjType* t = container.FirstOfKind(kIdClassData); t != nullptr;
             t = static_cast<ObjType*>(SuccElem(t)))
            if (t->IsStructType())
                WriteDataType(writer, component, *CastToStructType(t), false);
        writer.EndElement();
        return;
    }
    std::string name = restPath.GetString();
    const size_t first = name.find_first_not_of(" \t");
    const size_t last = name.find_last_not_of(" \t");
    name = first == std::string::npos ? std::string() : name.substr(first, last - first + 1);
    char ident[kIdentLength];
    TextToIdent(ident, name.substr(0, kIdentLength).c_str());
    ObjType* type = const_cast<TypeDefs&>(container).FindObjType(ident, kIdClassData);
    if (type == nullptr || !type->IsStructType())
        throw OpenIFError(OI_E_DOESNTEXIST, kOIMsgNoDataType, restPath, kOIMsgNotFoundSuffix);
    WriteDataType(writer, component, *CastToStructType(type), false);
}

HRESULT GetDataType(OpenIF* scope, const CString& dataTypePath, XMLTextWriter& writer) {
    return RunOIOperation<OIDataType>(
        scope,
        [&](OIDataType& component) -> HRESULT {
            ObjType* type = component.FindObjTypeOfKind(dataTypePath, kIdClassData);
            if (type == nullptr)
                return component.GetResult();
            if (!type->IsStructType()) {
                component.SetErrorWithText(OI_E_TYPE, dataTypePath + " ", kOIMsgNoType);
                return OI_E_TYPE;
            }
            WriteDataType(writer, component, *CastToStructType(type), true);
            return ProtectedCopyResult(scope, *CastToStructType(type));
        },
        false, true);
}

HRESULT GetDataType(OpenIF* scope, const StructType& type, XMLTextWriter& writer) {
    return RunOIOperation<OIDataType>(
        scope,
        [&](OIDataType& component) -> HRESULT {
            WriteDataType(writer, component, type, true);
            return ProtectedCopyResult(scope, type);
        },
        false, true);
}

namespace {

// The type takes the header, components and description that were read into the other.
void TakeDataTypeContent(StructType& type, StructType& read, bool guids, bool rename) {
    while (StructComponent* old = type.FirstComponent()) {
        TakeOut(old);
        delete old;
    }
    while (StructComponent* c = read.FirstComponent()) {
        TakeOut(c);
        type.AppendComponent(c);
    }
    type.SetDescription(read.DuplicateDescription());
    type.SetProtected(read.IsProtected());
    type.SetShown(read.GetShown());
    type.SetVisible(read.IsVisible());
    type.SetProductMask(read.GetProductMask());
    type.GetDeclarationStamp() = read.GetDeclarationStamp();
    type.GetInterfaceStamp() = read.GetInterfaceStamp();
    if (guids)
        type.SetGUID(read.GUIDRef());
    if (rename)
        type.SetIdent(read.OwnIdent());
}

// The unit may be changed and is reserved where the project asks for it.
HRESULT CheckUnitForNewContent(OIComponent& component, SourceCodeUnit* unit) {
    OIProjectModel& model = GetOIProjectModel();
    FileOrganizationUnit* fou = model.AsFileOrganizationUnit(unit);
    const HRESULT result = component.CheckUnitModifiable(fou, true);
    return FAILED(result) ? result : component.CheckReserved(model.GetReservable(fou));
}

// The worker of the replacing operations, after the type was found.
HRESULT ReplaceDataType(OIDataType& component, StructType& type, const CString& content,
                        std::u16string* messages) {
    OIProjectModel& model = GetOIProjectModel();
    if (!component.IsProtectionOverride() && model.IsProtectedAndNotOverridden(&type)) {
        component.SetError(kOIMsgTypeProtectedRead);
        return E_ACCESSDENIED;
    }
    SourceCodeUnit* unit = type.GetSourceCodeUnit();
    if (unit == nullptr) {
        component.SetError(kOIMsgNoObject);
        return E_POINTER;
    }
    HRESULT result = CheckUnitForNewContent(component, unit);
    if (FAILED(result))
        return result;
    MessageBucket bucket;
    TypeDefs* container = type.GetContainer() != nullptr ? type.GetContainer() : model.GetTypeDefs(unit);
    TypeDefs none(nullptr);
    auto read = std::unique_ptr<StructType>(new StructType(type.OwnIdent()));
    read->SetGUID(type.GUIDRef());
    read->SetProductMask(type.GetProductMask());
    read->GetDeclarationStamp() = type.GetDeclarationStamp();
    read->GetInterfaceStamp() = type.GetInterfaceStamp();
    result = ReadDataTypeDocument(component, content, *read, container != nullptr ? *container : none);
    if (SUCCEEDED(result)) {
        TakeDataTypeContent(type, *read, component.IsUseGuids(), component.IsSourceCodeForm());
        ReportChange(&type, 1);
        // The change time the document carries stands over the one the report gave.
        const OpenIF* scope = component.GetScope();
        if (scope != nullptr && scope->IsVersionInfo()) {
            type.GetDeclarationStamp().m_ChangeTime = read->GetDeclarationStamp().m_ChangeTime;
            type.GetInterfaceStamp().m_ChangeTime = read->GetInterfaceStamp().m_ChangeTime;
        }
    }
    *messages = OIMessageDocument(bucket, component.GetNamespace());
    if (OpenIF* scope = component.GetScope())
        scope->SetObjectInWork(&type);
    return result;
}

} // namespace

HRESULT NewDataType(OpenIF* scope, const CString& name, SourceCodeUnit* unit, const CString& content,
                    std::u16string* messages) {
    return RunOIOperation<OIDataType>(
        scope,
        [&](OIDataType& component) -> HRESULT {
            if (FAILED(component.CheckMessagesArgument(messages)))
                return E_INVALIDARG;
            MessageBucket bucket;
            auto create = [&]() -> HRESULT {
                if (scope != nullptr)
                    scope->SetObjectInWork(nullptr);
                const HRESULT checked = CheckNewTypeArguments(component, name, unit);
                if (FAILED(checked))
                    return checked;
                TypeDefs* container = GetOIProjectModel().GetTypeDefs(unit);
                char ident[kIdentLength];
                // The storage's names are taken as they stand.
                if (component.IsSourceCodeForm())
                    TextToIdent(ident, name.str().c_str());
                else if (!IdentFromName(name.str(), ident)) {
                    component.SetError(kOIMsgBadName);
                    return OI_E_NAME;
                }
                if (container == nullptr) {
                    component.SetError(kOIMsgNoUnit);
                    return OI_E_DOESNTEXIST;
                }
                if (!component.IsSourceCodeForm() && container->FindObjType(ident, kIdClassData) != nullptr) {
                    component.SetError(kOIMsgNameInUse);
                    return OI_E_ALREADYEXIST;
                }
                auto* type = new StructType(ident);
                container->InsertDataType(type);
                type->SetOwningUnit(unit);
                if (!content.IsEmpty()) {
                    const HRESULT read = ReadDataTypeDocument(component, content, *type, *container);
                    if (FAILED(read)) {
                        TakeOut(type);
                        delete type;
                        component.SetResult(E_FAIL);
                        return read;
                    }
                }
                ReportChange(type, 1);
                if (scope != nullptr)
                    scope->SetObjectInWork(type);
                return S_OK;
            };
            const HRESULT result = create();
            *messages = OIMessageDocument(bucket, component.GetNamespace());
            return result;
        },
        false, true);
}

HRESULT SetDataType(OpenIF* scope, const CString& dataTypePath, const CString& content,
                    std::u16string* messages) {
    return RunOIOperation<OIDataType>(
        scope,
        [&](OIDataType& component) -> HRESULT {
            if (FAILED(component.CheckMessagesArgument(messages)))
                return E_INVALIDARG;
            messages->clear();
            ObjType* type = component.FindObjTypeOfKind(dataTypePath, kIdClassData);
            if (type == nullptr)
                return component.GetResult();
            if (!type->IsStructType()) {
                component.SetErrorWithText(OI_E_TYPE, dataTypePath + " ", kOIMsgNoType);
                return OI_E_TYPE;
            }
            return ReplaceDataType(component, *CastToStructType(type), content, messages);
        },
        false, true);
}

HRESULT ImportDataType(OpenIF* scope, StructType& type, const CString& content, std::u16string* messages) {
    return RunOIOperation<OIDataType>(
        scope,
        [&](OIDataType& component) -> HRESULT {
            if (FAILED(component.CheckMessagesArgument(messages)))
                return E_INVALIDARG;
            messages->clear();
            return ReplaceDataType(component, type, content, messages);
        },
        false, true);
}
