#pragma once
// The order in which a controller's content is visited: the element order of its document. What
// each visit does is the reader's, the refresher's or the writer's.

class ControlSystem;

namespace TavSourceCodeStorage {

class ControllerDataDirector {
public:
    explicit ControllerDataDirector(ControlSystem* controller) : m_controller(controller) {}
    virtual ~ControllerDataDirector();

    virtual void Direct();
    // Hardware units, tasks, access variables.
    virtual void ProcessSourceBlocks();
    virtual void ProcessRootProperties() = 0;
    virtual void ProcessAdminInfo() = 0;
    virtual void ProcessVersionInfo() = 0;
    virtual void ProcessAccessInfo() = 0;
    virtual void ProcessConnectedHardwareLibraries() = 0;
    virtual void ProcessConnectedApplications() = 0;
    virtual void ProcessHardwareUnits() = 0;
    virtual void ProcessTasks() = 0;
    virtual void ProcessAccessVariables() = 0;
    virtual void ProcessControllerProperties() = 0;
    virtual void ProcessDistributedApplications() = 0;
    virtual void ProcessCommonControllerSettings() = 0;

protected:
    ControlSystem* m_controller;
};

} // namespace TavSourceCodeStorage
