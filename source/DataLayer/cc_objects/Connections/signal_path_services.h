#pragma once
// What the connections need of the distribution, which stands above the hardware model: the signal
// references of a controller's applications. The distribution registers it at its set-up; until then
// no application has signal paths.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class ControlSystem;

// (qualified variable name, index) of each variable that a signal stands for.
using SignalPathList = std::vector<std::pair<std::string, int32_t>>;

class ISignalPathServices {
public:
    virtual ~ISignalPathServices() = default;
    // Each application connected to the controller resolves its signal references.
    virtual void ResolveApplicationSignalPaths(ControlSystem* controller) = 0;
    // Each connected application drops them; the last value of the walk.
    virtual int32_t DropApplicationSignalPaths(ControlSystem* controller) = 0;
    // The signal's paths over the controller's applications in their order.
    virtual void GetSignalPaths(ControlSystem* controller, const std::string& signal,
                                SignalPathList& paths) = 0;
};

// Null returns to the one without signal paths.
void SetSignalPathServices(ISignalPathServices* services);
ISignalPathServices& SignalPathServices();
