#include "source/ApplicationLayer/OpenInterface/xml_parser_check.h"

#include "platform/xml/xml.h"
#include "runtime/system/logs/message_box.h"
#include "runtime/system/xml/xml_schema_handler.h"
#include "runtime/system/xml/xml_utility.h"

#include <exception>

namespace {

bool ParserWorks() {
    try {
        platform::xml::Document document;
        return document.LoadXml("<Check/>");
    } catch (const std::exception&) {
        return false;
    }
}

xml_parser_check_detail::ParserProbe gProbe = nullptr;

} // namespace

void xml_parser_check_detail::SetParserProbe(ParserProbe probe) {
    gProbe = probe;
}

void InitXmlParserCheck() {
    const bool works = gProbe != nullptr ? gProbe() : ParserWorks();
    if (!works) {
        ShowSystemMessageBox("MSXML6 is not properly installed", "Warning", MessageBoxIcon::Warning);
        return;
    }
    // The schema comes with the object XML translation; until the program carries it there is nothing to
    // register, and a start is no error.
    uint32_t size = 0;
    if (LoadResourceData("XML_SCHEMA", static_cast<uint16_t>(kOpenInterfaceSchemaResource), &size) == nullptr)
        return;
    XMLSchemaHandler::Instance().AddSchema(kOpenInterfaceSchemaNamespace,
                                           static_cast<uint16_t>(kOpenInterfaceSchemaResource));
}
