#pragma once
// The object XML translation's first step of start-up: the XML parser is there, and the
// open-interface schema is known to the schema handler.

inline constexpr const char* kOpenInterfaceSchemaNamespace = "TavOpenIFSchema3_0";
inline constexpr unsigned kOpenInterfaceSchemaResource = 700;

// Module initialisation: creates a document to prove the parser works, then registers the
// open-interface schema (resource 700) when the program carries it. Without a working parser it shows
// the warning "MSXML6 is not properly installed" and start-up goes on.
void InitXmlParserCheck();

namespace xml_parser_check_detail {
// The proof: a document that can be created and parsed.
using ParserProbe = bool (*)();
void SetParserProbe(ParserProbe probe); // null: the real one
} // namespace xml_parser_check_detail
