// Resolving the variables of signal connections through the signal paths of the controllers'
// applications, and giving them up again.

#include "runtime/base/error_handler.h"
#include "platform/os/hook_ledger.h"
#include "runtime/base/list.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/cc_objects/Connections/hw_control_sys_element.h"
#include "source/DataLayer/cc_objects/Connections/hw_control_sys_list.h"
#include "source/DataLayer/cc_objects/Connections/hw_var_connection.h"
#include "source/DataLayer/cc_objects/Connections/signal_path_services.h"
#include "source/DataLayer/cc_objects/Connections/var_connection_operations.h"
#include "source/DataLayer/cc_objects/HWUnit/Tree/controller_links.h"

#include <vector>

namespace {

class NoSignalPathServices : public ISignalPathServices {
public:
    void ResolveApplicationSignalPaths(ControlSystem*) override {}
    int32_t DropApplicationSignalPaths(ControlSystem*) override { return 0; }
    void GetSignalPaths(ControlSystem*, const std::string&, SignalPathList& paths) override { paths.clear(); }
};

NoSignalPathServices gNoSignalPathServices;
ISignalPathServices* gSignalPathServices = &gNoSignalPathServices;

// The connections of the element that have a signal; the walk changes no channel table.
std::vector<CC_Objects::IHWVarConnection*> SignalConnectionsOf(CC_Objects::CCO_HWControlSysElement& element) {
    std::vector<CC_Objects::IHWVarConnection*> connections;
    CC_Objects::HashElement* entry = nullptr;
    uint32_t bucket = 0;
    for (CC_Objects::IHWVarConnection* connection = element.GetFirstVarConnection(entry, bucket);
         connection != nullptr; connection = element.GetNextVarConnection(entry, bucket)) {
        if (connection->HasSignal())
            connections.push_back(connection);
    }
    return connections;
}

// The element of the controller, or of every controller of the open project in its order.
template <class Visit> void ForEachControllerElement(ControlSystem* controller, Visit visit) {
    CC_Objects::CCO_HWControlSysList* list = CC_Objects::CCO_HWControlSysList::Instance();
    auto visitOne = [&](ControlSystem* one) {
        auto* element = static_cast<CC_Objects::CCO_HWControlSysElement*>(
            list->GetHWControlSysElement(ControllerName(one).GetString()));
        if (element != nullptr)
            visit(*element, one);
    };
    if (controller != nullptr) {
        visitOne(controller);
        return;
    }
    void* controllers = CurrentProject != nullptr ? CurrentProject->GetControlSystemList() : nullptr;
    for (void* member = controllers != nullptr ? First(controllers) : nullptr; member != nullptr;
         member = SuccElem(member))
        visitOne(static_cast<ControlSystem*>(member));
}

} // namespace

void SetSignalPathServices(ISignalPathServices* services) {
    NoteHookSlot("SetSignalPathServices", services != nullptr);
    gSignalPathServices = services != nullptr ? services : &gNoSignalPathServices;
}

ISignalPathServices& SignalPathServices() {
    return *gSignalPathServices;
}

namespace CC_Objects {

void ConnectFromSignalPaths(IHWVarConnection* connection, ControlSystem* controller) {
    Assertion(connection->GetApplicationName().empty() && connection->GetVariableName().empty(),
              "ConnectFromSignalPaths: the signal connection has a variable already");
    SignalPathList paths;
    SignalPathServices().GetSignalPaths(controller, connection->GetSignalName(), paths);
    const std::string name = paths.empty() ? std::string() : paths.front().first;
    if (name.empty())
        return;
    const std::size_t dot = name.find('.');
    auto* own = static_cast<CCO_HWVarConnection*>(connection);
    own->SetApplication(dot == std::string::npos ? std::string() : name.substr(0, dot));
    own->SetVariableName(dot == std::string::npos ? name : name.substr(dot + 1));
    own->SetIndex(paths.front().second);
    CCO_HWControlSysList::Instance()->AddToApplicationTable(connection);
}

void DisconnectVariable(IHWVarConnection* connection) {
    auto* own = static_cast<CCO_HWVarConnection*>(connection);
    own->RemoveFromApplicationTable();
    Assertion(own->HasSignal(), "DisconnectVariable: the connection has no signal");
    own->ClearApplication();
    own->SetVariableName("");
    own->SetIndex(-1);
}

void CCO_HWControlSysElement::ResolveSignals(ControlSystem* controller) {
    SignalPathServices().ResolveApplicationSignalPaths(controller);
    for (IHWVarConnection* connection : SignalConnectionsOf(*this))
        ConnectFromSignalPaths(connection, controller);
}

int32_t CCO_HWControlSysElement::UnresolveSignals(ControlSystem* controller) {
    for (IHWVarConnection* connection : SignalConnectionsOf(*this))
        DisconnectVariable(connection);
    return SignalPathServices().DropApplicationSignalPaths(controller);
}

void CCO_HWControlSysList::ResolveSignals(ControlSystem* controller) {
    ForEachControllerElement(controller, [](CCO_HWControlSysElement& element, ControlSystem* one) {
        element.ResolveSignals(one);
    });
}

void CCO_HWControlSysList::UnresolveSignals(ControlSystem* controller) {
    ForEachControllerElement(controller, [](CCO_HWControlSysElement& element, ControlSystem* one) {
        element.UnresolveSignals(one);
    });
}

} // namespace CC_Objects
