#pragma once
// Connecting a library to an application or library and a hardware library to a controller, and
// disconnecting them, one at a time. The unit or controller is the one the client named (null when
// none has that name); the library is named plain or versioned. A refused connect or disconnect
// leaves the unit's references as they were.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

class ControlSystem;
class OpenIF;
class SourceCodeUnit;

// A library reached in two versions through the new one is refused with the conflicts as text.
HRESULT ConnectLibrary(OpenIF* scope, SourceCodeUnit* unit, const CString& libraryToConnect);
// A library whose types the unit's own types use stays connected.
HRESULT DisconnectLibrary(OpenIF* scope, SourceCodeUnit* unit, const CString& libraryToDisconnect);
// A basic hardware library is never connected this way.
HRESULT ConnectHardwareLibrary(OpenIF* scope, ControlSystem* controller,
                               const CString& hardwareLibraryToConnect);
// A hardware library whose types the controller's hardware uses stays connected.
HRESULT DisconnectHardwareLibrary(OpenIF* scope, ControlSystem* controller,
                                  const CString& hardwareLibraryToDisconnect);
