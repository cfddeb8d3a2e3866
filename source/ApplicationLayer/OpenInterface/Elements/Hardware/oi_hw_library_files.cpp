#include "source/ApplicationLayer/OpenInterface/Elements/Hardware/oi_hw_library_files.h"

#include "runtime/base/list.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component_classes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_xml_frame.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_object.h"

namespace {

void WriteFileList(XMLTextWriter& writer, const char* element, void* list) {
    writer.StartElement(element);
    for (void* e = list != nullptr ? First(list) : nullptr; e != nullptr; e = SuccElem(e))
        static_cast<HWFileObject*>(e)->WriteXML(writer);
    writer.EndElement();
}

HRESULT MissingLibrary(OIComponent& component) {
    component.SetError(kOIMsgNoHWLibrary);
    return OI_E_DOESNTEXIST;
}

} // namespace

HRESULT GetHardwareLibraryState(OpenIF* scope, HWLibraryUnit* library, XMLTextWriter& writer) {
    return RunOIOperation<OIHWLibrary>(scope, [&](OIHWLibrary& component) -> HRESULT {
        if (library == nullptr)
            return MissingLibrary(component);
        writer.Reset();
        const int32_t state = library->GetState();
        writer.AppendString(state == 1 ? "Closed" : state == 2 ? "Released" : "Open");
        return S_OK;
    });
}

HRESULT GetHardwareLibraryFiles(OpenIF* scope, HWLibraryUnit* library, XMLTextWriter& writer) {
    return RunOIOperation<OIHWLibrary>(scope, [&](OIHWLibrary& component) -> HRESULT {
        if (library == nullptr)
            return MissingLibrary(component);
        const bool document = scope == nullptr || scope->IsDocumentMode();
        if (document)
            StartOIDocumentElement(writer, component, "HardwareLibraryFiles");
        WriteFileList(writer, "DIWImportFiles", library->DeviceImportFileList());
        writer.StartElement("HardwareHelpFiles");
        if (library->HelpFile() != nullptr)
            static_cast<HWFileObject*>(library->HelpFile())->WriteXML(writer);
        writer.EndElement();
        WriteFileList(writer, "HardwareIconFiles", library->IconFileList());
        if (document)
            writer.EndElement();
        return S_OK;
    });
}
