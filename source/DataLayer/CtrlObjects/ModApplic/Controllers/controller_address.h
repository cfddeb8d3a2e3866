#pragma once
// The controller's system address with its defaults, its syntax check, and the walk that lets every
// protocol handler of the controller's hardware tree update its settings before a build or a download.

#include "runtime/base/cstring.h"

#include <cstdint>

class ControlSystem;
class MessageBucket;

inline constexpr int32_t kMessageProtocolHandlerFailure = 9092;
inline constexpr const char* kDefaultSystemAddress = "172.16.0.0";

// The communication layer: the local system name, and whether a 32-bit address (host byte order) is a
// usable host address. Without one registered the name is empty and every address is usable.
class IControllerNetworkServices {
public:
    virtual ~IControllerNetworkServices() = default;
    virtual CString GetLocalSystemName() { return CString(); }
    virtual bool IsHostAddress(uint32_t) { return true; }
};
void SetControllerNetworkServices(IControllerNetworkServices* services);
IControllerNetworkServices& ControllerNetworkServices();

// Four fields separated by ".", optionally followed by ":" and a further field.
bool IsSystemAddressSyntax(const CString& text);
// The open interface's setter: the syntax check always applies; the controller is reported.
bool SetSystemAddressAndReport(ControlSystem& controller, const CString& text);
