#pragma once
// What every open-interface document shares: its namespace (the storage's namespace in source-code
// form), the header, the escaping of texts, the batch-object kind texts, and how a writer opens the
// root of an output document.

#include <cstdint>
#include <string_view>

class CString;
class OIComponent;
class XMLTextWriter;

inline constexpr char kOpenIFNamespace[] = "TavOpenIFSchema3_0";
inline constexpr char kOISourceCodeNamespace[] = "TavSourceCodeSchema3_0";
// The open-interface schema among the program's "XML_SCHEMA" resources.
inline constexpr uint16_t kOpenIFSchemaResource = 700;

// <?xml version="1.0" encoding="UTF-16"?>
const char* GetXmlHeader();

// Replaces, in this order, "&", "<", ">", the double quote and the apostrophe by their entities, in
// place; returns the text.
CString& EscapeXmlText(CString& text);

// The text the attribute BatchObject carries for a batch-object kind (1 to 10); empty for any other.
const char* GetBatchObjectKindName(int32_t kind);

// Opens an element that a writer writes standalone: in document mode (or without scope) a new
// document with the header and the component's namespace on this element only; otherwise the plain
// element in the caller's text.
void StartOIDocumentElement(XMLTextWriter& writer, const OIComponent& component, std::string_view name);
