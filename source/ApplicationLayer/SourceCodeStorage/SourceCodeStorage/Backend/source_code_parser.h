#pragma once
// The XML parser of source-code documents: queries use the prefix "tav" for the source-code
// namespace, as in "./tav:Libraries".

#include "runtime/system/xml/xml_utility.h"

inline constexpr char kSourceCodeNamespace[] = "TavSourceCodeSchema3_0";

class CSourceCodeParser : public XMLUtility {
public:
    CSourceCodeParser();
    ~CSourceCodeParser() override;
};

// Files the source-code schema (resource 701) under its namespace with the schema handler; at
// start-up, once the schema resource is registered.
void RegisterSourceCodeSchema();
