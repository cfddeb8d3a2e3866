#include "source/ApplicationLayer/OpenInterface/Units/oi_hw_library_documents.h"

#include "runtime/base/codepage.h"
#include "runtime/base/list.h"
#include "runtime/base/pstring.h"
#include "runtime/base/time_text.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_type_attributes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component_classes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_project_model.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Paths/oi_paths.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_project_tree.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_lookups.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_texts.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_xml_frame.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/project.h"
#include "source/DataLayer/CtrlObjects/ModApplic/version.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_type.h"

#include <string>
#include <vector>

namespace {

bool TimeConverts(const TimeValue& time) {
    pString text = __NewTempString(40);
    int32_t status = 0;
    TimeToString(time, text, &status);
    DeleteString(&text);
    return status == kTimeTextDone;
}

} // namespace

void WriteHardwareLibraries(XMLTextWriter& writer, OIComponent& component, const CString& path,
                            int32_t depth) {
    std::vector<FileOrganizationUnit*> libraries;
    if (path.IsEmpty() && CurrentProject != nullptr)
        for (void* e = First(CurrentProject->GetHWLibraryList()); e != nullptr; e = SuccElem(e))
            libraries.push_back(static_cast<FileOrganizationUnit*>(e));
    WriteUnitCollection(
        writer, component, "HardwareLibraries", path, libraries,
        [](const CString& name) { return FindHWLibraryByName(name); },
        [&](FileOrganizationUnit& library, const CString& rest) {
            WriteHardwareLibrary(writer, component, rest, depth, static_cast<HWLibraryUnit&>(library));
        });
}

void WriteHardwareLibrary(XMLTextWriter& writer, OIComponent& component, const CString& path, int32_t depth,
                          HWLibraryUnit& library) {
    if (!path.IsEmpty()) {
        CString rest = path;
        if (PopFirstPathItem(rest) != "HardwareTypes")
            throw OpenIFError(OI_E_PATH, kOIMsgBadPath);
        OIHWType types(component.GetScope(), false, false);
        WriteHardwareTypes(writer, types, rest, library);
        return;
    }
    writer.StartElement("HardwareLibrary");
    WriteLibraryUnitAttributes(writer, component, library);
    if (depth != 0) {
        OIHWType types(component.GetScope(), false, false);
        WriteHardwareTypes(writer, types, CString(), library);
    }
    writer.EndElement();
}

void WriteHardwareTypes(XMLTextWriter& writer, OIComponent& component, const CString& restPath,
                        HWLibraryUnit& library) {
    if (!restPath.IsEmpty()) {
        for (void* e = First(library.HWTypeList()); e != nullptr; e = SuccElem(e)) {
            const HWType* type = static_cast<const HWType*>(e);
            if (type->GetName() == restPath) {
                WriteHardwareType(writer, component, *type, false);
                return;
            }
        }
        throw OpenIFError(OI_E_DOESNTEXIST, kOIMsgObjectPrefix, restPath, kOIMsgNotFoundSuffix);
    }
    writer.StartElement("HardwareTypes");
    for (void* e = First(library.HWTypeList()); e != nullptr; e = SuccElem(e))
        WriteHardwareType(writer, component, *static_cast<const HWType*>(e), false);
    writer.EndElement();
}

void WriteHardwareType(XMLTextWriter& writer, const OIComponent& component, const HWType& type,
                       bool standalone) {
    if (standalone)
        StartOIDocumentElement(writer, component, "HardwareType");
    else
        writer.StartElement("HardwareType");
    writer.AddAttribute("Name", type.GetName().str());
    writer.AddAttribute("Guid", type.GetGUID().str());
    writer.AddAttribute("HWTypeId", type.GetTypeIdentifier().str());
    // The hardware definitions carry no SIL level of a unit yet: every type is written as not safe.
    if (!component.IsSourceCodeForm())
        writer.AddAttribute("SILLevel", "NonSIL");
    writer.AddAttribute("Icon", type.GetIcon().str());
    writer.AddAttribute("RedundantIcon", type.GetRedundantIcon().str());
    writer.AddAttributeInt("HardwareUnitAsEntity", type.IsUnitAsEntity() ? 1 : 0);
    writer.AddAttributeInt("RestrictInstantiation", type.IsRestrictInstantiation() ? 1 : 0);
    if (type.GetTreeDisplayMode() != 0)
        writer.AddAttribute("TreeDisplayMode", type.GetTreeDisplayMode() == 1   ? "Upper_Lower"
                                               : type.GetTreeDisplayMode() == 2 ? "A_B"
                                                                                : "Position");
    const OpenIF* scope = component.GetScope();
    const CBuildVersion build;
    if (component.IsSourceCodeForm())
        writer.AddAttribute("BuildVersion", std::to_string(build.GetNumber(0)) + "." +
                                                std::to_string(build.GetNumber(1)) + "." +
                                                std::to_string(build.GetNumber(2)) + "." +
                                                std::to_string(build.GetNumber(3)));
    if (scope != nullptr && scope->IsVersionInfo()) {
        if (TimeConverts(type.GetSaveDate()))
            writer.AddAttributeTime("SaveDate", type.GetSaveDate());
    }
    if (component.IsSourceCodeForm())
        writer.AddAttribute("CodePage", std::to_string(ActiveCodePage()));
    if (component.IsFullContent()) {
        writer.WriteTextElement("Description", type.GetDescription().str());
        for (HWFileObject* file = type.GetFirstFileObject(); file != nullptr; file = type.GetFileAfter(file))
            file->WriteXML(writer);
    }
    writer.EndElement();
}
