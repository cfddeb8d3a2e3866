#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_function_blocks.h"

#include "runtime/base/guid.h"
#include "runtime/base/ident.h"
#include "runtime/base/list.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Elements/CodeBlocks/oi_code_block.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_declarations.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_element_walk.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_member_names.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_parameters.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_variables.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_control_modules.h"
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
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_texts.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_xml_frame.h"
#include "source/DataLayer/AppObjects/POU/Base/member_list.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/func_type.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"

namespace {

// The flags of the event aspects reach only the storage and copying clients.
void WriteEventAspectBits(XMLTextWriter& writer, const OIComponent& component, uint32_t flags,
                          uint32_t bits) {
    const OpenIF* scope = component.GetScope();
    if (!component.IsSourceCodeForm() && (scope == nullptr || !scope->IsCopyMode()))
        return;
    if ((bits & kOICreateEventAspect) != 0 && (flags & kOICreateEventAspect) != 0)
        writer.AddAttribute("CreateEventAspect", "1");
    if ((bits & kOICreateSimpleEventAspect) != 0 && (flags & kOICreateSimpleEventAspect) != 0)
        writer.AddAttribute("CreateSimpleEventAspect", "1");
    if ((bits & kOIGetBatchObjectData) != 0 && (flags & kOIGetBatchObjectData) != 0)
        writer.AddAttribute("GetBatchObjectData", "1");
}

bool IsFunctionBlockKind(const ObjType& type) {
    return type.IsFBType() && !type.IsProgType();
}

void WriteAnyFunctionBlockType(XMLTextWriter& writer, const OIComponent& component, const POUType& type,
                               bool standalone, const CString& restPath, int32_t depth) {
    WriteFunctionBlockType(writer, component, static_cast<const FBType&>(type), standalone, restPath, depth);
}

} // namespace

void WriteFunctionBlockType(XMLTextWriter& writer, const OIComponent& component, const FBType& type,
                            bool standalone, const CString& restPath, int32_t depth) {
    if (!restPath.IsEmpty()) {
        WriteTypeChildren(writer, component, type, restPath, depth);
        return;
    }
    if (standalone)
        StartOIDocumentElement(writer, component, "FunctionBlockType");
    else
        writer.StartElement("FunctionBlockType");
    WriteTypeAttributes(writer, component, type);
    writer.AddAttributeString("InteractionWindow", type.GetThirdText());
    const uint32_t flags = type.GetPOUFlags();
    writer.AddAttribute("AlarmOwner", (flags & kOIAlarmOwner) != 0 ? "1" : "0");
    writer.AddAttribute("InstantiateAsAspectObject", (flags & kOIAspectObject) != 0 ? "1" : "0");
    WriteSILAttributes(writer, component, type);
    if (!IsReducedForm(component))
        writer.AddAttribute("SimulationMark", type.GetSimulationFlag() ? "1" : "0");
    WriteEventAspectBits(writer, component, flags,
                         kOICreateEventAspect | kOICreateSimpleEventAspect | kOIGetBatchObjectData);
    writer.AddAttribute("EmbeddedGraphicsVisible", OIEmbeddedGraphicsVisible(type) ? "1" : "0");
    WriteReservationState(writer, component, const_cast<FBType&>(type).GetReservationOwner());
    if (!component.IsFullContent()) {
        WriteTypeChildren(writer, component, type, CString(), depth);
    } else {
        WriteParameters(writer, component, type, true, nullptr);
        WriteExtensibleParameters(writer, component, type);
        if (!HidesProtectedContent(component, type)) {
            WriteVariables(writer, component, type, nullptr);
            WriteExternalVariables(writer, component, type, nullptr);
            WriteFunctionBlocks(writer, component, type, CString(), -1);
            WriteControlModules(writer, component, type, CString(), -1);
            WriteCodeBlocks(writer, component, type);
        }
    }
    WriteTypeDescription(writer, type);
    writer.EndElement();
}

void WriteFunctionBlockTypes(XMLTextWriter& writer, const OIComponent& component, const TypeDefs& unit,
                             const CString& restPath, int32_t depth) {
    WriteTypeList(writer, component, unit, restPath, depth, kIdClassFB, IsFunctionBlockKind,
                  "FunctionBlockTypes", kOIMsgTypePrefix, WriteAnyFunctionBlockType);
}

void WriteFunctionBlock(XMLTextWriter& writer, const OIComponent& component, const POUInst& instance,
                        bool standalone, const CString& restPath, int32_t depth) {
    WriteInstanceElement(writer, component, instance, "FunctionBlock", standalone, restPath, depth);
}

void WriteFunctionBlocks(XMLTextWriter& writer, const OIComponent& component, const POUType& owner,
                         const CString& restPath, int32_t depth) {
    const OpenIF* scope = component.GetScope();
    if (owner.FirstFBInst() == nullptr && scope != nullptr && scope->IsCompactForm())
        return;
    writer.StartElement("FunctionBlocks");
    for (FBInst* inst = owner.FirstFBInst(); inst != nullptr; inst = static_cast<FBInst*>(SuccElem(inst)))
        WriteFunctionBlock(writer, component, *inst, false, restPath, depth);
    writer.EndElement();
}

void WriteFunction(XMLTextWriter& writer, const OIComponent& component, const FuncType& function) {
    writer.StartElement("Function");
    writer.AddAttributeIdent("Name", function.OwnIdent());
    if (component.IsUseGuids()) {
        GUID guid{};
        if (!function.IsPlaceholderType())
            function.GetGUID(guid);
        writer.AddAttribute("Guid", function.IsPlaceholderType() ? std::string() : GuidToString(guid));
    }
    WriteSILAttributes(writer, component, function);
    if (function.GetFuncByte(0) != 0)
        WriteParameters(writer, component, function, true, nullptr);
    WriteTypeDescription(writer, function);
    writer.EndElement();
}

void WriteFunctions(XMLTextWriter& writer, const OIComponent& component, const TypeDefs& unit,
                    const CString& restPath) {
    if (!restPath.IsEmpty()) {
        char ident[kIdentLength];
        TextToIdent(ident, restPath.str().substr(0, kIdentLength).c_str());
        ObjType* function = const_cast<TypeDefs&>(unit).FindObjType(ident, kIdClassFunction);
        if (function == nullptr || !function->IsFuncType())
            throw OpenIFError(OI_E_DOESNTEXIST, kOIMsgObjectPrefix, restPath, kOIMsgNotFoundSuffix);
        WriteFunction(writer, component, static_cast<const FuncType&>(*function));
        return;
    }
    writer.StartElement("Functions");
    for (ObjType* t = unit.FirstOfKind(kIdClassFunction); t != nullptr;
         t = static_cast<ObjType*>(SuccElem(t)))
        if (t->IsFuncType() && static_cast<const FuncType*>(t)->GetFuncByte(1) != 0)
            WriteFunction(writer, component, static_cast<const FuncType&>(*t));
    writer.EndElement();
}

HRESULT GetFunctionBlock(OpenIF* scope, const CString& functionBlockPath, XMLTextWriter& writer) {
    return RunOIOperation<OIFunctionBlock>(
        scope,
        [&](OIFunctionBlock& component) -> HRESULT {
            ObjInst* found = component.FindInstanceByPath(functionBlockPath, kOIInstFunctionBlock);
            if (found == nullptr)
                return component.GetResult();
            if (!found->IsFBInst()) {
                component.SetErrorWithText(OI_E_DOESNTEXIST, functionBlockPath, kOIMsgNotFunctionBlock);
                return OI_E_DOESNTEXIST;
            }
            const HRESULT readable = CheckDeclaringTypeReadable(component, *found);
            if (FAILED(readable))
                return readable;
            WriteFunctionBlock(writer, component, static_cast<const POUInst&>(*found),
                               IsOIDocumentMode(scope), CString(), -1);
            return S_OK;
        },
        false, true);
}

HRESULT GetFunctionBlockType(OpenIF* scope, const CString& functionBlockTypePath, XMLTextWriter& writer) {
    return RunOIOperation<OIFunctionBlockType>(
        scope,
        [&](OIFunctionBlockType& component) -> HRESULT {
            return WriteTypeDocumentAt(component, functionBlockTypePath, kIdClassFB, IsFunctionBlockKind,
                                       WriteAnyFunctionBlockType, writer);
        },
        false, true);
}

HRESULT GetFunctionBlockType(OpenIF* scope, const FBType& type, XMLTextWriter& writer) {
    return RunOIOperation<OIFunctionBlockType>(
        scope,
        [&](OIFunctionBlockType& component) -> HRESULT {
            WriteFunctionBlockType(writer, component, type, IsOIDocumentMode(scope), CString(), -1);
            return ProtectedTypeCopyResult(scope, type);
        },
        false, true);
}

HRESULT ReadFunctionBlockType(OIComponent& component, const platform::xml::Node& element, FBType& type,
                              MessageBucket& bucket) {
    return RunPOUTypeRead(component, [&]() -> HRESULT {
        CheckOIMemberNames(component, element);
        OIPOUTypeRead read(component, type, bucket);
        const HRESULT header = ReadPOUTypeHeader(component, element, type);
        if (FAILED(header))
            return header;
        ReadSILLevel(component, element, type);
        ReadSimulationMark(element, type);
        ReadPOUTypeFlags(component, element, type,
                         kOICreateEventAspect | kOICreateSimpleEventAspect | kOIGetBatchObjectData);
        ReadInteractionWindow(element, type);
        for (MemberList list :
             {MemberList::Parameters, MemberList::ExtensibleParameters, MemberList::Variables,
              MemberList::ExternalVariables, MemberList::FBInsts, MemberList::CMInsts})
            read.builder.StartList(list);
        OIChildCursor cursor(element);
        ReadPOUTypeChildren(
            read, cursor,
            {OITypeChild::Parameters, OITypeChild::ExtensibleParameters, OITypeChild::Variables,
             OITypeChild::ExternalVariables, OITypeChild::FunctionBlocks, OITypeChild::ControlModules,
             OITypeChild::GeneratedVariables, OITypeChild::CodeBlocks, OITypeChild::Description});
        FinishPOUTypeRead(read, element);
        return S_OK;
    });
}

HRESULT ReadFunctionBlockTypeDocument(OIComponent& component, FBType& type, const CString& content,
                                      MessageBucket& bucket) {
    return ReadPOUTypeDocument(component, content, "FunctionBlockType", [&](const platform::xml::Node& root) {
        return ReadFunctionBlockType(component, root, type, bucket);
    });
}

HRESULT ReadFunctionBlockTypeDocumentOf(OIComponent& component, ObjType& type, const CString& content,
                                        MessageBucket& bucket) {
    return ReadFunctionBlockTypeDocument(component, static_cast<FBType&>(type), content, bucket);
}

HRESULT SetFunctionBlockType(OpenIF* scope, const CString& functionBlockTypePath, const CString& content,
                             std::u16string* messages) {
    return RunReplacePOUTypeAt<OIFunctionBlockType>(scope, functionBlockTypePath, kIdClassFB,
                                                    IsFunctionBlockKind, content, messages,
                                                    ReadFunctionBlockTypeDocumentOf);
}

HRESULT ImportFunctionBlockType(OpenIF* scope, FBType& type, const CString& content,
                                std::u16string* messages) {
    return RunImportPOUType<OIFunctionBlockType>(scope, type, content, messages,
                                                 ReadFunctionBlockTypeDocumentOf);
}
