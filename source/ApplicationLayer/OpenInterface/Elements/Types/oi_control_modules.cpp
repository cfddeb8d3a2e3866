#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_control_modules.h"

#include "runtime/base/guid.h"
#include "runtime/base/ident.h"
#include "runtime/base/list.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Elements/CodeBlocks/oi_code_block.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_comm_variables.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_declarations.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_element_walk.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_member_names.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_parameters.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_signals.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_variables.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Instances/oi_instance_readers.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Instances/oi_single_pou.h"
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
#include "source/DataLayer/AppObjects/POU/Instances/data_attributes.h"
#include "source/DataLayer/AppObjects/POU/Instances/parameter.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/Parameters/par_alias.h"
#include "source/DataLayer/AppObjects/POU/Queries/model_queries.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/InitValues/is_data_collection.h"

namespace {

bool IsStorageOrCopy(const OIComponent& component) {
    const OpenIF* scope = component.GetScope();
    return component.IsSourceCodeForm() || (scope != nullptr && scope->IsCopyMode());
}

bool InsideDiagram(const POUInst& instance) {
    const ObjType* holder = instance.GetHoldingType();
    return holder != nullptr && holder->IsDiagramType();
}

// The model keeps no graphics objects yet: the placement of an undrawn module and an empty picture.
void WriteGraphPos(XMLTextWriter& writer) {
    writer.StartElement("GraphPos");
    writer.AddAttributeReal("XPos", 0);
    writer.AddAttributeReal("YPos", 0);
    writer.AddAttributeReal("Rotation", 0);
    writer.AddAttributeReal("XScale", 1);
    writer.AddAttributeReal("YScale", 1);
    writer.EndElement();
}

void WriteGraphPoint(XMLTextWriter& writer, double x, double y) {
    writer.StartElement("Point");
    writer.AddAttributeReal("X", x);
    writer.AddAttributeReal("Y", y);
    writer.EndElement();
}

void WriteGraphSize(XMLTextWriter& writer) {
    writer.StartElement("GraphSize");
    WriteGraphPoint(writer, 0, 0);
    WriteGraphPoint(writer, 0, 0);
    writer.EndElement();
}

void WriteModuleFlagAttributes(XMLTextWriter& writer, const CMType& type) {
    writer.AddAttributeString("InteractionWindow", type.GetThirdText());
    writer.AddAttribute("AlarmOwner", (type.GetPOUFlags() & kOIAlarmOwner) != 0 ? "1" : "0");
}

bool IsReusableModuleKind(const ObjType& type) {
    return type.IsReusableModType();
}

bool IsModuleKind(const ObjType& type) {
    return type.IsCMType();
}

void WriteAnyControlModuleType(XMLTextWriter& writer, const OIComponent& component, const POUType& type,
                               bool standalone, const CString& restPath, int32_t depth) {
    WriteControlModuleType(writer, component, static_cast<const CMType&>(type), standalone, restPath, depth);
}

} // namespace

void WriteControlModuleType(XMLTextWriter& writer, const OIComponent& component, const CMType& type,
                            bool standalone, const CString& restPath, int32_t depth) {
    if (!restPath.IsEmpty()) {
        WriteTypeChildren(writer, component, type, restPath, depth);
        return;
    }
    if (standalone)
        StartOIDocumentElement(writer, component, "ControlModuleType");
    else
        writer.StartElement("ControlModuleType");
    WriteTypeAttributes(writer, component, type);
    WriteModuleFlagAttributes(writer, type);
    const uint32_t flags = type.GetPOUFlags();
    writer.AddAttribute("InstantiateAsAspectObject", (flags & kOIAspectObject) != 0 ? "1" : "0");
    writer.AddAttribute("BatchObject", GetBatchObjectKindName(OIBatchObjectKind(type)));
    WriteSILAttributes(writer, component, type);
    if (!IsReducedForm(component))
        writer.AddAttribute("SimulationMark", type.GetSimulationFlag() ? "1" : "0");
    if (IsStorageOrCopy(component)) {
        if ((flags & kOICreateEventAspect) != 0)
            writer.AddAttribute("CreateEventAspect", "1");
        writer.AddAttribute("SafeP2PObject", SILLevelText(OISafeP2PKind(type)).str());
    }
    writer.AddAttribute("EmbeddedGraphicsVisible", OIEmbeddedGraphicsVisible(type) ? "1" : "0");
    WriteReservationState(writer, component, const_cast<CMType&>(type).GetReservationOwner());
    if (!component.IsFullContent()) {
        WriteTypeChildren(writer, component, type, CString(), depth);
    } else {
        WriteParameters(writer, component, type, true, nullptr);
        if (!HidesProtectedContent(component, type)) {
            WriteVariables(writer, component, type, nullptr);
            WriteExternalVariables(writer, component, type, nullptr);
            WriteFunctionBlocks(writer, component, type, CString(), -1);
            WriteControlModules(writer, component, type, CString(), -1);
            WriteCodeBlocks(writer, component, type);
        }
    }
    WriteTypeDescription(writer, type);
    WriteGraphSize(writer);
    writer.EndElement();
}

void WriteControlModuleTypes(XMLTextWriter& writer, const OIComponent& component, const TypeDefs& unit,
                             const CString& restPath, int32_t depth) {
    WriteTypeList(writer, component, unit, restPath, depth, kIdClassCM, IsReusableModuleKind,
                  "ControlModuleTypes", kOIMsgControlModuleTypePrefix, WriteAnyControlModuleType);
}

void WriteControlModule(XMLTextWriter& writer, const OIComponent& component, const POUInst& instance,
                        bool standalone, const CString& restPath, int32_t depth) {
    const POUType* type = InstanceTypeOf(instance);
    if (!restPath.IsEmpty()) {
        if (type != nullptr)
            WriteTypeChildren(writer, component, *type, restPath, depth);
        return;
    }
    if (standalone)
        StartOIDocumentElement(writer, component, "ControlModule");
    else
        writer.StartElement("ControlModule");
    WriteInstanceAttributes(writer, component, instance);
    WriteTaskConnectionAttributes(writer, component, instance);
    if (instance.IsCMInst())
        WriteVisibilityInGraphics(writer, component, static_cast<const CMInst&>(instance));
    const bool inDiagram = InsideDiagram(instance);
    if (component.IsFullContent()) {
        if (!inDiagram)
            WriteCMConnections(writer, instance);
        WriteInstanceDescription(writer, instance);
        if (!inDiagram)
            WriteGraphPos(writer);
    } else if (component.IsRecursive() && depth != 0 && type != nullptr) {
        WriteTypeChildren(writer, component, *type, CString(), depth);
    }
    writer.EndElement();
}

void WriteControlModules(XMLTextWriter& writer, const OIComponent& component, const POUType& owner,
                         const CString& restPath, int32_t depth) {
    const OpenIF* scope = component.GetScope();
    if (owner.FirstCMInst() == nullptr && scope != nullptr && scope->IsCompactForm())
        return;
    writer.StartElement("ControlModules");
    for (CMInst* inst = owner.FirstCMInst(); inst != nullptr; inst = static_cast<CMInst*>(SuccElem(inst))) {
        const POUType* type = InstanceTypeOf(*inst);
        if (type != nullptr && type->IsSingleModType())
            WriteSingleControlModuleInstance(writer, component, *inst, false, restPath, depth);
        else
            WriteControlModule(writer, component, *inst, false, restPath, depth);
    }
    writer.EndElement();
}

void WriteCMConnections(XMLTextWriter& writer, const POUInst& instance) {
    OIComponent plain(nullptr);
    writer.StartElement("CMConnections");
    const POUType* type = InstanceTypeOf(instance);
    if (type != nullptr && !type->IsUndefinedType() &&
        (type->FirstParameter() != nullptr || type->FirstVariable() != nullptr)) {
        for (Parameter* p = type->FirstParameter(); p != nullptr; p = static_cast<Parameter*>(SuccElem(p)))
            WriteCMConnection(writer, plain, FindParAlias(&instance, p->OwnIdent()), p->GetName(), false);
    } else {
        for (void* e = First(GetParAliasList(&instance)); e != nullptr; e = SuccElem(e)) {
            const auto* alias = static_cast<const ParAlias*>(e);
            CString name;
            IdentToCString(alias->name, name);
            WriteCMConnection(writer, plain, alias, name, false);
        }
    }
    writer.EndElement();
}

void WriteCMConnection(XMLTextWriter& writer, const OIComponent& component, const ParAlias* connection,
                       const CString& parameterName, bool standalone) {
    if (standalone)
        StartOIDocumentElement(writer, component, "CMConnection");
    else
        writer.StartElement("CMConnection");
    writer.AddAttribute("Name", parameterName.str());
    CString actual;
    GetParAliasValueText(connection, actual);
    writer.AddAttribute("ActualParameter", actual.str());
    // Without the modules' graphics no connection is drawn, so there is no route to give.
    writer.AddAttribute("GraphicalConnection", "0");
    writer.EndElement();
}

void WriteSingleControlModule(XMLTextWriter& writer, const OIComponent& component, const SingleModType& type,
                              bool standalone) {
    const bool reduced = IsReducedForm(component);
    if (standalone)
        StartOIDocumentElement(writer, component, "SingleControlModule");
    else
        writer.StartElement("SingleControlModule");
    writer.AddAttributeIdent("Name", type.OwnIdent());
    WriteModuleFlagAttributes(writer, type);
    writer.AddAttribute("BatchObject", GetBatchObjectKindName(OIBatchObjectKind(type)));
    GUID guid{};
    type.GetGUID(guid);
    writer.AddAttribute("TypeGuid", GuidToString(guid));
    WriteSILAttributes(writer, component, type);
    if (!reduced)
        writer.AddAttribute("SimulationMark", type.GetSimulationFlag() ? "1" : "0");
    WriteInternalChangeTime(writer, component, type);
    WriteVersionInfoAttributes(writer, component, &type);
    WriteReservedByFunction(writer, component, type);
    WriteEncPassword(writer, component, type);
    if (component.IsFullContent()) {
        WriteParameters(writer, component, type, false, nullptr);
        WriteVariables(writer, component, type, nullptr);
        WriteExternalVariables(writer, component, type, nullptr);
        const ObjInst* instance = type.GetSingleInstance();
        const ObjType* holder = instance != nullptr ? instance->GetHoldingType() : nullptr;
        if (holder != nullptr && holder->IsRootModType()) {
            WriteCommVariables(writer, component, type);
            WriteSignals(writer, component, type);
        }
        WriteFunctionBlocks(writer, component, type, CString(), -1);
        WriteControlModules(writer, component, type, CString(), -1);
        WriteTypeCodeTail(writer, component, type);
    }
    WriteTypeDescription(writer, type);
    WriteGraphSize(writer);
    writer.EndElement();
}

void WriteSingleControlModuleInstance(XMLTextWriter& writer, const OIComponent& component,
                                      const POUInst& instance, bool standalone, const CString& restPath,
                                      int32_t depth) {
    const POUType* type = InstanceTypeOf(instance);
    if (!restPath.IsEmpty()) {
        if (type != nullptr)
            WriteTypeChildren(writer, component, *type, restPath, depth);
        return;
    }
    const bool reduced = IsReducedForm(component);
    if (standalone)
        StartOIDocumentElement(writer, component, "SingleControlModule");
    else
        writer.StartElement("SingleControlModule");
    writer.AddAttributeIdent("Name", type != nullptr ? type->OwnIdent() : instance.OwnIdent());
    GUID guid{};
    if (type != nullptr)
        type->GetGUID(guid);
    writer.AddAttribute("TypeGuid", GuidToString(guid));
    if (component.IsUseGuids() && !reduced)
        writer.AddAttribute("InstGuid", GuidToString(instance.GetInstGUID()));
    WriteTypePath(writer, component, type);
    if (!reduced) {
        writer.AddAttribute("AccessLevel", AccessLevelText(instance.GetAccessLevel()).str());
        writer.AddAttribute("SafetyType", ForceLevelText(instance.GetForceLevel()).str());
    }
    writer.AddAttribute("TaskConnection", GetWithTask(instance).str());
    if (instance.IsCMInst())
        WriteVisibilityInGraphics(writer, component, static_cast<const CMInst&>(instance));
    if (component.IsFullContent()) {
        WriteInstanceDescription(writer, instance);
        WriteCMConnections(writer, instance);
        WriteGraphPos(writer);
    } else if (depth != 0 && type != nullptr) {
        WriteTypeChildren(writer, component, *type, CString(), depth);
    }
    writer.EndElement();
}

void WriteRootModType(XMLTextWriter& writer, const OIComponent& component, const POUType& root) {
    writer.StartElement("RootModType");
    if (component.IsUseGuids()) {
        GUID guid{};
        root.GetGUID(guid);
        writer.AddAttribute("Guid", GuidToString(guid));
    }
    WriteInternalChangeTime(writer, component, root);
    WriteGlobalVariables(writer, component, root, nullptr);
    WriteVariables(writer, component, root, nullptr);
    WriteSignals(writer, component, root);
    WriteControlModules(writer, component, root, CString(), -1);
    if (const ISDataCollection* values = root.GetInitValues(); values != nullptr && values->Count() > 0)
        values->WriteInitValuesXML(writer);
    WriteTypeDescription(writer, root);
    writer.EndElement();
}

HRESULT GetControlModule(OpenIF* scope, const CString& controlModulePath, XMLTextWriter& writer) {
    return RunOIOperation<OIControlModule>(
        scope,
        [&](OIControlModule& component) -> HRESULT {
            ObjInst* found = component.FindInstanceByPath(controlModulePath, kOIInstControlModule);
            if (found == nullptr)
                return component.GetResult();
            if (!found->IsCMInst()) {
                component.SetErrorWithText(OI_E_DOESNTEXIST, controlModulePath, kOIMsgNotControlModule);
                return OI_E_DOESNTEXIST;
            }
            if (found->GetHoldingType() == nullptr) {
                component.SetError(kOIMsgBadPath);
                return OI_E_PATH;
            }
            const HRESULT readable = CheckDeclaringTypeReadable(component, *found);
            if (FAILED(readable))
                return readable;
            const auto& instance = static_cast<const POUInst&>(*found);
            const POUType* type = InstanceTypeOf(instance);
            if (type != nullptr && type->IsSingleModType())
                WriteSingleControlModule(writer, component, static_cast<const SingleModType&>(*type),
                                         IsOIDocumentMode(scope));
            else
                WriteControlModule(writer, component, instance, true, CString(), -1);
            return S_OK;
        },
        false, true);
}

HRESULT GetControlModuleType(OpenIF* scope, const CString& controlModuleTypePath, XMLTextWriter& writer) {
    return RunOIOperation<OIControlModuleType>(
        scope,
        [&](OIControlModuleType& component) -> HRESULT {
            return WriteTypeDocumentAt(component, controlModuleTypePath, kIdClassCM, IsModuleKind,
                                       WriteAnyControlModuleType, writer);
        },
        false, true);
}

HRESULT GetControlModuleType(OpenIF* scope, const CMType& type, XMLTextWriter& writer) {
    return RunOIOperation<OIControlModuleType>(
        scope,
        [&](OIControlModuleType& component) -> HRESULT {
            WriteControlModuleType(writer, component, type, IsOIDocumentMode(scope), CString(), -1);
            return ProtectedTypeCopyResult(scope, type);
        },
        false, true);
}

HRESULT GetCMConnection(OpenIF* scope, const CString& connectionPath, XMLTextWriter& writer) {
    return RunOIOperation<OICMConnection>(
        scope,
        [&](OICMConnection& component) -> HRESULT {
            CString instancePath = connectionPath;
            const CString parameterName = PopLastPathItem(instancePath);
            ObjInst* found = component.FindInstanceByPath(instancePath, kOIInstControlModule);
            if (found == nullptr)
                return component.GetResult();
            if (!found->IsCMInst()) {
                component.SetErrorWithText(OI_E_DOESNTEXIST, instancePath, kOIMsgNotControlModule);
                return component.GetResult();
            }
            const POUType* type = InstanceTypeOf(static_cast<const POUInst&>(*found));
            if (type == nullptr || type->IsRootModType()) {
                component.SetError(kOIMsgBadPath);
                return OI_E_PATH;
            }
            char ident[kIdentLength];
            TextToIdent(ident, parameterName.str().substr(0, kIdentLength).c_str());
            const Parameter* parameter = nullptr;
            for (Parameter* p = type->FirstParameter(); p != nullptr && parameter == nullptr;
                 p = static_cast<Parameter*>(SuccElem(p)))
                if (IdentsEqual(p->OwnIdent(), ident, false))
                    parameter = p;
            if (parameter == nullptr) {
                component.SetErrorWithText(E_FAIL, parameterName, kOIMsgNotFoundSuffix);
                return OI_E_DOESNTEXIST;
            }
            const HRESULT readable = CheckDeclaringTypeReadable(component, *found);
            if (FAILED(readable))
                return readable;
            WriteCMConnection(writer, component, FindParAlias(found, ident), parameter->GetName(),
                              IsOIDocumentMode(scope));
            return S_OK;
        },
        false, true);
}

HRESULT GetSingleControlModule(OpenIF* scope, const CString& singleControlModulePath, XMLTextWriter& writer) {
    return RunOIOperation<OISingleControlModule>(
        scope,
        [&](OISingleControlModule& component) -> HRESULT {
            ObjInst* found = component.FindInstanceByPath(singleControlModulePath, kOIInstControlModule);
            if (found == nullptr)
                return component.GetResult();
            if (!found->IsCMInst()) {
                component.SetErrorWithText(OI_E_DOESNTEXIST, singleControlModulePath, kOIMsgNotControlModule);
                return OI_E_DOESNTEXIST;
            }
            const POUType* type = InstanceTypeOf(static_cast<const POUInst&>(*found));
            if (type == nullptr) {
                component.SetError(kOIMsgBadPath);
                return OI_E_PATH;
            }
            const HRESULT readable = CheckDeclaringTypeReadable(component, *found);
            if (FAILED(readable))
                return readable;
            if (!type->IsSingleModType()) {
                component.SetError(kOIMsgNotSingleModule);
                return OI_E_PATH;
            }
            WriteSingleControlModule(writer, component, static_cast<const SingleModType&>(*type),
                                     IsOIDocumentMode(scope));
            return S_OK;
        },
        false, true);
}

HRESULT GetSingleControlModule(OpenIF* scope, const SingleModType& type, XMLTextWriter& writer) {
    return RunOIOperation<OISingleControlModule>(
        scope,
        [&](OISingleControlModule& component) -> HRESULT {
            WriteSingleControlModule(writer, component, type, IsOIDocumentMode(scope));
            return S_OK;
        },
        false, true);
}

HRESULT GetRootModType(OpenIF* scope, const POUType& root, XMLTextWriter& writer) {
    return RunOIOperation<OIApplication>(
        scope,
        [&](OIApplication& component) -> HRESULT {
            WriteRootModType(writer, component, root);
            return S_OK;
        },
        false, true);
}

namespace {

// "SafeP2PObject" in the storage's form or copy mode; a text that names no kind leaves it.
void ReadSafeP2PObject(const OIComponent& component, const platform::xml::Node& element, CMType& type) {
    if (!IsStorageOrCopy(component))
        return;
    const CString text = OIAttributeText(element, "SafeP2PObject");
    for (int32_t kind = 0; kind < 3; ++kind)
        if (text == SILLevelText(kind))
            type.SetPOUValue(1, kind);
}

} // namespace

HRESULT ReadControlModuleType(OIComponent& component, const platform::xml::Node& element, CMType& type,
                              MessageBucket& bucket) {
    return RunPOUTypeRead(component, [&]() -> HRESULT {
        CheckOIMemberNames(component, element);
        std::vector<OIGraphNode> terminals;
        OIPOUTypeRead read(component, type, bucket);
        read.terminals = &terminals;
        read.gatherSingleTypes = true;
        const HRESULT header = ReadPOUTypeHeader(component, element, type);
        if (FAILED(header))
            return header;
        ReadSILLevel(component, element, type);
        ReadSimulationMark(element, type);
        ReadPOUTypeFlags(component, element, type, kOICreateEventAspect);
        ReadSafeP2PObject(component, element, type);
        ReadInteractionWindow(element, type);
        OISetBatchObjectKind(type, BatchObjectKindFromText(OIAttributeText(element, "BatchObject")));
        for (MemberList list : {MemberList::Parameters, MemberList::Variables, MemberList::ExternalVariables,
                                MemberList::FBInsts, MemberList::CMInsts})
            read.builder.StartList(list);
        OIChildCursor cursor(element);
        CString graphics;
        if (platform::xml::Node diagram = cursor.Take("CMTypeGraphics")) {
            GetElementText(graphics, diagram);
            graphics = graphics.Trim();
        }
        ReadPOUTypeChildren(read, cursor,
                            {OITypeChild::CMParameters, OITypeChild::Variables,
                             OITypeChild::ExternalVariables, OITypeChild::FunctionBlocks,
                             OITypeChild::ControlModules, OITypeChild::GeneratedVariables,
                             OITypeChild::CodeBlocks, OITypeChild::Description});
        // The picture changes only once the content was read; stored graphics carry their own extent.
        if (!graphics.IsEmpty())
            SetOIDiagramFromText(type, graphics);
        else if (platform::xml::Node size = element.SelectSingleNode("./tav:GraphSize"))
            ReadOIGraphSize(type, size);
        FinishPOUTypeRead(read, element);
        return S_OK;
    });
}

HRESULT ReadControlModuleTypeDocument(OIComponent& component, CMType& type, const CString& content,
                                      MessageBucket& bucket) {
    return ReadPOUTypeDocument(component, content, "ControlModuleType", [&](const platform::xml::Node& root) {
        return ReadControlModuleType(component, root, type, bucket);
    });
}

HRESULT ReadControlModuleTypeDocumentOf(OIComponent& component, ObjType& type, const CString& content,
                                        MessageBucket& bucket) {
    return ReadControlModuleTypeDocument(component, static_cast<CMType&>(type), content, bucket);
}

HRESULT SetControlModuleType(OpenIF* scope, const CString& controlModuleTypePath, const CString& content,
                             std::u16string* messages) {
    return RunReplacePOUTypeAt<OIControlModuleType>(scope, controlModuleTypePath, kIdClassCM,
                                                    IsReusableModuleKind, content, messages,
                                                    ReadControlModuleTypeDocumentOf);
}

HRESULT ImportControlModuleType(OpenIF* scope, CMType& type, const CString& content,
                                std::u16string* messages) {
    return RunImportPOUType<OIControlModuleType>(scope, type, content, messages,
                                                 ReadControlModuleTypeDocumentOf);
}
