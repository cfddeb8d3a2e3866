#pragma once
// The DataType element: a structured data type with its components, written and read in one place.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

#include <string>

class OIComponent;
class OpenIF;
class SourceCodeUnit;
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

// The data types of a container in list order in a DataTypes element; with a rest path, only the one
// it names (OpenIFError OI_E_DOESNTEXIST when there is none).
void WriteDataTypes(XMLTextWriter& writer, const OIComponent& component, const TypeDefs& container,
                    const CString& restPath);

// The GetDataType operation: the type named by "unit.type" (the unit optionally versioned) as a
// document. 0, or 1 in copy mode for a type that is protected and not overridden; a failed look-up's
// code with its text in the scope.
HRESULT GetDataType(OpenIF* scope, const CString& dataTypePath, XMLTextWriter& writer);
// The storage's entry: the same without look-up.
HRESULT GetDataType(OpenIF* scope, const StructType& type, XMLTextWriter& writer);

// NewDataType: a new structured type of the name in the unit, filled from the document when one is
// given (a type whose document fails goes again). messages receives the messages document, also on
// a failure after the argument check.
HRESULT NewDataType(OpenIF* scope, const CString& name, SourceCodeUnit* unit, const CString& content,
                    std::u16string* messages);
// SetDataType: the content of the type at "unit.type" replaced by the document's; a document that
// fails leaves the type as it was. messages as above once the unit and reservation checks passed.
HRESULT SetDataType(OpenIF* scope, const CString& dataTypePath, const CString& content,
                    std::u16string* messages);
// The storage's entry: the same for a type it holds, in its own scope.
HRESULT ImportDataType(OpenIF* scope, StructType& type, const CString& content, std::u16string* messages);
