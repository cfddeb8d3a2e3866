#pragma once
// The process-wide collection of the XML schemas the program carries as resources, each filed
// under its target namespace; documents read with XMLUtility in that namespace are validated
// against it.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace platform::xml {
class SchemaCache;
}

class XMLSchemaHandler {
public:
    static XMLSchemaHandler& Instance();
    virtual ~XMLSchemaHandler();

    // Loads the "XML_SCHEMA" resource and files it under the namespace; failures are logged.
    void AddSchema(const std::string& namespaceUri, uint16_t resourceId);
    // The collection, null until the first schema was added.
    std::shared_ptr<platform::xml::SchemaCache> GetSchemaCache();

private:
    XMLSchemaHandler() = default;

    std::shared_ptr<platform::xml::SchemaCache> m_schemas;
    std::mutex m_mutex;
};
