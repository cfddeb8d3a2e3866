#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Application/application_data_director.h"

namespace TavSourceCodeStorage {

ApplicationDataDirector::~ApplicationDataDirector() = default;

void ApplicationDataDirector::Direct() {
    ProcessRootProperties();
    ProcessAdminInfo();
    ProcessVersionInfo();
    ProcessAccessInfo();
    ProcessConnectedLibraries();
    ProcessSourceBlocks();
    ProcessRootModType();
}

void ApplicationDataDirector::ProcessSourceBlockLists() {
    ProcessDataTypes();
    ProcessFunctionBlockTypes();
    ProcessControlModuleTypes();
    ProcessDiagramTypes();
}

void ApplicationDataDirector::ProcessSourceBlocks() {
    ProcessSourceBlockLists();
    ProcessDiagrams();
    ProcessPrograms();
}

} // namespace TavSourceCodeStorage
