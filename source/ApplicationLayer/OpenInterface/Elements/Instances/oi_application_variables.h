#pragma once
// The variables of an application in documents: the global variables, variables, signals and
// description of its root module, written and read as one "ApplicationVariables" element.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

#include <string>
#include <vector>

class MessageBucket;
class OIChildCursor;
class OIContentBuilder;
class OIComponent;
class OpenIF;
class POUType;
class SourceCodeUnit;
class XMLTextWriter;
struct OIGraphNode;
namespace platform::xml {
class Node;
}

// "ApplicationVariables" with the root module's "GlobalVariables", "Variables", "Signals" and
// "Description" (a new document in document mode).
void WriteApplicationVariables(XMLTextWriter& writer, const OIComponent& component, const POUType& root);
// The children in the schema's order, each optional; a child out of order ends the read. The three
// lists and the description are replaced as a whole: what the element lacks ends up empty; the
// programs, control modules and diagrams of the root module stay.
HRESULT ReadApplicationVariables(OIComponent& component, const platform::xml::Node& element, POUType& root,
                                 MessageBucket& bucket);

// "GlobalVariables", "Variables", "Signals" of an application's root module, taken in this order from
// the cursor into the builder, each list replaced also when absent; graphical nodes to terminals.
void ReadRootDeclarations(OIChildCursor& children, OIContentBuilder& builder,
                          std::vector<OIGraphNode>& terminals);

// The automation operations on the application of that name (versioned or plain).
HRESULT GetApplicationVariables(OpenIF* scope, const CString& applicationName, XMLTextWriter& writer);
HRESULT SetApplicationVariables(OpenIF* scope, SourceCodeUnit* application, const CString& content,
                                std::u16string* messages);
