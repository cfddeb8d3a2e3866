#pragma once
// The DataType element: a structured data type with its components, written and read in one place.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

class OIComponent;
class StructType;
class TypeDefs;
class XMLTextWriter;
namespace platform::xml {
class Node;
}

// The header, the components (left out for a protected type without the override, or without full
// content) and the type's description. Standalone: a new document in document mode.
void WriteDataType(XMLTextWriter& writer, const OIComponent& component, const StructType& type,
                   bool standalone);

// Fills an empty structured type from a validated DataType element: the header, then the components
// (bound to the data types of the container where they are found). S_OK, or a failure with the
// component's code and text set; the type may then hold part of the content.
HRESULT ReadDataType(OIComponent& component, const platform::xml::Node& element, StructType& type,
                     TypeDefs& container);

// Parses and validates the document, checks that its root is DataType and reads it into the type.
HRESULT ReadDataTypeDocument(OIComponent& component, const CString& content, StructType& type,
                             TypeDefs& container);
