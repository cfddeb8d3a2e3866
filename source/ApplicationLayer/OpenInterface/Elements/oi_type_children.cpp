#include "source/ApplicationLayer/OpenInterface/Elements/oi_type_children.h"

#include "runtime/base/guid.h"
#include "runtime/base/ident.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_control_modules.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_declarations.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_diagram_types.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_function_blocks.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_pou_type_fields.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_project_model.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if_error.h"
#include "source/ApplicationLayer/OpenInterface/Paths/oi_paths.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_date_texts.h"
#include "source/DataLayer/AppObjects/POU/Queries/model_queries.h"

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
