#pragma once
// Operations on variable connections that the connection lists, the editors and the document readers
// share: connecting a channel, and collecting, moving and deleting the connections of a unit.

#include <string>
#include <vector>

class CHWAddress;
class ControlSystem;
struct HWChannelInfo;

namespace CC_Objects {

class CCO_HWControlSysElement;
class CCO_HWVarConnApplication;
class CCO_HWVarConnection;
class IHWAttributes;
class IHWUnit;
class IHWVarConnection;

// The one path by which a variable ("Application.Variable", or a bare variable of the unnamed
// application) or a signal is connected to a channel of the unit: writes the channel's reversed flag and
// range on the unit, replaces the channel's connection and enters it in every table. An empty name takes
// the channel's connection away. A fraction text that is not a number is reported and leaves the
// attributes as they were.
// The texts of the analogue attributes come as an editor or a document gives them; an empty min text
// writes none.
void ConnectChannel(const std::string& controllerName, IHWUnit* unit, HWChannelInfo* channel, bool isSignal,
                    const std::string& name, const std::string& ioTag, const std::string& minText,
                    const std::string& maxText, const std::string& fractionText, const std::string& unitText,
                    bool reversed);
// A new connection of the controller, not yet in any table; the controller's element is made when it has
// none. Null when none could be made.
CCO_HWVarConnection* CreateVarConnection(const std::string& controllerName);

// The connections of the unit's channels (with includeSubUnits also of its sub-units' channels) in
// channel-table order; empty for a null unit or a unit outside a controller's configuration.
std::vector<IHWVarConnection*> CollectConnectionsOfUnit(IHWUnit* unit, bool includeSubUnits);
std::vector<IHWVarConnection*> CollectConnectionsOfUnitTree(IHWUnit* unit);
std::vector<IHWVarConnection*> CollectConnectionsOfUnitOnly(IHWUnit* unit);
// Unregisters and deletes the connections of the unit and its sub-units; whether there were any.
bool DeleteConnectionsOfUnit(IHWUnit* unit);
// The connections of a unit that moved to newBase: each address keeps its levels below the base.
void MoveConnections(const std::vector<IHWVarConnection*>& connections, IHWUnit* unit,
                     const CHWAddress& newBase);
// Deletes the controller's application entries that no connection counts and whose application the
// controller no longer has.
void PurgeUnusedApplications(const std::string& controllerName);

// A signal connection takes the first variable its signal stands for in the controller's applications
// and enters the variable table of that application. A connection that has a variable already is an
// internal error.
void ConnectFromSignalPaths(IHWVarConnection* connection, ControlSystem* controller);
// A signal connection gives its resolved variable up; it stays registered under its channel and signal.
void DisconnectVariable(IHWVarConnection* connection);

// Null when no memory is left; a constructor's exception propagates with the storage freed.
IHWAttributes* NewHWAttributes();
CCO_HWControlSysElement* NewHWControlSysElement(const std::string& name);
// The name belongs to the application list, which outlives the entry.
CCO_HWVarConnApplication* NewHWVarConnApplication(const std::string* name);

// Equal when both have the same length and the same letters in either case.
bool EqualsNoCase(const std::string& a, const std::string& b);

} // namespace CC_Objects
