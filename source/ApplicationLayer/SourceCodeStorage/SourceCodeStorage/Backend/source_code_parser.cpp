#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_code_parser.h"

#include "runtime/system/xml/xml_schema_handler.h"

namespace {

constexpr uint16_t kSourceCodeSchemaResource = 701;

} // namespace

// The schema completes what older documents leave out, and a reader can tell a default from a value
// the document holds.
CSourceCodeParser::CSourceCodeParser() : XMLUtility(kSourceCodeNamespace) {
    if (GetDocument() != nullptr)
        GetDocument()->SetSchemaDefaults(true);
}

CSourceCodeParser::~CSourceCodeParser() = default;

void RegisterSourceCodeSchema() {
    XMLSchemaHandler::Instance().AddSchema(kSourceCodeNamespace, kSourceCodeSchemaResource);
}
