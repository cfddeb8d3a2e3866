#pragma once
// The common controller settings of a controller in documents: the "CommonControllerSettings" element
// written and read through the settings' own XML form, for the automation methods and for the storage's
// controller document.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

class ControlSystem;
class OIComponent;
class OpenIF;
class XMLTextWriter;
namespace platform::xml {
class Node;
}

// GetControllerSettings by the controller's name (versioned or plain), and the storage's entry. In
// document mode a document of its own in the scope's namespace.
HRESULT GetControllerSettings(OpenIF* scope, const CString& controllerName, XMLTextWriter& writer);
HRESULT GetControllerSettings(OpenIF* scope, ControlSystem* controller, XMLTextWriter& writer);

// The element applied to the controller: its name, its checks, the "Safety" element against the
// controller's kind (outside the storage's form a high-integrity controller needs it), then the
// settings. Outside the storage's form the settings' change time becomes now.
HRESULT ReadControllerSettings(OIComponent& component, ControlSystem* controller,
                               const platform::xml::Node& element);
// SetControllerSettings: the text parsed and read.
HRESULT SetControllerSettings(OpenIF* scope, ControlSystem* controller, const CString& content);
// The storage's entry for the element of its controller document, in its own scope.
HRESULT ImportControllerSettings(OpenIF* scope, ControlSystem* controller,
                                 const platform::xml::Node& element);
