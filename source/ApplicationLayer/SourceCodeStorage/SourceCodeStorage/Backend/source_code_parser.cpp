#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_code_parser.h"

#include "runtime/system/xml/xml_schema_handler.h"

namespace {

constexpr uint16_t kSourceCodeSchemaResource = 701;

} // namespace

CSourceCodeParser::CSourceCodeParser() : XMLUtility(kSourceCodeNamespace) {}

CSourceCodeParser::~CSourceCodeParser() = default;

void RegisterSourceCodeSchema() {
    XMLSchemaHandler::Instance().AddSchema(kSourceCodeNamespace, kSourceCodeSchemaResource);
}
