#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Controller/controller_data_director.h"

namespace TavSourceCodeStorage {

ControllerDataDirector::~ControllerDataDirector() = default;

void ControllerDataDirector::Direct() {
    ProcessRootProperties();
    ProcessAdminInfo();
    ProcessVersionInfo();
    ProcessAccessInfo();
    ProcessConnectedHardwareLibraries();
    ProcessConnectedApplications();
    ProcessSourceBlocks();
    ProcessControllerProperties();
    ProcessDistributedApplications();
    ProcessCommonControllerSettings();
}

void ControllerDataDirector::ProcessSourceBlocks() {
    ProcessHardwareUnits();
    ProcessTasks();
    ProcessAccessVariables();
}

} // namespace TavSourceCodeStorage
