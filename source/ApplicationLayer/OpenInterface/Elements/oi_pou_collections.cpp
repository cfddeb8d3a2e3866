#include "source/ApplicationLayer/OpenInterface/Elements/oi_pou_collections.h"

#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_control_modules.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_diagram_types.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_function_blocks.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_type_children.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if_error.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_project_tree.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/source_code_unit.h"

namespace {

// A unit without types (not yet read) lists nothing, and nothing can be found in it.
template <auto Write>
void WriteUnitTypes(XMLTextWriter& writer, OIComponent& component, FileOrganizationUnit* owner,
                    const CString& restPath, int32_t depth, const char* name) {
    const TypeDefs* types = owner != nullptr && owner->IsSourceCodeUnit()
                                ? static_cast<SourceCodeUnit*>(owner)->GetTypeDefs()
                                : nullptr;
    if (types != nullptr) {
        Write(writer, component, *types, restPath, depth);
        return;
    }
    if (!restPath.IsEmpty())
        throw OpenIFError(OI_E_DOESNTEXIST, kOIMsgTypePrefix, restPath, kOIMsgNotFoundSuffix);
    writer.StartElement(name);
    writer.EndElement();
}

void FunctionsOf(XMLTextWriter& writer, const OIComponent& component, const TypeDefs& types,
                 const CString& restPath, int32_t) {
    WriteFunctions(writer, component, types, restPath);
}

void WriteRootControlModules(XMLTextWriter& writer, OIComponent& component, FileOrganizationUnit* owner,
                             const CString& restPath, int32_t depth) {
    const RootModType* root = owner != nullptr && owner->IsApplicationUnit()
                                  ? static_cast<ApplicationUnit*>(owner)->GetRootModType()
                                  : nullptr;
    // A rest path names one module below the root rather than filtering the list.
    if (root != nullptr && !restPath.IsEmpty()) {
        WriteTypeChildren(writer, component, *root, restPath, depth);
        return;
    }
    if (root != nullptr) {
        WriteControlModules(writer, component, *root, restPath, depth);
        return;
    }
    if (!restPath.IsEmpty())
        throw OpenIFError(OI_E_DOESNTEXIST, kOIMsgInstancePrefix, restPath, kOIMsgNotFoundSuffix);
    writer.StartElement("ControlModules");
    writer.EndElement();
}

} // namespace

void RegisterOIPOUCollectionWriters() {
    SetOICollectionWriter("Functions", [](XMLTextWriter& w, OIComponent& c, FileOrganizationUnit* o,
                                          const CString& p, int32_t d) {
        WriteUnitTypes<FunctionsOf>(w, c, o, p, d, "Functions");
    });
    SetOICollectionWriter("FunctionBlockTypes", [](XMLTextWriter& w, OIComponent& c, FileOrganizationUnit* o,
                                                   const CString& p, int32_t d) {
        WriteUnitTypes<WriteFunctionBlockTypes>(w, c, o, p, d, "FunctionBlockTypes");
    });
    SetOICollectionWriter("ControlModuleTypes", [](XMLTextWriter& w, OIComponent& c, FileOrganizationUnit* o,
                                                   const CString& p, int32_t d) {
        WriteUnitTypes<WriteControlModuleTypes>(w, c, o, p, d, "ControlModuleTypes");
    });
    SetOICollectionWriter("DiagramTypes", [](XMLTextWriter& w, OIComponent& c, FileOrganizationUnit* o,
                                             const CString& p, int32_t d) {
        WriteUnitTypes<WriteDiagramTypes>(w, c, o, p, d, "DiagramTypes");
    });
    SetOICollectionWriter("ControlModules", &WriteRootControlModules);
}
