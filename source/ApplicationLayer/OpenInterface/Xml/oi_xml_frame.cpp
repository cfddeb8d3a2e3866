#include "source/ApplicationLayer/OpenInterface/Xml/oi_xml_frame.h"

#include "runtime/base/cstring.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"

const char* GetXmlHeader() {
    return "<?xml version=\"1.0\" encoding=\"UTF-16\"?>";
}

CString& EscapeXmlText(CString& text) {
    // The ampersand first, so that the entities inserted after it are not escaped again.
    text.Replace("&", "&amp;");
    text.Replace("<", "&lt;");
    text.Replace(">", "&gt;");
    text.Replace("\"", "&quot;");
    text.Replace("'", "&apos;");
    return text;
}

const char* GetBatchObjectKindName(int32_t kind) {
    static const char* const kNames[] = {
        "Unit",
        "EquipmentModule2",
        "EquipmentModuleShared",
        "Phase",
        "CoreUnit",
        "CoreEquipmentModule2",
        "CoreEquipmentModuleShared",
        "CorePhase",
        "Parameter",
        "Attribute",
    };
    if (kind < 1 || kind > 10)
        return "";
    return kNames[kind - 1];
}

void StartOIDocumentElement(XMLTextWriter& writer, const OIComponent& component, std::string_view name) {
    OpenIF* scope = component.GetScope();
    if (scope == nullptr || scope->IsDocumentMode()) {
        writer.StartDocument();
        writer.SetDefaultNamespace(component.GetNamespace());
    }
    writer.StartElement(name);
}
