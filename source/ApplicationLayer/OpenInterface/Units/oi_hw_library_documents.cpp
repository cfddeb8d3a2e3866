#include "source/ApplicationLayer/OpenInterface/Units/oi_hw_library_documents.h"

#include "runtime/base/list.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Hardware/oi_hw_type.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_type_attributes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component_classes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_project_model.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Paths/oi_paths.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_project_tree.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_lookups.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_texts.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_xml_frame.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_type.h"

#include <string>
#include <vector>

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
