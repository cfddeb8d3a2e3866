#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_diagram_types.h"

#include "platform/xml/xml.h"
#include "runtime/base/ident.h"
#include "runtime/base/list.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Elements/CodeBlocks/oi_code_block.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_declarations.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_element_walk.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_member_names.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_parameters.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_variables.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Instances/oi_instance_readers.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Instances/oi_single_pou.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_control_modules.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_function_blocks.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_pou_type_fields.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_pou_type_reader.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_type_attributes.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_type_children.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component_classes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_project_model.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if_error.h"
#include "source/ApplicationLayer/OpenInterface/Lookups/oi_type_lookups.h"
#include "source/ApplicationLayer/OpenInterface/Operations/oi_operation_texts.h"
#include "source/ApplicationLayer/OpenInterface/Paths/oi_paths.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_node_helpers.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_xml_frame.h"
#include "source/DataLayer/AppObjects/POU/Base/member_list.h"
#include "source/DataLayer/AppObjects/POU/CodeBlocks/code_block.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/diagram_type.h"
#include "source/DataLayer/AppObjects/POU/Queries/model_queries.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"

#include <map>
#include <string>
#include <strings.h>
#include <vector>

namespace {

namespace px = platform::xml;

bool IsReusableDiagramKind(const ObjType& type) {
    return type.IsReusableDiagramType();
}

void WriteAnyDiagramType(XMLTextWriter& writer, const OIComponent& component, const POUType& type,
                         bool standalone, const CString& restPath, int32_t depth) {
    WriteDiagramType(writer, component, static_cast<const DiagramType&>(type), standalone, restPath, depth);
}

// The other end of key's connection on the diagram's pages: a connection whose source is the key
// gives its destination, one whose destination is the key its source.
CString FindConnectedEnd(const OIComponent& component, const CodeBlockType& block, const std::string& key) {
    XMLTextWriter text;
    text.StartDocument();
    text.SetDefaultNamespace(component.GetNamespace());
    WriteCodeBlock(text, component, block, false);
    px::Document document;
    document.AddSelectionNamespace("tav", component.GetNamespace());
    if (!document.LoadXml(text.GetText()))
        return CString();
    const px::Node root = document.DocumentElement();
    for (px::Node page = root.SelectSingleNode("./tav:FunctionDiagram/tav:Pages/tav:Page"); page;
         page = NextElementSibling(page)) {
        for (px::Node connection = page.SelectSingleNode("./tav:DataConnections/tav:DataConnection");
             connection; connection = NextElementSibling(connection)) {
            const CString source = OIAttributeText(connection, "Src");
            const CString destination = OIAttributeText(connection, "Dest");
            if (strcasecmp(source.str().c_str(), key.c_str()) == 0)
                return destination;
            if (strcasecmp(destination.str().c_str(), key.c_str()) == 0)
                return source;
        }
    }
    return CString();
}

} // namespace

void WriteDiagramType(XMLTextWriter& writer, const OIComponent& component, const DiagramType& type,
                      bool standalone, const CString& restPath, int32_t depth) {
    if (!restPath.IsEmpty()) {
        WriteTypeChildren(writer, component, type, restPath, depth);
        return;
    }
    if (standalone)
        StartOIDocumentElement(writer, component, "DiagramType");
    else
        writer.StartElement("DiagramType");
    WriteTypeAttributes(writer, component, type);
    const uint32_t flags = type.GetPOUFlags();
    writer.AddAttribute("AlarmOwner", (flags & kOIAlarmOwner) != 0 ? "1" : "0");
    writer.AddAttribute("InstantiateAsAspectObject", (flags & kOIAspectObject) != 0 ? "1" : "0");
    if (OIBatchObjectKind(type) != 0)
        writer.AddAttribute("BatchObject", GetBatchObjectKindName(OIBatchObjectKind(type)));
    WriteSILAttributes(writer, component, type);
    if (!IsReducedForm(component))
        writer.AddAttribute("SimulationMark", type.GetSimulationFlag() ? "1" : "0");
    writer.AddAttribute("EmbeddedGraphicsVisible", OIEmbeddedGraphicsVisible(type) ? "1" : "0");
    WriteReservationState(writer, component, const_cast<DiagramType&>(type).GetReservationOwner());
    if (!component.IsFullContent()) {
        WriteTypeChildren(writer, component, type, CString(), depth);
    } else {
        WriteParameters(writer, component, type, true, nullptr);
        if (!HidesProtectedContent(component, type)) {
            WriteVariables(writer, component, type, nullptr);
            WriteFunctionBlocks(writer, component, type, CString(), -1);
            WriteControlModules(writer, component, type, CString(), -1);
            WriteDiagramInstances(writer, component, type, CString(), -1);
            WriteCodeBlocks(writer, component, type);
        }
    }
    WriteTypeDescription(writer, type);
    writer.EndElement();
}

void WriteDiagramTypes(XMLTextWriter& writer, const OIComponent& component, const TypeDefs& unit,
                       const CString& restPath, int32_t depth) {
    WriteTypeList(writer, component, unit, restPath, depth, kIdClassDiagram, IsReusableDiagramKind,
                  "DiagramTypes", kOIMsgTypePrefix, WriteAnyDiagramType);
}

void WriteDiagramInstance(XMLTextWriter& writer, const OIComponent& component, const POUInst& instance,
                          bool standalone, const CString& restPath, int32_t depth) {
    WriteInstanceElement(writer, component, instance, "DiagramInstance", standalone, restPath, depth);
}

void WriteDiagramInstances(XMLTextWriter& writer, const OIComponent& component, const POUType& owner,
                           const CString& restPath, int32_t depth) {
    const OpenIF* scope = component.GetScope();
    if (owner.FirstDiagramInst() == nullptr && scope != nullptr && scope->IsCompactForm())
        return;
    writer.StartElement("DiagramInstances");
    for (DiagramInst* inst = owner.FirstDiagramInst(); inst != nullptr;
         inst = static_cast<DiagramInst*>(SuccElem(inst)))
        WriteDiagramInstance(writer, component, *inst, false, restPath, depth);
    writer.EndElement();
}

void WriteExecutionOrder(XMLTextWriter& writer, const OIComponent& component, int32_t kind,
                         SourceCodeUnit& application) {
    OIProjectModel& model = GetOIProjectModel();
    std::map<std::string, std::vector<const POUInst*>> groups;
    ObjType* root = model.GetRootModType(&application);
    if (kind == 0 && root != nullptr && root->IsPOUType()) {
        const ObjInst* rootInstance = model.GetRootMod(&application);
        const std::string defaultTask = rootInstance != nullptr && rootInstance->IsPOUInst()
                                            ? GetWithTask(static_cast<const POUInst&>(*rootInstance)).str()
                                            : std::string();
        for (DiagramInst* inst = CastToPOUType(root)->FirstDiagramInst(); inst != nullptr;
             inst = static_cast<DiagramInst*>(SuccElem(inst))) {
            std::string task = GetWithTask(*inst).str();
            if (task.empty())
                task = defaultTask;
            groups[task.empty() ? std::string("~") : task].push_back(inst);
        }
    }
    writer.StartDocument();
    writer.SetDefaultNamespace(component.GetNamespace());
    writer.StartElement("ExecutionOrder");
    for (const auto& [task, instances] : groups) {
        writer.StartElement("ExecutionGroup");
        writer.AddAttribute("TaskName", task == "~" ? std::string() : task);
        for (const POUInst* inst : instances) {
            writer.StartElement("ExecutionInstance");
            writer.AddAttributeIdent("Name", inst->OwnIdent());
            writer.EndElement();
        }
        writer.EndElement();
    }
    writer.EndElement();
}

HRESULT GetDiagramType(OpenIF* scope, const CString& diagramTypePath, XMLTextWriter& writer) {
    return RunOIOperation<OIReusableDiagramType>(
        scope,
        [&](OIReusableDiagramType& component) -> HRESULT {
            return WriteTypeDocumentAt(component, diagramTypePath, kIdClassDiagram, IsReusableDiagramKind,
                                       WriteAnyDiagramType, writer);
        },
        false, true);
}

HRESULT GetDiagramType(OpenIF* scope, const DiagramType& type, XMLTextWriter& writer) {
    return RunOIOperation<OIReusableDiagramType>(
        scope,
        [&](OIReusableDiagramType& component) -> HRESULT {
            WriteDiagramType(writer, component, type, IsOIDocumentMode(scope), CString(), -1);
            return ProtectedTypeCopyResult(scope, type);
        },
        false, true);
}

HRESULT GetDiagramInstance(OpenIF* scope, const CString& diagramInstancePath, XMLTextWriter& writer) {
    return RunOIOperation<OIDiagramInstance>(
        scope,
        [&](OIDiagramInstance& component) -> HRESULT {
            ObjInst* found = component.FindInstanceByPath(diagramInstancePath, kOIInstDiagram);
            if (found == nullptr)
                return component.GetResult();
            if (!found->IsDiagramInst()) {
                component.SetErrorWithText(OI_E_DOESNTEXIST, diagramInstancePath, kOIMsgNotDiagram);
                return OI_E_DOESNTEXIST;
            }
            const HRESULT readable = CheckDeclaringTypeReadable(component, *found);
            if (FAILED(readable))
                return readable;
            WriteDiagramInstance(writer, component, static_cast<const POUInst&>(*found),
                                 IsOIDocumentMode(scope), CString(), -1);
            return S_OK;
        },
        false, true);
}

HRESULT GetExecutionOrder(OpenIF* scope, int32_t typeOfExecutionInstance, const CString& applicationName,
                          XMLTextWriter& writer) {
    return RunOIOperation<OIApplication>(
        scope,
        [&](OIApplication& component) -> HRESULT {
            SourceCodeUnit* application = GetOIProjectModel().FindApplicationByName(applicationName);
            if (application == nullptr) {
                component.SetError(kOIMsgNoApplication);
                return OI_E_DOESNTEXIST;
            }
            WriteExecutionOrder(writer, component, typeOfExecutionInstance, *application);
            return S_OK;
        },
        false, true);
}

HRESULT GetFDConnection(OpenIF* scope, const CString& connectionPath, XMLTextWriter& writer) {
    return RunOIOperation<OIDiagram>(
        scope,
        [&](OIDiagram& component) -> HRESULT {
            CString instancePath = connectionPath;
            const CString parameterName = PopLastPathItem(instancePath);
            ObjInst* found = component.FindInstanceByPath(instancePath, kOIInstAny);
            if (found == nullptr)
                return component.GetResult();
            ObjType* type = found->GetType();
            if (type == nullptr || type->IsRootModType()) {
                component.SetError(kOIMsgBadPath);
                return OI_E_PATH;
            }
            char ident[kIdentLength];
            TextToIdent(ident, parameterName.str().substr(0, kIdentLength).c_str());
            ObjInst* parameter = type->IsPOUType() ? type->FindMember(ident) : nullptr;
            if (parameter == nullptr || !parameter->IsParameter()) {
                component.SetErrorWithText(E_FAIL, parameterName, kOIMsgNotFoundSuffix);
                return OI_E_DOESNTEXIST;
            }
            const ObjType* holder = found->GetHoldingType();
            if (holder == nullptr || !holder->IsDiagramType()) {
                component.SetErrorWithText(OI_E_DOESNTEXIST, LastPathItem(instancePath), kOIMsgNotDiagram);
                return OI_E_PATH;
            }
            if (HidesProtectedContent(component, *holder)) {
                component.SetError(kOIMsgTypeProtectedWrite);
                return E_ACCESSDENIED;
            }
            const std::string key = LastPathItem(instancePath).str() + "." + parameterName.str();
            CString result;
            for (void* block = CastToPOUType(const_cast<ObjType*>(holder))->FirstCodeBlock();
                 block != nullptr; block = SuccElem(block)) {
                const auto* codeBlock = static_cast<const CodeBlockType*>(block);
                if (codeBlock->IsFunctionDiagram()) {
                    result = FindConnectedEnd(component, *codeBlock, key);
                    break;
                }
            }
            writer.StartDocument();
            writer.SetDefaultNamespace(component.GetNamespace());
            writer.StartElement("FDConnection");
            writer.AddAttribute("Name", parameterName.str());
            writer.AddAttribute("ActualParameter", result.str());
            writer.EndElement();
            return S_OK;
        },
        false, true);
}

HRESULT ReadDiagramType(OIComponent& component, const platform::xml::Node& element, DiagramType& type,
                        MessageBucket& bucket) {
    return RunPOUTypeRead(component, [&]() -> HRESULT {
        CheckOIMemberNames(component, element);
        OIPOUTypeRead read(component, type, bucket);
        const HRESULT header = ReadPOUTypeHeader(component, element, type);
        if (FAILED(header))
            return header;
        ReadSILLevel(component, element, type);
        ReadSimulationMark(element, type);
        // A diagram type has no event aspects.
        ReadPOUTypeFlags(component, element, type, 0);
        OISetBatchObjectKind(type, BatchObjectKindFromText(OIAttributeText(element, "BatchObject")));
        for (MemberList list : {MemberList::Parameters, MemberList::Variables, MemberList::FBInsts,
                                MemberList::CMInsts, MemberList::DiagramInsts})
            read.builder.StartList(list);
        OIChildCursor cursor(element);
        ReadPOUTypeChildren(read, cursor,
                            {OITypeChild::Parameters, OITypeChild::Variables, OITypeChild::FunctionBlocks,
                             OITypeChild::ControlModules, OITypeChild::DiagramInstances,
                             OITypeChild::GeneratedVariables, OITypeChild::CodeBlocks,
                             OITypeChild::Description});
        FinishPOUTypeRead(read, element);
        return S_OK;
    });
}

HRESULT ReadDiagramTypeDocument(OIComponent& component, DiagramType& type, const CString& content,
                                MessageBucket& bucket) {
    return ReadPOUTypeDocument(component, content, "DiagramType", [&](const platform::xml::Node& root) {
        return ReadDiagramType(component, root, type, bucket);
    });
}

HRESULT ReadDiagramTypeDocumentOf(OIComponent& component, ObjType& type, const CString& content,
                                  MessageBucket& bucket) {
    return ReadDiagramTypeDocument(component, static_cast<DiagramType&>(type), content, bucket);
}

HRESULT SetDiagramType(OpenIF* scope, const CString& diagramTypePath, const CString& content,
                       std::u16string* messages) {
    return RunReplacePOUTypeAt<OIReusableDiagramType>(scope, diagramTypePath, kIdClassDiagram,
                                                      IsReusableDiagramKind, content, messages,
                                                      ReadDiagramTypeDocumentOf);
}

HRESULT ImportDiagramType(OpenIF* scope, DiagramType& type, const CString& content,
                          std::u16string* messages) {
    return RunImportPOUType<OIReusableDiagramType>(scope, type, content, messages, ReadDiagramTypeDocumentOf);
}
