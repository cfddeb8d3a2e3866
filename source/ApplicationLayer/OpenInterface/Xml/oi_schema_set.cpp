#include "source/ApplicationLayer/OpenInterface/Xml/oi_schema_set.h"

#include "runtime/system/xml/xml_schema_handler.h"
#include "runtime/system/xml/xml_utility.h"

#include <cstring>

void RegisterOISchemas() {
    for (const OISchemaText* schema = kOISchemaTexts; schema->text != nullptr; ++schema) {
        RegisterResourceData("XML_SCHEMA", schema->resourceId, schema->text,
                             static_cast<uint32_t>(std::strlen(schema->text)));
        XMLSchemaHandler::Instance().AddSchema(schema->namespaceUri, schema->resourceId);
    }
}
