#pragma once
// The diagrams of an application in documents: a single diagram type with its one instance in the
// root module, written as "Diagram" and read back as a whole, replacing the diagram's content.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

#include <string>

class MessageBucket;
class OIComponent;
class OpenIF;
class POUType;
class DiagramInst;
class SourceCodeUnit;
class XMLTextWriter;
namespace platform::xml {
class Node;
}

// Standalone: a new document in document mode. With full content the diagram's declarations, init
// values and code follow the attributes.
// A rest path walks below the diagram's type to the instance it names.
void WriteDiagram(XMLTextWriter& writer, const OIComponent& component, const DiagramInst& diagram,
                  bool standalone, const CString& restPath = CString(), int32_t depth = -1);
void WriteDiagrams(XMLTextWriter& writer, const OIComponent& component, const POUType& root, int32_t depth = -1);

// Reads a "Diagram" element into the diagram: its attributes, then the known children in their
// order (one standing out of order ends the reading of those due before it), replacing the content
// as a whole. A failure leaves the diagram as it was.
HRESULT ReadDiagram(OIComponent& component, const platform::xml::Node& element, DiagramInst& diagram,
                    MessageBucket& bucket);
// Parses and validates the text, whose root must be "Diagram", and reads it.
HRESULT ReadDiagramDocument(OIComponent& component, const CString& content, DiagramInst& diagram,
                            MessageBucket& bucket);

// The automation operations; messages receives the messages document (the empty text when the
// operation fails before the document is read).
HRESULT GetDiagram(OpenIF* scope, const CString& diagramPath, XMLTextWriter& writer);
// The worker (also for the insert operation, which gives no content): the application's checks, the
// new diagram, then its content; a content that fails deletes the new diagram again. The new diagram's
// type becomes the scope's object in work; createdDiagram (when given) receives the new diagram.
HRESULT NewDiagramIn(OIComponent& component, const CString& name, SourceCodeUnit* application,
                     const CString& content, std::u16string& messages, DiagramInst** createdDiagram);
HRESULT NewDiagram(OpenIF* scope, const CString& diagramName, SourceCodeUnit* application,
                   const CString& diagramContent, std::u16string* messages);
HRESULT SetDiagram(OpenIF* scope, const CString& diagramPath, const CString& diagramContent,
                   std::u16string* messages);
// The storage's road: the diagram passed, read in the storage's form.
HRESULT SetDiagramFromStorage(OpenIF* scope, DiagramInst& diagram, const CString& content,
                              std::u16string* messages, CString* errorText);
