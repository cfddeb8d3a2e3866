#include "source/DataLayer/CtrlObjects/ModApplic/Constants/viewer_project_constants.h"

#include "runtime/base/ident.h"
#include "runtime/base/list.h"
#include "runtime/base/pstring.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/AppObjects/POU/SFC/sfc_viewer_declarations.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Constants/project_constant.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/States/active_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

#include <string>

namespace {

// Groups nest as deeply as the stored documents allow; a bound keeps a damaged tree off the stack.
constexpr int kMaxViewerGroupDepth = 64;

std::string Text(const CountedString* text) {
    return text != nullptr ? std::string(StringTextPtr(text), StringLength(text)) : std::string();
}

void WriteConstant(XMLTextWriter& writer, IProjectConstant& constant, const LibraryUnit* library) {
    CString name;
    constant.GetFullNameText(name);
    char type[kIdentLength];
    constant.GetType(type, library);
    const ProjConstLibraryRef* first = constant.FirstLibraryValue();
    if (IdentLength(type) == 0 && first != nullptr)
        CopyIdent(first->GetIdent(), type);
    CString typeText;
    IdentToCString(type, typeText);
    std::string value = Text(constant.GetOverrideValue());
    if (value.empty() && first != nullptr)
        value = Text(first->GetText());
    writer.StartElement("ProjectConstant");
    writer.AddAttribute("Name", name.str());
    writer.AddAttribute("Type", typeText.str());
    if (!value.empty() || first != nullptr)
        writer.AddAttribute("InitValue", value);
    writer.EndElement();
}

void WriteChildren(XMLTextWriter& writer, const IProjectConstant& group, const LibraryUnit* library,
                   int depth) {
    if (depth > kMaxViewerGroupDepth)
        return;
    for (void* e = static_cast<HeapObj*>(group.FirstChild()); e != nullptr; e = SuccElem(e)) {
        auto* child = static_cast<IProjectConstant*>(static_cast<HeapObj*>(e));
        if (child->IsGroup())
            WriteChildren(writer, *child, library, depth + 1);
        else
            WriteConstant(writer, *child, library);
    }
}

class ViewerProjectServices final : public IViewerProjectServices {
public:
    void WriteProjectConstants(XMLTextWriter& writer) override { WriteViewerProjectConstantList(writer); }
    POUType* ApplicationRootType(SourceCodeUnit* unit) override {
        if (unit == nullptr || !unit->IsApplicationUnit())
            return nullptr;
        return static_cast<ApplicationUnit*>(unit)->GetRootModType();
    }
};

ViewerProjectServices gViewerProjectServices;

} // namespace

void WriteViewerProjectConstantList(XMLTextWriter& writer) {
    const ProjectConstantRoot* root =
        CurrentProject != nullptr ? CurrentProject->GetProjectConstantRoot() : nullptr;
    if (root == nullptr)
        return;
    SourceCodeUnit* active = GetActiveProgramUnit();
    const LibraryUnit* library =
        active != nullptr && active->IsLibraryUnit() ? static_cast<const LibraryUnit*>(active) : nullptr;
    WriteChildren(writer, *root, library, 0);
}

void RegisterViewerProjectServices() {
    SetViewerProjectServices(&gViewerProjectServices);
}
