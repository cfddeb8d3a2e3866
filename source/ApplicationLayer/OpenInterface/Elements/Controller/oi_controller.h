#pragma once
// The controller's own elements: ControllerProperties (the hardware simulation) written and read in
// one place, and the operations that change a controller's identity texts.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

#include <cstdint>

class ControlSystem;
class OIComponent;
class OpenIF;
class XMLTextWriter;
namespace platform::xml {
class Node;
}

// Four decimal numbers of at most 255 joined by full stops, optionally a colon and a fifth; every
// number digits only and not empty.
bool IsValidSystemIdentity(const CString& text);

// The controller's hardware type identity: from its hardware configuration when one is attached,
// else as the project model knows it.
int32_t GetControllerHardwareTypeId(const ControlSystem& controller);
// Only the controller families whose hardware can be simulated on the workstation.
bool IsHWSimulationSupported(const ControlSystem& controller);
// The high-integrity families (and the loop-check controller), by the identity above.
bool IsHighIntegrityOIController(const ControlSystem& controller);
// The configuration's flag and the top unit switched together; the flag goes back when the unit
// refuses. True when the controller then simulates as asked.
bool SwitchHWSimulation(ControlSystem& controller, bool on);

// ControllerProperties with HWSimulation; a document in document mode.
void WriteControllerProperties(XMLTextWriter& writer, const OIComponent& component,
                               const ControlSystem& controller);
// GetControllerProperties of the controller by name (versioned or plain).
HRESULT GetControllerProperties(OpenIF* scope, const CString& controllerName, XMLTextWriter& writer);

// The reader behind SetControllerProperties: the controller becomes the scope's current unit, is
// checked, and its simulation follows "HWSimulation" when its hardware can simulate.
HRESULT ReadControllerProperties(OIComponent& component, ControlSystem* controller,
                                 const platform::xml::Node& element);
HRESULT SetControllerProperties(OpenIF* scope, ControlSystem* controller, const CString& content);

HRESULT SetSystemIdentity(OpenIF* scope, ControlSystem* controller, const CString& identity);
// Not offered: the scope gets the component's first text and the result is E_NOTIMPL.
HRESULT SetControllerVersion(OpenIF* scope, const CString& controllerName, int32_t major, int32_t minor,
                             int32_t revision);

// The checks before a controller changes: present, open, permitted and reserved where the project
// asks for it. S_OK, or the failure with the component's text.
HRESULT CheckControllerChangeable(OIComponent& component, ControlSystem* controller);
// The controller as the scope's current unit (also when null), then its checks; a null controller is
// OI_E_DOESNTEXIST.
HRESULT TakeController(OIComponent& component, ControlSystem* controller);
