#pragma once
// Reusable diagram types and diagram instances in documents ("DiagramType", "DiagramInstance" with
// their lists), the execution order of an application's diagrams, the function-diagram connection of
// an instance's parameter, and the operations that fetch them.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

#include <cstdint>
#include <string>

class DiagramType;
class MessageBucket;
class ObjType;
class OIComponent;
class OpenIF;
class POUInst;
class POUType;
class SourceCodeUnit;
class TypeDefs;
class XMLTextWriter;
namespace platform::xml {
class Node;
}

// A rest path hands over to the walk below the type; otherwise the element (a new document when
// standalone), with parameters, declarations and code under full content, else the instances.
void WriteDiagramType(XMLTextWriter& writer, const OIComponent& component, const DiagramType& type,
                      bool standalone, const CString& restPath, int32_t depth);
// The unit's reusable diagram types, or with a rest path the one its first item names (OpenIFError
// OI_E_DOESNTEXIST when there is none).
void WriteDiagramTypes(XMLTextWriter& writer, const OIComponent& component, const TypeDefs& unit,
                       const CString& restPath, int32_t depth);
void WriteDiagramInstance(XMLTextWriter& writer, const OIComponent& component, const POUInst& instance,
                          bool standalone, const CString& restPath, int32_t depth);
// Nothing in compact form for a type without diagram instances.
void WriteDiagramInstances(XMLTextWriter& writer, const OIComponent& component, const POUType& owner,
                           const CString& restPath, int32_t depth);
// The diagram instances of the application's root module grouped by task (the instance's own, else
// the root module's, else the group "~" written with an empty name), groups in byte order of their
// names. Always a document of its own.
void WriteExecutionOrder(XMLTextWriter& writer, const OIComponent& component, int32_t kind,
                         SourceCodeUnit& application);

HRESULT GetDiagramType(OpenIF* scope, const CString& diagramTypePath, XMLTextWriter& writer);
// The storage's entry: 1 in copy mode for a type that is protected and not overridden, else 0.
HRESULT GetDiagramType(OpenIF* scope, const DiagramType& type, XMLTextWriter& writer);
HRESULT GetDiagramInstance(OpenIF* scope, const CString& diagramInstancePath, XMLTextWriter& writer);
HRESULT GetExecutionOrder(OpenIF* scope, int32_t typeOfExecutionInstance, const CString& applicationName,
                          XMLTextWriter& writer);
// The other end of the parameter's connection in the first function-diagram code block of the type
// that declares the instance; an empty "ActualParameter" when nothing is connected.
HRESULT GetFDConnection(OpenIF* scope, const CString& connectionPath, XMLTextWriter& writer);

// Reads a "DiagramType" element into the type: the header and attributes, then the children in their
// fixed order, replacing the type's declarations, instances, code and description as a whole.
HRESULT ReadDiagramType(OIComponent& component, const platform::xml::Node& element, DiagramType& type,
                        MessageBucket& bucket);
HRESULT ReadDiagramTypeDocument(OIComponent& component, DiagramType& type, const CString& content,
                                MessageBucket& bucket);
// The same for the type-creating and type-replacing frames (the type must be a diagram type).
HRESULT ReadDiagramTypeDocumentOf(OIComponent& component, ObjType& type, const CString& content,
                                  MessageBucket& bucket);
// SetDiagramType: the content of the reusable type at "unit.type" replaced by the document's.
HRESULT SetDiagramType(OpenIF* scope, const CString& diagramTypePath, const CString& content,
                       std::u16string* messages);
// The storage's entry: the same for the type it holds, in its own scope.
HRESULT ImportDiagramType(OpenIF* scope, DiagramType& type, const CString& content, std::u16string* messages);
