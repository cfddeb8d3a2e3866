#pragma once
// The XML schemas of the open interface, written for this program and carried in it (the files of
// the folder "schemas", built into the program as its "XML_SCHEMA" resources).

#include <cstdint>

struct OISchemaText {
    uint16_t resourceId;
    const char* namespaceUri;
    const char* text;
};

// The carried schemas, ended by an entry without text.
extern const OISchemaText kOISchemaTexts[];

// Registers each carried schema's text as its resource and files it with the schema handler under
// its namespace; failures are logged by the handler.
void RegisterOISchemas();
