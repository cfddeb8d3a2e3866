#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_type_children.h"

#include "runtime/base/guid.h"
#include "runtime/base/ident.h"
#include "runtime/base/list.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_control_modules.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_declarations.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_diagram_types.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_function_blocks.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_pou_type_fields.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_project_model.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if_error.h"
#include "source/ApplicationLayer/OpenInterface/Paths/oi_paths.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_date_texts.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_xml_frame.h"
#include "source/DataLayer/AppObjects/POU/Queries/model_queries.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"

void WriteTaskConnectionAttributes(XMLTextWriter& writer, const OIComponent& component, const POUInst& inst) {
    const bool reduced = IsReducedForm(component);
    const ObjType* type = inst.GetType();
    if (!inst.IsDiagramInst() || (type != nullptr && type->IsSingleDiagramType()))
        writer.AddAttribute("TaskConnection", GetWithTask(inst).str());
    if (component.IsUseGuids() && !reduced)
        writer.AddAttribute("Guid", GuidToString(inst.GetInstGUID()));
    if (!reduced) {
        writer.AddAttribute("AspectObject", OIAspectObject(inst) ? "1" : "0");
        writer.AddAttribute("ExposePropertiesInParent", OIExposePropertiesInParent(inst) ? "1" : "0");
    }
}

void WriteInternalChangeTime(XMLTextWriter& writer, const OIComponent& component, const ObjType& type) {
    const OpenIF* scope = component.GetScope();
    if (scope == nullptr || !scope->IsVersionInfo() || IsReducedForm(component))
        return;
    AddChangeTimeAttribute(writer, "InternalChangeTime", type.GetDeclarationStamp().m_ChangeTime);
}

bool HidesProtectedContent(const OIComponent& component, const ObjType& type) {
    return !component.IsProtectionOverride() &&
           GetOIProjectModel().IsProtectedAndNotOverridden(const_cast<ObjType*>(&type));
}

const POUType* InstanceTypeOf(const POUInst& inst) {
    ObjType* type = inst.GetType();
    return type != nullptr && type->IsPOUType() ? CastToPOUType(type) : nullptr;
}

void WriteTypeChildren(XMLTextWriter& writer, const OIComponent& component, const POUType& type,
                       const CString& path, int32_t depth) {
    if (HidesProtectedContent(component, type))
        return;
    if (path.IsEmpty()) {
        if (depth == 0)
            return;
        const int32_t below = ChildDepth(depth);
        if (!type.IsRootModType())
            WriteFunctionBlocks(writer, component, type, CString(), below);
        if (!type.IsProgType())
            WriteControlModules(writer, component, type, CString(), below);
        if (type.IsDiagramType())
            WriteDiagramInstances(writer, component, type, CString(), below);
        return;
    }
    CString rest = path;
    const CString name = PopFirstPathItem(rest);
    char ident[kIdentLength];
    TextToIdent(ident, name.str().substr(0, kIdentLength).c_str());
    ObjInst* member = type.FindMember(ident);
    if (member == nullptr || !member->IsPOUInst())
        throw OpenIFError(OI_E_DOESNTEXIST, kOIMsgInstancePrefix, name, kOIMsgNotFoundSuffix);
    const auto& inst = static_cast<const POUInst&>(*member);
    if (inst.IsCMInst() && !type.IsProgType()) {
        const POUType* moduleType = InstanceTypeOf(inst);
        if (moduleType != nullptr && moduleType->IsSingleModType())
            WriteSingleControlModuleInstance(writer, component, inst, false, rest, depth);
        else
            WriteControlModule(writer, component, inst, false, rest, depth);
    } else if (inst.IsFBInst() && !type.IsRootModType()) {
        WriteFunctionBlock(writer, component, inst, false, rest, depth);
    } else if (inst.IsDiagramInst() && type.IsDiagramType()) {
        WriteDiagramInstance(writer, component, inst, false, rest, depth);
    }
}

bool IsOIDocumentMode(const OpenIF* scope) {
    return scope == nullptr || scope->IsDocumentMode();
}

int32_t ProtectedTypeCopyResult(const OpenIF* scope, const ObjType& type) {
    const bool copyMode = scope != nullptr && scope->IsCopyMode();
    return copyMode && GetOIProjectModel().IsProtectedAndNotOverridden(const_cast<ObjType*>(&type)) ? 1 : 0;
}

void WriteTypeList(XMLTextWriter& writer, const OIComponent& component, const TypeDefs& unit,
                   const CString& restPath, int32_t depth, int32_t idClass, OITypeKindTest accepts,
                   const char* listName, uint32_t missingPrefix, OITypeElementWriter write) {
    if (!restPath.IsEmpty()) {
        CString rest = restPath;
        const CString name = PopFirstPathItem(rest);
        char ident[kIdentLength];
        TextToIdent(ident, name.str().substr(0, kIdentLength).c_str());
        ObjType* type = const_cast<TypeDefs&>(unit).FindObjType(ident, idClass);
        if (type == nullptr || !accepts(*type))
            throw OpenIFError(OI_E_DOESNTEXIST, missingPrefix, name, kOIMsgNotFoundSuffix);
        write(writer, component, *CastToPOUType(type), false, rest, depth);
        return;
    }
    writer.StartElement(listName);
    for (ObjType* t = unit.FirstOfKind(idClass); t != nullptr; t = static_cast<ObjType*>(SuccElem(t)))
        if (accepts(*t))
            write(writer, component, *CastToPOUType(t), false, CString(), depth);
    writer.EndElement();
}

HRESULT WriteTypeDocumentAt(OIComponent& component, const CString& path, int32_t idClass,
                            OITypeKindTest accepts, OITypeElementWriter write, XMLTextWriter& writer) {
    ObjType* type = component.FindObjTypeOfKind(path, idClass);
    if (type == nullptr)
        return component.GetResult();
    if (!accepts(*type)) {
        component.SetErrorWithText(OI_E_TYPE, path + " ", kOIMsgNoType);
        return OI_E_TYPE;
    }
    component.UpdateReservationState(GetOIProjectModel().AsFileOrganizationUnit(type->GetSourceCodeUnit()));
    write(writer, component, *CastToPOUType(type), IsOIDocumentMode(component.GetScope()), CString(), -1);
    return ProtectedTypeCopyResult(component.GetScope(), *type);
}

HRESULT CheckDeclaringTypeReadable(OIComponent& component, const ObjInst& instance) {
    const ObjType* holder = instance.GetHoldingType();
    if (holder != nullptr && HidesProtectedContent(component, *holder)) {
        component.SetError(kOIMsgTypeProtectedWrite);
        return E_ACCESSDENIED;
    }
    return S_OK;
}

void WriteInstanceElement(XMLTextWriter& writer, const OIComponent& component, const POUInst& instance,
                          const char* element, bool standalone, const CString& restPath, int32_t depth) {
    const POUType* type = InstanceTypeOf(instance);
    if (!restPath.IsEmpty()) {
        if (type != nullptr)
            WriteTypeChildren(writer, component, *type, restPath, depth);
        return;
    }
    if (standalone)
        StartOIDocumentElement(writer, component, element);
    else
        writer.StartElement(element);
    WriteInstanceAttributes(writer, component, instance);
    WriteTaskConnectionAttributes(writer, component, instance);
    if (component.IsRecursive() && depth != 0 && type != nullptr)
        WriteTypeChildren(writer, component, *type, CString(), depth);
    WriteInstanceDescription(writer, instance);
    writer.EndElement();
}
