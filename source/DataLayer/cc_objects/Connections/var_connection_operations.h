#pragma once
// Operations on variable connections that the connection lists and the editors share.

class ControlSystem;

namespace CC_Objects {

class IHWVarConnection;

// A signal connection takes the first variable its signal stands for in the controller's applications
// and enters the variable table of that application. A connection that has a variable already is an
// internal error.
void ConnectFromSignalPaths(IHWVarConnection* connection, ControlSystem* controller);
// A signal connection gives its resolved variable up; it stays registered under its channel and signal.
void DisconnectVariable(IHWVarConnection* connection);

} // namespace CC_Objects
