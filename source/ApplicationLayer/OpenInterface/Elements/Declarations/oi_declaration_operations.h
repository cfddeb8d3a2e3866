#pragma once
// The operations on one declaration of a POU type: create or replace a parameter or a variable from
// its element (the single road; the lists of a type element are read by oi_parameters.h and
// oi_variables.h), and give one declaration or signal as a document.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

#include <cstdint>
#include <string>
#include <vector>

class DataInst;
class MessageBucket;
class ObjType;
class OIComponent;
class OpenIF;
class Parameter;
class POUType;
class XMLTextWriter;
struct OIGraphNode;

// The messages document of a bucket in the namespace given. The compile outputs register the writer
// of their message documents; until then the document holds the XML declaration and one "Message"
// per message with its text.
using OIMessageDocumentWriter = std::u16string (*)(const MessageBucket& bucket, const char* namespaceUri);
void SetOIMessageDocumentWriter(OIMessageDocumentWriter writer);
std::u16string OIMessageDocument(const MessageBucket& bucket, const char* namespaceUri);

// The control-module diagram places the terminals of its parameters and variables from the nodes an
// element gave (possibly none). The diagram editor registers it; until then the nodes are dropped.
using OITerminalPlacer = void (*)(POUType& owner, const std::vector<OIGraphNode>& nodes);
void SetOITerminalPlacer(OITerminalPlacer placer);
// Hands the nodes to the registered placer.
void PlaceOITerminals(POUType& owner, const std::vector<OIGraphNode>& nodes);

// Creates the parameter of the kind (OI_PARAMETER, OI_EXTENSIBLEPARAMETER, OI_CMPARAMETER) in the
// owner from a parameter document, in place of existing when given (then with the element's name
// and type, else with those the component carries). S_OK, or a failure with the component's text.
HRESULT ReadParameterElement(OIComponent& component, int32_t kind, Parameter* existing, POUType& owner,
                             const CString& name, const CString& dataType, const CString& content,
                             MessageBucket& bucket);
// The same for a variable of the kind (OI_VARIABLE, OI_EXTERNALVARIABLE, OI_GLOBALVARIABLE).
HRESULT ReadVariableElement(OIComponent& component, int32_t kind, DataInst* existing, POUType& owner,
                            const CString& name, const CString& dataType, const CString& content,
                            MessageBucket& bucket);

// A protected owner shows nothing of its content without the scope's override: E_ACCESSDENIED.
HRESULT CheckOwnerReadable(OIComponent& component, ObjType* owner);

// The automation operations; messages receives the messages document (the empty text on a failure
// before the element is read).
HRESULT NewParameter(OpenIF* scope, int32_t kind, const CString& name, const CString& dataType,
                     const CString& pathToParent, const CString& content, std::u16string* messages);
HRESULT SetParameter(OpenIF* scope, int32_t kind, const CString& parameterPath, const CString& content,
                     std::u16string* messages);
HRESULT NewVariable(OpenIF* scope, int32_t kind, const CString& name, const CString& dataType,
                    const CString& pathToParent, const CString& content, std::u16string* messages);
HRESULT SetVariable(OpenIF* scope, int32_t kind, const CString& variablePath, const CString& content,
                    std::u16string* messages);

// One declaration as a document (document mode of the scope): the variable or parameter of the kind
// at the path, the signal of the type at pathToParent.
HRESULT GetVariable(OpenIF* scope, int32_t kind, const CString& variablePath, XMLTextWriter& writer);
HRESULT GetParameter(OpenIF* scope, int32_t kind, const CString& parameterPath, XMLTextWriter& writer);
HRESULT GetSignal(OpenIF* scope, int32_t kind, const CString& signalName, const CString& pathToParent,
                  XMLTextWriter& writer);
// The task an instance runs with ("qualifier.name" or "name", at most 46 characters), appended to
// the writer's text as the whole result.
HRESULT GetTaskConnection(OpenIF* scope, const CString& objectPath, XMLTextWriter& writer);
