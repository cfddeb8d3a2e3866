#pragma once
// The Varaccess element: a controller's access variables, grouped by protocol, written and read in
// one place. Reading replaces the entries of the three protocol kinds; entries the document does not
// name stay in the table without their variable.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

#include <string>

class ControlSystem;
class OIComponent;
class OpenIF;
class XMLTextWriter;

// The type name and full type path of a variable given as "application.path"; false when it cannot
// be resolved (the writer then gives "unknown"). The POU model registers the resolver; until then
// every variable is unknown.
using OIVariableTypeResolver = bool (*)(const CString& path, CString& typeName, CString& typePath);
void SetOIVariableTypeResolver(OIVariableTypeResolver resolver);

void WriteAccessVariables(XMLTextWriter& writer, const OIComponent& component, ControlSystem& controller);
// GetAccessVariables of the controller by name (versioned or plain), and the storage's entry.
HRESULT GetAccessVariables(OpenIF* scope, const CString& controllerName, XMLTextWriter& writer);
HRESULT GetAccessVariables(OpenIF* scope, ControlSystem* controller, XMLTextWriter& writer);

// SetAccessVariables; messages receives the messages document on success.
HRESULT SetAccessVariables(OpenIF* scope, ControlSystem* controller, const CString& content,
                           std::u16string* messages);
// The storage's entry for the controller's stored access-variable unit, in its own scope.
HRESULT ReadStoredAccessVariables(OpenIF* scope, ControlSystem* controller, const CString& content,
                                  std::u16string* messages);
