#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/storage_engine_module.h"

#include "runtime/system/xml/xml_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_code_parser.h"

#include <cstring>

// Generated from schemas/TavSourceCodeSchema3_0.xsd at configure time.
extern const char kSourceCodeSchemaText[];

namespace {

constexpr uint16_t kSourceCodeSchemaResource = 701;

} // namespace

const char* SourceCodeSchemaText() {
    return kSourceCodeSchemaText;
}

void InitSourceStorageEngine() {
    RegisterResourceData("XML_SCHEMA", kSourceCodeSchemaResource, kSourceCodeSchemaText,
                         static_cast<uint32_t>(std::strlen(kSourceCodeSchemaText)));
    RegisterSourceCodeSchema();
}
